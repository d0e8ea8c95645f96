// The charts the measuring pages measure for the selected ink: the tone charts of the installed
// templates and the min-dot chart of the ink's calibration job.
#include <HalvornCore/HVN_PrintingCondition.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MeasurementFiles.h>

#include <Brimtal/CVCALC_TCGats.h>
#include <Brimtal/CVCALC_Utilities.h>
#include <Nucleorin/TCgats.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Quarnibel/HVNScreenSelector.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace Halvic {

namespace {

using CorvaneCalculator::CVCALC_TCGats;

constexpr int kChartInkSet = 22;
constexpr int kDefaultResolution = 4000;
constexpr double kReferencePixels = 80.0;

// "<record name>" or "<record name>: <description>".
std::string printingConditionText(const HVN_PrintingCondition& pc)
{
    return pc.description.empty() ? pc.name : pc.name + ": " + pc.description;
}

// A chart of tint rows in percent, with names, inks, rows and columns (no measurements).
TCgats makeChart(const TCgats::Rows& coordinates, const std::vector<std::string>& names,
                 const std::vector<std::string>& inks, int rows, int columns)
{
    return TCgats(100.0, 0.0, coordinates, {}, {}, {}, {}, names, inks, columns, rows, 0, true);
}

} // namespace

double minDotPatchTint(const std::string& label, unsigned minDot, double reference, double dotPopulation,
                       double /*ruling*/, double /*resolution*/)
{
    if (label.find("Paper") != std::string::npos)
        return 0.0;
    if (label.find("Solid") != std::string::npos)
        return 100.0;
    const double factor = label.find("PrismelC") != std::string::npos ? 1.0 : 8.0;
    const double pixels = std::trunc(factor * (static_cast<double>(minDot) * dotPopulation));
    // The Part's pixels per screen cell cancel out of (p / c) / (reference / c): the tint does not
    // depend on ruling and resolution, and a ruling of 0 cannot make it NaN.
    const double tint = pixels * 0.75 / reference;
    return 100.0 * std::min(0.75, tint);
}

int listFolderEntries(const std::string& folder, std::vector<std::string>& names)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return 0;
    std::vector<std::string> found;
    // Files and folders only: never a pipe, a device, a dangling link or a loop of links.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (it->is_regular_file(kind) || it->is_directory(kind))
            found.push_back(it->path().filename().string());
    }
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        const int blind =
            QString::fromUtf8(a.c_str()).compare(QString::fromUtf8(b.c_str()), Qt::CaseInsensitive);
        return blind != 0 ? blind < 0 : a < b;
    });
    names.insert(names.end(), found.begin(), found.end());
    return static_cast<int>(found.size());
}

int HVN_PrintingCondition::makeToneChart(std::vector<std::shared_ptr<CVCALC_TCGats>>& charts)
{
    const PrintingConditionPrintUnit& unit = selectedUnit(false);
    const HVN_CurveSet::CVCALC_CInk ink = openedCurveSet().findInk(unit.inkData.inkName);
    const std::vector<std::string> inks = {std::string(ink.GetInkBookName()) + "/" + ink.GetInkName()};
    CorvaneCalculator::CErrorHandler* handler = &openedCurveSet().GetErrorHandler();
    const std::string folder = getResourcesFolder() + "templates/";
    std::vector<std::string> entries;
    listFolderEntries(folder, entries);
    charts.clear();
    for (const std::string& entry : entries) {
        const CVCALC_TCGats layout((folder + entry).c_str(), handler);
        if (layout.GetErrorCode() != 0)
            throw HVN_Exception("tone_layout_error", layout.GetErrorMsg());
        if (layout.GetNrSpotColors(0) + layout.GetNrProcessColors(0) != 1)
            throw HVN_Exception("tone_layout_error", "layout should be for one single color");
        TCgats::Rows coordinates;
        std::vector<std::string> names;
        for (int j = 0; j < layout.GetNrSamples(0); ++j) {
            names.push_back(layout.GetSampleName(0, j));
            std::vector<double> values(inks.size(), 0.0);
            layout.GetCoordinates(0, j, values.data());
            coordinates.push_back(values);
        }
        TCgats chart = makeChart(coordinates, names, inks, layout.GetNrOfRows(), layout.GetNrOfCols());
        chart.CopyLayoutInfoFrom(layout);
        chart.SetInkSet(kChartInkSet);
        TCMS_LayoutRemove(entry.c_str());
        auto made = std::make_shared<CVCALC_TCGats>(&chart, entry.c_str(), handler);
        CVCALC_TCGats::TInfoTags tags = layout.getInfoTags();
        tags.printingCondition = printingConditionText(*this);
        tags.screenRuling = unit.screenTechnologyData.screenRuling;
        tags.outputResolution = outputResolution;
        made->setInfoTags(tags);
        charts.push_back(made);
    }
    return static_cast<int>(charts.size());
}

std::shared_ptr<CVCALC_TCGats> HVN_PrintingCondition::makeMindotChart()
{
    const PrintingConditionPrintUnit& unit = selectedUnit(true);
    const HVN_CurveSet::CVCALC_CInk ink = openedCurveSet().findInk(unit.inkData.inkName);
    const std::string job = inkLinearizations[static_cast<std::size_t>(indexSelectedForLinearizing)]
                                .getMatchingCondition()
                                .calibrationJob;
    HVNScreenSelector* selector = HVN_ApplicationContext::getScreenSelector();
    if (!selector || !selector->hasCalibrationJob(job))
        throw HVN_Exception("calibrationjob_error", job);
    std::vector<PatchPosition> positions;
    for (const std::string& type : selector->getPatchTypes(job)) {
        const std::vector<PatchPosition> ofType = selector->getPatchPositions(job, type);
        positions.insert(positions.end(), ofType.begin(), ofType.end());
    }
    std::sort(positions.begin(), positions.end());
    const int resolution = outputResolution > 0 ? outputResolution : kDefaultResolution;
    TCgats::Rows coordinates;
    std::vector<std::string> names;
    unsigned rows = 0;
    unsigned columns = 0;
    for (const PatchPosition& position : positions) {
        const std::string label = selector->getLabel(job, position);
        const unsigned minDot = selector->getMindotValue(job, position);
        const float population = selector->getDotPopulation(job, position);
        names.push_back(label);
        coordinates.push_back({minDotPatchTint(label, minDot, kReferencePixels, population,
                                               unit.screenTechnologyData.screenRuling, resolution)});
        rows = std::max(rows, position.row);
        columns = std::max(columns, position.column);
    }
    const std::vector<std::string> inks = {std::string(ink.GetInkBookName()) + "/" + ink.GetInkName()};
    TCgats chart = makeChart(coordinates, names, inks, static_cast<int>(rows), static_cast<int>(columns));
    TCMS::TLayoutInfo layout(0, 0, 0, 0, 0.0, 0.0, -1.0, -1.0, 0, -1, -1, 0, nullptr, -1, -1, -1, -1, {});
    // The layout keywords also carry the chart's rows and columns: with zeros the chart would
    // claim an empty layout.
    layout.rows = static_cast<int>(rows);
    layout.columns = static_cast<int>(columns);
    layout.patchHeight = 8.0;
    layout.patchWidth = 8.0;
    layout.gapHeight = 1.0;
    layout.gapWidth = 1.0;
    layout.inkSet = kChartInkSet;
    layout.mirroredX = 0;
    chart.AddLayoutInfo(layout);
    chart.SetInkSet(kChartInkSet);
    auto made = std::make_shared<CVCALC_TCGats>(&chart, "mindotLayout", &openedCurveSet().GetErrorHandler());
    CVCALC_TCGats::TInfoTags tags = made->getInfoTags();
    tags.originator = "Zandor";
    tags.fileDescriptor = kMindotStripDescriptor;
    tags.targetType = job;
    tags.version = "v1.0";
    tags.created = CorvaneCalculator::GetCurrentDateTime_ISO80601Format();
    tags.printingCondition = printingConditionText(*this);
    tags.screenRuling = unit.screenTechnologyData.screenRuling;
    tags.outputResolution = outputResolution;
    made->setInfoTags(tags);
    return made;
}

} // namespace Halvic
