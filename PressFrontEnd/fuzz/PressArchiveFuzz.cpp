// Fuzz entry: any bytes as a press archive, opened and unpacked into the import road. Nothing
// may be written outside the work folder's temporary import folder, which goes afterwards.
#include "FileFunctions.h"
#include "PressIO.h"

#include <TestSupport/FuzzInputFile.h>

#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile input("press.zip");
    static const std::string root = [] {
        const std::filesystem::path folder = input.folder() / "cms" / "w";
        std::filesystem::create_directories(folder);
        return (input.folder() / "cms").string();
    }();
    const std::string archive = input.write(data, size).string();
    {
        std::shared_ptr<Quentic::PressIO> io = Quentic::PressIO::CreateForImport(archive, root, -1);
        if (io)
            for (Quentic::PressIO::Item item = io->FirstItem(); item; item = io->NextItem(item))
                (void)io->ReadItem(item);
    }
    // The import folder went with the database; nothing else was written.
    const std::string work = Quentic::WorkFolder(root);
    if (std::filesystem::exists(work) && !std::filesystem::is_empty(work))
        std::abort();
    std::error_code ignored;
    if (std::distance(std::filesystem::directory_iterator(input.folder(), ignored),
                      std::filesystem::directory_iterator()) != 2) // press.zip and cms
        std::abort();
    return 0;
}
