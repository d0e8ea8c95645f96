// Fuzz entry: any bytes as the press database file. A database that reads is walked, changed
// under its lock, saved and read back.
#include "PressIO.h"

#include <TestSupport/FuzzInputFile.h>

#include <cstdlib>
#include <string>

namespace {

void Walk(Quentic::PressIO& io, Quentic::PressIO::Item parent, int depth)
{
    for (Quentic::PressIO::Item item = io.FirstChildItem(parent); item; item = io.NextItem(item)) {
        const Quentic::PressItem read = io.ReadItem(item);
        (void)read.DecodedValue();
        if (read.type == Quentic::Group && depth < 64)
            Walk(io, item, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile input("work/pressinfo.dat");
    input.write(data, size);
    const std::string folder = input.path().parent_path().string();
    Quentic::PressIO io(folder, -1);
    if (io.Status() != 0 || io.Read() != 0)
        return 0;
    Walk(io, io.Root(), 0);
    if (io.LockForWriting() >= 0) {
        if (Quentic::PressIO::Item first = io.FirstItem()) {
            io.SetString(io.ItemName(first), "fuzz $%", io.Root(), true);
            io.Remove(io.FirstItem());
        }
        io.SetDouble("d", 0.5, io.Root());
        if (io.Save() == 0 && io.Read() != 0)
            std::abort(); // a saved database always reads back
    }
    return 0;
}
