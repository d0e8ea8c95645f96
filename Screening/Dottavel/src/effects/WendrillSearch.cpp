// CWendrill_Priv: the lattice of the perforation screen on the original tile. Whole multiples of
// the original lattice, approximate rulings and angles among its Gaussian-integer refinements,
// exact rulings and angles on a repeated tile, and solid lines along an axis or a diagonal.
#include "Wendrill_Priv.h"
#include "EffectCommon.h"

#include "../utilities/Rounding.h"

#include <Dottavel/Lattice.h>
#include <Dottavel/Vindral.h>
#include <NumberText/NumberText.h>

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

double angleError(double a, double b)
{
    double e = std::fabs(std::fmod(a - b, 180.0));
    return e > 90 ? 180 - e : e;
}

} // namespace

int CWendrill_Priv::CalcRequiredTileChanges(Vindral* screen, int rot, int mir, double ruling, int& multiplier,
                                            int&)
{
    static const char* const kWhere = "CWendrill_Priv::CalcRequiredTileChanges";
    if (screen == nullptr)
        return SetError(kWhere, -1, "Invalid Original Screen handle");
    if (m_props == nullptr)
        return SetError(kWhere, -1, "No valid screen effect parameter handler");
    setOriginalScreenData(screen, rot, mir, ruling, 1);
    m_M = screen->getM();
    m_N = screen->getN();
    m_copyComplement = 0;
    int mult = 1;
    if (m_kind <= 3) {
        if (GetWendrillParams_approx_AngleRuling() != 0)
            return AppendError(kWhere, 0, "Error in GetWendrillParams_approx_AngleRuling()");
    } else if (m_kind == 4) {
        if (GetWendrillParams_exact_AngleRuling(mult) != 0)
            return AppendError(kWhere, 0, "Error in GetWendrillParams_exact_AngleRuling()");
    } else if (m_kind == 5) {
        if (GetWendrillParams_SolidLines(mult) != 0)
            return AppendError(kWhere, 0, "Error in GetWendrillParams_SolidLines()");
    }
    required_multiplier = mult;
    multiplier = mult;
    return 0;
}

int CWendrill_Priv::GetWendrillParams_approx_AngleRuling()
{
    static const char* const kWhere = "CWendrill_Priv::GetWendrillParams_approx_AngleRuling";
    const int debug = GetDebugLevel();
    const wendrill_properties_t& p = *m_props;
    const advanced_parameters_t& adv = params->advanced;
    const int A = original->getA(), B = original->getB();
    const int M0 = m_M, N0 = m_N;
    double angle = 0, R = 0, ruling = 0;
    int k = 0;
    bool multiple = false;
    if (m_kind == 1) {
        k = m_parameter;
        multiple = true;
    } else if (m_kind == 3 && m_parameter == 1) {
        const double f = ruling4000 > 0 ? p.approximate_ruling / ruling4000 : 0;
        // A multiple beyond any tile would overflow the lattice.
        if (!(std::fabs(f) * (std::abs(M0) + std::abs(N0)) < 1e6))
            return SetError(kWhere, -1, "%s: Illegal ruling (%.1f)", kWhere, p.approximate_ruling);
        k = static_cast<int>(roundAwayToLong(f));
        multiple = true;
    } else if (m_kind == 2) {
        angle = 45.0;
        ruling = m_parameter * ruling4000;
        R = 4000.0;
    } else if (m_kind == 3 && m_parameter == 2) {
        angle = 45.0;
        ruling = p.approximate_ruling;
        R = p.resolution;
    } else if (m_kind == 3 || m_kind == 5) {
        angle = p.approximate_angle;
        ruling = p.approximate_ruling;
        R = p.resolution;
    } else {
        return SetError(kWhere, -1, "%s: Patternscheme %d not allowed", kWhere, p.pattern_scheme);
    }
    int bestM = 0, bestN = 0;
    if (multiple) {
        bestM = k * M0;
        bestN = k * N0;
    } else {
        if (adv.follow_chain == 0)
            angle = Ssb::NormaliseAngle(angle - 90, 360);
        double tileAngle = angle;
        if (adv.copy_compl_angles_approx > 0 && (rotation != 0 || mirror != 0)) {
            tileAngle = Ssb::invAngleAfterTileRotation(angle, rotation, mirror, 180);
            if (rotation != 0)
                m_copyComplement = 1;
        }
        ShowInfo(1, "\t=>Screen Angle nominal=%.1f, in tile=%.1f, Ruling=%.1f, copy compl=%d\n",
                 nominal_angle, screen_angle, ruling4000, m_copyComplement);
        ShowInfo(1, "\t=>Requested wendrill Angle nominal=%.1f, in tile=%.1f, Ruling=%.1f at %.0f PPI\n",
                 angle, tileAngle, ruling, R);
        const double alpha = Ssb::NormaliseAngle(tileAngle, 90);
        const double w = ruling * 10 / 180;
        const double theta0 = std::atan2(static_cast<double>(B), static_cast<double>(A));
        const double side = std::sqrt(static_cast<double>(A) * A + static_cast<double>(B) * B);
        double best = 1e9;
        bool found = false;
        for (int l = 0; l <= 14; ++l)
            for (int kk = 0; kk <= 14; ++kk) {
                if (l == 0 && kk == 0)
                    continue;
                const int m = l * M0 + kk * N0;
                const int n = l * N0 - kk * M0;
                const double ac =
                    (theta0 - std::atan2(static_cast<double>(m), static_cast<double>(n))) * 180 / kPi;
                const double rc =
                    side > 0 ? R * std::sqrt(static_cast<double>(m) * m + static_cast<double>(n) * n) / side
                             : 0;
                if (adv.prevent_close_to_45 != 0) {
                    const double t = std::fabs(std::fmod(ac, 45.0));
                    const double D = adv.distance_from_45_deg;
                    if ((t < D && t > 0.001) || (t > 45 - D && t < 44.999)) {
                        if (debug > 2)
                            EffectCommon::DebugLine("Angle too close to 0/45/90: %.1f\n", ac);
                        continue;
                    }
                }
                const double e = angleError(ac, alpha);
                const double score = e * e * w + (rc - ruling) * (rc - ruling);
                if (score < best) {
                    best = score;
                    bestM = m;
                    bestN = n;
                    found = true;
                    if (debug > 1)
                        EffectCommon::DebugLine(
                            "DBG: diff2=%.1f angle=%.1f (diff=%.1f), ruling=%.1f (diff=%.1f), k=%d l=%d\n",
                            score, ac, e, rc, rc - ruling, kk, l);
                } else if (debug > 2) {
                    EffectCommon::DebugLine("DBG: diff2=%.1f angle=%.1f (diff=%.1f), ruling=%.1f (diff=%.1f), k=%d l=%d\n",
                              score, ac, e, rc, rc - ruling, kk, l);
                }
            }
        // Every candidate lay too close to an axis or a diagonal: there is no lattice to take.
        if (!found)
            return SetError(kWhere, -1,
                            "%s: No perforation screen found: every candidate too close to 0/45/90", kWhere);
        if (debug > 1)
            EffectCommon::DebugLine("DBG: \t scheme=%d, req. tile angle=%.1f, ruling=%.1f, copy_complemt_angl=%d\n",
                      p.pattern_scheme, tileAngle, ruling, m_copyComplement);
    }
    m_M = bestM;
    m_N = bestN;
    m_ruling = Ssb::Calculate_Ruling(A, B, m_M, m_N, 4000);
    m_angle =
        Ssb::AngleAfterTileRotation(Ssb::Calculate_ScreenAngle(A, B, m_M, m_N, 180), rotation, mirror, 180);
    if (debug > 1)
        EffectCommon::DebugLine("DBG: \t => results Angle=%.1f Ruling=%.1f M=%d (old=%d) N=%d (old=%d)\n", m_angle,
                  m_ruling, m_M, M0, m_N, N0);
    ShowInfo(1, "\t=>results Angle=%.1f Ruling=%.1f M=%d (old=%d) N=%d (old=%d)\n", m_angle, m_ruling, m_M,
             M0, m_N, N0);
    return 0;
}

int CWendrill_Priv::GetWendrillParams_calc_exact_AngleRuling(double angle, double ruling, int& copyComplement,
                                                             int& repeat, int& M, int& N, double& angleResult,
                                                             double& rulingResult)
{
    static const char* const kWhere = "CWendrill_Priv::GetWendrillParams_calc_exact_AngleRuling";
    const int debug = GetDebugLevel();
    const double R = m_props->resolution;
    if (!(R >= 1.0))
        return SetError(kWhere, -1, "%s: Illegal output resolution (%.1f)", kWhere, R);
    const int A = original->getA(), B = original->getB();
    // Without a tile the supercell never grows and the search would not end.
    if (A == 0 && B == 0)
        return SetError(kWhere, -1, "%s: Illegal original tile (A=0, B=0)", kWhere);
    const advanced_parameters_t& adv = params->advanced;
    const double limit = adv.max_super_size_cell_pix > 0 ? adv.max_super_size_cell_pix : 1000000.0;
    const double angleFault = adv.max_angle_fault_deg > 0.001 ? adv.max_angle_fault_deg : 0.5;
    const double rulingFault = adv.max_ruling_fault_lpi > 0.001 ? adv.max_ruling_fault_lpi : 1.0;
    if (adv.follow_chain == 0)
        angle = Ssb::NormaliseAngle(angle - 90, 360);
    copyComplement = 0;
    double tileAngle = angle;
    if (adv.copy_compl_angles_exact > 0 && (rotation != 0 || mirror != 0)) {
        tileAngle = Ssb::invAngleAfterTileRotation(angle, rotation, mirror, 180);
        copyComplement = 1;
    }
    ShowInfo(1, "\t=>Screen Angle nominal=%.1f, in tile=%.1f, Ruling=%.1f, copy compl=%d\n", nominal_angle,
             screen_angle, ruling4000, copyComplement);
    ShowInfo(1, "\t=>Requested wendrill Angle nominal=%.1f, in tile=%.1f, Ruling=%.1f at %.0f PPI\n", angle,
             tileAngle, ruling, R);
    ShowInfo(1, "\t=>Max. SupercellSize=%d, Angle fault=%.1f, ruling fault=%.1f\n", static_cast<int>(limit),
             angleFault, rulingFault);
    const double theta0 = std::atan2(static_cast<double>(B), static_cast<double>(A));
    const double phi = theta0 - (tileAngle - 180) * kPi / 180;
    const double L = std::sqrt(static_cast<double>(A) * A + static_cast<double>(B) * B);
    const double area = static_cast<double>(A) * A + static_cast<double>(B) * B;
    double m = 0, k = 0, r = 0, a = 0;
    int n = 0;
    for (n = 1;; ++n) {
        const double x = n * ruling * L;
        // A lattice beyond any tile: the ruling cannot be met.
        if (!(std::fabs(x / R) < 1e8))
            return SetError(kWhere, -1, "%s: Illegal ruling (%.1f)", kWhere, ruling);
        m = static_cast<double>(roundAwayToLong(x * std::sin(phi) / R));
        k = static_cast<double>(roundAwayToLong(x * std::cos(phi) / R));
        r = std::sqrt(m * m + k * k) * R / (n * L);
        a = (theta0 - std::atan2(m, k)) * 180 / kPi;
        const double e = angleError(a, tileAngle - 180);
        const double size = static_cast<double>(n) * n * area;
        if (debug > 1)
            EffectCommon::DebugLine("DBG: => repeat=%d, M=%.0f, N=%.0f, pattern angle=%.1f,ruling=%.1f, supercsize=%.0f\n",
                      n, m, k, a, r, size);
        if ((e <= angleFault && r - ruling <= rulingFault) || size > limit)
            break;
    }
    M = static_cast<int>(m);
    N = static_cast<int>(k);
    repeat = n;
    rulingResult = r;
    angleResult = Ssb::AngleAfterTileRotation(a, rotation, mirror, 180);
    return 0;
}

int CWendrill_Priv::GetWendrillParams_exact_AngleRuling(int& repeat)
{
    static const char* const kWhere = "CWendrill_Priv::GetWendrillParams_exact_AngleRuling";
    if (GetDebugLevel() > 1)
        EffectCommon::DebugLine("DBG [%s]:\n", kWhere);
    const int oldM = m_M, oldN = m_N;
    int M = 0, N = 0, copy = 0;
    double angle = 0, ruling = 0;
    if (GetWendrillParams_calc_exact_AngleRuling(m_props->approximate_angle, m_props->approximate_ruling,
                                                 copy, repeat, M, N, angle, ruling) != 0)
        return AppendError(kWhere, 0, "Error in GetWendrillParams_calc_exact_AngleRuling()");
    m_copyComplement = copy;
    m_M = M;
    m_N = N;
    m_angle = angle;
    m_ruling = ruling;
    ShowInfo(1, "\t=>results Angle=%.1f Ruling=%.1f M=%d (old=%d) N=%d (old=%d)\n", m_angle, m_ruling, m_M,
             oldM, m_N, oldN);
    return 0;
}

int CWendrill_Priv::GetWendrillParams_SolidLines(int& multiplier)
{
    static const char* const kWhere = "CWendrill_Priv::GetWendrillParams_SolidLines";
    const int debug = GetDebugLevel();
    const wendrill_properties_t& p = *m_props;
    const advanced_parameters_t& adv = params->advanced;
    multiplier = 1;
    double alpha = Ssb::NormaliseAngle(p.approximate_angle, 360);
    if (adv.follow_chain == 0)
        alpha = Ssb::NormaliseAngle(alpha - 90, 360);
    double tileAngle = alpha;
    if (adv.copy_compl_angles_approx > 0 && (rotation != 0 || mirror != 0)) {
        tileAngle = Ssb::invAngleAfterTileRotation(alpha, rotation, mirror, 180);
        if (rotation != 0)
            m_copyComplement = 1;
    }
    const int q = static_cast<int>(roundAwayToLong(tileAngle / 45));
    const double rest = std::fmod(tileAngle, 45.0);
    const double D = adv.distance_from_45_deg;
    if (D <= rest && rest <= 45 - D)
        return GetWendrillParams_approx_AngleRuling();

    const double R = p.resolution;
    // A ruling of 0 or less has no period to meet.
    if (!(p.approximate_ruling > 0) || !(R > 0))
        return SetError(kWhere, -1, "%s: Illegal ruling (%.1f) or resolution (%.1f)", kWhere,
                        p.approximate_ruling, R);
    const int A = original->getA(), B = original->getB();
    const double area = static_cast<double>(A) * A + static_cast<double>(B) * B;
    if (area <= 0)
        return SetError(kWhere, -1, "%s: Illegal original tile (A=0, B=0)", kWhere);
    const double P = R / p.approximate_ruling;
    if (!(P < 1e6))
        return SetError(kWhere, -1, "%s: Illegal ruling (%.1f) or resolution (%.1f)", kWhere,
                        p.approximate_ruling, R);
    const double limit = adv.max_super_size_cell_pix > 0 ? adv.max_super_size_cell_pix : 1000000.0;
    ShowInfo(1, "\t=>Screen Angle nominal=%.1f, in tile=%.1f, Ruling=%.1f, copy compl=%d\n", nominal_angle,
             screen_angle, ruling4000, m_copyComplement);
    ShowInfo(1, "\t=>Requested wendrill Angle nominal=%.1f, in tile=%.1f, Ruling=%.1f at %.0f PPI\n", alpha,
             tileAngle, p.approximate_ruling, R);
    ShowInfo(1, "\t=>Max. SupercellSize=%d\n", static_cast<int>(limit));

    const int h = q / 2;
    int dx = 0, dy = 0, g = 1;
    double f = 1, thetaS = 0;
    if (q % 2 == 0) {
        g = A != 0 && B != 0 ? std::abs(gcd_m(A, B)) : (B != 0 ? B : A);
        if (h % 2 == 0) {
            dx = A / g;
            dy = B / g;
            thetaS = 0;
        } else {
            dx = -B / g;
            dy = A / g;
            thetaS = 90;
        }
    } else {
        f = std::sqrt(2.0);
        g = std::abs(A) == std::abs(B) ? std::abs(A) : std::abs(gcd_m(A + B, A - B));
        if (h % 2 == 0) {
            dx = (A + B) / g;
            dy = (B - A) / g;
            thetaS = 45;
        } else {
            dx = (A - B) / g;
            dy = (A + B) / g;
            thetaS = -45;
        }
    }
    double best = DBL_MAX;
    const double sideLimit = std::sqrt(limit / area);
    for (int k = 1;; ++k) {
        // Past this k no duplicate stays within the limit: every later k either skips or ends.
        if (roundAwayToLong(sideLimit / (static_cast<double>(k) / g)) <= 0 && k > g)
            break;
        const int M = k * dy, N = k * dx;
        const int c = gcd_m(g, k);
        long d = roundAwayToLong(f * P * c / g);
        long duplicate = d * (k / c);
        if (duplicate < 1)
            continue;
        if (static_cast<double>(duplicate) * duplicate * area > limit) {
            d = roundAwayToLong(sideLimit / (k / c));
            if (d <= 0)
                break;
            duplicate = d * (k / c);
        }
        const double period = d * (static_cast<double>(g) / c) / f;
        const double error = std::fabs(period - P);
        if (debug > 1)
            EffectCommon::DebugLine("=>k=%d, M=%d, N=%d, duplicate=%ld, DeltaPeriod=%.1f, Ruling=%.1f\n", k, M, N,
                      duplicate, error, R / period);
        if (error < best) {
            best = error;
            m_M = M;
            m_N = N;
            multiplier = static_cast<int>(duplicate);
            m_ruling = R / period;
            if (best < 1e-6)
                break;
        }
    }
    m_angle = Ssb::AngleAfterTileRotation(thetaS, rotation, mirror, 180);
    ShowInfo(1, "\t=>results Angle=%.1f Ruling=%.1f M=%d (old=%d) N=%d (old=%d)\n", m_angle, m_ruling, m_M,
             original->getM(), m_N, original->getN());
    return 0;
}

int CWendrill_Priv::calculateRequiredTileMultiplierForSeamless()
{
    if (!HasValidParams())
        return 0;
    if (m_kind != 4 && m_kind != 5)
        return 1;
    // Without a ruling there is no period to repeat.
    if (!(std::fabs(m_props->approximate_ruling) > 0))
        return 1;
    const double t = m_props->approximate_angle * kPi / 180;
    const double k =
        (std::fabs(std::sin(t)) + std::fabs(std::cos(t))) * m_props->resolution / m_props->approximate_ruling;
    // No tile repeats more than a million times.
    if (!(std::fabs(k) < 1e6))
        return 1000000;
    return static_cast<int>(roundAwayToLong(k));
}
