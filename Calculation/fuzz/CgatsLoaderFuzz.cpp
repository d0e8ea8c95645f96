// Fuzz entry point of the CGATS set loader and the print profile: the input as a measured file
// (imported and automatic measurement, characterisation data) with the import report, as the
// characterisation file of a profile, and imported into measurements of a "CMYK" and a "3C_K"
// setup that are then calculated, against the default target (colours) with the default tone
// formulas, and against the input itself as target (its spectra then give their densities) with
// every channel in density.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CFileSpecs.h>

#include <TestSupport/FuzzInputFile.h>

#include "CVCALC_CCgats_i.h"
#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"
#include "CVCALC_CProfile_i.h"

using namespace CorvaneCalculator;

namespace {

// The demo installation: colour-management data, the standard layouts, and the input's folder
// as the characterisation folder.
const TestSupport::FuzzInputFile& input()
{
    static const TestSupport::FuzzInputFile file("fuzz.txt");
    static const bool done = [] {
        const char* data = std::getenv("HALVORN_DATA_DIR");
        const std::string root = data && *data ? data : HALVORN_DATA_DIR_DEFAULT;
        if (!std::getenv("XJ_DATA_CMS"))
            setenv("XJ_DATA_CMS", (root + "/cms").c_str(), 1);
        CVCALC_CFileSpecs::GetInstance()->SetCGATSLayout_Path(root + "/mondavel/");
        CVCALC_CFileSpecs::GetInstance()->SetCharsetTarget_Path(file.folder().string() + "/");
        return true;
    }();
    (void)done;
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TestSupport::FuzzInputFile& file = input();
    const std::string path = file.write(data, size).string();
    const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                        CVCALC_CInk::BlackInk(), CVCALC_CInk::OrangeInk()};
    {
        CErrorHandler handler;
        CVCALC_CCgats_i loader(&handler);
        loader.Init(&inks, "<h1>Fuzz</h1>");
        std::set<CVCALC_CInk> found;
        std::vector<std::string> status;
        loader.loadCGATSFiles({path, path, path}, {2, 1, 5}, &inks, 4, found, status);
        loader.FilterGrayFinderSamples(3);
        loader.toString(found);
    }
    {
        CErrorHandler handler;
        CVCALC_CProfile_i profile(&handler);
        CVCALC_CColorSample paper, cmySolid, sample;
        std::vector<CVCALC_CColorSample> solids;
        std::vector<CVCALC_ToneRamp> ramps;
        CVCALC_ProfilePatches grays;
        std::string conditions, source, detail;
        if (profile.LoadProfile("fuzz.txt", inks, 4, paper, solids, ramps, cmySolid, grays, &conditions, &source,
                                &detail) >= 0) {
            for (const CVCALC_CInk& ink : inks)
                profile.GetSampleSingleInk(ink, 0.33, sample);
            profile.toString(1, nullptr, nullptr);
        }
    }
    for (const auto& [logic, ownTarget] : {std::pair<ELogic, bool>{eLogicCMYK, false},
                                           {eLogic3C_K, false},
                                           {eLogicCMYK, true},
                                           {eLogic3C_K, true}}) {
        CErrorHandler handler;
        const std::vector<CVCALC_CInk> cmy(inks.begin(), inks.begin() + 3);
        CVCALC_CSetup_i setup(&handler, logic, 1, cmy);
        setup.CreateDefaultSetup(logic, logic == eLogic3C_K ? cmy : inks, nullptr);
        if (ownTarget)
            setup.SetTargetProfileName("fuzz.txt");
        for (const std::string& id : setup.GetToneSetupChannelIDs()) {
            setup.GetToneSetupChannel_i(id)->SetPaperAndSolidValues(0.0, 1.5);
            if (ownTarget)
                setup.GetToneSetupChannel_i(id)->SetMetric(eMetricDensity);
        }
        CVCALC_CCorvaneStrategy strategy(&handler);
        strategy.SetInks(setup.GetInks(false), {});
        const CVCALC_CCVCalcOptions options(logic == eLogic3C_K ? eGreyBalanceAimFull : eGreyBalanceAimHalf, 4);
        for (const EMeasurementType type : {eMeasurementFromCGATS, eMeasurementControlStrip}) {
            CVCALC_CMeasurement_i measurement(&handler, CVCALC_TimeStamp(1), type, strategy, &setup, options);
            std::string report;
            std::vector<std::string> texts;
            measurement.ImportMeasuredDataFiles({path}, {type == eMeasurementFromCGATS ? 5 : 1}, nullptr, report,
                                                texts);
            handler.ClearEvent();
            measurement.CalculateCorvaneCurves(options);
            measurement.GetCalculatedCorvaneStrategy();
            handler.ClearEvent();
        }
    }
    return 0;
}
