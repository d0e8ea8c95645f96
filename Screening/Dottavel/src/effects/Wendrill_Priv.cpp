// CWendrill_Priv: the record with its topic and sample keys, the pattern scheme, the slots of the
// effect contract, the mode tests and the description texts.
#include "Wendrill_Priv.h"
#include "EffectCommon.h"
#include "EffectRealValues.h"

#include <Dottavel/StringFormatter.h>
#include <Dottavel/Vindral.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

using Screening::CStringFormatter;

namespace {

// Whether the groove's values are ones it can use: codes are read from those only.
bool usableGrooveValues(const scrparams* record)
{
    return record != nullptr && EffectRealValues::FirstUnusable(*record, kEffectWendrill) == nullptr;
}

double sampleRealOrZero(const char* text)
{
    char* end = nullptr;
    const double d = NumberText::strtod(text, &end);
    if (end == text || !std::isfinite(d))
        return 0.0;
    return d;
}

// The rule for a record without "hastransition".
int defaultTransition(const wendrill_properties_t& p)
{
    return p.stop_original_screen > 0.99999 && p.start_percentage > 0.99999 ? 0 : 1;
}

} // namespace

int DecodePatternScheme(int code, int& kind, int& parameter)
{
    if (code < 0)
        return -1;
    static const int kTable[6][2] = {{1, 3}, {2, 3}, {2, 4}, {3, 0}, {4, 0}, {5, 0}};
    if (code <= 5) {
        kind = kTable[code][0];
        parameter = kTable[code][1];
        return 0;
    }
    if (code < 100)
        return -1;
    kind = code / 100;
    parameter = code % 100;
    return 0;
}

std::string GetMicrocellPatternName(int index, double v)
{
    if (v > 35) {
        if (v < 45)
            return "Platecell_patt4_s.csb";
        if (v < 55)
            return "Platecell_patt5_s.csb";
        if (v < 61)
            return "Platecell_patt6_s.csb";
        if (v < 66)
            return "Platecell_patt4_s_l.csb";
        if (v < 71)
            return "Platecell_patt5_s_l.csb";
        if (v < 76)
            return "Platecell_patt6_s_l.csb";
        if (v < 81)
            return "Platecell_patt6_s_c.csb";
        if (v < 86)
            return "Platecell_patt8_s_c.csb";
        if (v < 96)
            return "Platecell_patt4_s_c.csb";
        return "";
    }
    switch (index) {
    case 4:
        return "Platecell_patt4_s.csb";
    case 5:
        return "Platecell_patt5_s.csb";
    case 6:
        return "Platecell_patt6_s.csb";
    case 7:
        return "Platecell_patt4_s_c.csb";
    default:
        return "";
    }
}

CWendrill_Priv::CWendrill_Priv(const CQN_ErrorHandler* parent) : CEffect(parent)
{
}

CWendrill_Priv::~CWendrill_Priv()
{
    freeOldMatrix();
}

bool CWendrill_Priv::HasValidParams()
{
    return m_props != nullptr && m_props->pattern_shape >= 0 && m_props->pattern_scheme >= 0;
}

bool CWendrill_Priv::IsDirectEffect()
{
    return HasValidParams() && m_props->hastransition == 0;
}

bool CWendrill_Priv::HasConstrains()
{
    return HasValidParams() && m_props->hastransition == 1;
}

bool CWendrill_Priv::IsQORMode()
{
    return HasValidParams() && m_props->perfoexc < -86.0;
}

bool CWendrill_Priv::IsQORPlusMode()
{
    return IsQORMode() && std::fabs(m_props->perfoexc) >= 95.0;
}

bool CWendrill_Priv::HasAMTransition()
{
    int a = 0, b = 0, c = 0;
    double d = 1.0;
    return GetAMTransitionParams(a, b, c, d);
}

int CWendrill_Priv::highlightMindot() const
{
    return params != nullptr ? params->quillon.mindot : 0;
}

bool CWendrill_Priv::GetAMTransitionParams(int& a, int& b, int& c, double& d)
{
    if (m_props == nullptr || !usableGrooveValues(params))
        return false;
    const double p = m_props->start_percentage;
    a = static_cast<int>(p * 100);
    b = static_cast<int>(p * 10000 - a * 100.0);
    if (!IsQORPlusMode() || a < 1 || b < 1)
        return false;
    const int cc = static_cast<int>(m_props->stop_original_screen * 100);
    // A stop below 1 % leaves no room for an AM part.
    if (cc < 1)
        return false;
    c = cc;
    d = c / (b * 8.0);
    return true;
}

int CWendrill_Priv::GetAMMindotMode(int& n)
{
    n = 0;
    if (!IsQORPlusMode() || highlightMindot() < 1 || !usableGrooveValues(params))
        return 0;
    const int v = static_cast<int>(m_props->solid_pattern_percentage * 100);
    if (v == 0)
        return 0;
    n = std::abs(v % 10);
    return v > 0 ? 1 : 2;
}

int CWendrill_Priv::changeEffectToViewVersion(int)
{
    if (!HasValidParams())
        return 0;
    if (!IsQORPlusMode()) {
        Reset();
        return 0;
    }
    m_viewVersion = true;
    return 0;
}

void CWendrill_Priv::BindParameters()
{
    InvalidateScreen();
    m_props = params != nullptr ? &params->wendrill : nullptr;
    if (m_props != nullptr && DecodePatternScheme(m_props->pattern_scheme, m_kind, m_parameter) != 0)
        m_props->pattern_scheme = -1;
}

int CWendrill_Priv::SetDefaultValues()
{
    if (m_props == nullptr)
        return -1;
    wendrill_properties_t& p = *m_props;
    p.dot[0] = '\0';
    p.original_dot[0] = '\0';
    p.pattern_shape = -1;
    p.pattern_scheme = -1;
    p.stop_original_screen = 1.0;
    p.start_percentage = 0.0;
    p.solid_pattern_percentage = 0.0;
    p.protection_distance = 0.0;
    p.perfoshift = 1.0;
    p.perfoexc = -1.0;
    p.approximate_ruling = 0.0;
    p.approximate_angle = 0.0;
    p.resolution = 2540.0;
    p.hastransition = 0;
    return DecodePatternScheme(p.pattern_scheme, m_kind, m_parameter);
}

void CWendrill_Priv::SetDefaults()
{
    SetDefaultValues();
}

void CWendrill_Priv::Reset()
{
    SetDefaultValues();
}

int CWendrill_Priv::LoadSpecificEffectParams(scrinfo_handle* handle, const char* dot)
{
    static const char* const kWhere = "CWendrill_Priv::LoadSpecificEffectParams";
    Invalidate();
    if (m_props == nullptr)
        return SetError(kWhere, -1, "No valid screen effect parameter handler");
    const int status = scrinfo_get_wendrill_properties(handle, dot, m_props);
    if (DecodePatternScheme(m_props->pattern_scheme, m_kind, m_parameter) != 0)
        m_props->pattern_scheme = -1;
    if (status == 1 || status == 15)
        return 0;
    // A failed read reports 0 and keeps its reason in the handle: that reason is the code.
    int code = status;
    if (code == 0)
        code = handle != nullptr && scrinfo_get_error(handle) != 0 ? scrinfo_get_error(handle) : -1;
    return SetError(kWhere, code, "Error in scrinfo_get_wendrill_properties()");
}

int CWendrill_Priv::WriteSpecificEffectParams(rdb_db* handle, int parent)
{
    static const char* const kWhere = "CWendrill_Priv::WriteSpecificEffectParams";
    static const char* const kTopic = "WendrillScreen";
    if (!HasValidParams())
        return 0;
    const wendrill_properties_t& p = *m_props;
    using namespace EffectCommon;
    return WriteTopic(*this, kWhere, handle, parent, kTopic,
                      {
                          {"original dot", Text(p.original_dot, sizeof p.original_dot)},
                          {"pattern shape", Int(p.pattern_shape)},
                          {"perfoexc", Real(p.perfoexc)},
                          {"perfoshift", Real(p.perfoshift)},
                          {"pattern scheme", Int(p.pattern_scheme)},
                          {"approximate ruling", Real(p.approximate_ruling)},
                          {"approximate angle", Real(p.approximate_angle)},
                          {"resolution", Real(p.resolution)},
                          {"stop original screen", Real(p.stop_original_screen)},
                          {"start percentage", Real(p.start_percentage)},
                          {"solid pattern percentage", Real(p.solid_pattern_percentage)},
                          {"protection distance", Real(p.protection_distance)},
                          {"hastransition", Int(p.hastransition)},
                      });
}

int CWendrill_Priv::LoadSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double res)
{
    Reset();
    if (m_props == nullptr)
        return 0;
    wendrill_properties_t& p = *m_props;
    auto find = [&](const char* key) -> const char* {
        char* value = nullptr;
        if (!rdb_search(handle, topic, key, &value) || value == nullptr)
            return nullptr;
        return value;
    };
    const char* t = nullptr;
    if ((t = find("perfo_wendrill_dotshape")) != nullptr)
        EffectCommon::CopyText(p.dot, t);
    if ((t = find("perfo_wendrill_originaldot")) != nullptr)
        EffectCommon::CopyText(p.original_dot, t);
    if ((t = find("perfo_wendrill_perfoshape")) != nullptr)
        p.pattern_shape = EffectCommon::SampleInt(t);
    if ((t = find("perfo_wendrill_perfoscheme")) != nullptr)
        p.pattern_scheme = EffectCommon::SampleInt(t);
    if (DecodePatternScheme(p.pattern_scheme, m_kind, m_parameter) != 0)
        p.pattern_scheme = -1;
    struct RealKey {
        const char* key;
        double* field;
    };
    const RealKey reals[] = {{"perfo_wendrill_newrange", &p.stop_original_screen},
                             {"perfo_wendrill_perfomin", &p.start_percentage},
                             {"perfo_wendrill_perfothresh", &p.solid_pattern_percentage},
                             {"perfo_wendrill_perfodist", &p.protection_distance},
                             {"perfo_wendrill_perfoshift", &p.perfoshift},
                             {"perfo_wendrill_perfoexc", &p.perfoexc}};
    for (const RealKey& k : reals)
        if ((t = find(k.key)) != nullptr)
            *k.field = sampleRealOrZero(t);
    p.resolution = res;
    if ((t = find("perfo_wendrill_approx_ruling")) != nullptr)
        p.approximate_ruling = sampleRealOrZero(t);
    if ((t = find("perfo_wendrill_approx_angle")) != nullptr)
        p.approximate_angle = sampleRealOrZero(t);
    if ((t = find("perfo_wendrill_hastransition")) != nullptr)
        p.hastransition = EffectCommon::SampleInt(t);
    else
        p.hastransition = defaultTransition(p);
    return 0;
}

int CWendrill_Priv::WriteSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double)
{
    static const char* const kWhere = "CWendrill_Priv::WriteSpecificEffectParams_FromSample";
    if (m_props == nullptr)
        return SetError(kWhere, -1, "No valid screen effect parameter handler");
    const wendrill_properties_t& p = *m_props;
    using namespace EffectCommon;
    return WriteSampleKeys(*this, kWhere, handle, topic,
                           {
                               {"perfo_wendrill_dotshape", Text(p.dot, sizeof p.dot)},
                               {"perfo_wendrill_originaldot", Text(p.original_dot, sizeof p.original_dot)},
                               {"perfo_wendrill_perfoshape", Int(p.pattern_shape)},
                               {"perfo_wendrill_perfoscheme", Int(p.pattern_scheme)},
                               {"perfo_wendrill_newrange", Real(p.stop_original_screen)},
                               {"perfo_wendrill_perfomin", Real(p.start_percentage)},
                               {"perfo_wendrill_perfothresh", Real(p.solid_pattern_percentage)},
                               {"perfo_wendrill_perfodist", Real(p.protection_distance)},
                               {"perfo_wendrill_perfoshift", Real(p.perfoshift)},
                               {"perfo_wendrill_perfoexc", Real(p.perfoexc)},
                               {"perfo_wendrill_approx_angle", Real(p.approximate_angle)},
                               {"perfo_wendrill_approx_ruling", Real(p.approximate_ruling)},
                               {"perfo_wendrill_hastransition", Int(p.hastransition)},
                           });
}

int CWendrill_Priv::setOriginalScreenForEffect()
{
    if (applied_multiplier != required_multiplier && required_multiplier != 0) {
        m_M = m_M * applied_multiplier / required_multiplier;
        m_N = m_N * applied_multiplier / required_multiplier;
    }
    const wendrill_properties_t& p = *m_props;
    ShowInfo(1, "\tWendrill Scheme=%d, angle=%.1f (%.1f), ruling=%.1f (%.1f)\n", p.pattern_scheme, m_angle,
             p.approximate_angle, m_ruling, p.approximate_ruling);
    const int A = original->getA(), B = original->getB();
    ShowInfo(1, "\tSupercell: size=%d, copy_compl=%d\n", A * A + B * B, m_copyComplement);
    const int S = original->getMaxlevel();
    // The shares of the level range become levels of this tile: each must be a level it can hold.
    const EffectRealValues::TileScale tile{static_cast<double>(S), original->getLevelsPerPixel()};
    if (const EffectRealValues::Parameter* refused =
            EffectRealValues::FirstUnusable(*params, kEffectWendrill, &tile))
        return SetError("CWendrill_Priv::setOriginalScreenForEffect", -1, "%s",
                        EffectRealValues::RefusalText(*refused, *params).c_str());
    level_start = p.hastransition <= 0 ? S - 1 : static_cast<int>(std::floor(S * p.start_percentage)) - 1;
    level_end = S;
    return 0;
}

int CWendrill_Priv::GetWendrillResults(int& copyComplement, double& angle, double& ruling)
{
    static const char* const kWhere = "CWendrill_Priv::GetWendrillResults";
    if (!IsActive())
        return SetError(kWhere, -1, "No Wendrill active");
    if (VerifyQORQUELMEffect_WithAMTransition() != 0)
        return AppendError(kWhere, -1, "Error in VerifyQORQUELMEffect_WithAMTransition()");
    copyComplement = m_copyComplement;
    angle = m_angle;
    ruling = m_ruling;
    return 0;
}

int CWendrill_Priv::GetEffectInfo(const char* indent, int flags, double, std::string& text)
{
    text.clear();
    const char* in = indent != nullptr ? indent : "";
    if (flags == 4096) {
        if (!HasValidParams())
            return 0;
        const wendrill_properties_t& p = *m_props;
        if (p.hastransition < 1) {
            CStringFormatter::AppendFormat(text, "%sScreen with Perforations in solids only", in);
            return 1;
        }
        CStringFormatter::AppendFormat(text, "%sScreen with perforation in dots and solids:\n", in);
        CStringFormatter::AppendFormat(text, "%s\tPerforation starts at: %.2f%%\n", in,
                                       p.start_percentage * 100);
        // In whole pixels and hundreds as the integer division gives them, for any value shown.
        const double whole = std::trunc(p.protection_distance);
        const double mode = std::trunc(whole / 100) + 0.0;
        const double distance = (p.protection_distance > 99 ? std::fmod(whole, 100) : whole) + 0.0;
        CStringFormatter::AppendFormat(text, "%s\tProtection distance: %.0f pix", in, distance);
        if (p.protection_distance > 99 && mode != 0) {
            CStringFormatter::AppendFormat(text, "\n%s\tProtection mode: %.0f", in, mode);
            return 4;
        }
        return 3;
    }
    if (flags == 512) {
        if (!HasValidParams())
            return 0;
        const wendrill_properties_t& p = *m_props;
        int lines = 0;
        auto add = [&](const char* format, auto... values) {
            CStringFormatter::AppendFormat(text, format, in, values...);
            ++lines;
        };
        add("%s Wendrill Screen:\n");
        add("%s\t Original Dot:\t%s \n", p.original_dot);
        add("%s\t Perfo Shape:\t%d \n", p.pattern_shape);
        if (p.hastransition >= 1) {
            add("%s\t Original End:\t%.2f \n", p.stop_original_screen);
            add("%s\t Perfo Start:\t%.2f \n", p.start_percentage);
            add("%s\t Perfo End:\t%.2f \n", p.solid_pattern_percentage);
            add("%s\t Perfo Distance:\t%.2f \n", p.protection_distance);
            add("%s\t Perfo Shift:\t%.2f \n", p.perfoshift);
        } else {
            add("%s\t Transition:\t%s \n", "Only 100% solid");
        }
        add("%s\t Perfo Excentricity:\t%.2f \n", p.perfoexc);
        switch (m_kind) {
        case 1:
            add("%s\t Perfo Scheme:\t%dX ruling - same angle\n", m_parameter);
            break;
        case 2:
            add("%s\t Perfo Scheme:\t%dX ruling - angle close to 45\xC2\xB0\n ", m_parameter);
            break;
        case 3:
            if (m_parameter == 1 || m_parameter == 2) {
                add(m_parameter == 1 ? "%s\t Perfo Scheme:\tApproximate ruling same angle\n"
                                     : "%s\t Perfo Scheme:\tApproximate ruling angle close to 45o\n");
                add("%s\t Perfo Ruling:\t%.2f \n", p.approximate_ruling);
            } else {
                add("%s\t Perfo Scheme:\tApproximate ruling and angle\n");
                add("%s\t Perfo Ruling:\t%.2f \n", p.approximate_ruling);
                add("%s\t Perfo Angle:\t%.2f \n", p.approximate_angle);
            }
            add("%s\t Perfo Resolution:\t%.2f \n", p.resolution);
            break;
        case 4:
            add("%s\t Perfo Scheme:\tExact ruling and angle\n");
            add("%s\t Perfo Ruling:\t%.2f \n", p.approximate_ruling);
            add("%s\t Perfo Angle:\t%.2f \n", p.approximate_angle);
            add("%s\t Perfo Resolution:\t%.2f \n", p.resolution);
            break;
        case 5:
            add("%s\t Perfo Scheme:\tSolid Lines\n");
            add("%s\t Ruling:\t%.2f \n", p.approximate_ruling);
            add("%s\t Angle:\t%.2f \n", p.approximate_angle);
            add("%s\t Resolution:\t%.2f \n", p.resolution);
            break;
        default:
            add("%s\t Perfo Scheme:\t - Invalid -\n ");
            break;
        }
        return lines;
    }
    if (!IsActive())
        return 0;
    const wendrill_properties_t& p = *m_props;
    const bool special = p.perfoexc == -1.0 && p.perfoshift == 1.0 && p.pattern_shape == 18;
    if (p.hastransition >= 1) {
        if (special)
            CStringFormatter::AppendFormat(
                text, "Solid=Wendrill, Transition: OrigEnd=%.2f%%,WdrStart=%.2f%%,solid=%.2f%%,PR=%.2f,",
                p.stop_original_screen * 100, p.start_percentage * 100, p.solid_pattern_percentage * 100,
                p.protection_distance);
        else
            CStringFormatter::AppendFormat(
                text, "Solid=Wendrill,SH=%d,OE=%.2f,GS=%.2f,GE=%.2f,PR=%.2f,SH=%.2f,ECC=%.2f,",
                p.pattern_shape, p.stop_original_screen * 100, p.start_percentage * 100,
                p.solid_pattern_percentage * 100, p.protection_distance, p.perfoshift, p.perfoexc);
    } else if (special) {
        CStringFormatter::AppendFormat(text, "Solid=Wendrill, No Transition, solid=%.2f%%,",
                                       p.solid_pattern_percentage * 100);
    } else {
        CStringFormatter::AppendFormat(text, "Solid=Wendrill,SH=%d,No Transition, PR=%.0f,SH=%.2f,ECC=%.2f,",
                                       p.pattern_shape, p.protection_distance, p.perfoshift, p.perfoexc);
    }
    switch (m_kind) {
    case 1:
        CStringFormatter::AppendFormat(text, "SC=%dX", m_parameter);
        break;
    case 2:
        CStringFormatter::AppendFormat(text, "SC=45\xC2\xB0-%dX", m_parameter);
        break;
    case 3:
        if (m_parameter == 1)
            CStringFormatter::AppendFormat(text, "SC=App SameAngle-%.0flpi", p.approximate_ruling);
        else if (m_parameter == 2)
            CStringFormatter::AppendFormat(text,
                                           "SC=App 45\xC2\xB0"
                                           "Angle-%.0flpi",
                                           p.approximate_ruling);
        else
            CStringFormatter::AppendFormat(text, "SC=App %.0f\xC2\xB0-%.0flpi", p.approximate_angle,
                                           p.approximate_ruling);
        break;
    case 4:
        CStringFormatter::AppendFormat(text, "SC=Exa %.0f\xC2\xB0-%.0flpi", p.approximate_angle,
                                       p.approximate_ruling);
        break;
    case 5:
        CStringFormatter::AppendFormat(text, "SC=Sol %.0f\xC2\xB0-%.0flpi", p.approximate_angle,
                                       p.approximate_ruling);
        break;
    default:
        break;
    }
    return 1;
}
