// What the measuring windows' benchmarks run on: the demo installation's variables, set before
// anything reaches the colour-management wrapper (a base of the benchmark's fixture, so that
// they come before its members), and a CMYK curve set without a target profile, as the window
// tests have.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CSetup.h>
#include <Brimtal/CVCALC_CToneSetupChannel.h>

struct DemoEnvironment {
    DemoEnvironment()
    {
        const char* data = std::getenv("HALVORN_DATA_DIR");
        root = std::string(data ? data : HALVORN_BENCH_DATA_DIR) + "/";
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("XJ_DATA_CMS", (root + "cms/").c_str(), 1);
        setenv("XJ_DATA_MONDAVEL", (root + "mondavel/").c_str(), 1);
        setenv("XJ_DATA_DGC", (root + "dgc/").c_str(), 1);
    }
    std::string root;
};

// Paper 0.0 and solid 1.5 for every channel; false when the curve set cannot be made.
inline bool makeCmykCurveSet(CorvaneCalculator::CVCALC_CCVCurveSet& curveSet)
{
    using namespace CorvaneCalculator;
    const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                        CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()};
    if (curveSet.CreateCurveSet(eLogicCMYK, inks, {}) < 0)
        return false;
    if (CVCALC_CSetup* setup = curveSet.GetNewSetup()) {
        setup->SetTargetProfileName("");
        for (const std::string& id : setup->GetToneSetupChannelIDs())
            setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(0.0, 1.5);
    }
    return true;
}
