// The background jobs that give inks the linearisation of another ink: stage step 18 over the
// record's copy map. Each returns empty text for success, else the localisation key of the error
// with its detail in `detail`.
#pragma once

#include <functional>
#include <string>

namespace Halvic {

class CompletenessData;
class HVN_PrintingCondition;

// Every print unit that is not linearised takes the linearisation of print unit source (the copy
// map gets the entries), then stage step 18 is completed.
std::string linearizationDoneJob(HVN_PrintingCondition* record, std::string& detail, int source);
// Completes stage step 18 over the copy map as it stands.
std::string copyLinearizationJob(HVN_PrintingCondition* record, std::string& detail);

// How the jobs complete the stage step; tests replace it, an empty function restores the
// record's own completeStep.
using HVN_StageCompletion = std::function<void(HVN_PrintingCondition&, const CompletenessData&)>;
void setCopyStageCompletion(HVN_StageCompletion completion);

}  // namespace Halvic
