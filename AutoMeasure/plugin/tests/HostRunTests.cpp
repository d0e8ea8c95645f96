// A host loads the plug-in with dlopen and starts a measurement on a curve set of the demo
// template; while the host keeps the plug-in's events going, a scripted user works the window
// the plug-in made: the simulated table, "Patch Mode", a copy of FOGRA39L among the layouts,
// Start until the chart is done, then OK. The files listed are read back by LittleCMS.
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_CMeasurement.h>
#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/TempDir.h>

#include "BoxCloser.h"
#include "LabChecks.h"
#include "YarnovalEntryPoints.h"

namespace {

using Result = Measure::CVMeasureFrameResultType;
const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";
const char* const kTemplate = "FOGRA39L_CMYK";

// The plug-in's measuring window among the application's top-level widgets.
QMainWindow* measuringWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(w))
            if (window->isVisible() && window->windowTitle() == QStringLiteral("Automatic Measurement"))
                return window;
    return nullptr;
}

template <class W> W* child(QWidget* window, const QString& text)
{
    for (W* w : window->findChildren<W*>())
        if (w->text() == text)
            return w;
    return nullptr;
}

bool anyLabel(QWidget* window, const std::function<bool(const QString&)>& test)
{
    for (QLabel* label : window->findChildren<QLabel*>())
        if (test(label->text()))
            return true;
    return false;
}

using YarnovalTest::BoxCloser;

class YarnovalHostRun : public ::testing::Test {
protected:
    // Before the fixture's curve set opens the colour library of the environment.
    static void SetUpTestSuite()
    {
        setenv("XJ_DATA_CMS", ((TestSupport::dataDir() / "cms").string() + "/").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("TREVALLE_AUTOMEAS_DUMMYMETER", "1", 1);
    }

    void SetUp() override
    {
        if (!std::filesystem::exists(kFogra))
            GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
        // The curve set's layouts: the installation's, and among them a copy of FOGRA39L laid
        // out on three pages of 21 x 28 patches.
        const std::filesystem::path layouts = folder.path() / "layouts";
        std::filesystem::create_directory(layouts);
        for (const auto& entry : std::filesystem::directory_iterator(TestSupport::dataDir() / "mondavel"))
            if (entry.path().extension() == ".it8")
                std::filesystem::copy_file(entry.path(), layouts / entry.path().filename());
        std::ifstream in(kFogra);
        std::stringstream text;
        text << in.rdbuf();
        std::string chart = text.str();
        const std::size_t at = chart.find("NUMBER_OF_FIELDS");
        ASSERT_NE(at, std::string::npos);
        for (const auto& kv : std::vector<std::pair<const char*, const char*>>{{"NUMBER_OF_ROWS", "21"},
                                                                               {"NUMBER_OF_COLUMNS", "28"},
                                                                               {"NUMBER_OF_PAGES", "3"},
                                                                               {"LAYOUT_KIND", "0"},
                                                                               {"PATCH_HEIGHT", "8"},
                                                                               {"PATCH_WIDTH", "8"},
                                                                               {"GAP_HEIGHT", "1"},
                                                                               {"GAP_WIDTH", "1"}})
            chart.insert(at,
                         std::string("KEYWORD \"") + kv.first + "\"\n" + kv.first + " " + kv.second + "\n");
        TestSupport::writeFile((layouts / "FOGRA39L.it8").string(), chart);
        layoutFile = (layouts / "FOGRA39L.it8").string();
        specs->GetCGATSLayout_Spec(previousLayouts, extension);
        ASSERT_EQ(specs->SetCGATSLayout_Path(layouts.string() + "/"), 0);

        handle = dlopen(YARNOVAL_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        start = reinterpret_cast<Result (*)(void*, void*)>(dlsym(handle, "_Z24TQLMEAS_startMeasurementPvS_"));
        events = reinterpret_cast<Result (*)(int)>(dlsym(handle, "_Z18TQLMEAS_DoQTEventsi"));
        results = reinterpret_cast<Result (*)(std::vector<std::string>&)>(
            dlsym(handle, "_Z28TQLMEAS_GetMeasurementResultRSt6vectorINSt7__cxx1112basic_stringIcSt11char_"
                          "traitsIcESaIcEEESaIS5_EE"));
        end = reinterpret_cast<void (*)()>(dlsym(handle, "_Z11TQLMEAS_Endv"));
        ASSERT_TRUE(start && events && results && end);
        ASSERT_GE(curveSet.CreateCurveSet(kTemplate, nullptr), 0) << handler.GetEventString();
        measurement = curveSet.StartNewMeasurement(CorvaneCalculator::eMeasurementFromCGATS, nullptr);
        ASSERT_NE(measurement, nullptr) << handler.GetEventString();
        handler.ClearEvent();
    }

    void TearDown() override
    {
        if (end)
            end();
        if (handle)
            dlclose(handle);
        if (!previousLayouts.empty())
            specs->SetCGATSLayout_Path(previousLayouts);
    }

    static void TearDownTestSuite() { unsetenv("TREVALLE_AUTOMEAS_DUMMYMETER"); }

    // The host's loop: the plug-in processes its pending events until done holds; the window
    // stays undecided meanwhile. False when a minute passes first.
    bool hostRunsUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            const Result r = events(0);
            EXPECT_EQ(r, Measure::CVMeasureFrameResultUndecided) << handler.GetEventString();
            if (r != Measure::CVMeasureFrameResultUndecided)
                return false;
            if (done())
                return true;
            std::this_thread::yield();
        }
        return false;
    }

    TestSupport::TempDir folder;
    CorvaneCalculator::CVCALC_CFileSpecs* specs = CorvaneCalculator::CVCALC_CFileSpecs::GetInstance();
    std::string previousLayouts, extension, layoutFile;
    CorvaneCalculator::CErrorHandler handler{0};
    CorvaneCalculator::CVCALC_CCVCurveSet curveSet{handler};
    CorvaneCalculator::CVCALC_CMeasurement* measurement = nullptr;
    void* handle = nullptr;
    Result (*start)(void*, void*) = nullptr;
    Result (*events)(int) = nullptr;
    Result (*results)(std::vector<std::string>&) = nullptr;
    void (*end)() = nullptr;
};

TEST_F(YarnovalHostRun, AFileThatIsNoMeasurementAnswersOneWithoutWaiting)
{
    using ShowFn = Result (*)(void*, void*, const char*);
    using InitFn = Result (*)(void*, void*, const char*);
    const auto show = reinterpret_cast<ShowFn>(dlsym(handle, "_Z23TQLMEAS_showMeasurementPvS_PKc"));
    const auto init = reinterpret_cast<InitFn>(dlsym(handle, "_Z12TQLMEAS_InitPvS_PKc"));
    ASSERT_TRUE(show && init);
    const std::filesystem::path empty = folder.path() / "empty.it8";
    const std::filesystem::path garbage = folder.path() / "garbage.it8";
    const std::filesystem::path directory = folder.path() / "folder.it8";
    const std::filesystem::path pipe = folder.path() / "pipe.it8";
    TestSupport::writeFile(empty.string(), "");
    TestSupport::writeFile(garbage.string(), std::string("\x89PNG\r\n no measurement at all\n"));
    std::filesystem::create_directory(directory);
    ASSERT_TRUE(TestSupport::makeNamedPipe(pipe));
    for (const std::filesystem::path& file : {empty, garbage, directory, pipe}) {
        // A reader that waits on the named pipe is let go after a while, and fails the test.
        const TestSupport::PipeWatchdog watchdog(pipe);
        // The plug-in's application exists once an init made it: the watcher then runs in it.
        ASSERT_EQ(init(&curveSet, measurement, file.string().c_str()), Measure::CVMeasureFrameResultUndecided)
            << handler.GetEventString();
        auto watcher = std::make_unique<BoxCloser>();
        watcher->endLoops = true;
        watcher->arm();
        EXPECT_EQ(show(&curveSet, measurement, file.string().c_str()), Measure::CVMeasureFrameResultError)
            << file;
        EXPECT_FALSE(watcher->seen) << file << ": " << watcher->text.toStdString();
        EXPECT_FALSE(watcher->loopEnded) << file;
        EXPECT_TRUE(handler.hasError()) << file;
        EXPECT_NE(std::string(handler.GetEventString()).find(file.string()), std::string::npos)
            << handler.GetEventString();
        watcher.reset();
        handler.ClearEvent();
        end();
        EXPECT_FALSE(watchdog.fired()) << file << ": the plug-in waits on the file";
    }
}

TEST_F(YarnovalHostRun, TheOperatorMeasuresFograInPatchModeAndTheHostGetsTheFiles)
{
    ASSERT_EQ(start(&curveSet, measurement), Measure::CVMeasureFrameResultUndecided)
        << handler.GetEventString();
    QMainWindow* window = measuringWindow();
    ASSERT_NE(window, nullptr);
    auto boxes = std::make_unique<BoxCloser>();
    boxes->arm();

    // The simulated table: connected once its attempt answers; the operator reconnects when
    // the first attempt found nothing.
    const auto connected = [&] {
        return anyLabel(window, [](const QString& t) { return t.endsWith(" connected."); });
    };
    ASSERT_TRUE(hostRunsUntil([&] {
        if (auto* connect = child<QPushButton>(window, QStringLiteral("Connect")))
            if (connect->isEnabled() &&
                anyLabel(window, [](const QString& t) { return t == "No spectrophotometer found."; }))
                QTest::mouseClick(connect, Qt::LeftButton);
        return connected();
    }));

    auto* patchMode = child<QCheckBox>(window, QStringLiteral("Patch Mode"));
    ASSERT_NE(patchMode, nullptr);
    QTest::mouseClick(patchMode, Qt::LeftButton, Qt::NoModifier, QPoint(2, patchMode->height() / 2));
    ASSERT_TRUE(patchMode->isChecked());

    auto* layouts = window->findChild<QComboBox*>();
    ASSERT_NE(layouts, nullptr);
    ASSERT_TRUE(layouts->isEnabled());
    const int entry = layouts->findText(QStringLiteral("FOGRA39L.it8"));
    ASSERT_GT(entry, 0);
    layouts->setCurrentIndex(entry);
    EXPECT_FALSE(boxes->seen) << (boxes->text + ": " + boxes->informative).toStdString();
    auto* startButton = child<QPushButton>(window, QStringLiteral("Start"));
    ASSERT_NE(startButton, nullptr);
    ASSERT_TRUE(startButton->isEnabled()) << handler.GetEventString();

    // Start whenever the table waits for it, until the chart is measured.
    const auto done = [&] {
        return anyLabel(window,
                        [](const QString& t) { return t == QStringLiteral("1 Measurement completed."); });
    };
    QTest::mouseClick(startButton, Qt::LeftButton);
    ASSERT_TRUE(hostRunsUntil([&] {
        if (done())
            return true;
        if (startButton->isEnabled())
            QTest::mouseClick(startButton, Qt::LeftButton);
        return false;
    }));

    EXPECT_FALSE(boxes->seen) << (boxes->text + ": " + boxes->informative).toStdString();
    boxes.reset();
    // Every patch of the page shown last is drawn as measured, those outside the screen's gamut too.
    auto* chart = window->findChild<QGraphicsView*>();
    ASSERT_NE(chart, nullptr);
    int patches = 0;
    for (QGraphicsItem* item : chart->scene()->items()) {
        auto* object = dynamic_cast<QObject*>(item);
        if (!object || !object->objectName().startsWith(QStringLiteral("Measure_View_Patch_")))
            continue;
        ++patches;
        EXPECT_EQ(item->zValue(), 1.0) << object->objectName().toStdString() << " is drawn as unmeasured";
    }
    EXPECT_EQ(patches, 21 * 28 - 147); // the last page holds what the first two leave
    auto* ok = child<QPushButton>(window, QStringLiteral("OK"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(events(0), Measure::CVMeasureFrameResultOK);
    std::vector<std::string> files{"stale.it8"};
    ASSERT_EQ(results(files), Measure::CVMeasureFrameResultOK);
    ASSERT_EQ(files.size(), 1u);

    const TestSupport::LcmsIt8 fogra(kFogra);
    ASSERT_TRUE(fogra);
    for (const std::string& file : files) {
        const TestSupport::LcmsIt8 it8(file);
        ASSERT_TRUE(it8) << file;
        const char* descriptor = it8.property("FILE_DESCRIPTOR");
        EXPECT_EQ(std::string(descriptor ? descriptor : ""),
                  "Automatic Measurement - Layout: " + layoutFile + " - Trevalle 18.0 Build 64");
        YarnovalTest::expectReadingsOf(it8, fogra);
        std::filesystem::remove(file);
    }
    end();
    end = nullptr;
}

} // namespace
