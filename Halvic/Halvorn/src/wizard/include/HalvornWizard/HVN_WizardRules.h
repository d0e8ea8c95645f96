// Rules the wizard pages share: when an ink counts as linearised, and the two forms of a dot
// population (the analysis's code and the screen selection's value).
#pragma once

#include <Bellimont/PrintingConditionRecord.h>

namespace Halvic {

// A print unit is linearised once it has a screen name.
bool isLinearizedInk(const PrintingConditionPrintUnit& unit);

// 1.0 -> 0, 0.5 -> 1, 0.25 -> 2 (within 0.00001, tested in that order); any other value -> 0.
int dotPopulationCode(double value);
// 1 -> 0.5, 2 -> 0.25; any other code -> 1.0.
double dotPopulationValue(int code);

}  // namespace Halvic
