// Which screen technologies, minimum dots, dot populations, calibration jobs and screens fit a
// printing condition, answered from three tab-separated tables read once at construction:
// the condition table (printing conditions to screen sets), the screen-set table (the screens
// of each set) and the calibration-job table (the patches of each min-dot chart). README.md
// gives their columns. All texts are compared byte for byte.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Quarnibel/Quarnibel_export.h>
#include <Quarnibel/ScreenSelectionException.h>
#include <Quarnibel/ScreenSelectionTypes.h>

namespace Halvic {

class QUARNIBEL_EXPORT HVNScreenSelector {
public:
    // Reads the three tables; a missing or malformed table throws ScreenSelectionException
    // naming the file, line and column.
    HVNScreenSelector(const std::string& halvicTable, const std::string& screenSetTable,
                      const std::string& calibrationJobsTable);
    ~HVNScreenSelector();
    HVNScreenSelector(const HVNScreenSelector&) = delete;
    HVNScreenSelector& operator=(const HVNScreenSelector&) = delete;

    // The first condition row whose condition columns all match (the filter's value, or "*" in
    // the table); filter keys that name no column are not looked at. None: empty texts.
    PrintingCondition getMatchingCondition(const std::vector<PrintingConditionFilterItem>& filters) const;

    // Screens of a set: numbers of the set's rows with that minimum dot and technology.
    std::vector<unsigned> getScreenIDs(const std::string& screenSet, unsigned minDot,
                                       const std::string& screenTechnology) const;
    // The generation parameters of one screen; an unknown screen throws.
    ScreenGenerationParams getScreenGenerationParams(const std::string& screenSet, unsigned screenID) const;
    // Every technology of the screen-set table, in table order, each once.
    std::vector<std::string> getAllAvailableScreenTechnologies() const;
    // The technologies of one set, in table order, each once (none for an unknown set).
    std::vector<std::string> getAvailableScreenTechnologies(const std::string& screenSet) const;
    // The minimum dots of a technology in a set, in table order, each once.
    std::vector<unsigned> getAvailableMinDots(const std::string& screenSet,
                                              const std::string& screenTechnology) const;

    bool hasCalibrationJob(const std::string& calibrationJob) const;
    // The patch types of a job in chart order, each once (none for an unknown job).
    std::vector<std::string> getPatchTypes(const std::string& calibrationJob) const;
    // The positions of a job's patches of one type, in chart order.
    std::vector<PatchPosition> getPatchPositions(const std::string& calibrationJob,
                                                 const std::string& patchType) const;
    // The label, minimum dot and dot population of one patch; an unknown patch throws.
    std::string getLabel(const std::string& calibrationJob, const PatchPosition& position) const;
    unsigned getMindotValue(const std::string& calibrationJob, const PatchPosition& position) const;
    float getDotPopulation(const std::string& calibrationJob, const PatchPosition& position) const;

    // The dot technology of the job's patches of a screen technology (the name the next three
    // queries take); a technology without patches in the job throws.
    std::string getDotTechnology(const std::string& calibrationJob, const std::string& screenTechnology) const;
    // The dot populations and minimum dots of a dot technology's patches, in chart order, each once.
    std::vector<float> getDotPopulationTypes(const std::string& calibrationJob,
                                             const std::string& dotTechnology) const;
    std::vector<unsigned> getMindotValues(const std::string& calibrationJob,
                                          const std::string& dotTechnology) const;
    // True when the chart has protection patches of that dot population (within 1e-5).
    bool hasProtection(const std::string& calibrationJob, const std::string& dotTechnology,
                       float dotPopulation) const;

    // The display text of a dot population, in the "C" locale with at least one decimal:
    // "1.0", "0.5", "0.25".
    static std::string to_string(float dotPopulation);

private:
    struct Tables;
    std::unique_ptr<Tables> m_tables;
};

}  // namespace Halvic
