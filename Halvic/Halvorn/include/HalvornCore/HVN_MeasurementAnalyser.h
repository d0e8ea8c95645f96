// The min-dot analysis of a measured chart: the analyser's patches per screen technology with
// the user's selections and rejections, and the best patch over all technologies.
#pragma once

#include <Glinthar/Glintharr.h>
#include <Lumidra/Types.h>

#include <boost/filesystem/path.hpp>

#include <map>
#include <memory>
#include <vector>

namespace Halvic {

// One analysed patch. The first four fields are those of Glinthar::SelectedPatch.
struct HVN_AnalysedPatch {
    Lumidra::ScreenTechnology technology;                 // dot technology 0, S 0, R 1 when empty
    Lumidra::DotPopulation dotPopulation = Lumidra::Population100;
    unsigned int minDot = 0;                              // pixels
    double toneValue = 0.0;
    int rejectReason = 0;                                 // the analyser's verdict: 1 accepted
    bool recommended = false;
    bool selected = false;
    bool selectable = true;
};

struct HVN_ScreenTechnologyPatches {
    bool rejected = false;
    std::vector<HVN_AnalysedPatch> patches;  // by population, then in the analyser's order
};

// Dot technology, then S; R only where the S numbers are equal and not 0.
struct HVN_ScreenTechnologyLess {
    bool operator()(const Lumidra::ScreenTechnology& a, const Lumidra::ScreenTechnology& b) const;
};

class HVN_MeasurementAnalyser {
public:
    // Loads the chart with the program's colour-management library and analyses every
    // technology. The chart-analysis libraries' exceptions pass unchanged.
    HVN_MeasurementAnalyser(const boost::filesystem::path& chartFile, const Lumidra::Preferences& preferences,
                            Lumidra::ToneValueFormula formula);

    Glinthar::ChartStatus analyseChart() const;

    // A patch is named by technology, min dot and population; one that the table lacks raises
    // HVN_Exception "missing patch" (empty detail).
    double getPatchValue(const Lumidra::ScreenTechnology& technology, unsigned int minDot,
                         Lumidra::DotPopulation population) const;
    int getPatchRejectReason(const Lumidra::ScreenTechnology& technology, unsigned int minDot,
                             Lumidra::DotPopulation population) const;
    bool isRecommendedPatch(const Lumidra::ScreenTechnology& technology, unsigned int minDot,
                            Lumidra::DotPopulation population) const;
    // Any verdict other than accepted.
    bool isPatchRejected(const Lumidra::ScreenTechnology& technology, unsigned int minDot,
                         Lumidra::DotPopulation population) const;
    bool isPatchSelectable(const Lumidra::ScreenTechnology& technology, unsigned int minDot,
                           Lumidra::DotPopulation population) const;
    // Selects this patch and deselects the rest of the technology; an unknown patch of a known
    // technology leaves none selected.
    void selectPatch(const Lumidra::ScreenTechnology& technology, unsigned int minDot,
                     Lumidra::DotPopulation population);
    void rejectTechnology(const Lumidra::ScreenTechnology& technology);
    void clearTechnologyRejection(const Lumidra::ScreenTechnology& technology);

    // The selected patch, else the recommended one, else the empty patch (also while the
    // technology is rejected).
    HVN_AnalysedPatch getSelectedPatch(const Lumidra::ScreenTechnology& technology) const;
    // Per technology that is not rejected, its selected or recommended patch of a min dot above 0.
    std::vector<HVN_AnalysedPatch> getSelectedPatches() const;
    // The candidate of the technology the analyser finds best among those whose tone value the
    // tone curve's transition takes; the empty patch when no candidate is left.
    HVN_AnalysedPatch selectBestOverallPatch(const std::vector<HVN_AnalysedPatch>& candidates) const;

    // Whether a patch of this tone value (a fraction) can be the screen's transition: the tone
    // channel's own rule for its transition, at the tone value times 100.
    static bool transitionTakes(double toneValue);

private:
    using TechnologyMap =
        std::map<Lumidra::ScreenTechnology, std::shared_ptr<HVN_ScreenTechnologyPatches>, HVN_ScreenTechnologyLess>;

    void addResult(const Glinthar::GlintharrResults& result);
    HVN_ScreenTechnologyPatches& technologyPatches(const Lumidra::ScreenTechnology& technology) const;
    const HVN_AnalysedPatch& findPatch(const Lumidra::ScreenTechnology& technology, unsigned int minDot,
                                       Lumidra::DotPopulation population) const;

    std::shared_ptr<Glinthar::Glintharr> analyser;
    TechnologyMap technologies;
};

}  // namespace Halvic
