// Measurement folders and file names, listing and deleting files, the process log and the swatch.
#include "TestInstallation.h"

#include <HalvornCore/HVN_Clock.h>
#include <HalvornCore/HVN_InkSwatch.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_PrintingCondition.h>
#include <HalvornCore/HVN_ProcessLog.h>

#include <Brimtal/CVCALC_CInk.h>
#include <Scribbon/ErrorLogger.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using namespace Halvic;
using HalvornTest::Installation;

namespace {

// Collects the information lines of the process log.
class CapturingLogger : public Scribbon::ErrorLogger {
public:
    explicit CapturingLogger(std::vector<std::string>& lines) : m_lines(lines) {}

private:
    void infoPrintImpl(const std::string& message) override { m_lines.push_back(message); }
    void errorPrintImpl(const std::string& message) override { m_lines.push_back("E " + message); }
    std::vector<std::string>& m_lines;
};

class MeasurementFiles : public Installation {
protected:
    void TearDown() override
    {
        setClock({});
        Installation::TearDown();
    }
};

}  // namespace

TEST(FileNames, SanitizeAndCurveSetNames)
{
    const struct {
        const char* in;
        const char* sanitized;
        const char* curveSet;
    } cases[] = {
        {"", "", ""},
        {"Press 1", "Press_1", "TQZ_Press_1"},
        {"a/b:c", "a_b_c", "TQZ_a_b_c"},
        {"\"\\/ *:><?|", "__________", "TQZ___________"},
        {"Gr\xC3\xBC\xC3\x9F" "e-1.x", "Gr\xC3\xBC\xC3\x9F" "e-1.x", "TQZ_Gr\xC3\xBC\xC3\x9F" "e-1.x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sanitizeFileName(c.in), c.sanitized) << c.in;
        EXPECT_EQ(makeCurveSetName(c.in), c.curveSet) << c.in;
    }
}

TEST_F(MeasurementFiles, FolderTreeAndBaseNamesLocale)
{
    setClock([] { return HalvornTest::localMoment(2025, 12, 14, 10, 20, 30); });
    const std::string r = root();
    EXPECT_EQ(getMeasurementsFolder("Press 1"), r + "measurements/Press_1/");
    EXPECT_EQ(getMeasurementsSubfolder("Press 1", -1), r + "measurements/Press_1/-1/");
    EXPECT_TRUE(fs::is_directory(r + "measurements/Press_1/-1"));

    const std::string base = r + "measurements/Press_1/2/tone/Press_1_12-14-25_10-20-30";
    EXPECT_EQ(makeMeasurementFileName("Press 1", "tone", 2), base);
    EXPECT_TRUE(fs::is_directory(r + "measurements/Press_1/2/tone"));
    // Measurements in the same second get bases of their own.
    TestSupport::writeFile(base + ".it8", "");
    EXPECT_EQ(makeMeasurementFileName("Press 1", "tone", 2), base + "-2");
    TestSupport::writeFile(base + "-2_1.it8", "");
    EXPECT_EQ(makeMeasurementFileName("Press 1", "tone", 2), base + "-3");

    setClock([] { return static_cast<std::time_t>(-1); });
    EXPECT_EQ(makeMeasurementFileName("Press 1", "mindot", 0), r + "measurements/Press_1/0/mindot/Press_1");
}

TEST_F(MeasurementFiles, WithoutRootNothingIsMade)
{
    HalvornTest::ScopedEnvironment unset("xj_data_mondavel", std::nullopt);
    HalvornTest::ScopedEnvironment unsetUpper("XJ_DATA_MONDAVEL", std::nullopt);
    HalvornTest::ScopedEnvironment unsetOld("XJ_DATA_MONDAVEL_V160", std::nullopt);
    const fs::path workingFolder = fs::current_path();
    fs::current_path(m_dir.path());
    HalvornTest::BoxRecorder boxes;
    EXPECT_EQ(getMeasurementsFolder("Press 1"), "");
    EXPECT_EQ(makeMeasurementFileName("Press 1", "tone", 2), "");
    EXPECT_EQ(getLogFolder(), "");
    fs::current_path(workingFolder);
    EXPECT_FALSE(fs::exists(m_dir / "measurements"));
    EXPECT_FALSE(fs::exists(m_dir / "logging"));
    ASSERT_EQ(boxes.boxes().size(), 3u);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("The measurement could not be used."));
    EXPECT_EQ(boxes.boxes()[0].detail, QStringLiteral("The curve data path is not set."));
}

TEST_F(MeasurementFiles, ListingAppendsInTimeOrder)
{
    const fs::path folder = m_dir / "list";
    fs::create_directories(folder / "sub");
    TestSupport::writeFile(folder / "b.it8", "");
    TestSupport::writeFile(folder / "a.it8", "");
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(folder / "sub", now - std::chrono::hours(2));
    fs::last_write_time(folder / "b.it8", now - std::chrono::hours(1));
    fs::last_write_time(folder / "a.it8", now);
    // Nothing that cannot be opened: a named pipe, a dangling link.
    ASSERT_TRUE(TestSupport::makeNamedPipe(folder / "pipe.it8"));
    fs::create_symlink(folder / "gone.it8", folder / "dangling.it8");

    std::vector<std::string> files = {"earlier"};
    listFilesInFolder(folder.string() + "/", files);
    const std::vector<std::string> expected = {"earlier", (folder / "sub").string(), (folder / "b.it8").string(),
                                               (folder / "a.it8").string()};
    EXPECT_EQ(files, expected);

    files = {"earlier"};
    listFilesInFolder((folder / "a.it8").string(), files);
    listFilesInFolder((folder / "missing").string(), files);
    EXPECT_EQ(files, std::vector<std::string>{"earlier"});
}

TEST_F(MeasurementFiles, DeletingStopsAtTheFirstFailure)
{
    std::vector<std::string> lines;
    Scribbon::ErrorLogger::install(new CapturingLogger(lines));
    TestSupport::writeFile(m_dir / "first", "1");
    fs::create_directories(m_dir / "second");
    TestSupport::writeFile(m_dir / "second/inside", "2");
    TestSupport::writeFile(m_dir / "third", "3");
    deleteFile({(m_dir / "missing").string(), (m_dir / "first").string(), (m_dir / "second").string(),
                (m_dir / "third").string()});
    Scribbon::ErrorLogger::install(nullptr);
    EXPECT_FALSE(fs::exists(m_dir / "first"));
    EXPECT_TRUE(fs::exists(m_dir / "second/inside"));
    EXPECT_TRUE(fs::exists(m_dir / "third"));
    EXPECT_EQ(lines, std::vector<std::string>{"Error deleting files\n"});
}

TEST_F(MeasurementFiles, OneProcessLoggerWithADatedFile)
{
    setClock([] { return HalvornTest::localMoment(2025, 12, 14, 10, 20, 30); });
    EXPECT_EQ(makeLogFileName(), "Vasterlin_14-12-2025.log");
    auto child = TestSupport::ChildProcess::fork([](int) {
        Scribbon::ErrorLogger* first = getProcessLogger();
        Scribbon::ErrorLogger* second = getProcessLogger();
        if (first != second || Scribbon::ErrorLogger::instance() != first)
            return 2;
        logInfo("line %d", 1);
        return 0;
    });
    const TestSupport::ChildExit exit = child.wait();
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    std::vector<fs::path> logs;
    for (const auto& entry : fs::directory_iterator(root() + "logging"))
        logs.push_back(entry.path());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].filename(), "Vasterlin_14-12-2025.log");
    const std::string text = TestSupport::readFile(logs[0]);
    EXPECT_NE(text.find(" : line 1\n"), std::string::npos) << text;
}

namespace {

QRgb swatchColour(QHBoxLayout* layout) { return qobject_cast<QLabel*>(layout->itemAt(0)->widget())->pixmap(Qt::ReturnByValue).toImage().pixel(8, 8); }
QString swatchName(QHBoxLayout* layout) { return qobject_cast<QLabel*>(layout->itemAt(1)->widget())->text(); }

void deleteSwatch(QHBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    delete layout;
}

}  // namespace

TEST(InkSwatch, ColourAndNameOfTheSelectedInk)
{
    HVN_PrintingCondition none;
    QHBoxLayout* layout = createInkSwatch(none);
    ASSERT_EQ(layout->count(), 3);
    EXPECT_NE(layout->itemAt(2)->spacerItem(), nullptr);
    EXPECT_EQ(swatchColour(layout), qRgb(0, 0, 0));
    EXPECT_EQ(swatchName(layout), QString());
    deleteSwatch(layout);

    HVN_PrintingCondition chosen;
    chosen.printUnits.resize(2);
    chosen.printUnits[1].inkData.inkName = "Magenta";
    chosen.indexSelectedForLinearizing = 1;
    layout = createInkSwatch(chosen);
    const unsigned int cyan = CorvaneCalculator::CVCALC_CInk::CyanInk().GetRGBCode256(0);
    EXPECT_EQ(swatchColour(layout) & 0xFFFFFFu, cyan);
    EXPECT_EQ(swatchName(layout), QStringLiteral("Magenta"));
    deleteSwatch(layout);
}
