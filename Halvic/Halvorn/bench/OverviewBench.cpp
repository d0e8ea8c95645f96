// The overview over 1,000 records: a reload of the model, the table's F5 reload and one full
// paint, each with the number of store calls it makes.
#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Halvic.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_OverviewTable.h>

#include <Bellimont/ServerProxy.h>
#include <Pendra/FileSupport.h>
#include <Pendra/Localization.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace Halvic;

namespace {

const int kRecords = 1000;

// A store of 1,000 records in a temporary installation, made once.
struct Installation {
    Installation()
    {
        root = fs::temp_directory_path() / ("halvorn-overview-bench-" + std::to_string(::getpid()));
        fs::create_directories(root / "bin");
        fs::create_directories(root / "dat");
        fs::create_directory_symlink(fs::path(HALVORN_SOURCE_DIR) / "data/resources", root / "dat/Resources");
        fs::create_directories(root / "mondavel/halvic");
        fs::copy_file(fs::path(HALVORN_SOURCE_DIR) / "data/mondavel/halvic/fields.json",
                      root / "mondavel/halvic/fields.json");
        setenv("xj_data_mondavel", ((root / "mondavel").string() + "/").c_str(), 1);
        unsetenv("XJ_SERVER");
        Pendra::FileSupport::SetAppPackageFolderOverride(root / "bin");
        registerApplicationPackage();
        std::string document = "{\"records\": [";
        for (int i = 0; i < kRecords; ++i)
            document += std::string(i ? "," : "") + "{\"PrintingConditionName\": \"Record " + std::to_string(i * 7919 % kRecords) +
                        "\", \"PrintingConditionCompletenessState\": \"" + std::to_string(i % 20) + "\"}";
        document += "]}";
        HVN_ServerProxy("localhost").importPrintingConditions(document);
        HVN_ApplicationContext::getPrintingConditionDatabase() = std::make_shared<HVN_Halvic>();
    }
    ~Installation()
    {
        HVN_ApplicationContext::getPrintingConditionDatabase().reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

Installation& installation()
{
    static Installation made;
    return made;
}

void countStoreCalls(benchmark::State& state, unsigned long long before)
{
    state.counters["store_calls_per_op"] =
        benchmark::Counter(static_cast<double>(HVN_Halvic::serverCallCount() - before) /
                           static_cast<double>(state.iterations()));
}

void ModelReload(benchmark::State& state)
{
    installation();
    HVN_OverviewTable table(HVN_ApplicationContext::getPrintingConditionDatabase());
    const unsigned long long before = HVN_Halvic::serverCallCount();
    for (auto _ : state)
        table.overviewModel()->reload();
    countStoreCalls(state, before);
}

void F5Reload(benchmark::State& state)
{
    installation();
    HVN_OverviewTable table(HVN_ApplicationContext::getPrintingConditionDatabase());
    table.resize(900, 600);
    table.show();
    table.selectPrintingCondition("Record 999");
    const unsigned long long before = HVN_Halvic::serverCallCount();
    for (auto _ : state)
        table.reload();
    countStoreCalls(state, before);
}

void FullPaint(benchmark::State& state)
{
    installation();
    HVN_OverviewTable table(HVN_ApplicationContext::getPrintingConditionDatabase());
    table.resize(900, 600);
    table.show();
    QImage target(table.size(), QImage::Format_ARGB32_Premultiplied);
    const unsigned long long before = HVN_Halvic::serverCallCount();
    for (auto _ : state) {
        QPainter painter(&target);
        table.render(&painter);
    }
    countStoreCalls(state, before);
}

BENCHMARK(ModelReload)->Unit(benchmark::kMillisecond);
BENCHMARK(F5Reload)->Unit(benchmark::kMillisecond);
BENCHMARK(FullPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    Pendra::SetLanguage("en");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
