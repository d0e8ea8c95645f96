#include <HalvornWizard/WizardPageRegistry.h>

#include <HalvornWizard/HVNW_AcceptScreenTechnology.h>
#include <HalvornWizard/HVNW_AutoMeasureMindot.h>
#include <HalvornWizard/HVNW_AutoMeasureTone.h>
#include <HalvornWizard/HVNW_CopyLinearization.h>
#include <HalvornWizard/HVNW_CreatePlate.h>
#include <HalvornWizard/HVNW_CreatePrint.h>
#include <HalvornWizard/HVNW_CurvesAndTolerances.h>
#include <HalvornWizard/HVNW_ImagerAndPlateSettings.h>
#include <HalvornWizard/HVNW_LinearizationDone.h>
#include <HalvornWizard/HVNW_NameAndDescription.h>
#include <HalvornWizard/HVNW_PressAndSubstrate.h>
#include <HalvornWizard/HVNW_Report.h>
#include <HalvornWizard/HVNW_SaveSeparationChart.h>
#include <HalvornWizard/HVNW_SelectInkAnilox.h>
#include <HalvornWizard/HVNW_SelectInkData.h>
#include <HalvornWizard/HVNW_SelectInkSet.h>
#include <HalvornWizard/HVNW_SelectInksToLinearize.h>
#include <HalvornWizard/HVNW_SelectMindot.h>
#include <HalvornWizard/HVNW_SelectScreenTechnology.h>
#include <HalvornWizard/HVNW_SelectTape.h>

namespace Halvic {

WizardPageMakers landedWizardPages()
{
    WizardPageMakers makers;
    // One line per registry step whose page exists, in step order:
    // makers.byStep[N] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new Page(record); };
    makers.byStep[1] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_NameAndDescription(record); };
    makers.byStep[2] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_PressAndSubstrate(record); };
    makers.byStep[3] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_ImagerAndPlateSettings(record); };
    makers.byStep[4] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_CurvesAndTolerances(record); };
    makers.byStep[5] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_SelectInkSet(record); };
    makers.byStep[6] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_SelectInkData(record); };
    makers.byStep[7] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_SelectInkAnilox(record); };
    makers.byStep[8] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_SelectTape(record); };
    makers.byStep[9] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_SelectInksToLinearize(record); };
    makers.byStep[10] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_SaveSeparationChart(record); };
    makers.byStep[11] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_CreatePlate(record); };
    makers.byStep[12] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_CreatePrint(record); };
    makers.byStep[13] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_AutoMeasureTone(record); };
    makers.byStep[14] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_AutoMeasureMindot(record); };
    makers.byStep[15] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_AcceptScreenTechnology(record); };
    makers.mindot = [](HVN_PrintingCondition* record, const std::string& technology) -> HVN_WizardStep* { return new HVNW_SelectMindot(record, technology); };
    makers.byStep[17] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_SelectScreenTechnology(record); };
    makers.byStep[18] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_LinearizationDone(record); };
    makers.byStep[19] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_CopyLinearization(record); };
    makers.byStep[20] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new HVNW_Report(record); };
    return makers;
}

}  // namespace Halvic
