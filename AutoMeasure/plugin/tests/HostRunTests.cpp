// A host loads the plug-in with dlopen and starts a measurement on a curve set of the demo
// template; while the host keeps the plug-in's events going, a scripted user works the window
// the plug-in made: the simulated table, "Patch Mode", a copy of FOGRA39L among the layouts,
// Start until the chart is done, then OK. The files listed are read back by LittleCMS.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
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
#include <TestSupport/BoxCloser.h>
#include <TestSupport/Files.h>
#include <TestSupport/FormFields.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/Pointer.h>
#include <TestSupport/TempDir.h>
#include <TestSupport/WhenShown.h>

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

using TestSupport::BoxCloser;

// The value fields of the feedback columns by their captions, the desired column's first.
std::map<QString, std::vector<QString>> patchValues(QWidget* window)
{
    return TestSupport::formFieldTexts(
        window, {QStringLiteral("Density:"), QStringLiteral("%DotArea:"), QStringLiteral("SCTV:"),
                 QStringLiteral("%") + QChar(0x0394) + QStringLiteral("E_PS:")});
}

// Both columns show all four values of the patch.
bool showsEveryValue(const std::map<QString, std::vector<QString>>& values)
{
    if (values.size() != 4)
        return false;
    for (const auto& [caption, shown] : values)
        for (const QString& value : shown)
            if (shown.size() != 2 || value.trimmed().isEmpty() || value == QStringLiteral("--"))
                return false;
    return true;
}

std::string joined(const std::map<QString, std::vector<QString>>& values)
{
    std::string all;
    for (const auto& [caption, shown] : values) {
        all += caption.toStdString();
        for (const QString& value : shown)
            all += " [" + value.toStdString() + "]";
        all += "; ";
    }
    return all;
}

// What the window shows: every label's text, the layout entries and the one chosen, the
// chart's picture.
struct WindowShows {
    std::vector<QString> labels;
    std::vector<QString> layouts;
    int layout = -1;
    QImage chart;
};

WindowShows windowShows(QMainWindow* window)
{
    WindowShows now;
    for (QLabel* label : window->findChildren<QLabel*>())
        now.labels.push_back(label->text());
    if (auto* combo = window->findChild<QComboBox*>()) {
        for (int i = 0; i < combo->count(); ++i)
            now.layouts.push_back(combo->itemText(i));
        now.layout = combo->currentIndex();
    }
    if (auto* chart = window->findChild<QGraphicsView*>())
        now.chart = chart->grab().toImage();
    return now;
}

// A measured file of 66000 patches without rows: the layout store lays it out as 257 columns of
// 256 rows and refuses it, after the window has made its charts and taken out the one it held.
std::string tooWideForTheStore()
{
    std::string text = "CGATS.17\nORIGINATOR \"host run\"\nNUMBER_OF_PAGES 2\nNUMBER_OF_FIELDS 8\n"
                       "BEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\n"
                       "END_DATA_FORMAT\nNUMBER_OF_SETS 66000\nBEGIN_DATA\n";
    for (int i = 1; i <= 66000; ++i)
        text += std::to_string(i) + " 10 20 30 40 50.00 10.00 -10.00\n";
    return text + "END_DATA\n";
}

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

    // The host starts a measurement; in the window the plug-in shows, the boxes are answered
    // and the operator connects the simulated table.
    void startConnected(QMainWindow*& window, BoxCloser& boxes)
    {
        ASSERT_EQ(start(&curveSet, measurement), Measure::CVMeasureFrameResultUndecided)
            << handler.GetEventString();
        window = measuringWindow();
        ASSERT_NE(window, nullptr);
        boxes.arm();
        ASSERT_NO_FATAL_FAILURE(connectTheTable(window));
    }

    // The simulated table connected once its attempt answers; the operator reconnects when the
    // first attempt found nothing.
    void connectTheTable(QMainWindow* window)
    {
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
    }

    // The copy of FOGRA39L chosen among the layouts; Start is on then.
    void chooseFogra(QMainWindow* window, const BoxCloser& boxes)
    {
        auto* layouts = window->findChild<QComboBox*>();
        ASSERT_NE(layouts, nullptr);
        ASSERT_TRUE(layouts->isEnabled());
        const int entry = layouts->findText(QStringLiteral("FOGRA39L.it8"));
        ASSERT_GT(entry, 0);
        layouts->setCurrentIndex(entry);
        EXPECT_FALSE(boxes.seen) << (boxes.text + ": " + boxes.informative).toStdString();
        auto* startButton = child<QPushButton>(window, QStringLiteral("Start"));
        ASSERT_NE(startButton, nullptr);
        ASSERT_TRUE(startButton->isEnabled()) << handler.GetEventString();
    }

    // Start, and again whenever the table waits for it, until the message label reads done.
    void measureUntil(QMainWindow* window, const QString& done)
    {
        auto* startButton = child<QPushButton>(window, QStringLiteral("Start"));
        ASSERT_NE(startButton, nullptr);
        ASSERT_TRUE(startButton->isEnabled());
        const auto finished = [&] { return anyLabel(window, [&](const QString& t) { return t == done; }); };
        QTest::mouseClick(startButton, Qt::LeftButton);
        ASSERT_TRUE(hostRunsUntil([&] {
            if (finished())
                return true;
            if (startButton->isEnabled())
                QTest::mouseClick(startButton, Qt::LeftButton);
            return false;
        })) << done.toStdString();
    }

    // OK closes the window with results; the host's list (a stale entry replaced) comes back,
    // each file read by LittleCMS with FOGRA39L's readings.
    void closeWithOk(QMainWindow* window, std::vector<std::string>& files)
    {
        auto* ok = child<QPushButton>(window, QStringLiteral("OK"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(events(0), Measure::CVMeasureFrameResultOK);
        files = {"stale.it8"};
        ASSERT_EQ(results(files), Measure::CVMeasureFrameResultOK);
        const TestSupport::LcmsIt8 fogra(kFogra);
        ASSERT_TRUE(fogra);
        for (const std::string& file : files) {
            const TestSupport::LcmsIt8 it8(file);
            ASSERT_TRUE(it8) << file;
            YarnovalTest::expectReadingsOf(it8, fogra);
        }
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
    QMainWindow* window = nullptr;
    auto boxes = std::make_unique<BoxCloser>();
    ASSERT_NO_FATAL_FAILURE(startConnected(window, *boxes));

    auto* patchMode = child<QCheckBox>(window, QStringLiteral("Patch Mode"));
    ASSERT_NE(patchMode, nullptr);
    QTest::mouseClick(patchMode, Qt::LeftButton, Qt::NoModifier, QPoint(2, patchMode->height() / 2));
    ASSERT_TRUE(patchMode->isChecked());

    ASSERT_NO_FATAL_FAILURE(chooseFogra(window, *boxes));
    ASSERT_NO_FATAL_FAILURE(measureUntil(window, QStringLiteral("1 Measurement completed.")));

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
    std::vector<std::string> files;
    ASSERT_NO_FATAL_FAILURE(closeWithOk(window, files));
    ASSERT_EQ(files.size(), 1u);
    for (const std::string& file : files) {
        const TestSupport::LcmsIt8 it8(file);
        ASSERT_TRUE(it8) << file;
        const char* descriptor = it8.property("FILE_DESCRIPTOR");
        EXPECT_EQ(std::string(descriptor ? descriptor : ""),
                  "Automatic Measurement - Layout: " + layoutFile + " - Trevalle 18.0 Build 64");
        std::filesystem::remove(file);
    }
    end();
    end = nullptr;
}

// A run on FOGRA39L, then files the window refuses, loaded with its Load button as the operator
// does while the host keeps processing events: the shipped IT8.7/4 layout, which holds no
// measurement, twice, a file of bytes that are no CGATS text twice, and a file that the layout
// store refuses after the window has taken out the chart of the layout it shows. After each the
// window shows the run as before (values of the patch under the pointer, also once it has
// moved away and back, texts, layouts, chart), a second run writes its file, and the host gets
// both.
TEST_F(YarnovalHostRun, ARunStaysShownThroughTheRefusedLoads)
{
    QMainWindow* window = nullptr;
    auto boxes = std::make_unique<BoxCloser>();
    ASSERT_NO_FATAL_FAILURE(startConnected(window, *boxes));
    ASSERT_NO_FATAL_FAILURE(chooseFogra(window, *boxes));
    ASSERT_NO_FATAL_FAILURE(measureUntil(window, QStringLiteral("1 Measurement completed.")));
    ASSERT_FALSE(boxes->seen) << (boxes->text + ": " + boxes->informative).toStdString();

    // The pointer rests on the first patch of the page that shows every value in both columns.
    auto* chart = window->findChild<QGraphicsView*>();
    ASSERT_NE(chart, nullptr);
    QPoint at;
    for (QGraphicsItem* item : chart->scene()->items(Qt::AscendingOrder)) {
        auto* object = dynamic_cast<QObject*>(item);
        if (!object || !object->objectName().startsWith(QStringLiteral("Measure_View_Patch_")))
            continue;
        const QPoint centre = chart->mapFromScene(item->sceneBoundingRect().center());
        if (!chart->viewport()->rect().contains(centre))
            continue;
        TestSupport::restPointerOnView(chart, centre);
        if (showsEveryValue(patchValues(window))) {
            at = centre;
            break;
        }
    }
    ASSERT_FALSE(at.isNull()) << "no patch shows its values";
    const std::map<QString, std::vector<QString>> values = patchValues(window);
    const WindowShows before = windowShows(window);
    const QPoint elsewhere(at.x() < chart->viewport()->width() / 2 ? at.x() + 40 : at.x() - 40, at.y());

    const std::filesystem::path shipped = TestSupport::dataDir() / "mondavel/IT874_cmyk_Random.it8";
    const std::filesystem::path unreadable = folder.path() / "unreadable.it8";
    TestSupport::writeFile(unreadable.string(), TestSupport::unreadableBytes());
    auto* layouts = window->findChild<QComboBox*>();
    ASSERT_NE(layouts, nullptr);
    // Named as the layout shown, so that its layout also takes the name of that one.
    const std::filesystem::path wide =
        folder.path() / "other" /
        (QFileInfo(layouts->currentText()).completeBaseName().toStdString() + ".it8");
    std::filesystem::create_directories(wide.parent_path());
    TestSupport::writeFile(wide.string(), tooWideForTheStore());

    auto* load = child<QPushButton>(window, QStringLiteral("Load Measurement..."));
    ASSERT_NE(load, nullptr);
    for (const std::filesystem::path& file : {shipped, shipped, unreadable, unreadable, wide}) {
        SCOPED_TRACE(file.string());
        boxes->seen = false;
        TestSupport::whenFileDialog(QString::fromStdString(file.string()));
        QTest::mouseClick(load, Qt::LeftButton);
        ASSERT_TRUE(hostRunsUntil([&] { return boxes->seen; }));
        EXPECT_EQ(boxes->text, QStringLiteral("Error in loading CGATS measurement file."));
        // The reason names the file, or the layout named after it.
        EXPECT_TRUE(boxes->informative.contains(QString::fromStdString(file.stem().string())))
            << boxes->informative.toStdString();

        const WindowShows after = windowShows(window);
        EXPECT_EQ(after.labels, before.labels);
        EXPECT_EQ(after.layouts, before.layouts);
        EXPECT_EQ(after.layout, before.layout);
        EXPECT_TRUE(after.chart == before.chart) << "the chart does not show the run";
        EXPECT_EQ(patchValues(window), values) << joined(patchValues(window)) << "\n" << joined(values);
        TestSupport::movePointerAcrossView(chart, at, elsewhere);
        EXPECT_NE(patchValues(window), values) << "the pointer did not reach another patch";
        TestSupport::movePointerAcrossView(chart, elsewhere, at);
        EXPECT_EQ(patchValues(window), values)
            << "after the pointer moved away and back: " << joined(patchValues(window)) << "\n"
            << joined(values);
    }

    ASSERT_NO_FATAL_FAILURE(measureUntil(window, QStringLiteral("2 Measurements completed.")));
    boxes.reset();
    std::vector<std::string> files;
    ASSERT_NO_FATAL_FAILURE(closeWithOk(window, files));
    EXPECT_EQ(files.size(), 2u);
    for (const std::string& file : files)
        std::filesystem::remove(file);
    end();
    end = nullptr;
}

} // namespace
