// CMultithresholdSsb: the groove effect's perforation. Inside dots grown past a start level the
// pixels of a pattern tile become white holes; many switches travel in the decimal places of the
// groove record's fields and are read out exactly as stored screens expect.
#include <Dottavel/MultithresholdSsb.h>

#include "../utilities/Rounding.h"
#include "WrappedThreshold.h"

#include <Nestovar/Nestovar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// KOVATERM_STOPPROTSMALLHOLES, an integer, 1 when unset or not a number.
int smallHolesSetting()
{
    const char* text = std::getenv("KOVATERM_STOPPROTSMALLHOLES");
    if (text == nullptr || *text == '\0')
        return 1;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end == text ? 1 : static_cast<int>(value);
}

} // namespace

int CMultithresholdSsb::DecodeGroove(Ssb& pattern, const wendrill_properties_t* props, GrooveSettings& s)
{
    static const char* const where = "CMultithresholdSsb::PerfoFlips_new";
    const int ml = maxlevel;
    const double startPct = props->start_percentage;
    const double solidPct = props->solid_pattern_percentage;
    const double protDist = props->protection_distance;
    const double stopOrig = props->stop_original_screen;
    s = GrooveSettings{};
    s.big = std::fabs(props->perfoexc) >= 40;
    const double holeArea = solidPct < 0 ? std::fabs(solidPct * 100) : pattern.getPixelsPerDot() * solidPct;
    if (s.big)
        s.solidLevel = 2;
    else if (solidPct < 0)
        s.solidLevel = roundAwayToInt(pattern.getLevelsPerPixel() * std::fabs(solidPct * 100));
    else
        s.solidLevel = static_cast<int>(pattern.getMaxlevel() * solidPct + 0.5);
    s.innerLevel = s.solidLevel;
    s.startLevel = static_cast<int>((ml - 1) * startPct + 0.5);
    s.startPct = startPct;
    s.openByPattern = solidPct >= 0;
    s.smallHoles = smallHolesSetting();
    const double ppd = pixels_per_dot;
    if (ppd <= 0)
        return SetError(where, -1, "Tile without dot cells (pixels per dot %g)", ppd);
    s.holeLevel = s.big ? ml : static_cast<int>((ppd - holeArea) * ml / ppd);

    const double shift = props->perfoshift;
    const int code = roundAwayToInt((shift - std::trunc(shift)) * 1000);
    s.densityFraction = (code / 10) / 100.0;
    s.exponent = code % 10 > 0 ? (code % 10) / 10.0 : 1;
    s.sync = std::trunc(shift) != 0;
    s.highLevel = ml;
    s.protDist = protDist;

    if (protDist > 99) {
        s.protDist = std::trunc(std::fmod(protDist, 100));
        s.hc = static_cast<int>(std::trunc(protDist)) / 100;
        if (s.hc < 10) {
            s.smallHoles = s.hc - 1;
        } else {
            s.mode = 3;
            s.openByPattern = false;
            s.smallHoles = 0;
            double f = (roundAwayToInt(startPct * 100000) % 1000) / 1000.0;
            s.startPct = startPct - f / 100;
            s.startLevel = static_cast<int>((ml - 1) * s.startPct + 0.5);
            s.limit = s.hc > 20 ? s.hc / 100.0 : 0;
            const double st = s.startPct;
            if (f > 0) {
                s.k = roundAwayToInt(f * 1000) % 10;
                f = f - s.k / 1000.0;
                const double absSolid = std::fabs(solidPct * 100);
                if (s.k == 0) {
                    s.mode = 3;
                } else if (s.k == 1) {
                    s.mode = 4;
                } else if (s.k == 2 || s.k == 3) {
                    s.mode = s.k == 2 ? 5 : 10;
                    if (AssignClusterIdx(nullptr, 0) != 0)
                        return AppendError(where, 0, "Error in AssignClusterIdx()");
                    s.clusterRange = roundAwayToInt(ml * f) - s.startLevel;
                    s.clusterMode = true;
                    if (s.k == 2) {
                        s.belowScale = s.hc / 10.0;
                    } else {
                        s.solidLevel = roundAwayToInt(pattern.getPixelsPerDot() - absSolid);
                        s.innerLevel = roundAwayToInt(pattern.getPixelsPerDot() - 2 * absSolid);
                    }
                } else {
                    s.mode = s.k <= 5 ? 11 : s.k == 6 ? 12 : s.k <= 8 ? 14 : 15;
                    s.clusterMode = s.k != 4;
                    const int n = s.k == 7 ? 3 : 2;
                    if (s.k == 5)
                        s.belowScale = (s.hc - 10) / 10.0;
                    if (f >= s.limit)
                        s.limit = f + 0.001;
                    s.exponent2 = s.hc < 21 ? s.hc - 10 : s.protDist - 3;
                    if (AssignClusterIdx(nullptr, 0) != 0)
                        return AppendError(where, 0, "Error in AssignClusterIdx()");
                    if (AssignHeighestPixelPerCluster(props, pattern, n) != 0)
                        return AppendError(where, 0, "Error in AssignHeighestPixelPerCluster()");
                    const double df = s.densityFraction;
                    const double rho = (df > 0 && df < 0.5) ? df * 10 : 1.6;
                    const double density = 1 - n * rho * rho * M_PI / ppd;
                    const double scaled =
                        df > 0.5 ? df : (density - st) * (std::min(stopOrig, 1.0) - st) / (1 - st) + st;
                    f = std::min(f, scaled);
                    s.clusterRange = roundAwayToInt(ml * f) - s.startLevel;
                    s.closeLevel = roundAwayToInt(ml * scaled);
                    ShowInfo(1, "F+ modulation density: %.1f%% %.1f%%(scaled)\n", density * 100, scaled * 100);
                    s.solidLevel = roundAwayToInt(pattern.getPixelsPerDot() - absSolid);
                    s.innerLevel = roundAwayToInt(pattern.getPixelsPerDot() - 2 * absSolid);
                }
            }
            const double g = s.mode >= 11 ? 0 : s.densityFraction;
            if (st >= g) {
                s.topFraction = 1;
                s.upperLevel = ml - 1;
            } else {
                s.topFraction = g;
                s.upperLevel = roundAwayToInt(ml * g) - 1;
            }
            if (s.protDist > 0) {
                const double r0 = half_period - s.protDist;
                s.c = std::sqrt(M_PI / 4) - std::sqrt(r0 * r0 * M_PI / ppd);
                if (st >= f) {
                    f = st;
                    s.a = 0;
                } else {
                    s.a = std::sqrt(f) - s.c > 0 ? (std::sqrt(f) - s.c) * (std::sqrt(f) - s.c) : 0;
                }
                s.lowLevel = roundAwayToInt(ml * f);
                double x = f >= s.limit ? s.topFraction - s.protDist * 0.015 : s.limit;
                s.highLevel = roundAwayToInt(ml * x);
                if (s.highLevel <= s.lowLevel) {
                    s.highLevel = s.lowLevel + 1;
                    x = static_cast<double>(s.highLevel) / ml;
                }
                s.b = std::sqrt(x) - s.c > 0 ? (std::sqrt(x) - s.c) * (std::sqrt(x) - s.c) : s.a;
            } else {
                s.a = s.b = 0;
                s.lowLevel = s.highLevel = roundAwayToInt(ml * st);
                if (f >= 0.4) {
                    s.topFraction = st;
                    s.upperLevel = s.lowLevel;
                } else if (f >= 0.3) {
                    s.mode = 4;
                }
            }
            s.f = f;
        }
    }
    if (!s.big && s.smallHoles == 1)
        s.holeLevel = static_cast<int>((ppd - holeArea) * ml / ppd);

    if (s.mode == 0 && startPct > 0) {
        s.mode = 1;
        const int c2 = roundAwayToInt(startPct * 10000) % 100;
        if (c2 > 0) {
            s.startPct = startPct - c2 / 10000.0;
            const double st = s.startPct;
            s.startLevel = static_cast<int>((ml - 1) * st + 0.5);
            s.touchLevel = roundAwayToInt(half_period * half_period * M_PI * levels_per_pixel);
            s.touchBase = roundAwayToInt(ml * 0.4);
            if (c2 == 20) {
                s.openByPattern = false;
                if (s.protDist > 0) {
                    s.holeLevel = ml;
                    s.protShrink = 0;
                } else {
                    s.protShrink = 1;
                }
            } else if (c2 == 10) {
                s.openByPattern = true;
            } else {
                s.openByPattern = false;
                s.protShrink = c2 / 10 - 1;
                s.u = c2 % 10;
                if (s.protDist > 0) {
                    s.touchLevel = roundAwayToInt(((1 - st) * s.protShrink * 0.125 + st) * ml);
                } else {
                    s.touchLevel = roundAwayToInt((s.protShrink * (1 - st) / 9 + st) * ml);
                    if (s.u >= 1) {
                        s.touchBase = static_cast<int>(std::floor((s.u / 10.0 * (1 - st) + st) * ml));
                        if (s.touchBase >= s.touchLevel)
                            s.touchBase = s.touchLevel - 1;
                    }
                }
            }
        }
    }
    return 0;
}

int CMultithresholdSsb::getMaxStepFromProtectionRange(int level, int row, int column, double radius, int shrinking,
                                                      int touchLevel, int smallHoles, int holeLevel)
{
    int result = level;
    const int R = static_cast<int>(radius + 0.99999);
    const int ml = maxlevel;
    for (int dy = -R; dy <= R; ++dy)
        for (int dx = -R; dx <= R; ++dx) {
            const int d2 = dy * dy + dx * dx;
            if (d2 == 0 || d2 > radius * radius)
                continue;
            const int v = thresholdAt(*this, row + dy, column + dx);
            if (v <= result)
                continue;
            bool protects = false;
            if (shrinking >= 1) {
                double q = radius;
                if (v > touchLevel)
                    q = std::max(1.0, (1 - static_cast<double>(v - touchLevel) / (ml - touchLevel)) * radius);
                protects = d2 <= q * q;
            } else if (smallHoles < 2) {
                protects = smallHoles != 1 || v < holeLevel;
            } else {
                protects = (pixels_per_dot - v * pixels_per_dot / ml) / smallHoles > d2;
            }
            if (protects)
                result = v;
        }
    return result;
}

int CMultithresholdSsb::PerfoFlips_new(Ssb& pattern, wendrill_properties_t* props)
{
    static const char* const where = "CMultithresholdSsb::PerfoFlips_new";
    if (props == nullptr || arrp == nullptr || pattern.Pixel(0, 0) == nullptr)
        return SetError(where, -1, "Perforation without record or pixel matrix");
    if (props->hastransition <= 0) {
        if (PerforateSolid(props->solid_pattern_percentage, static_cast<int>(std::trunc(props->perfoshift)), &pattern) !=
            0)
            return AppendError(where, 0, "Error in PerfoFlips_new()");
        return 0;
    }
    GrooveSettings s;
    if (DecodeGroove(pattern, props, s) != 0)
        return GetErrorNr();
    const int ml = maxlevel;
    const double stopOrig = props->stop_original_screen;
    if (!s.big) {
        if (pattern.getA() != m_A)
            return SetError(where, -1, "Difference in getA() values for perforation");
        if (pattern.getB() != m_B)
            return SetError(where, -1, "Difference in getB() values for perforation");
    }
    // Divisions of the level rules: refused before any flip is written.
    const bool shrinkingHoles = s.mode == 1 && s.protShrink >= 1;
    if (ml <= 0 || (s.protShrink >= 1 && ml - s.touchLevel == 0) ||
        (shrinkingHoles && (s.touchBase <= 0 || ml - s.touchBase == 0 || ml - s.startLevel == 0)) ||
        (stopOrig < 1 && 1 - s.startPct == 0))
        return SetError(where, -1, "Perforation levels leave an empty range (maxlevel %d)", ml);
    if (GetDebugLevel() > 3)
        std::printf("Perforating\n");
    if (arrf == nullptr && AllocateFlips() != 0)
        return AppendError(where, 0, "Error in AllocateFlips()");

    const int sv = roundAwayToInt(halfdia_v);
    const int sh = roundAwayToInt(halfdia_h);
    const bool prot = s.protDist > 0;
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const pixel& px = arrp[v][h];
            if (px.thr == -3)
                continue;
            const int pv = s.sync ? thresholdAt(pattern, v + sv, h + sh) : thresholdAt(pattern, v, h);
            int sl = s.startLevel;
            double st = s.startPct;
            double ratio = 1;
            if (s.clusterMode && px.clus >= 0 && sequence != nullptr && sequence[px.clus] >= 0 && nclus > 0) {
                ratio = static_cast<double>(sequence[px.clus]) / nclus;
                sl = static_cast<int>(std::floor(s.clusterRange * ratio)) + s.startLevel;
                if (stopOrig <= 0.99999)
                    st = static_cast<double>(sl) / ml;
            }
            int t = px.thr;
            if (t > sl && stopOrig <= 0.99999 && st != 1)
                t = roundAwayToInt((t - sl) * (stopOrig - st) / (1 - st)) + sl;
            const int t2 = (s.belowScale > 0 && t <= sl) ? roundAwayToInt(t * s.belowScale) : t;
            auto P = [&](int level) {
                return getMaxStepFromProtectionRange(level, v, h, s.protDist, s.protShrink, s.touchLevel, s.smallHoles,
                                                     s.holeLevel);
            };
            auto squeeze = [&](int x) {
                if (x > sl && stopOrig < 1)
                    return static_cast<int>((x - sl) * (stopOrig - s.startPct) / (1 - s.startPct) + 0.5) + sl;
                return x;
            };
            auto on = [&](int level) { UpdateFlips(v, h, level, 1); };
            auto off = [&](int level) { UpdateFlips(v, h, level, -1); };
            const bool hole = pv < s.solidLevel;
            const bool marked = px.height >= 1000;
            const double e0 = px.height - 1000.0;
            switch (s.mode) {
            case 0:
            case 1:
            case 3:
            case 4:
            case 5: {
                const int first = (t2 == t || t > sl) ? t : std::min(t2, sl);
                if (!hole) {
                    on(first);
                    break;
                }
                int base = std::max(sl, 0);
                int offLevel = base;
                bool protect = prot;
                int cap = -1;
                bool skipE = false;
                if (s.startPct > 0.001) {
                    if (s.openByPattern) {
                        const double share =
                            s.solidLevel > 0 ? std::min(1.0, static_cast<double>(pv) / s.solidLevel) : 1.0;
                        base += roundAwayToInt(share * (ml - sl - 1));
                    }
                    if (s.mode == 1 && s.protShrink >= 1) {
                        int o = 0;
                        if (prot)
                            o = std::min(roundAwayToInt((1 - s.u / 10.0) * (static_cast<double>(t) / ml) *
                                                        (ml - sl - 1)) +
                                             sl,
                                         ml);
                        else if (s.touchLevel <= sl)
                            o = roundAwayToInt((ml - sl - 1) * static_cast<double>(t) / ml) + sl;
                        else if (t > s.touchBase)
                            o = ml -
                                roundAwayToInt(static_cast<double>(ml - t) / (ml - s.touchBase) *
                                               (ml - s.touchLevel + 1)) -
                                1;
                        else
                            o = roundAwayToInt(static_cast<double>(t) / s.touchBase * (s.touchLevel - sl)) +
                                sl;
                        base = roundAwayToInt((ml * stopOrig - sl) * (o - sl) / (ml - sl)) + sl;
                    } else if (s.mode == 3 || s.mode == 4) {
                        const double x = static_cast<double>(t) / ml;
                        double fr = x;
                        if (s.mode == 3 && px.secondary >= 0)
                            fr = static_cast<double>(px.secondary) / ml;
                        int o = 0;
                        bool prOff = false;
                        if (x < s.a) {
                            o = roundAwayToInt(fr / s.a * (s.lowLevel - sl)) + sl;
                        } else if (x < s.b) {
                            o = roundAwayToInt((std::sqrt(x) + s.c) * (std::sqrt(x) + s.c) * ml);
                            prOff = prot;
                        } else if (x < s.topFraction) {
                            o = roundAwayToInt(std::pow((fr - s.b) / (s.topFraction - s.b), s.exponent) *
                                               (s.upperLevel - s.highLevel)) +
                                s.highLevel;
                            prOff = prot;
                        } else {
                            o = s.upperLevel;
                        }
                        if (stopOrig < 1)
                            o = roundAwayToInt((ml * stopOrig - sl) * (o - sl) / (ml - sl)) + sl;
                        if (prOff) {
                            cap = o;
                        } else {
                            base = o;
                            skipE = true;
                        }
                        protect = prOff;
                    }
                    offLevel = base;
                }
                if (!skipE && protect) {
                    int m = P(base);
                    if (cap > 0) {
                        if (m < s.lowLevel)
                            m = s.lowLevel;
                        else if (m > s.highLevel)
                            m = std::min(m, cap);
                    }
                    m = squeeze(m);
                    base = std::max(base, m);
                    offLevel = base;
                }
                if (t >= offLevel) {
                    if (UpdateFlips(v, h, ml, 1) != 0)
                        return AppendError(where, 0, "Error in UpdateFlips(11)");
                    break;
                }
                on(first);
                if (base < ml) {
                    off(base);
                    on(ml);
                }
                if (InError())
                    return AppendError(where, 0, "Error in UpdateFlips(10)");
                break;
            }
            case 10: {
                const int base = std::max(sl, 0);
                const int o = std::max(squeeze(P(base)), base);
                if (!hole) {
                    on(t);
                } else if (t < base) {
                    on(t);
                    off(pv < s.innerLevel ? base : o);
                    on(ml);
                } else {
                    on(ml);
                }
                break;
            }
            case 11:
            case 12: {
                const int tt = s.mode == 11 ? t2 : t;
                const int base = std::max(sl, 0);
                const int o = s.mode == 12 ? std::max(squeeze(P(base)), base) : 0;
                if (!hole) {
                    if (marked) {
                        if (tt < s.closeLevel) {
                            on(tt);
                            off(s.closeLevel);
                        }
                        on(std::min(static_cast<int>(std::trunc(e0 * (ml - s.closeLevel))) + s.closeLevel, ml - 1));
                    } else {
                        on(std::min(tt, s.closeLevel));
                    }
                } else if (s.mode == 11) {
                    if (t2 < sl) {
                        on(t2);
                        off(sl);
                    }
                    on(ml);
                } else if (t >= o) {
                    if (t < s.closeLevel) {
                        on(t);
                        off(s.closeLevel);
                    }
                    on(ml);
                } else if (t < base) {
                    on(t);
                    off(std::min(s.closeLevel, pv < s.innerLevel ? base : o));
                    on(ml);
                } else {
                    on(ml);
                }
                break;
            }
            case 14: {
                if (!hole) {
                    if (marked) {
                        const double e = s.exponent2 > 1 ? std::pow(e0, s.exponent2) : e0;
                        if (t < s.closeLevel) {
                            on(t);
                            off(s.closeLevel);
                        }
                        on(std::min(static_cast<int>(std::trunc((ml - s.closeLevel) * e)) + 1 + s.closeLevel, ml - 1));
                    } else {
                        on(std::min(t, s.closeLevel));
                    }
                } else if (pv < s.innerLevel) {
                    if (t < sl) {
                        on(t);
                        off(sl);
                    }
                    on(ml);
                } else {
                    if (t < s.closeLevel) {
                        const int hh = std::max(s.lowLevel, s.highLevel);
                        const int o = roundAwayToInt((s.closeLevel - hh) * ratio) + hh;
                        if (t < o) {
                            on(t);
                            off(o);
                        }
                    }
                    on(ml);
                }
                break;
            }
            default: { // 15
                if (!hole) {
                    on(t);
                } else if (t >= s.highLevel) {
                    on(ml);
                } else {
                    const int o = roundAwayToInt((s.highLevel - s.lowLevel) * ratio) + s.lowLevel;
                    if (t >= o) {
                        on(ml);
                    } else {
                        on(t);
                        off(o);
                        on(ml);
                    }
                }
                break;
            }
            }
        }
    return 0;
}

int CMultithresholdSsb::PerforateSolid(double fraction, int sync, Ssb* pattern)
{
    static const char* const where = "CMultithresholdSsb::PerforateSolid";
    if (pattern == nullptr || pattern->Pixel(0, 0) == nullptr || arrp == nullptr)
        return SetError(where, -1, "Perforation without pattern or pixel matrix");
    if (arrf == nullptr && ConvertToFlips() != 0)
        return AppendError(where, 0, "Error in ConvertToFlips()");
    const int ml = maxlevel;
    // The level is only compared with the pattern's thresholds, so it stays a whole number in a
    // double, which holds a share beyond every level as well.
    double level = roundAwayToDouble(pattern->getMaxlevel() * fraction);
    if (fraction < 0)
        level = roundAwayToDouble(std::fabs(fraction * 100) * pattern->getLevelsPerPixel());
    const int sv = roundAwayToInt(halfdia_v);
    const int sh = roundAwayToInt(halfdia_h);
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            flippix& cell = arrf[v][h];
            if (arrp[v][h].thr == -3 || cell.nflips <= 0)
                continue;
            int& last = cell.flips[cell.nflips - 1];
            const int pv = sync != 0 ? thresholdAt(*pattern, v + sv, h + sh) : thresholdAt(*pattern, v, h);
            if (pv < level) {
                if (last >= ml)
                    continue;
                if (last == ml - 1) {
                    last = ml;
                    continue;
                }
                for (int add : {ml - 1, ml}) {
                    if (Alloc4Flips(&cell) != 0)
                        return GetErrorNr();
                    cell.flips[cell.nflips++] = add;
                }
            } else if (last >= ml) {
                last = ml - 1;
            }
        }
    return 0;
}

int CMultithresholdSsb::PerfoFlips_microcell_solids(Ssb& pattern, int level, int sync)
{
    static const char* const where = "CMultithresholdSsb::PerfoFlips_microcell_solids";
    if (pattern.Pixel(0, 0) == nullptr || arrp == nullptr)
        return SetError(where, -1, "Perforation without pixel matrix");
    if (GetDebugLevel() > 3)
        std::printf("Perforating\n");
    if (arrf == nullptr && AllocateFlips() != 0)
        return AppendError(where, 0, "Error in AllocateFlips()");
    const int sv = roundAwayToInt(halfdia_v);
    const int sh = roundAwayToInt(halfdia_h);
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            if (arrp[v][h].thr == -3)
                continue;
            const int pv = sync != 0 ? thresholdAt(pattern, v + sv, h + sh) : thresholdAt(pattern, v, h);
            if (UpdateFlips_PerforateSolid(v, h, pv < level ? 1 : 0, maxlevel) != 0)
                return AppendError(where, 0, "Error in UpdateFlips(10)");
        }
    return 0;
}

int CMultithresholdSsb::UpdateFlips_PerforateSolid(int row, int column, int on, int level)
{
    flippix& cell = arrf[row][column];
    if (cell.nflips <= 0 || cell.nflips % 2 == 0)
        return SetError("CMultithresholdSsb::UpdateFlips_PerforateSolid", -1, "nflips even");
    const int n = cell.nflips;
    int& last = cell.flips[n - 1];
    if (on != 0) {
        if (last >= level)
            return 0;
        for (int add : {level - 1, level}) {
            if (Alloc4Flips(&cell) != 0)
                return AppendError("CMultithresholdSsb::UpdateFlips_PerforateSolid", 0, "Error in Alloc4Flips()");
            cell.flips[cell.nflips++] = add;
        }
        return 0;
    }
    if (last != level)
        return 0;
    if (n == 1)
        last = level - 1;
    else if (cell.flips[n - 2] >= level - 1)
        cell.nflips -= 2;
    else
        last = level - 1;
    return 0;
}

int CMultithresholdSsb::CalculatePerforantionRange(const wendrill_properties_t* props, int& startLevel, int& endLevel,
                                                   int& stopLevel)
{
    const int ml = maxlevel;
    const double sp = props->start_percentage;
    const double protDist = props->protection_distance;
    endLevel = ml + 10;
    stopLevel = 0;
    if (sp >= 0) {
        startLevel = static_cast<int>((ml - 1) * sp + 0.5);
        return 0;
    }
    startLevel = -1;
    if (sp > -0.0099) {
        const double r = half_period - std::fabs(sp * 100) * protDist;
        endLevel = roundAwayToInt(r * r * M_PI * levels_per_pixel);
        stopLevel = ml + 1;
    } else if (sp > -0.9999 && sp < -0.0101) {
        const double p = std::fabs(sp) * 100;
        const int i = static_cast<int>(p);
        const int j = static_cast<int>((p - std::trunc(p)) * 100);
        if (j > 0) {
            endLevel = roundAwayToInt((ml - 1) * j / 100.0);
        } else {
            const double r = half_period - protDist / 2;
            endLevel = roundAwayToInt(r * r * M_PI * levels_per_pixel);
        }
        stopLevel = i > j ? (i < 99 ? roundAwayToInt((ml - 1) * i / 100.0) : ml - 1) : ml + 1;
    }
    return 0;
}
