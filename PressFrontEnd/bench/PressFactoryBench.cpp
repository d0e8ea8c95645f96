// 200 presses of 50 CMS IDs each: building the factory (reading the database), saving it, and
// finding the press and CMS ID of the last full press name; beside it xmllint reading the
// same file.
#include "PressFactory.h"

#include "FileFunctions.h"
#include "Session.h"

#include <Colvarin/Colvarin.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace Quentic;

constexpr int kPresses = 200;
constexpr int kSubstrates = 25; // with two ink sets: 50 configurations per press

struct Database {
    Database()
    {
        namespace fs = std::filesystem;
        const fs::path data = TestSupport::dataDir() / "cms" / "inkdb";
        fs::create_directories(root.path() / "w");
        fs::copy(data, root.path() / "inkdb");
        library = TCMS_Init(root.path().string(), writable.path().string(), nullptr, false, false);
        log = OpenSession(TCMS_GetRoot(library));
        PressFactory factory(library, log, TDM::kIOText);
        QNBPressInfo info;
        info.dfeName = "FE";
        info.resolutions = {{600, 600}};
        info.inkSets = {{{"process", "cyan"}, {"process", "magenta"}, {"process", "yellow"}, {"process", "black"}},
                        {{"process", "cyan"}, {"process", "magenta"}, {"process", "yellow"}}};
        for (int s = 0; s < kSubstrates; ++s)
            info.substrates.push_back("Substrate " + std::to_string(s));
        for (int p = 0; p < kPresses; ++p) {
            const std::string id = "press-" + std::to_string(1000 + p);
            info.pressName = "Press " + std::to_string(p);
            factory.SetPress(id, info);
            Press* press = factory.FindPress(id);
            int cmsId = p * 2 * kSubstrates;
            for (int inkSet = 0; inkSet < 2; ++inkSet) {
                for (const std::string& substrate : info.substrates)
                    press->AddCMSInfo(cmsId++, QNBConfigSpec{inkSet, substrate, "", ""});
            }
            if (p == kPresses - 1)
                lastName = press->GetFullPressName(cmsId - 1);
        }
        factory.Save();
        file = DatabaseFilePath(WorkFolder(TCMS_GetRoot(library)));
    }
    ~Database()
    {
        CloseSession(log);
        TCMS_End(library);
    }

    TestSupport::TempDir root;
    TestSupport::TempDir writable;
    TCMSLibraryPtr library;
    int log = -1;
    std::string file;
    std::string lastName;
};

Database& Shared()
{
    static Database database;
    return database;
}

void Construct(benchmark::State& state)
{
    Database& db = Shared();
    for (auto _ : state) {
        PressFactory factory(db.library, db.log, TDM::kIOText);
        benchmark::DoNotOptimize(factory.ErrorState());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(db.file));
}
BENCHMARK(Construct)->Unit(benchmark::kMillisecond);

void Save(benchmark::State& state)
{
    Database& db = Shared();
    PressFactory factory(db.library, db.log, TDM::kIOText);
    for (auto _ : state) {
        if (factory.Save() != 0)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(Save)->Unit(benchmark::kMillisecond);

void FindLastFullName(benchmark::State& state)
{
    Database& db = Shared();
    PressFactory factory(db.library, db.log, TDM::kIOText);
    std::string pressId;
    int cmsId = -1;
    for (auto _ : state) {
        if (factory.GetPressIdAndCMSID(db.lastName, &pressId, &cmsId) != 0)
            state.SkipWithError("not found");
    }
}
BENCHMARK(FindLastFullName)->Unit(benchmark::kMillisecond);

void XmllintNoout(benchmark::State& state)
{
    Database& db = Shared();
    const std::string command = "xmllint --noout '" + db.file + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("xmllint failed or is missing");
    }
}
BENCHMARK(XmllintNoout)->Unit(benchmark::kMillisecond);

} // namespace
