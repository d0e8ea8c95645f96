// Real measurement files import as they always did: the nine public characterisation sets of
// icc-profiles-free, the spectral files of argyll-ref and the demo measurements of data/. Each
// import is summed up (result, event, per process channel its paper, solid and records, the
// grays) and compared with the summary kept in golden/public-sets-import.txt; beside that the
// nine sets must fill all four process channels with every tint of the file.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <NumberText/NumberText.h>
#include <TestSupport/Files.h>

#include "MeasurementTestSupport.h"

using namespace CorvaneCalculator;
using BrimtalTest::MeasurementFixture;

namespace {

const char* const kPublicSets[] = {"FOGRA28L", "FOGRA29L", "FOGRA30L", "FOGRA39L", "FOGRA40L",
                                   "TR002",    "TR003",    "TR005",    "TR006"};

const std::vector<CVCALC_CInk>& processInksOfSets()
{
    static const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                               CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()};
    return inks;
}

std::string summaryNumber(double v)
{
    return NumberText::format("%.9g", v);
}

// The files of every kind, by the name the summary gives them.
std::vector<std::pair<std::string, std::string>> measurementFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* set : kPublicSets)
        files.emplace_back(std::string(set) + ".ti3", std::string("/usr/share/color/icc/") + set + ".ti3");
    std::vector<std::string> spectral;
    const std::filesystem::path argyll("/usr/share/color/argyll/ref");
    if (std::filesystem::is_directory(argyll))
        for (const auto& entry : std::filesystem::directory_iterator(argyll))
            if (entry.path().extension() == ".sp")
                spectral.push_back(entry.path().filename().string());
    std::sort(spectral.begin(), spectral.end());
    for (const std::string& name : spectral)
        files.emplace_back("argyll/" + name, (argyll / name).string());
    const std::filesystem::path data(HALVORN_SOURCE_DIR "/data");
    std::vector<std::string> demo;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "mondavel" / "measurements"))
        if (entry.is_regular_file())
            demo.push_back(std::filesystem::relative(entry.path(), data).generic_string());
    std::sort(demo.begin(), demo.end());
    demo.insert(demo.begin(),
                {"mondavel/FOGRA39L.txt", "cms/layout/FOGRA39L_table.it8", "cms/cmn/FOGRA39L_grid.meas"});
    for (const std::string& name : demo)
        files.emplace_back("data/" + name, (data / name).string());
    return files;
}

// One import of path as kind into a default CMYK setup whose channels use metric, summed up.
std::string importSummary(const std::string& name, const std::string& path, int kind, EMetric metric,
                          bool& allTintsTaken)
{
    MeasurementFixture f({});
    f.setup.CreateDefaultSetup(eLogicCMYK, processInksOfSets(), nullptr);
    for (const std::string& id : f.setup.GetToneSetupChannelIDs())
        f.setup.GetToneSetupChannel_i(id)->SetMetric(metric);
    f.strategy.SetInks(f.setup.GetInks(false), {});
    f.handler.ClearEvent();
    auto m = f.make(eMeasurementFromCGATS);
    std::string report;
    std::vector<std::string> texts;
    const int r = m->ImportMeasuredDataFiles({path}, {kind}, nullptr, report, texts);
    std::string event = f.handler.GetEventString();
    for (std::size_t at; (at = event.find(path)) != std::string::npos;)
        event.replace(at, path.size(), name);
    std::string s = "== " + name + " kind " + std::to_string(kind) + " metric " + std::to_string(metric) +
                    "\nresult " + std::to_string(r) + "\nevent " + event + "\n";
    allTintsTaken = true;
    for (const CVCALC_CInk& ink : processInksOfSets()) {
        double P = -1, S = -1, V = -1, T = -1;
        CVCALC_ToneRecords records;
        m->GetToneMeasurements(ink.GetID(), P, S, V, T, records);
        s += ink.toString() + (m->HasToneChannelMeasurement(ink.GetID()) ? " complete" : " incomplete") + " P " +
             summaryNumber(P) + " S " + summaryNumber(S) + " V " + summaryNumber(V) + " T " + summaryNumber(T) + "\n ";
        for (const SarnithPoint& p : records)
            s += " " + summaryNumber(p.x) + ":" + summaryNumber(p.y);
        s += "\n";
        const CVCALC_ToneSamples* samples = m->GetInkToneMeasurements(ink);
        const std::size_t tints = samples ? samples->size() : 0;
        // The file's tints without paper and solid, each a record.
        if (tints < 2 || records.size() != tints - 2)
            allTintsTaken = false;
    }
    CVCALC_CColorSample paper;
    CVCALC_CColorSample solid;
    CVCALC_GrayMeasurementMap grays;
    m->GetGrayMeasurements(paper, solid, grays);
    s += "grays " + std::to_string(grays.size()) + " paper L " + summaryNumber(paper.getLab().L) + " CMY solid L " +
         summaryNumber(solid.getLab().L) + " solids " + std::to_string(m->GetInkSolidsMeasurements().size()) + "\n";
    return s;
}

TEST(BrimtalPublicSets, ImportAsBefore)
{
    std::string all;
    for (const auto& [name, path] : measurementFiles()) {
        if (!std::filesystem::exists(path)) {
            all += "== " + name + " not installed\n";
            continue;
        }
        const bool publicSet = name.size() > 4 && name.compare(name.size() - 4, 4, ".ti3") == 0;
        for (const int kind : {2, 5})
            for (const EMetric metric : {eMetricDotArea, eMetricRelativeDeltaE}) {
                bool allTints = false;
                all += importSummary(name, path, kind, metric, allTints);
                if (publicSet)
                    EXPECT_TRUE(allTints) << name << " kind " << kind << " metric " << metric;
            }
    }
    const std::string golden = std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/public-sets-import.txt";
    if (const char* update = std::getenv("HALVORN_REWRITE_GOLDEN"); update && std::string(update) == "1")
        TestSupport::writeFile(golden, all);
    EXPECT_EQ(all, TestSupport::readFile(golden));
}

} // namespace
