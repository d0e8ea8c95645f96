// CTavernel: what the screen manager computes of the highlight effect without an effect object.
#pragma once

#include <Dottavel/Dottavel_export.h>

class DOTTAVEL_EXPORT CTavernel {
public:
    // The round-dot diameter in micrometres and the cell coverage (fraction) of a transition
    // point of pixels at a ruling (lpi) and resolution (ppi). Both outputs are 0 first; -1 when
    // the resolution or the ruling is 1 or less or pixels is below 1, else 0.
    static int CalculateTransitionPoint(int pixels, double ruling, double resolution, double& diameter,
                                        double& coverage);
};
