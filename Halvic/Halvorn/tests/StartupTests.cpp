// The program's run in this process and in a child: the log lines of a start, the application
// name, the exit code, the module initialiser and the store after the end.
#include "TestInstallation.h"

#include <HalvornCore/HVN_Application.h>
#include <HalvornCore/HVN_Clock.h>
#include <HalvornCore/HVN_MainDialog.h>

#include <Bellimont/ServerProxy.h>
#include <Ivrolek/Library.h>
#include <Pendra/ISO8601Support.h>
#include <Pendra/Packages.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTimer>

#include <clocale>
#include <cstdlib>

using namespace Halvic;

namespace {

// What the next event loop of runApplication does once it runs: close the main window (the
// loop then ends with 0) or end the loop with a code; and what it saw meanwhile.
struct LoopScript {
    int exitCode = 0;
    QString applicationName;
    std::string numericLocale;
    std::string timeLocale;
    bool hostPictures = false;
    // The texts of the message boxes shown, each closed at once.
    std::vector<QString> boxTexts;
};
LoopScript* script = nullptr;

void scheduleLoopEnd()
{
    if (!script)
        return;
    auto* boxes = new QTimer(QCoreApplication::instance());
    QObject::connect(boxes, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (script)
                script->boxTexts.push_back(box->text());
            box->done(QMessageBox::Ok);
        }
    });
    boxes->start(5);
    // Once the main window is shown (the loop runs next), end the loop as scripted.
    auto* end = new QTimer(QCoreApplication::instance());
    QObject::connect(end, &QTimer::timeout, [end] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!qobject_cast<HVN_MainDialog*>(widget) || !widget->isVisible() || !script)
                continue;
            end->stop();
            script->applicationName = QCoreApplication::applicationName();
            script->numericLocale = std::setlocale(LC_NUMERIC, nullptr);
            script->timeLocale = std::setlocale(LC_TIME, nullptr);
            script->hostPictures = QFile::exists(":/HeavySelectionRectangle_NW_Grey.png") &&
                                   !QImage(":/WarningIcon.png").isNull();
            if (script->exitCode != 0)
                QCoreApplication::exit(script->exitCode);
            else
                widget->close();
            return;
        }
    });
    end->start(5);
}

class Startup : public HalvornTest::Installation {
protected:
    static void SetUpTestSuite() { qAddPreRoutine(scheduleLoopEnd); }
    void SetUp() override
    {
        Installation::SetUp();
        m_server.emplace("XJ_SERVER", std::nullopt);
        script = &m_script;
    }
    void TearDown() override
    {
        script = nullptr;
        setModuleInitializers({}, {});
        Pendra::ISO8601Support::SetClock({});
        setClock({});
        // runApplication registered the package a second time.
        Pendra::Packages::GetInstance().PopPackage();
        m_server.reset();
        Installation::TearDown();
    }
    int run()
    {
        char name[] = "Halvorn";
        char* argv[] = {name, nullptr};
        return runApplication(1, argv);
    }
    void seedStore(int records)
    {
        HVN_ServerProxy proxy("localhost");
        for (int i = 0; i < records; ++i) {
            PrintingConditionRecord record;
            makePrintingConditionRecordDefaults(record);
            record.name = "Seeded " + std::to_string(i);
            proxy.addPrintingCondition(record);
        }
    }

    LoopScript m_script;
    std::optional<HalvornTest::ScopedEnvironment> m_server;
};

TEST_F(Startup, WritesTheEightLinesInOrderAndNamesTheApplication)
{
    const std::time_t moment = HalvornTest::localMoment(2026, 3, 9, 8, 7, 6);
    setClock([moment] { return moment; });
    Pendra::ISO8601Support::SetClock([moment] { return moment; });
    EXPECT_EQ(run(), 0);
    const std::string stamp = Pendra::ISO8601Support::Format(moment) + " : ";
    std::string expected;
    for (const char* line : {"Initializing Application", "Initializing Main Dialog",
                             "Connect to Printing Condition Database", "Initialize Connection to XJCMS",
                             "Initialize Screen Folder", "Initialize tsv files", "Initialize Screen Selector",
                             "Starting Application"})
        expected += stamp + line + "\n";
    EXPECT_EQ(TestSupport::readFile(root() + "logging/Vasterlin_09-03-2026.log"), expected);
    EXPECT_EQ(m_script.applicationName, QString("Printing conditions tool"));
    EXPECT_TRUE(m_script.hostPictures);
}

TEST_F(Startup, RunsWithNumbersAndTimesOfTheCLocaleInAnyLocale)
{
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(m_script.numericLocale, "C");
    EXPECT_EQ(m_script.timeLocale, "C");
}

TEST_F(Startup, ReturnsTheResultOfTheEventLoop)
{
    m_script.exitCode = 7;
    EXPECT_EQ(run(), 7);
}

TEST_F(Startup, EndsWithOneWhenAServiceCannotBeHad)
{
    HalvornTest::ScopedEnvironment noCurves("XJ_DATA_DGC", std::nullopt);
    HalvornTest::ScopedEnvironment noOldCurves("XJ_DATA_DGC_V010", std::nullopt);
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(m_script.boxTexts.size(), 1u);
    EXPECT_EQ(m_script.boxTexts[0].toStdString(), "The curve data cannot be found.");
}

// In a child: the statics run their exit hooks after main, the library is finalised once
// started, and the store is free for another process at once.
TEST_F(Startup, ShutsDownInAChildWithTheLoopResultAndAFreeStore)
{
    seedStore(2);
    TestSupport::ChildProcess child = TestSupport::ChildProcess::fork([this](int report) -> int {
        m_script.exitCode = 3;
        const int result = run();
        TestSupport::ChildProcess::report(report, Measure::GetCMSLib() ? "measuring started" : "measuring ended");
        std::exit(result);
    });
    std::string line;
    ASSERT_TRUE(child.readLine(line));
    EXPECT_EQ(line, "measuring started");
    const TestSupport::ChildExit end = child.wait();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 3);
    HVN_ServerProxy proxy("localhost");
    PrintingConditionRecord record;
    makePrintingConditionRecordDefaults(record);
    record.name = "Written after the end";
    EXPECT_NO_THROW(proxy.addPrintingCondition(record));
    EXPECT_EQ(proxy.getRecordCount(), 3);
    EXPECT_TRUE(proxy.checkPrintingConditions().empty());
}

struct ModuleCase {
    const char* name;
    bool serverProxy;
    bool screenServerProxy;
    bool firstResult;
    int serverCallsOfSecond;
    int screenCallsOfSecond;
};

class ModuleInitialisation : public ::testing::TestWithParam<ModuleCase> {
protected:
    void TearDown() override { setModuleInitializers({}, {}); }
};

TEST_P(ModuleInitialisation, RemembersOnlySuccess)
{
    const ModuleCase& c = GetParam();
    int serverCalls = 0;
    int screenCalls = 0;
    bool serverAnswer = c.serverProxy;
    bool screenAnswer = c.screenServerProxy;
    setModuleInitializers([&] { ++serverCalls; return serverAnswer; },
                          [&] { ++screenCalls; return screenAnswer; });
    EXPECT_EQ(__XJ_INITIALIZATION_FUNCTION_Halvorn__(), c.firstResult);
    EXPECT_EQ(serverCalls, 1);
    EXPECT_EQ(screenCalls, c.serverProxy ? 1 : 0) << "the screen proxy runs only after the server proxy";
    serverCalls = screenCalls = 0;
    EXPECT_EQ(__XJ_INITIALIZATION_FUNCTION_Halvorn__(), c.firstResult);
    EXPECT_EQ(serverCalls, c.serverCallsOfSecond);
    EXPECT_EQ(screenCalls, c.screenCallsOfSecond);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModuleInitialisation,
                         ::testing::Values(ModuleCase{"success", true, true, true, 0, 0},
                                           ModuleCase{"screenProxyFails", true, false, false, 1, 1},
                                           ModuleCase{"serverProxyFails", false, true, false, 1, 0}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ModuleInitialisationOfTheInstallation, SucceedsWithTheCatalogue)
{
    HalvornTest::ensureDemoEnvironment();
    HalvornTest::ScopedEnvironment mondavel("xj_data_mondavel", std::string(HALVORN_SOURCE_DIR) + "/data/mondavel/");
    setModuleInitializers({}, {});
    EXPECT_TRUE(__XJ_INITIALIZATION_FUNCTION_Halvorn__());
}

}  // namespace
