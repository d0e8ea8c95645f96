// Ssb: the orderings that turn the fill's heights and clusters into threshold levels: one global
// order, heights as levels, per-dot order with spread levels, and per-cluster order through the
// level maps of dots and holes.
#include <Dottavel/Ssb.h>

#include "../tiles/TileMemory.h"
#include "../utilities/Rounding.h"
#include "PixelSort.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int64_t kMaxSortPixels = 1073741823;

// Owner of an array from tile_new.
template <class T>
using Owned = std::unique_ptr<T[]>;

// Pixels of every cluster slot in one block: slot c holds list[offset[c]] .. list[offset[c] +
// count[c] - 1], entered row by row, with a spare reference in front for the 1-based sort.
struct ClusterLists {
    Owned<int> count;
    Owned<int64_t> offset;
    Owned<Ssb::pixel*> list;
};

// The level map of a range of clusters with K levels; the last value is handed back. Null when
// its memory cannot be had.
double* createMapLevel(const int* count, int first, int slots, int K, int64_t D, int debug, bool holes, double& last)
{
    double* map = tile_new<double>(static_cast<size_t>(K));
    if (map == nullptr)
        return nullptr;
    if (debug >= 8)
        std::printf(holes ? "===================CreateMapLevel for holes=======================\n"
                          : "===================CreateMapLevel for dots========================\n");
    // cnt(k): clusters with more than k pixels, from a histogram of the cluster sizes.
    std::vector<int64_t> sizes(static_cast<size_t>(K) + 1, 0);
    for (int c = first; c < first + slots; ++c)
        ++sizes[static_cast<size_t>(std::min(count[c], K))];
    int64_t more = 0;
    for (int k = 0; k <= K; ++k)
        more += sizes[static_cast<size_t>(k)];
    for (int k = 0; k < K; ++k) {
        more -= sizes[static_cast<size_t>(k)];
        const double step = static_cast<double>(more) / static_cast<double>(D);
        map[k] = k == 0 ? step - 1 : map[k - 1] + step;
        if (debug >= 8)
            std::printf("level %d clusters %lld maplevel %f \n", k, static_cast<long long>(more), map[k]);
    }
    last = K > 0 ? map[K - 1] : 0.0;
    return map;
}

} // namespace

void Ssb::FinishOrdering(int newMaxlevel)
{
    status = kStatusFilled;
    setMaxlevel(newMaxlevel);
    out_maxlevel = maxlevel;
}

int Ssb::Stuf_sort()
{
    if (status < kStatusAllocated)
        return SetError("Ssb::Stuf_sort", 115, "Ssb in wrong status");
    const int64_t S = cellArea();
    if (S > kMaxSortPixels)
        return SetError("Ssb::Stuf_sort", 121, "supercell size too large (Stuf_sort)");
    const int debug = GetDebugLevel();
    if (debug > 3)
        std::printf("Stuf_sort(): Begin sorting Stuffe\n");
    const int side = m_A + m_B;
    int64_t n = 0;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (arrp[v][h].thr != -3)
                ++n;
    Owned<pixel*> refs(tile_new<pixel*>(static_cast<size_t>(std::max(n, S) + 1)));
    if (!refs)
        return SetError("Ssb::Stuf_sort", 121, "not enough memory (Stuf_sort)");
    int64_t k = 0;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (arrp[v][h].thr != -3)
                refs[static_cast<size_t>(++k)] = &arrp[v][h];
    if (debug > 3)
        std::printf("Stuf_sort(): Sorting with QuickSort.\n");
    if (!PixelSort::Sort(refs.get(), n, false))
        return SetError("Ssb::Stuf_sort", 121, "NSTACK too small in QCKSORT");
    if (debug > 3)
        std::printf("Stuf_sort(): Filling of Stuffe.\n");
    const int64_t D = int64_t{m_M} * m_M + int64_t{m_N} * m_N;
    for (int64_t r = 0; r < n; ++r)
        refs[static_cast<size_t>(r + 1)]->thr = static_cast<int>(D > 0 ? r / D : r);
    const int level = static_cast<int>(std::trunc(static_cast<double>(S) / static_cast<double>(D > 0 ? D : 1) + 0.99));
    FinishOrdering(level);
    return 0;
}

int Ssb::Stuf_sort_wendrill()
{
    if (status < kStatusAllocated)
        return SetError("Ssb::Stuf_sort_wendrill", 115, "Ssb in wrong status");
    const int side = m_A + m_B;
    int lowest = 100000;
    int highest = 0;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            pixel& p = arrp[v][h];
            if (p.thr == -3)
                continue;
            p.thr = roundAwayToInt(p.height);
            lowest = std::min(lowest, p.thr);
            highest = std::max(highest, p.thr);
        }
    if (lowest < 0) {
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h)
                if (arrp[v][h].thr != -3)
                    arrp[v][h].thr -= lowest;
        highest -= lowest;
    }
    // The highest height must print at full tone: one level above it.
    FinishOrdering(highest + 1);
    return 0;
}

int Ssb::Stuf_sortAdv()
{
    if (status < kStatusAllocated)
        return SetError("Ssb::Stuf_sortAdv", 115, "Ssb in wrong status");
    if (m_M + m_N < 2)
        return Stuf_sort();
    const int mn = m_M + m_N;
    const int C2 = mn * mn;
    const int side = m_A + m_B;
    Owned<int64_t> offset(tile_new<int64_t>(static_cast<size_t>(C2) + 1));
    if (!offset)
        return SetError("Ssb::Stuf_sortAdv", -1, "Could not allocate dotpixels");
    Owned<int64_t> fillAt(tile_new<int64_t>(static_cast<size_t>(C2)));
    if (!fillAt)
        return SetError("Ssb::Stuf_sortAdv", -1, "Could not allocate dotpixels2");
    Owned<int> count(tile_new<int>(static_cast<size_t>(C2)));
    if (!count)
        return SetError("Ssb::Stuf_sortAdv", 121, "Could not allocate pixcounter");
    std::fill(count.get(), count.get() + C2, 0);
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const pixel& p = arrp[v][h];
            if (p.thr != -3 && p.clus >= 0 && p.clus < C2)
                ++count[p.clus];
        }
    int K = 0;
    int64_t total = 0;
    for (int c = 0; c < C2; ++c) {
        K = std::max(K, count[c]);
        offset[c] = total;
        total += count[c] + 1;
    }
    offset[C2] = total;
    Owned<pixel*> list(tile_new<pixel*>(static_cast<size_t>(total) + 1));
    if (!list)
        return SetError("Ssb::Stuf_sortAdv", 121, "not enough memory (Stuf_sort)");
    for (int c = 0; c < C2; ++c)
        fillAt[c] = offset[c] + 1;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            pixel& p = arrp[v][h];
            if (p.thr != -3 && p.clus >= 0 && p.clus < C2)
                list[static_cast<size_t>(fillAt[p.clus]++)] = &p;
        }
    for (int c = 0; c < C2; ++c)
        if (count[c] > 0 && !PixelSort::Sort(list.get() + offset[c], count[c], false))
            return SetError("Ssb::Stuf_sortAdv", 121, "NSTACK too small in QCKSORT");
    for (int c = 0; c < C2; ++c) {
        const int n = count[c];
        const int d = K - n;
        const double lo = 0.3 + 0.2 * rnd_glob();
        double hi = 0.5 + 0.2 * rnd_glob();
        if (hi - lo < 0.1)
            hi = lo + 0.2;
        const double step = d > 1 ? (hi - lo) / (d - 1) : 1.0;
        for (int k = 0; k < n; ++k) {
            int level = k;
            if (d > 0) {
                const double f = static_cast<double>(k) / K;
                if (lo < f && f < hi)
                    level += static_cast<int>(std::trunc((f - lo) / step)) + 1;
                else if (f >= hi)
                    level += d;
            }
            list[static_cast<size_t>(offset[c] + 1 + k)]->thr = level;
        }
    }
    FinishOrdering(K);
    return 0;
}

int Ssb::Stuf_sortAdv2(double /*halfCell: the clusters already carry it*/, int mode, int newMaxlevel)
{
    const char* where = "Ssb::Stuf_sortAdv2";
    const int64_t S = cellArea();
    if (S > kMaxSortPixels)
        return SetError(where, 122, "supercell size too large");
    if (status < kStatusAllocated)
        return SetError(where, 115, "Ssb in wrong status");
    const int debug = GetDebugLevel();
    if (debug > 3)
        std::printf("start sortadv2\n");
    const int mn = m_M + m_N;
    const int C2 = mn * mn;
    const int64_t D = int64_t{m_M} * m_M + int64_t{m_N} * m_N;
    const int side = m_A + m_B;
    auto fail = [&](const char* text) {
        AppendError(where, 0, text);
        return GetErrorNr();
    };

    Owned<int> count(tile_new<int>(static_cast<size_t>(2 * C2) + 1));
    if (!count)
        return fail("Could not allocate dotpixels");
    Owned<int64_t> offset(tile_new<int64_t>(static_cast<size_t>(2 * C2) + 1));
    if (!offset)
        return fail("Could not allocate dotpixels2");
    std::fill(count.get(), count.get() + 2 * C2, 0);
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const pixel& p = arrp[v][h];
            if (p.thr != -3 && p.clus >= 0 && p.clus < 2 * C2)
                ++count[p.clus];
        }
    int Kd = 0;
    int Kh = 0;
    int64_t dotPixels = 0;
    int64_t holePixels = 0;
    for (int c = 0; c < 2 * C2; ++c) {
        if (c < C2) {
            Kd = std::max(Kd, count[c]);
            dotPixels += count[c];
        } else {
            Kh = std::max(Kh, count[c]);
            holePixels += count[c];
        }
    }

    Owned<double> dotMap;
    Owned<double> holeMap;
    if (mode == 4) {
        maxlevel = static_cast<int>(S);
    } else {
        // A range without pixels has no map and adds nothing beyond its 1.0 below.
        double lastDot = 0.0;
        double lastHole = 0.0;
        dotMap.reset(createMapLevel(count.get(), 0, C2, Kd, D, debug, false, lastDot));
        if (!dotMap)
            return fail("Not enough memory(mapdotlevel)");
        if (Kh != 0) {
            holeMap.reset(createMapLevel(count.get(), C2, C2, Kh, D, debug, true, lastHole));
            if (!holeMap)
                return fail("Not enough memory(mapholelevel)");
        }
        const int level = static_cast<int>(std::trunc(lastDot + 1.0 + lastHole + 1.0 + 0.5));
        if (level > 0)
            maxlevel = level;
        if (debug > 7) {
            std::printf("totalpixdots %lld totalpixholes %lld total pixels %lld\n", static_cast<long long>(dotPixels),
                        static_cast<long long>(holePixels), static_cast<long long>(S));
            std::printf("totalpixholes %lld\n", static_cast<long long>(holePixels));
            std::printf("maxlevel %d\n", maxlevel);
        }
    }

    int64_t total = 0;
    for (int c = 0; c < 2 * C2; ++c) {
        offset[c] = total;
        total += count[c] + 1;
    }
    offset[2 * C2] = total;
    Owned<pixel*> list(tile_new<pixel*>(static_cast<size_t>(total) + 1));
    if (!list)
        return fail("not enough memory (Sortadv2)");
    if (debug > 3)
        std::printf("assigning pixels to dotpixel lists\n");
    {
        std::vector<int64_t> fillAt(static_cast<size_t>(2 * C2));
        for (int c = 0; c < 2 * C2; ++c)
            fillAt[static_cast<size_t>(c)] = offset[c] + 1;
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                pixel& p = arrp[v][h];
                if (p.thr != -3 && p.clus >= 0 && p.clus < 2 * C2)
                    list[static_cast<size_t>(fillAt[static_cast<size_t>(p.clus)]++)] = &p;
            }
    }
    if (debug > 3)
        std::printf("sorting %d clusters\n", 2 * C2);
    for (int c = 0; c < 2 * C2; ++c)
        if (count[c] > 0 && !PixelSort::Sort(list.get() + offset[c], count[c], mode == 4 && c >= C2))
            return fail("NSTACK too small in QCKSORT");
    auto at = [&](int c, int k) { return list[static_cast<size_t>(offset[c] + 1 + k)]; };

    // Scaling to the new maxlevel.
    bool scale = false;
    double factor = 1.0;
    if (maxlevel < 1) {
        // No pixel in any cluster: nothing to scale.
    } else if (newMaxlevel < 1 || newMaxlevel == maxlevel) {
        switch (mode) {
        case 1:
            newMaxlevel = 2 * maxlevel;
            factor = 2.0;
            scale = true;
            break;
        case 2: {
            const int k = 1 + static_cast<int>(std::trunc(1024.1 / maxlevel));
            newMaxlevel = k * maxlevel;
            factor = k;
            scale = true;
            break;
        }
        case 3:
            newMaxlevel = 2000;
            factor = 2000.0 / maxlevel;
            scale = true;
            break;
        case 4:
            maxlevel = static_cast<int>(S);
            newMaxlevel = static_cast<int>(S);
            break;
        default:
            break;
        }
    } else {
        // A whole factor spreads the levels; a smaller maxlevel needs the true ratio, as a whole
        // factor of 0 would put every pixel of a dot on one level.
        factor = newMaxlevel >= maxlevel ? static_cast<double>(newMaxlevel / maxlevel)
                                         : static_cast<double>(newMaxlevel) / maxlevel;
        scale = true;
    }

    if (mode == 4) {
        if (sequence == nullptr)
            return fail("No growth sequence for the dots");
        Owned<int> order(tile_new<int>(static_cast<size_t>(C2)));
        if (!order)
            return fail("not enough memory for revsequence");
        std::fill(order.get(), order.get() + C2, -1);
        for (int c = 0; c < C2; ++c) {
            const int g = sequence[c];
            if (g < 0)
                continue;
            if (g >= C2)
                return fail("Sequence larger than nrofdots");
            order[g] = c;
        }
        int64_t next = 0;
        for (int k = 0; k < Kd; ++k)
            for (int g = 0; g < C2; ++g) {
                const int c = order[g];
                if (c >= 0 && k < count[c])
                    at(c, k)->thr = static_cast<int>(next++);
            }
        int64_t down = S - 1;
        for (int k = 0; k < Kh; ++k)
            for (int g = 0; g < C2; ++g) {
                const int c = order[g];
                if (c >= 0 && k < count[C2 + c])
                    at(C2 + c, k)->thr = static_cast<int>(down--);
            }
        if (dotPixels + holePixels != S)
            std::printf("Warning: pix_dots <> pix_holes (pix_dot=%lld, pix_hole=%lld, tot_pixels=%lld)\n",
                        static_cast<long long>(dotPixels), static_cast<long long>(holePixels),
                        static_cast<long long>(S));
        if (scale)
            SetNewMaxlevel(newMaxlevel, 0);
    } else {
        // A tile without a growth sequence counts every dot's order as 0.
        auto orderOf = [&](int c) { return sequence != nullptr && sequence[c] > 0 ? sequence[c] : 0; };
        // Where some dots have no pixel at all the maps start below 0; levels stay in the tile's range.
        const int top = (scale ? newMaxlevel : maxlevel) - 1;
        auto inRange = [top](double level) {
            return static_cast<int>(std::max(0.0, std::min(static_cast<double>(top), std::trunc(level))));
        };
        if (debug > 3)
            std::printf("all clusters sorted, assigning levels for dots\n");
        for (int c = 0; c < C2; ++c)
            for (int k = 0; k < count[c]; ++k)
                at(c, k)->thr = scale ? inRange(orderOf(c) * factor / D + dotMap[k] * factor) : inRange(dotMap[k] + 0.99999);
        if (debug > 3)
            std::printf("all clusters sorted, assigning levels for holes\n");
        for (int c = 0; c < C2; ++c) {
            const int n = count[C2 + c];
            for (int j = 0; j < n; ++j) {
                const double m = holeMap[n - 1 - j];
                at(C2 + c, j)->thr = scale ? inRange(newMaxlevel - std::trunc(orderOf(c) * factor / D + m * factor) - 1)
                                           : inRange(maxlevel - std::trunc(m + 0.999999) - 1);
            }
        }
    }
    FinishOrdering(newMaxlevel);
    return GetErrorNr();
}
