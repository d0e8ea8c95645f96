// Screen angles in the clockwise and counter-clockwise conventions, and which dot codes can serve
// a counter-clockwise angle by mirroring it.
#pragma once

#include <Dottavel/Dottavel_export.h>

#include <string>

namespace Screening {

// 0: the angle needs no conversion (period 180) or the dot is mirror-symmetric but elongated
// along an axis (mirroring would change it); 1: the dot is symmetric, mirror the angle;
// 2: the screen has an orientation of its own (a surface effect or an oriented dot).
enum CCWAngleSupport { kCCWNone = 0, kCCWMirrorAngle = 1, kCCWOriented = 2 };

// Mirrors angle into the other convention within its period (90, any other value 180). Angles of
// the form 7 + 15k stand for the half degree above them.
DOTTAVEL_EXPORT double convertAngleConvention(double angle, int period);
// The family of a dot code (compared ignoring case), 0 to 5; 5 is anything not a plain dot.
DOTTAVEL_EXPORT int dotCodeFamily(const std::string& dotCode);
// Codes of family 5 are resolved through the process-wide catalogue and resourceFolder.
DOTTAVEL_EXPORT CCWAngleSupport determineCCWAngleSupport(const std::string& dotCode,
                                                         const std::string& resourceFolder, int period);

} // namespace Screening
