// Fuzz entry point of the transform export: a host-given header and data block and five
// transform values taken from the header's reserved bytes 136 to 140.
#include "ExportBlockFuzz.h"

#include <Dottavel/ScrGen.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    csbheader header;
    std::vector<unsigned char> data;
    if (!ExportBlockFuzz::Parse(input, size, header, data))
        return 0;
    int t[5];
    for (int i = 0; i < 5; ++i)
        t[i] = static_cast<int8_t>(input[136 + i]) % 5;
    unsigned char* out = nullptr;
    const int rc = SsbTransform(nullptr, &header, t[0], t[1], t[2], t[3], t[4], data.data(), &out);
    ExportBlockFuzz::CheckAnswer(rc, header, out);
    return 0;
}
