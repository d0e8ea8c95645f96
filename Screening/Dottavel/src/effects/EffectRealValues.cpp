// The table of the record's real parameters and the refusal of those that are not finite.
#include "EffectRealValues.h"

#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace EffectRealValues {

namespace {

#define EFFECT_REAL(block, field)                                                                          \
    offsetof(scrparams, block) + offsetof(decltype(scrparams::block), field)

const Parameter kParameters[] = {
    {kEffectConcentric, "Concentric", "RingThickness_pix", "perfo_concentric_RingThickness_pix",
     EFFECT_REAL(concentric, ring_thickness_pix)},
    {kEffectConcentric, "Concentric", "SpaceThickness_pix", "perfo_concentric_SpaceThickness_pix",
     EFFECT_REAL(concentric, space_thickness_pix)},
    {kEffectTavernel, "Tavernel", "dist_h", "perfo_quillon_dist_h", EFFECT_REAL(quillon, dist_h)},
    {kEffectTavernel, "Tavernel", "dist_s", "perfo_quillon_dist_s", EFFECT_REAL(quillon, dist_s)},
    {kEffectCellCenter, "CellCenter", "start_point", "perfo_cellcenter_startpoint",
     EFFECT_REAL(cellcenter, start_point)},
    {kEffectCellCenter, "CellCenter", "start_size", "perfo_cellcenter_startsize", EFFECT_REAL(cellcenter, start_size)},
    {kEffectCellCenter, "CellCenter", "end_point", "perfo_cellcenter_endpoint", EFFECT_REAL(cellcenter, end_point)},
    {kEffectCellCenter, "CellCenter", "end_size", "perfo_cellcenter_endsize", EFFECT_REAL(cellcenter, end_size)},
    {kEffectCellCenter, "CellCenter", "quanta_end", "perfo_cellcenter_quantaend", EFFECT_REAL(cellcenter, quanta_end)},
    {kEffectWendrill, "WendrillScreen", "stop original screen", "perfo_wendrill_newrange",
     EFFECT_REAL(wendrill, stop_original_screen)},
    {kEffectWendrill, "WendrillScreen", "start percentage", "perfo_wendrill_perfomin",
     EFFECT_REAL(wendrill, start_percentage)},
    {kEffectWendrill, "WendrillScreen", "solid pattern percentage", "perfo_wendrill_perfothresh",
     EFFECT_REAL(wendrill, solid_pattern_percentage)},
    {kEffectWendrill, "WendrillScreen", "protection distance", "perfo_wendrill_perfodist",
     EFFECT_REAL(wendrill, protection_distance)},
    {kEffectWendrill, "WendrillScreen", "perfoshift", "perfo_wendrill_perfoshift", EFFECT_REAL(wendrill, perfoshift)},
    {kEffectWendrill, "WendrillScreen", "perfoexc", "perfo_wendrill_perfoexc", EFFECT_REAL(wendrill, perfoexc)},
    {kEffectWendrill, "WendrillScreen", "approximate ruling", "perfo_wendrill_approx_ruling",
     EFFECT_REAL(wendrill, approximate_ruling)},
    {kEffectWendrill, "WendrillScreen", "approximate angle", "perfo_wendrill_approx_angle",
     EFFECT_REAL(wendrill, approximate_angle)},
    // The groove's resolution comes with a sample's ruling argument, never from a key.
    {kEffectWendrill, "WendrillScreen", "resolution", nullptr, EFFECT_REAL(wendrill, resolution)},
    {kEffectPlateCell, "PlateCell", "pattern_threshold", "perfo_platecell_threshold",
     EFFECT_REAL(platecell, pattern_threshold)},
    {kAdvancedBlock, "AdvancedParameters", "DistanceFrom45_deg", "perfo_advanced_distanceFrom45",
     EFFECT_REAL(advanced, distance_from_45_deg)},
    {kAdvancedBlock, "AdvancedParameters", "MaxAngleFault_deg", "perfo_advanced_MaxAngleFault_deg",
     EFFECT_REAL(advanced, max_angle_fault_deg)},
    {kAdvancedBlock, "AdvancedParameters", "MaxRulingFault_lpi", "perfo_advanced_MaxRulingFault_lpi",
     EFFECT_REAL(advanced, max_ruling_fault_lpi)},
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

const Parameter* FirstNonFinite(const scrparams& record)
{
    for (const Parameter& p : kParameters)
        if (!std::isfinite(p.Value(record)))
            return &p;
    return nullptr;
}

std::string RefusalText(const Parameter& p, const scrparams& record)
{
    return NumberText::format("%s '%s' is not a finite number (%g)", p.topic, p.name, p.Value(record));
}

const Parameter* FirstNonFiniteSample(rdb_db* handle, const char* topic, std::string& text)
{
    for (const Parameter& p : kParameters) {
        char* value = nullptr;
        if (p.sampleKey == nullptr || !rdb_search(handle, topic, p.sampleKey, &value) || value == nullptr)
            continue;
        char* end = nullptr;
        const double number = NumberText::strtod(value, &end);
        // A text that is no number reads as 0 as before; a number beyond the doubles is refused.
        if (end == value || std::isfinite(number))
            continue;
        text = NumberText::format("%s '%s' is not a finite number (<%s> <%s> %s)", p.topic, p.name,
                                  topic != nullptr ? topic : "", p.sampleKey, value);
        return &p;
    }
    return nullptr;
}

} // namespace EffectRealValues
