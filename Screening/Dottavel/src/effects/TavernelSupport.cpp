// CTavernel_Priv: support pixels, the New Smooth dot-size decrease, the flip fill that moves dots
// apart and adds microlight dots, and the relaxation of stochastic dot centres.
#include "Tavernel_Priv.h"

#include "../utilities/Rounding.h"

#include <Dottavel/Vindral.h>
#include <NumberText/NumberText.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

// ---- Support pixels -----------------------------------------------------------------------

int CTavernel_Priv::flipsFromThresholds(const char* where)
{
    Vindral& o = *original;
    if (o.HasFlips())
        return 0;
    if (o.AllocateFlips() != 0) {
        SetError(where, o, 0);
        return AppendError(where, 0, "Error in AllocateFlips()");
    }
    const int side = o.getA() + o.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const int t = o.Pixel(v, h)->thr;
            if (t >= 0 && o.UpdateFlips(v, h, t, 1) != 0) {
                SetError(where, o, 0);
                return AppendError(where, 0, "Error in UpdateFlips(OriginalStuffe)");
            }
        }
    return 0;
}

int CTavernel_Priv::SetSupportPixel(int v, int h, int s)
{
    return SetSupportPixelAtLevel(v, h, s, m_side[s].value);
}

int CTavernel_Priv::SetSupportPixelAtLevel(int v, int h, int s, int level)
{
    (void)s;
    Vindral& o = *original;
    o.Normalise_fast(v, h);
    Ssb::pixel* p = o.Pixel(v, h);
    flippix* f = o.Flips(v, h);
    if (f == nullptr) {
        p->thr = 0;
        return 0;
    }
    p->thr = 0;
    const int n = std::max(f->nflips, 0);
    if (n >= 1 && f->flips[0] <= 0)
        return 0;
    if (n >= 1 && f->flips[0] <= level) {
        f->flips[0] = 0;
        return 0;
    }
    // Prints from level 0 to the level, then follows its own flips (none: never again).
    const size_t room = (static_cast<size_t>(n) + 2 + 3) / 4 * 4;
    int* grown = new (std::nothrow) int[room];
    if (grown == nullptr)
        return SetError("CTavernel_Priv::SetSupportPixel", -1, "Not enough memory for the flips of a support pixel");
    grown[0] = 0;
    grown[1] = level;
    std::copy(f->flips, f->flips + n, grown + 2);
    delete[] f->flips;
    f->flips = grown;
    f->nflips = n + 2;
    return 0;
}

int CTavernel_Priv::supportPixels(int s, int mode, int level, const char* where)
{
    Vindral& o = *original;
    const Side& d = m_side[s];
    const int k = tavernelMagnitude(d.supportCode) % 100;
    const int w = static_cast<int>(std::ceil(o.getHalfPeriod()));
    const bool search = mode == 1;
    int sx = 0, sy = 0;
    if (mode == 2) {
        sx = tavernelRound(o.getHalfdiaV());
        sy = tavernelRound(o.getHalfdiaH());
        if (flipsFromThresholds(where) != 0)
            return GetErrorNr();
    }
    const int64_t maxlevel = o.getMaxlevel();
    auto thr = [&](int v, int h) {
        o.Normalise_fast(v, h);
        return o.Pixel(v, h)->thr;
    };
    auto draw = [&](int base) {
        o.rnd_glob();
        const double sum = base + o.rnd_glob();
        return static_cast<int>(std::trunc(sum + (sum < 0 ? -0.5 : 0.5)));
    };
    for (int idx : m_order) {
        const Cluster& c = m_clusters[idx];
        const int x0 = c.centreV, y0 = c.centreH;
        if (k == 1 || k == 4) {
            int x = draw(x0 + sx);
            int y = draw(y0 + sy);
            if (k == 1) {
                if (search) {
                    int best = thr(x, y);
                    for (int dx = -(w + 1); dx <= w + 1; ++dx)
                        for (int dy = -(w + 1); dy <= w + 1; ++dy) {
                            const int t = thr(x0 + dx, y0 + dy);
                            if (t < best) {
                                best = t;
                                x = x0 + dx;
                                y = y0 + dy;
                            }
                        }
                }
                if (SetSupportPixelAtLevel(x, y, s, level) != 0)
                    return GetErrorNr();
                continue;
            }
            if (search) {
                int64_t best = 4 * maxlevel;
                for (int dx = -(w + 1); dx <= w; ++dx)
                    for (int dy = -(w + 1); dy <= w; ++dy) {
                        const int64_t sum = int64_t{thr(x0 + dx, y0 + dy)} + thr(x0 + dx + 1, y0 + dy) +
                                            thr(x0 + dx + 1, y0 + dy + 1) + thr(x0 + dx, y0 + dy + 1);
                        if (sum < best) {
                            best = sum;
                            x = x0 + dx;
                            y = y0 + dy;
                        }
                    }
            }
            const int square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto& q : square)
                if (SetSupportPixelAtLevel(x + q[0], y + q[1], s, level) != 0)
                    return GetErrorNr();
            continue;
        }
        struct Entry {
            int key, dx, dy;
        };
        std::vector<Entry> window;
        window.reserve(static_cast<size_t>(2 * w + 1) * (2 * w + 1));
        for (int dx = -w; dx <= w; ++dx)
            for (int dy = -w; dy <= w; ++dy) {
                int v = x0 + dx, h = y0 + dy;
                o.Normalise_fast(v, h);
                const Ssb::pixel* p = o.Pixel(v, h);
                window.push_back({mode == 1 ? p->thr : p->secondary, dx, dy});
            }
        std::stable_sort(window.begin(), window.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
        const int bx = mode == 1 ? x0 : x0 + sx, by = mode == 1 ? y0 : y0 + sy;
        for (int n = 0; n < k && n < static_cast<int>(window.size()); ++n)
            if (SetSupportPixelAtLevel(bx + window[n].dx, by + window[n].dy, s, level) != 0)
                return GetErrorNr();
    }
    return GetErrorNr();
}

int CTavernel_Priv::Perforate_SupportDots(int s, int mode)
{
    Side& d = m_side[s];
    if (d.supportValue < 1)
        return 0;
    d.supportValue = 1;
    return supportPixels(s, mode, d.value, "CTavernel_Priv::Perforate_SupportDots");
}

int CTavernel_Priv::Perforate_DblRulingSupportDots(int s, int level)
{
    return supportPixels(s, 2, level, "CTavernel_Priv::Perforate_DblRulingSupportDots");
}

// ---- New Smooth ---------------------------------------------------------------------------

int CTavernel_Priv::DecreaseDotSizeForIncreasingTone(int d, int value, int, int top, int* histogram)
{
    static const char* const kWhere = "CTavernel_Priv::DecreaseDotSizeForIncreasingTone";
    if (d < 1)
        return 0;
    Vindral& o = *original;
    const int E = m_side[0].endValue, P = m_side[0].printValue;
    const int maxlevel = o.getMaxlevel();
    const int B = tavernelRound(std::max(m_props->sclevel / 1000.0, 0.0) * maxlevel);
    const int lim = B < P ? B : P - 1;
    double g = 1.0;
    if (d > 1) {
        g = (2 - d) / 10.0;
        if (P > 0)
            g = double(E - P) / double(P - lim);
    }
    ShowInfo(1, "DecreaseDot power: %.5f mode:%d\n", g, d);
    const int side = o.getA() + o.getB();
    const int64_t dots = int64_t{o.getM()} * o.getM() + int64_t{o.getN()} * o.getN();
    auto firstLevel = [&](int v, int h) {
        const flippix* f = o.Flips(v, h);
        if (f == nullptr)
            return o.Pixel(v, h)->thr;
        return f->nflips > 0 ? f->flips[0] : INT_MAX;
    };
    auto rankFraction = [&](int v, int h) {
        const Cluster* c = clusterAt(v, h);
        double t = 1 - (c != nullptr && dots > 0 ? double(c->rank) / double(dots) : 0.0);
        return t > 0 ? t : 0.0001;
    };
    auto upperBound = [&](int q) { return lim < q ? E - tavernelRound((q - lim) * g) : E; };
    if (g == 0) {
        // A zero power leaves no room between the print value and the end value: refuse a tile
        // that would need it before anything changes.
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                if (o.Pixel(v, h)->thr < 0)
                    continue;
                const int fv = firstLevel(v, h);
                if (fv > value || fv <= P)
                    continue;
                if (fv <= upperBound(tavernelRound(P * rankFraction(v, h))))
                    return SetError(kWhere, -1, "Dot size power is 0 between print value %d and end value %d", P, E);
            }
    }
    if (flipsFromThresholds(kWhere) != 0)
        return GetErrorNr();
    auto count = [&](int from, int to) {
        if (histogram == nullptr || top <= 0)
            return;
        for (int t = std::max(from, 0); t < std::min(to, top); ++t)
            ++histogram[t];
    };
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            if (o.Pixel(v, h)->thr < 0)
                continue;
            flippix* f = o.Flips(v, h);
            if (f->nflips < 1)
                continue;
            const int fv = f->flips[0];
            if (fv > value) {
                count(fv, top);
                continue;
            }
            const int q = tavernelRound(P * rankFraction(v, h));
            const int Ec = upperBound(q);
            if (fv <= P) {
                f->flips[0] = fv < 1 ? 0 : q;
            } else if (fv <= Ec) {
                const int r = P - tavernelRound((fv - P) / g);
                if (r > q) {
                    f->flips[0] = q;
                    if (o.UpdateFlips(v, h, r, -1) != 0 || o.UpdateFlips(v, h, fv, 1) != 0) {
                        SetError(kWhere, o, 0);
                        return AppendError(kWhere, 0, "Error in UpdateFlips()");
                    }
                    count(q, r);
                    count(fv, top);
                    o.Pixel(v, h)->thr = q;
                    continue;
                }
            }
            o.Pixel(v, h)->thr = f->flips[0];
            count(f->flips[0], top);
        }
    return GetErrorNr();
}

// ---- Flip fill with moved dots and microlight dots ----------------------------------------

int CTavernel_Priv::inv_move_cell(int level, Cluster& c, double ov, double oh, int key, int mode)
{
    static const char* const kWhere = "CTavernel_Priv::inv_move_cell";
    Vindral& o = *original;
    const int rv = tavernelRound(ov), rh = tavernelRound(oh);
    for (int dv = c.box[0]; dv <= c.box[1]; ++dv)
        for (int dh = c.box[2]; dh <= c.box[3]; ++dh) {
            int v = 0, h = 0;
            if (!owns(c, dv, dh, v, h) || o.Pixel(v, h)->thr >= level)
                continue;
            int tv = c.centreV + dv + rv, th = c.centreH + dh + rh;
            o.Normalise_fast(tv, th);
            flippix* f = o.Flips(tv, th);
            if (f == nullptr || f->nflips < 0)
                continue;
            const int n = f->nflips;
            if (n >= 1 && f->flips[n - 1] < key)
                return SetError(kWhere, 13009, "New flip lower (Dots are touching?");
            int rc = 0;
            if (mode == 0) {
                if (n % 2 == 1)
                    continue;
                if (n >= 2 && f->flips[n - 1] == key)
                    --f->nflips;
                else
                    rc = o.UpdateFlips(tv, th, key, 1);
            } else {
                if (n % 2 == 0)
                    continue;
                if (f->flips[n - 1] == key) {
                    if (--f->nflips == 0) {
                        delete[] f->flips;
                        f->flips = nullptr;
                    }
                } else {
                    rc = o.UpdateFlips(tv, th, key, -1);
                }
            }
            if (rc != 0) {
                SetError(kWhere, o, 0);
                return AppendError(kWhere, 0, "Error in UpdateFlips()");
            }
        }
    return 0;
}

int CTavernel_Priv::SetMicroLightDot(Cluster& c, double bv, double bh, double dv, double dh, int key)
{
    static const char* const kWhere = "CTavernel_Priv::SetMicroLightDot";
    Vindral& o = *original;
    const int m = m_side[0].mlPixels;
    const double Pv = bv + dv, Ph = bh + dh;
    auto set = [&](int v, int h) {
        o.Normalise_fast(v, h);
        if (o.Pixel(v, h)->clus != c.slot)
            return 0;
        if (o.SetFlipPixel(v, h, key) != 0 || o.InError()) {
            SetError(kWhere, o, 0);
            return GetErrorNr();
        }
        return 0;
    };
    const double len = std::sqrt(dv * dv + dh * dh);
    if (m == 1)
        return set(tavernelRound(Pv), tavernelRound(Ph));
    if (m == 4) {
        const int v0 = tavernelRound(Pv - 0.5), h0 = tavernelRound(Ph - 0.5);
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b)
                if (set(v0 + a, h0 + b) != 0)
                    return GetErrorNr();
        return 0;
    }
    if (m == 2 || m == 3) {
        if (len < 0.0001)
            return 0;
        double ev = dv / len, eh = dh / len;
        if (m == 3) {
            const double t = ev;
            ev = -eh;
            eh = t;
        }
        const int q1v = tavernelRound(Pv - ev / 2), q1h = tavernelRound(Ph - eh / 2);
        if (set(q1v, q1h) != 0)
            return GetErrorNr();
        return set(q1v + tavernelRound(ev), q1h + tavernelRound(eh));
    }
    if (m < 1)
        return 0;
    const double root = std::sqrt(double(m));
    const int length = std::max(1, static_cast<int>(std::fabs(root - std::round(root)) <= 0.01 ? std::round(root)
                                                                                             : std::ceil(root)));
    const int width = std::max(1, m / length);
    double ev = len >= 0.0001 ? dv / len : 1.0, eh = len >= 0.0001 ? dh / len : 0.0;
    if (m % 2 == 1) {
        const double t = ev;
        ev = -eh;
        eh = t;
    }
    const double fv = -eh, fh = ev;
    for (int i = 0; i < length; ++i)
        for (int j = 0; j < width; ++j) {
            const double a = i - (length - 1) / 2.0, b = j - (width - 1) / 2.0;
            if (set(tavernelRound(Pv + a * ev + b * fv), tavernelRound(Ph + a * eh + b * fh)) != 0)
                return GetErrorNr();
        }
    return 0;
}

int CTavernel_Priv::reposition_neighbours(int s, double R, Cluster& c)
{
    const Side& d = m_side[s];
    Vindral& o = *original;
    const int maxlevel = o.getMaxlevel();
    const int key = c.printDotStuffe;
    c.printDotLevel = -1;
    if (inv_move_cell(maxlevel, c, c.ov, c.oh, key, 0) != 0)
        return GetErrorNr();
    if (d.supportValue >= 1 && inv_move_cell(d.supportValue, c, c.ov, c.oh, key, 1) != 0)
        return GetErrorNr();
    const bool flagA = c.supporting > d.mlCount && m_side[0].offset > 0.0001;
    const bool flagB = d.mlPixels > 0 && c.supporting > 0;
    if (!flagA && !flagB)
        return 0;
    for (int e = 0; e < c.supporting && e < 8; ++e) {
        if (c.nb[e].cluster < 0)
            continue;
        Cluster& n = m_clusters[c.nb[e].cluster];
        if (flagA) {
            double vv = 0, vh = 0;
            o.ShortestVectord(c.cv, c.ch, n.mv, n.mh, vv, vh);
            const double dist = std::sqrt(vv * vv + vh * vh);
            const double oldV = n.ov, oldH = n.oh;
            if (dist > 0) {
                const double gap = 2 * R / c.nb[e].weight - d.offset - dist;
                n.ov += gap * vv / dist;
                n.oh += gap * vh / dist;
            }
            if (inv_move_cell(flagB ? maxlevel : d.value, n, oldV, oldH, key, 0) != 0 ||
                inv_move_cell(d.value, n, n.ov, n.oh, key, 1) != 0)
                return GetErrorNr();
        }
        if (!flagB)
            continue;
        for (Neighbour& ne : n.nb) {
            if (ne.cluster < 0 || (d.mlNeighbourhood == 4 && ne.diagonal))
                continue;
            bool used = false;
            if (ne.cluster == c.slot) {
                ne.microlight = true;
                used = true;
            } else {
                used = flagA && ne.microlight;
            }
            if (!used)
                continue;
            const Cluster& other = m_clusters[ne.cluster];
            double vv = 0, vh = 0;
            o.ShortestVectord(n.cv, n.ch, other.cv, other.ch, vv, vh);
            const double len = std::sqrt(vv * vv + vh * vh);
            if (len <= 0)
                continue;
            if (SetMicroLightDot(n, n.mv, n.mh, d.offsetSum * vv / len + n.ov, d.offsetSum * vh / len + n.oh, key) !=
                0)
                return GetErrorNr();
        }
    }
    return 0;
}

int CTavernel_Priv::CreateQuillonFMClassic_flips(int s)
{
    static const char* const kWhere = "CTavernel_Priv::CreateQuillonFMClassic_flips";
    Side& d = m_side[s];
    Vindral& o = *original;
    if (d.pixels < 1)
        return SetError(kWhere, 1, "Invalid mindot value (<= 0) ");
    const int multithresholdFlag = o.getMultithresholdFlag();
    if (o.AllocateFlips() != 0) {
        SetError(kWhere, o, 0);
        return AppendError(kWhere, 0, "Error in AllocateFlips()");
    }
    bool inverted = false;
    if (s == 1) {
        if (o.Invert() != 0) {
            o.FreeFlips();
            SetError(kWhere, o, 0);
            return AppendError(kWhere, 0, "Error in Invert()");
        }
        inverted = true;
    }
    const double R = o.getHalfPeriod();
    const std::vector<int> saved = saveThresholds();
    bool failed = false;
    try {
        if (d.mlPixels > 0) {
            if (d.mlDistance < 1.0)
                d.mlDistance = 2.5;
            d.offsetSum = d.radius + d.mlRadius + d.mlDistance;
            if (d.offsetSum >= R - d.mlRadius) {
                SetWarning(kWhere, 13004,
                           "MicroLight dot size or distance from cell too large (Microdot size=%dp, radius=%.1fp, "
                           "Offset=%.1fp, cell radius %.1fp)",
                           d.mlPixels, d.mlRadius, d.offsetSum, R);
                d.mlPixels = d.mlValue = 0;
                d.mlDistance = -1.0;
                if (InError())
                    throw "Error in microlight set-up";
            }
        }
        if (SetupClusterDatabase(s) != 0)
            throw "Error in SetupClusterDatabase()";
        if (GetDebugLevel() >= 2)
            std::printf("ClusterIdx;Printdot;PrintdotStuffe;CntSupporting;CntSupported;vector_i;vector_j;vshift;"
                        "hshift;dshift;vs_cl;hs_cl;ds_cl;smax\n");
        int limit = 0;
        if (FillRepositionned(s, &limit) != 0)
            throw "Error in FillRepositionned()";
        if (o.PixelsToFlips(d.value) != 0) {
            SetError(kWhere, o, 0);
            throw "Error in PixelsToFlips()";
        }
        for (auto it = m_order.rbegin(); it != m_order.rend(); ++it)
            if (reposition_neighbours(s, R, m_clusters[*it]) != 0)
                throw "Error in reposition_neighbours()";
        int largest = 0;
        if (s == 0) {
            if (o.ReverseFlips(largest) != 0) {
                SetError(kWhere, o, 0);
                throw "Error in ReverseFlips()";
            }
        } else {
            if (o.Invert() != 0) {
                SetError(kWhere, o, 0);
                throw "Error in Invert()";
            }
            inverted = false;
            if (o.InvertFlips(largest) != 0) {
                SetError(kWhere, o, 0);
                throw "Error in InvertFlips()";
            }
        }
        if (GetDebugLevel() != 0)
            std::printf("\tLargest number of flips = %d, clusters=%d\n", largest, o.getNclus());
    } catch (const char* text) {
        AppendError(kWhere, 0, text);
        failed = true;
    } catch (const std::bad_alloc&) {
        AppendError(kWhere, -1, "Not enough memory");
        failed = true;
    }
    if (failed) {
        if (!inverted && s == 1)
            o.Invert(); // back to the orientation the saved thresholds have
        restoreThresholds(saved);
        o.FreeFlips();
        o.setMultithresholdFlag(multithresholdFlag);
        if (s == 1)
            o.Invert();
    }
    FreeClusterDatabase();
    if (!failed && inverted)
        o.Invert();
    return GetErrorNr();
}

// ---- Stochastic centres -------------------------------------------------------------------

int CTavernel_Priv::CreateAndFillStochHighlights(int s)
{
    static const char* const kWhere = "CTavernel_Priv::CreateAndFillStochHighlights";
    const Side& d = m_side[s];
    Vindral& o = *original;
    const double R = o.getHalfPeriod();
    const double lambda = o.getLevelsPerPixel();
    const double D = std::min(d.repositioning, std::floor(R));
    int bound = d.value;
    if (D > d.radius)
        bound = static_cast<int>(std::min(std::ceil(D * D * kPi * lambda), double(INT_MAX)));
    ClearErrors();
    const size_t slots = m_clusters.size();
    std::vector<std::vector<std::pair<int, int>>> candidates(slots);
    std::vector<int> cv(slots, 0), ch(slots, 0);
    for (int idx : m_order) {
        Cluster& c = m_clusters[idx];
        cv[idx] = c.centreV;
        ch[idx] = c.centreH;
        findNeighbours(c);
        for (int dv = c.box[0]; dv <= c.box[1]; ++dv)
            for (int dh = c.box[2]; dh <= c.box[3]; ++dh) {
                const double r2 = double(dv) * dv + double(dh) * dh;
                if (r2 < D * D / 4 || r2 > D * D)
                    continue;
                int v = 0, h = 0;
                if (!owns(c, dv, dh, v, h))
                    continue;
                Ssb::pixel* p = o.Pixel(v, h);
                if (p->thr > 0 && p->thr < bound) {
                    p->thr = -1;
                    candidates[idx].push_back({v, h});
                }
            }
        if (candidates[idx].empty()) {
            if (GetDebugLevel() != 0)
                std::fputs(NumberText::format("DBG: Warning: Use also theo center (cluster=%d, distance=%.1f)\n",
                                              c.slot, D)
                               .c_str(),
                           stdout);
            return SetError(kWhere, -1, "No pixels within distance from center (cluster=%d, distance=%.1f)", c.slot,
                            D);
        }
    }
    TileRepelField field(o);
    if (field.InitRepel() != 0) {
        SetError(kWhere, o, 0);
        return AppendError(kWhere, 0, "ERROR in InitRepel()");
    }
    const size_t count = m_order.size();
    int radius = static_cast<int>(std::sqrt(double(o.getA()) * o.getA() + double(o.getB()) * o.getB()) / 4);
    radius = std::min(radius, 200);
    if (count > 1000)
        radius = std::min<int>(radius, static_cast<int>(200000 / count));
    radius = std::max(radius, 2);
    std::unique_ptr<RepelFieldVnd> kernel(new (std::nothrow) RepelFieldVnd(radius, 2, 1.0));
    if (kernel == nullptr || kernel->error() != 0)
        return SetError(kWhere, -2, "Could not allocate repelfld");
    double weight = 1.0 / double(count);
    if (d.symmetricValue == 2)
        weight = -weight;
    else if (d.symmetricValue == 3)
        weight = 0;

    auto lowest = [&](int idx, int& bv, int& bh) {
        double best = 999999.0;
        for (const auto& p : candidates[idx]) {
            const double value = field.Value(p.first, p.second);
            if (value < best) {
                best = value;
                bv = p.first;
                bh = p.second;
            }
        }
    };
    for (int idx : m_order) {
        lowest(idx, cv[idx], ch[idx]);
        field.Repell_asym(cv[idx], ch[idx], kernel.get(), weight);
    }

    // Pairwise relaxation: the closer dot of the closest pair moves downhill.
    std::vector<int64_t> nnDist(slots, INT64_MAX);
    std::vector<int> nnOf(slots, -1);
    auto nearest = [&](int idx) {
        nnDist[idx] = INT64_MAX;
        nnOf[idx] = -1;
        for (const Neighbour& e : m_clusters[idx].nb) {
            if (e.cluster < 0 || e.cluster == idx)
                continue;
            int a = 0, b = 0;
            const int64_t dd = o.ShortestVector(cv[idx], ch[idx], cv[e.cluster], ch[e.cluster], a, b);
            if (dd < nnDist[idx]) {
                nnDist[idx] = dd;
                nnOf[idx] = e.cluster;
            }
        }
        return nnOf[idx] >= 0;
    };
    std::vector<char> frozen(slots, 0);
    auto closest = [&]() {
        int best = -1;
        for (int idx : m_order)
            if (!frozen[idx] && nnOf[idx] >= 0 && (best < 0 || nnDist[idx] < nnDist[best]))
                best = idx;
        return best;
    };
    for (int idx : m_order)
        nearest(idx);
    int current = closest();
    if (current < 0)
        return SetError(kWhere, -1, "No closest cluster found.");
    int last = -1;
    for (size_t pass = 0; pass < 2 * count && current >= 0; ++pass) {
        if (GetDebugLevel() > 1 && pass % 50 == 0)
            std::printf("Pass %d \n", static_cast<int>(pass));
        const int other = nnOf[current];
        const int m = field.Value(cv[current], ch[current]) >= field.Value(cv[other], ch[other]) ? current : other;
        field.DeRepell_asym(cv[m], ch[m], kernel.get(), weight);
        lowest(m, cv[m], ch[m]);
        field.Repell_asym(cv[m], ch[m], kernel.get(), weight);
        if (!nearest(m))
            return SetError(kWhere, -1, "No closest cluster found during update.");
        for (const Neighbour& e : m_clusters[m].nb)
            if (e.cluster >= 0 && !nearest(e.cluster))
                return SetError(kWhere, -1, "No closest cluster found during update.");
        if (m == last)
            frozen[m] = 1;
        last = m;
        current = closest();
    }
    for (int idx : m_order) {
        Cluster& c = m_clusters[idx];
        c.mv = cv[idx];
        c.mh = ch[idx];
        c.sv = c.mv - c.cv;
        c.sh = c.mh - c.ch;
        c.shiftLength = std::sqrt(c.sv * c.sv + c.sh * c.sh);
    }
    return 0;
}
