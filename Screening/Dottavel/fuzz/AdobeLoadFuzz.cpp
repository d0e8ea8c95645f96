// Fuzz entry point of the Adobe threshold byte reader: the first four input bytes choose A, B,
// M and N, the rest is the file.
#include "TileFormatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile file("fuzz.asb");
    if (size < 4)
        return 0;
    const std::string name = file.write(data + 4, size - 4).string();
    const int A = data[0] % 40;
    const int B = data[1] % 41; // 0 included: refused
    const int M = data[2] % 5;
    const int N = data[3] % 5;
    Ssb tile;
    const int rc = tile.LoadAdobe(name.c_str(), A, B, M, N);
    TileFormatFuzz::CheckCode(rc, {0, 108});
    if (rc == 0) {
        TileFormatFuzz::Check(tile.getMaxlevel() == 255);
        const int side = A + B;
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                const int t = tile.Pixel(v, h)->thr;
                TileFormatFuzz::Check(t == -3 || (t >= 0 && t <= 255));
            }
    }
    return 0;
}
