// The desired-value file of the 1617-patch "IT874_cmyk_Visual" layout for a setup whose target
// profile is "FOGRA39L coated", beside a LittleCMS transform of the same 1617 compositions
// (CMYK to Lab, absolute colorimetric, one colour per call).
#include <benchmark/benchmark.h>

#include <lcms2.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_TCGats.h>

#include "CVCALC_CSetup_i.h"

using namespace CorvaneCalculator;

namespace {

std::string dataDir()
{
    const char* d = std::getenv("HALVORN_DATA_DIR");
    return d && *d ? d : HALVORN_DATA_DIR_DEFAULT;
}

const std::vector<CVCALC_CInk> kCMY{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()};
const std::vector<CVCALC_CInk> kCMYK{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                     CVCALC_CInk::BlackInk()};

std::string layoutPath()
{
    return dataDir() + "/mondavel/IT874_cmyk_Visual.it8";
}

void DesiredValuesIT874(benchmark::State& state)
{
    setenv("XJ_DATA_CMS", (dataDir() + "/cms").c_str(), 0);
    CErrorHandler handler;
    CVCALC_CSetup_i setup(&handler, kCMY);
    setup.CreateDefaultSetup(eLogicCMYK, kCMYK, nullptr);
    for (const CVCALC_CInk& ink : kCMYK)
        setup.GetToneSetupChannel(ink.GetID())->SetPaperAndSolidValues(0.0, 1.5);
    if (setup.SetTargetProfileName("FOGRA39L coated") != 0) {
        state.SkipWithError("FOGRA39L coated not loaded");
        return;
    }
    const CVCALC_TCGats layout(layoutPath().c_str(), &handler);
    if (handler.hasError()) {
        state.SkipWithError(handler.GetEventString());
        return;
    }
    for (auto _ : state) {
        CVCALC_TCGats* desired = nullptr;
        std::vector<CVCALC_CInk> mapped;
        if (setup.SetCGATSDesiredValues(layout, 0, &desired, mapped) != 0) {
            state.SkipWithError(handler.GetEventString());
            return;
        }
        benchmark::DoNotOptimize(desired);
        delete desired;
    }
    state.counters["patches"] = layout.GetNrSamples(0);
}
BENCHMARK(DesiredValuesIT874)->Unit(benchmark::kMillisecond);

void LittleCmsTransformIT874(benchmark::State& state)
{
    const TCgats layout(layoutPath().c_str());
    const int count = layout.GetNrSamples(0);
    std::vector<double> in(static_cast<std::size_t>(count) * 4);
    for (int i = 0; i < count; ++i)
        layout.GetCoordinates(0, i, &in[4 * static_cast<std::size_t>(i)]);
    std::vector<cmsCIELab> out(static_cast<std::size_t>(count));
    const std::string icc = dataDir() + "/cms/profiles/FOGRA39L.icc";
    for (auto _ : state) {
        cmsHPROFILE cmykProfile = cmsOpenProfileFromFile(icc.c_str(), "r");
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        cmsHTRANSFORM t =
            cmsCreateTransform(cmykProfile, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
        for (int i = 0; i < count; ++i)
            cmsDoTransform(t, &in[4 * static_cast<std::size_t>(i)], &out[static_cast<std::size_t>(i)], 1);
        benchmark::DoNotOptimize(out.data());
        cmsDeleteTransform(t);
        cmsCloseProfile(lab);
        cmsCloseProfile(cmykProfile);
    }
    state.counters["patches"] = count;
}
BENCHMARK(LittleCmsTransformIT874)->Unit(benchmark::kMillisecond);

} // namespace

