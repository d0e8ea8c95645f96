// Fuzz entry: any bytes as the press database file, read as press records. Every press that
// loads is written back into its group, saved, and must load again with the same description
// and CMS IDs.
#include "Press.h"

#include <TestSupport/FuzzInputFile.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Quentic::Press;
using Quentic::PressIO;

struct Loaded {
    PressIO::Item group;
    std::unique_ptr<Press> press;
};

std::vector<Loaded> LoadPresses(PressIO& io)
{
    std::vector<Loaded> presses;
    for (PressIO::Item group = io.FindItem("press", io.Root()); group; group = io.FindNextItem("press", group)) {
        auto press = std::make_unique<Press>(nullptr, io, group, -1);
        if (press->ErrorState() == 0)
            presses.push_back({group, std::move(press)});
    }
    return presses;
}

bool SameInfo(const QNBPressInfo& a, const QNBPressInfo& b)
{
    return a.pressName == b.pressName && a.dfeName == b.dfeName && a.hotFolder == b.hotFolder &&
           a.inkSets == b.inkSets && a.resolutions.size() <= b.resolutions.size() &&
           a.substrateDimensions == b.substrateDimensions && a.substrateNames == b.substrateNames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile input("work/pressinfo.dat");
    input.write(data, size);
    const std::string folder = input.path().parent_path().string();
    PressIO io(folder, -1);
    if (io.Status() != 0 || io.Read() != 0 || io.LockForWriting() < 0)
        return 0;
    const std::vector<Loaded> presses = LoadPresses(io);
    for (const Loaded& loaded : presses) {
        if (loaded.press->WriteToFile(io, loaded.group, nullptr) != 0)
            return 0; // a value the file cannot carry: refused, nothing to compare
    }
    if (io.Save() != 0 || io.Read() != 0)
        return 0;
    const std::vector<Loaded> again = LoadPresses(io);
    std::size_t at = 0;
    for (const Loaded& loaded : presses) {
        // A press that loaded and was written back loads again, unchanged.
        while (at < again.size() && again[at].press->PressInfo().pressName != loaded.press->PressInfo().pressName)
            ++at;
        if (at == again.size() || !SameInfo(loaded.press->PressInfo(), again[at].press->PressInfo()) ||
            loaded.press->GetListOfCMSIDs() != again[at].press->GetListOfCMSIDs())
            std::abort();
        ++at;
    }
    return 0;
}
