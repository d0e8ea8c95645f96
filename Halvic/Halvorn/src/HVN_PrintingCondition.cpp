// The printing condition under edit: construction and the print units of its ink set.
#include <HalvornCore/HVN_PrintingCondition.h>

#include <HalvornCore/HVN_ApplicationContext.h>

namespace Halvic {

HVN_PrintingCondition::HVN_PrintingCondition() = default;

void HVN_PrintingCondition::makePrintUnitsFromInkSet()
{
    const std::vector<std::string> inks = HVN_ApplicationContext::getInksInInkSet(inkSetName);
    printUnits.clear();
    printUnits.resize(inks.size());
    for (std::size_t i = 0; i < inks.size(); ++i) {
        makePrintUnitDefaults(printUnits[i]);
        printUnits[i].inkData.inkName = inks[i];
    }
}

}  // namespace Halvic
