// Decoding of a min-dot chart's sample identifier into a patch.
#pragma once

#include <string>

#include <Lumidra/Types.h>

namespace Wardolin {

// Paper, solid and stochastic solid: "<Paper|Solid|SolidQOR>_<protection>".
// Screened: "<Prismel|PrismelC>_<S>[_<R>]_<minDot>_<population>_<protection>" (R only when S
// is not 0). Throws WardolinException.
Lumidra::Patch parseSampleIdentifier(const std::string& identifier);

} // namespace Wardolin
