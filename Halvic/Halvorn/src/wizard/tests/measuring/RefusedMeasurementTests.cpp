// A refusal after a good run on the measuring pages: a file loaded with the frame's Load button
// or a measured run that the page refuses takes out only its own copy, and a file that the
// measuring frame itself cannot read leaves nothing of it. The page keeps the run it had (files,
// Next, the frame's chart, values, texts and layout, also once the pointer has moved over the
// chart), Save and quit stores that run, and the record reopened shows it.
#include "MeasuredFiles.h"
#include "MeasuringPageFixture.h"

#include <HalvornWizard/HVNW_AutoMeasureMindot.h>
#include <HalvornWizard/HVNW_AutoMeasureTone.h>

#include <HalvornCore/HVN_SimulatedPress.h>

#include <Ivrolek/View.h>

#include <Nucleorin/TCgats.h>

#include <Pendra/Localization.h>

#include <TestSupport/Files.h>

#include <QComboBox>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace Halvic;
using namespace HalvornTest;

namespace {

// Refused by the page: a loaded file or a measured run of the wrong chart or ink. Refused by the
// measuring frame: the shipped IT8.7/4 layout, which holds no measurement, and a file of bytes
// that are no CGATS text.
enum class Refused { LoadedFile, MeasuredRun, ShippedLayout, UnreadableFile };

struct RefusalCase {
    int step;  // 13 the tone page, 14 the min-dot page
    Refused refused;
    bool reopened;  // a measurement stored in the folder before the wizard opens
    const char* language;
};

const char* nameOf(Refused refused)
{
    switch (refused) {
    case Refused::LoadedFile: return "refused file";
    case Refused::MeasuredRun: return "refused run";
    case Refused::ShippedLayout: return "shipped layout without measurement";
    case Refused::UnreadableFile: return "unreadable file";
    }
    return "";
}

std::ostream& operator<<(std::ostream& out, const RefusalCase& c)
{
    return out << (c.step == 13 ? "tone page, " : "min-dot page, ") << nameOf(c.refused)
               << (c.reopened ? ", reopened record, " : ", new record, ") << c.language;
}

bool frameRefuses(Refused refused) { return refused == Refused::ShippedLayout || refused == Refused::UnreadableFile; }

// The refusals of a case, in order: the page's twice in a row; the frame's twice in a row, one
// of the page's, and the frame's again.
std::vector<Refused> refusalsOf(Refused refused)
{
    if (frameRefuses(refused))
        return {refused, refused, Refused::LoadedFile, refused};
    return {refused, refused};
}

// The measuring frame's box over a file it cannot load, in the program's languages.
QString frameLoadErrorText(const std::string& language)
{
    return QString::fromUtf8(language == "de" ? "Fehler beim Laden der CGATS-Messdatei."
                                              : "Error in loading CGATS measurement file.");
}

// The program's texts in the case's language while the test runs, English again afterwards.
struct CaseLanguage {
    explicit CaseLanguage(const char* language) { Pendra::SetLanguage(language); }
    ~CaseLanguage() { Pendra::SetLanguage("en"); }
};

// Every patch 20 L* darker than its desired value.
void printDarker(TCgats& chart)
{
    const int samples = chart.GetNrSamples(0);
    TCgats::Rows lab(static_cast<std::size_t>(samples), std::vector<double>(3, 0.0));
    for (int i = 0; i < samples; ++i) {
        if (chart.GetLab(0, i, lab[static_cast<std::size_t>(i)].data()) != 0)
            return;
        lab[static_cast<std::size_t>(i)][0] -= 20.0;
    }
    chart.AddLab(0, lab);
}

// What the frame shows: every label's text (values, status line, condition frame), the layout
// entries, the chart view's picture and selection.
struct FrameShows {
    std::vector<std::string> labels;
    std::vector<std::string> layouts;
    int layout = -1;
    QImage chart;
    unsigned int selected = 0;
};

std::string joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& text : texts)
        all += "[" + text + "]";
    return all;
}

class RefusedMeasurement : public PageMeasuring, public ::testing::WithParamInterface<RefusalCase> {
protected:
    bool tonePage() const { return GetParam().step == 13; }
    fs::path measureFolder() const
    {
        return fs::path(getMeasurementsSubfolder(record.name, 0)) / (tonePage() ? "tone" : "mindot");
    }
    std::vector<std::string>& recordFiles()
    {
        return tonePage() ? record.toneMeasurementFiles[0] : record.minDotMeasurementFiles[0];
    }
    const std::vector<std::string>& newFiles() const
    {
        return tonePage() ? wizard->newToneFiles[0] : wizard->newMindotFiles[0];
    }
    // A good measurement of the page's chart for the selected ink (Cyan).
    void writeGood(const fs::path& file)
    {
        if (tonePage())
            writeToneMeasurement(file, {"Cyan"});
        else
            writeStripMeasurement(file, *record.makeMindotChart(), "Cyan", StripPrint::Normal);
    }
    FrameShows shows() const
    {
        FrameShows now;
        Measure::HVNAutoMeasureFrame* frame = measuringPage()->getFrame();
        for (QLabel* label : frame->findChildren<QLabel*>())
            now.labels.push_back(label->text().toStdString());
        if (auto* combo = frame->findChild<QComboBox*>()) {
            for (int i = 0; i < combo->count(); ++i)
                now.layouts.push_back(combo->itemText(i).toStdString());
            now.layout = combo->currentIndex();
        }
        if (auto* view = frame->findChild<Measure::View*>()) {
            now.chart = view->grab().toImage();
            now.selected = view->selectedSample();
        }
        return now;
    }
    // The pointer rests on the middle of the chart: the tone page shows that patch's values.
    void pointAtAPatch()
    {
        auto* view = measuringPage()->getFrame()->findChild<Measure::View*>();
        ASSERT_NE(view, nullptr);
        HalvornTest::restPointerOnViewCentre(view);
        if (tonePage()) {
            ASSERT_NE(view->selectedSample(), Measure::Sample::invalidNr()) << "no patch under the pointer";
        }
    }
    // The pointer moves to a patch a sixth of the chart above the middle (the tone page shows
    // that patch's values), then back to the middle.
    void pointElsewhereAndBack()
    {
        auto* view = measuringPage()->getFrame()->findChild<Measure::View*>();
        ASSERT_NE(view, nullptr);
        const QPoint centre = view->viewport()->rect().center();
        const QPoint above(centre.x(), centre.y() - view->viewport()->height() / 6);
        const unsigned int atCentre = view->selectedSample();
        HalvornTest::movePointerAcrossView(view, centre, above);
        if (tonePage()) {
            ASSERT_NE(view->selectedSample(), atCentre) << "the pointer did not reach another patch";
            ASSERT_NE(view->selectedSample(), Measure::Sample::invalidNr()) << "no patch under the pointer";
        }
        HalvornTest::movePointerAcrossView(view, above, centre);
        if (tonePage()) {
            ASSERT_EQ(view->selectedSample(), atCentre);
        }
    }
    // The frame shows what it showed with the good run.
    void expectShowsTheRun(const FrameShows& before, const char* when) const
    {
        SCOPED_TRACE(when);
        const FrameShows after = shows();
        EXPECT_EQ(after.labels, before.labels) << "the frame's texts changed:\n" << joined(before.labels) << "\n" << joined(after.labels);
        EXPECT_EQ(after.layouts, before.layouts);
        EXPECT_EQ(after.layout, before.layout);
        EXPECT_EQ(after.selected, before.selected);
        EXPECT_TRUE(after.chart == before.chart) << "the chart does not show the good run";
    }
    // Start whenever the frame offers it, until the page has shown one more box.
    void measureUntilABox(const BoxRecorder& boxes)
    {
        QPushButton* start = frameButton("Start");
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return start->isEnabled(); }, kBound)) << "not connected";
        const std::size_t before = boxes.boxes().size();
        for (int presses = 0; presses < 100; ++presses) {
            QTest::mouseClick(start, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.boxes().size() > before || start->isEnabled(); }, kBound));
            if (boxes.boxes().size() > before)
                return;
        }
        FAIL() << "no box after the run";
    }
    // One refusal, with the refusal's box (text, detail, and a part of the informative text).
    void refuse(Refused refused, const BoxRecorder& boxes, ShownBox& expected)
    {
        expected.text = tr("hvn.automeasure_error");
        if (frameRefuses(refused)) {
            // The shipped file is loaded where it is shipped (the load only reads it).
            const fs::path file = refused == Refused::ShippedLayout
                                      ? fs::path(HALVORN_SOURCE_DIR) / "data/mondavel/IT874_cmyk_Random.it8"
                                      : crafted.path() / "unreadable.it8";
            if (refused == Refused::UnreadableFile)
                TestSupport::writeFile(file, TestSupport::unreadableBytes());
            expected.text = frameLoadErrorText(GetParam().language);
            expected.detail.clear();
            // The reason names the file (which layout or which reading failed depends on the
            // installation).
            expected.informative = QString::fromStdString(file.filename().string());
            loadThroughTheFrame(file);
            EXPECT_TRUE(fs::exists(file)) << "the operator's file is gone";
        } else if (refused == Refused::LoadedFile) {
            // A tone chart of another ink: on the tone page the wrong ink, on the min-dot page
            // no strip.
            const fs::path other = crafted.path() / "magenta.it8";
            writeToneMeasurement(other, {"Magenta"});
            expected.detail = tr(tonePage() ? "hvn.wrong_measurement_for_selected_ink" : "hvn.mindot_measurement_expected");
            loadThroughTheFrame(other);
            EXPECT_TRUE(fs::exists(other)) << "the operator's file is gone";
        } else {
            // The run measures Cyan's chart while the page expects Magenta, on a press that
            // prints every patch darker than the good run's.
            record.printUnits[0].inkData.inkName = "Magenta";
            expected.detail = tr("hvn.wrong_measurement_for_selected_ink");
            measuringPage()->getFrame()->setSimulatedPrint(printDarker);
            measureUntilABox(boxes);
            record.printUnits[0].inkData.inkName = "Cyan";
            measuringPage()->getFrame()->setSimulatedPrint(
                tonePage() ? Measure::HVNAutoMeasureFrame::SimulatedPrint()
                           : [](TCgats& strip) { printOnSimulatedPress(strip, 4000.0); });
        }
        QApplication::processEvents();
    }
};

std::vector<std::string> sortedFiles(const fs::path& folder)
{
    std::vector<std::string> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> sorted(std::vector<std::string> files)
{
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST_P(RefusedMeasurement, TakesOutOnlyTheRefusedCopyAndSaveAndQuitStoresTheRun)
{
    // Every case on one record name and one stored file name, in one process: the layouts the
    // measuring frames store are named after the files (named after the record and the second),
    // and the frames of a case take theirs with them.
    const std::string name = "Refusal";
    const CaseLanguage language(GetParam().language);
    record.name = name;
    std::vector<std::string> kept;
    if (GetParam().reopened) {
        fs::create_directories(measureFolder());
        const fs::path stored = measureFolder() / (name + ".it8");
        writeGood(stored);
        kept.push_back(stored.string());
    }
    BoxRecorder boxes;
    WizardDriver driver = open(GetParam().step);
    ASSERT_NE(measuringPage(), nullptr);
    ASSERT_NE(measuringPage()->getFrame(), nullptr);
    EXPECT_EQ(driver.isEnabled(WizardButton::Next), GetParam().reopened);

    ASSERT_NO_FATAL_FAILURE(measureToTheEnd());
    ASSERT_EQ(frameFiles().size(), kept.size() + 1);
    kept.push_back(frameFiles().back());
    ASSERT_TRUE(driver.isEnabled(WizardButton::Next));
    ASSERT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].detail.toStdString();
    ASSERT_NO_FATAL_FAILURE(pointAtAPatch());
    const FrameShows before = shows();
    const std::vector<std::string> registered = newFiles();

    // Each refusal leaves the page as the good run left it, also once the pointer has moved.
    const std::vector<Refused> refusals = refusalsOf(GetParam().refused);
    for (std::size_t refusal = 1; refusal <= refusals.size(); ++refusal) {
        SCOPED_TRACE("refusal " + std::to_string(refusal) + ", " + nameOf(refusals[refusal - 1]));
        ShownBox expected;
        ASSERT_NO_FATAL_FAILURE(refuse(refusals[refusal - 1], boxes, expected));
        ASSERT_EQ(boxes.boxes().size(), refusal);
        EXPECT_EQ(boxes.boxes().back().text, expected.text);
        EXPECT_EQ(boxes.boxes().back().detail, expected.detail);
        EXPECT_TRUE(boxes.boxes().back().informative.contains(expected.informative))
            << boxes.boxes().back().informative.toStdString();
        if (frameRefuses(refusals[refusal - 1])) {
            EXPECT_FALSE(boxes.boxes().back().informative.isEmpty()) << "the box does not say why";
        }
        expectShowsTheRun(before, "right after the refusal");
        ASSERT_NO_FATAL_FAILURE(pointElsewhereAndBack());
        expectShowsTheRun(before, "once the pointer has moved to another patch and back");

        EXPECT_EQ(frameFiles(), kept) << "the files the page will store";
        EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
        EXPECT_EQ(sortedFiles(measureFolder()), sorted(kept)) << "the refused copy stays, or a kept file went";
        EXPECT_EQ(newFiles(), registered);
    }

    driver.clickSaveAndQuit();
    ASSERT_FALSE(wizard->isVisible()) << "Save and quit did not close the wizard";
    EXPECT_EQ(recordFiles(), kept);
    EXPECT_EQ(boxes.boxes().size(), refusals.size());

    // Reopened: the page lists its folder and shows the run at once.
    wizard.reset();
    record.toneMeasurementFiles.clear();
    record.minDotMeasurementFiles.clear();
    WizardDriver reopened = open(GetParam().step);
    ASSERT_NE(measuringPage()->getFrame(), nullptr);
    EXPECT_EQ(sorted(frameFiles()), sorted(kept));
    EXPECT_TRUE(reopened.isEnabled(WizardButton::Next));
}

// The frame's refusals: each page and file in both languages, and each page and record in both.
INSTANTIATE_TEST_SUITE_P(Pages, RefusedMeasurement,
                         ::testing::Values(RefusalCase{13, Refused::LoadedFile, false, "en"},
                                           RefusalCase{13, Refused::MeasuredRun, false, "en"},
                                           RefusalCase{13, Refused::LoadedFile, true, "en"},
                                           RefusalCase{13, Refused::MeasuredRun, true, "en"},
                                           RefusalCase{14, Refused::LoadedFile, false, "en"},
                                           RefusalCase{14, Refused::MeasuredRun, false, "en"},
                                           RefusalCase{14, Refused::LoadedFile, true, "en"},
                                           RefusalCase{14, Refused::MeasuredRun, true, "en"},
                                           RefusalCase{13, Refused::ShippedLayout, false, "en"},
                                           RefusalCase{13, Refused::ShippedLayout, true, "de"},
                                           RefusalCase{13, Refused::UnreadableFile, false, "de"},
                                           RefusalCase{13, Refused::UnreadableFile, true, "en"},
                                           RefusalCase{14, Refused::ShippedLayout, false, "de"},
                                           RefusalCase{14, Refused::ShippedLayout, true, "en"},
                                           RefusalCase{14, Refused::UnreadableFile, false, "en"},
                                           RefusalCase{14, Refused::UnreadableFile, true, "de"}));
