// Fuzz entry: a measured CGATS file loaded into the measuring panel as chart and measurement,
// then every patch shown (up to 300), the measured values saved and removed again. The panel runs
// on the offscreen platform over the demo installation with a CMYK curve set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_CSetup.h>
#include <Colvarin/Library.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Model.h>
#include <Scribbon/ErrorLogger.h>
#include <TestSupport/FuzzInputFile.h>
#include <Ubrisset/HVNAutoMeasureBase.h>

namespace {

using namespace CorvaneCalculator;

class QuietLogger : public Scribbon::ErrorLogger {
    void infoPrintImpl(const std::string&) override {}
    void errorPrintImpl(const std::string&) override {}
};

class Panel : public Measure::HVNAutoMeasureBase {
public:
    Panel(CErrorHandler* handler, CVCALC_CCVCurveSet* curveSet) : HVNAutoMeasureBase(handler, curveSet, nullptr)
    {
        initAllControlls();
        initSignals();
    }
    void run(const std::string& file, const std::string& saved)
    {
        if (HVNAutoMeasureBase::LoadCGATSAsMeasurement(file.c_str()) != 0 || !mModel)
            return;
        for (unsigned int n = 0; n < mModel->nrSamples() && n < 300; ++n)
            setDisplay(static_cast<int>(n));
        bool changed = false;
        std::vector<CVCALC_CInk> inks;
        std::string target, descriptor;
        doSaveCgats(saved, mLayoutName, changed, inks, target, descriptor);
        clearAllMeasurements();
    }
};

// The installation's variables, set before anything reaches the colour-management wrapper.
struct Environment {
    explicit Environment(const TestSupport::FuzzInputFile& marker)
    {
        const char* dataDir = std::getenv("HALVORN_DATA_DIR");
        root = std::string(dataDir && *dataDir ? dataDir : UBRISSET_FUZZ_DATA_DIR) + "/";
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XJ_DATA_CMS", (root + "cms/").c_str(), 1);
        setenv("XJ_DATA_MONDAVEL", (root + "mondavel/").c_str(), 1);
        setenv("XJ_DATA_DGC", (root + "dgc/").c_str(), 1);
        writable = marker.folder() / "writable";
        std::filesystem::create_directories(writable);
    }
    std::string root;
    std::filesystem::path writable;
};

struct Installation : Environment {
    explicit Installation(const TestSupport::FuzzInputFile& marker) : Environment(marker)
    {
        static int argc = 1;
        static char name[] = "UbrissetPanelLoad";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        Scribbon::ErrorLogger::install(new QuietLogger);
        if (Measure::initialize(TCMS_Init(root + "cms/", writable.string() + "/", nullptr, false, false)) != 0)
            return;
        const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                            CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()};
        if (curveSet.CreateCurveSet(eLogicCMYK, inks, {}) < 0 || !curveSet.GetNewSetup())
            return;
        CVCALC_CSetup* setup = curveSet.GetNewSetup();
        setup->SetTargetProfileName("");
        for (const std::string& id : setup->GetToneSetupChannelIDs())
            setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(0.0, 1.5);
        handler.ClearEvent();
        ready = true;
    }

    std::unique_ptr<QApplication> app;
    CErrorHandler handler{1};
    CVCALC_CCVCurveSet curveSet{handler};
    bool ready = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TestSupport::FuzzInputFile input("measured.it8");
    // Kept to the end of the process: the Qt application is never torn down between runs.
    static Installation& installation = *new Installation(input);
    if (!installation.ready) {
        // A fuzzer that cannot start fuzzes nothing: say so instead of passing unseen.
        std::abort();
    }
    const std::string file = input.write(data, size).string();
    {
        Panel panel(&installation.handler, &installation.curveSet);
        panel.run(file, (input.folder() / "saved.it8").string());
    }
    installation.handler.ClearEvent();
    installation.handler.SetDetailLevel(1);
    return 0;
}
