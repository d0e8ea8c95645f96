#include <HalvornWizard/WizardPageRegistry.h>

#include <HalvornWizard/HVNW_AcceptScreenTechnology.h>
#include <HalvornWizard/HVNW_SelectMindot.h>
#include <HalvornWizard/HVNW_SelectScreenTechnology.h>

namespace Halvic {

WizardPageMakers landedWizardPages()
{
    WizardPageMakers makers;
    // One line per registry step whose page exists, in step order:
    // makers.byStep[N] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new Page(record); };
    makers.byStep[15] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_AcceptScreenTechnology(record); };
    makers.mindot = [](HVN_PrintingCondition* record, const std::string& technology) -> HVN_WizardStep* { return new HVNW_SelectMindot(record, technology); };
    makers.byStep[17] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_SelectScreenTechnology(record); };
    return makers;
}

}  // namespace Halvic
