// CTavernel_Priv: the parameter record, its topic and sample keys, the contract slots, the values
// derived from the original screen, the queries of the group, the description texts and the
// application; CTavernel::CalculateTransitionPoint for the screen manager.
#include "Tavernel_Priv.h"
#include "../utilities/Rounding.h"
#include "EffectCommon.h"

#include <Dottavel/StringFormatter.h>
#include <Dottavel/Tavernel.h>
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

int typeOf(int code)
{
    return code == 0 || code == 1 || code == 3 ? code : CTavernel_Priv::kTraditional;
}

// The diameter and coverage of a transition point; -1 for values out of range (infinite rulings
// and resolutions included).
int transitionPoint(int pixels, double ruling, double resolution, double& diameter, double& coverage)
{
    diameter = 0;
    coverage = 0;
    if (!(resolution > 1) || !(ruling > 1) || !std::isfinite(resolution) || !std::isfinite(ruling) || pixels < 1)
        return -1;
    const double q = 25400.0 / resolution;
    diameter = 2 * std::sqrt(pixels * q * q / kPi);
    const double cell = resolution / ruling;
    coverage = pixels / (cell * cell);
    return 0;
}

// The transition point of one side of the record (its ruling dependence and its pixel count given
// as members) for a ruling at a resolution; -1 without a record or a resolution.
int sideTransitionPoint(const quillon_properties_t* props, int quillon_properties_t::*mode,
                        int quillon_properties_t::*count, double ruling, double resolution, int& pixels,
                        double& diameter, double& coverage)
{
    pixels = 0;
    diameter = coverage = 0;
    if (!(resolution >= 1) || props == nullptr)
        return -1;
    pixels = CTavernel_Priv::RulingDependentPixels(ruling * 4000 / resolution, props->*mode, props->*count);
    return transitionPoint(pixels, ruling, resolution, diameter, coverage);
}

// Copies the original dot and one side's fields (by copySide) of a block into the record; false
// without either.
template <typename CopySide>
bool copySideParameters(quillon_properties_t* props, const quillon_properties_t* block, CopySide copySide)
{
    if (block == nullptr || props == nullptr)
        return false;
    if (block == props)
        return true; // the record's own fields: nothing to copy
    std::memcpy(props->original_dot, block->original_dot, sizeof props->original_dot);
    copySide(*props, *block);
    return true;
}

double sampleRealOrKept(const char* text, double keep)
{
    char* end = nullptr;
    const double d = NumberText::strtod(text, &end);
    if (end == text)
        return 0.0;
    return std::isfinite(d) ? d : keep;
}

} // namespace

int CTavernel::CalculateTransitionPoint(int pixels, double ruling, double resolution, double& diameter,
                                        double& coverage)
{
    return transitionPoint(pixels, ruling, resolution, diameter, coverage);
}

CTavernel_Priv::CTavernel_Priv(const CQN_ErrorHandler* parent) : CEffect(parent) {}

CTavernel_Priv::~CTavernel_Priv()
{
    // The original screen may be gone already: only the effect's own records are freed here.
    m_clusters.clear();
    m_order.clear();
}

quillon_properties_t CTavernel_Priv::Defaults()
{
    quillon_properties_t p{};
    p.mindot = 25;
    p.minhole = 0;
    p.progressive_h = 3;
    p.progressive_s = 2;
    return p;
}

int CTavernel_Priv::sideTransitionPixels(int s) const
{
    if (active && original != nullptr)
        return m_results[s];
    if (m_props == nullptr)
        return 0;
    return s == 0 ? m_props->mindot : m_props->minhole;
}

bool CTavernel_Priv::HasValidParams()
{
    return m_props != nullptr && (sideTransitionPixels(0) > 0 || sideTransitionPixels(1) > 0);
}

bool CTavernel_Priv::hasHighlightEffect()
{
    return m_props != nullptr && sideTransitionPixels(0) > 0;
}

bool CTavernel_Priv::hasShadowEffect()
{
    return m_props != nullptr && sideTransitionPixels(1) > 0;
}

void CTavernel_Priv::BindParameters()
{
    InvalidateScreen();
    m_props = params != nullptr ? &params->quillon : nullptr;
    m_results[0] = m_props != nullptr ? m_props->mindot : 0;
    m_results[1] = m_props != nullptr ? m_props->minhole : 0;
}

void CTavernel_Priv::SetDefaults()
{
    if (m_props == nullptr)
        return;
    *m_props = Defaults();
    m_results[0] = m_props->mindot;
    m_results[1] = m_props->minhole;
}

void CTavernel_Priv::Reset()
{
    if (m_props == nullptr)
        return;
    *m_props = Defaults();
    m_props->mindot = -1;
    m_props->minhole = -1;
    m_results[0] = m_results[1] = -1;
}

bool CTavernel_Priv::IsDirectEffect()
{
    if (m_props == nullptr || !(m_props->dist_h <= -7.0))
        return false;
    if (m_props->progressive_h != 3)
        return m_props->microlight_size == 0;
    return tavernelMagnitude(m_props->reposition_nb) < 1000;
}

int CTavernel_Priv::changeEffectToViewVersion(int)
{
    if (!HasValidParams())
        return 0;
    quillon_properties_t& p = *m_props;
    const int oldSupport = tavernelMagnitude(p.scafpixels_h) % 100;
    p.scafpixels_h = tavernelMagnitude(p.scafpixels_h) / 100;
    if (p.progressive_h == 3) {
        const int a = tavernelMagnitude(p.reposition_nb);
        const int printable = a % 100 >= oldSupport ? a % 100 : oldSupport + 1;
        p.reposition_nb = printable + a / 100;
    }
    return 0;
}

int CTavernel_Priv::RulingDependentPixels(double ruling, int mode, int pixels)
{
    if (pixels < 1)
        return 0;
    if (!(ruling > 0) || !std::isfinite(ruling))
        return pixels;
    const double k = 189.0 / ruling;
    if (mode == 1)
        return static_cast<int>(std::min(std::trunc(k * pixels), double(INT_MAX)));
    if (mode == 2)
        return static_cast<int>(std::min(std::trunc(pixels * (k * k)), double(INT_MAX)));
    return pixels;
}

// ---- Queries -----------------------------------------------------------------------------

int CTavernel_Priv::GetTavernelResults(int* highlight, int* shadow)
{
    if (!IsActive())
        return SetError("CTavernel_Priv::GetTavernelResults", -1, "No Tavernel active");
    if (highlight != nullptr)
        *highlight = m_results[0];
    if (shadow != nullptr)
        *shadow = m_results[1];
    return 0;
}

int CTavernel_Priv::getSmallestPrintableDot(double ruling)
{
    if (!HasValidParams())
        return 0;
    if (m_props->progressive_h == 3)
        return std::max(m_props->reposition_nb % 100, 0);
    return RulingDependentPixels(ruling, m_props->rulingdep, m_props->mindot);
}

int CTavernel_Priv::getHLTransitionPoint(double ruling, double resolution, int& pixels, double& diameter,
                                         double& coverage)
{
    return sideTransitionPoint(m_props, &quillon_properties_t::rulingdep, &quillon_properties_t::mindot, ruling,
                               resolution, pixels, diameter, coverage);
}

int CTavernel_Priv::getSHTransitionPoint(double ruling, double resolution, int& pixels, double& diameter,
                                         double& coverage)
{
    return sideTransitionPoint(m_props, &quillon_properties_t::rulingdep_s, &quillon_properties_t::minhole, ruling,
                               resolution, pixels, diameter, coverage);
}

int CTavernel_Priv::getSupportDot(int& size)
{
    size = 0;
    if (!HasValidParams())
        return 0;
    const int c = m_props->scafpixels_h % 100;
    if (c == 0)
        return 0;
    size = tavernelMagnitude(c);
    return c > 0 ? 1 : 2;
}

int CTavernel_Priv::setHighlightParameters(const quillon_properties_t* block)
{
    if (copySideParameters(m_props, block, [](quillon_properties_t& p, const quillon_properties_t& b) {
            p.mindot = b.mindot;
            p.rulingdep = b.rulingdep;
            p.minval = b.minval;
            p.dist_h = b.dist_h;
            p.sclevel = b.sclevel;
            p.scafpixels_h = b.scafpixels_h;
            p.progressive_h = b.progressive_h;
            p.microlight_size = b.microlight_size;
            p.microlight_distance = b.microlight_distance;
            p.reposition_nb = b.reposition_nb;
        }))
        BindParameters();
    return 0;
}

int CTavernel_Priv::setShadowParameters(const quillon_properties_t* block)
{
    if (copySideParameters(m_props, block, [](quillon_properties_t& p, const quillon_properties_t& b) {
            p.minhole = b.minhole;
            p.rulingdep_s = b.rulingdep_s;
            p.minvalholes = b.minvalholes;
            p.dist_s = b.dist_s;
            p.scafpixels_s = b.scafpixels_s;
            p.progressive_s = b.progressive_s;
        }))
        BindParameters();
    return 0;
}

// ---- Parameter sources --------------------------------------------------------------------

int CTavernel_Priv::LoadSpecificEffectParams(scrinfo_handle* handle, const char* dot)
{
    return EffectCommon::LoadRecord(*this, "CTavernel_Priv::LoadSpecificEffectParams", handle, dot, m_props,
                                    scrinfo_get_quillon_properties, "scrinfo_get_quillon_properties", 16);
}

int CTavernel_Priv::WriteSpecificEffectParams(rdb_db* handle, int parent)
{
    static const char* const kWhere = "CTavernel_Priv::WriteSpecificEffectParams";
    if (!HasValidParams())
        return 0;
    const quillon_properties_t& p = *m_props;
    using namespace EffectCommon;
    return WriteTopic(*this, kWhere, handle, parent, "Tavernel",
                      {
                          {"origdot", Text(p.original_dot, sizeof p.original_dot), "original dot"},
                          {"mindot", Int(p.mindot)},
                          {"minhole", Int(p.minhole)},
                          {"rulingdep", Int(p.rulingdep)},
                          {"rulingdep_s", Int(p.rulingdep_s)},
                          {"minval", Int(p.minval)},
                          {"minvalholes", Int(p.minvalholes)},
                          {"sclevel", Int(p.sclevel)},
                          {"dist_h", Real(p.dist_h)},
                          {"scafpixels_h", Int(p.scafpixels_h)},
                          {"progressive_h", Int(p.progressive_h)},
                          {"microlight_size", Int(p.microlight_size)},
                          {"microlight_distance", Int(p.microlight_distance)},
                          {"reposition_nb", Int(p.reposition_nb)},
                          {"dist_s", Real(p.dist_s)},
                          {"scafpixels_s", Int(p.scafpixels_s)},
                          {"progressive_s", Int(p.progressive_s)},
                      });
}

namespace {

enum SampleKind { kText, kInt, kReal };

struct SampleKey {
    const char* key;
    SampleKind kind;
    size_t offset;
};

#define QP_FIELD(name) offsetof(quillon_properties_t, name)
const SampleKey kSampleKeys[18] = {
    {"perfo_quillon_dotshape", kText, QP_FIELD(dot)},
    {"perfo_quillon_originaldot", kText, QP_FIELD(original_dot)},
    {"perfo_quillon_mindot", kInt, QP_FIELD(mindot)},
    {"perfo_quillon_minhole", kInt, QP_FIELD(minhole)},
    {"perfo_quillon_rulingdep", kInt, QP_FIELD(rulingdep)},
    {"perfo_quillon_rulingdep_s", kInt, QP_FIELD(rulingdep_s)},
    {"perfo_quillon_minval", kInt, QP_FIELD(minval)},
    {"perfo_quillon_minvalholes", kInt, QP_FIELD(minvalholes)},
    {"perfo_quillon_sclevel", kInt, QP_FIELD(sclevel)},
    {"perfo_quillon_dist_h", kReal, QP_FIELD(dist_h)},
    {"perfo_quillon_reposition_nb", kInt, QP_FIELD(reposition_nb)},
    {"perfo_quillon_scafpixels_h", kInt, QP_FIELD(scafpixels_h)},
    {"perfo_quillon_progressive_h", kInt, QP_FIELD(progressive_h)},
    {"perfo_quillon_microlight_size", kInt, QP_FIELD(microlight_size)},
    {"perfo_quillon_microlight_distance", kInt, QP_FIELD(microlight_distance)},
    {"perfo_quillon_dist_s", kReal, QP_FIELD(dist_s)},
    {"perfo_quillon_scafpixels_s", kInt, QP_FIELD(scafpixels_s)},
    {"perfo_quillon_progressive_s", kInt, QP_FIELD(progressive_s)},
};
#undef QP_FIELD

} // namespace

int CTavernel_Priv::LoadSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double)
{
    Reset();
    if (m_props == nullptr)
        return 0;
    char* base = reinterpret_cast<char*>(m_props);
    for (const SampleKey& k : kSampleKeys) {
        char* value = nullptr;
        if (!rdb_search(handle, topic, k.key, &value) || value == nullptr)
            continue;
        char* field = base + k.offset;
        if (k.kind == kText) {
            EffectCommon::CopyText(field, value);
        } else if (k.kind == kInt) {
            const int n = EffectCommon::SampleInt(value);
            std::memcpy(field, &n, sizeof n);
        } else {
            double old = 0;
            std::memcpy(&old, field, sizeof old);
            const double d = sampleRealOrKept(value, old);
            std::memcpy(field, &d, sizeof d);
        }
    }
    BindParameters();
    return 0;
}

int CTavernel_Priv::WriteSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double)
{
    static const char* const kWhere = "CTavernel_Priv::WriteSpecificEffectParams_FromSample";
    if (m_props == nullptr)
        return SetError(kWhere, -1, "No valid screen effect parameter handler");
    using namespace EffectCommon;
    const char* base = reinterpret_cast<const char*>(m_props);
    std::vector<Item> items;
    for (const SampleKey& k : kSampleKeys) {
        const char* field = base + k.offset;
        if (k.kind == kText) {
            items.push_back({k.key, Text(field, 64)});
        } else if (k.kind == kInt) {
            int n = 0;
            std::memcpy(&n, field, sizeof n);
            items.push_back({k.key, Int(n)});
        } else {
            double d = 0;
            std::memcpy(&d, field, sizeof d);
            items.push_back({k.key, Real(d)});
        }
    }
    return WriteSampleKeys(*this, kWhere, handle, topic, items);
}

// ---- Tile requirements --------------------------------------------------------------------

int CTavernel_Priv::CalcRequiredTileChanges(Vindral* screen, int, int, double, int& multiplier, int& levels)
{
    if (screen == nullptr)
        return SetError("CTavernel_Priv::CalcRequiredTileChanges", -1, "Invalid Original Screen handle");
    required_multiplier = 1;
    int n = params != nullptr ? params->advanced.min_super_size_cell_dot : 0;
    if (n < 1)
        n = 400;
    const int64_t dots = int64_t{screen->getM()} * screen->getM() + int64_t{screen->getN()} * screen->getN();
    if (dots > 0) {
        const int k = static_cast<int>(std::ceil(std::sqrt(double(n) / double(dots))));
        if (k > 1) {
            multiplier = k;
            required_multiplier = k;
        }
        const int64_t area = screen->getTileArea() > 0
                                 ? screen->getTileArea()
                                 : int64_t{screen->getA()} * screen->getA() + int64_t{screen->getB()} * screen->getB();
        const int64_t need = std::min<int64_t>((area + dots - 1) / dots, Ssb::kMaxMaxlevel);
        if (levels < need)
            levels = static_cast<int>(need);
    }
    return 0;
}

// ---- Derived values -----------------------------------------------------------------------

int CTavernel_Priv::setOriginalScreenForEffect()
{
    if (InitMemberVars() < 0 || InError())
        return AppendError("CTavernel_Priv::setOriginalScreenForEffect", -1, "Error in InitMemberVars()");
    level_start = 0;
    level_end = m_side[0].danceRange;
    return 0;
}

int CTavernel_Priv::InitMemberVars()
{
    m_results[0] = m_results[1] = 0;
    FreeClusterDatabase();
    for (int s = 0; s < 2; ++s) {
        const int rc = InitSpecificVars(s);
        if (rc < 0)
            return rc;
    }
    m_results[0] = m_side[0].pixels;
    m_results[1] = m_side[1].pixels;
    return GetErrorNr();
}

int CTavernel_Priv::InitSpecificVars(int s)
{
    static const char* const kWhere = "CTavernel_Priv::InitSpecificVars";
    if (m_props == nullptr || original == nullptr)
        return SetError(kWhere, -1, "Invalid Original Screen handle");
    const quillon_properties_t& q = *m_props;
    const Vindral& o = *original;
    const double lambda = o.getLevelsPerPixel();
    const double R = o.getHalfPeriod();
    Side& d = m_side[s];
    d = Side{};
    if (s == 0)
        m_printablePixels = m_printableValue = 0;
    d.type = typeOf(s == 0 ? q.progressive_h : q.progressive_s);
    const bool smooth = d.type == kSmooth;

    // Transition point.
    const int raw = s == 0 ? q.mindot : q.minhole;
    if (raw < 1)
        return 0;
    int p = rulingDependent(s == 0 ? q.rulingdep : q.rulingdep_s, raw);
    d.pixels = p;
    d.supportCode = s == 0 ? q.scafpixels_h : q.scafpixels_s;
    const int minval = s == 0 ? q.minval : q.minvalholes;
    d.value = minval > 0 ? minval : tavernelRound(lambda * p);
    d.radius = std::sqrt(p / kPi);
    if (std::getenv("KOVATERM_NOLIMITS") == nullptr && 1.5 * d.radius >= R) {
        const int w = SetWarning(kWhere, 13004, "Transition point too large for screen ruling. TP:%dpix, "
                                                "Ruling (4000PPI): %.0fLPI",
                                 p, getNominalRuling());
        d.pixels = d.value = 0;
        d.radius = 0;
        return InError() ? GetErrorNr() : w;
    }

    // Symmetric repositioning.
    int c = std::abs((smooth ? q.microlight_distance : q.reposition_nb) / 100);
    if (const char* env = std::getenv("KOVATERM_REPOSSYMMETRIC"))
        c = EffectCommon::SampleInt(env);
    if (c > 9) {
        d.symmetric = true;
        d.symmetricValue = c - 9;
    }

    // Support dot.
    int k = tavernelMagnitude(d.supportCode) % 100;
    if (k > 0) {
        d.supportValue = std::max(tavernelRound(lambda * k), 1);
        d.supportRadius = std::sqrt(k / kPi);
        if (d.radius > 0 && d.supportRadius >= d.radius) {
            SetWarning(kWhere, 13004, "Support dot (%d pix) too large for mindot (radius mindot=%.3f supportdot=%.3f)",
                       d.supportCode, d.radius, d.supportRadius);
            d.supportCode = d.supportValue = 0;
            d.supportRadius = 0;
            k = 0;
            if (InError())
                return GetErrorNr();
        }
    }

    d.endPixels = p;
    d.endValue = d.value;
    if (!smooth) {
        d.printPixels = p;
        d.printValue = tavernelRound(lambda * p);
        if (s == 0) {
            const int m = q.reposition_nb % 100;
            d.mlCount = m > 0 ? m : 0;
            if (q.microlight_size != 0) {
                d.mlNeighbourhood = q.microlight_size > 0 ? 8 : 4;
                d.mlPixels = tavernelMagnitude(q.microlight_size);
                d.mlValue = tavernelRound(lambda * d.mlPixels);
                const int dc = q.microlight_distance % 100;
                d.mlDistance = dc > 0 ? 0.5 * dc + 1.0 : 2.5;
                if (d.mlPixels == 1 || d.mlPixels == 3)
                    d.mlRadius = 0.5;
                else if (d.mlPixels == 2 || d.mlPixels == 4)
                    d.mlRadius = 1.0;
                else
                    d.mlRadius = std::sqrt(d.mlPixels / kPi);
                if (d.mlRadius >= d.radius) {
                    SetWarning(kWhere, 13004,
                               "MicroLight dot size (%d pix) too large for mindot (radius mindot=%.3f microdot=%.3f)",
                               d.mlPixels, d.radius, d.mlRadius);
                    d.mlPixels = d.mlValue = 0;
                    d.mlDistance = -1.0;
                }
            }
            if (d.mlPixels > 0) {
                d.offsetSum = d.radius + d.mlRadius + d.mlDistance;
                if (d.offsetSum >= R - d.mlRadius) {
                    SetWarning(kWhere, 13004,
                               "MicroLight dot size or distance from cell too large\n(Microdot size=%dp, "
                               "radius=%.1fp, Offset=%.1fp, cell radius %.1fp)\n",
                               d.mlPixels, d.mlRadius, d.offsetSum, R);
                    d.mlPixels = d.mlValue = 0;
                    d.mlDistance = -1.0;
                }
            }
        }
    } else {
        if (s == 0 && q.microlight_size > 0) {
            int e = std::min(rulingDependent(q.rulingdep, q.microlight_size), p);
            if (k > 0)
                e = std::max(e, k);
            d.endPixels = e;
        }
        d.endValue = tavernelRound(lambda * d.endPixels);
        int print = k;
        if (s == 0 && q.reposition_nb != 0) {
            int a = tavernelMagnitude(q.reposition_nb);
            if (a > 900)
                a %= 100;
            a = std::min(a, d.endPixels);
            if (q.reposition_nb > 0 && a > 0)
                m_printablePixels = a;
            print = k > 0 ? std::max(a, k) : a;
        }
        d.printPixels = std::max(print, 0);
        d.printValue = tavernelRound(lambda * d.printPixels);
        if (s == 0)
            m_printableValue = tavernelRound(lambda * m_printablePixels);
    }

    CalcRepositioningValues(s);
    d.reposRadius = d.baseRadius;
    if (d.repositioning > 0) {
        d.reposRadius = std::min(d.reposRadius + d.repositioning, R);
    } else {
        d.symmetric = false;
        d.symmetricValue = 0;
    }
    const double range = std::ceil(d.reposRadius * d.reposRadius * kPi * lambda);
    d.danceRange = static_cast<int>(std::min(range, double(INT_MAX)));
    d.danceRange = std::max(d.danceRange, d.value);
    d.danceRange = std::min(d.danceRange, o.getMaxlevel() / 2);
    if (d.pixels > 0)
        describe(s);
    return GetErrorNr();
}

int CTavernel_Priv::CalcRepositioningValues(int s)
{
    Side& d = m_side[s];
    const Vindral& o = *original;
    const double R = o.getHalfPeriod();
    const double lambda = o.getLevelsPerPixel();
    d.offset = 0;
    d.repositioning = 0;
    const double dist = s == 0 ? m_props->dist_h : m_props->dist_s;
    const int p = tavernelMagnitude(d.printPixels) % 100;
    const int k = tavernelMagnitude(d.supportCode) % 100;
    if (d.type == kSmooth) {
        d.baseRadius = p > k ? std::sqrt(p / kPi) : d.supportRadius;
        const double m = d.symmetric ? std::floor(R - d.baseRadius - 1.0) : std::floor(2 * R / 3 - d.baseRadius);
        const double mp = std::max(m, 0.0);
        double P = dist < 0 ? mp * (dist + 7) / 6 : tavernelRound(dist);
        d.repositioning = std::min(std::max(P, 0.0), mp);
    } else {
        d.baseRadius = d.radius;
        double m = 0;
        if (m_props->progressive_h == 0)
            m = lambda > 0 ? std::sqrt(o.getMaxlevel() / (2 * lambda) / kPi) - d.baseRadius : 0;
        else
            m = std::floor(2 * R / 3 - d.baseRadius);
        const double mp = std::max(m, 0.0);
        const double h = mp < 0.5 ? 0.0 : 0.5;
        if (dist < -0.1) {
            const double e = std::floor(dist);
            const double n = e + 7;
            const double j = std::trunc(std::fabs(e * 10) - std::trunc(std::fabs(dist) * 10));
            d.repositioning = (mp - h) * j / 6 + h;
            if (n >= 1) {
                d.offset = std::max(0.0, std::min(std::floor(R) - 1, std::floor(2 * R / 3))) * n / 6;
                if (j == 0)
                    d.repositioning = 0.1;
            }
        } else {
            d.repositioning = h;
            d.offset = std::floor(dist);
        }
        d.offset = std::max(d.offset, 0.0);
    }
    if (IsDirectEffect() && o.HasFlips())
        d.offset = d.repositioning = 0;
    return 0;
}

void CTavernel_Priv::describe(int s) const
{
    const Side& d = m_side[s];
    const quillon_properties_t& q = *m_props;
    const double R = original->getHalfPeriod();
    ShowInfo(1, s == 0 ? "Apply Tavernels (dots) INFO:\n" : "ApplyQuillon SHADOWS (holes) INFO:\n");
    switch (d.type) {
    case kQuillon:
        ShowInfo(1, "\tTransition Type = Quillon Tavernels, Dance effect=%.3f\n", d.reposRadius);
        ShowInfo(1, "\tTransitionPoint = %dpix, %dval, %.3frad (cell %.3frad)\n", d.pixels, d.value, d.radius, R);
        ShowInfo(1, "\tSmallest Dot = %dpix, %dval, %.3frad\n", d.supportCode, d.supportValue, d.supportRadius);
        break;
    case kSmooth:
        ShowInfo(1, "\tTransition Type = Smooth Tavernels, Repositioning=%.3f\n", d.repositioning);
        ShowInfo(1, "\tTransitionPoint = %dpix, %dval, %.3frad (cell %.3frad) Dance range: %d\n", d.pixels, d.value,
                 d.radius, R, d.danceRange);
        ShowInfo(1, "\tEnd Dot = %dpix, %dval\n", d.endPixels, d.endValue);
        ShowInfo(1, "\tSmallest Dot = %dpix, %dval, %.3frad\n", d.supportCode, d.supportValue, d.supportRadius);
        ShowInfo(1, "\tBump = %.1f %%\n", q.sclevel / 10.0);
        ShowInfo(1, "\tPrintDot = %dpix, %dval Linearize = %d\n", d.printPixels, d.printValue, q.microlight_distance);
        break;
    default:
        ShowInfo(1, "\tTransition Type = Traditional Tavernel, Repositioning=%.3f Offset=%.3f\n", d.repositioning,
                 d.offset);
        ShowInfo(1, "\tTransitionPoint = %dpix, %dval, %.3frad (cell %.3frad) Dance range: %d\n", d.pixels, d.value,
                 d.radius, R, d.danceRange);
        ShowInfo(1, "\tSupportDot = %dpix, %dval, %.3frad\n", d.supportCode, d.supportValue, d.supportRadius);
        if (d.mlPixels > 0)
            ShowInfo(1, "\tMicroLight num=%d, pixels=%d, radius=%.3f, distance=%.1f\n", d.mlCount, d.mlPixels,
                     d.mlRadius, d.mlDistance);
        break;
    }
}

// ---- Application --------------------------------------------------------------------------

int CTavernel_Priv::ApplySpecificEffect()
{
    static const char* const kWhere = "CTavernel_Priv::ApplySpecificEffect";
    if (!IsActive())
        return SetError(kWhere, -1, "Tavernels not active");
    ShowInfo(2, "\tApplying Tavernel...\n");
    if (m_side[1].pixels > 0) {
        switch (m_side[1].type) {
        case kQuillon:
            CreateQuillonOriginal_noflips(1);
            break;
        case kSmooth:
            CreateQuillonFMClassic_smooth_noflips(1);
            break;
        default:
            CreateQuillonFMClassic_noflips(1);
            break;
        }
        if (InError())
            return AppendError(kWhere, 0, "Error in ApplyQuillonShadows()");
    }
    if (m_side[0].pixels > 0) {
        if (m_side[0].mlPixels > 0 || m_side[0].offset > 0) {
            CreateQuillonFMClassic_flips(0);
        } else {
            switch (m_side[0].type) {
            case kQuillon:
                CreateQuillonOriginal_noflips(0);
                break;
            case kSmooth:
                CreateQuillonFMClassic_smooth_noflips(0);
                break;
            default:
                CreateQuillonFMClassic_noflips(0);
                break;
            }
        }
        if (InError())
            return AppendError(kWhere, 0, "Error in ApplyQuillonHighlights()");
    }
    return GetErrorNr();
}

// ---- Description texts --------------------------------------------------------------------

int CTavernel_Priv::GetEffectInfo(const char* indent, int flags, double resolution, std::string& text)
{
    text.clear();
    const char* in = indent != nullptr ? indent : "";
    if (m_props == nullptr)
        return 0;
    const quillon_properties_t& q = *m_props;
    const std::string orig(q.original_dot, strnlen(q.original_dot, sizeof q.original_dot));
    if (flags == 4096) {
        if (!HasValidParams())
            return 0;
        int lines = 3;
        CStringFormatter::AppendFormat(text, "%sScreen with effects in highlights:\n", in);
        if (typeOf(q.progressive_h) == kSmooth && q.reposition_nb < q.mindot) {
            CStringFormatter::AppendFormat(text, "%s\tSmooth Tavernel transition: %d|%dpix\n", in, q.mindot,
                                           q.microlight_size);
            CStringFormatter::AppendFormat(text, "%s\tPrintable dot: %dpix\n", in, q.reposition_nb);
            lines = 4;
        } else if (typeOf(q.progressive_h) == kVerasoft) {
            CStringFormatter::AppendFormat(text, "%s\tVerasoft transition: %dpix\n", in, q.mindot);
        } else {
            CStringFormatter::AppendFormat(text, "%s\tTraditional Tavernel transition: %dpix\n", in, q.mindot);
        }
        CStringFormatter::AppendFormat(text, "%s\tSmallest dot: %dpix", in, q.scafpixels_h);
        if (q.minhole >= 1) {
            CStringFormatter::AppendFormat(text, "\n%sScreen with effect in shadows:\n", in);
            CStringFormatter::AppendFormat(text, "%s\tMinimum Hole: %dpix", in, q.minhole);
            lines += 2;
        }
        return lines;
    }
    if (flags == 512) {
        if (!HasValidParams())
            return 0;
        auto line = [&](const char* format, auto value) { CStringFormatter::AppendFormat(text, format, in, value); };
        const int type = typeOf(q.progressive_h);
        if (type == kVerasoft) {
            CStringFormatter::AppendFormat(text, "%s Verasoft Screen:\n", in);
            line("%s\t Original Dot:\t%s \n", orig.c_str());
            CStringFormatter::AppendFormat(text, "%s\t Minimum Dot:\t%dpix (at%dppi)\n", in, q.mindot,
                                           static_cast<int>(resolution + 0.5));
            return 3;
        }
        if (type == kSmooth) {
            CStringFormatter::AppendFormat(text, "%s Smooth Tavernel Screen:\n", in);
            line("%s\t Original Dot:\t%s \n", orig.c_str());
            line("%s\t Minimum Dot:\t%d \n", q.mindot);
            line("%s\t Ruling Dependency dot:\t%d \n", q.rulingdep);
            line("%s\t Minimum value Dot:\t%d \n", q.minval);
            line("%s\t Screen Start At:\t%.1f%% \n", q.sclevel / 10.0);
            line("%s\t Distance Highlight:\t%.2f \n", q.dist_h);
            line("%s\t Printable Dot:\t%d\n", q.reposition_nb);
            line("%s\t Smallest Dot:\t%d\n", q.scafpixels_h);
            line("%s\t Progres. Highlight:\t%d \n", q.progressive_h);
            line("%s\t End Dot:\t%d \n", q.microlight_size);
            line("%s\t Linearize:\t%d \n", q.microlight_distance);
            line("%s\t Minimum Hole:\t%d \n", q.minhole);
            line("%s\t Minimum value Hole:\t%d \n", q.minvalholes);
            line("%s\t Ruling Dependency hole:\t%d \n", q.rulingdep_s);
            line("%s\t Distance Shadow:\t%.2f \n", q.dist_s);
            line("%s\t Smallest Dot Shadow:\t%d \n", q.scafpixels_s);
            line("%s\t Progres. Shadow:\t%d \n", q.progressive_s);
            return 18;
        }
        CStringFormatter::AppendFormat(text, "%s Traditional Tavernel Screen:\n", in);
        line("%s\t Original Dot:\t%s \n", orig.c_str());
        line("%s\t Minimum Dot:\t%d \n", q.mindot);
        line("%s\t Minimum Hole:\t%d \n", q.minhole);
        line("%s\t Ruling Dependency dot:\t%d \n", q.rulingdep);
        line("%s\t Ruling Dependency hole:\t%d \n", q.rulingdep_s);
        line("%s\t Minimum value Dot:\t%d \n", q.minval);
        line("%s\t Minimum value Hole:\t%d \n", q.minvalholes);
        line("%s\t Screen Start At:\t%.1f%% \n", q.sclevel / 10.0);
        line("%s\t Distance Highlight:\t%.2f \n", q.dist_h);
        line("%s\t Min. Neighbours:\t%d\n", q.reposition_nb);
        line("%s\t Scafpixels Highlight:\t%d\n", q.scafpixels_h);
        line("%s\t Progres. Highlight:\t%d \n", q.progressive_h);
        line("%s\t Microlight dot size:\t%d \n", q.microlight_size);
        line("%s\t Microlight dot distance:\t%d \n", q.microlight_distance);
        line("%s\t Distance Shadow:\t%.2f \n", q.dist_s);
        line("%s\t Scafpixels Shadow:\t%d \n", q.scafpixels_s);
        line("%s\t Progres. Shadow:\t%d \n", q.progressive_s);
        return 18;
    }
    if (!IsActive())
        return 0;
    return summary(flags, resolution, text);
}

int CTavernel_Priv::summary(int flags, double resolution, std::string& text)
{
    const quillon_properties_t& q = *m_props;
    int level = flags & 15;
    if (level == 0 || level > 3)
        level = 3;
    const bool longWording = (flags & 0x100) != 0;
    const double L = getRuling4000();
    int lines = 0;
    if (m_results[0] > 0) {
        int tp = 0;
        double dia = 0, cov = 0;
        getHLTransitionPoint(L, 4000, tp, dia, cov);
        const double pct = cov * 100;
        const int type = typeOf(q.progressive_h);
        const bool newSmooth = type == kSmooth && q.reposition_nb > 900 && q.reposition_nb % 100 >= 1;
        std::string line;
        if (type == kSmooth && (level == 1 || !newSmooth)) {
            const char* kind = newSmooth ? "New Smooth" : "Smooth";
            if (level == 1)
                CStringFormatter::Format(
                    line,
                    longWording ? "Tavernels (%s),TP=%dpix(%.0f\xC2\xB5m %.1f%%),End=%dpix,Smallest Dot=%dpix,Bump=%.1f,"
                                  "Dance=%.1f,Printable=%dpix,Linearized=%d"
                                : "%s QT - TP=%d (%.0f\xC2\xB5m %.1f%%),EP=%d,SD=%d,BM=%.1f,DAN=%.1f,PRI=%d,LIN=%d",
                    longWording ? kind : (newSmooth ? "ESmooth" : "Smooth"), tp, dia, pct, m_side[0].endPixels,
                    q.scafpixels_h, q.sclevel / 10.0, q.dist_h, q.reposition_nb, q.microlight_distance);
            else
                CStringFormatter::Format(
                    line,
                    longWording ? "Tavernels (Smooth),TP=%dpix(%.0f\xC2\xB5m %.1f%%),End=%dpix,Smallest Dot=%dpix,Bump=%.1f"
                                : "Smooth QT - TP=%d (%.0f\xC2\xB5m %.1f%%) EP=%d SD=%d BM=%.1f",
                    tp, dia, pct, m_side[0].endPixels, q.scafpixels_h, q.sclevel / 10.0);
        } else if (type == kSmooth) {
            CStringFormatter::Format(line,
                                     longWording ? "Tavernels (New Smooth),TP=%dpix(%.0f\xC2\xB5m %.1f%%),Printable=%dpix"
                                                 : "ESmooth QT - TP=%d (%.0f\xC2\xB5m %.1f%%) PRI=%d",
                                     tp, dia, pct, q.reposition_nb % 100);
        } else if (type == kTraditional) {
            if (level == 1)
                CStringFormatter::Format(line,
                                         longWording ? "Tavernels (Traditional),TP=%dpix(%.0f\xC2\xB5m %.1f%%),Support=%dpix,"
                                                       "Dance/Repos=%.1f,Neighbors=%d,Microlight distance=%dpix,size=%dpix"
                                                     : "T.QT,TP=%d (%.0f\xC2\xB5m %.1f%%),SUP=%d,DAN=%.1f,NB=%d,MLd=%d,MLs=%dpix",
                                         tp, dia, pct, q.scafpixels_h, q.dist_h, q.reposition_nb,
                                         q.microlight_distance, q.microlight_size);
            else
                CStringFormatter::Format(line,
                                         longWording ? "Tavernels (Traditional),TP=%dpix(%.0f\xC2\xB5m %.1f%%),Dance/Repos=%.1f"
                                                     : "T.QT,TP=%d (%.0f\xC2\xB5m %.1f%%),DAN=%.1f",
                                         tp, dia, pct, q.dist_h);
        } else if (type == kVerasoft) {
            const char* format = level == 1 ? (longWording ? "Verasoft, Dot size=%.0f\xC2\xB5m (%dpix at %dppi, %.1f%% at %.0flpi)"
                                                           : "VS,Dot=%.0f\xC2\xB5m (%dpix@%dppi,%.1f%%@%.0flpi)")
                                            : (longWording ? "Verasoft, Dot=%.0f\xC2\xB5m (%dpix@%dppi, %.1f%%@%.0flpi)"
                                                           : "VS,Dot=%.0f\xC2\xB5m (%dpix@%dppi,%.1f%%@%.0flpi)");
            CStringFormatter::Format(line, format, dia, tp, static_cast<int>(resolution + 0.5), pct,
                                     L * resolution / 4000);
        } else {
            CStringFormatter::Format(line,
                                     longWording ? "Tavernels (Quillon),TP=%dpix(%.0f\xC2\xB5m %.1f%%),Support=%dpix,Dance=%.1f"
                                                 : "QUILLON.QT,TP=%d (%.0f\xC2\xB5m %.1f%%),SUP=%d,DAN=%.1f",
                                     tp, dia, pct, q.scafpixels_h, q.dist_h);
        }
        text += line;
        ++lines;
    }
    if (m_results[1] > 0) {
        int tp = 0;
        double dia = 0, cov = 0;
        getSHTransitionPoint(L, 4000, tp, dia, cov);
        const double pct = cov * 100;
        const bool smooth = typeOf(q.progressive_s) == kSmooth;
        std::string line;
        if (level == 1)
            CStringFormatter::Format(
                line,
                smooth ? (longWording ? "FM Shadows (Smooth),TP=%dpix(%.0f\xC2\xB5m %.1f%%),Smallest Dot=%dpix,Dance=%.1f"
                                      : "S.FMShadows,TP=%d (%.0f\xC2\xB5m %.1f%%),SUP=%d,DAN=%.1f")
                       : (longWording ? "FM Shadows (Traditional),TP=%dpix(%.0f\xC2\xB5m %.1f%%),Smallest Dot=%dpix,Dance=%.1f"
                                      : "T.FMShadows,TP=%d (%.0f\xC2\xB5m %.1f%%),SUP=%dpix,DAN=%.1f"),
                tp, dia, pct, q.scafpixels_s, q.dist_s);
        else
            CStringFormatter::Format(line,
                                     smooth ? (longWording ? "FM Shadows (Smooth),TP=%dpix(%.0f\xC2\xB5m %.1f%%)"
                                                           : "S.FMShadows,TP=%d (%.0f\xC2\xB5m %.1f%%)")
                                            : (longWording ? "FM Shadows (Traditional),TP=%dpix(%.0f\xC2\xB5m %.1f%%)"
                                                           : "T.FMShadows,TP=%d (%.0f\xC2\xB5m %.1f%%)"),
                                     tp, dia, pct);
        if (lines > 0)
            text += "\n";
        text += line;
        ++lines;
    }
    return lines;
}
