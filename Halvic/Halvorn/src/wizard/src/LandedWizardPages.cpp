#include <HalvornWizard/WizardPageRegistry.h>

#include <HalvornWizard/HVNW_AutoMeasureMindot.h>
#include <HalvornWizard/HVNW_AutoMeasureTone.h>
#include <HalvornWizard/HVNW_CreatePlate.h>
#include <HalvornWizard/HVNW_CreatePrint.h>
#include <HalvornWizard/HVNW_SaveSeparationChart.h>

namespace Halvic {

WizardPageMakers landedWizardPages()
{
    WizardPageMakers makers;
    // One line per registry step whose page exists, in step order:
    // makers.byStep[N] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new Page(record); };
    makers.byStep[10] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_SaveSeparationChart(record); };
    makers.byStep[11] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_CreatePlate(record); };
    makers.byStep[12] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_CreatePrint(record); };
    makers.byStep[13] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_AutoMeasureTone(record); };
    makers.byStep[14] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_AutoMeasureMindot(record); };
    return makers;
}

}  // namespace Halvic
