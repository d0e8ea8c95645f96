// The min-dot analyser: which min dots of each screen technology print stably in each dot
// population, the best min dot and population per technology, and the best patch overall.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <Glinthar/GlintharException.h>
#include <Glinthar/Glinthar_export.h>
#include <Lumidra/MeasurementsTable.h>
#include <Lumidra/Types.h>

namespace Glinthar {

enum ChartStatus : std::int32_t { ChartOk = 0, PaperDenserThanSolid = 1, SolidQORWeakerThanSolid = 2 };

// 0, 1 and 5 are intact; 2, 3 and 4 are broken.
enum PatchStatus : std::int32_t {
    NotEvaluated = 0,
    Accepted = 1,
    RejectedNotPossible = 2,
    RejectedUnstableMinDot = 3,
    RejectedFMHighlights = 4,
    RejectedOutlier = 5
};

struct PatchInfo {
    std::uint32_t minDot = 0;
    double toneValue = 0.0;
    double lowerSlope = 0.0;     // towards the next smaller min dot
    double spanSlope = 0.0;      // from the next smaller to the next larger min dot
    double toneValueRatio = 0.0; // relative to the 1.0 population at the same min dot
    PatchStatus status = NotEvaluated;
    bool enabled = true; // false where the patch may not be chosen
};

struct Characterization {
    bool valid = false;
    std::vector<PatchInfo> patches;
    std::map<Lumidra::DotPopulation, double> toneValueRatios; // expected ratio per population
    double smallestToneValue = 0.0;
    double maxSlope = 0.0;
    double minSlope = 0.0;
    double meanSlope = 0.0;
};

class GLINTHAR_EXPORT GlintharrResults {
public:
    struct MinDotStripInfo {
        std::vector<PatchInfo> patches; // one per min dot, ascending
        std::uint32_t bestMinDot = 0;   // 0: none
    };
    using StripMap = std::map<Lumidra::DotPopulation, MinDotStripInfo>;

    GlintharrResults(const GlintharrResults&);
    GlintharrResults(GlintharrResults&&) noexcept;
    GlintharrResults& operator=(const GlintharrResults&);
    GlintharrResults& operator=(GlintharrResults&&) noexcept;
    ~GlintharrResults();

    const Lumidra::ScreenTechnology& getScreenTechnology() const { return m_screenTechnology; }
    const StripMap& getAllAnalysedPatches() const { return m_analysedPatches; }
    Lumidra::DotPopulation getBestDotPopulation() const { return m_bestDotPopulation; }
    std::uint32_t getBestMinDot() const { return m_bestMinDot; }
    bool bestMinDotFound() const { return m_bestMinDot != 0; }
    // The tone value of the patch with that min dot in that population; -1 when the strip has
    // no such min dot. Throws GlintharException for a population the results do not hold.
    double getToneValue(std::uint32_t minDot, Lumidra::DotPopulation population) const;
    // The patch's status is Accepted (false for a min dot the strip lacks).
    bool acceptPatch(std::uint32_t minDot, Lumidra::DotPopulation population) const;

private:
    friend class Glintharr;
    GlintharrResults(const Lumidra::ScreenTechnology& technology, StripMap&& strips);
    const MinDotStripInfo& getMinDotStripInfo(Lumidra::DotPopulation population) const;
    const PatchInfo* findPatch(std::uint32_t minDot, Lumidra::DotPopulation population) const;
    void determineBestOverallMinDotAndDotPopulation();

    Lumidra::ScreenTechnology m_screenTechnology;
    StripMap m_analysedPatches;
    Lumidra::DotPopulation m_bestDotPopulation = Lumidra::Population100;
    std::uint32_t m_bestMinDot = 0;
};

struct SelectedPatch {
    Lumidra::ScreenTechnology screenTechnology;
    Lumidra::DotPopulation dotPopulation = Lumidra::Population100;
    std::uint32_t minDot = 0;
    double toneValue = 0.0;
};

class GLINTHAR_EXPORT Glintharr {
public:
    // Throws GlintharException "No measurement table to analyse" for an empty pointer.
    explicit Glintharr(std::shared_ptr<Lumidra::MeasurementsTable> table);
    Glintharr(const Glintharr&);
    Glintharr& operator=(const Glintharr&);
    ~Glintharr();

    ChartStatus analyseChart() const;
    // One result per technology, in the order of the table's technologies.
    std::vector<GlintharrResults> analyseTechnologies(Lumidra::ToneValueFormula formula) const;
    std::vector<SelectedPatch> selectTechnologyPatches(Lumidra::ToneValueFormula formula) const;
    SelectedPatch selectBestOverallPatch(const std::vector<SelectedPatch>& patches) const;
    SelectedPatch selectBestOverallPatch(Lumidra::ToneValueFormula formula) const;

private:
    using StripMap = GlintharrResults::StripMap;

    Characterization characterizeDotTechnology(const Lumidra::ScreenTechnology& base,
                                               Lumidra::ToneValueFormula formula) const;
    GlintharrResults analyseOneTechnology(const Lumidra::ScreenTechnology& technology,
                                          const Characterization& characterization,
                                          Lumidra::ToneValueFormula formula) const;
    StripMap analyseTechnologyBasedOnSlope(const Lumidra::ScreenTechnology& technology,
                                           const Characterization& characterization,
                                           Lumidra::ToneValueFormula formula) const;
    void findAndRejectOutliers(StripMap& strips, const Characterization& characterization) const;
    void analyseTechnologyBasedOnToneValueRatio(const std::map<Lumidra::DotPopulation, double>& expected,
                                                bool oneSided, StripMap& strips) const;
    void calculateSlopes(const Lumidra::ScreenTechnology& technology, Lumidra::DotPopulation population,
                         double threshold, std::vector<PatchInfo>& patches) const;
    std::map<Lumidra::DotPopulation, double> calculateToneValueRatios(StripMap& strips) const;
    void rejectPatchesIfNotPossible(std::vector<PatchInfo>& patches) const;
    void rejectPatchesIfToneValueNotWithinRange(StripMap& strips, const Characterization& characterization) const;
    void rejectPatchesInRowIfSlopesNotWithinRange(double maxSlope, std::vector<PatchInfo>& patches) const;
    void disablePatchesInOneRowWithSupportTech(const Lumidra::ScreenTechnology& technology, StripMap& strips) const;
    double calculateSmallestToneValue(const Lumidra::DotTechnology& technology, int minDot,
                                      const Lumidra::DotPopulation& population) const;
    double pixelsPerCell() const;

    std::shared_ptr<Lumidra::MeasurementsTable> m_table;
};

// The diameter in micrometres of a circle of minDot × technology factor pixels at the output
// resolution (pixels per inch); 0 for a resolution not above 0.
GLINTHAR_EXPORT double calculateDotDiameterMicron(unsigned minDot, Lumidra::DotTechnology technology,
                                                  double outputResolution);

} // namespace Glinthar
