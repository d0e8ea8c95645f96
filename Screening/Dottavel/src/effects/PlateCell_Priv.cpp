// CPlateCell_Priv: pattern information, required tile changes, the replacement screen search,
// applying the solid perforation, texts and parameter input and output.
#include "PlateCell_Priv.h"
#include "../utilities/Rounding.h"
#include "EffectCommon.h"

#include <Dottavel/CsbHeader.h>
#include <Dottavel/HeightFunction.h>
#include <Dottavel/Lattice.h>
#include <Dottavel/PlateCell.h>
#include <Dottavel/StringFormatter.h>
#include <Dottavel/Vindral.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using Screening::CStringFormatter;

namespace {

void copyPattern(platecell_properties_t& p, const char* text)
{
    std::strncpy(p.pattern, text, sizeof p.pattern - 1);
    p.pattern[sizeof p.pattern - 1] = '\0';
}

} // namespace

CPlateCell_Priv::CPlateCell_Priv(const CQN_ErrorHandler* parent) : CEffect(parent) {}

CPlateCell_Priv::~CPlateCell_Priv()
{
    m_loadedPath.clear();
}

bool CPlateCell_Priv::IsPlainPatternName(const char* name)
{
    return name != nullptr && std::strchr(name, '/') == nullptr && std::strchr(name, '\\') == nullptr &&
           std::strstr(name, "..") == nullptr;
}

bool CPlateCell_Priv::HasValidParams()
{
    return m_props != nullptr && m_props->pattern[0] != '\0' && IsPlainPatternName(m_props->pattern);
}

void CPlateCell_Priv::BindParameters()
{
    InvalidateScreen();
    m_props = params != nullptr ? &params->platecell : nullptr;
    loadPatternInfo();
}

void CPlateCell_Priv::SetDefaults()
{
    if (m_props == nullptr)
        return;
    copyPattern(*m_props, kDefaultPattern);
    m_props->pattern_shift = 0;
}

void CPlateCell_Priv::Reset()
{
    if (m_props != nullptr)
        m_props->pattern[0] = '\0';
}

void CPlateCell_Priv::clearPatternInfo()
{
    m_loadedPath.clear();
    m_patternAngle = m_patternRuling = m_replacementAngle = m_replacementRuling = -1;
    m_A = m_B = m_M = m_N = 0;
    m_copyComplement = 0;
    m_pixelsPerCell = 0;
    m_effectiveThreshold = 0;
}

int CPlateCell_Priv::loadPatternInfo()
{
    static const char* const kWhere = "CPlateCell_Priv::loadPatternInfo";
    if (!HasValidParams()) {
        clearPatternInfo();
        // A name that leads out of the pattern folder is refused, not loaded.
        if (m_props != nullptr && m_props->pattern[0] != '\0')
            return SetError(kWhere, -1, "Invalid PlateCell pattern name '%s': not a file of the pattern folder",
                            m_props->pattern);
        return 0;
    }
    const std::string path = GetPlateCellPatternFolder() + m_props->pattern;
    if (CStringFormatter::EqualIgnoreCase(path, m_loadedPath))
        return GetErrorNr();
    Vindral tile(this);
    csbheader header{};
    if (tile.LoadCsbHeader(path.c_str(), header) != 0) {
        SetError(kWhere, tile, 0);
        return AppendError(kWhere, 0, "Error in perfoSsb.LoadCsbHeader()");
    }
    if (tile.InWarning()) {
        SetWarning(kWhere, tile, 0);
        AppendWarning(kWhere, 0, "Warning in perfoSsb.LoadCsbHeader()");
    }
    m_A = header.A;
    m_B = header.B;
    m_M = header.M;
    m_N = header.N;
    m_patternAngle = tile.Calculate_ScreenAngle360(0);
    m_patternRuling = Ssb::Calculate_Ruling(m_A, m_B, m_M, m_N, 4000.0);
    const double dots = static_cast<double>(m_M) * m_M + static_cast<double>(m_N) * m_N;
    m_pixelsPerCell = dots > 0 ? (static_cast<double>(m_A) * m_A + static_cast<double>(m_B) * m_B) / dots : 1.0;
    m_loadedPath = path;
    return 0;
}

double CPlateCell_Priv::realRuling() const
{
    const double r = original->getRuling();
    if (r > 0)
        return r;
    // A tile whose ruling was never computed: the ruling of its lattice at its resolution.
    const double res = original->getResolution() > 0 ? original->getResolution() : 4000.0;
    return Ssb::Calculate_Ruling(original->getA(), original->getB(), original->getM(), original->getN(), res);
}

int CPlateCell_Priv::CalcRequiredTileChanges(Vindral* screen, int rot, int mir, double ruling, int& multiplier, int&)
{
    static const char* const kWhere = "CPlateCell_Priv::CalcRequiredTileChanges";
    if (screen == nullptr)
        return SetError(kWhere, -1, "Invalid original screen handle");
    if (m_props == nullptr)
        return SetError(kWhere, -1, "No valid screen effect parameter handler");
    m_copyComplement = 0;
    required_multiplier = -1;
    setOriginalScreenData(screen, rot, mir, ruling, 1);
    loadPatternInfo();
    m_effectiveThreshold = m_props->pattern_threshold;
    m_replacementAngle = m_patternAngle;
    m_replacementRuling = m_patternRuling;
    int second = 0;
    if (m_props->pattern_shift >= 2) {
        required_multiplier = 1;
        second = 1;
        m_seamlessMultiplier = 1;
        if (GetPlateCellParams_approx_AngleRuling(m_patternAngle, m_patternRuling, 4000.0) != 0)
            return AppendError(kWhere, 0, "Error in GetPlateCellParams_approx_AngleRuling()");
        const double S = m_pixelsPerCell;
        if (S > 0)
            m_effectiveThreshold = std::max(1.0, S - 2 * std::sqrt(S)) * m_props->pattern_threshold / S;
    } else {
        if (CalcTileMultipliers() != 0)
            return AppendError(kWhere, 0, "Error in CalcTileMultipliers()");
        const int A = screen->getA(), B = screen->getB();
        const int g0 = A != 0 && B != 0 ? gcd_m(A, B) : A + B;
        second = g0 / std::max(gcd_m(g0, calcTileRepeatLength(m_A, m_B)), 1);
    }
    if (GetDebugLevel() > 1)
        EffectCommon::DebugLine("Final Tile Properties: A=%d, B=%d, Mult=%d %d\n", screen->getA(), screen->getB(),
                  required_multiplier, second);
    multiplier = required_multiplier;
    return GetErrorNr();
}

int CPlateCell_Priv::CalcTileMultipliers()
{
    const int A = original->getA(), B = original->getB();
    const int r = calcTileRepeatLength(m_A, m_B);
    const int g0 = A != 0 && B != 0 ? gcd_m(A, B) : A + B;
    const int g = gcd_m(g0, r);
    if (g <= 0)
        return SetError("CPlateCell_Priv::CalcTileMultipliers", -1,
                        "Invalid original screen or platecell pattern properties: tile A=%d B=%d, patt=%d", A, B, r);
    m_seamlessMultiplier = r / g;
    required_multiplier = (r / g) * applied_multiplier;
    return 0;
}

int CPlateCell_Priv::calculateRequiredTileMultiplierForSeamless() const
{
    if (m_props == nullptr || m_props->pattern[0] == '\0')
        return 1;
    return m_seamlessMultiplier;
}

int CPlateCell_Priv::GetPlateCellParams_approx_AngleRuling(double alpha, double R, double rho)
{
    static const char* const kWhere = "CPlateCell_Priv::GetPlateCellParams_approx_AngleRuling";
    const int debug = GetDebugLevel();
    if (debug > 1)
        EffectCommon::DebugLine("DBG [%s]:\n", kWhere);
    const Vindral& o = *original;
    const double real = realRuling();
    const int f = real > 0 && R / real > 5.0 ? 2 : 1;
    const int A = o.getA() / f, B = o.getB() / f, M0 = o.getM() / f, N0 = o.getN() / f;
    if (A == 0 && B == 0)
        return SetError(kWhere, -1, "Invalid original screen for the PlateCell replacement screen");
    const advanced_parameters_t& adv = params->advanced;
    if (adv.follow_chain == 0)
        alpha = Ssb::NormaliseAngle(alpha - 90, 360);
    double tau = alpha;
    if (adv.copy_compl_angles_approx > 0 && (rotation != 0 || mirror != 0)) {
        tau = Ssb::invAngleAfterTileRotation(alpha, rotation, mirror, 180);
        if (rotation != 0)
            m_copyComplement = 1;
    }
    ShowInfo(1, "\t=>Screen Angle nominal=%.1f, in tile=%.1f, Ruling=%.1f, copy compl=%d\n", nominal_angle,
             screen_angle, ruling4000, m_copyComplement);
    ShowInfo(1, "\t=>Requested wendrill Angle nominal=%.1f, in tile=%.1f, Ruling=%.1f at %.0f PPI\n", alpha, tau, R,
             rho);

    const double t = Ssb::NormaliseAngle(tau, 90);
    const double beta = std::atan2(static_cast<double>(B), static_cast<double>(A));
    const double w = R * 10 / 180;
    const double side = std::sqrt(static_cast<double>(A) * A + static_cast<double>(B) * B);
    double best = 1e9;
    int bestM = 0, bestN = 0;
    for (int k = 0; k <= 14; ++k)
        for (int l = 0; l <= 14; ++l) {
            if (k == 0 && l == 0)
                continue;
            const int Mc = k * M0 + l * N0;
            const int Nc = k * N0 - l * M0;
            const double d = (beta - std::atan2(static_cast<double>(Mc), static_cast<double>(Nc))) * 180 / kPi;
            const double r = std::sqrt(static_cast<double>(Mc) * Mc + static_cast<double>(Nc) * Nc) * rho / side;
            if (adv.prevent_close_to_45 != 0) {
                const double a = std::fabs(std::fmod(d, 45.0));
                const double L = adv.distance_from_45_deg;
                if ((a < L && a > 0.001) || (a > 45 - L && a < 44.999)) {
                    if (debug > 2)
                        EffectCommon::DebugLine("Angle too close to 0/45/90: %.1f\n", d);
                    continue;
                }
            }
            double e = std::fabs(std::fmod(d - t, 180.0));
            if (e > 90)
                e = 180 - e;
            const double cost = e * e * w + (r - R) * (r - R);
            if (cost < best) {
                best = cost;
                bestM = Mc;
                bestN = Nc;
                if (debug > 1)
                    EffectCommon::DebugLine("DBG: diff2=%.1f angle=%.1f (diff=%.1f), ruling=%.1f (diff=%.1f), k=%d l=%d\n", cost, d,
                              e, r, r - R, l, k);
            } else if (debug > 2) {
                EffectCommon::DebugLine("DBG: diff2=%.1f angle=%.1f (diff=%.1f), ruling=%.1f (diff=%.1f), k=%d l=%d\n", cost, d, e,
                          r, r - R, l, k);
            }
        }
    if (bestM == 0 && bestN == 0)
        return SetError(kWhere, -1, "No PlateCell replacement screen found");
    m_replacementRuling = Ssb::Calculate_Ruling(A, B, bestM, bestN, 4000.0);
    const double found = Ssb::Calculate_ScreenAngle(A, B, bestM, bestN, 180);
    if (debug > 1) {
        EffectCommon::DebugLine("DBG: \t req. tile angle=%.1f, ruling=%.1f, copy_complemt_angl=%d\n", t, R, m_copyComplement);
        EffectCommon::DebugLine("DBG: \t => results Angle=%.1f Ruling=%.1f M=%d (old=%d) N=%d (old=%d)\n", found,
                  m_replacementRuling, m_M, M0, m_N, N0);
    }
    m_M = bestM * f;
    m_N = bestN * f;
    m_replacementAngle = Ssb::AngleAfterTileRotation(found, rotation, mirror, 180);
    ShowInfo(1, "\t=>results Angle=%.1f Ruling=%.1f M=%d (old=%d) N=%d (old=%d)\n", m_replacementAngle,
             m_replacementRuling, m_M, M0, m_N, N0);
    return 0;
}

int CPlateCell_Priv::setOriginalScreenForEffect()
{
    level_start = original->getMaxlevel() - 1;
    level_end = original->getMaxlevel();
    if (required_multiplier >= 2 && required_multiplier != applied_multiplier &&
        gcd_m(required_multiplier, applied_multiplier) < required_multiplier)
        required_multiplier = -1;
    return 0;
}

int CPlateCell_Priv::GetPlateCellResults(int& multiplier, int& copyComplement, double& angle, double& ruling) const
{
    multiplier = required_multiplier;
    copyComplement = m_copyComplement;
    angle = m_replacementAngle;
    ruling = m_replacementRuling;
    return 0;
}

int CPlateCell_Priv::ApplySpecificEffect()
{
    static const char* const kWhere = "CPlateCell_Priv::ApplySpecificEffect";
    if (!IsActive())
        return SetError(kWhere, -1, "PlateCell not active");
    ShowInfo(2, "Applying PlateCell...\n");
    Vindral& o = *original;
    o.setEffectFlag(1);
    Vindral perfo(this);
    auto fail = [&](CQN_ErrorHandler& source, const char* message) {
        SetError(kWhere, source, 0);
        return AppendError(kWhere, 0, message);
    };
    auto warn = [&](CQN_ErrorHandler& source, const std::string& message) {
        if (!source.InWarning())
            return;
        SetWarning(kWhere, source, 0);
        AppendWarning(kWhere, 0, message.c_str(), true);
    };
    if (m_props->pattern_shift >= 2) {
        int M2 = 0, N2 = 0, turned = 0;
        Vindral::CheckMNParameters(m_M, m_N, &M2, &N2, &turned);
        int g = gcd_m(gcd_m(o.getA(), o.getB()), gcd_m(M2, N2));
        if (g <= 0)
            g = 1;
        std::string screen;
        CStringFormatter::Format(screen, "=>Screen %.0fo %.0fLPI", o.getAngle(), realRuling());
        perfo.Init(o.getA() / g, o.getB() / g, M2 / g, N2 / g, o.getMaxlevel(), 1);
        if (perfo.InError())
            return fail(perfo, "Error in perfoSsb.Init()");
        warn(perfo, screen);
        ShapeOptions shape;
        StepBalOptions steps;
        perfo.FillWithStandardHeight(0, &shape, &steps, 2, 3, -1);
        if (perfo.InError())
            return fail(perfo, "Error in FillWithStandardHeight.Init()");
        CStringFormatter::AppendFormat(screen, " at %.0fPPI", o.getResolution());
        warn(perfo, screen);
        if (g > 1 && perfo.Duplicate(g, 1) != 0)
            return fail(perfo, "Error in perfoSsb.Duplicate()");
    } else {
        csbheader header{};
        if (perfo.LoadCsb(m_loadedPath.c_str(), header, 0, 1, nullptr) != 0)
            return fail(perfo, "Error in perfoSsb.LoadCsb()");
        warn(perfo, "Warning in perfoSsb.LoadCsb()");
        if (perfo.Invert() != 0)
            return fail(perfo, "Error in perfoSsb.Invert()");
        if (required_multiplier < 0)
            ShowInfo(0, "Warning: PLateCell not seamless for screen %.0fo - %.0fLPI.\n", nominal_angle,
                     nominal_ruling * resolution / 4000);
        if (perfo.FullTransform(0, 0, rotation, mirror, 0) != 0)
            return fail(perfo, "Error in perfoSsb.FullTransform()");
    }
    if (o.PerforateSolid(m_effectiveThreshold, m_props->pattern_shift, &perfo) != 0)
        return fail(o, "Error in m_pscreen->PerforateSolid()");
    return GetErrorNr();
}

int CPlateCell_Priv::GetEffectInfo(const char* indent, int flags, double, std::string& text)
{
    text.clear();
    const char* in = indent != nullptr ? indent : "";
    if ((flags == 4096 || flags == 512) && HasValidParams()) {
        const platecell_properties_t& p = *m_props;
        const bool plain = flags == 4096;
        const char* i = plain ? in : "";
        CStringFormatter::AppendFormat(text, plain ? "%sScreen with PlateCell perforation in solids:\n" : "%s Platecell:\n",
                                       i);
        CStringFormatter::AppendFormat(text, plain ? "%s\tPattern: %s\n" : "%s\t Pattern:\t%s\n", i, p.pattern);
        CStringFormatter::AppendFormat(text, plain ? "%s\tThreshold: %.0f%%\n" : "%s\t Threshold:\t%.0f%%\n", i,
                                       p.pattern_threshold * 100);
        CStringFormatter::AppendFormat(text, plain ? "%s\tRepeat: %.0fo, %.0fLPI\n" : "%s\t Repeat: \t%.0fo, %.0fLPI\n",
                                       i, m_patternAngle, m_patternRuling);
        CStringFormatter::AppendFormat(text, plain ? "%s\tShift: %d" : "%s\t Shift: \t%d", i, p.pattern_shift);
        if (p.pattern_shift < 2)
            return 5;
        if (IsActive())
            CStringFormatter::AppendFormat(text,
                                           plain ? "\n%s\tReplaced by screen: %.0fo, %.0fLPI"
                                                 : "\n%s\t Replaced by screen: %.0fo, %.0fLPI",
                                           i, m_replacementAngle, m_replacementRuling);
        else
            CStringFormatter::AppendFormat(text, plain ? "\n%s\tReplaced by screen" : "\n%s\t Replaced by screen", i);
        return 6;
    }
    if (IsActive()) {
        CStringFormatter::Format(text, "Solid=Platecell,Pattern=%s", m_props->pattern);
        return 1;
    }
    return 0;
}

int CPlateCell_Priv::LoadSpecificEffectParams(scrinfo_handle* handle, const char* dot)
{
    return EffectCommon::LoadRecord(*this, "CPlateCell_Priv::LoadSpecificEffectParams", handle, dot, m_props,
                                    scrinfo_get_platecell_properties, "scrinfo_get_platecell_properties", 18);
}

int CPlateCell_Priv::WriteSpecificEffectParams(rdb_db* handle, int parent)
{
    static const char* const kWhere = "CPlateCell_Priv::WriteSpecificEffectParams";
    if (!HasValidParams())
        return 0;
    const platecell_properties_t& p = *m_props;
    using namespace EffectCommon;
    return WriteTopic(*this, kWhere, handle, parent, "PlateCell",
                      {{"pattern", Text(p.pattern, sizeof p.pattern)},
                       {"pattern_threshold", Real(p.pattern_threshold)},
                       {"pattern_shift", Int(p.pattern_shift)}});
}

int CPlateCell_Priv::LoadSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double)
{
    Reset();
    if (m_props == nullptr)
        return 0;
    char* value = nullptr;
    if (rdb_search(handle, topic, "perfo_platecell_pattern", &value) && value != nullptr)
        copyPattern(*m_props, value);
    EffectCommon::ReadSampleReal(handle, topic, "perfo_platecell_threshold", m_props->pattern_threshold);
    EffectCommon::ReadSampleInt(handle, topic, "perfo_platecell_shift", m_props->pattern_shift);
    return 0;
}

int CPlateCell_Priv::WriteSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double)
{
    static const char* const kWhere = "CPlateCell_Priv::WriteSpecificEffectParams_FromSample";
    if (m_props == nullptr)
        return SetError(kWhere, -1, "No valid screen effect parameter handler");
    const platecell_properties_t& p = *m_props;
    using namespace EffectCommon;
    return WriteSampleKeys(*this, kWhere, handle, topic,
                           {{"perfo_platecell_pattern", Text(p.pattern, sizeof p.pattern), nullptr, true},
                            {"perfo_platecell_threshold", Real(p.pattern_threshold)},
                            {"perfo_platecell_shift", Int(p.pattern_shift)}});
}
