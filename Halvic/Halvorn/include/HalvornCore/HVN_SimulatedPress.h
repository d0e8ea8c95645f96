// The press behind the simulated table: a min-dot strip prints as its desired values, except
// that the plate holds no dot smaller than its smallest printable dot, as real flexo plates do;
// the patches of such dots print as the paper.
#pragma once

#include <string>

class TCgats;

namespace Halvic {

// The diameter in micrometres of the smallest dot the simulated press's plates hold.
constexpr double kSmallestPrintableDotMicron = 25.0;

// Whether the dots of the min-dot patch named by label (the screen tables' label, as
// "Prismel_0_4_1_false" or "PrismelC_4_2_12_0.5_false") hold on a plate imaged at outputResolution
// pixels per inch: their diameter is at least smallestDotMicron. Paper, solids and any label
// that names no min-dot patch hold.
bool minDotPatchHolds(const std::string& label, double outputResolution, double smallestDotMicron);

// The strip's Lab values as the press prints them: every patch whose dots do not hold takes the
// Lab of the strip's first paper patch. A strip without Lab values or paper patch stays as it is.
void printOnSimulatedPress(TCgats& strip, double outputResolution,
                           double smallestDotMicron = kSmallestPrintableDotMicron);

} // namespace Halvic
