#include <Wardolin/CurveMeasurements.h>

#include "SampleIdentifier.h"

#include <Colvarin/Illuminants.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TOneMeasurement.h>
#include <Wardolin/CGATSFile.h>

#include <vector>

namespace Wardolin {

struct CurveMeasurements::Chart {
    std::shared_ptr<TCMSLibrary> library;
    std::uint32_t numRows = 0;
    std::uint32_t numColumns = 0;
    std::int32_t outputResolution = 0;
    std::int32_t screenRuling = 0;
    std::vector<std::shared_ptr<Lumidra::Patch>> patches;
    std::vector<std::shared_ptr<TOneMeasurement>> measurements;
};

namespace {

void require(bool condition, const char* description)
{
    if (!condition)
        throw WardolinException(description);
}

} // namespace

CurveMeasurements::CurveMeasurements(std::shared_ptr<TCMSLibrary> library, const boost::filesystem::path& file,
                                     const Lumidra::Preferences& preferences)
    : m_chart(std::make_unique<Chart>()), m_library(library), m_densityStandard(preferences.densityStandard)
{
    m_chart->library = library;

    const CGATSFile cgats(file.string().c_str());
    require(cgats.GetError() == 0, "Failed to load CGATS file");
    const char* version = cgats.GetVersion();
    require(version != nullptr, "Missing 'LAYOUT_VERSION' in CGATS file");
    require(cgats.GetNrSets() == 1, "Expected a single CGATS table");
    require(cgats.GetNrFields(0) >= 4, "Not enough fields in CGATS table");
    if (cgats.IsSpotColorDefined(0)) {
        require(cgats.ContainsSpotDescriptions(), "Not spot color defined in CGATS table");
    } else {
        require(cgats.IsCustomDefined(0), "Not color defined in CGATS table");
        require(cgats.ContainsCustomProcessColorDescriptions(), "Not custom process colors defined in CGATS table");
    }
    // The patch labels: "SampleID" of the chart files, else the sample names that the measuring
    // frame writes beside its numeric SAMPLE_ID.
    const char* const idName = cgats.ContainsFieldName(0, "SampleID") ? "SampleID" : "SAMPLE_NAME";
    require(cgats.ContainsFieldName(0, idName), "No sample id in CGATS table");
    require(cgats.ContainsLab(0), "No Lab values in CGATS table");

    const int rows = cgats.GetNrOfRows();
    const int columns = cgats.GetNrOfCols();
    const long long samples = cgats.GetNrSamples(0);
    require(rows >= 0 && columns >= 0 && static_cast<long long>(rows) * columns == samples,
            "Wrong number of table entries in CGATS file");
    m_chart->numRows = static_cast<std::uint32_t>(rows);
    m_chart->numColumns = static_cast<std::uint32_t>(columns);

    const auto count = static_cast<std::size_t>(samples);
    m_chart->patches.resize(count);
    const int idField = cgats.GetFieldNameIndex(0, idName);
    for (std::size_t i = 0; i < count; ++i) {
        std::string identifier;
        cgats.GetField(0, static_cast<int>(i), idField, identifier);
        m_chart->patches[i] = std::make_shared<Lumidra::Patch>(parseSampleIdentifier(identifier));
    }

    m_chart->measurements.resize(count);
    const TIlluminant* illuminant = TCMS_GetDefaultIlluminant(library);
    const TObserver observer(0);
    const TMeasGeom* geometry = TCMS_GetDefaultGeometry(library);
    for (std::size_t i = 0; i < count; ++i) {
        m_chart->measurements[i] = cgats.GetMeasurement(0, static_cast<int>(i), illuminant, &observer, geometry);
        require(m_chart->measurements[i] != nullptr, "Failed to read measurements in CGATS table");
    }

    m_chart->outputResolution = cgats.getOutputResolution();
    m_chart->screenRuling = cgats.getScreenRuling();
    m_version = version;
}

CurveMeasurements::~CurveMeasurements() = default;

std::uint32_t CurveMeasurements::getNumRows() const { return m_chart->numRows; }
std::uint32_t CurveMeasurements::getNumColumns() const { return m_chart->numColumns; }
std::uint32_t CurveMeasurements::getNumPatches() const { return m_chart->numRows * m_chart->numColumns; }

std::uint32_t CurveMeasurements::getIndex(std::uint32_t row, std::uint32_t column) const
{
    return column + row * m_chart->numColumns;
}

std::int32_t CurveMeasurements::getOutputResolution() const { return m_chart->outputResolution; }
std::int32_t CurveMeasurements::getScreenRuling() const { return m_chart->screenRuling; }

std::string CurveMeasurements::getVersion() const
{
    if (!m_version.empty() && (m_version[0] < '0' || m_version[0] > '9'))
        return m_version.substr(1);
    return m_version;
}

std::shared_ptr<Lumidra::MeasurementsTable> CurveMeasurements::makeMeasurementTable() const
{
    return std::make_shared<Lumidra::MeasurementsTable>(m_chart->patches, m_chart->measurements, m_library,
                                                        m_chart->outputResolution, m_chart->screenRuling,
                                                        m_densityStandard);
}

} // namespace Wardolin
