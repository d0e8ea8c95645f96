// A measured min-dot chart read from its CGATS file: the patches decoded from the sample
// identifiers, one measurement per patch, output resolution and screen ruling.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/filesystem/path.hpp>

#include <Colvarin/Library.h>
#include <Lumidra/MeasurementsTable.h>
#include <Lumidra/Types.h>
#include <Wardolin/WardolinException.h>
#include <Wardolin/Wardolin_export.h>

namespace Wardolin {

class WARDOLIN_EXPORT CurveMeasurements {
public:
    // Loads and checks the chart; throws WardolinException on any failure.
    CurveMeasurements(std::shared_ptr<TCMSLibrary> library, const boost::filesystem::path& file,
                      const Lumidra::Preferences& preferences);
    ~CurveMeasurements();
    CurveMeasurements(const CurveMeasurements&) = delete;
    CurveMeasurements& operator=(const CurveMeasurements&) = delete;

    std::uint32_t getNumRows() const;
    std::uint32_t getNumColumns() const;
    std::uint32_t getNumPatches() const;
    std::uint32_t getIndex(std::uint32_t row, std::uint32_t column) const;
    std::int32_t getOutputResolution() const;
    std::int32_t getScreenRuling() const;
    // "LAYOUT_VERSION" without a leading non-digit ("V2.1" gives "2.1").
    std::string getVersion() const;
    // A new table sharing this chart's patches and measurements; it outlives this object.
    std::shared_ptr<Lumidra::MeasurementsTable> makeMeasurementTable() const;

private:
    struct Chart;
    std::unique_ptr<Chart> m_chart;
    std::string m_version;
    std::shared_ptr<TCMSLibrary> m_library;
    std::int32_t m_densityStandard = 0;
};

} // namespace Wardolin
