// Ssb: the nearest-pixel and shortest-vector searches, fattening and repositioning of dot
// pixels, and the assignment of pixels to dots.
#include <Dottavel/Ssb.h>

#include <Nestovar/Nestovar.h>

#include "../utilities/Rounding.h"
#include "LatticeImages.h"
#include "LatticeWalk.h"
#include "TileMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

void Ssb::Nearest(int v, int h, int* foundV, int* foundH, int* distance2, int maxThreshold) const
{
    int best = 1000000000;
    int bv = -1;
    int bh = -1;
    auto test = [&](int pv, int ph, int d) {
        Normalise_fast(pv, ph);
        const int t = arrp[pv][ph].thr;
        if (t >= 0 && t <= maxThreshold && d < best) {
            best = d;
            bv = pv;
            bh = ph;
        }
    };
    if (arrp != nullptr) {
        const int side = m_A + m_B;
        for (int r = 1; int64_t{r} * r < best && r <= side; ++r) {
            for (int x = v - r; x <= v + r; ++x) {
                const int d = (x - v) * (x - v) + r * r;
                test(x, h - r, d);
                test(x, h + r, d);
            }
            for (int y = h - r + 1; y <= h + r - 1; ++y) {
                const int d = (y - h) * (y - h) + r * r;
                test(v - r, y, d);
                test(v + r, y, d);
            }
        }
    }
    if (foundV != nullptr)
        *foundV = bv;
    if (foundH != nullptr)
        *foundH = bh;
    if (distance2 != nullptr)
        *distance2 = best;
}

int Ssb::ShortestVector(int fromV, int fromH, int toV, int toH, int& dv, int& dh) const
{
    Normalise_fast(fromV, fromH);
    Normalise_fast(toV, toH);
    const int A = m_A;
    const int B = m_B;
    const auto offsets = LatticeImages(A, B);
    int64_t best = -1;
    for (const auto& o : offsets) {
        const int64_t ev = int64_t{toV} + o[0] - fromV;
        const int64_t eh = int64_t{toH} + o[1] - fromH;
        const int64_t d = ev * ev + eh * eh;
        if (best < 0 || d < best) {
            best = d;
            dv = static_cast<int>(ev);
            dh = static_cast<int>(eh);
        }
    }
    return static_cast<int>(best);
}

double Ssb::ShortestVectord(double fromV, double fromH, double toV, double toH, double& dv, double& dh) const
{
    Normalise(fromV, fromH);
    Normalise(toV, toH);
    const double A = m_A;
    const double B = m_B;
    const auto offsets = LatticeImages(A, B);
    double best = -1;
    for (const auto& o : offsets) {
        const double ev = toV + o[0] - fromV;
        const double eh = toH + o[1] - fromH;
        const double d = ev * ev + eh * eh;
        if (best < 0 || d < best) {
            best = d;
            dv = ev;
            dh = eh;
        }
    }
    return best;
}

double Ssb::ShortestDistanced(double fromV, double fromH, double toV, double toH) const
{
    double dv = 0;
    double dh = 0;
    return ShortestVectord(fromV, fromH, toV, toH, dv, dh);
}

int Ssb::Fatten(int rows, int columns)
{
    if (arrp == nullptr)
        return 0;
    const int side = m_A + m_B;
    const int64_t L = 2 * int64_t{maxlevel};
    for (int v = 0; v < side; ++v) {
        for (int h = 0; h < side; ++h) {
            const int t = arrp[v][h].thr;
            if (t < 0 || t >= L)
                continue;
            for (int pv = v; pv < v + rows; ++pv) {
                for (int ph = h; ph < h + columns; ++ph) {
                    int nv = pv;
                    int nh = ph;
                    Normalise_fast(nv, nh);
                    pixel& p = arrp[nv][nh];
                    if (p.thr != -1 && p.thr <= t)
                        continue;
                    p.thr = static_cast<int>(L + t);
                }
            }
        }
    }
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (arrp[v][h].thr >= L)
                arrp[v][h].thr = static_cast<int>(arrp[v][h].thr - L);
    return 0;
}

int Ssb::Repos(int maxThreshold, int radius)
{
    if (arrp == nullptr)
        return 0;
    if (GetDebugLevel() > 3)
        std::printf("repos a %d getB() %d\n", m_A, m_B);
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v) {
        if (GetDebugLevel() > 3 && v % 10 == 0)
            std::printf("repositioning row %d\n", v);
        for (int h = 0; h < side; ++h) {
            const int t = arrp[v][h].thr;
            if (t < 0 || t > maxThreshold)
                continue;
            arrp[v][h].thr = -1;
            int best = -1;
            int cv = v;
            int ch = h;
            for (int pv = v - radius; pv <= v + radius; ++pv) {
                for (int ph = h - radius; ph <= h + radius; ++ph) {
                    int nv = pv;
                    int nh = ph;
                    Normalise_fast(nv, nh);
                    if (arrp[nv][nh].thr != -1)
                        continue;
                    int fv = 0;
                    int fh = 0;
                    int d = 0;
                    Nearest(nv, nh, &fv, &fh, &d, maxThreshold);
                    if (d > best) {
                        best = d;
                        cv = nv;
                        ch = nh;
                    }
                }
            }
            if (best > 0 && (cv != v || ch != h))
                arrp[cv][ch].thr = t;
            else
                arrp[v][h].thr = t;
        }
    }
    return 0;
}

void Ssb::GetClusterCenter(int i, int j, int centred, double* v, double* h) const
{
    double cv = cell_b * i + m_A - cell_a * j;
    double ch = cell_a * i + cell_b * j;
    if (centred != 0) {
        cv -= halfdia_v;
        ch -= halfdia_h;
    }
    if (v != nullptr)
        *v = cv;
    if (h != nullptr)
        *h = ch;
}

int Ssb::AssignClusterIdx(_clusinfo** out, int centred)
{
    const int side = m_A + m_B;
    if (arrp != nullptr)
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h)
                if (arrp[v][h].thr >= 0) {
                    arrp[v][h].clus = -1;
                    arrp[v][h].height = -1.0f;
                }
    if (out != nullptr)
        *out = nullptr;
    if (nclus < 1 || arrp == nullptr) {
        if (out != nullptr)
            *out = tile_new<_clusinfo>(1);
        return 0;
    }
    if (CreateSequence(1234) != 0)
        return AppendError("Ssb::AssignClusterIdx", 0, "Error in CreateSequence()");
    _clusinfo* info = tile_new<_clusinfo>(static_cast<size_t>(nclus));
    if (info == nullptr)
        return SetError("Ssb::AssignClusterIdx", -1, "Could not allocate cluster information");
    const int mn = m_M + m_N;
    int count = 0;
    for (int i = 0; i < mn; ++i) {
        for (int j = -m_M; j < m_N; ++j) {
            const int n = i * mn + j + m_M;
            const LatticeWalkDot dot = latticeWalkDot(m_M, m_N, i, j);
            if (!dot.inside || sequence[n] < 0 || count >= nclus)
                continue;
            _clusinfo& c = info[count++];
            c = _clusinfo{};
            c.order = sequence[n];
            c.lattice_index = n;
            GetClusterCenter(dot.i, dot.j, centred, &c.centre_v, &c.centre_h);
        }
    }
    std::stable_sort(info, info + count, [](const _clusinfo& a, const _clusinfo& b) { return a.order < b.order; });
    const int R = static_cast<int>(std::ceil(half_period));
    for (int k = 0; k < count; ++k) {
        const int bv = static_cast<int>(info[k].centre_v);
        const int bh = static_cast<int>(info[k].centre_h);
        for (int dy = -4 * R; dy <= 4 * R; ++dy) {
            for (int dx = -4 * R; dx <= 4 * R; ++dx) {
                int pv = bv + dy;
                int ph = bh + dx;
                Normalise_fast(pv, ph);
                pixel& p = arrp[pv][ph];
                const float d = static_cast<float>(std::sqrt(double(dx) * dx + double(dy) * dy));
                if (p.clus == -1 || p.height > d) {
                    p.clus = info[k].lattice_index;
                    p.height = d;
                }
            }
        }
    }
    if (out != nullptr)
        *out = info;
    else
        delete[] info;
    return 0;
}

int Ssb::AssignHeighestPixelPerCluster(const wendrill_properties_t* props, Ssb& pattern, int count)
{
    if (props == nullptr || arrp == nullptr || pattern.arrp == nullptr || sequence == nullptr || count < 1)
        return 0;
    const int limit =
        roundAwayToInt(pattern.pixels_per_dot - std::fabs(100 * props->solid_pattern_percentage));
    const bool shifted = static_cast<int>(props->perfoshift) != 0;
    const int half = static_cast<int>(std::ceil(half_period)) / 2;
    const int mn = m_M + m_N;
    int assigned = 0;
    for (int i = 0; i < mn; ++i) {
        for (int j = -m_M; j < m_N; ++j) {
            const LatticeWalkDot dot = latticeWalkDot(m_M, m_N, i, j);
            const int s = dot.inside ? sequence[i * mn + j + m_M] : -1;
            if (s < 0)
                continue;
            double cv = 0;
            double ch = 0;
            GetClusterCenter(dot.i, dot.j, 1, &cv, &ch);
            pixel* cand[3] = {nullptr, nullptr, nullptr};
            int kept[3] = {0, 0, 0};
            for (int dy = -half; dy <= half; ++dy) {
                for (int dx = -half; dx <= half; ++dx) {
                    const int pv = roundAwayToInt(cv + dy);
                    const int ph = roundAwayToInt(ch + dx);
                    int qv = shifted ? pv + roundAwayToInt(halfdia_v) : pv;
                    int qh = shifted ? ph + roundAwayToInt(halfdia_h) : ph;
                    pattern.Normalise_fast(qv, qh);
                    if (pattern.arrp[qv][qh].thr < limit)
                        continue;
                    int tv = pv;
                    int th = ph;
                    Normalise_fast(tv, th);
                    pixel* p = &arrp[tv][th];
                    for (int r = 0; r < 3; ++r) {
                        if (kept[r] < p->thr) {
                            for (int m = 2; m > r; --m) {
                                kept[m] = kept[m - 1];
                                cand[m] = cand[m - 1];
                            }
                            kept[r] = p->thr;
                            cand[r] = p;
                            break;
                        }
                    }
                }
            }
            if (cand[0] == nullptr)
                continue;
            const double base = static_cast<double>(s) / (double(nclus) * count);
            const double step = 1.0 / count;
            cand[0]->height = static_cast<float>((count - 1) * step + base) + 1000;
            if (count >= 2 && cand[1] != nullptr)
                cand[1]->height = static_cast<float>((count - 2) * step + base + 1000);
            if (count >= 3 && cand[2] != nullptr)
                cand[2]->height = static_cast<float>((count - 3) * step + base + 1000);
            ++assigned;
        }
    }
    if (assigned != nclus)
        std::printf("Warning: not all clusters assigned (%d - %d)/n", assigned, nclus);
    return 0;
}
