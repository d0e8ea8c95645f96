// The table of the record's real parameters and the refusal of those that are not usable.
#include "EffectRealValues.h"

#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace EffectRealValues {

namespace {

#define EFFECT_REAL(block, field)                                                                          \
    offsetof(scrparams, block) + offsetof(decltype(scrparams::block), field)

// A Smooth side clamps its repositioning to the room of its cells; no other use of its distance.
bool smoothHighlight(const scrparams& r)
{
    return r.quillon.progressive_h == 3;
}

bool smoothShadow(const scrparams& r)
{
    return r.quillon.progressive_s == 3;
}

// The factors, from the effects' uses of each value:
// - Concentric: a negative ring or a space of 0 or less is invalid; a ring or space no curve can
//   follow is refused by the effect ("No Concentric curves created"); the ring generator works in
//   doubles.
// - Tavernel: a distance from -0.1 up is an offset in whole pixels, a positive one the Quillon
//   dots' distance in pixels; below, its digits pick sixths of doubles.
// - CellCenter: every value outside 0 .. 1 is invalid.
// - Groove: the stop and the start are shares of the levels; the stop's whole percent (x 100) and
//   the start's hundredths of a percent (x 10000) are codes. The solid percentage is a share of
//   the pattern's levels, or, negative, a hole of |x 100| pixels at the levels per pixel, and its
//   whole percent a code. The protection distance and the shift are whole pixels and codes. The
//   excentricity is only compared; a ruling, an angle or a resolution no perforation screen meets is
//   refused by the groove's searches.
// - PlateCell: the threshold is a share of the pattern's levels, only compared with them.
// - Advanced: the searches compare them.
const Parameter kParameters[] = {
    {kEffectConcentric, "Concentric", "RingThickness_pix", "perfo_concentric_RingThickness_pix",
     EFFECT_REAL(concentric, ring_thickness_pix), 0, 0, nullptr},
    {kEffectConcentric, "Concentric", "SpaceThickness_pix", "perfo_concentric_SpaceThickness_pix",
     EFFECT_REAL(concentric, space_thickness_pix), 0, 0, nullptr},
    {kEffectTavernel, "Tavernel", "dist_h", "perfo_quillon_dist_h", EFFECT_REAL(quillon, dist_h), 1, 0,
     smoothHighlight},
    {kEffectTavernel, "Tavernel", "dist_s", "perfo_quillon_dist_s", EFFECT_REAL(quillon, dist_s), 1, 0,
     smoothShadow},
    {kEffectCellCenter, "CellCenter", "start_point", "perfo_cellcenter_startpoint",
     EFFECT_REAL(cellcenter, start_point), 0, 0, nullptr},
    {kEffectCellCenter, "CellCenter", "start_size", "perfo_cellcenter_startsize",
     EFFECT_REAL(cellcenter, start_size), 0, 0, nullptr},
    {kEffectCellCenter, "CellCenter", "end_point", "perfo_cellcenter_endpoint",
     EFFECT_REAL(cellcenter, end_point), 0, 0, nullptr},
    {kEffectCellCenter, "CellCenter", "end_size", "perfo_cellcenter_endsize",
     EFFECT_REAL(cellcenter, end_size), 0, 0, nullptr},
    {kEffectCellCenter, "CellCenter", "quanta_end", "perfo_cellcenter_quantaend",
     EFFECT_REAL(cellcenter, quanta_end), 0, 0, nullptr},
    {kEffectWendrill, "WendrillScreen", "stop original screen", "perfo_wendrill_newrange",
     EFFECT_REAL(wendrill, stop_original_screen), 100, kShareOfLevels, nullptr},
    {kEffectWendrill, "WendrillScreen", "start percentage", "perfo_wendrill_perfomin",
     EFFECT_REAL(wendrill, start_percentage), 10000, kShareOfLevels, nullptr},
    {kEffectWendrill, "WendrillScreen", "solid pattern percentage", "perfo_wendrill_perfothresh",
     EFFECT_REAL(wendrill, solid_pattern_percentage), 100, kShareOfLevels | kPixelsAtLevels, nullptr},
    {kEffectWendrill, "WendrillScreen", "protection distance", "perfo_wendrill_perfodist",
     EFFECT_REAL(wendrill, protection_distance), 1, 0, nullptr},
    {kEffectWendrill, "WendrillScreen", "perfoshift", "perfo_wendrill_perfoshift",
     EFFECT_REAL(wendrill, perfoshift), 1, 0, nullptr},
    {kEffectWendrill, "WendrillScreen", "perfoexc", "perfo_wendrill_perfoexc",
     EFFECT_REAL(wendrill, perfoexc), 0, 0, nullptr},
    {kEffectWendrill, "WendrillScreen", "approximate ruling", "perfo_wendrill_approx_ruling",
     EFFECT_REAL(wendrill, approximate_ruling), 0, 0, nullptr},
    {kEffectWendrill, "WendrillScreen", "approximate angle", "perfo_wendrill_approx_angle",
     EFFECT_REAL(wendrill, approximate_angle), 0, 0, nullptr},
    // The groove's resolution comes with a sample's ruling argument, never from a key.
    {kEffectWendrill, "WendrillScreen", "resolution", nullptr, EFFECT_REAL(wendrill, resolution), 0, 0,
     nullptr},
    {kEffectPlateCell, "PlateCell", "pattern_threshold", "perfo_platecell_threshold",
     EFFECT_REAL(platecell, pattern_threshold), 0, 0, nullptr},
    {kAdvancedBlock, "AdvancedParameters", "DistanceFrom45_deg", "perfo_advanced_distanceFrom45",
     EFFECT_REAL(advanced, distance_from_45_deg), 0, 0, nullptr},
    {kAdvancedBlock, "AdvancedParameters", "MaxAngleFault_deg", "perfo_advanced_MaxAngleFault_deg",
     EFFECT_REAL(advanced, max_angle_fault_deg), 0, 0, nullptr},
    {kAdvancedBlock, "AdvancedParameters", "MaxRulingFault_lpi", "perfo_advanced_MaxRulingFault_lpi",
     EFFECT_REAL(advanced, max_ruling_fault_lpi), 0, 0, nullptr},
};

#undef EFFECT_REAL

} // namespace

double Parameter::Value(const scrparams& record) const
{
    double value = 0.0;
    std::memcpy(&value, reinterpret_cast<const char*>(&record) + offset, sizeof value);
    return value;
}

void Parameter::Set(scrparams& record, double value) const
{
    std::memcpy(reinterpret_cast<char*>(&record) + offset, &value, sizeof value);
}

const Parameter* begin()
{
    return std::begin(kParameters);
}

const Parameter* end()
{
    return std::end(kParameters);
}

bool Parameter::Usable(double value, const scrparams& record, const TileScale* tile) const
{
    if (!std::isfinite(value))
        return false;
    if (heldIn != nullptr && heldIn(record))
        return true;
    double scale = factor;
    if (tile != nullptr) {
        if ((tileUses & kShareOfLevels) != 0)
            scale = std::max(scale, tile->levels);
        if ((tileUses & kPixelsAtLevels) != 0)
            scale = std::max(scale, factor * tile->levelsPerPixel);
    }
    return !(std::fabs(value) * scale > kIntegerRange);
}

const Parameter* FirstUnusable(const scrparams& record, int effect, const TileScale* tile)
{
    for (const Parameter& p : kParameters)
        if ((effect == kAnyBlock || p.effect == effect) && !p.Usable(p.Value(record), record, tile))
            return &p;
    return nullptr;
}

namespace {

const char* refusalOf(double value)
{
    return std::isfinite(value) ? "is too large for the integers it becomes" : "is not a finite number";
}

} // namespace

std::string RefusalText(const Parameter& p, const scrparams& record)
{
    const double value = p.Value(record);
    return NumberText::format("%s '%s' %s (%g)", p.topic, p.name, refusalOf(value), value);
}

const Parameter* FirstUnusableSample(rdb_db* handle, const char* topic, const scrparams& loaded,
                                     std::string& text)
{
    for (const Parameter& p : kParameters) {
        char* value = nullptr;
        if (p.sampleKey == nullptr || !rdb_search(handle, topic, p.sampleKey, &value) || value == nullptr)
            continue;
        char* end = nullptr;
        const double number = NumberText::strtod(value, &end);
        // A text that is no number reads as 0 as before.
        if (end == value || p.Usable(number, loaded))
            continue;
        text = NumberText::format("%s '%s' %s (<%s> <%s> %s)", p.topic, p.name, refusalOf(number),
                                  topic != nullptr ? topic : "", p.sampleKey, value);
        return &p;
    }
    return nullptr;
}

} // namespace EffectRealValues
