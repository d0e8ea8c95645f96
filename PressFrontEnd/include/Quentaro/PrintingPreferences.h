// The printing settings of one CMS ID; all false means the three flags false and rotation 0.
#pragma once

namespace Quentic {

struct PrintingPreferences {
    bool magenta1 = false;
    bool white = false;
    bool mirroring = false;
    int rotation = 0;
};

} // namespace Quentic
