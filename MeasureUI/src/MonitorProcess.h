// The colour process through which CIELAB values become screen colours, kept open per colour
// library and process name: opening one builds LittleCMS profiles and transforms (about a
// millisecond), while showing a chart converts one colour per patch.
#pragma once

#include <string>

#include <Colvarin/Types.h>

namespace Measure {

// The screen colour of a CIELAB value through the named process, as fractions from 0 to 1 in
// rgb (room for every channel the process has: up to 15); false when the process does not open
// or does not convert. The process is opened on first use and kept. Callable from any thread:
// conversions take turns on the one kept process.
bool monitorColour(const TCMSLibraryPtr& library, const std::string& name, const double* lab, double* rgb);

// Opens the named process afresh and keeps it in place of the one kept (so that data read
// again since is taken up); false, keeping nothing new, when it does not open.
bool reopenMonitorProcess(const TCMSLibraryPtr& library, const std::string& name);

} // namespace Measure
