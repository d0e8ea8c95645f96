// CMultithresholdSsb: tone operations on the flips (highlight bump, Bernstein curve, press curve,
// level linearisation). With flips in use only the flips change; the thresholds stay.
#include <Dottavel/MultithresholdSsb.h>

#include "../tiles/TileMemory.h"
#include "../utilities/Rounding.h"

#include <PressCurves/CorvaneCurve.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Passes of the linearisation before it gives up on a counter that keeps reversing.
constexpr int kMaxLinearizePasses = 100;

} // namespace

int CMultithresholdSsb::BumpScreen(int level, double fraction)
{
    if (multithreshold == 0 || arrf == nullptr) {
        if (Ssb::BumpScreen(level, fraction) != 0)
            return AppendError("CMultithresholdSsb::BumpScreen", 0, "Error in Ssb::BumpScreen()");
        return 0;
    }
    if (fraction <= 0)
        return 0;
    const int64_t top = (level > 0 && level <= maxlevel) ? level : maxlevel;
    int64_t b = static_cast<int64_t>(roundAwayToDouble(maxlevel * fraction));
    if (b >= top)
        b = top - 1;
    if (top - b == 0)
        return SetError("CMultithresholdSsb::BumpScreen", -1, "Bump range is empty (maxlevel %d)", maxlevel);
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            flippix& cell = arrf[v][h];
            for (int k = 0; k < cell.nflips; ++k) {
                const int64_t f = cell.flips[k];
                if (f < 0 || f > top)
                    continue;
                const int64_t t = top * (f - b) / (top - b);
                cell.flips[k] = static_cast<int>(t < 0 ? 0 : t);
            }
        }
    return 0;
}

void CMultithresholdSsb::ApplyBezierCurve(double p1, double p2, double p3, double p4, double p5, double p6,
                                          int newMaxlevel)
{
    if (multithreshold == 0 || arrf == nullptr) {
        Ssb::ApplyBezierCurve(p1, p2, p3, p4, p5, p6, newMaxlevel);
        return;
    }
    if (GetDebugLevel() > 3)
        std::printf("Apply Bezier curve\n");
    const int oldMax = maxlevel;
    const int newMax = newMaxlevel >= 1 ? newMaxlevel : oldMax;
    if (oldMax <= 0) {
        SetError("CMultithresholdSsb::ApplyBezierCurve", 116, "Invalid MaxLevel value (==0)");
        return;
    }
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            flippix& cell = arrf[v][h];
            for (int k = 0; k < cell.nflips; ++k) {
                const int f = cell.flips[k];
                if (f < 0)
                    continue;
                const double r = oldMax < newMax ? rnd_glob() : 1.0;
                const double x = (f + r) / oldMax;
                const double u = 1 - x;
                const double value = p1 * x * x * x * x * x + 5 * p2 * x * x * x * x * u + 10 * p3 * x * x * x * u * u +
                                     10 * p4 * x * x * u * u * u + 5 * p5 * x * u * u * u * u + p6 * u * u * u * u * u;
                double mapped = std::trunc(value * newMax + 0.5) - 1;
                mapped = std::min(std::max(mapped, 0.0), static_cast<double>(newMax - 1));
                cell.flips[k] = static_cast<int>(mapped);
            }
        }
    if (newMax != oldMax)
        setMaxlevel(newMax);
}

int CMultithresholdSsb::ApplyCurve(CCorvaneCurve_i* curve)
{
    if (curve == nullptr)
        return 0;
    if (multithreshold == 0 || arrf == nullptr) {
        Ssb::ApplyCurve(curve);
        return 0;
    }
    const int ml = maxlevel;
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            flippix& cell = arrf[v][h];
            for (int k = 0; k < cell.nflips; ++k) {
                const int f = cell.flips[k];
                if (f < 0 || f >= ml)
                    continue;
                double r = roundAwayToDouble(curve->GetX(static_cast<double>(f + 1) / ml) * ml) - 1;
                if (std::isnan(r) || r < 0)
                    r = 0;
                if (r > ml - 1)
                    r = ml - 1;
                cell.flips[k] = static_cast<int>(r);
            }
        }
    return 0;
}

int CMultithresholdSsb::Stuffe_linearize(int levels, double cutoff, int* pixelCounter, double endShape)
{
    static const char* const where = "CMultithresholdSsb::Stuffe_linearize";
    if (multithreshold == 0 || arrf == nullptr) {
        if (Ssb::Stuffe_linearize(levels, cutoff, pixelCounter, endShape) != 0)
            return AppendError(where, 0, "Error in Ssb::Stuffe_linearize()");
        return 0;
    }
    const int ml = maxlevel;
    const int L = (levels >= 1 && levels <= ml) ? levels : ml;
    int cut = 0;
    if (cutoff > 0) {
        cut = static_cast<int>(roundAwayToDouble(ml * cutoff));
        if (cut >= L)
            cut = L - 1;
    }
    const int64_t pixels = int64_t{m_A} * m_A + int64_t{m_B} * m_B;
    const int64_t full = ml > 0 ? pixels * L / ml : 0;
    const int64_t base = L > 0 ? cut * full / L : 0;
    const int64_t span = full - base;
    // The curve maps counts relative to the span: without one there is nothing to map.
    if (ml <= 0 || span <= 0)
        return SetError(where, -1, "Empty linearisation range (maxlevel %d, levels %d, cutoff %d)", ml, L, cut);
    if (OptimizeFlips() != 0)
        return AppendError(where, 0, "Error in OptimizeFlips()");

    std::unique_ptr<int[]> adjust(tile_new<int>(static_cast<size_t>(L) + 1));
    if (!adjust)
        return SetError(where, -1, "could not allocate stuffe_adjust");
    std::unique_ptr<int[]> owned;
    int* counter = pixelCounter;
    if (counter == nullptr) {
        owned.reset(tile_new<int>(static_cast<size_t>(L) + 1));
        if (!owned)
            return SetError(where, -1, "could not allocate pixelcounter");
        counter = owned.get();
    }
    double a3 = 0, a2 = 0, a1 = 1;
    if (endShape > 0) {
        const double e = std::min(std::max(endShape, 0.75), 1.75);
        a3 = 4 * (e - 1);
        a2 = 8 * (1 - e);
        a1 = 4 * e - 3;
    }
    auto g = [&](double x) { return a3 * x * x * x + a2 * x * x + a1 * x; };

    const int side = m_A + m_B;
    for (int pass = 1;; ++pass) {
        ShowInfo(2, "Stuffe_linearize Pass %d ...\n", pass);
        if (owned) {
            std::fill(counter, counter + L + 1, 0);
            for (int v = 0; v < side; ++v)
                for (int h = 0; h < side; ++h) {
                    const flippix& cell = arrf[v][h];
                    const int n = cell.nflips;
                    if (n <= 0)
                        continue;
                    for (int k = 0; k + 1 < n; k += 2)
                        for (int l = std::max(cell.flips[k], 0); l < cell.flips[k + 1] && l <= L; ++l)
                            ++counter[l];
                    for (int l = std::max(cell.flips[n - 1], 0); l <= L; ++l)
                        ++counter[l];
                }
        }
        ShowInfo(1, "LINEARIZE ON, Cutoff Intens=%.1f%%, End Linearize=%.1f%%\n", cutoff * 100,
                 L * 100.0 / ml);
        ShowInfo(2, "Prct;Stuffe;Stuffe_Adjusted;PixelCounter;delta\n");
        int reversals = 0;
        auto level = [&](int64_t count) {
            return roundAwayToDouble(g(static_cast<double>(count - base) / span) * L) - 1;
        };
        adjust[0] = static_cast<int>(std::min(std::max(level(counter[0]), 0.0), static_cast<double>(L)));
        int lastPct = -1;
        for (int l = 1; l <= L; ++l) {
            if (counter[l] < counter[l - 1]) {
                counter[l] = counter[l - 1];
                ++reversals;
            }
            const double a = std::min(std::max(level(counter[l]), static_cast<double>(adjust[l - 1])),
                                      static_cast<double>(L));
            adjust[l] = static_cast<int>(a);
            const int pct = static_cast<int>(roundAwayToDouble(l * 100.0 / L));
            if (GetDebugLevel() >= 2 && pct != lastPct)
                std::printf("%d;%d;%d;%d;%d;\n", pct, l, adjust[l], counter[l], adjust[l] - l);
            lastPct = pct;
        }
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                flippix& cell = arrf[v][h];
                for (int k = 0; k < cell.nflips; ++k)
                    if (cell.flips[k] >= 0 && cell.flips[k] <= L)
                        cell.flips[k] = adjust[cell.flips[k]];
            }
        if (OptimizeFlips() != 0)
            return AppendError(where, 0, "Error in OptimizeFlips(2)");
        ShowInfo(1, "Stuffe_linearize Pass End (Reverse stuffe's=%d)\n", reversals);
        if (!owned || reversals == 0)
            break;
        if (pass >= kMaxLinearizePasses) {
            SetWarning(where, 0, "Linearisation stopped after %d passes", pass);
            break;
        }
    }
    return 0;
}
