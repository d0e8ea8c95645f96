// The three screen tables in memory and the queries over them.
#include <Quarnibel/HVNScreenSelector.h>

#include "TsvTable.h"

#include <NumberText/NumberText.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace Halvic {

namespace {

const char* const kUnknownScreen = "hvn.scrsel_unknown_screen";
const char* const kUnknownPatch = "hvn.scrsel_unknown_patch";
const char* const kUnknownTechnology = "hvn.scrsel_unknown_technology";

// Result columns of the condition table; every other column is a condition.
const std::vector<std::string> kConditionResults = {"ScreenSet", "CalibrationJob", "DefaultCurve"};
const std::vector<std::string> kScreenColumns = {
    "ScreenSet", "ScreenTechnology", "MinDot", "ScreenID", "LongName", "OriginalDot",
    "MinRuling", "MaxRuling", "FlexoAngles", "OffsetAngles", "Parameters"};
const std::vector<std::string> kPatchColumns = {
    "CalibrationJob", "Row", "Column", "PatchType", "Label", "ScreenTechnology",
    "DotTechnology", "MinDot", "DotPopulation", "Protection"};

constexpr float kPopulationTolerance = 1e-5f;

struct ConditionRow {
    std::vector<std::string> conditions;  // one per condition column
    PrintingCondition result;
};

struct ScreenRow {
    std::string screenSet;
    unsigned minDot = 0;
    ScreenGenerationParams params;
};

struct PatchRow {
    std::string job;
    PatchPosition position;
    std::string patchType;
    std::string label;
    std::string screenTechnology;
    std::string dotTechnology;
    unsigned minDot = 0;
    float dotPopulation = 0.0f;
    bool protection = false;
};

template <class T>
void addOnce(std::vector<T>& list, const T& value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

std::string positionText(const PatchPosition& p)
{
    return "(" + std::to_string(p.row) + ", " + std::to_string(p.column) + ")";
}

}  // namespace

struct HVNScreenSelector::Tables {
    std::vector<std::string> conditionColumns;
    std::vector<ConditionRow> conditions;
    std::vector<ScreenRow> screens;
    std::vector<PatchRow> patches;

    void readConditions(const std::string& path);
    void readScreens(const std::string& path);
    void readPatches(const std::string& path);
    const PatchRow& patch(const std::string& job, const PatchPosition& position) const;
};

void HVNScreenSelector::Tables::readConditions(const std::string& path)
{
    const Tsv::Table table = Tsv::Table::read(path, kConditionResults);
    std::vector<std::size_t> conditionIndices;
    for (std::size_t c = 0; c < table.header().size(); ++c) {
        const std::string& name = table.header()[c];
        if (std::find(kConditionResults.begin(), kConditionResults.end(), name) == kConditionResults.end()) {
            conditionColumns.push_back(name);
            conditionIndices.push_back(c);
        }
    }
    const std::size_t set = table.required("ScreenSet");
    const std::size_t job = table.required("CalibrationJob");
    const std::size_t curve = table.required("DefaultCurve");
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        ConditionRow row;
        for (std::size_t c : conditionIndices)
            row.conditions.push_back(table.text(r, c));
        row.result = {table.text(r, set), table.text(r, job), table.text(r, curve)};
        if (row.result.screenSet.empty())
            table.fail(r, set, "empty screen set");
        conditions.push_back(std::move(row));
    }
}

void HVNScreenSelector::Tables::readScreens(const std::string& path)
{
    const Tsv::Table table = Tsv::Table::read(path, kScreenColumns);
    auto at = [&](const char* name) { return table.required(name); };
    const std::size_t technologyColumn = at("ScreenTechnology");
    const std::size_t idColumn = at("ScreenID");
    std::map<std::pair<std::string, unsigned>, unsigned> firstLine;
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        ScreenRow row;
        row.screenSet = table.text(r, at("ScreenSet"));
        row.minDot = table.unsignedNumber(r, at("MinDot"));
        ScreenGenerationParams& p = row.params;
        p.longName = table.text(r, at("LongName"));
        p.screenTechnology = table.text(r, technologyColumn);
        p.originalDot = table.text(r, at("OriginalDot"));
        p.screenID = table.unsignedNumber(r, idColumn);
        p.minRuling = table.unsignedNumber(r, at("MinRuling"));
        p.maxRuling = table.unsignedNumber(r, at("MaxRuling"));
        p.flexoAngles = table.flag(r, at("FlexoAngles"));
        p.offsetAngles = table.flag(r, at("OffsetAngles"));
        p.parameters = table.text(r, at("Parameters"));
        if (row.screenSet.empty())
            table.fail(r, at("ScreenSet"), "empty screen set");
        if (p.screenTechnology.empty())
            table.fail(r, technologyColumn, "empty screen technology");
        const auto [it, inserted] = firstLine.emplace(std::make_pair(row.screenSet, p.screenID), table.line(r));
        if (!inserted)
            table.fail(r, idColumn, "duplicate screen " + std::to_string(p.screenID) + " of screen set \"" +
                                        row.screenSet + "\" (first on line " + std::to_string(it->second) + ")");
        screens.push_back(std::move(row));
    }
}

void HVNScreenSelector::Tables::readPatches(const std::string& path)
{
    const Tsv::Table table = Tsv::Table::read(path, kPatchColumns);
    auto at = [&](const char* name) { return table.required(name); };
    const std::size_t rowColumn = at("Row");
    std::map<std::pair<std::string, std::pair<unsigned, unsigned>>, unsigned> firstLine;
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        PatchRow row;
        row.job = table.text(r, at("CalibrationJob"));
        row.position.row = table.unsignedNumber(r, rowColumn);
        row.position.column = table.unsignedNumber(r, at("Column"));
        row.patchType = table.text(r, at("PatchType"));
        row.label = table.text(r, at("Label"));
        row.screenTechnology = table.text(r, at("ScreenTechnology"));
        row.dotTechnology = table.text(r, at("DotTechnology"));
        row.minDot = table.unsignedNumber(r, at("MinDot"));
        row.dotPopulation = table.realNumber(r, at("DotPopulation"));
        row.protection = table.flag(r, at("Protection"));
        if (row.job.empty())
            table.fail(r, at("CalibrationJob"), "empty calibration job");
        if (row.patchType.empty())
            table.fail(r, at("PatchType"), "empty patch type");
        const auto key = std::make_pair(row.job, std::make_pair(row.position.row, row.position.column));
        const auto [it, inserted] = firstLine.emplace(key, table.line(r));
        if (!inserted)
            table.fail(r, rowColumn, "duplicate position " + positionText(row.position) + " of calibration job \"" +
                                         row.job + "\" (first on line " + std::to_string(it->second) + ")");
        patches.push_back(std::move(row));
    }
}

const PatchRow& HVNScreenSelector::Tables::patch(const std::string& job, const PatchPosition& position) const
{
    for (const PatchRow& row : patches)
        if (row.job == job && row.position == position)
            return row;
    throw ScreenSelectionException(kUnknownPatch,
                                   "calibration job \"" + job + "\" has no patch at " + positionText(position));
}

HVNScreenSelector::HVNScreenSelector(const std::string& halvicTable, const std::string& screenSetTable,
                                     const std::string& calibrationJobsTable)
    : m_tables(std::make_unique<Tables>())
{
    m_tables->readConditions(halvicTable);
    m_tables->readScreens(screenSetTable);
    m_tables->readPatches(calibrationJobsTable);
}

HVNScreenSelector::~HVNScreenSelector() = default;

PrintingCondition HVNScreenSelector::getMatchingCondition(const std::vector<PrintingConditionFilterItem>& filters) const
{
    const auto& columns = m_tables->conditionColumns;
    for (const ConditionRow& row : m_tables->conditions) {
        bool matches = true;
        for (const PrintingConditionFilterItem& filter : filters) {
            const auto it = std::find(columns.begin(), columns.end(), filter.key);
            if (it == columns.end())
                continue;
            const std::string& cell = row.conditions[static_cast<std::size_t>(it - columns.begin())];
            if (cell != "*" && cell != filter.value) {
                matches = false;
                break;
            }
        }
        if (matches)
            return row.result;
    }
    return {};
}

std::vector<unsigned> HVNScreenSelector::getScreenIDs(const std::string& screenSet, unsigned minDot,
                                                      const std::string& screenTechnology) const
{
    std::vector<unsigned> ids;
    for (const ScreenRow& row : m_tables->screens)
        if (row.screenSet == screenSet && row.minDot == minDot && row.params.screenTechnology == screenTechnology)
            ids.push_back(row.params.screenID);
    return ids;
}

ScreenGenerationParams HVNScreenSelector::getScreenGenerationParams(const std::string& screenSet,
                                                                   unsigned screenID) const
{
    for (const ScreenRow& row : m_tables->screens)
        if (row.screenSet == screenSet && row.params.screenID == screenID)
            return row.params;
    throw ScreenSelectionException(kUnknownScreen, "screen set \"" + screenSet + "\" has no screen " +
                                                       std::to_string(screenID));
}

std::vector<std::string> HVNScreenSelector::getAllAvailableScreenTechnologies() const
{
    std::vector<std::string> names;
    for (const ScreenRow& row : m_tables->screens)
        addOnce(names, row.params.screenTechnology);
    return names;
}

std::vector<std::string> HVNScreenSelector::getAvailableScreenTechnologies(const std::string& screenSet) const
{
    std::vector<std::string> names;
    for (const ScreenRow& row : m_tables->screens)
        if (row.screenSet == screenSet)
            addOnce(names, row.params.screenTechnology);
    return names;
}

std::vector<unsigned> HVNScreenSelector::getAvailableMinDots(const std::string& screenSet,
                                                             const std::string& screenTechnology) const
{
    std::vector<unsigned> dots;
    for (const ScreenRow& row : m_tables->screens)
        if (row.screenSet == screenSet && row.params.screenTechnology == screenTechnology)
            addOnce(dots, row.minDot);
    return dots;
}

bool HVNScreenSelector::hasCalibrationJob(const std::string& calibrationJob) const
{
    return std::any_of(m_tables->patches.begin(), m_tables->patches.end(),
                       [&](const PatchRow& row) { return row.job == calibrationJob; });
}

std::vector<std::string> HVNScreenSelector::getPatchTypes(const std::string& calibrationJob) const
{
    std::vector<std::string> types;
    for (const PatchRow& row : m_tables->patches)
        if (row.job == calibrationJob)
            addOnce(types, row.patchType);
    return types;
}

std::vector<PatchPosition> HVNScreenSelector::getPatchPositions(const std::string& calibrationJob,
                                                                const std::string& patchType) const
{
    std::vector<PatchPosition> positions;
    for (const PatchRow& row : m_tables->patches)
        if (row.job == calibrationJob && row.patchType == patchType)
            positions.push_back(row.position);
    return positions;
}

std::string HVNScreenSelector::getLabel(const std::string& calibrationJob, const PatchPosition& position) const
{
    return m_tables->patch(calibrationJob, position).label;
}

unsigned HVNScreenSelector::getMindotValue(const std::string& calibrationJob, const PatchPosition& position) const
{
    return m_tables->patch(calibrationJob, position).minDot;
}

float HVNScreenSelector::getDotPopulation(const std::string& calibrationJob, const PatchPosition& position) const
{
    return m_tables->patch(calibrationJob, position).dotPopulation;
}

std::string HVNScreenSelector::getDotTechnology(const std::string& calibrationJob,
                                                const std::string& screenTechnology) const
{
    for (const PatchRow& row : m_tables->patches)
        if (row.job == calibrationJob && !row.screenTechnology.empty() && row.screenTechnology == screenTechnology)
            return row.dotTechnology;
    throw ScreenSelectionException(kUnknownTechnology, "calibration job \"" + calibrationJob +
                                                           "\" has no patches of screen technology \"" +
                                                           screenTechnology + "\"");
}

std::vector<float> HVNScreenSelector::getDotPopulationTypes(const std::string& calibrationJob,
                                                            const std::string& dotTechnology) const
{
    std::vector<float> populations;
    for (const PatchRow& row : m_tables->patches)
        if (row.job == calibrationJob && row.dotTechnology == dotTechnology && !dotTechnology.empty())
            addOnce(populations, row.dotPopulation);
    return populations;
}

std::vector<unsigned> HVNScreenSelector::getMindotValues(const std::string& calibrationJob,
                                                         const std::string& dotTechnology) const
{
    std::vector<unsigned> dots;
    for (const PatchRow& row : m_tables->patches)
        if (row.job == calibrationJob && row.dotTechnology == dotTechnology && !dotTechnology.empty())
            addOnce(dots, row.minDot);
    return dots;
}

bool HVNScreenSelector::hasProtection(const std::string& calibrationJob, const std::string& dotTechnology,
                                      float dotPopulation) const
{
    return std::any_of(m_tables->patches.begin(), m_tables->patches.end(), [&](const PatchRow& row) {
        return row.job == calibrationJob && !dotTechnology.empty() && row.dotTechnology == dotTechnology &&
               row.protection && std::fabs(row.dotPopulation - dotPopulation) < kPopulationTolerance;
    });
}

std::string HVNScreenSelector::to_string(float dotPopulation)
{
    // The fewest significant digits that read back as the same float.
    std::string text;
    for (int digits = 1; digits <= 9; ++digits) {
        text = NumberText::format("%.*g", digits, static_cast<double>(dotPopulation));
        if (static_cast<float>(NumberText::atof(text.c_str())) == dotPopulation)
            break;
    }
    if (std::isfinite(dotPopulation) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

}  // namespace Halvic
