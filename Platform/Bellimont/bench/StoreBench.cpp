// The embedded store with 10,000 records (100 in a smoke run): adding them (one transaction
// each, synchronous writes), getting each by key, and the overview of all of them by four
// fields.
#include <Bellimont/FieldNames.h>
#include <Bellimont/ServerProxy.h>
#include <TestSupport/BenchSmoke.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
const int kRecords = benchSmokeRun() ? 100 : 10000;

// A server folder of its own, removed at the end of the run.
struct Server {
    Server()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bellimont-bench-XXXXXX";
        folder = mkdtemp(pattern.data());
        fs::create_directories(folder / "halvic");
        fs::copy_file(fs::path(HALVORN_SOURCE_DIR) / "data/mondavel/halvic/fields.json", folder / "halvic/fields.json");
        setenv("xj_data_mondavel", folder.c_str(), 1);
    }
    ~Server() { fs::remove_all(folder); }
    void reset()
    {
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(folder / ("halvic/printingconditions.sqlite" + std::string(suffix)));
    }
    fs::path folder;
};

Server& server()
{
    static Server instance;
    return instance;
}

Halvic::PrintingConditionRecord sample(int i)
{
    Halvic::PrintingConditionRecord record;
    Halvic::makePrintingConditionRecordDefaults(record);
    record.name = "Press " + std::to_string(i);
    record.description = "Benchmark record";
    for (const char* ink : {"process/cyan", "process/magenta", "process/yellow", "process/black"}) {
        Halvic::PrintingConditionPrintUnit unit;
        Halvic::makePrintUnitDefaults(unit);
        unit.inkData.inkName = ink;
        record.printUnits.push_back(unit);
    }
    return record;
}

std::vector<std::string>& keys()
{
    static std::vector<std::string> added;
    return added;
}

void BM_Add(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        server().reset();
        keys().clear();
        Halvic::HVN_ServerProxy proxy("localhost");
        std::vector<Halvic::PrintingConditionRecord> records;
        for (int i = 0; i < kRecords; ++i)
            records.push_back(sample(i));
        state.ResumeTiming();
        for (const auto& record : records)
            keys().push_back(proxy.addPrintingCondition(record));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Get(benchmark::State& state)
{
    Halvic::HVN_ServerProxy proxy("localhost");
    Halvic::PrintingConditionRecord record;
    for (auto _ : state)
        for (const std::string& key : keys())
            proxy.getPrintingCondition(key, record);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(keys().size()));
}

void BM_Overview(benchmark::State& state)
{
    Halvic::HVN_ServerProxy proxy("localhost");
    const std::vector<std::string> fields = {
        Halvic::kFieldName_PrintingConditionCompletenessState, Halvic::kFieldName_PrintingConditionName,
        Halvic::kFieldName_InkSetName, Halvic::kFieldName_PrintingConditionCreationDate};
    std::vector<Halvic::PrintingConditionRecord::RecordOverview> rows;
    for (auto _ : state) {
        proxy.getOverviewParametersTable(fields, rows, 0, -1);
        benchmark::DoNotOptimize(rows.data());
    }
    if (rows.size() != keys().size())
        state.SkipWithError("the overview does not hold every record");
    state.SetItemsProcessed(state.iterations() * static_cast<long>(rows.size()));
}

} // namespace

BENCHMARK(BM_Add)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Get)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Overview)->Iterations(3)->Unit(benchmark::kMillisecond);
