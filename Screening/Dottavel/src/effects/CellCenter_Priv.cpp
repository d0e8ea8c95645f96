// CCellCenter_Priv: parameters, texts, topic and sample keys, and the perforation of the cell
// centres; CCellCenter::GetCellSurface for the screen manager.
#include "CellCenter_Priv.h"
#include "../utilities/Rounding.h"
#include "EffectCommon.h"

#include <Dottavel/CellCenter.h>
#include <Dottavel/StringFormatter.h>
#include <Dottavel/Vindral.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>

using Screening::CStringFormatter;

namespace {

bool inUnit(double v)
{
    return v >= 0.0 && v <= 1.0;
}

double surface(double ruling, double size, int multiplier)
{
    if (!(ruling > 0))
        return 0;
    const double k2 = static_cast<double>(multiplier) * multiplier;
    const double s = CCellCenter_Priv::SizesPerOriginalCell() ? size * k2 : size;
    return 25400.0 * 25400.0 / (ruling * ruling * k2) * s;
}

} // namespace

double CCellCenter::GetCellSurface(double ruling, double size, int multiplier)
{
    return surface(ruling, size, multiplier);
}

CCellCenter_Priv::CCellCenter_Priv(const CQN_ErrorHandler* parent) : CEffect(parent) {}

cellcenter_properties_t CCellCenter_Priv::Defaults()
{
    return cellcenter_properties_t{1, 0.7, 0.01, 1.0, 0.1, 0.8, 0};
}

bool CCellCenter_Priv::SizesPerOriginalCell()
{
    const char* text = std::getenv("KOVATERM_CELLCENTER_MODE");
    return text != nullptr && std::strtol(text, nullptr, 10) != 0;
}

bool CCellCenter_Priv::HasValidParams()
{
    const cellcenter_properties_t* p = m_props;
    return p != nullptr && p->ruling_multi >= 1 && inUnit(p->start_point) && inUnit(p->start_size) &&
           inUnit(p->end_point) && inUnit(p->end_size) && inUnit(p->quanta_end);
}

void CCellCenter_Priv::BindParameters()
{
    InvalidateScreen();
    m_props = params != nullptr ? &params->cellcenter : nullptr;
}

void CCellCenter_Priv::SetDefaults()
{
    if (m_props != nullptr)
        *m_props = Defaults();
}

void CCellCenter_Priv::Reset()
{
    if (m_props == nullptr)
        return;
    *m_props = Defaults();
    m_props->ruling_multi = 0;
}

int CCellCenter_Priv::GetEffectInfo(const char* indent, int flags, double res, std::string& text)
{
    text.clear();
    const char* in = indent != nullptr ? indent : "";
    if (m_props == nullptr)
        return 0;
    const cellcenter_properties_t& p = *m_props;
    const double frequency = p.ruling_multi > 1 ? p.ruling_multi : 1.4;
    const double ruling = ruling4000 * (res > 0 ? res : 4000.0) / 4000.0;
    const double surf = surface(ruling, p.end_size, p.ruling_multi);
    if (flags == 4096) {
        if (!HasValidParams())
            return 0;
        CStringFormatter::AppendFormat(text, "%sScreen with CellCenter perforation in dots and solids:\n", in);
        CStringFormatter::AppendFormat(text, "%s\tFrequency: X%.1f, Surface: %.0fum2\n", in, frequency, surf);
        CStringFormatter::AppendFormat(text,
                                       "%s\tStart pt: %.1f%%, start size: %.1f%%, End pt: %.1f%%, end size: %.1f%%\n",
                                       in, p.start_point * 100, p.start_size * 100, p.end_point * 100,
                                       p.end_size * 100);
        CStringFormatter::AppendFormat(text, "%s\tQuanta end: %.1f%%", in, p.quanta_end * 100);
        return 4;
    }
    if (flags == 512) {
        if (!HasValidParams())
            return 0;
        CStringFormatter::AppendFormat(text, "%s CellCenter Screen:\n", in);
        CStringFormatter::AppendFormat(text, "%s\t Start point:\t%.1f%% \n", in, p.start_point * 100);
        CStringFormatter::AppendFormat(text, "%s\t Start size:\t%.1f%% \n", in, p.start_size * 100);
        CStringFormatter::AppendFormat(text, "%s\t End point:\t%.1f%% \n", in, p.end_point * 100);
        CStringFormatter::AppendFormat(text, "%s\t End size:\t%.1f%% \n", in, p.end_size * 100);
        CStringFormatter::AppendFormat(text, "%s\t Quanta end:\t%.1f%% \n", in, p.quanta_end * 100);
        CStringFormatter::AppendFormat(text, "%s\t Frequency:\t x%.1f \n", in, frequency);
        CStringFormatter::AppendFormat(text, "%s\t Perforated solid:\t %d\n", in, p.perforate_solid);
        return 6;
    }
    if (!IsActive())
        return 0;
    if (flags & 256)
        CStringFormatter::Format(text,
                                 "CellCenter, ruling=X%.1f, surface=%.0fum2, start pt=%.1f%%, size=%.1f%%, end "
                                 "pt=%.1f%%, size=%.1f%%, Quanta end=%.1f%%",
                                 frequency, surf, p.start_point * 100, p.start_size * 100, p.end_point * 100,
                                 p.end_size * 100, p.quanta_end * 100);
    else
        CStringFormatter::Format(text, "CellCenter Start at %.1f%%, Cell Freq.:X%.1f, Surf.:%.0fum2, Cov.:%.1f%%",
                                 p.start_point * 100, frequency, surf, p.end_size * 100);
    return 1;
}

int CCellCenter_Priv::LoadSpecificEffectParams(scrinfo_handle* handle, const char* dot)
{
    return EffectCommon::LoadRecord(*this, "CCellCenter_Priv::LoadSpecificEffectParams", handle, dot, m_props,
                                    scrinfo_get_cellcenter_properties, "scrinfo_get_cellcenter_properties", 17);
}

int CCellCenter_Priv::WriteSpecificEffectParams(rdb_db* handle, int parent)
{
    static const char* const kWhere = "CCellCenter_Priv::WriteSpecificEffectParams";
    if (!HasValidParams())
        return 0;
    const cellcenter_properties_t& p = *m_props;
    using namespace EffectCommon;
    return WriteTopic(*this, kWhere, handle, parent, "CellCenter",
                      {{"ruling_multi", Int(p.ruling_multi)},
                       {"start_point", Real(p.start_point)},
                       {"start_size", Real(p.start_size)},
                       {"end_point", Real(p.end_point)},
                       {"end_size", Real(p.end_size)},
                       {"quanta_end", Real(p.quanta_end)},
                       {"perforate_solid", Int(p.perforate_solid)}});
}

namespace {

const char* const kCellCenterSampleKeys[7] = {"perfo_cellcenter_rulingmul", "perfo_cellcenter_startpoint",
                                              "perfo_cellcenter_startsize", "perfo_cellcenter_endpoint",
                                              "perfo_cellcenter_endsize",   "perfo_cellcenter_quantaend",
                                              "perfo_perforate_solid"};

} // namespace

int CCellCenter_Priv::LoadSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double)
{
    Reset();
    if (m_props == nullptr)
        return 0;
    cellcenter_properties_t& p = *m_props;
    using namespace EffectCommon;
    ReadSampleInt(handle, topic, kCellCenterSampleKeys[0], p.ruling_multi);
    ReadSampleReal(handle, topic, kCellCenterSampleKeys[1], p.start_point);
    ReadSampleReal(handle, topic, kCellCenterSampleKeys[2], p.start_size);
    ReadSampleReal(handle, topic, kCellCenterSampleKeys[3], p.end_point);
    ReadSampleReal(handle, topic, kCellCenterSampleKeys[4], p.end_size);
    ReadSampleReal(handle, topic, kCellCenterSampleKeys[5], p.quanta_end);
    ReadSampleInt(handle, topic, kCellCenterSampleKeys[6], p.perforate_solid);
    return 0;
}

int CCellCenter_Priv::WriteSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double)
{
    if (m_props == nullptr)
        return SetError("CCellCenter_Priv::WriteSpecificEffectParams_FromSample", -1,
                        "No valid screen effect parameter handler");
    const cellcenter_properties_t& p = *m_props;
    using namespace EffectCommon;
    const std::string values[7] = {Int(p.ruling_multi), Real(p.start_point), Real(p.start_size),   Real(p.end_point),
                                   Real(p.end_size),    Real(p.quanta_end),  Int(p.perforate_solid)};
    std::vector<Item> items;
    for (int i = 0; i < 7; ++i)
        items.push_back({kCellCenterSampleKeys[i], values[i]});
    return WriteSampleKeys(*this, "CCellCenter_Priv::WriteSpecificEffectParams_FromSample", handle, topic, items);
}

int CCellCenter_Priv::setOriginalScreenForEffect()
{
    const int L = original->getMaxlevel();
    level_start = static_cast<int>(std::floor(L * m_props->start_point));
    level_end = m_props->perforate_solid ? L : L - 1;
    return 0;
}

int CCellCenter_Priv::ApplySpecificEffect()
{
    static const char* const kWhere = "CCellCenter_Priv::ApplySpecificEffect";
    if (!IsActive())
        return SetError(kWhere, -1, "CellCenter not active");
    Vindral& o = *original;
    ShowInfo(1, "Applying CellCenter...\n");
    o.setEffectFlag(1);

    std::string screenText;
    CStringFormatter::Format(screenText, "=>Screen %.0fo %.0fLPI at %.0fPPI", o.getAngle(), o.getRuling(),
                             o.getResolution());
    auto fail = [&](const char* message) {
        AppendError(kWhere, 0, message);
        return AppendError(kWhere, 0, screenText.c_str());
    };

    const int k = m_props->ruling_multi;
    const int64_t mk = int64_t{o.getM()} * k, nk = int64_t{o.getN()} * k;
    if (mk > INT_MAX || mk < INT_MIN || nk > INT_MAX || nk < INT_MIN) {
        SetError(kWhere, -1, "Ruling multiplier %d too large for the screen", k);
        return fail("Error in perfoSsb.Init()");
    }
    int m = 0, n = 0, swapped = 0;
    Vindral::CheckMNParameters(static_cast<int>(mk), static_cast<int>(nk), &m, &n, &swapped);

    Ssb perfo(this);
    if (perfo.Init(o.getA(), o.getB(), m, n, 0, 1) != 0) {
        SetError(kWhere, perfo, 0);
        return fail("Error in perfoSsb.Init()");
    }
    if (perfo.InWarning()) {
        std::string text;
        CStringFormatter::Format(text, "=>Screen %.0fo %.0fLPI", o.getAngle(), o.getRuling());
        SetWarning(kWhere, perfo, 0);
        AppendWarning(kWhere, 0, text.c_str(), true);
    }

    ShapeOptions shape;
    shape.xaa = -1.0;
    shape.excen = -1.0;
    shape.power = -1;
    shape.pp = swapped;
    shape.criticalheight_factor = 1.0;
    StepBalOptions steps;
    const int A = o.getA(), B = o.getB(), M = o.getM(), N = o.getN();
    const int a = A != 0 ? A : B;
    const int mm = M != 0 ? M : N;
    const bool square = (A == B || A * int64_t{B} == 0) && int64_t{M} * N == 0 && mm != 0 && std::gcd(a, mm) == mm;
    if (perfo.FillWithStandardHeight(0, &shape, &steps, square ? 3 : 2, 3, -1) != 0) {
        SetError(kWhere, perfo, 0);
        return fail("Error in FillWithStandardHeight()");
    }
    if (perfo.InWarning()) {
        SetWarning(kWhere, perfo, 0);
        AppendWarning(kWhere, 0, screenText.c_str(), true);
    }
    if (perfo.getMaxlevel() != o.getMaxlevel())
        perfo.SetNewMaxlevel(o.getMaxlevel(), 0);

    if (Perforate_CellCenters(perfo) != 0)
        return fail("Error in PerfoFlips2()");
    if (InWarning())
        AppendWarning(kWhere, 0, screenText.c_str(), true);
    return GetErrorNr();
}

int CCellCenter_Priv::Perforate_CellCenters(Ssb& s)
{
    static const char* const kWhere = "CCellCenter_Priv::Perforate_CellCenters";
    Vindral& o = *original;
    if (o.getA() != s.getA() || o.getB() != s.getB())
        return SetError(kWhere, -1, "Perforation and original screen different a or b values");
    if (o.HasFlips())
        return SetError(kWhere, -1, "Screen already using multi-threshold format");
    if (o.AllocateFlips() != 0) {
        SetError(kWhere, o, 0);
        return AppendError(kWhere, 0, "Error in AllocateFlips()");
    }
    const int L = o.getMaxlevel();
    const int Ls = s.getMaxlevel();
    const double k2 = static_cast<double>(m_props->ruling_multi) * m_props->ruling_multi;
    const double p0 = m_props->start_point, p1 = m_props->end_point;
    double z0 = m_props->start_size, z1 = m_props->end_size;
    double f = 1 - z1 / k2;
    if (SizesPerOriginalCell()) {
        z0 *= k2;
        z1 *= k2;
        f = 1 - m_props->end_size;
    }
    const int T0 = roundAwayToInt(L * p0);
    const int T1 = roundAwayToInt(L * f);
    const int S0 = roundAwayToInt(Ls * z0);
    const int S1 = roundAwayToInt(Ls * z1);
    const int e = m_props->perforate_solid ? L : L - 1;
    const int side = o.getA() + o.getB();
    auto update = [&](int r, int c, int level, int val, const char* message) {
        if (o.UpdateFlips(r, c, level, val) == 0)
            return true;
        SetError(kWhere, o, 0);
        AppendError(kWhere, 0, message);
        return false;
    };
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const int t = o.Pixel(r, c)->thr;
            if (t < 0)
                continue;
            int b = e;
            if (t < T1) {
                b = t;
                if (t >= T0)
                    b = roundAwayToInt((t - T0) * (p1 - p0) / (f - p0)) + T0;
            }
            const int sv = s.Pixel(r, c)->thr;
            int w = L + 1;
            if (sv < S0)
                w = T0;
            else if (sv < S1)
                w = roundAwayToInt((sv - S0) * (p1 - p0) / (z1 - z0)) + T0;
            if (b < L && b <= w) {
                if (!update(r, c, b, 1, "Error in UpdateFlips(blackstuffe)"))
                    return GetErrorNr();
                if (w < e) {
                    if (!update(r, c, w, -1, "Error in UpdateFlips(whitestuffe)") ||
                        !update(r, c, e, 1, "Error in UpdateFlips(maxlevel)"))
                        return GetErrorNr();
                }
            } else if (!update(r, c, e, 1, "Error in UpdateFlips(blackstuffe)")) {
                return GetErrorNr();
            }
        }
    return 0;
}
