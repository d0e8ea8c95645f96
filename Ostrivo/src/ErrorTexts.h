// The shared table of instrument error texts.
#pragma once

#include <Ostrivo/TSpectrophotometer.h>

namespace Ostrivo {

extern const char* const kErrorTexts[kErrorCount];

} // namespace Ostrivo
