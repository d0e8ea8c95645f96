// CTavernel_Priv: the cluster database, the reservation of the minimum-dot pixels with their
// levels, the repositioned (eccentric) dots, and the Quillon, Traditional and Smooth fills.
#include "Tavernel_Priv.h"

#include "../tiles/LatticeWalk.h"
#include "../utilities/Rounding.h"

#include <Fylgrin/Fylgrin.h>
#include <Dottavel/Vindral.h>
#include <NumberText/NumberText.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

int clampInt(int64_t v)
{
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v)));
}

// The lattice offsets of the eight neighbours as screen-vector multiples and lattice steps.
const int kSteps[8][2] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}};

} // namespace

// ---- Bookkeeping --------------------------------------------------------------------------

void CTavernel_Priv::freeRecords()
{
    m_clusters.clear();
    m_clusters.shrink_to_fit();
    m_order.clear();
    m_order.shrink_to_fit();
    m_ownV.clear();
    m_ownV.shrink_to_fit();
    m_ownH.clear();
    m_ownH.shrink_to_fit();
}

void CTavernel_Priv::FreeClusterDatabase()
{
    freeRecords();
    if (original != nullptr)
        original->FreeSequence();
}

std::vector<int> CTavernel_Priv::saveThresholds() const
{
    const int side = original->getA() + original->getB();
    std::vector<int> t(static_cast<size_t>(side) * side);
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            t[static_cast<size_t>(v) * side + h] = original->Pixel(v, h)->thr;
    return t;
}

void CTavernel_Priv::restoreThresholds(const std::vector<int>& saved)
{
    const int side = original->getA() + original->getB();
    if (saved.size() != static_cast<size_t>(side) * side)
        return;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            original->Pixel(v, h)->thr = saved[static_cast<size_t>(v) * side + h];
}

bool CTavernel_Priv::owns(const Cluster& c, int dv, int dh, int& v, int& h) const
{
    v = c.centreV + dv;
    h = c.centreH + dh;
    original->Normalise_fast(v, h);
    if (original->Pixel(v, h)->clus != c.slot)
        return false;
    const size_t i = static_cast<size_t>(v) * (original->getA() + original->getB()) + h;
    return m_ownV[i] == dv && m_ownH[i] == dh;
}

CTavernel_Priv::Cluster* CTavernel_Priv::clusterAt(int v, int h)
{
    original->Normalise_fast(v, h);
    const int slot = original->Pixel(v, h)->clus;
    if (slot < 0 || static_cast<size_t>(slot) >= m_clusters.size() || m_clusters[slot].rank < 0)
        return nullptr;
    return &m_clusters[slot];
}

// ---- Cluster database ---------------------------------------------------------------------

int CTavernel_Priv::SetupClusterDatabase(int s)
{
    static const char* const kWhere = "CTavernel_Priv::SetupClusterDatabase";
    Vindral& o = *original;
    const Side& d = m_side[s];
    try {
        FreeClusterDatabase();
        const int M = o.getM(), N = o.getN();
        const int mn = M + N;
        const int64_t dots = int64_t{M} * M + int64_t{N} * N;
        if (mn < 1 || dots < 1 || dots > INT_MAX)
            throw "Could not allocate quillon cluster database";
        try {
            m_clusters.assign(static_cast<size_t>(mn) * mn, Cluster{});
            m_order.reserve(static_cast<size_t>(dots));
        } catch (const std::bad_alloc&) {
            throw "Could not allocate quillon cluster database";
        }
        if (o.CreateSequence(1234) != 0) {
            SetError(kWhere, o, 0);
            throw "ERROR in CreateSequence()";
        }
        const int* seq = o.getSequence();
        // A cluster for every dot the tile's walk meets, centred where the walk puts the dot.
        for (int i = 0; i < mn; ++i)
            for (int j = -M; j < N; ++j) {
                const int slot = i * mn + j + M;
                Cluster& c = m_clusters[slot];
                c.rank = -1;
                const LatticeWalkDot dot = latticeWalkDot(M, N, i, j);
                if (!dot.inside)
                    continue;
                c.rank = seq[slot];
                c.slot = slot;
                c.i = dot.i;
                c.j = dot.j;
                m_order.push_back(slot);
            }
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](int a, int b) { return m_clusters[a].rank < m_clusters[b].rank; });
        if (AssignClusterPixels(s) != 0)
            throw "Error in AssignClusterPixels()";
        if (d.symmetric && CreateAndFillStochHighlights(s) != 0)
            throw "Error in CreateAndFillStochHighlights()";

        const int rn = tavernelMagnitude(m_props->reposition_nb);
        const bool correction = std::getenv("KOVATERM_UNDO_SQT_BUGFIX120") != nullptr ||
                                (d.type == kSmooth && rn >= 901 && rn <= 999);
        const bool quadratic = d.type == kSmooth && d.printPixels != d.pixels;
        for (int idx : m_order) {
            Cluster& c = m_clusters[idx];
            const double g = double(c.rank) / double(dots);
            c.f = quadratic ? (2 - g) * g : g;
            c.printDotLevel = tavernelRound((d.value - d.endValue) * c.f + d.endValue);
            c.printDotStuffe = tavernelRound(c.printDotLevel * c.f);
            c.endValue = d.endValue;
            c.endValueF = tavernelRound(d.endValue * c.f);
            c.printValue = d.printValue;
            c.printValueF = c.printValueF2 = tavernelRound(d.printValue * c.f);
            if (correction) {
                const int raise = tavernelRound((d.endValue - d.printValue) * (1 - (2 - g) * g));
                if (raise > 0)
                    c.printValue += raise;
            }
            c.supporting = c.supported = c.neighbours = 0;
            c.supportingWeight = c.supportedWeight = 0;
            c.ov = c.oh = 0;
        }

        for (int idx : m_order)
            findNeighbours(m_clusters[idx]);
    } catch (const char* text) {
        FreeClusterDatabase();
        AppendError(kWhere, 0, text);
    } catch (const std::bad_alloc&) {
        FreeClusterDatabase();
        AppendError(kWhere, -1, "Could not allocate quillon cluster database");
    }
    return GetErrorNr();
}

void CTavernel_Priv::findNeighbours(Cluster& c)
{
    // The neighbour at each lattice step is the owner of the pixel at that step from the centre.
    const double a = original->getCellA(), b = original->getCellB();
    const double offsets[8][2] = {{-a, b}, {-(a + b), b - a}, {-b, -a}, {a - b, -(a + b)},
                                  {a, -b}, {a + b, a - b},    {b, a},   {b - a, a + b}};
    c.supporting = c.supported = c.neighbours = 0;
    c.supportingWeight = c.supportedWeight = 0;
    for (int n = 0; n < 8; ++n) {
        Neighbour& e = c.nb[n];
        e = Neighbour{};
        e.di = kSteps[n][0];
        e.dj = kSteps[n][1];
        e.diagonal = (n % 2) == 1;
        e.weight = e.diagonal ? std::sqrt(2.0) / 2 : 1.0;
        const Cluster* other =
            clusterAt(tavernelRound(c.cv + offsets[n][0]), tavernelRound(c.ch + offsets[n][1]));
        if (other == nullptr)
            continue;
        e.cluster = other->slot;
        ++c.neighbours;
        if (other->rank < c.rank) {
            ++c.supporting;
            c.supportingWeight += e.weight;
        } else {
            ++c.supported;
            c.supportedWeight += e.weight;
        }
    }
    auto key = [&](const Neighbour& e) {
        return e.cluster < 0 || m_clusters[e.cluster].rank < 0 ? INT_MAX : m_clusters[e.cluster].rank;
    };
    std::stable_sort(c.nb, c.nb + 8, [&](const Neighbour& x, const Neighbour& y) { return key(x) < key(y); });
}

int CTavernel_Priv::AssignClusterPixels(int s)
{
    Vindral& o = *original;
    const int side = o.getA() + o.getB();
    m_ownV.assign(static_cast<size_t>(side) * side, INT_MIN);
    m_ownH.assign(static_cast<size_t>(side) * side, INT_MIN);
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            Ssb::pixel* p = o.Pixel(v, h);
            if (p->thr != -3) {
                p->clus = -1;
                p->height = -1.0f;
            }
        }
    const int W = o.getCellSpan();
    for (int idx : m_order) {
        Cluster& c = m_clusters[idx];
        o.GetClusterCenter(c.i, c.j, s, &c.cv, &c.ch);
        c.centreV = tavernelRound(c.cv);
        c.centreH = tavernelRound(c.ch);
        c.mv = c.cv;
        c.mh = c.ch;
        c.sv = c.sh = c.shiftLength = 0;
        c.finished = c.reserved = c.assigned = 0;
        c.box[0] = c.box[2] = 0;
        c.box[1] = c.box[3] = -1;
        for (int dv = -W; dv <= W; ++dv)
            for (int dh = -W; dh <= W; ++dh) {
                int v = c.centreV + dv, h = c.centreH + dh;
                o.Normalise_fast(v, h);
                Ssb::pixel* p = o.Pixel(v, h);
                const double x = c.centreV + dv - c.cv, y = c.centreH + dh - c.ch;
                const double dist = x * x + y * y + 1000.0 + o.rnd_glob() / 10000;
                if (p->clus == -1 || p->height < 0 || p->height > dist) {
                    p->clus = c.slot;
                    p->height = static_cast<float>(dist);
                    const size_t i = static_cast<size_t>(v) * side + h;
                    m_ownV[i] = dv;
                    m_ownH[i] = dh;
                }
            }
    }
    for (int idx : m_order) {
        Cluster& c = m_clusters[idx];
        bool any = false;
        for (int dv = -W; dv <= W; ++dv)
            for (int dh = -W; dh <= W; ++dh) {
                int v = 0, h = 0;
                if (!owns(c, dv, dh, v, h))
                    continue;
                if (!any) {
                    c.box[0] = c.box[1] = dv;
                    c.box[2] = c.box[3] = dh;
                    any = true;
                }
                c.box[0] = std::min(c.box[0], dv);
                c.box[1] = std::max(c.box[1], dv);
                c.box[2] = std::min(c.box[2], dh);
                c.box[3] = std::max(c.box[3], dh);
            }
    }
    return 0;
}

// ---- Reservation and levels ---------------------------------------------------------------

bool CTavernel_Priv::NextReservedPixel(const Cluster& c, int& rv, int& rh)
{
    double best = 1e30;
    bool found = false;
    for (int dv = c.box[0]; dv <= c.box[1]; ++dv)
        for (int dh = c.box[2]; dh <= c.box[3]; ++dh) {
            int v = 0, h = 0;
            if (!owns(c, dv, dh, v, h))
                continue;
            const Ssb::pixel* p = original->Pixel(v, h);
            if (p->thr == -4 && p->height < best) {
                best = p->height;
                rv = v;
                rh = h;
                found = true;
            }
        }
    return found;
}

double CTavernel_Priv::SumReservedKeys(const Cluster& c, int v0, int h0, int v1, int h1)
{
    double sum = 0;
    for (int v = v0; v <= v1; ++v)
        for (int h = h0; h <= h1; ++h) {
            int pv = v, ph = h;
            original->Normalise_fast(pv, ph);
            const Ssb::pixel* p = original->Pixel(pv, ph);
            // A reserved pixel of a neighbouring dot stays that dot's.
            if (p->thr != -4 || p->clus != c.slot)
                return -1.0;
            sum += p->height;
        }
    return sum;
}

namespace {

// The square of four pixels with the smallest sum of keys among the sixteen around (v, h).
template <class Sum>
bool bestSquare(int v, int h, Sum sum, int& bv, int& bh)
{
    double best = 2147483647.0;
    bool found = false;
    for (int dv = -2; dv <= 1; ++dv)
        for (int dh = -2; dh <= 1; ++dh) {
            const double s = sum(v + dv, h + dh, v + dv + 1, h + dh + 1);
            if (s >= 0 && s < best) {
                best = s;
                bv = v + dv;
                bh = h + dh;
                found = true;
            }
        }
    return found;
}

} // namespace

// Dots of three or four pixels: the best 2 x 2 square of the cluster's reserved pixels (for
// three, one corner left out by the tile's generator), else its next reserved pixels one by one.
int CTavernel_Priv::PlaceSmallDots(int pixels, int count, double step)
{
    Vindral& o = *original;
    for (int idx : m_order) {
        Cluster& c = m_clusters[idx];
        int pv = 0, ph = 0;
        if (!NextReservedPixel(c, pv, ph))
            return 0;
        const int level = step > 0 ? static_cast<int>(count * step) : 0;
        int sv = 0, sh = 0;
        if (bestSquare(pv, ph, [&](int a, int b, int x, int y) { return SumReservedKeys(c, a, b, x, y); }, sv, sh)) {
            int left = -1;
            if (pixels == 3) {
                o.rnd_glob();
                left = static_cast<int>(3 * o.rnd_glob() + 0.5);
            }
            int n = 0;
            for (int dv = 0; dv < 2; ++dv)
                for (int dh = 0; dh < 2; ++dh, ++n) {
                    if (n == left)
                        continue;
                    int v = sv + dv, h = sh + dh;
                    o.Normalise_fast(v, h);
                    o.Pixel(v, h)->thr = level;
                }
        } else {
            for (int n = 0; n < pixels; ++n) {
                if (!NextReservedPixel(c, pv, ph))
                    return 0;
                o.Pixel(pv, ph)->thr = level;
            }
        }
        c.reserved -= pixels;
        c.assigned += pixels;
        count += pixels;
    }
    return count;
}

int CTavernel_Priv::FillRepositionned(int s, int* limitOut)
{
    static const char* const kWhere = "CTavernel_Priv::FillRepositionned";
    if (limitOut != nullptr)
        *limitOut = 0;
    if (s == 1)
        return 0;
    Side& d = m_side[s];
    Vindral& o = *original;
    const int k = tavernelMagnitude(d.supportCode) % 100;
    const bool offsetFlag = d.repositioning > 0;
    if (!offsetFlag && k == 0 && d.pixels != 4)
        return 0;
    int limit = d.danceRange;
    const int maxlevel = o.getMaxlevel();
    int64_t total = 0;
    for (int idx : m_order) {
        Cluster& c = m_clusters[idx];
        if (offsetFlag) {
            if (!d.symmetric) {
                if (CalcRepositionCluster(s, c) != 0)
                    return AppendError(kWhere, -1, "Error in CalcRepositionCluster()");
            } else if (refill_cluster_ecc(s, c) != 0) {
                return AppendError(kWhere, -1, "Error in refill_cluster_ecc()");
            }
        } else {
            for (;;) {
                for (int dv = c.box[0]; dv <= c.box[1]; ++dv)
                    for (int dh = c.box[2]; dh <= c.box[3]; ++dh) {
                        int v = 0, h = 0;
                        if (!owns(c, dv, dh, v, h))
                            continue;
                        Ssb::pixel* p = o.Pixel(v, h);
                        if (p->thr < 0)
                            continue;
                        p->height = static_cast<float>(p->thr);
                        if (p->thr <= limit) {
                            p->thr = -4;
                            ++c.reserved;
                        }
                    }
                if (c.reserved >= d.pixels)
                    break;
                // Raising the limit one level at a time reserves nothing until it meets the
                // next threshold of the dot: go there at once.
                int64_t next = maxlevel;
                for (int dv = c.box[0]; dv <= c.box[1]; ++dv)
                    for (int dh = c.box[2]; dh <= c.box[3]; ++dh) {
                        int v = 0, h = 0;
                        if (owns(c, dv, dh, v, h) && o.Pixel(v, h)->thr > limit)
                            next = std::min<int64_t>(next, o.Pixel(v, h)->thr);
                    }
                limit = static_cast<int>(std::max<int64_t>(next, int64_t{limit} + 1));
                if (limit >= maxlevel)
                    return SetError(kWhere, -1, "Not enough pixels in cells to make mindot");
                d.value = std::max(d.value, limit);
                d.danceRange = std::max(d.danceRange, limit);
            }
        }
        total += c.reserved;
    }
    if (GetDebugLevel() > 1)
        std::printf("DBG: FillRepositionned: Number of un-assigned pixels = %d\n", clampInt(total));
    if (total <= 0)
        return SetError(kWhere, -1, "No pixels reserved for the minimum dots");
    const double step = double(limit + 1) / double(total);
    int count = 0;

    // Support pixels first; they print from level 0.
    if (k == 4) {
        count = PlaceSmallDots(4, 0, 0.0);
        if (count == 0)
            return SetError(kWhere, 13501, "Support dots of 4 pixels too high for screen ruling");
    } else if (k == 3) {
        count = PlaceSmallDots(3, 0, 0.0);
        if (count == 0)
            return SetError(kWhere, 13501, "Support dots of 3 pixels too high for screen ruling");
    } else if (k > 0) {
        for (int idx : m_order) {
            Cluster& c = m_clusters[idx];
            for (int n = 0; n < k; ++n) {
                int v = 0, h = 0;
                if (!NextReservedPixel(c, v, h))
                    return SetError(kWhere, 13501, "Support dots of %d pixels too high for screen ruling", k);
                o.Pixel(v, h)->thr = 0;
            }
            c.reserved -= k;
            c.assigned += k;
            count += k;
        }
    }

    // The minimum dots, one after the other in rank order.
    int last = 0;
    const bool skip = d.type == kSmooth && getSmallestPrintableDot(getNominalRuling()) != d.pixels;
    if (skip) {
        last = static_cast<int>(count * step);
    } else if (d.pixels == 4) {
        const int r = PlaceSmallDots(4, count, step);
        if (r == 0)
            return SetError(kWhere, 13501, "Mindot dots of 4 pixels too high for screen ruling");
        last = static_cast<int>((r - 4) * step);
        count = r;
    } else if (d.pixels == 3) {
        const int r = PlaceSmallDots(3, count, step);
        if (r == 0)
            return SetError(kWhere, 13501, "Mindot dots of 3 pixels too high for screen ruling");
        last = static_cast<int>((r - 3) * step);
        count = r;
    } else {
        for (int idx : m_order) {
            Cluster& c = m_clusters[idx];
            const int need = std::max(d.pixels - c.assigned, 0);
            if (need > c.reserved)
                return SetError(kWhere, 13501, "Mindot dots of %d pixels too high for screen ruling", d.pixels);
            const int level = static_cast<int>(count * step);
            for (int n = 0; n < need; ++n) {
                int v = 0, h = 0;
                if (!NextReservedPixel(c, v, h))
                    return SetError(kWhere, 13501, "Mindot dots of %d pixels too high for screen ruling", d.pixels);
                o.Pixel(v, h)->thr = level;
            }
            c.reserved -= need;
            c.assigned += need;
            last = level;
            count += need;
        }
    }
    if (last >= d.value)
        d.value = last + 1;
    const int base = last < 1 ? 0 : last + 1;

    // The remaining reserved pixels, one per cluster and round.
    for (int idx : m_order)
        m_clusters[idx].finished = 0;
    int64_t n = 0;
    for (bool any = true; any;) {
        any = false;
        for (int idx : m_order) {
            Cluster& c = m_clusters[idx];
            if (c.finished)
                continue;
            int v = 0, h = 0;
            if (!NextReservedPixel(c, v, h)) {
                c.finished = 1;
                continue;
            }
            o.Pixel(v, h)->thr = clampInt(base + static_cast<int64_t>(n * step));
            ++n;
            --c.reserved;
            ++c.assigned;
            any = true;
        }
    }
    if (GetDebugLevel() >= 3 && limit >= 0) {
        const int side = o.getA() + o.getB();
        std::vector<int> histogram(static_cast<size_t>(limit) + 100, 0);
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                const int t = o.Pixel(v, h)->thr;
                if (t >= 0 && static_cast<size_t>(t) < histogram.size())
                    ++histogram[t];
            }
        std::printf("Stuffe versus pixels %d\n", limit);
        std::printf("Stuffe ; pixels; difference\n");
        for (size_t t = 0; t < histogram.size(); ++t)
            if (std::fabs(histogram[t] - 1 / step) > 1)
                std::fputs(NumberText::format("%d ; %d ; %.1f\n", static_cast<int>(t), histogram[t],
                                              histogram[t] - 1 / step)
                               .c_str(),
                           stdout);
    }
    if (limitOut != nullptr)
        *limitOut = limit;
    return GetErrorNr();
}

// ---- Repositioning ------------------------------------------------------------------------

int CTavernel_Priv::CalcRepositionCluster(int s, Cluster& c)
{
    const Side& d = m_side[s];
    const bool smooth = d.type == kSmooth;
    int m = d.value;
    for (int e = 0; e < c.supporting; ++e)
        if (c.nb[e].cluster >= 0)
            m = std::min(m, m_clusters[c.nb[e].cluster].endValueF);
    int M2 = 0;
    for (int e = c.supporting; e < 8; ++e)
        if (c.nb[e].cluster >= 0)
            M2 = std::max(M2, m_clusters[c.nb[e].cluster].printValueF);
    double s1i = 0, s1j = 0, s2i = 0, s2j = 0;
    int counted = 0;
    for (int e = 0; e < 8; ++e) {
        const Neighbour& nb = c.nb[e];
        if (nb.cluster < 0)
            continue;
        const Cluster& other = m_clusters[nb.cluster];
        if (e < c.supporting) {
            if (m < c.endValueF) {
                const int n = other.endValueF;
                const double r = smooth ? 1.0 / (n - m + 1) : (m + 1.0) / (n + 1.0);
                s1i += nb.di * nb.weight * r;
                s1j += nb.dj * nb.weight * r;
            }
        } else {
            const int p = other.printValueF;
            if (c.endValueF < M2 && c.endValueF < p) {
                ++counted;
                const double r = smooth ? 1.0 / (M2 - p + 1) : double(p) / M2;
                s2i += nb.di * nb.weight * r;
                s2j += nb.dj * nb.weight * r;
            }
        }
    }
    double Di = s1i, Dj = s1j;
    if (smooth) {
        Di = s1i + s2i;
        Dj = s1j + s2j;
    } else if (counted > 0) {
        Di = s2i;
        Dj = s2j;
    }
    const double a = original->getCellA(), b = original->getCellB();
    const double R = original->getHalfPeriod();
    c.sv = c.sh = 0;
    if (Di * Di + Dj * Dj > 0.0001 && R > 0) {
        const double f = d.repositioning / (2 * R * std::sqrt(Di * Di + Dj * Dj));
        c.sv = (b * Di - a * Dj) * f;
        c.sh = (a * Di + b * Dj) * f;
    }
    c.shiftLength = std::sqrt(c.sv * c.sv + c.sh * c.sh);
    if (GetDebugLevel() == 2)
        std::fputs(NumberText::format("%d;%d;%d;%d;%d;%f;%f;%f;%f;%f;\n", c.slot, c.printDotLevel, c.printDotStuffe,
                                      c.supporting, c.supported, Di, Dj, c.sv, c.sh, c.shiftLength)
                       .c_str(),
                   stdout);
    return refill_cluster_ecc(s, c);
}

int CTavernel_Priv::refill_cluster_ecc(int s, Cluster& c)
{
    const Side& d = m_side[s];
    Vindral& o = *original;
    double sx = tavernelRound(c.sv), sy = tavernelRound(c.sh);
    if (d.symmetricValue >= 8) {
        const double u = o.rnd_glob();
        sx += sx > 0 ? -u / 2 : u / 2;
        sy += sy > 0 ? -u / 2 : u / 2;
    }
    double L = std::sqrt(sx * sx + sy * sy);
    const double b = d.baseRadius, Rr = d.reposRadius;
    if (b + L > Rr) {
        const double room = Rr - b;
        if (room <= 0) {
            ShowInfo(1, "WARNING: repositioning too large for screen ruling\n");
            c.mv = c.cv;
            c.mh = c.ch;
            c.shiftLength = 0;
            return 0;
        }
        sx *= room / L;
        sy *= room / L;
        L = room;
    }
    const double r = b + L;
    const double ux = L > 0 ? sx / L : 0, uy = L > 0 ? sy / L : 0;
    c.mv = c.cv + sx;
    c.mh = c.ch + sy;
    c.shiftLength = L;
    for (int dv = c.box[0]; dv <= c.box[1]; ++dv)
        for (int dh = c.box[2]; dh <= c.box[3]; ++dh) {
            int v = 0, h = 0;
            if (!owns(c, dv, dh, v, h))
                continue;
            Ssb::pixel* p = o.Pixel(v, h);
            if (p->thr != -4 && p->thr <= d.danceRange) {
                p->thr = -4;
                ++c.reserved;
            }
            if (!(r > 0))
                continue;
            const double X = (c.centreV + dv - c.cv) / r, Y = (c.centreH + dh - c.ch) / r;
            const double q = X * X + Y * Y - 1;
            const double w = X * ux + Y * uy - 1;
            if (q > 0)
                continue;
            const double u = o.rnd_glob();
            if (w < 0) {
                const double t = 1 - q / (2 * w);
                p->height = static_cast<float>(t * t * r * r + u / 10000);
            } else {
                p->height = static_cast<float>(q * q + r * r + u / 10000);
            }
        }
    return 0;
}

// ---- The fills ----------------------------------------------------------------------------

int CTavernel_Priv::CreateQuillonOriginal_noflips(int s)
{
    static const char* const kWhere = "CTavernel_Priv::CreateQuillonOriginal_noflips";
    const Side& d = m_side[s];
    Vindral& o = *original;
    const quillon_properties_t& q = *m_props;
    if (d.pixels < 1)
        return SetError(kWhere, 1, "Invalid mindot value (<= 0) ");
    const int64_t c = std::max(q.sclevel, 1);
    // The centres and the stochastic dots take every threshold below the centre level, and the
    // fill deals its levels out evenly up to it: a centre level above the tile's top level would
    // leave the pixels dealt beyond it unprinted at every level and shrink the tone scale. The
    // multiplied level is held at the top level, where the whole tile is dealt evenly; a level
    // within the tile is used as it is.
    auto centreLevel = [&](int value) { return clampInt(std::min<int64_t>(value * c, o.getMaxlevel())); };
    const double lambda = o.getLevelsPerPixel();
    const bool smooth = d.type == kSmooth;
    auto factorOf = [](double dist) {
        double f = (dist + 7) / 2;
        return f < 1e-8 ? 0.2 : f;
    };
    auto tileFailed = [&](const char* message) {
        SetError(kWhere, o, 0);
        return AppendError(kWhere, 0, message);
    };
    double dist = 0;
    int value = 0;
    if (s == 0) {
        const int k = tavernelMagnitude(d.supportCode) % 100;
        if (d.repositioning > 0) {
            dist = d.reposRadius;
            value = d.danceRange;
        } else {
            value = q.minval <= 0 ? tavernelRound(2 * lambda * d.pixels) : d.value;
            if (o.HasFlips()) {
                dist = 1e-5;
            } else if (q.dist_h > 0) {
                dist = q.dist_h;
            } else {
                dist = lambda > 0 ? std::sqrt(value / lambda / kPi) * factorOf(q.dist_h) : 0;
                if (smooth)
                    dist /= 2;
            }
        }
        ShowInfo(1, "\tQuillonFlex: mindot=%d, minval=%d, dist_highlight=%.1f, Progressive=%d\n", d.pixels, value,
                 dist, q.progressive_h);
        if (value > 0) {
            const int level = centreLevel(value);
            const int64_t dots = int64_t{o.getM()} * o.getM() + int64_t{o.getN()} * o.getN();
            if (o.FMClasCenters(dist, level, 0) != 0)
                return tileFailed("Error in FMClasCenters(dots)");
            if (o.ReposQuillon(1, clampInt(std::max<int64_t>(dots / 20, 1))) != 0)
                return tileFailed("Error in ReposQuillon(1,20)");
            if (o.FillAmMin(d.pixels, 1, level, k, smooth ? 1 : 0) != 0)
                return tileFailed("Error in FillAmMin()");
        }
        return GetErrorNr();
    }
    if (d.repositioning > 0) {
        dist = 1.2 * d.repositioning;
        value = d.danceRange;
    } else {
        value = q.minvalholes <= 0 ? tavernelRound(2 * lambda * d.pixels) : d.value;
        if (q.dist_s > 0) {
            dist = q.dist_s;
        } else {
            dist = lambda > 0 ? std::sqrt(value / lambda / kPi) * 0.5 * factorOf(q.dist_s) : 0;
            if (smooth)
                dist /= 2;
        }
    }
    ShowInfo(1, "\tQuillonFlex: minhole=%d, minvalholes=%d, dist_shadow=%.1f, Progressive=%d\n", d.pixels, value, dist,
             q.progressive_s);
    if (value > 0) {
        const int level = centreLevel(value);
        if (o.Invert() != 0)
            return tileFailed("Error in Invert()");
        int rc = 0;
        if (o.FMClasCenters(dist, level, 1) != 0)
            rc = tileFailed("Error in FMClasCenters(holes)");
        else if (o.FillAmMin(d.pixels, 1, level, q.scafpixels_s, smooth ? 1 : 0) != 0)
            rc = tileFailed("Error in FillAmMin(holes)");
        o.Invert();
        if (rc != 0)
            return rc;
    }
    return GetErrorNr();
}

int CTavernel_Priv::traditionalLevels(int s, int k, int U, double factor, bool scale)
{
    const Side& d = m_side[s];
    Vindral& o = *original;
    const bool strip = getMinDotStrip() > 0;
    for (int idx : m_order) {
        const Cluster& c = m_clusters[idx];
        int level = c.printDotStuffe;
        if (scale)
            level = static_cast<int>(level * factor);
        auto transform = [&](int value) {
            if (value < d.value)
                return k > 0 && value < d.supportValue ? 0 : level;
            if (strip && value < U)
                return U + 1;
            return value;
        };
        // Without a reservation (the shadow side, or highlights without support pixels and
        // offset) a dot may hold fewer pixels below the transition value than the transition
        // pixels: its next lowest pixels join it, so that no dot or hole prints smaller.
        std::vector<std::pair<int, Ssb::pixel*>> above;
        int below = 0;
        for (int dv = c.box[0]; dv <= c.box[1]; ++dv)
            for (int dh = c.box[2]; dh <= c.box[3]; ++dh) {
                int v = 0, h = 0;
                if (!owns(c, dv, dh, v, h))
                    continue;
                Ssb::pixel* p = o.Pixel(v, h);
                if (p->thr < 0 || o.Flips(v, h) != nullptr)
                    continue;
                if (p->thr < d.value)
                    ++below;
                else
                    above.push_back({p->thr, p});
            }
        if (below > 0 && below < d.pixels && !above.empty()) {
            std::stable_sort(above.begin(), above.end(),
                             [](const std::pair<int, Ssb::pixel*>& x, const std::pair<int, Ssb::pixel*>& y) {
                                 return x.first < y.first;
                             });
            for (size_t n = 0; n < above.size() && below < d.pixels; ++n, ++below)
                above[n].second->thr = level;
        }
        for (int dv = c.box[0]; dv <= c.box[1]; ++dv)
            for (int dh = c.box[2]; dh <= c.box[3]; ++dh) {
                int v = 0, h = 0;
                if (!owns(c, dv, dh, v, h))
                    continue;
                Ssb::pixel* p = o.Pixel(v, h);
                if (p->thr < 0)
                    continue;
                if (const flippix* f = o.Flips(v, h)) {
                    for (int n = 0; n < f->nflips; ++n)
                        f->flips[n] = transform(f->flips[n]);
                }
                p->thr = transform(p->thr);
            }
    }
    return 0;
}

int CTavernel_Priv::CreateQuillonFMClassic_noflips(int s)
{
    static const char* const kWhere = "CTavernel_Priv::CreateQuillonFMClassic_noflips";
    Side& d = m_side[s];
    Vindral& o = *original;
    const int k = tavernelMagnitude(d.supportCode) % 100;
    const bool doubleRuling = s == 0 && d.supportCode < 0;
    if (d.pixels < 1)
        return SetError(kWhere, 1, "Invalid mindot value (<= 0) ");
    if (s == 1 && o.Invert() != 0) {
        SetError(kWhere, o, 0);
        return AppendError(kWhere, 0, "Error in Invert()");
    }
    const std::vector<int> saved = saveThresholds();
    const bool hadFlips = o.HasFlips();
    const int multithresholdFlag = o.getMultithresholdFlag();
    bool failed = false;
    if (SetupClusterDatabase(s) != 0) {
        AppendError(kWhere, 0, "Error in SetupClusterDatabase()");
        failed = true;
    }
    if (!failed && GetDebugLevel() >= 2)
        std::printf("ClusterIdx;Printdot;PrintdotStuffe;CntSupporting;CntSupported;vector_i;vector_j;vshift;hshift;"
                    "dshift;vs_cl;hs_cl;ds_cl;smax\n");
    int limit = 0;
    if (!failed && FillRepositionned(s, &limit) != 0) {
        AppendError(kWhere, 0, "Error in FillRepositionned()");
        failed = true;
    }
    if (!failed) {
        const double g = getMinDotStrip();
        const int maxlevel = o.getMaxlevel();
        int U = maxlevel;
        double factor = 1.0;
        if (g > 0) {
            U = static_cast<int>(int64_t{maxlevel} * 3 / 4);
            factor = d.value > 0 ? std::trunc(255 * g) / 255 * maxlevel / d.value : 1.0;
        }
        traditionalLevels(s, k, U, factor, g > 0.01);
        if (doubleRuling && Perforate_DblRulingSupportDots(s, g > 0.01 ? U : d.value) != 0) {
            AppendError(kWhere, 0, "Error in Perforate_DblRulingSupportDots()");
            failed = true;
        }
    }
    if (failed) {
        if (!hadFlips) {
            o.FreeFlips();
            o.setMultithresholdFlag(multithresholdFlag);
        }
        restoreThresholds(saved);
    }
    FreeClusterDatabase();
    if (s == 1)
        o.Invert();
    return GetErrorNr();
}

int CTavernel_Priv::smoothLevels(int s, int k, int* histogram, int top)
{
    const Side& d = m_side[s];
    Vindral& o = *original;
    const bool freeze = d.supportCode < 0 && tavernelMagnitude(d.supportCode) == d.endPixels;
    for (int idx : m_order) {
        const Cluster& c = m_clusters[idx];
        auto transform = [&](int value) {
            int result = value, start = value;
            if (k > 0 && value < d.supportValue) {
                result = 0;
                start = c.printValueF;
            } else if (value < c.printValue) {
                if (m_printableValue >= 1)
                    result = c.printValueF2;
                else
                    result = value < c.printDotLevel ? tavernelRound(c.f * value) : value;
                start = c.printValueF;
            } else {
                result = value < c.printDotLevel ? tavernelRound(c.f * value) : value;
                start = result;
            }
            if (histogram != nullptr)
                for (int t = std::max(start, 0); t < top; ++t)
                    ++histogram[t];
            return result;
        };
        for (int dv = c.box[0]; dv <= c.box[1]; ++dv)
            for (int dh = c.box[2]; dh <= c.box[3]; ++dh) {
                int v = 0, h = 0;
                if (!owns(c, dv, dh, v, h))
                    continue;
                Ssb::pixel* p = o.Pixel(v, h);
                if (p->thr < 0 || freeze)
                    continue;
                if (const flippix* f = o.Flips(v, h)) {
                    for (int n = 0; n < f->nflips; ++n)
                        if (f->flips[n] >= 0)
                            f->flips[n] = transform(f->flips[n]);
                    p->thr = f->nflips > 0 ? f->flips[0] : p->thr;
                } else {
                    p->thr = transform(p->thr);
                }
            }
    }
    return 0;
}

int CTavernel_Priv::writeDotSizes(int s, int c, const char* file)
{
    const Side& d = m_side[s];
    Vindral& o = *original;
    const double lambda = o.getLevelsPerPixel();
    const int steps = (static_cast<int>(std::ceil(4 * lambda)) + d.value) / std::max(c, 1);
    const int sizes = d.pixels + 4;
    if (steps < 1 || sizes < 1)
        return 0;
    std::vector<std::vector<int>> table(static_cast<size_t>(sizes), std::vector<int>(static_cast<size_t>(steps), 0));
    for (int idx : m_order) {
        const Cluster& cl = m_clusters[idx];
        for (int t = 0; t < steps; ++t) {
            const int64_t top = int64_t{t} * c;
            int n = 0;
            for (int dv = cl.box[0]; dv <= cl.box[1]; ++dv)
                for (int dh = cl.box[2]; dh <= cl.box[3]; ++dh) {
                    int v = 0, h = 0;
                    if (!owns(cl, dv, dh, v, h))
                        continue;
                    const int thr = o.Pixel(v, h)->thr;
                    n += thr >= 0 && thr <= top;
                }
            if (n < sizes)
                ++table[n][t];
        }
    }
    std::FILE* out = fopen_regular_write_utf8(file, "w+");
    if (out == nullptr)
        return 0;
    std::string text = NumberText::format("maxlevel=%d, a=%d, b=%d, m=%d, n=%d, steps_per_pixel=%.2f, num steps=%d\n",
                                          o.getMaxlevel() / std::max(c, 1), o.getA(), o.getB(), o.getM(), o.getN(),
                                          lambda / std::max(c, 1), steps);
    for (int size = 0; size < sizes; ++size) {
        text += NumberText::format("%d", size);
        for (int t = 0; t < steps; ++t)
            text += NumberText::format(";%d", table[size][t]);
        text += "\n";
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    return 0;
}

int CTavernel_Priv::CreateQuillonFMClassic_smooth_noflips(int s)
{
    static const char* const kWhere = "CTavernel_Priv::CreateQuillonFMClassic_smooth_noflips";
    Vindral& o = *original;
    const quillon_properties_t& q = *m_props;
    if (m_side[s].pixels < 1)
        return SetError(kWhere, 1, "Invalid mindot value (<= 0) ");
    const double bump = q.sclevel / 1000.0;
    const int n = q.microlight_distance % 100;
    const int k = tavernelMagnitude(m_side[s].supportCode) % 100;
    const bool doubleRuling = s == 0 && m_side[s].supportCode < 0;
    if (s == 1 && o.Invert() != 0) {
        SetError(kWhere, o, 0);
        return AppendError(kWhere, 0, "Error in Invert()");
    }
    const int originalMaxlevel = o.getMaxlevel();
    int c = 1;
    std::vector<int> histogram;
    std::vector<int> saved;
    auto quietInit = [&]() {
        const int debug = GetDebugLevel();
        const int e = GetErrorDetailLevel(), w = GetWarningDetailLevel(), t = GetWarningTreatment();
        SetDebugLevel(0, e, w, t);
        const int rc = InitMemberVars();
        SetDebugLevel(debug, e, w, t);
        return rc;
    };
    saved = saveThresholds();
    const bool hadFlips = o.HasFlips();
    const int multithresholdFlag = o.getMultithresholdFlag();
    bool failed = false;
    try {
        if (n != 0 || bump > 0) {
            c = std::max(10000 / std::max(originalMaxlevel, 1), 1);
            if (c > 1) {
                if (o.SetNewMaxlevel(c * originalMaxlevel, 1) != 0) {
                    SetError(kWhere, o, 0);
                    c = 1;
                    throw "Error in SetNewMaxlevel()";
                }
                if (quietInit() < 0 || InError())
                    throw "Error in InitMemberVars()";
            }
        }
        const Side& d = m_side[s];
        if (SetupClusterDatabase(s) != 0)
            throw "Error in SetupClusterDatabase()";
        if (GetDebugLevel() >= 2)
            std::printf("ClusterIdx;Printdot;PrintdotStuffe;CntSupporting;CntSupported;vector_i;vector_j;vshift;"
                        "hshift;dshift;vs_cl;hs_cl;ds_cl;smax\n");
        int limit = 0;
        if (FillRepositionned(s, &limit) != 0)
            throw "Error in FillRepositionned()";
        const int top = limit > d.value ? limit : d.value + 1;
        double arg1 = -1.0, arg2 = 0.0;
        if (n != 0) {
            histogram.assign(static_cast<size_t>(top), 0);
            if (n > 0) {
                arg1 = n / 1000.0;
                arg2 = -1.0;
            }
        }
        int* hist = histogram.empty() ? nullptr : histogram.data();
        if (Perforate_SupportDots(s, 1) != 0)
            throw "Error in Perforate_SupportDots(1)";
        const int rn = tavernelMagnitude(q.reposition_nb);
        const int decrease = rn / 100 - 9;
        if (rn >= 901 && decrease >= 1) {
            if (DecreaseDotSizeForIncreasingTone(decrease, m_side[0].value, 2, top, hist) != 0)
                throw "Error in DecreaseDotSizeForIncreasingTone()";
        } else {
            smoothLevels(s, k, hist, top);
        }
        if (n != 0 && o.Stuffe_linearize(top - 1, arg1, hist, arg2) != 0) {
            SetError(kWhere, o, 0);
            throw "Error in Stuffe_linearize()";
        }
        if (bump > 0 && o.BumpScreen(top - 1, bump) != 0) {
            SetError(kWhere, o, 0);
            throw "Error in Stuffe_linearize()";
        }
        if (doubleRuling && Perforate_SupportDots(s, 2) != 0)
            throw "Error in Perforate_SupportDots(2)";
        if (const char* file = std::getenv("KOVATERM_SQT_DOTSIZES"))
            if (*file != '\0')
                writeDotSizes(s, c, file);
    } catch (const char* text) {
        AppendError(kWhere, 0, text);
        failed = true;
    } catch (const std::bad_alloc&) {
        AppendError(kWhere, -1, "Not enough memory");
        failed = true;
    }
    if (c > 1) {
        o.SetNewMaxlevel(originalMaxlevel, 1);
        quietInit();
    }
    // A failed fill leaves the thresholds of before, at the tile's own maximum level.
    if (failed) {
        if (!hadFlips) {
            o.FreeFlips();
            o.setMultithresholdFlag(multithresholdFlag);
        }
        restoreThresholds(saved);
    }
    if (s == 1)
        o.Invert();
    FreeClusterDatabase();
    return GetErrorNr();
}
