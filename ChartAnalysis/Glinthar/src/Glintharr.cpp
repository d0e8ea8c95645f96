#include "Quantities.h"

#include <limits>
#include <utility>

namespace Glinthar {

using namespace Lumidra;

const double kPi = 4.0 * std::atan(1.0);

namespace {

constexpr DotPopulation kPopulations[] = {Population100, Population50, Population25};

struct SlopeStatistics {
    bool valid = false;
    double maxSlope = 0.0;
    double minSlope = 0.0;
    double meanSlope = 0.0;
};

// Walks from the largest min dot down while both slopes exceed the lower bound.
SlopeStatistics slopeStatistics(const std::vector<PatchInfo>& patches)
{
    const double lower = lowerSlopeBound();
    double minSlope = 1000.0, maxSlope = 0.0, sum = 0.0;
    int count = 0;
    for (auto it = patches.rbegin(); it != patches.rend(); ++it) {
        const bool lowerAbove = it->lowerSlope > lower;
        const bool spanAbove = it->spanSlope > lower;
        if (lowerAbove && spanAbove) {
            minSlope = std::min({minSlope, it->lowerSlope, it->spanSlope});
            maxSlope = std::max({maxSlope, it->lowerSlope, it->spanSlope});
            sum += (it->lowerSlope + it->spanSlope) / 2.0;
            ++count;
        } else if (!lowerAbove && !spanAbove) {
            break;
        }
    }
    SlopeStatistics statistics;
    if (count > 0)
        statistics = {true, maxSlope, minSlope, sum / count};
    return statistics;
}

std::vector<PatchInfo> newPatches(const std::vector<std::uint32_t>& minDots)
{
    std::vector<PatchInfo> patches(minDots.size());
    for (std::size_t i = 0; i < minDots.size(); ++i)
        patches[i].minDot = minDots[i];
    return patches;
}

void setStatus(PatchInfo& patch, bool lowerOk, bool spanOk)
{
    if (lowerOk && spanOk)
        return;
    patch.status = lowerOk != spanOk ? RejectedOutlier : RejectedUnstableMinDot;
}

} // namespace

Glintharr::Glintharr(std::shared_ptr<MeasurementsTable> table) : m_table(std::move(table))
{
    if (!m_table)
        throw GlintharException("No measurement table to analyse");
}

Glintharr::Glintharr(const Glintharr&) = default;
Glintharr& Glintharr::operator=(const Glintharr&) = default;
Glintharr::~Glintharr() = default;

ChartStatus Glintharr::analyseChart() const
{
    const double paper = m_table->getAverageDensity(Paper, false);
    const double solid = m_table->getAverageDensity(Solid, false);
    if (paper > solid)
        return PaperDenserThanSolid;
    double stochasticSolid = 0.0;
    try {
        stochasticSolid = m_table->getAverageDensity(SolidQOR, false);
    } catch (const Lumidra::LumidraException&) {
        // A chart without stochastic solids has none that could read weaker.
        return ChartOk;
    }
    if (stochasticSolid < solid)
        return SolidQORWeakerThanSolid;
    return ChartOk;
}

double Glintharr::pixelsPerCell() const
{
    const double resolution = m_table->getOutputResolution();
    const double ruling = m_table->getScreenRuling();
    return (resolution / ruling) * (resolution / ruling);
}

double Glintharr::calculateSmallestToneValue(const DotTechnology& technology, int minDot,
                                             const DotPopulation& population) const
{
    return minDot * technologyFactor(technology) * populationFactor(population) / pixelsPerCell();
}

std::vector<GlintharrResults> Glintharr::analyseTechnologies(ToneValueFormula formula) const
{
    const std::vector<ScreenTechnology> technologies = m_table->getAllTechnologies();
    std::map<DotTechnology, Characterization> characterizations;
    for (const ScreenTechnology& technology : technologies)
        if (technology.sNumber == 0)
            characterizations[technology.dotTechnology] = characterizeDotTechnology(technology, formula);
    std::vector<GlintharrResults> results;
    const Characterization none; // a technology without a base technology in the chart
    for (const ScreenTechnology& technology : technologies) {
        const auto found = characterizations.find(technology.dotTechnology);
        results.push_back(
            analyseOneTechnology(technology, found != characterizations.end() ? found->second : none, formula));
    }
    return results;
}

Characterization Glintharr::characterizeDotTechnology(const ScreenTechnology& base, ToneValueFormula formula) const
{
    Characterization characterization;
    std::vector<PatchInfo> patches = newPatches(m_table->getAllMindots(base, false));
    // The average over the base and its variants; a min dot a variant lacks is left out.
    std::vector<int> counts(patches.size(), 0);
    for (const ScreenTechnology& technology : m_table->getAllTechnologies()) {
        if (technology.dotTechnology != base.dotTechnology)
            continue;
        for (std::size_t i = 0; i < patches.size(); ++i) {
            const double value = m_table->getToneValue(technology, Population100, false, patches[i].minDot, formula);
            if (value == -1.0)
                continue;
            patches[i].toneValue += value;
            ++counts[i];
        }
    }
    for (std::size_t i = 0; i < patches.size(); ++i)
        if (counts[i] > 0)
            patches[i].toneValue /= counts[i];
    if (!patches.empty())
        characterization.smallestToneValue =
            calculateSmallestToneValue(base.dotTechnology, static_cast<int>(patches.front().minDot), Population100);
    calculateSlopes(base, Population100, characterization.smallestToneValue, patches);
    rejectPatchesIfNotPossible(patches);
    const SlopeStatistics statistics = slopeStatistics(patches);
    rejectPatchesInRowIfSlopesNotWithinRange(statistics.maxSlope, patches);
    characterization.valid = statistics.valid;
    characterization.patches = std::move(patches);
    characterization.maxSlope = statistics.maxSlope;
    characterization.minSlope = statistics.minSlope;
    characterization.meanSlope = statistics.meanSlope;
    if (characterization.valid) {
        StripMap strips = analyseTechnologyBasedOnSlope(base, characterization, formula);
        characterization.toneValueRatios = calculateToneValueRatios(strips);
    }
    return characterization;
}

void Glintharr::calculateSlopes(const ScreenTechnology& technology, DotPopulation population, double threshold,
                                std::vector<PatchInfo>& patches) const
{
    const std::size_t n = patches.size();
    if (n < 2)
        return;
    auto nominal = [&](std::size_t i) {
        return calculateSmallestToneValue(technology.dotTechnology, static_cast<int>(patches[i].minDot), population);
    };
    auto slope = [&](std::size_t a, std::size_t b) {
        const double dt = nominal(b) - nominal(a);
        if (!(std::fabs(dt) >= 1e-5))
            return std::numeric_limits<double>::max();
        return (patches[b].toneValue - patches[a].toneValue) / dt;
    };
    auto above = [&](std::size_t i) { return patches[i].toneValue > threshold; };
    patches[n - 1].spanSlope = 1.0;
    patches[n - 1].lowerSlope = above(n - 1) ? slope(n - 2, n - 1) : 0.0;
    for (std::size_t j = n - 2; j >= 1; --j) {
        patches[j].lowerSlope = above(j) && above(j - 1) ? slope(j - 1, j) : 0.0;
        patches[j].spanSlope = above(j + 1) && above(j - 1) ? slope(j - 1, j + 1) : 0.0;
    }
    patches[0].lowerSlope = 0.0;
    patches[0].spanSlope = 0.0;
}

void Glintharr::rejectPatchesIfNotPossible(std::vector<PatchInfo>& patches) const
{
    for (PatchInfo& patch : patches)
        if (patch.minDot < 3) {
            patch.status = RejectedNotPossible;
            patch.enabled = false;
        }
}

void Glintharr::rejectPatchesInRowIfSlopesNotWithinRange(double maxSlope, std::vector<PatchInfo>& patches) const
{
    for (PatchInfo& patch : patches)
        if (patch.status == NotEvaluated || patch.status == Accepted)
            setStatus(patch, slopeInRange(patch.lowerSlope, maxSlope), slopeInRange(patch.spanSlope, maxSlope));
}

Glintharr::StripMap Glintharr::analyseTechnologyBasedOnSlope(const ScreenTechnology& technology,
                                                             const Characterization& characterization,
                                                             ToneValueFormula formula) const
{
    const std::vector<std::uint32_t> minDots = m_table->getAllMindots(technology, false);
    StripMap strips;
    for (const DotPopulation population : kPopulations) {
        GlintharrResults::MinDotStripInfo strip;
        strip.patches = newPatches(minDots);
        rejectPatchesIfNotPossible(strip.patches);
        strips[population] = std::move(strip);
    }
    for (auto& entry : strips) {
        for (PatchInfo& patch : entry.second.patches)
            patch.toneValue = m_table->getToneValue(technology, entry.first, false, patch.minDot, formula);
        calculateSlopes(technology, entry.first, characterization.smallestToneValue, entry.second.patches);
    }
    if (characterization.valid) {
        findAndRejectOutliers(strips, characterization);
        rejectPatchesIfToneValueNotWithinRange(strips, characterization);
    } else {
        for (auto& entry : strips)
            for (PatchInfo& patch : entry.second.patches)
                if (patch.status == NotEvaluated)
                    patch.status = RejectedUnstableMinDot;
    }
    return strips;
}

void Glintharr::findAndRejectOutliers(StripMap& strips, const Characterization& characterization) const
{
    std::vector<PatchInfo>& coarse = strips[Population100].patches;
    rejectPatchesInRowIfSlopesNotWithinRange(characterization.maxSlope, coarse);
    for (std::size_t i = 0; i < coarse.size(); ++i) {
        // Paired by min dot; a min dot the characterization lacks is not compared.
        const auto reference = std::find_if(characterization.patches.begin(), characterization.patches.end(),
                                            [&](const PatchInfo& p) { return p.minDot == coarse[i].minDot; });
        if (reference == characterization.patches.end() || reference->status == coarse[i].status)
            continue;
        for (auto& entry : strips)
            if (i < entry.second.patches.size())
                entry.second.patches[i].status = RejectedOutlier;
    }
}

void Glintharr::rejectPatchesIfToneValueNotWithinRange(StripMap& strips, const Characterization& characterization) const
{
    const std::size_t n = strips[Population100].patches.size();
    const std::vector<PatchInfo>* previous = nullptr;
    for (const DotPopulation population : kPopulations) {
        std::vector<PatchInfo>& patches = strips[population].patches;
        bool broken = false, outlierAbove = false;
        for (std::size_t k = std::min(n, patches.size()); k-- > 0;) {
            PatchInfo& patch = patches[k];
            if (isBroken(patch.status)) {
                broken = true;
                continue;
            }
            if (previous && k < previous->size() && isBroken((*previous)[k].status)) {
                patch.status = RejectedUnstableMinDot;
                continue;
            }
            if (broken) {
                patch.status = RejectedUnstableMinDot;
                continue;
            }
            if (patch.status == RejectedOutlier)
                continue;
            const bool lowerOk = slopeInRange(patch.lowerSlope, characterization.maxSlope);
            const bool spanOk = outlierAbove || slopeInRange(patch.spanSlope, characterization.maxSlope);
            setStatus(patch, lowerOk, spanOk);
            if (patch.status == NotEvaluated)
                patch.status = Accepted;
            broken = isBroken(patch.status);
            outlierAbove = patch.status == RejectedOutlier;
        }
        previous = &patches;
    }
    // No population keeps an accepted min dot below the first accepted one of a coarser one.
    long long limit = -1;
    for (const DotPopulation population : kPopulations) {
        std::vector<PatchInfo>& patches = strips[population].patches;
        long long firstAccepted = -1;
        for (std::size_t k = 0; k < patches.size(); ++k)
            if (patches[k].status == Accepted) {
                firstAccepted = static_cast<long long>(k);
                break;
            }
        limit = std::max(limit, firstAccepted >= 0 ? firstAccepted - 1 : -1LL);
        for (long long k = 0; k <= limit && k < static_cast<long long>(patches.size()); ++k) {
            PatchInfo& patch = patches[static_cast<std::size_t>(k)];
            if (patch.status == Accepted || patch.status == RejectedOutlier)
                patch.status = RejectedUnstableMinDot;
        }
    }
}

std::map<DotPopulation, double> Glintharr::calculateToneValueRatios(StripMap& strips) const
{
    std::vector<PatchInfo>& coarse = strips[Population100].patches;
    for (std::size_t k = coarse.size(); k-- > 0;) {
        if (coarse[k].status != Accepted)
            continue;
        coarse[k].toneValueRatio = 1.0;
        for (const DotPopulation population : {Population50, Population25}) {
            std::vector<PatchInfo>& patches = strips[population].patches;
            if (k < patches.size() && patches[k].status == Accepted)
                patches[k].toneValueRatio = patches[k].toneValue / coarse[k].toneValue;
        }
    }
    std::map<DotPopulation, double> means;
    for (auto& entry : strips) {
        double sum = 0.0;
        int count = 0;
        for (const PatchInfo& patch : entry.second.patches)
            if (patch.status == Accepted) {
                sum += patch.toneValueRatio;
                ++count;
            }
        means[entry.first] = count > 0 ? sum / count : 0.0;
    }
    return means;
}

void Glintharr::analyseTechnologyBasedOnToneValueRatio(const std::map<DotPopulation, double>& expected,
                                                       bool oneSided, StripMap& strips) const
{
    const std::size_t n = strips[Population100].patches.size();
    for (std::size_t i = n; i-- > 0;) {
        bool flag = false;
        for (const DotPopulation population : {Population50, Population25}) {
            std::vector<PatchInfo>& patches = strips[population].patches;
            if (i >= patches.size())
                continue;
            PatchInfo& patch = patches[i];
            if (isBroken(patch.status)) {
                flag = true;
                continue;
            }
            if (flag) {
                patch.status = RejectedFMHighlights;
                continue;
            }
            if (i + 1 < patches.size() && isBroken(patches[i + 1].status)) {
                patch.status = RejectedFMHighlights;
                flag = true;
                continue;
            }
            if (patch.status == RejectedOutlier)
                continue;
            // An expected ratio that is missing or not above 0: the population factor, both sides.
            const auto found = expected.find(population);
            double ratio = found != expected.end() ? found->second : 0.0;
            bool twoSided = !oneSided;
            if (!(ratio > 0.0)) {
                ratio = populationFactor(population);
                twoSided = true;
            }
            const bool reject = twoSided ? std::fabs((patch.toneValueRatio - ratio) / patch.toneValueRatio) > 0.2
                                         : patch.toneValueRatio - ratio > 0.0;
            if (reject)
                patch.status = RejectedFMHighlights;
            else if (patch.status == NotEvaluated)
                patch.status = Accepted;
            flag = patch.status == RejectedFMHighlights;
        }
    }
}

void Glintharr::disablePatchesInOneRowWithSupportTech(const ScreenTechnology& technology, StripMap& strips) const
{
    if (technology.sNumber == 0)
        return;
    for (PatchInfo& patch : strips[Population100].patches)
        patch.enabled = false;
}

GlintharrResults Glintharr::analyseOneTechnology(const ScreenTechnology& technology,
                                                 const Characterization& characterization,
                                                 ToneValueFormula formula) const
{
    StripMap strips = analyseTechnologyBasedOnSlope(technology, characterization, formula);
    calculateToneValueRatios(strips);
    analyseTechnologyBasedOnToneValueRatio(characterization.toneValueRatios, technology.sNumber != 0, strips);
    disablePatchesInOneRowWithSupportTech(technology, strips);
    for (auto& entry : strips) {
        GlintharrResults::MinDotStripInfo& strip = entry.second;
        bool gap = false;
        for (auto it = strip.patches.rbegin(); it != strip.patches.rend(); ++it) {
            if (it->status == Accepted) {
                strip.bestMinDot = it->minDot;
                gap = false;
            } else if (gap) {
                break;
            } else if (isBroken(it->status)) {
                gap = true;
            }
        }
    }
    return GlintharrResults(technology, std::move(strips));
}

std::vector<SelectedPatch> Glintharr::selectTechnologyPatches(ToneValueFormula formula) const
{
    std::vector<SelectedPatch> selected;
    for (const GlintharrResults& result : analyseTechnologies(formula)) {
        SelectedPatch patch;
        patch.screenTechnology = result.getScreenTechnology();
        patch.dotPopulation = result.getBestDotPopulation();
        patch.minDot = result.getBestMinDot();
        patch.toneValue = patch.minDot != 0 ? result.getToneValue(patch.minDot, patch.dotPopulation) : 0.0;
        selected.push_back(patch);
    }
    return selected;
}

SelectedPatch Glintharr::selectBestOverallPatch(const std::vector<SelectedPatch>& patches) const
{
    std::vector<SelectedPatch> kept;
    for (const SelectedPatch& patch : patches)
        if (patch.minDot != 0)
            kept.push_back(patch);
    if (kept.empty())
        return SelectedPatch();
    if (kept.size() == 1)
        return kept.front();
    std::vector<SelectedPatch> shortList;
    for (const DotTechnology technology : {Prismel, PrismelC}) {
        std::vector<SelectedPatch> same;
        for (const SelectedPatch& patch : kept)
            if (patch.screenTechnology.dotTechnology == technology)
                same.push_back(patch);
        if (same.empty())
            continue;
        std::stable_sort(same.begin(), same.end(), [](const SelectedPatch& a, const SelectedPatch& b) {
            return std::make_pair(a.screenTechnology.sNumber, a.screenTechnology.rNumber) <
                   std::make_pair(b.screenTechnology.sNumber, b.screenTechnology.rNumber);
        });
        SelectedPatch best = same.front();
        for (std::size_t i = 1; i < same.size(); ++i)
            if (best.toneValue > 1.1 * same[i].toneValue)
                best = same[i];
        shortList.push_back(best);
    }
    if (shortList.empty())
        return SelectedPatch();
    SelectedPatch best = shortList.front();
    for (std::size_t i = 1; i < shortList.size(); ++i)
        if (best.toneValue > shortList[i].toneValue)
            best = shortList[i];
    return best;
}

SelectedPatch Glintharr::selectBestOverallPatch(ToneValueFormula formula) const
{
    return selectBestOverallPatch(selectTechnologyPatches(formula));
}

double calculateDotDiameterMicron(unsigned minDot, DotTechnology technology, double outputResolution)
{
    if (!(outputResolution > 0.0))
        return 0.0;
    const double pixels = minDot * technologyFactor(technology);
    return 2.0 * std::sqrt(pixels / kPi) * 25400.0 / outputResolution;
}

} // namespace Glinthar
