#include <HalvornWizard/HVN_ScreenCurvesJob.h>

#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_PrintingCondition.h>

namespace Halvic {

std::string createScreenCurvesJob(HVN_PrintingCondition* record, int stageStep, std::string* detail)
{
    try {
        record->completeStep(CompletenessData(stageStep));
        return std::string();
    } catch (const HVN_Exception& e) {
        if (detail)
            *detail = e.getDetail();
        return "hvn." + e.getMessage();
    } catch (...) {
        if (detail)
            *detail = "unknown exception";
        return "hvn.screen_curve_error";
    }
}

}  // namespace Halvic
