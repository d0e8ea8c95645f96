// The min-dot analysis of a measured chart with the user's selections and rejections.
#include <HalvornCore/HVN_MeasurementAnalyser.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Exception.h>

#include <Wardolin/CurveMeasurements.h>

#include <Brimtal/CVCALC_CToneSetupChannel.h>

namespace Halvic {

namespace {

HVN_Exception missingPatch() { return HVN_Exception("missing patch", ""); }

bool sameTechnology(const Lumidra::ScreenTechnology& a, const Lumidra::ScreenTechnology& b)
{
    const HVN_ScreenTechnologyLess less;
    return !less(a, b) && !less(b, a);
}

// The technology's selected patch, else its recommended one; null when it has neither.
const HVN_AnalysedPatch* chosenPatch(const HVN_ScreenTechnologyPatches& record)
{
    for (const HVN_AnalysedPatch& patch : record.patches)
        if (patch.selected)
            return &patch;
    for (const HVN_AnalysedPatch& patch : record.patches)
        if (patch.recommended)
            return &patch;
    return nullptr;
}

}  // namespace

bool HVN_ScreenTechnologyLess::operator()(const Lumidra::ScreenTechnology& a, const Lumidra::ScreenTechnology& b) const
{
    if (static_cast<std::int32_t>(a.dotTechnology) != static_cast<std::int32_t>(b.dotTechnology))
        return static_cast<std::int32_t>(a.dotTechnology) < static_cast<std::int32_t>(b.dotTechnology);
    if (a.sNumber != b.sNumber)
        return a.sNumber < b.sNumber;
    if (a.sNumber == 0)
        return false;
    return a.rNumber < b.rNumber;
}

HVN_MeasurementAnalyser::HVN_MeasurementAnalyser(const boost::filesystem::path& chartFile,
                                                 const Lumidra::Preferences& preferences,
                                                 Lumidra::ToneValueFormula formula)
{
    std::shared_ptr<Lumidra::MeasurementsTable> table;
    {
        const Wardolin::CurveMeasurements chart(HVN_ApplicationContext::getCMSLibrary(), chartFile, preferences);
        table = chart.makeMeasurementTable();
    }
    analyser = std::make_shared<Glinthar::Glintharr>(table);
    for (const Glinthar::GlintharrResults& result : analyser->analyseTechnologies(formula))
        addResult(result);
}

void HVN_MeasurementAnalyser::addResult(const Glinthar::GlintharrResults& result)
{
    auto record = std::make_shared<HVN_ScreenTechnologyPatches>();
    const unsigned int bestMinDot = result.getBestMinDot();
    for (const auto& strip : result.getAllAnalysedPatches()) {
        for (const Glinthar::PatchInfo& info : strip.second.patches) {
            HVN_AnalysedPatch patch;
            patch.technology = result.getScreenTechnology();
            patch.dotPopulation = strip.first;
            patch.minDot = info.minDot;
            patch.toneValue = info.toneValue;
            patch.rejectReason = static_cast<int>(info.status);
            patch.selectable = info.enabled;
            patch.selected = false;
            patch.recommended = bestMinDot != 0 && strip.first == result.getBestDotPopulation() &&
                                info.minDot == bestMinDot;
            record->patches.push_back(patch);
        }
    }
    // A later result of an equal technology replaces the earlier one.
    technologies[result.getScreenTechnology()] = record;
}

Glinthar::ChartStatus HVN_MeasurementAnalyser::analyseChart() const { return analyser->analyseChart(); }

HVN_ScreenTechnologyPatches& HVN_MeasurementAnalyser::technologyPatches(const Lumidra::ScreenTechnology& technology) const
{
    const auto found = technologies.find(technology);
    if (found == technologies.end())
        throw missingPatch();
    return *found->second;
}

const HVN_AnalysedPatch& HVN_MeasurementAnalyser::findPatch(const Lumidra::ScreenTechnology& technology,
                                                            unsigned int minDot,
                                                            Lumidra::DotPopulation population) const
{
    for (const HVN_AnalysedPatch& patch : technologyPatches(technology).patches)
        if (patch.minDot == minDot && patch.dotPopulation == population)
            return patch;
    throw missingPatch();
}

double HVN_MeasurementAnalyser::getPatchValue(const Lumidra::ScreenTechnology& technology, unsigned int minDot,
                                              Lumidra::DotPopulation population) const
{
    return findPatch(technology, minDot, population).toneValue;
}

int HVN_MeasurementAnalyser::getPatchRejectReason(const Lumidra::ScreenTechnology& technology, unsigned int minDot,
                                                  Lumidra::DotPopulation population) const
{
    return findPatch(technology, minDot, population).rejectReason;
}

bool HVN_MeasurementAnalyser::isRecommendedPatch(const Lumidra::ScreenTechnology& technology, unsigned int minDot,
                                                 Lumidra::DotPopulation population) const
{
    return findPatch(technology, minDot, population).recommended;
}

bool HVN_MeasurementAnalyser::isPatchRejected(const Lumidra::ScreenTechnology& technology, unsigned int minDot,
                                              Lumidra::DotPopulation population) const
{
    return findPatch(technology, minDot, population).rejectReason != Glinthar::Accepted;
}

bool HVN_MeasurementAnalyser::isPatchSelectable(const Lumidra::ScreenTechnology& technology, unsigned int minDot,
                                                Lumidra::DotPopulation population) const
{
    return findPatch(technology, minDot, population).selectable;
}

void HVN_MeasurementAnalyser::selectPatch(const Lumidra::ScreenTechnology& technology, unsigned int minDot,
                                          Lumidra::DotPopulation population)
{
    for (HVN_AnalysedPatch& patch : technologyPatches(technology).patches)
        patch.selected = patch.minDot == minDot && patch.dotPopulation == population;
}

void HVN_MeasurementAnalyser::rejectTechnology(const Lumidra::ScreenTechnology& technology)
{
    technologyPatches(technology).rejected = true;
}

void HVN_MeasurementAnalyser::clearTechnologyRejection(const Lumidra::ScreenTechnology& technology)
{
    technologyPatches(technology).rejected = false;
}

HVN_AnalysedPatch HVN_MeasurementAnalyser::getSelectedPatch(const Lumidra::ScreenTechnology& technology) const
{
    const HVN_ScreenTechnologyPatches& record = technologyPatches(technology);
    if (!record.rejected)
        if (const HVN_AnalysedPatch* patch = chosenPatch(record))
            return *patch;
    return HVN_AnalysedPatch();
}

std::vector<HVN_AnalysedPatch> HVN_MeasurementAnalyser::getSelectedPatches() const
{
    std::vector<HVN_AnalysedPatch> selected;
    for (const auto& entry : technologies) {
        if (entry.second->rejected)
            continue;
        const HVN_AnalysedPatch* patch = chosenPatch(*entry.second);
        if (patch && patch->minDot != 0)
            selected.push_back(*patch);
    }
    return selected;
}

bool HVN_MeasurementAnalyser::transitionTakes(double toneValue)
{
    return CorvaneCalculator::cvcalc_isTransitionValue(toneValue * 100.0);
}

HVN_AnalysedPatch HVN_MeasurementAnalyser::selectBestOverallPatch(const std::vector<HVN_AnalysedPatch>& candidates) const
{
    // A patch the transition cannot take would be proposed only to be refused when the setup is
    // made: it is no candidate.
    std::vector<HVN_AnalysedPatch> usable;
    for (const HVN_AnalysedPatch& candidate : candidates)
        if (transitionTakes(candidate.toneValue))
            usable.push_back(candidate);
    std::vector<Glinthar::SelectedPatch> patches;
    patches.reserve(usable.size());
    for (const HVN_AnalysedPatch& candidate : usable) {
        Glinthar::SelectedPatch patch;
        patch.screenTechnology = candidate.technology;
        patch.dotPopulation = candidate.dotPopulation;
        patch.minDot = candidate.minDot;
        patch.toneValue = candidate.toneValue;
        patches.push_back(patch);
    }
    const Glinthar::SelectedPatch best = analyser->selectBestOverallPatch(patches);
    for (const HVN_AnalysedPatch& candidate : usable)
        if (best.minDot != 0 && sameTechnology(candidate.technology, best.screenTechnology))
            return candidate;
    // Only reached with no usable candidate: nothing to choose.
    return HVN_AnalysedPatch();
}

}  // namespace Halvic
