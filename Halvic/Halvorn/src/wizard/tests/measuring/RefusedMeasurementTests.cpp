// A refusal after a good run on the measuring pages: a file loaded with the frame's Load button
// or a measured run that the page refuses takes out only its own copy. The page keeps the run
// it had (files, Next, the frame's chart, values, texts and layout), Save and quit stores that
// run, and the record reopened shows it.
#include "MeasuredFiles.h"
#include "MeasuringPageFixture.h"

#include <HalvornWizard/HVNW_AutoMeasureMindot.h>
#include <HalvornWizard/HVNW_AutoMeasureTone.h>

#include <HalvornCore/HVN_SimulatedPress.h>

#include <Ivrolek/View.h>

#include <Nucleorin/TCgats.h>

#include <QComboBox>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace Halvic;
using namespace HalvornTest;

namespace {

enum class Refused { LoadedFile, MeasuredRun };

struct RefusalCase {
    int step;  // 13 the tone page, 14 the min-dot page
    Refused refused;
    bool reopened;  // a measurement stored in the folder before the wizard opens
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c)
{
    return out << (c.step == 13 ? "tone page, " : "min-dot page, ")
               << (c.refused == Refused::LoadedFile ? "refused file" : "refused run")
               << (c.reopened ? ", reopened record" : ", new record");
}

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
    // The refusal of the case, with the refusal's box text.
    void refuse(const BoxRecorder& boxes, QString& expectedDetail)
    {
        if (GetParam().refused == Refused::LoadedFile) {
            // A tone chart of another ink: on the tone page the wrong ink, on the min-dot page
            // no strip.
            const fs::path other = crafted.path() / "magenta.it8";
            writeToneMeasurement(other, {"Magenta"});
            expectedDetail = tr(tonePage() ? "hvn.wrong_measurement_for_selected_ink" : "hvn.mindot_measurement_expected");
            loadThroughTheFrame(other);
            EXPECT_TRUE(fs::exists(other)) << "the operator's file is gone";
        } else {
            // The run measures Cyan's chart while the page expects Magenta, on a press that
            // prints every patch darker than the good run's.
            record.printUnits[0].inkData.inkName = "Magenta";
            expectedDetail = tr("hvn.wrong_measurement_for_selected_ink");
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

std::string joined(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& text : texts)
        all += "[" + text + "]";
    return all;
}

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
    // A record and a stored file of its own per case: the layouts the measuring frames leave in
    // the process's layout store are named after the files, which are named after the record
    // and the second.
    const std::string name = "Refusal " + std::to_string(GetParam().step) + (GetParam().reopened ? " stored" : " new") +
                             (GetParam().refused == Refused::LoadedFile ? " file" : " run");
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

    // Twice in a row: each refusal leaves the page as the good run left it.
    for (int refusal = 1; refusal <= 2; ++refusal) {
        SCOPED_TRACE("refusal " + std::to_string(refusal));
        QString detail;
        ASSERT_NO_FATAL_FAILURE(refuse(boxes, detail));
        ASSERT_EQ(boxes.boxes().size(), static_cast<std::size_t>(refusal));
        EXPECT_EQ(boxes.boxes().back().text, tr("hvn.automeasure_error"));
        EXPECT_EQ(boxes.boxes().back().detail, detail);

        EXPECT_EQ(frameFiles(), kept) << "the files the page will store";
        EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
        EXPECT_EQ(sortedFiles(measureFolder()), sorted(kept)) << "the refused copy stays, or a kept file went";
        EXPECT_EQ(newFiles(), registered);
        const FrameShows after = shows();
        EXPECT_EQ(after.labels, before.labels) << "the frame's texts changed:\n" << joined(before.labels) << "\n" << joined(after.labels);
        EXPECT_EQ(after.layouts, before.layouts);
        EXPECT_EQ(after.layout, before.layout);
        EXPECT_EQ(after.selected, before.selected);
        EXPECT_TRUE(after.chart == before.chart) << "the chart does not show the good run";
    }

    driver.clickSaveAndQuit();
    ASSERT_FALSE(wizard->isVisible()) << "Save and quit did not close the wizard";
    EXPECT_EQ(recordFiles(), kept);
    EXPECT_EQ(boxes.boxes().size(), 2u);

    // Reopened: the page lists its folder and shows the run at once.
    wizard.reset();
    record.toneMeasurementFiles.clear();
    record.minDotMeasurementFiles.clear();
    WizardDriver reopened = open(GetParam().step);
    ASSERT_NE(measuringPage()->getFrame(), nullptr);
    EXPECT_EQ(sorted(frameFiles()), sorted(kept));
    EXPECT_TRUE(reopened.isEnabled(WizardButton::Next));
}

INSTANTIATE_TEST_SUITE_P(Pages, RefusedMeasurement,
                         ::testing::Values(RefusalCase{13, Refused::LoadedFile, false},
                                           RefusalCase{13, Refused::MeasuredRun, false},
                                           RefusalCase{13, Refused::LoadedFile, true},
                                           RefusalCase{13, Refused::MeasuredRun, true},
                                           RefusalCase{14, Refused::LoadedFile, false},
                                           RefusalCase{14, Refused::MeasuredRun, false},
                                           RefusalCase{14, Refused::LoadedFile, true},
                                           RefusalCase{14, Refused::MeasuredRun, true}));
