// Fuzz entry: CGATS text loaded into a measurement model of 24 samples on two pages, as a whole
// file (addCgats) and as page measurements. The first byte chooses the page, the channel mask
// and matching by coordinates; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <Colvarin/Library.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Model.h>
#include <Nucleorin/TCgats.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Scribbon/ErrorLogger.h>
#include <TestSupport/FuzzInputFile.h>

namespace {

class QuietLogger : public Scribbon::ErrorLogger {
    void infoPrintImpl(const std::string&) override {}
    void errorPrintImpl(const std::string&) override {}
};

std::string chart()
{
    std::string t =
        "CGATS.17\nKEYWORD \"GUI_NAME\"\nGUI_NAME \"fuzz chart\"\n"
        "KEYWORD \"SPECTROPHOTOMETER\"\nSPECTROPHOTOMETER \"Gretag EyeOne IO\"\n"
        "KEYWORD \"LAYOUT_VERSION\"\nLAYOUT_VERSION \"1.000000\"\nKEYWORD \"INK_SET\"\nINK_SET 0\n"
        "NUMBER_OF_ROWS 3\nNUMBER_OF_COLUMNS 4\nNUMBER_OF_PAGES 2\n"
        "NUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n"
        "NUMBER_OF_SETS 24\nBEGIN_DATA\n";
    for (int s = 0; s < 24; ++s)
        t +=
            std::to_string(s + 1) + " " + std::to_string(s * 4) + " " + std::to_string(s % 3 * 50) + " 0 0\n";
    return t + "END_DATA\n";
}

// The demo installation (its classic process colours the chart) with a writable area of its own.
std::shared_ptr<Measure::Model> startModel(const TestSupport::FuzzInputFile& marker)
{
    const char text[] = "writable area\n";
    const auto writable =
        marker.write(reinterpret_cast<const std::uint8_t*>(text), sizeof text - 1).parent_path();
    const char* dataDir = std::getenv("HALVORN_DATA_DIR");
    const std::string root = std::string(dataDir && *dataDir ? dataDir : IVROLEK_FUZZ_DATA_DIR) + "/cms/";
    Scribbon::ErrorLogger::install(new QuietLogger);
    if (Measure::initialize(TCMS_Init(root, writable.string() + "/", nullptr, false, false)) != 0)
        return nullptr;
    const std::string layout = chart();
    const TCgats cgats(layout.data(), layout.size());
    if (TCMS_LayoutAddFromCgats("fuzz chart", &cgats, "Gretag EyeOne IO", {}, false) != 0)
        return nullptr;
    std::shared_ptr<Measure::Model> model = Measure::Model::newFromLayout("fuzz chart", "");
    return model->error() == Measure::Model::NoError ? model : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TestSupport::FuzzInputFile marker("writable/readme.txt");
    static const std::shared_ptr<Measure::Model> model = startModel(marker);
    if (!model) {
        // A fuzzer that cannot start fuzzes nothing: say so instead of passing unseen.
        std::abort();
    }
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    const auto cgats = std::make_shared<TCgats>(reinterpret_cast<const char*>(data + 1), size - 1);
    model->addCgats(Measure::Measured, cgats.get());
    const int page = static_cast<int>(choice % 4) - 1;
    const std::vector<bool> mask =
        (choice & 4) ? std::vector<bool>{true, false, true, false} : std::vector<bool>();
    unsigned int missing = 0;
    model->loadPageMeasurementsFromCgats(cgats, page, &missing, mask, Measure::Measured,
                                         (choice & 16) ? "fuzz" : "", (choice & 8) != 0);
    model->saveMeasurementsToCgats(page, Measure::Measured, (choice & 32) != 0, mask, (choice & 64) != 0);
    return 0;
}
