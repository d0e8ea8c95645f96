// The 64-value parameter vector of a catalogue record: encoding a screen-parameter record and an
// output filter into it, decoding it back, and its readable text.
#include <Dottavel/EffectParameters.h>
#include <Dottavel/Filter.h>
#include <Dottavel/PlateCell.h>
#include <Dottavel/ScreenGenDB_Priv.h>

#include <NumberText/NumberText.h>
#include <PressCurves/CorvaneCurveParameters.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int kSize = screengendatarecord::kNumParameters;
enum Tag { kTagCode = 3, kTagInt = 1, kTagReal = 2 };

// Values from a stored vector: integers by truncation, stopped at the int limits; a value that is
// not a finite number reads as 0.
int asInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

double asReal(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// Section length, code included; 0 for a code outside the table.
int sectionLength(int code)
{
    switch (code) {
    case 1:
        return 5;
    case 2:
        return 5;
    case 102:
        return 10;
    case 51:
        return 2;
    case 151:
        return 6;
    case 3:
        return 5;
    case 103:
        return 8;
    case 4:
    case 61:
        return 9;
    case 104:
        return 13;
    case 5:
        return 4;
    case 11:
        return 14;
    case 12:
        return 5;
    case 13:
        return 5;
    case 113:
        return 9;
    default:
        return 0;
    }
}

// Effect index of a section for the skip mask; -1 for sections of no effect.
int effectIndex(int code)
{
    switch (code % 100) {
    case 1:
        return kEffectConcentric;
    case 2:
    case 51:
        return kEffectTavernel;
    case 3:
        return kEffectCellCenter;
    case 4:
    case 61:
        return kEffectWendrill;
    case 5:
        return kEffectPlateCell;
    default:
        return -1;
    }
}

bool near(double a, double b)
{
    return std::fabs(a - b) < 0.0001;
}

template <size_t N> void setParameterText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text.c_str(), N - 1);
}

// One section as the encoder builds it.
struct Section {
    std::vector<double> values;
    std::vector<int> tags;
    void add(double v, int tag)
    {
        values.push_back(v);
        tags.push_back(tag);
    }
};

// A value of a section with its tag.
struct Value {
    double value;
    int tag;
};
Value integerValue(int v)
{
    return {static_cast<double>(v), kTagInt};
}
Value real(double v)
{
    return {v, kTagReal};
}

// A section: its code (plus 100 when extended), its values and, when extended, the extra ones.
Section section(int code, bool extended, std::initializer_list<Value> values, std::initializer_list<Value> extra = {})
{
    Section s;
    s.add(extended ? code + 100 : code, kTagCode);
    for (const Value& v : values)
        s.add(v.value, v.tag);
    if (extended) {
        for (const Value& v : extra)
            s.add(v.value, v.tag);
    }
    return s;
}

bool advancedDiffers(const advanced_parameters_t& a)
{
    advanced_parameters_t d;
    std::memset(&d, 0, sizeof d);
    scrinfo_get_default_advanced_parameters(&d);
    return a.prevent_close_to_45 != d.prevent_close_to_45 ||
           a.distance_from_45_deg != d.distance_from_45_deg || a.follow_chain != d.follow_chain ||
           a.copy_compl_angles_approx != d.copy_compl_angles_approx ||
           a.copy_compl_angles_exact != d.copy_compl_angles_exact ||
           a.screen_ends_at_pattern_start != d.screen_ends_at_pattern_start ||
           a.min_super_size_cell_pix != d.min_super_size_cell_pix ||
           a.max_super_size_cell_pix != d.max_super_size_cell_pix ||
           a.min_super_size_cell_dot != d.min_super_size_cell_dot ||
           a.max_super_size_cell_dot != d.max_super_size_cell_dot ||
           a.max_angle_fault_deg != d.max_angle_fault_deg ||
           a.max_ruling_fault_lpi != d.max_ruling_fault_lpi || a.output_max_level != d.output_max_level ||
           std::strncmp(a.curve, d.curve, sizeof a.curve) != 0;
}

// The text of a fixed-size field: up to its first NUL, or the whole field.
template <size_t N> std::string fieldText(const char (&field)[N])
{
    return std::string(field, ::strnlen(field, N));
}

// Walks the sections of a vector: calls visit(code, values) for each section of the table whose
// values lie inside the vector, and invalid() for each value that starts no known section.
template <typename Visit, typename Invalid> void walk(const double* v, Visit visit, Invalid invalid)
{
    int pos = 0;
    while (pos < kSize) {
        if (!(v[pos] >= 1.0))
            break;
        const int code = asInt(v[pos]);
        const int length = sectionLength(code);
        if (length == 0) {
            invalid();
            ++pos;
            continue;
        }
        if (pos + length > kSize)
            break; // the vector ends inside the section
        visit(code, v + pos + 1);
        pos += length;
    }
}

void invalidType()
{
    std::fputs("INVALID Parameter Type\n", stdout);
    std::fflush(stdout);
}

} // namespace

int CScreenGenDB::ScreenParams2ScreenGenDBParameters(const scrparams* params, const CFilter& filter,
                                                     screengendatarecord* record, int* typeTags)
{
    if (record == nullptr)
        return 0;
    for (double& v : record->parameters)
        v = 0.0;
    if (typeTags != nullptr)
        std::memset(typeTags, 0, sizeof(int) * kSize);
    if (params == nullptr)
        return 0;

    const quillon_properties_t& q = params->quillon;
    const wendrill_properties_t& w = params->wendrill;
    const cellcenter_properties_t& c = params->cellcenter;
    std::vector<Section> sections;
    std::string dot;

    if (q.mindot > 0) {
        const bool plain = q.progressive_h == 3 && q.dist_h == -7.0 && q.rulingdep == 0 &&
                           q.microlight_distance == 0 && q.reposition_nb == 0;
        sections.push_back(section(2, !plain,
                                   {integerValue(q.mindot), integerValue(q.microlight_size),
                                    integerValue(q.scafpixels_h), real(q.sclevel / 1000.0)},
                                   {integerValue(q.progressive_h), real(q.dist_h), integerValue(q.rulingdep),
                                    integerValue(q.reposition_nb), integerValue(q.microlight_distance)}));
        dot = fieldText(q.original_dot);
    }
    if (q.minhole > 0) {
        const bool plain =
            q.progressive_s == 2 && q.dist_s == 0.0 && q.rulingdep_s == 0 && q.scafpixels_s == 0;
        sections.push_back(section(51, !plain, {integerValue(q.minhole)},
                                   {integerValue(q.progressive_s), real(q.dist_s),
                                    integerValue(q.rulingdep_s), integerValue(q.scafpixels_s)}));
        dot = fieldText(q.original_dot);
    }
    if (c.ruling_multi > 0) {
        const bool extended = c.start_size > 0 || c.end_point < 1.0 || c.quanta_end > 0;
        sections.push_back(section(3, extended,
                                   {integerValue(c.ruling_multi), real(c.start_point), real(c.end_size),
                                    integerValue(c.perforate_solid)},
                                   {real(c.start_size), real(c.end_point), real(c.quanta_end)}));
    }
    const std::string pattern = fieldText(params->platecell.pattern);
    if (!pattern.empty()) {
        const int position = FindPlateCellPatternIndex(pattern);
        if (position != -1)
            sections.push_back(section(5, false,
                                       {integerValue(position), integerValue(params->platecell.pattern_shift),
                                        real(params->platecell.pattern_threshold)}));
    }
    if (w.pattern_shape >= 0 && w.pattern_scheme >= 0) {
        const bool plain = w.stop_original_screen >= 1.0 && near(w.perfoshift, 1.0) &&
                           (near(w.perfoexc, -1.0) || near(w.perfoexc, -0.01)) && near(w.resolution, 4000.0);
        sections.push_back(section(
            4, !plain,
            {integerValue(w.pattern_shape), integerValue(w.pattern_scheme), real(w.start_percentage),
             real(w.solid_pattern_percentage), real(w.protection_distance), real(w.approximate_ruling),
             real(w.approximate_angle), integerValue(w.hastransition)},
            {real(w.stop_original_screen), real(w.perfoshift), real(w.perfoexc), real(w.resolution)}));
        dot = fieldText(w.original_dot);
    }
    const concentric_properties_t& k = params->concentric;
    if (k.ring_thickness_pix > 0 && k.space_thickness_pix >= 0)
        sections.push_back(section(1, false,
                                   {real(k.ring_thickness_pix), real(k.space_thickness_pix),
                                    integerValue(k.grade), integerValue(k.pixel_area_lin)}));
    const advanced_parameters_t& a = params->advanced;
    if (advancedDiffers(a)) {
        sections.push_back(section(
            11, false,
            {integerValue(a.prevent_close_to_45), real(a.distance_from_45_deg), integerValue(a.follow_chain),
             integerValue(a.copy_compl_angles_approx), integerValue(a.copy_compl_angles_exact),
             integerValue(a.screen_ends_at_pattern_start), integerValue(a.min_super_size_cell_pix),
             integerValue(a.max_super_size_cell_pix), integerValue(a.min_super_size_cell_dot),
             integerValue(a.max_super_size_cell_dot), real(a.max_angle_fault_deg),
             real(a.max_ruling_fault_lpi), integerValue(a.output_max_level)}));
        const std::string curve = fieldText(a.curve);
        if (curve.size() >= 2) {
            CorvaneCurveParameters press(5.0, 85.0);
            if (press.SetCorvaneParameters(curve.c_str()) == 0 && press.defined && press.errorState == 0) {
                const bool flexible = press.isCVAdvanced();
                double k0 = 0, k100 = 1;
                int hs = 0, ss = 0;
                if (flexible)
                    press.GetCVAdvancedParameters(k0, hs, k100, ss);
                sections.push_back(
                    section(13, flexible,
                            {integerValue(static_cast<unsigned char>(press.letter)),
                             integerValue(press.number), real(press.minimum), real(press.maximum)},
                            {real(k0), integerValue(hs), real(k100), integerValue(ss)}));
            }
        }
    }
    if (!filter.IsFilterOff())
        sections.push_back(section(12, false,
                                   {integerValue(filter.OffsetAngleAllowed() ? 1 : 0),
                                    integerValue(filter.FlexoAngleAllowed() ? 1 : 0),
                                    real(filter.GetMinRuling()), real(filter.GetMaxRuling())}));

    // Every section present and extended needs 74 values: the set is cut before the first
    // section that does not fit.
    int count = 0;
    for (const Section& s : sections) {
        if (count + static_cast<int>(s.values.size()) > kSize) {
            std::printf(
                "WARNING: Screen parameters need more than %d values; sections from code %d on are not "
                "stored\n",
                kSize, static_cast<int>(s.values[0]));
            std::fflush(stdout);
            break;
        }
        for (size_t i = 0; i < s.values.size(); ++i, ++count) {
            record->parameters[count] = s.values[i];
            if (typeTags != nullptr)
                typeTags[count] = s.tags[i];
        }
    }
    if (!dot.empty())
        setParameterText(record->basicDotCode, dot);
    return count;
}

int CScreenGenDB::ScreenGenDBParameters2ScreenParams(const screengendatarecord* record, scrparams* params,
                                                     CFilter& filter, unsigned skipMask, int keep)
{
    if (record == nullptr || params == nullptr)
        return 0;
    if (keep == 0) {
        std::memset(params, 0, sizeof *params);
        params->wendrill.pattern_shape = -1;
        scrinfo_get_default_advanced_parameters(&params->advanced);
    }
    quillon_properties_t& q = params->quillon;
    wendrill_properties_t& w = params->wendrill;
    cellcenter_properties_t& c = params->cellcenter;
    advanced_parameters_t& a = params->advanced;
    const std::string dot = fieldText(record->basicDotCode);

    walk(
        record->parameters,
        [&](int code, const double* v) {
            const int effect = effectIndex(code);
            const bool extended = code > 99;
            if (effect >= 0 && effect < 32 && (skipMask & (1u << effect)) != 0) {
                if (code % 100 == 2)
                    q.minval = 0;
                else if (code % 100 == 51)
                    q.minvalholes = 0;
                return;
            }
            switch (code % 100) {
            case 1:
                params->concentric.ring_thickness_pix = asReal(v[0]);
                params->concentric.space_thickness_pix = asReal(v[1]);
                params->concentric.grade = asInt(v[2]);
                params->concentric.pixel_area_lin = asInt(v[3]);
                break;
            case 2:
                q.mindot = asInt(v[0]);
                q.microlight_size = asInt(v[1]);
                q.scafpixels_h = asInt(v[2]);
                q.sclevel = asInt(asReal(v[3]) * 1000.0);
                q.progressive_h = extended ? asInt(v[4]) : 3;
                q.dist_h = extended ? asReal(v[5]) : -7.0;
                q.rulingdep = extended ? asInt(v[6]) : 0;
                q.reposition_nb = extended ? asInt(v[7]) : 0;
                q.microlight_distance = extended ? asInt(v[8]) : 0;
                q.minval = 0;
                setParameterText(q.original_dot, dot);
                break;
            case 51:
                q.minhole = asInt(v[0]);
                q.progressive_s = extended ? asInt(v[1]) : 2;
                q.dist_s = extended ? asReal(v[2]) : 0.0;
                q.rulingdep_s = extended ? asInt(v[3]) : 0;
                q.scafpixels_s = extended ? asInt(v[4]) : 0;
                q.minvalholes = 0;
                setParameterText(q.original_dot, dot);
                break;
            case 3:
                c.ruling_multi = asInt(v[0]);
                c.start_point = asReal(v[1]);
                c.end_size = asReal(v[2]);
                c.perforate_solid = asInt(v[3]);
                c.start_size = extended ? asReal(v[4]) : 0.0;
                c.end_point = extended ? asReal(v[5]) : 1.0;
                c.quanta_end = extended ? asReal(v[6]) : 0.0;
                break;
            case 4:
            case 61:
                w.pattern_shape = asInt(v[0]);
                w.pattern_scheme = asInt(v[1]);
                w.start_percentage = asReal(v[2]);
                w.solid_pattern_percentage = asReal(v[3]);
                w.protection_distance = asReal(v[4]);
                w.approximate_ruling = asReal(v[5]);
                w.approximate_angle = asReal(v[6]);
                w.hastransition = asInt(v[7]);
                w.stop_original_screen = extended ? asReal(v[8]) : 1.0;
                w.perfoshift = extended ? asReal(v[9]) : 1.0;
                w.perfoexc = extended ? asReal(v[10]) : -1.0;
                w.resolution = extended ? asReal(v[11]) : 4000.0;
                setParameterText(w.original_dot, dot);
                break;
            case 5: {
                const int position = asInt(v[0]);
                const std::string name = GetPlateCellPatternName(position);
                if (name.empty()) {
                    std::printf("WARNING: No PlateCell pattern at position %d\n", position);
                    std::fflush(stdout);
                }
                setParameterText(params->platecell.pattern, name);
                params->platecell.pattern_shift = asInt(v[1]);
                params->platecell.pattern_threshold = asReal(v[2]);
                break;
            }
            case 11:
                a.prevent_close_to_45 = asInt(v[0]);
                a.distance_from_45_deg = asReal(v[1]);
                a.follow_chain = asInt(v[2]);
                a.copy_compl_angles_approx = asInt(v[3]);
                a.copy_compl_angles_exact = asInt(v[4]);
                a.screen_ends_at_pattern_start = asInt(v[5]);
                a.min_super_size_cell_pix = asInt(v[6]);
                a.max_super_size_cell_pix = asInt(v[7]);
                a.min_super_size_cell_dot = asInt(v[8]);
                a.max_super_size_cell_dot = asInt(v[9]);
                a.max_angle_fault_deg = asReal(v[10]);
                a.max_ruling_fault_lpi = asReal(v[11]);
                a.output_max_level = asInt(v[12]);
                break;
            case 12:
                filter.SetFilterUnion(
                    CFilter(asInt(v[0]) != 0, asInt(v[1]) != 0, asReal(v[2]), asReal(v[3])));
                break;
            case 13: {
                CorvaneCurveParameters press(5.0, 85.0);
                press.SetCorvaneParameters(static_cast<char>(asInt(v[0]) & 0xFF), asInt(v[1]), asReal(v[2]),
                                           asReal(v[3]));
                if (extended)
                    press.SetCVAdvancedParameters(asReal(v[4]), asInt(v[5]), asReal(v[6]), asInt(v[7]));
                setParameterText(a.curve, press.toString());
                break;
            }
            default:
                break;
            }
        },
        invalidType);
    return 0;
}

void CScreenGenDB_Priv::ParametersText(const screengendatarecord& record, CFilter& filter, int detail,
                                       std::string& text)
{
    using NumberText::format;
    filter.SetFilterOff();
    text.clear();
    const bool values = detail >= 1;
    walk(
        record.parameters,
        [&](int code, const double* v) {
            const bool extended = code > 99;
            switch (code % 100) {
            case 1:
                text += values ? format("(Concentric) R=%.1f, S=%.1f, G=%d, PA=%d\n", asReal(v[0]),
                                        asReal(v[1]), asInt(v[2]), asInt(v[3]))
                               : "Concentric Screen\n";
                break;
            case 2:
                if (!values) {
                    text += "Enhanced Highlights\n";
                    break;
                }
                text += format("(QT) TP=%d, EP=%d, SD=%d, Bump=%.1f\n", asInt(v[0]), asInt(v[1]), asInt(v[2]),
                               asReal(v[3]) * 100.0);
                if (extended)
                    text += format("(QT) Extra: TransType=%d, Repos=%.1f, RulingDep.=%d, Printable Dot=%d, "
                                   "Linearize=%d\n",
                                   asInt(v[4]), asReal(v[5]), asInt(v[6]), asInt(v[7]), asInt(v[8]));
                break;
            case 51:
                if (!values) {
                    text += "Enhanced Highlights\n";
                    break;
                }
                text += format("(CV) TP=%d\n", asInt(v[0]));
                if (extended)
                    text += format("(QT) Extra: TransType=%d, Repos=%.1f, RulingDep.=%d, Support=%d\n",
                                   asInt(v[1]), asReal(v[2]), asInt(v[3]), asInt(v[4]));
                break;
            case 3:
                if (!values) {
                    text += "Enhanced Shadows and Solids\n";
                    break;
                }
                text += format("(CC) FREQ=%d, SP=%.1f%%, ES=%.3f, SOLID=%d\n", asInt(v[0]),
                               asReal(v[1]) * 100.0, asReal(v[2]), asInt(v[3]));
                if (extended)
                    text += format("(CC) Extra: SS=%.1f%%, EP=%.1f%%, QE=%.3f\n", asReal(v[4]) * 100.0,
                                   asReal(v[5]) * 100.0, asReal(v[6]));
                break;
            case 4:
            case 61:
                if (!values) {
                    text += asInt(v[7]) == 0 ? "Enhanced Solids\n" : "Enhanced Shadows and Solids\n";
                    break;
                }
                text += format(
                    "(WDV) DOT=%d, SCH=%d, SP=%.1f%%, ES=%.3f,\n\t PROT=%.1f, RUL=%.0f, ANG=%.0f, TRAN=%d\n",
                    asInt(v[0]), asInt(v[1]), asReal(v[2]) * 100.0, asReal(v[3]), asReal(v[4]), asReal(v[5]),
                    asReal(v[6]), asInt(v[7]));
                if (extended)
                    text += format("(WDV) Extra: EP=%.1f%%, SH=%.1f%%, EXC=%.1f, RES=%.1f\n",
                                   asReal(v[8]) * 100.0, asReal(v[9]), asReal(v[10]), asReal(v[11]));
                break;
            case 5:
                text += values ? format("(CC) PATTERN=%s, SHFT=%d, TH=%.1f%%\n",
                                        GetPlateCellPatternName(asInt(v[0])).c_str(), asInt(v[1]),
                                        asReal(v[2]) * 100.0)
                               : "Platecell In Solids\n";
                break;
            case 11:
                text += values
                            ? format("(Advanced) C45=%d, D45=%.1f, chain=%d, copyCompl=(%d,%d),\n\t PHa=%d, "
                                     "tileSizeLmts=(%d,%d,%d,%d), arfault(%.1f, %.1f), maxlvl=%d\n",
                                     asInt(v[0]), asReal(v[1]), asInt(v[2]), asInt(v[3]), asInt(v[4]),
                                     asInt(v[5]), asInt(v[6]), asInt(v[7]), asInt(v[8]), asInt(v[9]),
                                     asReal(v[10]), asReal(v[11]), asInt(v[12]))
                            : "Uses advanced parameters\n";
                break;
            case 12:
                text +=
                    values
                        ? format("(Filter) Angles Offset=%d Flexo=%d, Ruling Range = %.1f ... %.1f (LPI at "
                                 "4000PPI)\n",
                                 asInt(v[0]), asInt(v[1]), asReal(v[2]), asReal(v[3]))
                        : "Uses screen range filter\n";
                filter.SetFilter(asInt(v[0]) != 0, asInt(v[1]) != 0, asReal(v[2]), asReal(v[3]));
                break;
            case 13:
                text +=
                    format("Uses Curve: Family=%c, Midpoint=%d, Minimum=%.5f, Maximum=%.5f\n",
                           static_cast<char>(asInt(v[0]) & 0xFF), asInt(v[1]), asReal(v[2]), asReal(v[3]));
                break;
            default:
                break;
            }
        },
        invalidType);
}

int CScreenGenDB::ScreenGenDBParametersInfo(const screengendatarecord& record, CFilter& filter, int detail,
                                            std::string& text)
{
    CScreenGenDB_Priv::ParametersText(record, filter, detail, text);
    return 0;
}
