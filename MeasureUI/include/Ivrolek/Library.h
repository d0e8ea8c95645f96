// The library start: the colour-management library of the process, handed on to the instrument
// library and kept for the measurement values, the model and the chart layouts.
#pragma once

#include <memory>

#include <Colvarin/Types.h>
#include <Ivrolek/Ivrolek_export.h>

namespace Measure {

// Starts the library (starts nest): 0, or -1 when the instrument library fails to start or a
// nested start names a colour library with another root; a failure changes nothing.
IVROLEK_EXPORT int initialize(std::shared_ptr<TCMSLibrary> library);
// Ends one start and deletes the meter; the last one ends the instrument library and drops the
// kept library.
// 0, or -1 when the library is not started.
IVROLEK_EXPORT int finalize();
// A copy of the kept colour library; empty while the library is not started.
IVROLEK_EXPORT std::shared_ptr<TCMSLibrary> GetCMSLib();

} // namespace Measure
