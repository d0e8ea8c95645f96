// Ssb: the LP proof raster of the single thresholds.
#include "LpRaster.h"

#include <climits>

int Ssb::OutLp(const char* name, int steps)
{
    // A pixel prints at cut value c when c reaches its threshold; positions outside the tile
    // stay white.
    return WriteLpRaster("Ssb::OutLp", name, steps, [this](int v, int h, int64_t cut) {
        const int t = arrp[v][h].thr;
        return t != -3 && cut >= t;
    });
}
