// The display-unit register and its keys.
#include "Pellix/DisplayUnits.h"

namespace Tessary {

DisplayUnits::DisplayUnits() : QObject(nullptr) { qRegisterMetaType<std::string>("std::string"); }
DisplayUnits::~DisplayUnits() = default;

DisplayUnits& DisplayUnits::Instance()
{
    // A derived type makes the protected constructor reachable for the one instance.
    struct Register : DisplayUnits {};
    static Register instance;
    return instance;
}

void DisplayUnits::SetUnitAndPrecision(const std::string& inDisplayUnit, const Babblor::Unit& inUnit,
                                       unsigned int inPrecision)
{
    m_units[inDisplayUnit] = UnitAndPrecision(inUnit, inPrecision);
    emit DisplayUnitChanged(inDisplayUnit);
}

boost::optional<DisplayUnits::UnitAndPrecision> DisplayUnits::GetUnitAndPrecision(const std::string& inDisplayUnit) const
{
    const auto found = m_units.find(inDisplayUnit);
    if (found == m_units.end())
        return boost::none;
    return found->second;
}

std::string LengthDisplayUnit() { return "LENGTH"; }
std::string HighPrecisionLengthDisplayUnit() { return "HIGH PRECISION LENGTH"; }
std::string FontDisplayUnit() { return "FONT"; }
std::string StrokeDisplayUnit() { return "STROKE"; }
std::string InverseLengthDisplayUnit() { return "INVERSE LENGTH"; }
std::string AreaDisplayUnit() { return "AREA"; }
std::string VolumeDisplayUnit() { return "VOLUME"; }
std::string ResolutionDisplayUnit() { return "RESOLUTION"; }
std::string ResolutionForGravureDisplayUnit() { return "RESOLUTION FOR GRAVURE"; }

}  // namespace Tessary
