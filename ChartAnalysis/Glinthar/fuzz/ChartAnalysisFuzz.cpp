// Fuzz entry point of the min-dot chain: a chart file is loaded, turned into the measurements
// table and analysed with every formula. Only the chart-analysis exceptions may come out.
#include <Glinthar/Glintharr.h>
#include <Wardolin/CurveMeasurements.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile file("chart.it8");
    const boost::filesystem::path path(file.write(data, size).string());
    try {
        const Wardolin::CurveMeasurements chart(nullptr, path, Lumidra::Preferences());
        const Glinthar::Glintharr analyser(chart.makeMeasurementTable());
        try {
            analyser.analyseChart();
        } catch (const Ostrane::Exception&) {
        }
        for (const auto formula : {Lumidra::Density, Lumidra::SqrtDeltaE, Lumidra::SCTV}) {
            try {
                analyser.analyseTechnologies(formula);
                analyser.selectBestOverallPatch(formula);
            } catch (const Ostrane::Exception&) {
            }
        }
    } catch (const Ostrane::Exception&) {
    }
    return 0;
}
