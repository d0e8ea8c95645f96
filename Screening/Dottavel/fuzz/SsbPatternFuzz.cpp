// Fuzz entry point of the effect export: a host-given header and data block with a record that
// switches every effect off, or (header byte 136 odd) carries Concentric rings.
#include "ExportBlockFuzz.h"

#include <Dottavel/EffectGroup.h>
#include <Dottavel/ScrGen.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    csbheader header;
    std::vector<unsigned char> data;
    if (!ExportBlockFuzz::Parse(input, size, header, data))
        return 0;
    scrparams record = CEffectGroup(nullptr, nullptr).getScreenEffectParams();
    if (input[136] & 1) {
        record.concentric.ring_thickness_pix = 1.5;
        record.concentric.space_thickness_pix = 1.8;
        record.concentric.pixel_area_lin = 1;
    }
    unsigned char* out = nullptr;
    const int rc = SsbPattern(nullptr, 2540.0, &header, data.data(), &out, &record, 0);
    ExportBlockFuzz::CheckAnswer(rc, header, out);
    return 0;
}
