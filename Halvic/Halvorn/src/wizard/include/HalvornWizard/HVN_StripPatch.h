// One patch cell of the min-dot control strip: its tone value, flags and tooltip.
#pragma once

#include <string>

namespace Halvic {

struct HVN_StripPatch {
    double toneValue = 0.0;  // fraction
    bool selectable = false;
    bool recommended = false;
    bool rejected = false;
    std::string toolTip;
};

}  // namespace Halvic
