// The background job of the screen technology pages: the screens and screen curves of the
// chosen technology, made by completing the stage step.
#pragma once

#include <string>

namespace Halvic {

class HVN_PrintingCondition;

// Completes the stage step on the record; "" on success, else the error key ("hvn." + the
// exception's key, or "hvn.screen_curve_error") with its detail in detail.
std::string createScreenCurvesJob(HVN_PrintingCondition* record, int stageStep, std::string* detail);

}  // namespace Halvic
