// CWendrill_Priv: applying the groove. The shadows get a dot-shaped perforation screen of their
// own or microcells from a pattern file; the solid gets microcells from a small pattern tile.
#include "Wendrill_Priv.h"

#include "../utilities/Rounding.h"

#include <Dottavel/CsbHeader.h>
#include <Dottavel/HeightFunction.h>
#include <Dottavel/Lattice.h>
#include <Dottavel/PlateCell.h>
#include <Dottavel/StringFormatter.h>
#include <Dottavel/Vindral.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

using Screening::CStringFormatter;

namespace {

bool plainName(const std::string& name)
{
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

} // namespace

int RotatePattern90(Ssb& tile)
{
    const int n = tile.getA() + tile.getB();
    const char* message = nullptr;
    if (tile.Pixel(0, 0) == nullptr) {
        message = "Cannot rotate Ssb with arrp = NULL \n";
    } else {
        std::vector<int> moved;
        try {
            moved.assign(static_cast<size_t>(n) * n, -3);
        } catch (const std::bad_alloc&) {
            message = "Not enough memory (tmp)";
        }
        if (message == nullptr) {
            const int e = n % 2 == 0 ? 1 : 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    if (tile.Pixel(i, j)->thr == -3)
                        continue;
                    int v = j, h = -i - e;
                    if (v < 0 || v >= n || h < 0 || h >= n || tile.Pixel(v, h)->thr == -3)
                        tile.Normalise(v, h);
                    moved[static_cast<size_t>(v) * n + h] = tile.Pixel(i, j)->thr;
                }
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    if (tile.Pixel(i, j)->thr != -3)
                        tile.Pixel(i, j)->thr = moved[static_cast<size_t>(i) * n + j];
            return 0;
        }
    }
    std::printf("Error in %s: %s\n", "RotatePattern90", message);
    return -1;
}

int CWendrill_Priv::failStep(const char* where, CQN_ErrorHandler& source, const char* step)
{
    SetError(where, source, 0);
    AppendError(where, 0, step);
    std::string context;
    CStringFormatter::Format(context, "=>Screen %.0fo %.0fLPI at %.0fPPI", original->getAngle(),
                             original->getRuling(), original->getResolution());
    return AppendError(where, 0, context.c_str());
}

void CWendrill_Priv::warnStep(const char* where, CQN_ErrorHandler& source, const char* step,
                              bool withResolution)
{
    if (!source.InWarning())
        return;
    SetWarning(where, source, 0);
    if (step != nullptr)
        AppendWarning(where, 0, step);
    std::string context;
    if (withResolution)
        CStringFormatter::Format(context, "=>Screen %.0fo %.0fLPI at %.0fPPI", original->getAngle(),
                                 original->getRuling(), original->getResolution());
    else
        CStringFormatter::Format(context, "=>Screen %.0fo %.0fLPI", original->getAngle(),
                                 original->getRuling());
    AppendWarning(where, 0, context.c_str());
}

int CWendrill_Priv::ApplySpecificEffect()
{
    static const char* const kWhere = "CWendrill_Priv::ApplySpecificEffect";
    if (!IsActive())
        return SetError(kWhere, -1, "Wendrill not active");
    ShowInfo(1, "Applying Solid Screening...\n");
    const double exc = std::fabs(m_props->perfoexc);
    int rc = 0;
    if (exc < 40)
        rc = ApplyNoneUniformMicrocells_InShadows();
    else if (exc < 95)
        rc = ApplyUniformMicrocells_InShadows();
    else
        return m_viewVersion ? ApplyQORQUELMEffect_ViewVersion() : ApplyQORQUELMEffect();
    if (rc != 0)
        return rc;
    const int s = static_cast<int>(m_props->perfoshift);
    if (s <= 1)
        return 0;
    const int h = s / 100;
    int u = s % 100;
    int index = u < 16 ? 4 + u % 2 : 6;
    int m = 0, n = 0;
    int copy = m_copyComplement, repeat = 1, M = 0, N = 0;
    double angle = 0, ruling = 0;
    // The search's status is not tested: a failed search leaves (m, n) at 0 and the microcell
    // tile's initialisation reports it. The two inputs it refuses are not handed to it.
    const bool searchable = m_props->resolution >= 1.0 && (original->getA() != 0 || original->getB() != 0);
    auto exact = [&](double r) {
        M = N = 0;
        repeat = 1;
        if (searchable)
            GetWendrillParams_calc_exact_AngleRuling(0, r, copy, repeat, M, N, angle, ruling);
        m = repeat != 0 ? M / repeat : 0;
        n = repeat != 0 ? N / repeat : 0;
    };
    if (u == 99) {
        index = 7;
        u = 2;
        exact(1000.0);
    } else if (h == 0) {
        exact(666.0);
    } else if (h == 1) {
        const long k = ruling4000 > 0 ? roundAwayToLong(666 / ruling4000) : 0;
        m = static_cast<int>(k * original->getM());
        n = static_cast<int>(k * original->getN());
    } else if (h == 2) {
        m = m_M;
        n = m_N;
    } else if (h == 3) {
        exact(m_props->approximate_ruling);
    } else {
        exact(h * 100.0);
    }
    return ApplyUniformMicrocells_InSolid(index, u, 1, 0.0, m, n);
}

int CWendrill_Priv::ApplyNoneUniformMicrocells_InShadows()
{
    static const char* const kWhere = "CWendrill_Priv::ApplyNoneUniformMicrocells_InShadows";
    ShowInfo(1, "Applying None Uniform Microcells in shadows...\n");
    Vindral& o = *original;
    o.setEffectFlag(1);
    int m = 0, n = 0, turned = 0;
    Vindral::CheckMNParameters(m_M, m_N, &m, &n, &turned);
    const wendrill_properties_t& p = *m_props;
    ShapeOptions shape;
    shape.pp = turned;
    if (p.perfoexc >= 0)
        shape.excen = p.perfoexc;
    const bool lines = m_kind == 4 || m_kind == 5;
    if (p.pattern_shape == 18 && lines)
        shape.power = 1;
    StepBalOptions steps;
    const int A = o.getA(), B = o.getB();
    int g = 1;
    if (p.pattern_shape != 18) {
        g = gcd_m(gcd_m(A, B), gcd_m(m, n));
        if (g <= 0)
            g = 1;
    }
    Vindral perfo(this);
    perfo.Init(A / g, B / g, m / g, n / g, o.getMaxlevel(), 1);
    if (perfo.InError())
        return failStep(kWhere, perfo, "Error in perfoSsb.Init()");
    warnStep(kWhere, perfo, nullptr, false);
    perfo.ClearErrors();
    int scheme = 2, method = 3;
    if (p.pattern_shape == 18) {
        scheme = 0;
        method = lines ? 6 : 1;
    }
    perfo.FillWithStandardHeight(p.pattern_shape, &shape, &steps, scheme, method, -1);
    if (perfo.InError())
        return failStep(kWhere, perfo, "Error in FillWithStandardHeight.Init()");
    warnStep(kWhere, perfo, nullptr, true);
    perfo.ClearErrors();
    if (g > 1) {
        perfo.Duplicate(g, 1);
        if (perfo.InError())
            return failStep(kWhere, perfo, "Error in perfoSsb.Duplicate()");
    }
    o.PerfoFlips_new(perfo, m_props);
    if (o.InError())
        return failStep(kWhere, o, "Error in PerfoFlips_new()");
    warnStep(kWhere, o, nullptr, true);
    return GetErrorNr();
}

int CWendrill_Priv::ApplyUniformMicrocells_InShadows()
{
    static const char* const kWhere = "CWendrill_Priv::ApplyUniformMicrocells_InShadows";
    if (!IsActive())
        return SetError(kWhere, -1, "Wendrill not active");
    ShowInfo(1, "Applying Uniform Microcells in shadows...\n");
    Vindral& o = *original;
    o.setEffectFlag(1);
    const wendrill_properties_t& p = *m_props;
    int m = 0, n = 0, turned = 0;
    Vindral::CheckMNParameters(m_M, m_N, &m, &n, &turned);
    Vindral perfo(this);
    perfo.Init(o.getA(), o.getB(), m, n, o.getMaxlevel(), 1);
    if (perfo.InError())
        return failStep(kWhere, perfo, "Error in perfoSsb.Init()");
    warnStep(kWhere, perfo, nullptr, false);
    perfo.ClearErrors();

    const double exc = std::fabs(p.perfoexc);
    const std::string name = GetMicrocellPatternName(-1, exc);
    if (!plainName(name))
        return SetError(kWhere, -1, "Invalid microcell pattern name '%s'", name.c_str());
    const std::string path = GetPlateCellPatternFolder() + name;
    Vindral pattern(this);
    csbheader header{};
    pattern.LoadCsb(path.c_str(), header, 0, 1, nullptr);
    if (pattern.InError())
        return failStep(kWhere, pattern, "Error in perfoSsb.perfoSsb_solids()");
    warnStep(kWhere, pattern, "Warning in perfoSsb_solids.LoadCsb()", true);
    pattern.ClearErrors();
    double level = p.solid_pattern_percentage;
    if (p.perfoexc < 0) {
        pattern.Invert();
        if (p.solid_pattern_percentage < 0)
            level = (std::ceil(pattern.getPixelsPerDot()) -
                     std::trunc(std::fabs(100 * p.solid_pattern_percentage))) /
                    -100;
    }
    const int parity = static_cast<int>(roundAwayToLong(m_angle)) / 90;
    if (parity != ((rotation != 0) != (mirror != 0) ? 1 : 0)) {
        if (RotatePattern90(pattern) != 0) {
            SetError(kWhere, -1, "RotatePattern90 failed");
            return AppendError(kWhere, 0, "Error in perfoSsb_solids.Rotate()");
        }
    }
    wendrill_properties_t copy = p;
    const double t = std::fmod(exc, 5.0);
    if (t == 0) {
        const int c = static_cast<int>(p.protection_distance) / 100;
        const long d = (roundAwayToLong(p.start_percentage * 100000) % 1000) % 10;
        if (c >= 10 && (d == 3 || d >= 6)) {
            perfo.FillWithCell_KeepingThresholds(&pattern);
            if (perfo.InError())
                return failStep(kWhere, perfo, "Error in perfoSsb.FillWithCell_KeepingThresholds()");
        } else {
            perfo.FillWithCell_NoNoise(&pattern, level);
            if (perfo.InError())
                return failStep(kWhere, perfo, "Error in perfoSsb.FillWithCell_NoNoise()");
            if (c >= 10 && d == 2)
                result_value = c / 10.0;
        }
    } else if (t >= 4) {
        perfo.FillWithCell_UsingOriginal(&pattern, &o, level, static_cast<int>(std::trunc((t - 4) * 10)), 0);
        if (perfo.InError())
            return failStep(kWhere, perfo, "Error in perfoSsb.FillWithCell_UsingOriginal()");
        copy.perfoshift = 0;
    } else {
        perfo.FillWithCell_Noise(&pattern, level, t);
        if (perfo.InError())
            return failStep(kWhere, perfo, "Error in perfoSsb.FillWithCell_Noise()");
    }
    warnStep(kWhere, perfo, nullptr, true);
    o.PerfoFlips_microcell(perfo, &copy);
    if (o.InError())
        return failStep(kWhere, o, "Error in PerfoFlips_microcell()");
    warnStep(kWhere, o, nullptr, true);
    return GetErrorNr();
}

int CWendrill_Priv::ApplyUniformMicrocells_InSolid(int index, int u, int flag, double noise, int m, int n)
{
    static const char* const kWhere = "CWendrill_Priv::ApplyUniformMicrocells_InSolid";
    if (!IsActive())
        return SetError(kWhere, -1, "MicroCell not active");
    ShowInfo(1, "Applying Microcells in Solid...\n");
    Vindral& o = *original;
    o.setEffectFlag(1);
    int m2 = 0, n2 = 0, turned = 0;
    Vindral::CheckMNParameters(m, n, &m2, &n2, &turned);
    Vindral perfo(this);
    perfo.Init(o.getA(), o.getB(), m2, n2, index * index, 1);
    if (perfo.InError())
        return failStep(kWhere, perfo, "Error in perfoSsb_solids.Init()");
    warnStep(kWhere, perfo, nullptr, false);
    perfo.ClearErrors();
    const std::string name = GetMicrocellPatternName(index, -1.0);
    if (!plainName(name))
        return SetError(kWhere, -1, "Invalid microcell pattern name '%s'", name.c_str());
    const std::string path = GetPlateCellPatternFolder() + name;
    Vindral pattern(this);
    csbheader header{};
    pattern.LoadCsb(path.c_str(), header, 0, 1, nullptr);
    if (pattern.InError())
        return failStep(kWhere, pattern, "Error in pattern_solids.LoadCsb()");
    warnStep(kWhere, pattern, "Warning in pattern_solids.LoadCsb()", true);
    pattern.ClearErrors();
    double level = u / -100.0;
    if (index == 7) {
        pattern.Invert();
        level = (std::ceil(pattern.getPixelsPerDot()) - u) / -100;
    }
    perfo.FillWithCell_Noise(&pattern, level, noise);
    if (perfo.InError())
        return failStep(kWhere, perfo, "Error in perfoSsb_solids.FillWithCell()");
    warnStep(kWhere, perfo, nullptr, true);
    o.PerfoFlips_microcell_solids(perfo, u, flag);
    if (o.InError())
        return failStep(kWhere, o, "Error in PerfoFlips_microcell_solids()");
    warnStep(kWhere, o, nullptr, true);
    return GetErrorNr();
}
