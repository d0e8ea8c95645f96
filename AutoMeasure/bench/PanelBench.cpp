// The paper and solid references of a 2,000-patch chart (SelectBadSamples) and the display of one
// patch (setDisplay) on the stored-measurement panel, over the demo installation.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Colvarin/Library.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Model.h>
#include <NumberText/NumberText.h>
#include <Ubrisset/HVNAutoMeasureInfoFrame.h>

#include "DemoInstallation.h"

namespace {

using namespace CorvaneCalculator;

class Probe : public Measure::HVNAutoMeasureInfoFrame {
public:
    using HVNAutoMeasureBase::mModel;
    using HVNAutoMeasureBase::SelectBadSamples;
    using HVNAutoMeasureBase::setDisplay;
    using HVNAutoMeasureInfoFrame::HVNAutoMeasureInfoFrame;
    int load(const char* path) { return HVNAutoMeasureBase::LoadCGATSAsMeasurement(path); }
};

const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";

// 2,000 patches: the rows of FOGRA39L (icc-profiles-free), renumbered, repeated from the start
// up to 2,000; empty when the file is missing.
std::string chartText()
{
    std::ifstream in(kFogra);
    std::string line, head, rows;
    std::vector<std::string> data;
    bool inData = false;
    while (std::getline(in, line)) {
        if (line.rfind("BEGIN_DATA", 0) == 0 && line.rfind("BEGIN_DATA_FORMAT", 0) != 0) {
            inData = true;
            continue;
        }
        if (line.rfind("END_DATA", 0) == 0 && line.rfind("END_DATA_FORMAT", 0) != 0) {
            inData = false;
            continue;
        }
        if (inData) {
            const std::size_t id = line.find_first_not_of(' ');
            const std::size_t rest = line.find(' ', id);
            if (rest != std::string::npos)
                data.push_back(line.substr(rest));
        } else if (line.rfind("NUMBER_OF_SETS", 0) != 0) {
            head += line + "\n";
        }
    }
    if (data.empty())
        return std::string();
    for (int i = 0; i < 2000; ++i)
        rows += std::to_string(i + 1) + data[static_cast<std::size_t>(i) % data.size()] + "\n";
    return head + "NUMBER_OF_SETS 2000\nBEGIN_DATA\n" + rows + "END_DATA\n";
}

struct Installation : DemoEnvironment {
    Installation()
    {
        static int argc = 1;
        static char name[] = "UbrissetPanelBench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        writable = std::filesystem::temp_directory_path() / "ubrisset-bench";
        std::filesystem::create_directories(writable);
        library = TCMS_Init(root + "cms/", writable.string() + "/", nullptr, false, false);
        Measure::initialize(library);
        makeCmykCurveSet(curveSet);
        const std::string path = (writable / "bench2000.it8").string();
        std::ofstream(path) << chartText();
        panel = std::make_unique<Probe>(&handler, &curveSet, nullptr, nullptr);
        loaded = panel->load(path.c_str()) == 0 && panel->mModel && panel->mModel->nrSamples() == 2000;
    }

    ~Installation()
    {
        panel.reset();
        std::error_code ignored;
        std::filesystem::remove_all(writable, ignored);
    }

    std::unique_ptr<QApplication> app;
    std::filesystem::path writable;
    TCMSLibraryPtr library;
    CErrorHandler handler{0};
    CVCALC_CCVCurveSet curveSet{handler};
    std::unique_ptr<Probe> panel;
    bool loaded = false;
};

Installation& installation()
{
    static Installation i;
    return i;
}

void SelectBadSamples2000(benchmark::State& state)
{
    Installation& i = installation();
    if (!i.loaded) {
        state.SkipWithError(i.handler.GetEventString());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(i.panel->SelectBadSamples());
}
BENCHMARK(SelectBadSamples2000)->Unit(benchmark::kMillisecond);

void SetDisplayOnePatch(benchmark::State& state)
{
    Installation& i = installation();
    if (!i.loaded) {
        state.SkipWithError(i.handler.GetEventString());
        return;
    }
    int n = 0;
    for (auto _ : state) {
        i.panel->setDisplay(50 + n);
        n = (n + 1) % 10;
    }
}
BENCHMARK(SetDisplayOnePatch)->Unit(benchmark::kMicrosecond);

} // namespace
