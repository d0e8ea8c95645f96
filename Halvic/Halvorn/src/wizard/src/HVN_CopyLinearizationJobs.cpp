#include <HalvornWizard/HVN_CopyLinearizationJobs.h>

#include <HalvornWizard/HVN_JobFailure.h>
#include <HalvornWizard/HVN_WizardRules.h>

#include <HalvornCore/HVN_PrintingCondition.h>

namespace Halvic {

namespace {

HVN_StageCompletion& stageCompletion()
{
    static HVN_StageCompletion completion;
    return completion;
}

std::string completeCopyStep(HVN_PrintingCondition& record, std::string& detail)
{
    return jobFailureKey(
        [&] {
            const CompletenessData step(CompletenessData::CopyLinearization);
            const HVN_StageCompletion& completion = stageCompletion();
            completion ? completion(record, step) : record.completeStep(step);
        },
        detail, "hvn.screen_curve_error");
}

}  // namespace

void setCopyStageCompletion(HVN_StageCompletion completion) { stageCompletion() = std::move(completion); }

std::string linearizationDoneJob(HVN_PrintingCondition* record, std::string& detail, int source)
{
    for (std::size_t i = 0; i < record->printUnits.size(); ++i)
        if (!isLinearizedInk(record->printUnits[i]))
            record->copyLinearizationFrom[static_cast<int>(i)] = source;
    return completeCopyStep(*record, detail);
}

std::string copyLinearizationJob(HVN_PrintingCondition* record, std::string& detail)
{
    return completeCopyStep(*record, detail);
}

}  // namespace Halvic
