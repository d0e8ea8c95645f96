// CConcentric_Priv: parameters, texts, topic and sample keys, and the two ways of building the
// rings: ring curves over the tile's own dot order, and the pixel-wise ring generator for K, L, M
// tiles.
#include "Concentric_Priv.h"
#include "EffectCommon.h"

#include "../concentric/ConcentricGenerator.h"
#include "../concentric/RingCurves.h"
#include "../tiles/TileMemory.h"
#include "../utilities/Rounding.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/Lattice.h>
#include <Dottavel/StringFormatter.h>
#include <Dottavel/Vindral.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

using Screening::CStringFormatter;

namespace {

constexpr int kGeneratorLevels = 4095;

// An environment variable as an integer; false when unset.
bool envInt(const char* name, long& value)
{
    const char* text = std::getenv(name);
    if (text == nullptr)
        return false;
    value = std::strtol(text, nullptr, 10);
    return true;
}

// A flip list stored the way the tile keeps it: room for the count rounded up to four entries.
bool setConcentricFlips(flippix& cell, const int* levels, int n)
{
    const int room = (n + 3) / 4 * 4;
    int* flips = tile_new<int>(static_cast<size_t>(room));
    if (flips == nullptr)
        return false;
    std::copy(levels, levels + n, flips);
    delete[] cell.flips;
    cell.flips = flips;
    cell.nflips = n;
    return true;
}

const char* const kConcentricSampleKeys[5] = {"perfo_concentric_RingThickness_pix",
                                              "perfo_concentric_SpaceThickness_pix", "perfo_concentric_Grade",
                                              "perfo_concentric_PixelAreaLin", "perfo_concentric_Rulingdep"};

} // namespace

CConcentric_Priv::CConcentric_Priv(const CQN_ErrorHandler* parent) : CEffect(parent) {}

concentric_properties_t CConcentric_Priv::Defaults()
{
    concentric_properties_t p{};
    p.ring_thickness_pix = 1.5;
    p.space_thickness_pix = 1.8;
    p.pixel_area_lin = 1;
    p.rulingdep = 0;
    p.grade = 0;
    return p;
}

bool CConcentric_Priv::HasValidParams()
{
    return m_props != nullptr && !(m_props->ring_thickness_pix < 0) && m_props->space_thickness_pix > 0 &&
           std::isfinite(m_props->ring_thickness_pix) && std::isfinite(m_props->space_thickness_pix);
}

void CConcentric_Priv::BindParameters()
{
    InvalidateScreen();
    m_props = params != nullptr ? &params->concentric : nullptr;
}

void CConcentric_Priv::SetDefaults()
{
    if (m_props != nullptr)
        *m_props = Defaults();
}

void CConcentric_Priv::Reset()
{
    if (m_props == nullptr)
        return;
    *m_props = Defaults();
    m_props->ring_thickness_pix = -1.0;
}

bool CConcentric_Priv::IsOrthogonalAngle(double angle)
{
    const double a = angle < 0 ? angle + 360 : angle;
    return std::fmod(a, 90.0) < 0.5;
}

int CConcentric_Priv::CurveLevelCount(int maxlevel)
{
    int L = maxlevel;
    long env = 0;
    // A count that is not positive keeps the screen's own.
    if (envInt("CONCENTRIC_MAX_NUMLEVELS", env) && env > 0)
        L = static_cast<int>(std::min<long>(env, INT_MAX));
    return std::min(L, kGeneratorLevels);
}

int CConcentric_Priv::GetEffectInfo(const char* indent, int flags, double res, std::string& text)
{
    text.clear();
    const char* in = indent != nullptr ? indent : "";
    if (m_props == nullptr)
        return 0;
    const concentric_properties_t& p = *m_props;
    if (!(p.ring_thickness_pix > 0) || !(p.space_thickness_pix > 0))
        return 0;
    const double ppi = res > 0 ? res : 4000.0;
    const double ringUm = p.ring_thickness_pix * 25400 / ppi;
    const double spaceUm = p.space_thickness_pix * 25400 / ppi;
    if (flags == 512 || flags == 4096) {
        if (!HasValidParams())
            return 0;
        CStringFormatter::AppendFormat(text, "%sConcentric screen:\n", in);
        CStringFormatter::AppendFormat(text, "%s\tRing thickness: %.2fpix, %.0fm \n", in, p.ring_thickness_pix, ringUm);
        CStringFormatter::AppendFormat(text, "%s\tSpace thickness: %.2fpix, %.0fm \n", in, p.space_thickness_pix,
                                       spaceUm);
        CStringFormatter::AppendFormat(text, "%s\tGrade: %d\n", in, p.grade);
        if (p.pixel_area_lin != 0)
            CStringFormatter::AppendFormat(text, "%s\tScreensteps storted by Pixel Area", in);
        else
            CStringFormatter::AppendFormat(text, "%s\tScreensteps sorted by Dot Area", in);
        return 5;
    }
    if (!IsActive())
        return 0;
    int style = flags & 15;
    if (style == 0 || style > 4)
        style = 3;
    const bool tableA = (flags & 256) != 0;
    if (style == 1) {
        if (tableA)
            CStringFormatter::Format(text,
                                     "Concentric Screen, Resolution=%.0fPPI, RingThickness=%.1fpix (%.0fm), "
                                     "RingSpace=%.1fpix (%.0fm), Grade=%d, Pixel Area=%d, Linearized=%d",
                                     ppi, p.ring_thickness_pix, ringUm, p.space_thickness_pix, spaceUm, p.grade,
                                     p.pixel_area_lin, p.rulingdep);
        else
            CStringFormatter::Format(text,
                                     "Concentric, Res=%.0fPPI, Ring Th=%.1fpix (%.0fm), Space=%.1fpix (%.0fm), "
                                     "Grade=%d, PixArea=%d, Lin=%d",
                                     ppi, p.ring_thickness_pix, ringUm, p.space_thickness_pix, spaceUm, p.grade,
                                     p.pixel_area_lin, p.rulingdep);
        return 1;
    }
    if (tableA) {
        CStringFormatter::Format(text, "Concentric Screen, RingThickness=%.1fpix, RingSpace=%.1fpix, Grade=%d",
                                 p.ring_thickness_pix, p.space_thickness_pix, p.grade);
    } else if (style == 2) {
        CStringFormatter::Format(text, "%.1f\n%.1f\n%d", p.ring_thickness_pix, p.space_thickness_pix, p.grade);
    } else if (style == 3) {
        CStringFormatter::Format(text, "Ring=%.1f Space=%.1f Grade=%d", p.ring_thickness_pix, p.space_thickness_pix,
                                 p.grade);
    } else {
        CStringFormatter::Format(text, "Ring\t= %.1f\nSpace\t= %.1f\nGrade\t= %d", p.ring_thickness_pix,
                                 p.space_thickness_pix, p.grade);
    }
    return style == 3 ? 1 : 3;
}

int CConcentric_Priv::LoadSpecificEffectParams(scrinfo_handle* handle, const char* dot)
{
    return EffectCommon::LoadRecord(*this, "CConcentric_Priv::LoadSpecificEffectParams", handle, dot, m_props,
                                    scrinfo_get_concentric_properties, "scrinfo_get_concentric_properties", 19);
}

int CConcentric_Priv::WriteSpecificEffectParams(rdb_db* handle, int parent)
{
    static const char* const kWhere = "CConcentric_Priv::WriteSpecificEffectParams";
    if (!HasValidParams())
        return 0;
    const concentric_properties_t& p = *m_props;
    using namespace EffectCommon;
    return WriteTopic(*this, kWhere, handle, parent, "Concentric",
                      {{"RingThickness_pix", Real(p.ring_thickness_pix)},
                       {"SpaceThickness_pix", Real(p.space_thickness_pix)},
                       {"Grade", Int(p.grade)},
                       {"PixelAreaLin", Int(p.pixel_area_lin)},
                       {"Rulingdep", Int(p.rulingdep)}});
}

int CConcentric_Priv::LoadSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double)
{
    Reset();
    if (m_props == nullptr)
        return 0;
    concentric_properties_t& p = *m_props;
    using namespace EffectCommon;
    ReadSampleReal(handle, topic, kConcentricSampleKeys[0], p.ring_thickness_pix);
    ReadSampleReal(handle, topic, kConcentricSampleKeys[1], p.space_thickness_pix);
    ReadSampleInt(handle, topic, kConcentricSampleKeys[2], p.grade);
    ReadSampleInt(handle, topic, kConcentricSampleKeys[3], p.pixel_area_lin);
    ReadSampleInt(handle, topic, kConcentricSampleKeys[4], p.rulingdep);
    return 0;
}

int CConcentric_Priv::WriteSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double)
{
    static const char* const kWhere = "CConcentric_Priv::WriteSpecificEffectParams_FromSample";
    if (m_props == nullptr)
        return SetError(kWhere, -1, "No valid screen effect parameter handler");
    const concentric_properties_t& p = *m_props;
    char ring[64] = {0}, space[64] = {0};
    convda(&p.ring_thickness_pix, ring);
    convda(&p.space_thickness_pix, space);
    using namespace EffectCommon;
    const std::string values[5] = {ring, space, Int(p.grade), Int(p.pixel_area_lin), Int(p.rulingdep)};
    std::vector<Item> items;
    for (int i = 0; i < 5; ++i)
        items.push_back({kConcentricSampleKeys[i], values[i]});
    // These sample keys report a failure in the topic's form.
    return AddItems(*this, kWhere, handle, topic, items, ItemMessage::Named);
}

int CConcentric_Priv::GetConcentricResults(double& ring, double& space, int& grade)
{
    if (!IsActive())
        return SetError("CConcentric_Priv::GetConcentricResults", -1, "No Concentric active");
    ring = m_props->ring_thickness_pix;
    space = m_props->space_thickness_pix;
    grade = m_props->grade;
    return 0;
}

void CConcentric_Priv::finishScreen()
{
    static const char* const kWhere = "CConcentric_Priv::ApplySpecificEffect";
    Vindral& o = *original;
    if (m_props->pixel_area_lin != 0 && m_props->rulingdep > 0 && o.Stuffe_linearize(-1, 0.0, nullptr, -1.0) != 0) {
        SetError(kWhere, o, 1);
        throw "Error in m_pscreen->Stuffe_linearize()";
    }
    if (o.ConvertToSingleThreshold() != 0) {
        SetError(kWhere, o, 1);
        throw "Error in m_pscreen->ConvertToSingleThreshold()";
    }
}

int CConcentric_Priv::ApplySpecificEffect()
{
    static const char* const kWhere = "CConcentric_Priv::ApplySpecificEffect";
    if (!IsActive())
        return SetError(kWhere, -1, "Concentric not active");
    ShowInfo(1, "Applying Concentric...\n");
    const double ring = m_props->ring_thickness_pix;
    const double space = m_props->space_thickness_pix;
    const int grade = m_props->grade;
    if (original->getKLMFlag() == 0) {
        if (MakeConcentricScreenUsingPorvellCurves(ring, space, grade) != 0)
            return AppendError(kWhere, 0, "Error in MakeConcentricScreenUsingPorvellCurves()");
        finishScreen();
        return 0;
    }
    return applyGenerator(ring, space);
}

int CConcentric_Priv::applyGenerator(double ring, double space)
{
    static const char* const kWhere = "CConcentric_Priv::ApplySpecificEffect";
    Vindral& o = *original;
    const int A = o.getA(), B = o.getB(), M = o.getM(), N = o.getN();
    int K = 0, L = 0, Mc = 0;
    if (ABMN_to_KLM(A, B, M, N, &K, &L, &Mc) != 0)
        return SetError(kWhere, -1, "Cannot convert ABMN to KLM tile geometry");
    ShowInfo(2, "\tABM_TO_KLM: a=%d, b=%d, m=%d, n=%d, K=%d, L=%d, M=%d\n", A, B, M, N, K, L, Mc);

    ConcentricTileRequest request;
    request.K = K;
    request.L = L;
    request.M = Mc;
    request.ringThickness = ring;
    request.spaceThickness = space;
    request.displacementAmplitude = 0.0;
    request.dotArea = m_props->pixel_area_lin == 0 ? 1 : 0;
    LevelRingTable table;
    {
        // Nothing of the screen changes before the rings are built.
        std::unique_ptr<ConcentricScreenGenerator> generator(new (std::nothrow) ConcentricScreenGenerator);
        if (generator == nullptr)
            return SetError(kWhere, -1, "Not enough memory to build the concentric screen");
        LevelRingTable built;
        if (generator->Build(built, request) != 0)
            return SetError(kWhere, -1, "%s", generator->error().c_str());
        table = std::move(built);
    }

    if (o.getMaxlevel() != table.maximumLevel() && o.SetNewMaxlevel(table.maximumLevel(), 0) != 0) {
        SetError(kWhere, o, 1);
        return AppendError(kWhere, 0, "Error in SetNewMaxlevel()");
    }
    if (o.AllocateFlips() != 0) {
        SetError(kWhere, o, 1);
        return AppendError(kWhere, 0, "Error in AllocateFlips()");
    }
    int ox = 0, oy = 0;
    long centred = 0;
    if (!envInt("KLD_TILFILES_DOTCENTERED", centred) || centred == 0) {
        ox = roundAwayToInt(o.getHalfdiaV());
        oy = roundAwayToInt(o.getHalfdiaH());
    }
    try {
        const int64_t area = o.getTileArea();
        int64_t assigned = 0;
        std::vector<int> flips;
        for (int32_t i = 0; i < table.levelsFilled() && assigned < area; ++i) {
            const int32_t n = table.LevelCount(i);
            if (n <= 0)
                throw "Num flips <=0";
            int v = ox + i % Mc;
            int h = oy + i / Mc;
            o.Normalise_fast(v, h);
            flippix* cell = o.Flips(v, h);
            if (cell == nullptr || cell->nflips != 0)
                continue;
            const double* values = table.LevelValues(i);
            flips.resize(static_cast<size_t>(n));
            for (int32_t j = 0; j < n; ++j)
                flips[static_cast<size_t>(j)] =
                    kGeneratorLevels - static_cast<int>(std::trunc(std::fabs(values[j]))) + 1;
            if (!setConcentricFlips(*cell, flips.data(), n))
                throw "Not enough memory to allocate flips";
            ++assigned;
        }
        finishScreen();
    } catch (const char* text) {
        o.FreeFlips();
        return AppendError(kWhere, 0, text);
    } catch (const std::bad_alloc&) {
        o.FreeFlips();
        return AppendError(kWhere, 0, "Not enough memory to allocate flips");
    }
    return 0;
}

std::vector<std::vector<int>> CConcentric_Priv::StepFlipLists(int L, const RingCurveSet& set, int pixelAreaLin)
{
    std::vector<std::vector<int>> lists(static_cast<size_t>(std::max(L, 0)));
    if (L <= 0)
        return lists;
    const CompoundScreen::PiecewiseLinearFunction* area = set.pixelArea.get();
    auto clampRows = [L](int n) { return std::min(std::max(n, 0), L); };
    // Each column is a run of prefix settings: the row takes the bit of the last setting that
    // covers it, so the settings are laid from the last one back.
    std::vector<unsigned char> table(static_cast<size_t>(L) * static_cast<size_t>(L), 0);
    std::vector<int> rows(set.curves.size());
    for (int c = 0; c < L; ++c) {
        const double x = static_cast<double>(c + 1) / L;
        int initial = c + 1;
        if (pixelAreaLin > 0 && area != nullptr)
            initial = roundAwayToInt(L * area->evaluate(x));
        const double xc = pixelAreaLin > 0 && area != nullptr ? area->evaluate(x) : x;
        for (size_t k = 0; k < set.curves.size(); ++k)
            rows[k] = clampRows(roundAwayToInt(L * set.curves[k].first->evaluate(xc)));
        int covered = 0;
        for (size_t k = set.curves.size(); k-- > 0;) {
            const unsigned char bit = static_cast<unsigned char>(k % 2);
            for (int r = covered; r < rows[k]; ++r)
                table[static_cast<size_t>(r) * static_cast<size_t>(L) + static_cast<size_t>(c)] = bit;
            covered = std::max(covered, rows[k]);
        }
        for (int r = covered; r < clampRows(initial); ++r)
            table[static_cast<size_t>(r) * static_cast<size_t>(L) + static_cast<size_t>(c)] = 1;
    }
    for (int r = 0; r < L; ++r) {
        std::vector<int>& list = lists[static_cast<size_t>(r)];
        const unsigned char* row = table.data() + static_cast<size_t>(r) * static_cast<size_t>(L);
        for (int c = 0; c < L; ++c)
            if (row[c] != (list.size() % 2))
                list.push_back(c);
    }
    return lists;
}

int CConcentric_Priv::AssignStepFlips(const std::vector<std::vector<int>>& steps)
{
    static const char* const kWhere = "CConcentric_Priv::MakeConcentricScreenUsingPorvellCurves";
    Vindral& o = *original;
    if (o.AllocateFlips() != 0) {
        SetError(kWhere, o, 1);
        return AppendError(kWhere, -1, "Error in AllocateFlips()");
    }
    const int side = o.getA() + o.getB();
    const int last = static_cast<int>(steps.size()) - 1;
    size_t longest = 0;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const int step = o.Pixel(v, h)->thr;
            flippix* cell = o.Flips(v, h);
            if (step == -3) {
                cell->nflips = std::min(cell->nflips, 0);
                continue;
            }
            // Steps outside the level range take the nearest one.
            const int s = std::min(std::max(step, 0), std::max(last, 0));
            if (last < 0 || steps[static_cast<size_t>(s)].empty()) {
                o.FreeFlips();
                return SetError(kWhere, -1, "Internal error: no th values for screenstep");
            }
            const std::vector<int>& list = steps[static_cast<size_t>(s)];
            if (!setConcentricFlips(*cell, list.data(), static_cast<int>(list.size()))) {
                o.FreeFlips();
                return SetError(kWhere, -1, "Not enough memory to allocate flips");
            }
            longest = std::max(longest, list.size());
        }
    ShowInfo(2, "Maximum number of flips used for one pixel=%d\n", static_cast<int>(longest));
    return 0;
}

int CConcentric_Priv::MakeConcentricScreenUsingPorvellCurves(double ring, double space, int grade)
{
    static const char* const kWhere = "CConcentric_Priv::MakeConcentricScreenUsingPorvellCurves";
    if (!IsActive())
        return SetError(kWhere, -1, "Concentric not active");
    Vindral& o = *original;
    const int L = CurveLevelCount(o.getMaxlevel());
    if (L != o.getMaxlevel() && o.SetNewMaxlevel(L, 0) != 0) {
        SetError(kWhere, o, 1);
        return AppendError(kWhere, 0, "Error in SetNewMaxlevel()");
    }
    if (!(ring > 0))
        return 0;

    RingCurveRequest request;
    request.ringThickness = ring;
    request.spaceThickness = space;
    request.grade = grade;
    const double res = o.getResolution();
    double ruling = o.getRuling();
    if (!(ruling > 0))
        ruling = Ssb::Calculate_Ruling(o.getA(), o.getB(), o.getM(), o.getN(), res > 0 ? res : 4000.0);
    if (o.getSourceFormat() == 4) {
        if (std::getenv("CONCENTRIC_USEREALRULINGFORTIL") == nullptr) {
            if (res > 0)
                ruling = nominal_ruling * res / 4000;
        } else {
            std::fputs(NumberText::format("DBG: Real ruling used to calculate concentric curves (%.1f)\n", ruling).c_str(),
                       stdout);
        }
    }
    const bool orthogonal = IsOrthogonalAngle(screen_angle);
    CompoundScreen::RingCurveGenerator generator(request, res, ruling);
    const RingCurveSet set = generator.Generate(orthogonal, 256, 100);
    if (set.curves.empty())
        return SetError(kWhere, -1, "No Concentric curves created");
    return AssignStepFlips(StepFlipLists(L, set, m_props->pixel_area_lin));
}
