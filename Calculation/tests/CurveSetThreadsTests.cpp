// The libraries a host loads, on several threads at once, as an integrator with a worker thread
// uses them: two curve sets with handlers of their own loaded, edited, saved and read back, curve
// library handles made and ended while a ".dgcx" curve is read, and a press front-end instance
// opened and closed, round after round. They share the one start of the XML library; every
// result is the one the same call gives on one thread.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <Brimtal/Brimtal.h>
#include <Colvarin/Library.h>
#include <Quentaro/Quentaro.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithDGC.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "support/CurveSetFolders.h"

using namespace CorvaneCalculator;

namespace {

namespace fs = std::filesystem;

constexpr int kCurveSetRounds = 30;
constexpr int kTableSize = 11;

// A curve root holding the demo curve-set template twice and a ".dgcx" curve, and a colour
// management root for the press front end.
class Installation {
public:
    Installation()
    {
        fs::create_directories(m_curves.path() / "refdgc");
        for (const auto& entry : fs::directory_iterator(TestSupport::dataDir() / "dgc" / "refdgc"))
            fs::copy_file(entry.path(), m_curves.path() / "refdgc" / entry.path().filename());
        const fs::path demo = TestSupport::dataDir() / "mondavel" / "FOGRA39L_CMYK.corvx";
        for (const char* name : {"first.corvx", "second.corvx"})
            fs::copy_file(demo, m_curves.path() / name);
        fs::create_directories(m_cms.path() / "inkdb");
        fs::create_directories(m_cms.path() / "w");
        for (const char* file : {"process.res", "ClassicColors.res", "inksets.res"})
            fs::copy_file(TestSupport::dataDir() / "cms" / "inkdb" / file, m_cms.path() / "inkdb" / file);
    }
    std::string curves() const { return m_curves.str(); }
    std::string cms() const { return m_cms.str(); }
    std::string writable() const { return (m_cms.path() / "w").string(); }

private:
    TestSupport::TempDir m_curves, m_cms;
};

// Writes a measured DGC curve as "measured.dgcx" and gives its compensation table.
std::vector<double> WriteDgcx(const std::string& root)
{
    SarnithLib* lib = SarnithInitByRootDir(root.c_str(), 0);
    EXPECT_NE(lib, nullptr);
    SarnithRes* res = SarnithDGCNew(lib, "measured.dgc");
    const double x[] = {10, 30, 50, 70, 90};
    const double y[] = {16, 42, 63, 80, 94};
    EXPECT_EQ(SarnithDGCAddMeasuredValues(lib, res, 5, x, y, 0), 0);
    SarnithDGCSetSaveFormat(res, 1);
    EXPECT_EQ(SarnithDGCSaveAs(lib, res, "measured.dgcx"), 0);
    std::vector<double> table(kTableSize);
    EXPECT_EQ(SarnithResourceGetCompensationTable(lib, res, kTableSize, table.data(), "", "", "", -1, -1, 1), 0);
    SarnithResourceClose(lib, res);
    SarnithExit(lib);
    return table;
}

// The compensation table of "measured.dgcx" read through a handle of its own; empty when it
// does not open.
std::vector<double> ReadDgcx(const std::string& root)
{
    SarnithLib* lib = SarnithInitByRootDir(root.c_str(), 0);
    if (!lib)
        return {};
    std::vector<double> table;
    if (SarnithRes* res = SarnithDGCOpen(lib, "measured.dgcx", 0)) {
        table.resize(kTableSize);
        if (SarnithResourceGetCompensationTable(lib, res, kTableSize, table.data(), "", "", "", -1, -1, 1) != 0)
            table.clear();
        SarnithResourceClose(lib, res);
    }
    SarnithExit(lib);
    return table;
}

// One round on a curve set: load it, give one ink the press curve, save it under the output
// name and load that back. The strategy read back, or a text naming the step that failed.
struct CurveSetRound {
    std::string failure;
    std::string strategy;
};

CurveSetRound EditCurveSet(const std::string& name, const CVCALC_CInk& ink, const char* pressCurve)
{
    CurveSetRound result;
    CErrorHandler handler(1);
    CVCALC_CCVCurveSet curveSet(handler);
    if (curveSet.LoadCurveSet(name) != 0) {
        result.failure = "load: " + std::string(handler.GetEventString());
        return result;
    }
    CVCALC_CCorvaneStrategy strategy = curveSet.GetCurveSetCVStrategy();
    CVCALC_CCorvaneCurve curve(nullptr);
    curve.SetCorvaneParameters(pressCurve);
    strategy.SetCorvaneCurve(ink, curve);
    if (curveSet.ChangeCorvaneStrategyCurves(strategy, "thread", name) < 0) {
        result.failure = "change: " + std::string(handler.GetEventString());
        return result;
    }
    if (curveSet.SaveCurveSet(name + "-saved", false, false, nullptr) < 0) {
        result.failure = "save: " + std::string(handler.GetEventString());
        return result;
    }
    CErrorHandler readHandler(1);
    CVCALC_CCVCurveSet read(readHandler);
    if (read.LoadCurveSet(name + "-saved") != 0) {
        result.failure = "load saved: " + std::string(readHandler.GetEventString());
        return result;
    }
    result.strategy = read.GetCurveSetCVStrategy().toString(1, "Used");
    return result;
}

TEST(BrimtalThreads, CurveSetsCurvesAndThePressFrontEndOnSeveralThreads)
{
    Installation installation;
    BrimtalTest::CurveSetFolders folders;
    ASSERT_EQ(CVCALC_CFileSpecs::GetInstance()->SetCVCurveSet_Path(installation.curves() + "/"), 0);
    const std::vector<double> table = WriteDgcx(installation.curves());
    const TCMSLibraryPtr cms = TCMS_Init(installation.cms(), installation.writable(), nullptr, false, false);
    ASSERT_TRUE(cms);

    struct Job {
        std::string name;
        CVCALC_CInk ink;
        const char* pressCurve;
        CurveSetRound alone;
        std::vector<CurveSetRound> rounds;
    };
    std::vector<Job> jobs = {{"first", CVCALC_CInk::CyanInk(), "<D52>0.02|0.98", {}, {}},
                             {"second", CVCALC_CInk::MagentaInk(), "<C47>", {}, {}}};
    for (Job& job : jobs) {
        job.alone = EditCurveSet(job.name, job.ink, job.pressCurve);
        ASSERT_EQ(job.alone.failure, "") << job.name;
    }
    ASSERT_NE(jobs[0].alone.strategy, jobs[1].alone.strategy);

    std::atomic<int> running{static_cast<int>(jobs.size())};
    std::vector<std::thread> threads;
    for (Job& job : jobs)
        threads.emplace_back([&job, &running] {
            for (int round = 0; round < kCurveSetRounds; ++round)
                job.rounds.push_back(EditCurveSet(job.name, job.ink, job.pressCurve));
            --running;
        });
    // While the curve sets run: handles made and ended on one thread, the curve read on another,
    // a press front-end instance opened and closed on a third; each at least a few times.
    int handles = 0, frontEnds = 0, frontEndFailures = 0;
    std::vector<std::vector<double>> reads;
    threads.emplace_back([&] {
        for (; running > 0 || handles < 20; ++handles)
            SarnithExit(SarnithInitByRootDir(installation.curves().c_str(), 0));
    });
    threads.emplace_back([&] {
        while (running > 0 || reads.size() < 20)
            reads.push_back(ReadDgcx(installation.curves()));
    });
    threads.emplace_back([&] {
        for (; running > 0 || frontEnds < 5; ++frontEnds) {
            void* frontEnd = QNB_Init(cms, TDM::kIOText);
            if (!frontEnd || !QNB_GetListOfPresses(frontEnd).empty())
                ++frontEndFailures;
            QNB_End(frontEnd);
        }
    });
    for (std::thread& thread : threads)
        thread.join();

    for (const Job& job : jobs) {
        ASSERT_EQ(job.rounds.size(), static_cast<size_t>(kCurveSetRounds));
        for (size_t i = 0; i < job.rounds.size(); ++i) {
            EXPECT_EQ(job.rounds[i].failure, "") << job.name << " round " << i;
            EXPECT_EQ(job.rounds[i].strategy, job.alone.strategy) << job.name << " round " << i;
        }
    }
    EXPECT_GE(handles, 20);
    for (size_t i = 0; i < reads.size(); ++i)
        EXPECT_EQ(reads[i], table) << "read " << i;
    EXPECT_GE(frontEnds, 5);
    EXPECT_EQ(frontEndFailures, 0);
    // Every library's end left the XML library to the others: one more curve set still loads.
    EXPECT_EQ(EditCurveSet("first", jobs[0].ink, jobs[0].pressCurve).strategy, jobs[0].alone.strategy);
}

} // namespace
