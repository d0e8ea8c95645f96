// CMultithresholdSsb: perforation (white holes in grown dots), inverse perforation (black specks
// in the lightest tones) and the plate-cell pattern, all built from the single thresholds.
#include <Dottavel/HeightFunction.h>
#include <Dottavel/MultithresholdSsb.h>

#include "../utilities/Rounding.h"
#include "WrappedThreshold.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

int CMultithresholdSsb::CheckPerfoGeometry(const char* where, const Ssb& perfo)
{
    if (perfo.getA() != m_A)
        return SetError(where, -1, "Difference in getA() values for perforation");
    if (perfo.getB() != m_B)
        return SetError(where, -1, "Difference in getB() values for perforation");
    if (perfo.Pixel(0, 0) == nullptr || arrp == nullptr)
        return SetError(where, -1, "Perforation without pixel matrix");
    return 0;
}

int CMultithresholdSsb::Perforate(const Ssb& perfo)
{
    if (CheckPerfoGeometry("CMultithresholdSsb::Perforate", perfo) != 0)
        return GetErrorNr();
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (arrp[v][h].thr != -3 && perfo.Pixel(v, h)->thr != -1)
                arrp[v][h].thr = -1;
    return 0;
}

int CMultithresholdSsb::PerfoFlips(const Ssb& perfo, int r)
{
    static const char* const where = "CMultithresholdSsb::PerfoFlips";
    if (CheckPerfoGeometry(where, perfo) != 0)
        return GetErrorNr();
    if (GetDebugLevel() > 3)
        std::printf("Perforating\n");
    if (AllocateFlips() != 0)
        return AppendError(where, 0, "Error in AllocateFlips()");
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const int t = arrp[v][h].thr;
            if (t == -3)
                continue;
            if (perfo.Pixel(v, h)->thr == -1) {
                if (UpdateFlips(v, h, t, 1) != 0)
                    return AppendError(where, 0, "Error in UpdateFlips(7)");
                continue;
            }
            int m = t;
            for (int dv = -r; dv <= r; ++dv)
                for (int dh = -r; dh <= r; ++dh)
                    m = std::max(m, thresholdAt(*this, v + dv, h + dh));
            if (m == t) {
                if (UpdateFlips(v, h, maxlevel + 1, 1) != 0)
                    return AppendError(where, 0, "Error in UpdateFlips(6)");
                continue;
            }
            if (UpdateFlips(v, h, t, 1) != 0 || UpdateFlips(v, h, m, -1) != 0 || UpdateFlips(v, h, maxlevel + 1, 1) != 0)
                return AppendError(where, 0, "Error in UpdateFlips(5)");
        }
    return 0;
}

int CMultithresholdSsb::PerfoFlips2(const Ssb& perfo, double radius, double holeFraction, double startFraction,
                                    int sync, double endFraction)
{
    static const char* const where = "CMultithresholdSsb::PerfoFlips2";
    if (CheckPerfoGeometry(where, perfo) != 0)
        return GetErrorNr();
    const int ml = maxlevel;
    const int hl = static_cast<int>(perfo.getMaxlevel() * holeFraction + 0.5);
    // Hole pixels open in proportion to pv / hl: without a hole level there are no holes to open.
    if (hl <= 0)
        return SetError(where, -1, "Hole level %d of the perforation is not positive", hl);
    if (GetDebugLevel() > 3)
        std::printf("Perforating\n");
    if (AllocateFlips() != 0)
        return AppendError(where, 0, "Error in AllocateFlips()");
    const int R = radius > 0 ? static_cast<int>(radius + 0.99999) : 0;
    const int start = startFraction < 0 ? -1 : static_cast<int>((ml - 1) * startFraction + 0.5);
    const bool compress = endFraction <= 0.99999 && startFraction <= 0.99999 && startFraction <= endFraction;
    auto squeeze = [&](int x) {
        return static_cast<int>((x - start) * (endFraction - startFraction) / (1 - startFraction) + 0.5) + start;
    };
    const int sv = roundAwayToInt(halfdia_v);
    const int sh = roundAwayToInt(halfdia_h);
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const int t = arrp[v][h].thr;
            if (t == -3)
                continue;
            const int pv = sync != 0 ? thresholdAt(perfo, v + sv, h + sh) : perfo.Pixel(v, h)->thr;
            const int on = (compress && t >= start) ? squeeze(t) : t;
            if (pv >= hl) {
                if (UpdateFlips(v, h, on, 1) != 0)
                    return AppendError(where, 0, "Error in UpdateFlips(13)");
                continue;
            }
            const int open =
                start >= 0 ? static_cast<int>((ml - start - 1) * (static_cast<double>(pv) / hl) + 0.5) + start : 0;
            int m = -1;
            for (int dv = -R; dv <= R; ++dv)
                for (int dh = -R; dh <= R; ++dh) {
                    if ((dv == 0 && dh == 0) || dv * dv + dh * dh > radius * radius)
                        continue;
                    m = std::max(m, thresholdAt(*this, v + dv, h + dh));
                }
            if (compress && m > start)
                m = squeeze(m);
            const int off = std::max(open, m);
            if (on >= off) {
                if (UpdateFlips(v, h, ml, 1) != 0)
                    return AppendError(where, 0, "Error in UpdateFlips(11)");
                continue;
            }
            if (UpdateFlips(v, h, on, 1) != 0 || UpdateFlips(v, h, off, -1) != 0 || UpdateFlips(v, h, ml, 1) != 0)
                return AppendError(where, 0, "Error in UpdateFlips(10)");
        }
    return 0;
}

int CMultithresholdSsb::InversePerfoFlips(const Ssb& perfo, double radius, double holeFraction, double endFraction)
{
    static const char* const where = "CMultithresholdSsb::InversePerfoFlips";
    if (CheckPerfoGeometry(where, perfo) != 0)
        return GetErrorNr();
    if (GetDebugLevel() > 3)
        std::printf("Perforating\n");
    if (arrf == nullptr && AllocateFlips() != 0)
        return AppendError(where, 0, "Error in AllocateFlips()");
    const int ml = maxlevel;
    if (ml <= 0)
        return SetError(where, -1, "Invalid MaxLevel value (==0)");
    const int hl = static_cast<int>(perfo.getMaxlevel() * holeFraction + 0.5);
    const int R = static_cast<int>(radius + 0.99999);
    const int end = endFraction < 0 ? ml : static_cast<int>(ml * endFraction + 0.5);
    auto firstLevel = [&](int v, int h) {
        Normalise_fast(v, h);
        const flippix& c = arrf[v][h];
        return c.nflips > 0 ? c.flips[0] : arrp[v][h].thr;
    };
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const int t = arrp[v][h].thr;
            if (t == -3)
                continue;
            flippix& cell = arrf[v][h];
            const int n = cell.nflips;
            const int first = n > 0 ? cell.flips[0] : t;
            if (perfo.Pixel(v, h)->thr >= hl) {
                if (n == 0 && UpdateFlips(v, h, t, 1) != 0)
                    return AppendError(where, 0, "Error in UpdateFlips(25)");
                continue;
            }
            const double r2 = (static_cast<double>(first) * 3 / ml + 1) * radius * radius;
            int m = INT_MAX;
            for (int dv = -R; dv <= R; ++dv)
                for (int dh = -R; dh <= R; ++dh) {
                    if ((dv == 0 && dh == 0) || dv * dv + dh * dh > r2)
                        continue;
                    m = std::min(m, firstLevel(v + dv, h + dh));
                }
            const int mm = std::min(end, m);
            if (mm < 1) {
                if (n == 0 && UpdateFlips(v, h, t, 1) != 0)
                    return AppendError(where, 0, "Error in UpdateFlips(24)");
                continue;
            }
            if (first <= mm) {
                if (n == 0) {
                    if (UpdateFlips(v, h, 0, 1) != 0)
                        return AppendError(where, 0, "Error in UpdateFlips(23)");
                } else {
                    cell.flips[0] = 1;
                }
                continue;
            }
            // A speck: [0, mm] and then the pixel's own flips.
            flippix previous = cell;
            cell = flippix{};
            if (UpdateFlips(v, h, 0, 1) != 0 || UpdateFlips(v, h, mm, -1) != 0) {
                delete[] previous.flips;
                return AppendError(where, 0, "Error in UpdateFlips(20)");
            }
            const int count = previous.nflips > 0 ? previous.nflips : 1;
            for (int k = 0; k < count; ++k) {
                const int level = previous.nflips > 0 ? previous.flips[k] : t;
                if (UpdateFlips(v, h, level, k % 2 == 0 ? 1 : 0) != 0) {
                    delete[] previous.flips;
                    return AppendError(where, 0, k % 2 == 0 ? "Error in UpdateFlips(21)" : "Error in UpdateFlips(22)");
                }
            }
            delete[] previous.flips;
        }
    return 0;
}

int CMultithresholdSsb::PlatecellFlips(int mode)
{
    static const char* const where = "CMultithresholdSsb::PlatecellFlips";
    if (arrf != nullptr) {
        AllocateFlips();
        return AppendError(where, 0, "Error in AllocateFlips()");
    }
    const int n = (m_M + m_N) * (m_M + m_N);
    // The pattern is laid around the theoretical dot and hole centres; without them, or for a
    // pixel outside the centre tables, nothing can be laid and the tile is left as it was.
    auto refuse = [&](const char* text) { return SetError(where, -1, "%s", text); };
    if (arrp == nullptr || dotcenters_theo == nullptr || holecenters_theo == nullptr)
        return refuse("No theoretical dot centres for the platecell pattern");
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const pixel& p = arrp[v][h];
            if (p.thr != -3 && (p.clus < 0 || p.clus >= 2 * n))
                return refuse("Pixel outside the dot cells of the platecell pattern");
        }
    if (AllocateFlips() != 0)
        return AppendError(where, 0, "Error in AllocateFlips()");
    HeightFunction height(m_A, m_B, m_M, m_N, 22, nullptr, 0, GetGlobalSeed());
    if (GetDebugLevel() > 3)
        std::printf("Adding platecell pattern\n");
    const int ml = maxlevel;
    const double L = ml * 0.97;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const pixel& p = arrp[v][h];
            if (p.thr == -3)
                continue;
            const int t = p.thr;
            const int on1 = static_cast<int>(t * 0.97);
            const ssb_point& c = p.clus < n ? dotcenters_theo[p.clus] : holecenters_theo[p.clus - n];
            double dv = 0;
            double dh = 0;
            ShortestVectord(c.v, c.h, v, h, dv, dh);
            if (height.Height(dv, dh, true) < 0) {
                if (UpdateFlips(v, h, on1, 1) != 0)
                    return AppendError(where, 0, "Error in UpdateFlips(4)");
                continue;
            }
            const double rho = std::sqrt(t / M_PI);
            const double x = rho + (mode != 0 ? 5.0 : 4.0);
            double off = std::trunc(x) * x * M_PI;
            if (off > 0.7 * L)
                off = (on1 / L) * 0.3 * L + 0.7 * L;
            if (UpdateFlips(v, h, on1, 1) != 0)
                return AppendError(where, 0, "Error in UpdateFlips(1)");
            if (UpdateFlips(v, h, static_cast<int>(off), -1) != 0)
                return AppendError(where, 0, "Error in UpdateFlips(2)");
            if (UpdateFlips(v, h, static_cast<int>((on1 / L) * (ml - L) + L), 1) != 0)
                return AppendError(where, 0, "Error in UpdateFlips(3)");
        }
    return 0;
}
