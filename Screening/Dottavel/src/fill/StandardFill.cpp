// Ssb: the standard fill. The two entries (dot shape, height matrix), the dispatcher of the fill
// methods, the height evaluation around every dot, the allocation of pixels to dot and hole
// clusters, and the noise step.
#include <Dottavel/Ssb.h>

#include "../tiles/LatticeWalk.h"
#include "../utilities/Rounding.h"
#include "NearestHoles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

int levelOf(double x)
{
    const double r = roundAwayToDouble(x);
    if (!(r < INT_MAX))
        return r > 0 ? INT_MAX : INT_MIN;
    return r > INT_MIN ? static_cast<int>(r) : INT_MIN;
}

bool knownMethod(int method)
{
    return (method >= 0 && method <= 6) || method == 99;
}

// The method's name in messages.
const char* methodName(int method)
{
    switch (method) {
    case 0:
        return "FILL_SORTADV";
    case 1:
        return "FILL_SORTADV2";
    case 3:
        return "FILL_SORTADV3";
    case 4:
        return "FILL_MORVILEX";
    case 5:
        return "FILL_VELKOR";
    case 6:
        return "FILL_WENDRILL";
    case 99:
        return "FILL_SORTQEMB";
    default:
        return "";
    }
}

} // namespace

bool Ssb::TheoreticalCentre(int index, bool hole, double& v, double& h) const
{
    const int mn = m_M + m_N;
    if (mn <= 0 || index < 0 || index >= mn * mn)
        return false;
    const LatticeWalkDot dot = latticeWalkDot(m_M, m_N, index / mn, index % mn - m_M);
    if (!dot.inside)
        return false;
    latticeWalkCentre(m_A, m_B, m_M, m_N, dot, v, h);
    if (hole) {
        v += (cell_b - cell_a) / 2;
        h += (cell_a + cell_b) / 2;
    }
    return true;
}

int Ssb::FillWithStandardHeight(int shape, const ShapeOptions* shapeOptions, const StepBalOptions* stepOptions,
                                int centreScheme, int method, int newMaxlevel)
{
    const char* where = "Ssb::FillWithStandardHeight";
    if (status < kStatusReleased)
        return SetError(where, 115, "Ssb in wrong status");
    // An unknown method is refused before the tile is cleared, so that it keeps what it had.
    if (!knownMethod(method) || method == 2) {
        int unused = 0;
        SsbFillDoWithStandardHeight(shape, shapeOptions, stepOptions, unused, centreScheme, method, newMaxlevel);
        return AppendError(where, 0, "Error in SsbFillDoWithStandardHeight()");
    }
    if (SsbFillInit() != 0)
        return AppendError(where, 0, "Error in SsbFillInit()");
    const ShapeOptions defaultShape;
    const StepBalOptions defaultSteps;
    int unused = 0;
    if (SsbFillDoWithStandardHeight(shape, shapeOptions != nullptr ? shapeOptions : &defaultShape,
                                    stepOptions != nullptr ? stepOptions : &defaultSteps, unused, centreScheme, method,
                                    newMaxlevel) != 0)
        return AppendError(where, 0, "Error in SsbFillDoWithStandardHeight()");
    return 0;
}

namespace {

// Runs one fill method over a height function; shared by the shape and the matrix entry. A
// failing step appends "Error in <step>() - <method>" under where and ends the method.
struct FillRun {
    Ssb& tile;
    HeightFunction& height;
    const char* where;
    int method;
    int newMaxlevel; // -1: none
    bool matrix;     // the matrix entry checks every step and falls back on the simple fill

    int fail(const char* step)
    {
        std::string text = std::string("Error in ") + step + " - " + methodName(method);
        return tile.AppendError(where, 0, text.c_str());
    }

    int simple(const char* suffix)
    {
        tile.Stuf_fill(height);
        if (matrix && tile.InError())
            return tile.AppendError(where, 0, (std::string("Error in Stuf_fill() - ") + suffix).c_str());
        if (tile.AddNoise(3) != 0)
            return tile.AppendError(where, 0,
                                    (std::string(matrix ? "Error in AddNoise(3) - " : "Error in AddNoise() - ") +
                                     suffix)
                                        .c_str());
        if (tile.Stuf_sortAdv() != 0)
            return tile.AppendError(where, 0, (std::string("Error in Stuf_sortAdv() - ") + suffix).c_str());
        return 0;
    }

    int clustered(int mode, int sortMaxlevel)
    {
        const double half = height.criticalheight;
        if (tile.Create_DotCenters(height.option) != 0)
            return fail("Create_DotCenters()");
        if (method != 1 && tile.CreateSequence(1234) != 0)
            return fail("CreateSequence()");
        if (tile.Stuf_fill(height) != 0)
            return fail("Stuf_fill()");
        if (tile.Allocate_clusters(half) != 0) {
            if (!matrix || (method != 1 && method != 3))
                return fail("Allocate_clusters()");
            tile.ClearErrors();
            if (tile.GetDebugLevel() != 0)
                std::printf("improved screen filling algorithm has trouble with height function, falling back on "
                            "simple fill\n");
            if (tile.SsbFillInit() != 0)
                return fail("SsbFillInit()");
            return simple(methodName(method));
        }
        if (tile.Stuf_fill_clustered(height) != 0)
            return fail("Stuf_fill_clustered()");
        if (tile.Stuf_sortAdv2(half, mode, sortMaxlevel) != 0)
            return fail("Stuf_sortAdv2()");
        return 0;
    }

    int run()
    {
        const int debug = tile.GetDebugLevel();
        switch (method) {
        case 0:
            if (debug > 3)
                std::printf("Filling of Stuffe : Using sort\n");
            if (simple("FILL_SORTADV") != 0)
                return tile.GetErrorNr();
            if (newMaxlevel > 0)
                tile.SetNewMaxlevel(newMaxlevel, 0);
            return 0;
        case 1:
            return clustered(0, newMaxlevel);
        case 3:
            return clustered(2, newMaxlevel);
        case 4:
            return clustered(4, -1);
        case 5:
            if (tile.Create_DotCenters_Velkor(0) != 0)
                return fail("Create_DotCenters_Velkor()");
            if (tile.Allocate_clusters_velkor() != 0)
                return fail("Allocate_clusters_velkor()");
            if (tile.Stuf_fill_clustered(height) != 0)
                return fail("Stuf_fill_clustered()");
            if (tile.Stuf_sortAdv2(height.criticalheight, 0, newMaxlevel) != 0)
                return fail("Stuf_sortAdv2()");
            return 0;
        case 6:
            if (debug > 3)
                std::printf("Filling of Stuffe : Using sort_wendrill\n");
            if (tile.Stuf_fill(height) != 0)
                return fail("Stuf_sortfill()");
            if (tile.Stuf_sort_wendrill() != 0)
                return fail("Stuf_sort_wendrill()");
            if (newMaxlevel > 0)
                tile.SetNewMaxlevel(newMaxlevel, 0);
            return 0;
        case 99:
            if (clustered(3, -1) != 0)
                return tile.GetErrorNr();
            if (newMaxlevel > 0)
                tile.SetNewMaxlevel(newMaxlevel, 0);
            return 0;
        default:
            return tile.GetErrorNr();
        }
    }
};

} // namespace

int Ssb::SsbFillDoWithStandardHeight(int shape, const ShapeOptions* shapeOptions, const StepBalOptions*, int&,
                                     int centreScheme, int method, int newMaxlevel)
{
    const char* where = "Ssb::SsbFillDoWithStandardHeight";
    if (method == 2) {
        if (GetDebugLevel() > 3)
            std::printf("Filling of Stuffe : Using Step_ballistic\n");
        std::printf("step ballistic no longer supported \n");
    }
    // No tile is reported filled without thresholds.
    if (!knownMethod(method) || method == 2)
        return SetError(where, 123, "Illegal fill method");
    const ShapeOptions defaults;
    HeightFunction height(m_A, m_B, m_M, m_N, shape, shapeOptions != nullptr ? shapeOptions : &defaults,
                          centreScheme, GetGlobalSeed());
    FillRun run{*this, height, where, method, newMaxlevel, false};
    if (run.run() != 0)
        return GetErrorNr();
    dot_code = shape;
    status = kStatusFilled;
    return 0;
}

int Ssb::FillWithMatrix(unsigned width, unsigned height, const unsigned short* values, const StepBalOptions*,
                        int matrixFlags, int centreScheme, int method)
{
    const char* where = "Ssb::FillWithMatrix";
    if (status < kStatusReleased)
        return SetError(where, 115, "Ssb in wrong status");
    if (GetDebugLevel() > 3)
        std::printf("Start FillWithMatrix ===============================\n");
    if (method == 2)
        std::printf("step ballistic no longer supported \n");
    if (!knownMethod(method) || method == 2)
        return SetError(where, 123, "Illegal fill method");
    if (width > static_cast<unsigned>(INT_MAX) || height > static_cast<unsigned>(INT_MAX) ||
        (values == nullptr && width * static_cast<unsigned long long>(height) > 0))
        return SetError(where, -1, "Invalid height matrix");
    if (SsbFillInit() != 0)
        return AppendError(where, 0, "Error in SsbFillInit()");
    HeightFunction function(m_A, m_B, m_M, m_N, static_cast<int>(width), static_cast<int>(height), values, matrixFlags,
                            centreScheme, GetGlobalSeed());
    FillRun run{*this, function, where, method, -1, true};
    if (run.run() != 0)
        return GetErrorNr();
    dot_code = 98;
    status = kStatusFilled;
    return 0;
}

int Ssb::Stuf_fill(HeightFunction height)
{
    const char* where = "Ssb::Stuf_fill";
    if (status < kStatusInitialised)
        return SetError(where, 115, "Ssb in wrong status");
    const int debug = GetDebugLevel();
    if (debug > 3)
        std::printf("Stuf_Fill : Filling of theoretical height.\n");
    const int mn = m_M + m_N;
    const double ca = cell_a;
    const double cb = cell_b;
    const int side = m_A + m_B;
    for (int i = 0; i < mn; ++i) {
        if (debug > 4)
            std::printf("Stuf_fill() - dot row %d out of %d rows \n", i, mn);
        for (int j = -m_M; j < m_N; ++j) {
            const int index = i * mn + m_M + j;
            double v = 0;
            double h = 0;
            if (!TheoreticalCentre(index, false, v, h))
                continue;
            double cv = v;
            double ch = h;
            if (height.option != 0)
                move_dotcenter(v, h, cv, ch, height.option);
            const double vs = v - cb / 2 + ca / 2;
            const double hs = h - ca / 2 - cb / 2;
            const int rowEnd = static_cast<int>(std::trunc(vs + cb)) + 2;
            for (int r = static_cast<int>(std::trunc(vs - ca)) - 1; r < rowEnd; ++r) {
                const double t = r - vs + ca;
                double lo = 0;
                double hi = 0;
                if (ca == 0) {
                    lo = -2;
                    hi = (cb == 0 ? roundAwayToDouble(ca) : roundAwayToDouble(cb)) + 2;
                } else if (cb == 0) {
                    lo = -2;
                    hi = roundAwayToDouble(ca) + 2;
                } else {
                    // The dot cell square (ca, cb) around the centre, two pixels wider each side.
                    lo = t < ca ? roundAwayToDouble((ca - t) * cb / ca) - 2
                                : roundAwayToDouble((t - ca) * ca / cb) - 2;
                    hi = t < cb ? roundAwayToDouble(t * ca / cb + cb) + 2
                                : roundAwayToDouble(ca + cb - (t - cb) * cb / ca) + 2;
                }
                if (debug > 7)
                    std::printf("Stuff_fill(): v = %d\n", r);
                const int colEnd = static_cast<int>(roundAwayToDouble(hi + hs));
                for (int c = static_cast<int>(roundAwayToDouble(lo + hs)); c < colEnd; ++c) {
                    int pv = r;
                    int ph = c;
                    if (pv < 0 || ph < 0 || pv >= side || ph >= side || arrp[pv][ph].thr == -3)
                        Normalise(pv, ph);
                    double dv = 0;
                    double dh = 0;
                    ShortestVectord(cv, ch, pv, ph, dv, dh);
                    const double value = height.Height(dv, dh, false);
                    pixel& p = arrp[pv][ph];
                    // Heights are kept as floats: a tie at that precision stays with the first dot.
                    if (p.thr < 0 || p.height > static_cast<float>(value)) {
                        p.thr = levelOf(value);
                        p.height = static_cast<float>(value);
                        p.clus = index;
                    }
                }
            }
        }
    }
    status = kStatusFilled;
    if (debug > 10)
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h)
                if (arrp[v][h].thr != -3)
                    std::printf("v %d h %d cluster %d stuffe %d height %f \n", v, h, arrp[v][h].clus, arrp[v][h].thr,
                                arrp[v][h].height);
    return 0;
}

int Ssb::Stuf_fill_clustered(HeightFunction height)
{
    const char* where = "Ssb::Stuf_fill_clustered";
    if (status < kStatusInitialised)
        return SetError(where, 115, "Ssb in wrong status");
    if (GetDebugLevel() > 3)
        std::printf("Stuf_fill_clustered() : Filling of theoretical height.\n");
    const int side = m_A + m_B;
    if (side < 1) {
        status = kStatusFilled;
        return 0;
    }
    if (dotcenters == nullptr || holecenters == nullptr)
        return SetError(where, -1, "No dot centres");
    const int mn = m_M + m_N;
    const int C2 = mn * mn;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            pixel& p = arrp[v][h];
            if (p.thr == -3 || p.clus < 0 || p.clus >= 2 * C2)
                continue;
            const bool hole = p.clus >= C2;
            const ssb_point& centre = hole ? holecenters[p.clus - C2] : dotcenters[p.clus];
            double dv = 0;
            double dh = 0;
            ShortestVectord(centre.v, centre.h, v, h, dv, dh);
            const double value = height.Height(dv, dh, hole);
            if (value < 1e29)
                p.height = static_cast<float>(value);
            else
                p.height = hole ? static_cast<float>(1e10 - p.height) : static_cast<float>(p.height + 1e10);
        }
    status = kStatusFilled;
    return 0;
}

int Ssb::Allocate_clusters(double limit)
{
    const int debug = GetDebugLevel();
    if (debug > 3)
        std::printf("Allocate_clusters \n");
    const int mn = m_M + m_N;
    const int C2 = mn * mn;
    const int side = m_A + m_B;
    const double ca = cell_a;
    const double cb = cell_b;
    auto clusterAt = [&](double v, double h) {
        int pv = static_cast<int>(std::trunc(v));
        int ph = static_cast<int>(std::trunc(h));
        Normalise_fast(pv, ph);
        return arrp[pv][ph].clus;
    };
    std::unique_ptr<NearestHoles> lookup;
    std::vector<int> candidates;
    for (int r = 0; r < side; ++r) {
        int dots = 0;
        int holes = 0;
        int slow = 0;
        int fast = 0;
        for (int c = 0; c < side; ++c) {
            pixel& p = arrp[r][c];
            if (p.thr == -3)
                continue;
            if (!(p.height > limit) || p.clus < 0 || p.clus >= C2) {
                ++dots;
                continue;
            }
            const int k = p.clus;
            double v = 0;
            double h = 0;
            if (!TheoreticalCentre(k, false, v, h))
                continue;
            double best = 1e30;
            int chosen = -1;
            auto tryHole = [&](int dot) {
                double hv = 0;
                double hh = 0;
                if (!TheoreticalCentre(dot, true, hv, hh))
                    return;
                const double d = ShortestDistanced(r, c, hv, hh);
                if (d < best) {
                    best = d;
                    chosen = dot;
                }
            };
            const double probes[3][2] = {{v - cb + ca, h - ca - cb}, {v - cb, h - ca}, {v + ca, h - cb}};
            bool everyDot = false;
            for (const auto& probe : probes) {
                const int found = clusterAt(probe[0], probe[1]);
                if (found >= C2) {
                    everyDot = true;
                    break;
                }
                if (found >= 0)
                    tryHole(found);
            }
            if (everyDot) {
                ++slow;
                // The nearest hole among every dot: the lookup names the few that can be it.
                if (!lookup) {
                    std::vector<NearestHoles::Hole> centres;
                    for (int dot = 0; dot < C2; ++dot) {
                        double hv = 0;
                        double hh = 0;
                        if (TheoreticalCentre(dot, true, hv, hh))
                            centres.push_back(NearestHoles::Hole{dot, hv, hh});
                    }
                    const double D = double(m_M) * m_M + double(m_N) * m_N;
                    const double spacing = D > 0 ? std::sqrt((double(m_A) * m_A + double(m_B) * m_B) / D) : 1;
                    lookup = std::make_unique<NearestHoles>(*this, centres, spacing);
                }
                lookup->Candidates(r, c, candidates);
                for (const int dot : candidates)
                    tryHole(dot);
            } else {
                ++fast;
                tryHole(k);
            }
            if (chosen >= 0) {
                p.clus = chosen + C2;
                ++holes;
            }
        }
        if (debug > 4)
            std::printf("v %d nrdot %d nrhole %d slow %d nrfast %d\n", r, dots, holes, slow, fast);
    }
    if (debug > 3)
        std::printf("end Allocate_clusters \n");
    return 0;
}

int Ssb::Allocate_clusters_velkor()
{
    const int debug = GetDebugLevel();
    if (debug > 1)
        std::printf("Allocate_clusters_velkor \n");
    const int mn = m_M + m_N;
    const int C2 = mn * mn;
    const int side = m_A + m_B;
    if (dotcenters == nullptr || holecenters == nullptr)
        return SetError("Ssb::Allocate_clusters_velkor", -1, "No dot centres");
    const int R = static_cast<int>(std::trunc(2 * (cell_a + cell_b)));
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (arrp[v][h].thr != -3)
                arrp[v][h].height = 1e15f;
    auto window = [&](const ssb_point& centre, double weight, int cluster) {
        const int cv = static_cast<int>(std::trunc(centre.v));
        const int ch = static_cast<int>(std::trunc(centre.h));
        for (int r = cv - R; r <= cv + R; ++r)
            for (int c = ch - R; c < ch + R; ++c) {
                int pv = r;
                int ph = c;
                Normalise_fast(pv, ph);
                pixel& p = arrp[pv][ph];
                const double d2 = weight * ((centre.v - r) * (centre.v - r) + (centre.h - c) * (centre.h - c));
                if (d2 < p.height) {
                    p.clus = cluster;
                    p.height = static_cast<float>(d2);
                }
            }
    };
    for (int k = 0; k < C2; ++k) {
        double v = 0;
        double h = 0;
        if (!TheoreticalCentre(k, false, v, h))
            continue;
        if (debug > 1)
            std::printf("cluster %d \n", k);
        window(dotcenters[k], 1.0, k);
        window(holecenters[k], 2.0, k + C2);
    }
    if (debug > 1)
        std::printf("end Allocate_clusters_velkor \n");
    return 0;
}

int Ssb::Allocate_clusters_velkor_slow()
{
    const int debug = GetDebugLevel();
    if (debug > 1)
        std::printf("Allocate_clusters_velkor \n");
    const int mn = m_M + m_N;
    const int C2 = mn * mn;
    const int side = m_A + m_B;
    if (dotcenters == nullptr || holecenters == nullptr)
        return SetError("Ssb::Allocate_clusters_velkor_slow", -1, "No dot centres");
    for (int v = 0; v < side; ++v) {
        if (debug > 1)
            std::printf("v %d \n", v);
        for (int h = 0; h < side; ++h) {
            pixel& p = arrp[v][h];
            if (p.thr == -3)
                continue;
            double best = 1e30;
            for (int k = 0; k < C2; ++k) {
                double tv = 0;
                double th = 0;
                if (!TheoreticalCentre(k, false, tv, th))
                    continue;
                // The hole first: a tie between a hole and a dot keeps the hole. Holes count
                // their distance twice, as in the windowed assignment.
                const double dh = 2 * ShortestDistanced(holecenters[k].v, holecenters[k].h, v, h);
                if (dh < best) {
                    best = dh;
                    p.clus = k + C2;
                }
                const double dd = ShortestDistanced(dotcenters[k].v, dotcenters[k].h, v, h);
                if (dd < best) {
                    best = dd;
                    p.clus = k;
                }
            }
            p.height = static_cast<float>(best);
        }
    }
    if (debug > 1)
        std::printf("end Allocate_clusters_velkor \n");
    return 0;
}

int Ssb::AddNoise(int amount)
{
    if (amount == 0 || m_A + m_B < 1)
        return 0;
    if (GetDebugLevel() > 3)
        std::printf("move_dotcenter_velkor(): Adding noise.\n");
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            pixel& p = arrp[v][h];
            if (p.thr < 0)
                continue;
            const double r = rnd_glob();
            const double noisy = std::trunc((r * amount / 5000 + p.thr / 1e7) * 1e7);
            p.thr = noisy < INT_MAX ? static_cast<int>(noisy) : INT_MAX;
        }
    return 0;
}
