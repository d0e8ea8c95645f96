// Merging measured charts onto the standard layouts beside LittleCMS's load of the same file:
// CreateCMYKMappedCgats of FOGRA39L.ti3 (load of the layout, merge by position, ink
// recognition) and merges by identifier of 1617 and 1638 patches.
#include <benchmark/benchmark.h>

#include <lcms2.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_TCGats.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace CorvaneCalculator;

namespace {

const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";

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

void LittleCmsLoad(benchmark::State& state)
{
    for (auto _ : state) {
        cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, kFogra);
        benchmark::DoNotOptimize(it8);
        cmsIT8Free(it8);
    }
}
BENCHMARK(LittleCmsLoad)->Unit(benchmark::kMillisecond);

void CreateCMYKMapped(benchmark::State& state)
{
    setUp();
    CErrorHandler handler;
    const CVCALC_TCGats measured(kFogra, &handler);
    for (auto _ : state) {
        CVCALC_TCGats* merged = nullptr;
        if (measured.CreateCMYKMappedCgats({}, &merged) != 0)
            state.SkipWithError(handler.GetEventString());
        delete merged;
    }
}
BENCHMARK(CreateCMYKMapped)->Unit(benchmark::kMillisecond);

// A measured copy of a layout with its identifiers in reverse order.
std::unique_ptr<CVCALC_TCGats> reversed(const CVCALC_TCGats& layout, CErrorHandler& handler)
{
    std::string text =
        "CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K "
        "LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS " +
        std::to_string(layout.GetNrSamples(0)) + "\nBEGIN_DATA\n";
    for (int i = layout.GetNrSamples(0) - 1; i >= 0; --i)
        text += std::string(layout.getSampleID(i)) + " 0 0 0 0 " + std::to_string(50 + i % 40) + " 1 2\n";
    text += "END_DATA\n";
    const TCgats kernel(text.data(), text.size());
    return std::make_unique<CVCALC_TCGats>(&kernel, "measured.it8", &handler);
}

void MergeByIdentifier(benchmark::State& state, const char* layoutName)
{
    setUp();
    CErrorHandler handler;
    const CVCALC_TCGats layout((dataDir() + "/mondavel/" + layoutName).c_str(), &handler);
    const std::unique_ptr<CVCALC_TCGats> measured = reversed(layout, handler);
    for (auto _ : state) {
        CVCALC_TCGats* merged = nullptr;
        if (layout.MergeCGATSData(measured.get(), 0, 0, nullptr, &merged) != 0)
            state.SkipWithError(handler.GetEventString());
        delete merged;
    }
}
BENCHMARK_CAPTURE(MergeByIdentifier, Visual1617, "IT874_cmyk_Visual.it8")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MergeByIdentifier, Random1638, "IT874_cmyk_Random.it8")->Unit(benchmark::kMillisecond);

} // namespace
