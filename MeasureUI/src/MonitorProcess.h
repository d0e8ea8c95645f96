// The colour process through which CIELAB values become screen colours.
#pragma once

#include <string>

#include <Colvarin/Types.h>

namespace Measure {

// The process of that name in the library, or null when it does not open.
TProcPtr monitorProcess(const TCMSLibraryPtr& library, const std::string& name);

} // namespace Measure
