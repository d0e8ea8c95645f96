// CWendrill_Priv: the stochastic-midtone modes. The tile is rebuilt as a 45°-turned tile of eight
// times the pixels that keeps the original thresholds; its dots may then grow as small AM dots up
// to a transition level, and every dot may print a minimum dot of 1 to 4 cells from the start.
#include "Wendrill_Priv.h"

#include "../tiles/LatticeWalk.h"
#include "../utilities/Rounding.h"

#include <Dottavel/Vindral.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <new>
#include <vector>

namespace {

// Replaces the flip list of a cell (at most four levels).
void setQorFlips(flippix* cell, std::initializer_list<int> levels)
{
    if (cell == nullptr || cell->nflips < 0)
        return;
    if (cell->flips == nullptr)
        cell->flips = new int[4];
    int i = 0;
    for (int level : levels)
        cell->flips[i++] = level;
    cell->nflips = i;
}

// The cells of a dot around a rounded centre, each with its offset and wrapped position.
template <class Visit> void forDotCells(Ssb& tile, int dot, int cv, int ch, int radius, Visit visit)
{
    for (int dv = -radius; dv <= radius; ++dv)
        for (int dh = -radius; dh <= radius; ++dh) {
            int v = cv + dv, h = ch + dh;
            tile.Normalise(v, h);
            Ssb::pixel* p = tile.Pixel(v, h);
            if (p == nullptr || p->thr == -3 || p->clus != dot)
                continue;
            visit(dv, dh, v, h, *p);
        }
}

} // namespace

bool IsMindotCell(double key, int dx, int dy, int n, int q)
{
    if (key >= 4.0)
        return false;
    if (dx == 0 && dy == 0)
        return true;
    if (q < 0 || q > 3)
        return false;
    static const int kSecond[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    static const int kThird[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    static const int kFourth[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    if (n >= 2 && dx == kSecond[q][0] && dy == kSecond[q][1])
        return true;
    if (n >= 3 && dx == kThird[q][0] && dy == kThird[q][1])
        return true;
    if (n >= 4 && dx == kFourth[q][0] && dy == kFourth[q][1])
        return true;
    return false;
}

int CWendrill_Priv::VerifyQORQUELMEffect_WithAMTransition()
{
    static const char* const kWhere = "CWendrill_Priv::VerifyQORQUELMEffect_WithAMTransition";
    int a = 0, b = 0, c = 0;
    double d = 1.0;
    if (!GetAMTransitionParams(a, b, c, d))
        return 0;
    const double r = std::ceil(std::sqrt(a / kPi));
    if (original != nullptr && r >= original->getHalfPeriod())
        return SetError(kWhere, -1, "AM to QOR transition too large for screen ruling");
    if (highlightMindot() >= c)
        return SetError(kWhere, -1, "AM mindot too large for AM to QOR transition");
    return 0;
}

int CWendrill_Priv::ApplyQORQUELMEffect_BasicTile(bool viewVersion, int& x0, int& y0)
{
    static const char* const kWhere = "CWendrill_Priv::ApplyQORQUELMEffect_BasicTile";
    Vindral& o = *original;
    const int s = static_cast<int>(m_props->perfoshift);
    const int h = s / 100;
    const int t = (s / 10) % 10;
    const int A = o.getA(), B = o.getB(), M = o.getM(), N = o.getN(), S = o.getMaxlevel();
    int nA = 0, nB = 0;
    if (A < B) {
        nA = 2 * (B - A);
        nB = 2 * (A + B);
    } else {
        nA = 2 * (A + B);
        nB = 2 * (A - B);
    }
    if (nB == 0) {
        nA = 0;
        nB = 2 * (A + B);
    }
    const int oldStatus = o.getStatus();
    flippix** oldFlips = o.ReleaseFlipArray();
    Ssb::pixel** old = o.ReleaseMatrix();
    o.Init(nA, nB, M, N, S, 1);
    if (o.InError()) {
        o.AdoptMatrix(old, A, B, M, N, S, oldStatus);
        o.AdoptFlipArray(oldFlips);
        SetError(kWhere, o, 0);
        return GetErrorNr();
    }
    CMultithresholdSsb::FreeFlips(A, B, oldFlips);
    m_old = old;
    m_oldA = A;
    m_oldB = B;
    // Lattice origins (A, 0) of the old and the new tile.
    const int ox = A, oy = 0, nx = nA, ny = 0;
    x0 = nx - 2 * (ox + oy) + h;
    y0 = ny + 2 * (oy - ox) + t;
    o.CreateSequence(1234);
    const int side = nA + nB;
    for (int v = 0; v < side; ++v)
        for (int c = 0; c < side; ++c) {
            Ssb::pixel* p = o.Pixel(v, c);
            if (p->thr == -3)
                continue;
            p->thr = S;
            p->height = -1.0f;
            p->secondary = -1;
        }
    o.setEffectFlag(1);
    static const int kOffsets[8][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}, {2, 0}, {0, 0}};
    const int oldSide = A + B;
    for (int r = 0; r < oldSide; ++r)
        for (int c = 0; c < oldSide; ++c) {
            const Ssb::pixel& q = old[r][c];
            if (q.thr < 0)
                continue;
            int v = x0 + 2 * r + 2 * c, w = y0 + 2 * r - 2 * c;
            o.Normalise(v, w);
            Ssb::pixel& placed = *o.Pixel(v, w);
            placed.thr = q.thr;
            placed.clus = q.clus;
            placed.secondary = q.secondary;
            for (const auto& off : kOffsets) {
                int vv = v + off[0], ww = w + off[1];
                o.Normalise(vv, ww);
                Ssb::pixel& p = *o.Pixel(vv, ww);
                p.clus = q.clus;
                if (viewVersion) {
                    p.thr = q.thr;
                    p.secondary = q.thr;
                }
            }
        }
    return 0;
}

int CWendrill_Priv::PrepareQORDots(Ssb::pixel** old, int A, int B, int M, int N, bool lowestCentre, int x0,
                                   int y0, int& count, QorDot* records)
{
    Vindral& o = *original;
    const int S = o.getMaxlevel();
    Vindral tmp(this);
    tmp.Init(A, B, M, N, S, 1);
    tmp.CreateSequence(1234);
    if (tmp.InError()) {
        SetError("CWendrill_Priv::PrepareQORDots", tmp, 0);
        return GetErrorNr();
    }
    const int s = static_cast<int>(m_props->perfoshift);
    const double X = x0 + s / 100;
    const double Y = y0 + (s / 10) % 10;
    const int P = static_cast<int>(m_props->protection_distance);
    const int mn = M + N;
    const int* sequence = tmp.getSequence();
    const int reach = static_cast<int>(std::ceil(tmp.getHalfPeriod()));
    auto toNew = [&](double& x, double& y) {
        const double nx = 2 * (x + y) + X;
        const double ny = 2 * (x - y) + Y;
        x = nx;
        y = ny;
    };
    count = 0;
    for (int i = 0; i < mn; ++i)
        for (int j = -M; j < N; ++j) {
            const LatticeWalkDot dot = latticeWalkDot(M, N, i, j);
            const int rank = dot.inside && sequence != nullptr ? sequence[i * mn + j + M] : -1;
            if (rank < 0)
                continue;
            QorDot rec;
            rec.order = rank;
            double x = 0, y = 0;
            tmp.GetClusterCenter(dot.i, dot.j, 0, &x, &y);
            rec.cv = x;
            rec.ch = y;
            rec.hv = x + tmp.getHalfdiaV();
            rec.hh = y + tmp.getHalfdiaH();
            int cv = static_cast<int>(roundAwayToLong(x)), ch = static_cast<int>(roundAwayToLong(y));
            tmp.Normalise(cv, ch);
            rec.threshold = old[cv][ch].thr;
            rec.dot = old[cv][ch].clus;
            rec.gv = x;
            rec.gh = y;
            if (lowestCentre) {
                int lowest = -1;
                double sv = 0, sh = 0;
                int found = 0;
                const int rv = static_cast<int>(roundAwayToLong(x)),
                          rh = static_cast<int>(roundAwayToLong(y));
                for (int dv = -reach; dv <= reach; ++dv)
                    for (int dh = -reach; dh <= reach; ++dh) {
                        int v = rv + dv, h = rh + dh;
                        tmp.Normalise(v, h);
                        const Ssb::pixel& p = old[v][h];
                        if (p.thr < 0 || p.clus != rec.dot)
                            continue;
                        if (lowest < 0 || p.thr < lowest) {
                            lowest = p.thr;
                            sv = rv + dv;
                            sh = rh + dh;
                            found = 1;
                        } else if (p.thr == lowest) {
                            sv += rv + dv;
                            sh += rh + dh;
                            ++found;
                        }
                    }
                if (found > 0) {
                    rec.gv = sv / found;
                    rec.gh = sh / found;
                    rec.threshold = lowest;
                }
            }
            toNew(rec.cv, rec.ch);
            toNew(rec.gv, rec.gh);
            toNew(rec.hv, rec.hh);
            if (P == 1) {
                rec.gv = std::floor(rec.gv) + 0.5;
                rec.gh = std::floor(rec.gh) + 0.5;
            } else if (P == 2 || P == 3) {
                double mv = 0, mh = 0;
                o.move_dotcenter(rec.gv, rec.gh, mv, mh, P);
                rec.gv = mv;
                rec.gh = mh;
            }
            int nv = static_cast<int>(roundAwayToLong(rec.cv)),
                nh = static_cast<int>(roundAwayToLong(rec.ch));
            o.Normalise(nv, nh);
            rec.dot = o.Pixel(nv, nh)->clus;
            records[count++] = rec;
        }
    std::sort(records, records + count, [](const QorDot& l, const QorDot& r) { return l.order < r.order; });
    const int radius = o.getCellSpan();
    for (int k = 0; k < count; ++k) {
        const QorDot& rec = records[k];
        const int gv = static_cast<int>(roundAwayToLong(rec.gv)),
                  gh = static_cast<int>(roundAwayToLong(rec.gh));
        forDotCells(o, rec.dot, gv, gh, radius, [&](int dv, int dh, int, int, Ssb::pixel& p) {
            const double ev = gv + dv - rec.gv, eh = gh + dh - rec.gh;
            p.height = static_cast<float>(ev * ev + eh * eh);
            if (p.secondary >= 0)
                p.secondary = p.thr;
        });
    }
    return count;
}

int CWendrill_Priv::ApplyQORQUELMEffect_NoAMTransition(int count, QorDot* records)
{
    ShowInfo(1, "Applying QOR F+ Screen No AM transition...\n");
    int n = 0;
    const int mode = GetAMMindotMode(n);
    Vindral& o = *original;
    if (o.ConvertToFlips() != 0) {
        SetError("CWendrill_Priv::ApplyQORQUELMEffect_NoAMTransition", o, 0);
        return GetErrorNr();
    }
    if (mode == 0 || count <= 0)
        return 0;
    const int S = o.getMaxlevel();
    const int radius = o.getCellSpan();
    for (int k = 0; k < count; ++k) {
        const QorDot& rec = records[k];
        const int q = rec.order % 4;
        const int gv = static_cast<int>(roundAwayToLong(rec.gv)),
                  gh = static_cast<int>(roundAwayToLong(rec.gh));
        forDotCells(o, rec.dot, gv, gh, radius, [&](int dv, int dh, int v, int h, Ssb::pixel& p) {
            if (!IsMindotCell(p.height, dv, dh, n, q))
                return;
            if (p.secondary >= 0)
                setQorFlips(o.Flips(v, h), {0});
            else
                setQorFlips(o.Flips(v, h), {0, rec.threshold, S});
        });
    }
    return 0;
}

int CWendrill_Priv::ApplyQORQUELMEffect_WithAMTransition(bool viewVersion, int count, QorDot* records)
{
    static const char* const kWhere = "CWendrill_Priv::ApplyQORQUELMEffect_WithAMTransition";
    ShowInfo(1, "Applying QORQUELM Screen With AM transition...\n");
    int n = 0;
    const int mode = viewVersion ? 0 : GetAMMindotMode(n);
    int a = 0, b = 0, c = 0;
    double d = 1.0;
    if (GetAMTransitionParams(a, b, c, d) && VerifyQORQUELMEffect_WithAMTransition() != 0)
        return AppendError(kWhere, 0, "Error in VerifyQORQUELMEffect_WithAMTransition()");
    d = 1.0;
    GetAMTransitionParams(a, b, c, d);
    Vindral& o = *original;
    const int m = highlightMindot();
    const int R1 = static_cast<int>(std::ceil(o.getHalfPeriod()));
    const double rho0 = std::ceil(std::sqrt(8.0 * a / kPi)) + 2;
    const double rho = rho0 * rho0;
    const int S = o.getMaxlevel();
    int64_t total = 0;
    // The marked cells of every record in the order of its bounding box.
    std::vector<std::vector<Ssb::pixel*>> marks(static_cast<size_t>(count > 0 ? count : 0));
    for (int k = 0; k < count; ++k) {
        QorDot& rec = records[k];
        rec.assigned = rec.marked = 0;
        rec.minv = rec.minh = 1 << 30;
        rec.maxv = rec.maxh = -(1 << 30);
        const int gv = static_cast<int>(roundAwayToLong(rec.gv)),
                  gh = static_cast<int>(roundAwayToLong(rec.gh));
        forDotCells(o, rec.dot, gv, gh, R1, [&](int dv, int dh, int, int, Ssb::pixel& p) {
            p.thr = S;
            if (p.height <= rho) {
                p.thr = -1;
                marks[k].push_back(&p);
                ++rec.marked;
                ++total;
                rec.minv = std::min(rec.minv, gv + dv);
                rec.maxv = std::max(rec.maxv, gv + dv);
                rec.minh = std::min(rec.minh, gh + dh);
                rec.maxh = std::max(rec.maxh, gh + dh);
            }
        });
    }
    const double step =
        o.getTileArea() > 0 ? static_cast<double>(S) / static_cast<double>(o.getTileArea()) : 0;
    int64_t assignedTotal = 0;
    int lambda = 0;
    while (assignedTotal < total) {
        bool progress = false;
        for (int k = 0; k < count; ++k) {
            QorDot& rec = records[k];
            if (rec.assigned >= rec.marked)
                continue;
            Ssb::pixel* nearest = nullptr;
            for (Ssb::pixel* p : marks[k]) {
                if (p->thr != -1 || p->clus != rec.dot)
                    continue;
                if (nearest == nullptr || p->height < nearest->height)
                    nearest = p;
            }
            if (nearest == nullptr) {
                // The box holds no unassigned cell any more (a cell shared through the wrap).
                assignedTotal += rec.marked - rec.assigned;
                rec.assigned = rec.marked;
                continue;
            }
            int level = static_cast<int>(roundAwayToLong(assignedTotal * step));
            if (rec.assigned < m) {
                lambda = std::max(lambda, level);
                level = 0;
            }
            nearest->thr = level;
            ++rec.assigned;
            ++assignedTotal;
            progress = true;
        }
        if (!progress)
            break;
    }
    if (o.ConvertToFlips() != 0) {
        SetError(kWhere, o, 0);
        return GetErrorNr();
    }
    const double lpp = o.getLevelsPerPixel();
    const long lo = roundAwayToLong(b * lpp * 8);
    const long hi = roundAwayToLong(a * lpp * 8);
    const double dots = o.getNclus() > 0 ? o.getNclus() : 1;
    const int radius = o.getCellSpan();
    for (int k = 0; k < count; ++k) {
        const QorDot& rec = records[k];
        const double f = rec.order / dots;
        const int T = static_cast<int>(roundAwayToLong((1 - f) * (hi - lo) + lo));
        const int q = rec.order % 4;
        const int F = static_cast<int>(roundAwayToLong(f * lambda / d));
        const int gv = static_cast<int>(roundAwayToLong(rec.gv)),
                  gh = static_cast<int>(roundAwayToLong(rec.gh));
        forDotCells(o, rec.dot, gv, gh, radius, [&](int dv, int dh, int v, int h, Ssb::pixel& p) {
            flippix* cell = o.Flips(v, h);
            const int t = p.thr;
            const int w = static_cast<int>(roundAwayToLong(t / d));
            const int orig = p.secondary;
            if (mode != 0 && IsMindotCell(p.height, dv, dh, n, q)) {
                if (orig >= 0)
                    setQorFlips(cell, {0});
                else
                    setQorFlips(cell, {0, T, S});
                return;
            }
            const int z = t > 0 ? w : F;
            if (orig >= 0 && orig < T) {
                setQorFlips(cell, {w < T ? z : T});
            } else if (orig >= T) {
                if (w >= T)
                    setQorFlips(cell, {orig});
                else
                    setQorFlips(cell, {z, T, orig});
            } else {
                if (t < S && w < T)
                    setQorFlips(cell, {z, T, S});
                else
                    setQorFlips(cell, {S});
            }
        });
    }
    return 0;
}

int CWendrill_Priv::ApplyAMMindotDots(int L, int count, QorDot* records)
{
    Vindral& o = *original;
    const int v = static_cast<int>(m_props->solid_pattern_percentage * 100);
    const int n = std::abs(v % 10);
    const double g = std::abs(v / 10) / 100.0;
    const int S = o.getMaxlevel();
    const double dots = o.getNclus() > 0 ? o.getNclus() : 1;
    for (int k = 0; k < count; ++k) {
        const QorDot& rec = records[k];
        const int level = static_cast<int>(roundAwayToLong(rec.order / dots * g * S)) + L;
        const int q = rec.order % 4;
        const int cv = static_cast<int>(roundAwayToLong(rec.hv)),
                  ch = static_cast<int>(roundAwayToLong(rec.hh));
        for (int dv = -1; dv <= 1; ++dv)
            for (int dh = -1; dh <= 1; ++dh) {
                if (!IsMindotCell(0.0, dv, dh, n, q))
                    continue;
                int pv = cv + dv, ph = ch + dh;
                o.Normalise(pv, ph);
                Ssb::pixel* p = o.Pixel(pv, ph);
                if (p == nullptr || p->thr == -3)
                    continue;
                setQorFlips(o.Flips(pv, ph), {0, level, std::min(p->thr, S)});
            }
    }
    return 0;
}

void CWendrill_Priv::freeOldMatrix()
{
    Ssb::DeAllocate(m_oldA, m_oldB, m_old);
    m_old = nullptr;
}

int CWendrill_Priv::ApplyQORQUELMEffect()
{
    static const char* const kWhere = "CWendrill_Priv::ApplyQORQUELMEffect";
    if (!IsActive())
        return SetError(kWhere, -1, "QOR not active");
    ShowInfo(1, "Applying QOR F+ Screen...\n");
    int n = 0;
    const int mode = GetAMMindotMode(n);
    int a = 0, b = 0, c = 0;
    double d = 1.0;
    const bool hasAM = GetAMTransitionParams(a, b, c, d);
    Vindral& o = *original;
    const int A = o.getA(), B = o.getB(), M = o.getM(), N = o.getN();
    int x0 = 0, y0 = 0;
    const int rc0 = ApplyQORQUELMEffect_BasicTile(false, x0, y0);
    if (rc0 != 0)
        return rc0;
    if (!hasAM && mode == 0) {
        freeOldMatrix();
        return 0;
    }
    std::vector<QorDot> records(static_cast<size_t>(M + N) * (M + N));
    int count = 0;
    if (PrepareQORDots(m_old, A, B, M, N, !hasAM, x0, y0, count, records.data()) < 0 || InError()) {
        freeOldMatrix();
        return GetErrorNr();
    }
    int rc = hasAM ? ApplyQORQUELMEffect_WithAMTransition(false, count, records.data())
                   : ApplyQORQUELMEffect_NoAMTransition(count, records.data());
    if (rc == 0 && mode == 2) {
        const double lpp = o.getLevelsPerPixel();
        const int mindot = highlightMindot();
        long L = 0;
        if (hasAM) {
            const long L1 = roundAwayToLong(mindot * lpp / d);
            const long L2 = roundAwayToLong(b * lpp * 8);
            L = L1 < L2 ? L1 : L2 - 1;
        } else {
            L = roundAwayToLong(mindot * lpp * 8);
        }
        // A level count of 0 keeps its value: the strip rescaling divides by it.
        const double strip = getMinDotStrip();
        if (strip > 0.01 && L != 0)
            L = roundAwayToLong(std::trunc(strip * 255) / 255 * o.getMaxlevel() / L * L);
        rc = ApplyAMMindotDots(static_cast<int>(L), count, records.data());
    }
    freeOldMatrix();
    return rc;
}

int CWendrill_Priv::ApplyQORQUELMEffect_ViewVersion()
{
    static const char* const kWhere = "CWendrill_Priv::ApplyQORQUELMEffect_ViewVersion";
    if (!IsActive())
        return SetError(kWhere, -1, "QOR not active");
    ShowInfo(1, "Applying QOR F+ Screen View Version...\n");
    int a = 0, b = 0, c = 0;
    double d = 1.0;
    const bool hasAM = GetAMTransitionParams(a, b, c, d);
    Vindral& o = *original;
    const int A = o.getA(), B = o.getB(), M = o.getM(), N = o.getN();
    int x0 = 0, y0 = 0;
    const int rc0 = ApplyQORQUELMEffect_BasicTile(true, x0, y0);
    if (rc0 != 0)
        return rc0;
    int rc = 0;
    if (hasAM) {
        std::vector<QorDot> records(static_cast<size_t>(M + N) * (M + N));
        int count = 0;
        if (PrepareQORDots(m_old, A, B, M, N, false, x0, y0, count, records.data()) < 0 || InError())
            rc = GetErrorNr();
        else
            rc = ApplyQORQUELMEffect_WithAMTransition(true, count, records.data());
    }
    freeOldMatrix();
    return rc;
}
