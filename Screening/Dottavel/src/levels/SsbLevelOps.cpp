// Ssb: the tone linearisation, the compensation table, the top level for free pixels and the
// per-pixel queries of raster output and effects.
#include <Dottavel/Ssb.h>

#include "../tiles/TileMemory.h"
#include "../utilities/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

int Ssb::Stuffe_linearize(int end, double cutoff, int* counts, double curvature)
{
    const char* where = "Ssb::Stuffe_linearize";
    if (arrp == nullptr || maxlevel < 1)
        return SetError(where, -1, "no levels to linearise");
    const int L = (end <= 0 || end > maxlevel) ? maxlevel : end;
    int64_t c = 0;
    if (cutoff > 0)
        c = std::min<int64_t>(roundAwayToInt64(maxlevel * cutoff), L - 1);
    const int side = m_A + m_B;

    std::unique_ptr<int[]> own;
    if (counts == nullptr) {
        own.reset(tile_new<int>(static_cast<size_t>(L) + 1));
        if (!own)
            return SetError(where, -1, "could not allocate pixelcounter");
        // One pass over the pixels and a running sum give every cumulative count.
        std::fill(own.get(), own.get() + L + 1, 0);
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                const int t = arrp[v][h].thr;
                if (t >= 0 && t <= L)
                    ++own[t];
            }
        for (int k = 1; k <= L; ++k)
            own[k] += own[k - 1];
        counts = own.get();
    }
    std::unique_ptr<int[]> adjust(tile_new<int>(static_cast<size_t>(L) + 1));
    if (!adjust)
        return SetError(where, -1, "could not allocate stuffe_adjust");

    const double E = static_cast<double>(cellArea()) * (L + 1) / maxlevel;
    const double E0 = c * E / L;
    ShowInfo(1, "LINEARIZE ON, Cutoff Intens=%.1f%%, End Linearize=%.1f%%\n", cutoff * 100,
             L * 100.0 / maxlevel);
    ShowInfo(2, "Stuffe;Stuffe_Adjusted;PixelCounter;SumPixels\n");
    // An empty tile expects no pixels at any level: there is no span to map.
    if (E - E0 <= 0)
        return 0;
    double p1 = 1;
    double p2 = 0;
    double p3 = 0;
    if (curvature > 0) {
        const double g = std::min(1.75, std::max(0.75, curvature));
        p3 = 4 * (g - 1);
        p2 = 8 * (1 - g);
        p1 = 4 * g - 3;
    }
    for (int k = 0; k <= L; ++k) {
        const double x = (counts[k] - E0) / (E - E0);
        const double f = p3 * x * x * x + p2 * x * x + p1 * x;
        const int64_t a = roundAwayToInt64(f * (L + 1)) - 1;
        if (k == 0)
            adjust[0] = static_cast<int>(std::min<int64_t>(L, std::max<int64_t>(0, a)));
        else
            adjust[k] = static_cast<int>(std::min<int64_t>(L, std::max<int64_t>(a, adjust[k - 1])));
        if (k >= 1 && GetDebugLevel() > 1)
            std::printf("%d;%d;%d;%d\n", k, adjust[k], counts[k], counts[k]);
    }
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            int& t = arrp[v][h].thr;
            if (t >= 0 && t <= L)
                t = adjust[t];
        }
    return 0;
}

int Ssb::ApplyCompensation(int newMaxlevel, const int* table, int tableLength)
{
    const char* where = "Ssb::ApplyCompensation";
    if (newMaxlevel < 0)
        return SetError(where, 116, "Invalid MaxLevel value (<0)");
    if (maxlevel == 0)
        return SetError(where, 116, "Invalid MaxLevel value (==0)");
    if (arrp == nullptr)
        return 0;
    const int side = m_A + m_B;
    // Every threshold must have an entry: check all before changing any.
    auto covered = [&](int t) { return table != nullptr && t >= 0 && t < tableLength; };
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const pixel& p = arrp[v][h];
            if (p.thr == -3)
                continue;
            bool ok = covered(p.thr);
            if (p.vals != nullptr)
                for (int k = 0; k < nlevels && ok; ++k)
                    ok = covered(p.vals[k]);
            if (!ok)
                return SetError(where, 116, "Threshold outside the compensation table (%d, %d)", v, h);
        }
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            pixel& p = arrp[v][h];
            if (p.thr == -3)
                continue;
            p.thr = table[p.thr];
            if (p.vals != nullptr)
                for (int k = 0; k < nlevels; ++k)
                    p.vals[k] = table[p.vals[k]];
        }
    if (newMaxlevel >= 1)
        setMaxlevel(newMaxlevel);
    return 0;
}

int Ssb::Retouche()
{
    if (status < kStatusFilled)
        return SetError("Ssb::Retouche", 115, "Ssb in wrong status");
    const int side = m_A + m_B;
    bool any = false;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            int pv = v;
            int ph = h;
            Normalise(pv, ph);
            pixel& p = arrp[pv][ph];
            if (p.thr == -1) {
                p.thr = maxlevel;
                any = true;
            }
        }
    if (any)
        ++maxlevel;
    return 0;
}

int Ssb::Expose(int v, int h, int level)
{
    if (status < kStatusAllocated) {
        SetError("Ssb::Expose", 115, "Ssb in wrong status");
        return -1;
    }
    Normalise(v, h);
    return arrp[v][h].thr < level ? 1 : 0;
}

double Ssb::ExposeLevel(int v, int h, int level)
{
    if (status < kStatusAllocated) {
        SetError("Ssb::ExposeLevel", 115, "Ssb in wrong status");
        return -1.0;
    }
    Normalise(v, h);
    const pixel& p = arrp[v][h];
    if (p.vals == nullptr)
        return p.thr < level ? 1.0 : 0.0;
    for (int k = nlevels - 1; k >= 0; --k)
        if (p.vals[k] < level)
            return static_cast<double>(k + 1) / nlevels;
    return 0.0;
}

int Ssb::ChangedOnStep(int v, int h, int level)
{
    if (status < kStatusAllocated) {
        SetError("Ssb::ChangedOnStep", 115, "Ssb in wrong status");
        return -1;
    }
    Normalise(v, h);
    const pixel& p = arrp[v][h];
    if (p.vals == nullptr)
        return p.thr == level - 1 ? 1 : 0;
    for (int k = nlevels - 1; k >= 0; --k)
        if (p.vals[k] < level)
            return p.vals[k] == level - 1 ? 1 : 0;
    return 0;
}

int Ssb::Stuffe(int v, int h)
{
    if (status < kStatusAllocated) {
        SetError("Ssb::Stuffe", 115, "Wrong SSB status");
        return -1;
    }
    Normalise(v, h);
    return arrp[v][h].thr;
}
