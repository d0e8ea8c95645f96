// CMultithresholdSsb: the QOR perforation. A midtone and a shadow pattern tile take over the dots
// from their start levels; below a start a pixel follows the screen, above it the pattern decides,
// and a protection keeps pixels near a growing dot closed for a while. Dot cell by dot cell.
#include <Dottavel/HeightFunction.h>
#include <Dottavel/MultithresholdSsb.h>

#include "../utilities/Rounding.h"
#include "WrappedThreshold.h"

#include <Nestovar/Nestovar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

void CMultithresholdSsb::DecodeQor(const Ssb* mid, const Ssb* shadow, const wendrill_properties_t* props,
                                   QorSettings& s) const
{
    const int ml = maxlevel;
    const double startPct = props->start_percentage;
    const double stopOrig = props->stop_original_screen;
    const double perfoExc = props->perfoexc;
    const double shift = props->perfoshift;
    s = QorSettings{};
    s.midtones = mid != nullptr && startPct < 0.5;
    if (s.midtones) {
        s.syncM = roundAwayToInt(startPct * 1000) % 10;
        s.startM = static_cast<int>((startPct - s.syncM / 1000.0) * (ml - 1) + 0.5);
    }
    s.shadows = shadow != nullptr && std::fabs(perfoExc) < 97.99;
    if (s.shadows) {
        if (stopOrig < 1) {
            s.syncS = roundAwayToInt(stopOrig * 1000) % 10;
            s.startS = static_cast<int>((stopOrig - s.syncS / 1000.0) * (ml - 1) + 0.5);
            if (s.midtones && s.startM >= s.startS)
                s.midtones = false;
        } else {
            s.syncS = 0;
            s.startS = ml - 1;
        }
    }
    if (!s.midtones)
        s.syncM = 0;
    s.helio = s.shadows && std::fabs(perfoExc) > 95.999;
    s.passes = static_cast<int>(std::trunc(shift));
    if (s.passes < 1) {
        s.protection = perfoExc > 0 ? std::fmod(perfoExc * 100, 100) : 0;
        s.protMode = static_cast<int>(std::fmod(perfoExc * 1000, 10));
    } else {
        s.protection = perfoExc > 0 ? 1.0 : 0;
        s.densityScale = std::fmod(std::fabs(perfoExc) * 100, 100) / 10;
        if (!(s.densityScale > 0))
            s.densityScale = 1.0;
        s.relax = static_cast<int>(std::fmod(shift * 1000, 1000));
        if (s.relax < 1)
            s.relax = 20;
    }
    const double protDist = props->protection_distance;
    s.fade = std::fmod(protDist, 100);
    if (s.midtones && s.startM > 1 && s.fade > 0) {
        s.midFade = true;
        s.fadeM = static_cast<int>(s.fade / 100 * ml) + s.startM;
        if (s.shadows && s.fadeM >= s.startS)
            s.fadeM = s.startS - 1;
    }
    s.shadowFadeRange = static_cast<int>(std::floor(protDist / 100));
    if (s.shadows && s.startS < ml - 1 && s.shadowFadeRange > 0) {
        s.endS = static_cast<int>(s.shadowFadeRange / 100.0 * ml) + s.startS;
        s.shadowFade = s.endS < ml - 1;
    }
    const double solidPct = props->solid_pattern_percentage;
    if (s.midtones && startPct > 0 && solidPct > 0 && solidPct / startPct < 1)
        s.scale = startPct / solidPct;
}

int CMultithresholdSsb::qorProtectionLevel(int base, double protection, double fraction, int cy, int cx, int dy,
                                           int dx, Ssb& tile, int mode)
{
    if (protection <= 0)
        return base;
    const int ml = maxlevel;
    const int L = fraction > 0 ? static_cast<int>(ml * fraction) : base;
    const int L0 = std::max(L, 0);
    double z = roundAwayToInt(static_cast<double>(L0) / ml);
    const int r = static_cast<int>(protection);
    const int R = std::min(r + 1, cell_span);
    const int pv = cy + dy;
    const int ph = cx + dx;
    const double x = static_cast<double>(thresholdAt(tile, pv, ph)) / ml;
    if (mode == 2) {
        HeightFunction hf(m_A, m_B, m_M, m_N, 0, nullptr, 0, 1234);
        const double h = hf.Height(roundAwayToInt(halfdia_v + dy), roundAwayToInt(halfdia_h + dx), true);
        if (h < 0)
            return base;
        return roundAwayToInt((ml - base - 1) * h) + base;
    }
    if (mode < 1) {
        int result = base;
        for (int a = -R; a <= R; ++a)
            for (int b = -R; b <= R; ++b) {
                if ((a == 0 && b == 0) || a * a + b * b > r * r)
                    continue;
                result = std::max(result, thresholdAt(tile, pv + a, ph + b));
            }
        return result;
    }
    const double f0 = 0.5 + (mode - 1) / 16.0;
    const int levelA = roundAwayToInt(ml * f0);
    const int levelB = roundAwayToInt(ml * (f0 + 0.1));
    const double c = std::sqrt(M_PI / 4) - std::sqrt((half_period - r) * (half_period - r) * M_PI / pixels_per_dot);
    if (-c > 0)
        z = std::max(z, c * c);
    const double s = std::sqrt(f0) - c;
    if (z > x && z > 0)
        return roundAwayToInt(-L0 * x / z) + L0;
    if (s * s > x)
        return roundAwayToInt((std::sqrt(x) + c) * (std::sqrt(x) + c) * ml);
    if (f0 + 0.1 > x)
        return roundAwayToInt((x - s * s) / (f0 + 0.1 - s * s) * (levelB - levelA)) + levelA;
    return levelB;
}

int CMultithresholdSsb::PerfoFlips_QOR(Ssb* mid, Ssb* shadow, wendrill_properties_t* props, double& scaleOut)
{
    static const char* const where = "CMultithresholdSsb::PerfoFlips_QOR";
    scaleOut = -1.0;
    if (props == nullptr || arrp == nullptr || maxlevel <= 0)
        return SetError(where, -1, "QOR perforation without record or pixel matrix");
    for (const Ssb* pattern : {mid, shadow})
        if (pattern != nullptr && (pattern->getA() != m_A || pattern->getB() != m_B || pattern->Pixel(0, 0) == nullptr))
            return SetError(where, -1, "Difference in pattern geometry for perforation");
    QorSettings s;
    DecodeQor(mid, shadow, props, s);
    if (s.scale != 1.0)
        scaleOut = s.scale;
    const int ml = maxlevel;
    const double stopOrig = props->stop_original_screen;
    if (s.midtones) {
        ShowInfo(1, "QOR Screen - Midtones:\n");
        if (s.passes >= 1) {
            ShowInfo(1, "\tType of QOR: Stochastic\n");
            ShowInfo(1, "\tStochastic Relax Size:%d, Passes: %d\n", s.relax, s.passes);
            ShowInfo(1, "\tStochastic density scale: %.1f\n", s.densityScale);
        } else {
            ShowInfo(1, "\tType of QOR: Orthogonal\n");
        }
        ShowInfo(1, "\tProtection: %.1f, Mode: %d \n", s.protection, s.protMode);
        ShowInfo(1, "\tStart of QOR: %.1f%%\n", props->start_percentage * 100);
        ShowInfo(1, "\tAM dot size at Start of QOR: %.1f%%\n", props->solid_pattern_percentage * 100);
        ShowInfo(1, "\tQOR Fade-In Range: %.1f%%\n", s.fade);
        ShowInfo(1, "\tSync QOR with screen: %d\n", s.syncM);
    }
    if (s.shadows) {
        ShowInfo(1, "QOR Screen - Shadows:\n");
        if (s.passes >= 1 && !s.midtones) {
            ShowInfo(1, "\tType of QOR: Stochastic\n");
            ShowInfo(1, "\tStochastic Relax Size:%d, Passes: %d\n", s.relax, s.passes);
            ShowInfo(1, "\tStochastic density scale: %.1f\n", s.densityScale);
        } else if (s.passes < 1) {
            ShowInfo(1, "\tType of QOR: Orthogonal\n");
        }
        ShowInfo(1, "\tStart of QOR: %.1f%%\n", stopOrig * 100);
        ShowInfo(1, "\tQOR Fade-In Range: %.1f%%\n", static_cast<double>(s.shadowFadeRange));
        ShowInfo(1, "\tSync QOR with screen: %d\n", s.syncS);
        ShowInfo(1, "\tHelio shape protection: %d\n", s.helio ? 1 : 0);
    }

    if (arrf == nullptr && AllocateFlips() != 0)
        return AppendError(where, 0, "Error in AllocateFlips()");
    _clusinfo* raw = nullptr;
    if (AssignClusterIdx(&raw, 0) != 0) {
        delete[] raw;
        return AppendError(where, 0, "Error in AssignClusterIdx()");
    }
    std::unique_ptr<_clusinfo[]> dots(raw);
    const int count = nclus > 0 && raw != nullptr ? nclus : 0;

    // Synchronisation: every dot moves to the nearest marked pixel of the pattern it follows.
    const Ssb* syncPattern = s.syncM > 0 ? mid : (s.syncS > 0 ? shadow : nullptr);
    if (syncPattern != nullptr) {
        const int R = static_cast<int>(std::ceil((syncPattern->getCellA() + syncPattern->getCellB()) / 2));
        const int K = s.syncM > 0 ? cell_span : static_cast<int>(half_period);
        for (int k = 0; k < count; ++k) {
            _clusinfo& d = dots[k];
            const int cy = roundAwayToInt(d.centre_v);
            const int cx = roundAwayToInt(d.centre_h);
            int best = 1000;
            int fy = cy;
            int fx = cx;
            for (int dy = -R; dy <= R; ++dy)
                for (int dx = -R; dx <= R; ++dx) {
                    const int d2 = dy * dy + dx * dx;
                    if (d2 < best && thresholdAt(*syncPattern, cy + dy, cx + dx) >= 3) {
                        best = d2;
                        fy = cy + dy;
                        fx = cx + dx;
                    }
                }
            if (fy != cy || fx != cx) {
                const int by = static_cast<int>(d.centre_v);
                const int bx = static_cast<int>(d.centre_h);
                for (int dy = -K; dy <= K; ++dy)
                    for (int dx = -K; dx <= K; ++dx) {
                        int tv = by + dy;
                        int th = bx + dx;
                        Normalise_fast(tv, th);
                        if (arrp[tv][th].clus != d.lattice_index)
                            continue;
                        int sv = fy + dy;
                        int sh = fx + dx;
                        Normalise_fast(sv, sh);
                        arrp[tv][th].thr = arrp[sv][sh].secondary;
                    }
            }
            d.centre_v = fy;
            d.centre_h = fx;
        }
    }
    HeightFunction helio(m_A, m_B, m_M, m_N, 6, nullptr, 0, 1234);
    const bool protect = s.protection > 0;

    for (int k = 0; k < count; ++k) {
        const _clusinfo& d = dots[k];
        const int cy = roundAwayToInt(d.centre_v);
        const int cx = roundAwayToInt(d.centre_h);
        const double o = static_cast<double>(d.order) / nclus;
        const int sm = s.startM + (s.midFade ? static_cast<int>(o * (s.fadeM - s.startM)) : 0);
        const int ss0 = s.startS + (s.shadowFade ? static_cast<int>(o * (s.endS - s.startS)) : 0);
        for (int dy = -cell_span; dy <= cell_span; ++dy)
            for (int dx = -cell_span; dx <= cell_span; ++dx) {
                int v = cy + dy;
                int h = cx + dx;
                Normalise_fast(v, h);
                if (arrp[v][h].clus != d.lattice_index)
                    continue;
                const int t = arrp[v][h].thr;
                int tp = t;
                int ss = ss0;
                int p = sm;
                int kase = 0;
                auto prot = [&](int base) {
                    return qorProtectionLevel(base, s.protection, 0, cy, cx, dy, dx, *this, s.protMode);
                };
                if (s.midtones) {
                    const int pvMid = thresholdAt(*mid, v, h);
                    if (t >= sm) {
                        if (pvMid < 2) {
                            kase = 2;
                            if (protect) {
                                p = prot(sm);
                                if (t < p)
                                    kase = 1;
                            }
                        }
                    } else {
                        tp = roundAwayToInt(t * s.scale);
                        if (tp < sm) {
                            if (pvMid < 2) {
                                kase = 1;
                                p = protect ? prot(sm) : sm;
                            }
                        } else if (pvMid >= 2) {
                            tp = sm;
                        } else {
                            kase = 2;
                            if (protect) {
                                p = prot(sm);
                                if (p > sm) {
                                    tp = sm;
                                    kase = 1;
                                }
                            }
                        }
                    }
                }
                if (s.shadows) {
                    const int pvShadow = thresholdAt(*shadow, v, h);
                    if (s.helio) {
                        const double hh = 2 * helio.Height(dy, dx, true) / std::sqrt(pixels_per_dot);
                        if (hh <= 1)
                            ss = roundAwayToInt((ml - ss0 - 1) * (1 - hh)) + ss0;
                    }
                    if (pvShadow >= 2) {
                        if (kase == 1)
                            kase = 4;
                        else if (kase == 2)
                            kase = t < ss ? 5 : 0;
                    } else if (t >= ss) {
                        kase = 2;
                        if (!s.midtones && protect) {
                            const int q = prot(ss);
                            if (t < q) {
                                ss = q;
                                kase = 3;
                            }
                        }
                    } else if (kase == 0) {
                        kase = 3;
                        if (!s.midtones && protect)
                            ss = std::max(ss, prot(ss));
                    }
                }
                bool ok = true;
                auto add = [&](int level, int val) { ok = ok && UpdateFlips(v, h, level, val) == 0; };
                switch (kase) {
                case 0: add(tp, 1); break;
                case 1: add(tp, 1); add(p, -1); add(ml, 1); break;
                case 2: add(ml, 1); break;
                case 3: add(tp, 1); add(ss, -1); add(ml, 1); break;
                case 4: add(tp, 1); add(p, -1); add(ss, 1); break;
                default: add(ss, 1); break;
                }
                if (!ok)
                    return AppendError(where, 0, "Error in UpdateFlips(10)");
            }
    }
    dots.reset();

    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const pixel& px = arrp[v][h];
            if (px.thr == -3)
                continue;
            if (px.clus < 0) {
                std::printf("Warning pix %d,%d not assigned", v, h);
                UpdateFlips(v, h, px.thr, 1);
            }
            if (arrf[v][h].nflips == 0) {
                std::printf("Warning pix %d,%d no flips", v, h);
                UpdateFlips(v, h, ml, 1);
            }
        }
    return 0;
}
