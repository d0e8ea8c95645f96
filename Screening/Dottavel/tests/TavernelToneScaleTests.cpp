// The Quillon fill's tone scale at every centre-level multiplier: a classic tile of 255 or 4095
// levels (2400 ppi, 150 lpi, 15 degrees) with a Quillon highlight or shadow, made through the effect
// export and through the class road, prints at 50 % and at the level before solid what the tile
// without multiplier prints there. The printed share is counted pixel by pixel from the tile.
#include "TavernelSupport.h"

#include <Dottavel/CsbHeader.h>
#include <Dottavel/ScrGen.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// A tile's printed share at level L, in percent of its pixels inside the square tile.
double PrintedPercent(const CMultithresholdSsb& tile, int L)
{
    const int side = tile.getA() + tile.getB();
    long inside = 0, printed = 0;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            if (tile.Pixel(v, h)->thr == -3)
                continue;
            ++inside;
            printed += TavernelSupport::Prints(tile, v, h, L);
        }
    return inside > 0 ? 100.0 * printed / inside : 0.0;
}

// A highlight (side 0) or shadow (side 1) of 25 pixels in the Quillon type with a centre-level
// multiplier. Without an enlarged tile (one dot is enough), so that every case stays small.
scrparams QuillonRecord(int side, int sclevel)
{
    scrparams record = EffectSupport::EmptyRecord();
    record.quillon = TavernelSupport::Params(side == 0 ? 25 : -1, 0);
    if (side == 1) {
        record.quillon.minhole = 25;
        record.quillon.progressive_s = 0;
    }
    record.quillon.sclevel = sclevel;
    record.advanced.min_super_size_cell_dot = 1;
    return record;
}

// The tile with the Quillon effect, through the export (a CSB tile in memory) or through the class
// road (the tile's own effect application); null with a failure message otherwise.
std::unique_ptr<Vindral> QuillonTile(bool exportRoad, int maxlevel, int side, int sclevel, std::string& failure)
{
    ScrGenResult r = ScrGenSampled_XJDot(nullptr, 2400, 150, 15, 2, "C", maxlevel, 128, 0);
    if (r.status != 0) {
        failure = "no classic tile";
        return nullptr;
    }
    scrparams record = QuillonRecord(side, sclevel);
    auto tile = std::make_unique<Vindral>();
    csbheader header = *r.header;
    if (exportRoad) {
        unsigned char* out = nullptr;
        if (SsbPattern(nullptr, 2400, &header, r.data, &out, &record, 0) <= 0)
            failure = "SsbPattern failed";
        else if (tile->LoadCsb(nullptr, header, -1, 1, out) != 0)
            failure = tile->GetErrorBuffer();
        ScrGenFreeBlock(out);
    } else {
        tile->setResolution(2400);
        if (tile->LoadCsb(nullptr, header, -1, 1, r.data) != 0 ||
            tile->ApplyEffects(&record, 0, 0, nullptr, nullptr, 0.0) != 0)
            failure = tile->GetErrorBuffer();
    }
    ScrGenFreeBlock(r.header);
    ScrGenFreeBlock(r.data);
    return failure.empty() ? std::move(tile) : nullptr;
}

} // namespace

// A centre level beyond the tile's top level once left the pixels dealt above it unprinted: the
// tile of 255 levels printed 37 % at 50 % with a multiplier of 10 and 18 % with 20, and 73 % or
// 36 % just before solid. The printed share now stays within one percentage point of the tile
// without multiplier (a percentage point is 2.5 levels of 255; the measured differences are below
// 0.5) on both roads, both sides and both level counts.
TEST(DottavelQuillonToneScale, EveryMultiplierKeepsTheToneScale)
{
    constexpr double kBound = 1.0;
    for (const bool exportRoad : {true, false})
        for (const int side : {0, 1})
            for (const int maxlevel : {255, 4095}) {
                std::string failure;
                const auto plain = QuillonTile(exportRoad, maxlevel, side, 0, failure);
                ASSERT_NE(plain, nullptr) << failure;
                const int top = plain->getMaxlevel();
                const double half = PrintedPercent(*plain, top / 2);
                const double beforeSolid = PrintedPercent(*plain, top - 1);
                EXPECT_NEAR(half, 50.0, 1.0);
                for (const int sclevel : {5, 10, 20}) {
                    const std::string name = std::string(exportRoad ? "export" : "class") + " side " +
                                             std::to_string(side) + " levels " + std::to_string(maxlevel) +
                                             " sclevel " + std::to_string(sclevel);
                    const auto tile = QuillonTile(exportRoad, maxlevel, side, sclevel, failure);
                    ASSERT_NE(tile, nullptr) << name << ": " << failure;
                    ASSERT_EQ(tile->getMaxlevel(), top) << name;
                    EXPECT_NEAR(PrintedPercent(*tile, top / 2), half, kBound) << name;
                    EXPECT_NEAR(PrintedPercent(*tile, top - 1), beforeSolid, kBound) << name;
                }
            }
}
