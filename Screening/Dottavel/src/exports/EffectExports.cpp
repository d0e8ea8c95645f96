// The effect exports: screen effects of a screen-parameter record applied to a classic CSB tile
// held in memory, and the two that first fill the groove or highlight block from simple values.
#include <Dottavel/EffectGroup.h>
#include <Dottavel/EffectParameters.h>
#include <Dottavel/ScrGen.h>
#include <Dottavel/Vindral.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ScrGenBlocks.h"

// The simple values keep the offsets the exports read them at.
static_assert(offsetof(scrparams_simple_t, wendrill_ruling) == 0, "groove ruling at 0");
static_assert(offsetof(scrparams_simple_t, wendrill_angle) == 8, "groove angle at 8");
static_assert(offsetof(scrparams_simple_t, wendrill_pattern_shape) == 16, "groove pattern shape at 16");
static_assert(offsetof(scrparams_simple_t, quillon_mindot) == 20, "mindot at 20");
static_assert(offsetof(scrparams_simple_t, quillon_minhole) == 24, "minhole at 24");
static_assert(offsetof(scrparams_simple_t, quillon_transition_h) == 28, "highlight transition at 28");
static_assert(offsetof(scrparams_simple_t, quillon_transition_s) == 32, "shadow transition at 32");
static_assert(offsetof(scrparams_simple_t, quillon_dist_h) == 40, "dist_h at 40");
static_assert(offsetof(scrparams_simple_t, quillon_dist_s) == 48, "dist_s at 48");
static_assert(offsetof(scrparams_simple_t, quillon_scafpixels_h) == 56, "scafpixels_h at 56");
static_assert(offsetof(scrparams_simple_t, quillon_scafpixels_s) == 60, "scafpixels_s at 60");
static_assert(offsetof(scrparams, simple) == 0, "the simple values open the record");

namespace {

int pattern(cdl_zone* zone, double resolution, csbheader* header, unsigned char* data, unsigned char** outData,
            scrparams* record, int debugLevel)
{
    static const char* const kWho = "SsbPattern";
    Vindral tile(debugLevel);
    tile.setResolution(resolution > 0 ? resolution : 4000.0);
    if (header == nullptr) {
        std::printf("%s: Invalid CSB header \n", kWho);
        return -1;
    }
    if (header->tileKind == CSB_KIND_MULTI) {
        std::printf("cannot apply Quillon or QJ effects on non-threshold screens like wendrill screens\n");
        return -2;
    }
    if (outData == nullptr || data == nullptr) {
        std::printf("%s: Invalid CSB header \n", kWho);
        return -1;
    }
    CEffectGroup group(record, &tile);
    csbheader created{};
    unsigned char* block = nullptr;
    if (tile.CustomizeClassicScreen(group, header, data, 0.0, &created, &block) != 0) {
        std::printf("[%s]: Error in vnd.CustomizeClassicScreen():\n", kWho);
        tile.DumpErrorBufferToConsole(true);
        return -1;
    }
    const int length = created.dataLength;
    if (zone == nullptr) {
        *header = created;
        *outData = block;
        return length;
    }
    // The zone block is taken before the caller's header is touched, so that a failure leaves
    // the caller's header and data as they were.
    void* copy = ScrGen::Allocate(zone, static_cast<size_t>(length));
    if (copy == nullptr) {
        std::free(block);
        *outData = nullptr;
        std::printf("[%s]: Not enough memory to allocate output buffer\n", kWho);
        return -2;
    }
    std::memcpy(copy, block, static_cast<size_t>(length));
    std::free(block);
    *header = created;
    *outData = static_cast<unsigned char*>(copy);
    return length;
}

} // namespace

extern "C" {

int SsbPattern(cdl_zone* zone, double resolution, csbheader* header, unsigned char* data, unsigned char** outData,
               scrparams* record, int debugLevel)
{
    try {
        return pattern(zone, resolution, header, data, outData, record, debugLevel);
    } catch (...) {
        return -1;
    }
}

int SsbWendrill(cdl_zone* zone, csbheader* header, unsigned char* data, unsigned char** outData, scrparams* record,
                double resolution, int debugLevel)
{
    try {
        if (record == nullptr)
            return -1;
        const scrparams_simple_t& s = record->simple;
        scrinfo_set_wendrill_properties(&record->wendrill, "", s.wendrill_pattern_shape, 300, 0.9, 0.4, 0.0, -1.0,
                                        -1.0, 0.0, 0.0, resolution > 0 ? resolution : 4000.0, 0.98, 1);
        // The caller's ruling and angle go into the block as they are: one the effects cannot use is
        // refused by them with the others, instead of leaving the block as it was.
        record->wendrill.approximate_ruling = s.wendrill_ruling;
        record->wendrill.approximate_angle = s.wendrill_angle;
        record->quillon.mindot = 1;
        record->quillon.minhole = 1;
        return pattern(zone, resolution, header, data, outData, record, debugLevel);
    } catch (...) {
        return -1;
    }
}

int SsbQuillon(cdl_zone* zone, csbheader* header, unsigned char* data, unsigned char** outData, scrparams* record,
               int debugLevel)
{
    try {
        if (record == nullptr)
            return -1;
        const scrparams_simple_t& s = record->simple;
        scrinfo_set_quillon_properties(&record->quillon, "", s.quillon_mindot, s.quillon_minhole, 0, 0, 0, 0, 0.0,
                                       0.0, 0, s.quillon_scafpixels_h, s.quillon_scafpixels_s,
                                       s.quillon_transition_h + 2, s.quillon_transition_s + 2, 0, 0, 0);
        // As the groove's: distances the effects cannot use are refused by them.
        record->quillon.dist_h = s.quillon_dist_h;
        record->quillon.dist_s = s.quillon_dist_s;
        record->wendrill.pattern_shape = -1;
        record->wendrill.pattern_scheme = -1;
        return pattern(zone, 4000.0, header, data, outData, record, debugLevel);
    } catch (...) {
        return -1;
    }
}

} // extern "C"
