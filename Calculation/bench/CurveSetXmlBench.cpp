// Loading and saving curve sets of logic "NONE" with 50 and 500 history records whose strategies
// hold 16 inks, and of a curve set with 50 measurements of eight inks. The saved files are left in
// the benchmark folder for "xmllint --valid --timing".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <Brimtal/CErrorHandler.h>

#include "CVCALC_CCVCurveSet_i.h"
#include "CVCALC_CCorvaneStrategy_i.h"
#include "CVCALC_CHistory_element_i.h"
#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"

using namespace CorvaneCalculator;

namespace {

std::string benchRoot()
{
    static const std::string root = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brimtal-curveset-bench";
        std::filesystem::create_directories(dir / "refdgc");
        return dir.string() + "/";
    }();
    return root;
}

std::vector<CVCALC_CInk> sixteenInks()
{
    std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(),  CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                  CVCALC_CInk::BlackInk(), CVCALC_CInk::OrangeInk(),  CVCALC_CInk::RedInk(),
                                  CVCALC_CInk::GreenInk(), CVCALC_CInk::BlueInk(),    CVCALC_CInk::VioletInk()};
    for (int i = 0; i < 7; ++i) {
        const std::string name = "PANTONE " + std::to_string(185 + i) + " C";
        inks.emplace_back("PANTONE+ Solid Coated", name, name);
    }
    return inks;
}

std::vector<CVCALC_CCorvaneCurve> curves(int shift)
{
    std::vector<CVCALC_CCorvaneCurve> list;
    for (int i = 0; i < 16; ++i) {
        CVCALC_CCorvaneCurve curve(nullptr);
        switch ((i + shift) % 3) {
        case 0: break;
        case 1: curve.SetCorvaneParameters("<D50>0.03|0.97"); break;
        default:
            curve.SetCorvaneParameters("<E55>");
            curve.SetCVAdvancedParameters(0.02, 23, 1.0, 11);
            break;
        }
        list.push_back(curve);
    }
    return list;
}

// Builds and saves the curve set of that many records once; the file name.
std::string savedFile(int records)
{
    const std::string name = "history" + std::to_string(records);
    if (std::filesystem::exists(benchRoot() + name + ".corvx"))
        return name + ".corvx";
    CErrorHandler handler;
    CVCALC_CCVCurveSet_i set(handler);
    const CVCALC_CCorvaneStrategy_i strategy(&handler, sixteenInks(), curves(0));
    set.InitCurveSet(sixteenInks(), &strategy);
    for (int i = 0; i < records; ++i) {
        CVCALC_CHistory_element_i record(handler);
        record.SetID(CVCALC_TimeStamp(1700000000000000LL + i * 1000003LL));
        record.SetCorvaneStrategy(CVCALC_CCorvaneStrategy(CVCALC_CCorvaneStrategy_i(&handler, sixteenInks(), curves(i))));
        set.GetHistory().AddRecord(record);
        set.GetHistory().GetActiveRecord_i() = record;
    }
    if (set.SaveToXmlFile(name, benchRoot(), true) < 0)
        std::fprintf(stderr, "save failed: %s\n", handler.GetEventString());
    return name + ".corvx";
}

void BM_LoadCurveSet(benchmark::State& state)
{
    const std::string file = savedFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CErrorHandler handler;
        CVCALC_CCVCurveSet_i set(handler);
        if (set.LoadFromXmlFile(file, benchRoot()) != 0)
            state.SkipWithError(handler.GetEventString());
        benchmark::DoNotOptimize(set.GetHistory().GetNumRecords());
    }
}
BENCHMARK(BM_LoadCurveSet)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_SaveCurveSet(benchmark::State& state)
{
    const std::string file = savedFile(static_cast<int>(state.range(0)));
    CErrorHandler handler;
    CVCALC_CCVCurveSet_i set(handler);
    set.LoadFromXmlFile(file, benchRoot());
    for (auto _ : state) {
        if (set.SaveToXmlFile("resaved" + std::to_string(state.range(0)), benchRoot(), true) < 0)
            state.SkipWithError(handler.GetEventString());
    }
}
BENCHMARK(BM_SaveCurveSet)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// A curve set of logic "CMYK" over eight inks with one setup and that many control-strip
// measurements, each with all tone channels, the gray tints and 175 gray-finder patches; saved
// once, the file name.
std::string measurementsFile(int count)
{
    const std::string name = "measurements" + std::to_string(count);
    if (std::filesystem::exists(benchRoot() + name + ".corvx"))
        return name + ".corvx";
    const std::vector<CVCALC_CInk> all = sixteenInks();
    const std::vector<CVCALC_CInk> inks(all.begin(), all.begin() + 8);
    const std::vector<CVCALC_CInk> cmy(all.begin(), all.begin() + 3);
    CErrorHandler handler;
    CVCALC_CCVCurveSet_i set(handler);
    const CVCALC_CCorvaneStrategy_i strategy(&handler, inks, curves(0));
    set.InitCurveSet(inks, &strategy);
    set.SetLogic(eLogicCMYK);
    auto* setup = new CVCALC_CSetup_i(&handler, eLogicCMYK, 1700000000000000LL, cmy);
    setup->CreateDefaultSetup(eLogicCMYK, inks, nullptr);
    for (const std::string& id : setup->GetToneSetupChannelIDs())
        setup->GetToneSetupChannel_i(id)->SetPaperAndSolidValues(0.0, 1.0);
    set.GetHistory().AddSetup(setup);
    CVCALC_CHistory_element_i setupRecord(handler);
    setupRecord.SetID(CVCALC_TimeStamp(1700000000000001LL));
    setupRecord.SetActionType(CVCALC_CHistory_element_i::eSetup);
    setupRecord.SetSetupID(setup->GetID());
    setupRecord.SetCorvaneStrategy(CVCALC_CCorvaneStrategy(strategy));
    set.GetHistory().AddRecord(setupRecord);
    set.GetHistory().GetActiveRecord_i() = setupRecord;
    const CVCALC_GrayDesiredValues* grays = setup->GetGraySetup_i().GetDesiredValues(eMeasurementControlStrip);
    for (int i = 0; i < count; ++i) {
        const long long id = 1700000001000000LL + i * 1000LL;
        auto* m = new CVCALC_CMeasurement_i(&handler, CVCALC_TimeStamp(id), eMeasurementControlStrip,
                                            CVCALC_CCorvaneStrategy(strategy), setup, CVCALC_CCVCalcOptions());
        for (const std::string& channel : setup->GetToneSetupChannelIDs()) {
            std::vector<SarnithPoint> records;
            for (const auto& patch : *setup->GetToneSetupChannel_i(channel)->GetTonePatches(eMeasurementControlStrip))
                records.emplace_back(patch.first, patch.first * (1.1 - 0.1 * patch.first) + i * 1e-4, 0.0);
            m->SetToneMeasuredPaperAndSolidValue(channel, 0.0, 1.0, 1.0, 1.0);
            m->SetToneMeasuredValues(channel, records);
        }
        CVCALC_CColorSample paper, solid;
        paper.setSampleWithNoPaperInfo(CVCALC_CLab(95, 0, -2), CVCALC_CLab(95, 0, -2).toXYZ(), -1, nullptr, false, 1);
        solid.setSampleWithNoPaperInfo(CVCALC_CLab(22, 0, 0), CVCALC_CLab(22, 0, 0).toXYZ(), -1, nullptr, false, 1);
        m->SetGrayMeasuredPaperAndSolidValue(paper, solid);
        std::vector<double> tints;
        std::vector<CVCALC_CColorSample> samples;
        for (const auto& entry : *grays) {
            tints.push_back(entry.first.getGrayTint());
            samples.push_back(entry.second);
        }
        m->SetGrayMeasuredValues(tints, samples);
        CVCALC_GrayFinderPatches finder;
        for (int p = 0; p < 175; ++p)
            finder.emplace(CVCALC_CColorComposition(std::vector<double>{p / 200.0, (p % 25) / 30.0, (p % 7) / 9.0}),
                           CVCALC_CLab(90.0 - p * 0.3, (p % 11) - 5.0, (p % 13) - 6.0));
        m->setGrayFinderMeasurements(finder);
        set.GetHistory().AddMeasurement(m);
        CVCALC_CHistory_element_i record(handler);
        record.SetID(CVCALC_TimeStamp(id + 1));
        record.SetActionType(CVCALC_CHistory_element_i::eMeasurement);
        record.SetSetupID(setup->GetID());
        record.SetMeasurementID(m->GetID());
        record.SetCorvaneStrategy(CVCALC_CCorvaneStrategy(strategy));
        set.GetHistory().AddRecord(record);
        set.GetHistory().GetActiveRecord_i() = record;
    }
    handler.ClearEvent();
    set.SetDirty(true);
    if (set.SaveToXmlFile(name, benchRoot(), true) < 0)
        std::fprintf(stderr, "save failed: %s\n", handler.GetEventString());
    return name + ".corvx";
}

void BM_LoadMeasurements(benchmark::State& state)
{
    const std::string file = measurementsFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CErrorHandler handler;
        CVCALC_CCVCurveSet_i set(handler);
        if (set.LoadFromXmlFile(file, benchRoot()) < 0)
            state.SkipWithError(handler.GetEventString());
        benchmark::DoNotOptimize(set.GetHistory().GetNumRecords());
    }
}
BENCHMARK(BM_LoadMeasurements)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_SaveMeasurements(benchmark::State& state)
{
    const std::string file = measurementsFile(static_cast<int>(state.range(0)));
    CErrorHandler handler;
    CVCALC_CCVCurveSet_i set(handler);
    set.LoadFromXmlFile(file, benchRoot());
    for (auto _ : state) {
        if (set.SaveToXmlFile("resavedMeasurements" + std::to_string(state.range(0)), benchRoot(), true) < 0)
            state.SkipWithError(handler.GetEventString());
    }
}
BENCHMARK(BM_SaveMeasurements)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
