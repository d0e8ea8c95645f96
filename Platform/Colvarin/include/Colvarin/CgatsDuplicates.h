// Samples of CGATS charts that stand for the same patch: device values within 0.09 percentage
// points in every channel (the measuring libraries' rule), read as percent from the chart.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include <Colvarin/Types.h>

class TCgats;

// A new chart of set 0 with every sample whose device values match an earlier kept sample left
// out, in chart order; the kept samples carry their Lab, XYZ, spectra and names. errorText
// (may be null; 256 bytes) receives a message when the result is null: no chart, a chart in
// error, or samples without device values.
COLVARIN_EXPORT std::shared_ptr<TCgats> TCMS_CGATSRemoveDuplicates(const TCgats* chart, char* errorText);

// For each sample of `from`, the indices of the samples of `to` with matching device values
// (possibly none). Empty, with errorText (may be null; 256 bytes) set, when either chart is
// missing, in error, without device values, or the two differ in their number of channels.
COLVARIN_EXPORT std::vector<std::set<int>> TCMS_CGATSCreateMapping(const TCgats* from, const TCgats* to,
                                                                  char* errorText);
