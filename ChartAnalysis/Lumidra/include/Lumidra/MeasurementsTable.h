// A measured min-dot chart: its patches, each with its measurement, and the questions the
// analyser asks of them. Read-only once built; may be read from several threads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <Colvarin/Library.h>
#include <Lumidra/LumidraException.h>
#include <Lumidra/Lumidra_export.h>
#include <Lumidra/Types.h>

class TOneMeasurement;

namespace Lumidra {

class LUMIDRA_EXPORT MeasurementsTable {
public:
    // measurements[i] belongs to patches[i]; both lists must have the same length. The density
    // channel is determined from the solid patches here. Throws LumidraException.
    MeasurementsTable(std::vector<std::shared_ptr<Patch>> patches,
                      std::vector<std::shared_ptr<TOneMeasurement>> measurements, TCMSLibraryPtr library,
                      std::int32_t outputResolution, std::int32_t screenRuling, std::int32_t densityStandard);
    MeasurementsTable(const MeasurementsTable&);
    ~MeasurementsTable();

    // Technologies of the screened patches, sorted, each once.
    std::vector<ScreenTechnology> getAllTechnologies() const;
    std::vector<DotPopulation> getAllDotPopulations(const ScreenTechnology& technology, bool protection) const;
    std::vector<std::uint32_t> getAllMindots(const ScreenTechnology& technology, bool protection) const;
    MinDotStrip getMinDotStrip(const ScreenTechnology& technology, DotPopulation population, bool protection) const;
    // The tone value of the one patch so described; -1 when the chart has none.
    double getToneValue(const ScreenTechnology& technology, DotPopulation population, bool protection,
                        std::uint32_t minDot, ToneValueFormula formula) const;
    double getAverageDensity(PatchType type, bool protection) const;
    XYZValue getAverageXYZ(PatchType type, bool protection) const;
    LabValue getAverageLab(PatchType type, bool protection) const;
    std::int32_t getOutputResolution() const { return m_outputResolution; }
    std::int32_t getScreenRuling() const { return m_screenRuling; }

private:
    using PatchList = std::vector<std::shared_ptr<Patch>>;

    PatchList::const_iterator findPatch(const ScreenTechnology& technology, DotPopulation population,
                                        bool protection, std::uint32_t minDot) const;
    const Patch& getPatch(std::uint32_t index) const;
    PatchList findAllPatches(PatchType type, bool protection) const;
    std::vector<std::uint32_t> findAllPatchIndices(PatchType type, bool protection) const;
    std::vector<bool> getAllProtections(const ScreenTechnology& technology, DotPopulation population) const;
    double getToneValue(std::uint32_t index, ToneValueFormula formula) const;
    double getDensity(std::uint32_t index) const;
    XYZValue getXYZ(std::uint32_t index) const;
    LabValue getLab(std::uint32_t index) const;
    double getNumberOfPixelsInScreenCell() const;
    void determineDensityChannelIndex();
    // Averages of the paper and solid patches, which every tone value is relative to: worked out
    // once when the table is built. An average that cannot be had is left empty and worked out
    // (and its error thrown) when asked for.
    struct Averages {
        std::optional<double> density;
        std::optional<XYZValue> xyz;
        std::optional<LabValue> lab;
    };
    static constexpr int kAveragedTypes = 3; // Paper, Solid, SolidQOR
    const Averages* averagesOf(PatchType type, bool protection) const;
    void computeAverages();
    double computeAverageDensity(PatchType type, bool protection) const;
    XYZValue computeAverageXYZ(PatchType type, bool protection) const;
    LabValue computeAverageLab(PatchType type, bool protection) const;

    PatchList m_patches;
    std::vector<std::shared_ptr<TOneMeasurement>> m_measurements;
    TCMSLibraryPtr m_library;
    std::int32_t m_outputResolution = 0;
    std::int32_t m_screenRuling = 0;
    std::int32_t m_densityChannelIndex = -1;
    std::int32_t m_densityStandard = 0;
    Averages m_averages[kAveragedTypes][2];
};

} // namespace Lumidra
