// Fuzz entry point of the CGATS file object: construction with its identifier and name lists,
// the header and layout queries, ink detection and mapping, a chart made from the file's own
// measurements and the merge onto a standard layout.
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TOneMeasurement.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_TCGats.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace CorvaneCalculator;

namespace {

// The demo installation: colour-management data and the standard layouts.
void setUpOnce()
{
    static const bool done = [] {
        const char* data = std::getenv("HALVORN_DATA_DIR");
        const std::string root = data && *data ? data : HALVORN_DATA_DIR_DEFAULT;
        if (!std::getenv("XJ_DATA_CMS"))
            setenv("XJ_DATA_CMS", (root + "/cms").c_str(), 1);
        CVCALC_CFileSpecs::GetInstance()->SetCGATSLayout_Path(root + "/mondavel/");
        return true;
    }();
    (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setUpOnce();
    const TCgats kernel(reinterpret_cast<const char*>(data), size);
    // The file name, which selects the layout of the CMYK merge, comes from the descriptor.
    const char* descriptor = kernel.GetFileDescriptor();
    const std::string name = std::string("fuzz_") + (descriptor ? descriptor : "") + ".it8";
    CErrorHandler handler;
    const CVCALC_TCGats chart(&kernel, name.c_str(), &handler);
    if (handler.hasError())
        return 0;
    int rows = 0;
    int cols = 0;
    chart.GetRowsCols(rows, cols);
    std::vector<std::string> keys;
    std::vector<std::string> values;
    chart.GetFileInfo(keys, values);
    const CVCALC_TCGats::TInfoTags tags = chart.getInfoTags();
    (void)tags;
    const int n = chart.GetNrSamples(0);
    for (int i = 0; i < n && i < 64; ++i) {
        if (const char* id = chart.getSampleID(i))
            chart.getSampleIDIndex(id);
        if (const char* sampleName = chart.getSampleNAME(i))
            chart.getSampleNAMEIndex(sampleName);
        CVCALC_CColorComposition composition;
        chart.getSampleCoordinates(i, composition);
        CVCALC_CColorSample sample;
        chart.getSample(i, sample);
    }
    for (const bool force : {false, true}) {
        std::vector<CVCALC_CInk> inks;
        chart.getInksInCGATS(inks, nullptr, force);
        std::vector<CVCALC_CInk> mapped;
        int byColour = 0;
        CVCALC_TCGats::mapInksToSetOfInks(inks, {CVCALC_CInk::CyanInk(), CVCALC_CInk::OrangeInk()}, mapped,
                                          byColour);
    }
    handler.ClearEvent();
    if (n > 0 && n <= 2000) {
        std::vector<std::shared_ptr<TOneMeasurement>> owned;
        std::vector<const TOneMeasurement*> measurements;
        CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
        for (int i = 0; i < n; ++i) {
            owned.push_back(chart.GetMeasurement(0, i, wrapper->WRAP_TCMS_GetDefaultIlluminant(),
                                                 wrapper->WRAP_TCMS_GetDefaultObserver(),
                                                 wrapper->WRAP_TCMS_GetDefaultGeometry()));
            measurements.push_back(owned.back().get());
        }
        CVCALC_TCGats* made = nullptr;
        chart.MakeCGATSFromMeasurement(measurements, {}, &made);
        delete made;
        handler.ClearEvent();
    }
    CVCALC_TCGats* merged = nullptr;
    chart.CreateCMYKMappedCgats({}, &merged);
    if (merged) {
        std::string text;
        merged->WriteToBuffer(text);
    }
    delete merged;
    return 0;
}
