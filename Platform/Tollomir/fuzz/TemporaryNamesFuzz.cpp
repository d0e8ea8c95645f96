// Fuzz entry point of the temporary-file names found in shared folders: the input is a file name
// (names in hot folders come from other programs and machines). A name that parses names a
// positive pid and a target that it starts with, followed by the marker, and never ends in a
// store's extension; a fresh temporary file of the input as target is made and its name fits the
// name limit and parses back to this process, a host and the
// input (or, where the input is too long for that, a head of it). The input as a file in a
// folder of its own is never removed by the clean-up unless it has the pattern, and a young file
// of this host is removed only when it names another process of this host.
#include <Tollomir/StaleTempFiles.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <TestSupport/FuzzCheck.h>
#include <TestSupport/FuzzInputFile.h>

namespace {

// Whether name can be a file name of its own in a folder.
bool isFileName(const std::string& name)
{
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A folder of its own for the whole run, removed at exit (no input is written as its file).
    static const TestSupport::FuzzInputFile input("unused");
    const std::filesystem::path& folder = input.folder();
    const std::string name(reinterpret_cast<const char*>(data), size);

    Tollomir::TemporaryFileOrigin origin;
    const bool parsed = Tollomir::ParseTemporaryFileName(name, origin);
    if (parsed) {
        HALVORN_FUZZ_CHECK(name.find('/') == std::string::npos);
        HALVORN_FUZZ_CHECK(origin.pid > 0);
        HALVORN_FUZZ_CHECK(!origin.targetName.empty());
        HALVORN_FUZZ_CHECK(name.compare(0, origin.targetName.size() + 4, origin.targetName + ".tmp") == 0);
        HALVORN_FUZZ_CHECK(name.size() > origin.targetName.size() + 4);
        for (const char* const* extension = Tollomir::kStoreExtensions; *extension; ++extension) {
            const std::string tail = *extension;
            HALVORN_FUZZ_CHECK(name.size() < tail.size() ||
                               !std::equal(tail.begin(), tail.end(), name.end() - tail.size(), [](char a, char b) {
                                   return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
                               }));
        }
    }

    if (!isFileName(name))
        return 0;
    // A fresh temporary file for the input as target, made in the folder and gone with its entry.
    std::string fresh;
    {
        const Tollomir::TemporaryEntry entry = Tollomir::CreateTemporaryFile((folder / name).string());
        HALVORN_FUZZ_CHECK(static_cast<bool>(entry));
        fresh = std::filesystem::path(entry.Path()).filename().string();
    }
    Tollomir::TemporaryFileOrigin own;
    HALVORN_FUZZ_CHECK(fresh.size() <= 255);
    HALVORN_FUZZ_CHECK(Tollomir::ParseTemporaryFileName(fresh, own));
    HALVORN_FUZZ_CHECK(!own.targetName.empty() && name.compare(0, own.targetName.size(), own.targetName) == 0);
    if (name.size() + fresh.size() - own.targetName.size() <= 255)
        HALVORN_FUZZ_CHECK(own.targetName == name);
    HALVORN_FUZZ_CHECK(own.pid == static_cast<long>(getpid()));
    HALVORN_FUZZ_CHECK(!own.host.empty());

    const std::filesystem::path file = folder / name;
    std::ofstream(file, std::ios::binary).put('x');
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return 0;
    Tollomir::RemoveStaleTemporaryFiles(folder.string());
    const bool kept = std::filesystem::exists(file, error);
    // A young file goes only when it has the pattern of another process on this host.
    if (!kept)
        HALVORN_FUZZ_CHECK(parsed && origin.host == own.host && origin.pid != static_cast<long>(getpid()));
    std::filesystem::remove(file, error);
    return 0;
}
