// The print profile and the CGATS set loader beside LittleCMS: LoadProfile of "FOGRA39L coated"
// and 10,000 samples through the process against cmsDoTransform of the same compositions
// (CMYK to Lab, absolute colorimetric), and loadCGATSFiles of FOGRA39L.ti3 against
// cmsIT8LoadFromFile.
#include <benchmark/benchmark.h>

#include <lcms2.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CFileSpecs.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "CVCALC_CCgats_i.h"
#include "CVCALC_CProfile_i.h"

using namespace CorvaneCalculator;

namespace {

const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";
const int kSamples = 10000;

std::string dataDir()
{
    const char* d = std::getenv("HALVORN_DATA_DIR");
    return d && *d ? d : HALVORN_DATA_DIR_DEFAULT;
}

void setUp()
{
    static const bool done = [] {
        setenv("XJ_DATA_CMS", (dataDir() + "/cms").c_str(), 0);
        CVCALC_CFileSpecs::GetInstance()->SetCGATSLayout_Path(dataDir() + "/mondavel/");
        return true;
    }();
    (void)done;
}

const std::vector<CVCALC_CInk>& cmyk()
{
    static const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                               CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()};
    return inks;
}

// Compositions spread over the CMYK cube (fractions).
std::vector<CVCALC_CColorComposition> compositions()
{
    std::vector<CVCALC_CColorComposition> list;
    for (int i = 0; i < kSamples; ++i) {
        CVCALC_CColorComposition c(4);
        c[0] = (i % 10) / 9.0;
        c[1] = ((i / 10) % 10) / 9.0;
        c[2] = ((i / 100) % 10) / 9.0;
        c[3] = ((i / 1000) % 10) / 9.0;
        list.push_back(c);
    }
    return list;
}

void ProfileLoadAndSamples(benchmark::State& state)
{
    setUp();
    const std::vector<CVCALC_CColorComposition> list = compositions();
    for (auto _ : state) {
        CErrorHandler handler;
        CVCALC_CProfile_i profile(&handler);
        CVCALC_CColorSample paper, cmySolid, sample;
        std::vector<CVCALC_CColorSample> solids;
        std::vector<CVCALC_ToneRamp> ramps;
        CVCALC_ProfilePatches grays;
        if (profile.LoadProfile("FOGRA39L coated", cmyk(), 1, paper, solids, ramps, cmySolid, grays, nullptr,
                                nullptr, nullptr) != 0) {
            state.SkipWithError(handler.GetEventString());
            return;
        }
        for (const CVCALC_CColorComposition& c : list)
            benchmark::DoNotOptimize(profile.GetSample(c, sample));
    }
}
BENCHMARK(ProfileLoadAndSamples)->Unit(benchmark::kMillisecond)->Iterations(1);

// The load alone: the samples of the profile computed with one opening of the process.
void ProfileLoad(benchmark::State& state)
{
    setUp();
    for (auto _ : state) {
        CErrorHandler handler;
        CVCALC_CProfile_i profile(&handler);
        CVCALC_CColorSample paper, cmySolid;
        std::vector<CVCALC_CColorSample> solids;
        std::vector<CVCALC_ToneRamp> ramps;
        CVCALC_ProfilePatches grays;
        benchmark::DoNotOptimize(profile.LoadProfile("FOGRA39L coated", cmyk(), 1, paper, solids, ramps, cmySolid,
                                                     grays, nullptr, nullptr, nullptr));
    }
}
BENCHMARK(ProfileLoad)->Unit(benchmark::kMillisecond);

void LittleCmsTransform(benchmark::State& state)
{
    const std::string icc = dataDir() + "/cms/profiles/FOGRA39L.icc";
    const std::vector<CVCALC_CColorComposition> list = compositions();
    std::vector<double> in;
    for (const CVCALC_CColorComposition& c : list)
        for (unsigned int k = 0; k < 4; ++k)
            in.push_back(100.0 * c[k]);
    std::vector<cmsCIELab> out(list.size());
    for (auto _ : state) {
        cmsHPROFILE cmykProfile = cmsOpenProfileFromFile(icc.c_str(), "r");
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        cmsHTRANSFORM t =
            cmsCreateTransform(cmykProfile, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
        // One colour per call, as GetSample asks for one.
        for (std::size_t i = 0; i < list.size(); ++i)
            cmsDoTransform(t, &in[4 * i], &out[i], 1);
        benchmark::DoNotOptimize(out.data());
        cmsDeleteTransform(t);
        cmsCloseProfile(lab);
        cmsCloseProfile(cmykProfile);
    }
}
BENCHMARK(LittleCmsTransform)->Unit(benchmark::kMillisecond);

void LoaderFogra(benchmark::State& state)
{
    setUp();
    for (auto _ : state) {
        CErrorHandler handler;
        CVCALC_CCgats_i loader(&handler);
        loader.Init(&cmyk(), "");
        std::set<CVCALC_CInk> found;
        std::vector<std::string> status;
        if (loader.loadCGATSFiles({kFogra}, {CVCALC_CCgats_i::eSourceCharacterizationData}, &cmyk(), 4, found,
                                  status) != 0) {
            state.SkipWithError(handler.GetEventString());
            return;
        }
        benchmark::DoNotOptimize(loader.mTones[0].size());
    }
}
BENCHMARK(LoaderFogra)->Unit(benchmark::kMillisecond);

void LittleCmsIt8Load(benchmark::State& state)
{
    for (auto _ : state) {
        cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, kFogra);
        benchmark::DoNotOptimize(it8);
        cmsIT8Free(it8);
    }
}
BENCHMARK(LittleCmsIt8Load)->Unit(benchmark::kMillisecond);

} // namespace
