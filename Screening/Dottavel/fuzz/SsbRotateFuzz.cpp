// Fuzz entry point of the rotate export: a host-given header and data block turned by a quarter
// turn; the answer is the new block's size matching its header, or -1.
#include "ExportBlockFuzz.h"

#include <Dottavel/ScrGen.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    csbheader header;
    std::vector<unsigned char> data;
    if (!ExportBlockFuzz::Parse(input, size, header, data))
        return 0;
    unsigned char* out = nullptr;
    const int rc = SsbRotate(nullptr, &header, data.data(), &out);
    ExportBlockFuzz::CheckAnswer(rc, header, out);
    return 0;
}
