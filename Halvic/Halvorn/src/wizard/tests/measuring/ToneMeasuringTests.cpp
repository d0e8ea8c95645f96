// The tone measuring page: a run on the simulated table to the curve set's measurement, crafted
// files through the frame's Load button, re-entry with the stored files, and the job's errors.
#include "MeasuredFiles.h"
#include "MeasuringPageFixture.h"

#include <HalvornWizard/HVNW_AutoMeasureMindot.h>
#include <HalvornWizard/HVNW_AutoMeasureTone.h>

#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_MeasurementFiles.h>

#include <Ivrolek/Controller.h>
#include <Ivrolek/Meter.h>
#include <Ivrolek/View.h>

#include <TestSupport/Files.h>
#include <TestSupport/FormFields.h>
#include <TestSupport/ImageReference.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/TintValues.h>
#include <TestSupport/WhenShown.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <map>

using namespace Halvic;
using namespace HalvornTest;
namespace fs = std::filesystem;

namespace {

class ToneMeasuring : public PageMeasuring {};

}  // namespace

// The one-ink chart is one row numbered column by column: the simulated table positions it by
// its first and last patch and measures it to the end.
TEST_F(ToneMeasuring, ARunOnTheSimulatedTableBecomesTheCurveSetsMeasurement)
{
    WizardDriver driver = open(13);
    ASSERT_NE(dynamic_cast<HVNW_AutoMeasureTone*>(page()), nullptr);
    const int id = driver.currentId();
    EXPECT_EQ(driver.pageTitle(), stageTitle(12, "hvn.measure_gradations"));
    ASSERT_NE(measuringPage()->getFrame(), nullptr);
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    EXPECT_TRUE(driver.isEnabled(WizardButton::SaveAndQuit));
    EXPECT_EQ(fs::path(measuringPage()->getMeasureFolder()),
              fs::path(getMeasurementsSubfolder(record.name, 0)) / "tone/");

    measureToTheEnd();
    ASSERT_EQ(frameFiles().size(), 1u);
    const std::string file = frameFiles()[0];
    EXPECT_EQ(fs::path(file).parent_path(), fs::path(measuringPage()->getMeasureFolder()).parent_path());
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    EXPECT_EQ(wizard->newToneFiles[0], std::vector<std::string>{file});

    BoxRecorder boxes;
    driver.clickNext();
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text.toStdString();
    EXPECT_NE(driver.currentId(), id);
    EXPECT_EQ(record.toneMeasurementFiles[0], std::vector<std::string>{file});
    EXPECT_EQ(record.curveSet->getMeasurementFiles(), std::vector<std::string>{file});
    EXPECT_EQ(record.curveSet->getInkFromHistory(kHistoryMeasurementToneScale), CorvaneCalculator::CVCALC_CInk::CyanInk());

    // LittleCMS reads the file: one sample per patch of the chart, the chart's target type.
    const TestSupport::LcmsIt8 measured(file);
    ASSERT_TRUE(measured);
    const TestSupport::LcmsIt8 layout((resources() / "templates/ToneScale_11.it8").string());
    ASSERT_TRUE(layout);
    EXPECT_EQ(measured.propertyDbl("NUMBER_OF_SETS"), layout.propertyDbl("NUMBER_OF_SETS"));
    ASSERT_NE(measured.property("TARGET_TYPE"), nullptr);
    EXPECT_STREQ(measured.property("TARGET_TYPE"), "ToneScale_11");
}

TEST_F(ToneMeasuring, CraftedFilesThroughTheLoadButton)
{
    const struct {
        std::vector<std::string> inks;
        const char* refusal;  // null: accepted
    } cases[] = {
        {{"Cyan", "Magenta"}, "hvn.wrong_measurement_for_selected_ink"},
        {{"Magenta"}, "hvn.wrong_measurement_for_selected_ink"},
        {{"cyan"}, nullptr},
        {{"Cyan"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inks.size() == 1 ? c.inks[0] : "Cyan and Magenta");
        const fs::path file = crafted.path() / "tone.it8";
        writeToneMeasurement(file, c.inks);
        WizardDriver driver = open(13);
        ASSERT_NE(measuringPage(), nullptr);
        ASSERT_NE(measuringPage()->getFrame(), nullptr);
        BoxRecorder boxes;
        loadThroughTheFrame(file);
        QApplication::processEvents();
        std::string shown;
        for (const auto& b : boxes.boxes())
            shown += b.text.toStdString() + " / " + b.detail.toStdString() + "; ";
        if (c.refusal) {
            ASSERT_EQ(boxes.boxes().size(), 1u) << shown;
            EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.automeasure_error"));
            EXPECT_EQ(boxes.boxes()[0].detail, tr(c.refusal));
            EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
            EXPECT_TRUE(frameFiles().empty());
            EXPECT_TRUE(folderFiles().empty());
        } else {
            EXPECT_TRUE(boxes.boxes().empty()) << shown;
            EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
            EXPECT_EQ(frameFiles().size(), 1u);
        }
        wizard.reset();
        fs::remove_all(getMeasurementsSubfolder(record.name, 0));
        record.toneMeasurementFiles.clear();
    }
}

TEST_F(ToneMeasuring, TheStripIsRefusedAndItsCopiesDeleted)
{
    const fs::path strip = crafted.path() / "strip.it8";
    writeStripMeasurement(strip, *record.makeMindotChart(), "Cyan", StripPrint::Normal);
    WizardDriver driver = open(13);
    ASSERT_NE(measuringPage()->getFrame(), nullptr);
    BoxRecorder boxes;
    loadThroughTheFrame(strip);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, tr("hvn.error"));
    EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.automeasure_error"));
    EXPECT_EQ(boxes.boxes()[0].detail, tr("hvn.tone_measurement_expected"));
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    EXPECT_TRUE(frameFiles().empty());
    EXPECT_TRUE(folderFiles().empty());
    EXPECT_TRUE(wizard->newToneFiles[0].empty());
    EXPECT_TRUE(fs::exists(strip));
}

// A file that the page refuses after Load Measurement... is not shown as loaded: the frame draws
// again what it showed before, the chart without values, later a good run's values, which stays
// the page's run, and a new run measures as before.
TEST_F(ToneMeasuring, ARefusedLoadShowsAgainWhatTheFrameShowedBefore)
{
    const fs::path strip = crafted.path() / "strip.it8";
    writeStripMeasurement(strip, *record.makeMindotChart(), "Cyan", StripPrint::Normal);
    const fs::path magenta = crafted.path() / "magenta.it8";
    writeToneMeasurement(magenta, {"Magenta"});
    WizardDriver driver = open(13);
    ASSERT_NE(measuringPage()->getFrame(), nullptr);
    auto* view = measuringPage()->getFrame()->findChild<Measure::View*>();
    ASSERT_NE(view, nullptr);
    const auto picture = [view] { return view->grab().toImage(); };

    const QImage unmeasured = picture();
    BoxRecorder boxes;
    loadThroughTheFrame(strip);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].detail, tr("hvn.tone_measurement_expected"));
    EXPECT_TRUE(picture() == unmeasured) << "the refused strip is still drawn";

    ASSERT_NO_FATAL_FAILURE(measureToTheEnd());
    const QImage measured = picture();
    EXPECT_FALSE(measured == unmeasured);
    loadThroughTheFrame(magenta);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].detail, tr("hvn.wrong_measurement_for_selected_ink"));
    EXPECT_TRUE(picture() == measured) << "the refused chart is still drawn";
    EXPECT_EQ(frameFiles().size(), 1u) << "the good run is gone";
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));

    ASSERT_NO_FATAL_FAILURE(measureToTheEnd());
    EXPECT_EQ(frameFiles().size(), 2u);
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    EXPECT_EQ(boxes.boxes().size(), 2u);
}

// A good run, Next, and back: the stored file is loaded again and the page is complete at once; a
// further run registers only its own file.
TEST_F(ToneMeasuring, ReEntryLoadsTheStoredFiles)
{
    const fs::path file = crafted.path() / "tone.it8";
    writeToneMeasurement(file, {"Cyan"});
    WizardDriver driver = open(13);
    const int id = driver.currentId();
    BoxRecorder boxes;
    loadThroughTheFrame(file);
    ASSERT_EQ(frameFiles().size(), 1u);
    const std::string first = frameFiles()[0];
    EXPECT_EQ(wizard->newToneFiles[0], std::vector<std::string>{first});
    // The frame's file, read by LittleCMS: one sample per patch of the chart and its target type.
    {
        const TestSupport::LcmsIt8 written(first);
        const TestSupport::LcmsIt8 layout((resources() / "templates/ToneScale_11.it8").string());
        ASSERT_TRUE(written);
        ASSERT_TRUE(layout);
        EXPECT_EQ(written.propertyDbl("NUMBER_OF_SETS"), layout.propertyDbl("NUMBER_OF_SETS"));
        ASSERT_NE(written.property("TARGET_TYPE"), nullptr);
        EXPECT_STREQ(written.property("TARGET_TYPE"), "ToneScale_11");
    }
    driver.clickNext();
    ASSERT_NE(driver.currentId(), id) << (boxes.boxes().empty() ? std::string() : boxes.boxes()[0].text.toStdString() + " / " + boxes.boxes()[0].detail.toStdString());
    EXPECT_EQ(record.toneMeasurementFiles[0], std::vector<std::string>{first});
    EXPECT_EQ(record.curveSet->getMeasurementFiles(), std::vector<std::string>{first});

    driver.clickBack();
    ASSERT_EQ(driver.currentId(), id);
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    EXPECT_EQ(frameFiles(), std::vector<std::string>{first});

    loadThroughTheFrame(file);
    ASSERT_EQ(frameFiles().size(), 2u);
    EXPECT_EQ(wizard->newToneFiles[0], (std::vector<std::string>{first, frameFiles()[1]}));
    EXPECT_TRUE(boxes.boxes().empty());
}

// What the folder holds decides: a file the frame cannot load and a subfolder leave the page
// incomplete; stored files are offered oldest first.
TEST_F(ToneMeasuring, OnlyLoadableFilesOfTheFolderComplete)
{
    const fs::path folder = fs::path(getMeasurementsSubfolder(record.name, 0)) / "tone";
    fs::create_directories(folder / "sub");
    TestSupport::writeFile(folder / "broken.it8", "not a measurement");
    {
        BoxRecorder boxes;
        WizardDriver driver = open(13);
        EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
        EXPECT_TRUE(frameFiles().empty());
        EXPECT_EQ(record.toneMeasurementFiles[0], std::vector<std::string>{(folder / "broken.it8").string()});
        wizard.reset();
    }
    // Two good files, the newer written first by name: the older comes first.
    fs::remove(folder / "broken.it8");
    record.toneMeasurementFiles.clear();
    writeToneMeasurement(folder / "b.it8", {"Cyan"});
    writeToneMeasurement(folder / "a.it8", {"Cyan"});
    fs::last_write_time(folder / "b.it8", fs::last_write_time(folder / "a.it8") - std::chrono::hours(1));
    WizardDriver driver = open(13);
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    EXPECT_EQ(frameFiles(), (std::vector<std::string>{(folder / "b.it8").string(), (folder / "a.it8").string()}));
}

// The curve set cannot make a measurement from a file that is gone: the job's key and the
// library's text are shown and the wizard stays on the page.
TEST_F(ToneMeasuring, AFailedJobShowsTheLibrarysTextAndStays)
{
    const fs::path file = crafted.path() / "tone.it8";
    writeToneMeasurement(file, {"Cyan"});
    BoxRecorder boxes;
    WizardDriver driver = open(13);
    const int id = driver.currentId();
    loadThroughTheFrame(file);
    ASSERT_TRUE(driver.isEnabled(WizardButton::Next));
    // The run's file is gone before the job reads it.
    fs::remove(frameFiles().at(0));
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), id);
    std::string shown;
    for (const auto& b : boxes.boxes())
        shown += b.text.toStdString() + " / " + b.detail.toStdString() + "; ";
    ASSERT_EQ(boxes.boxes().size(), 1u) << shown;
    EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.failed_to_make_measurement_from_data"));
    EXPECT_FALSE(boxes.boxes()[0].detail.isEmpty());
    EXPECT_NE(boxes.boxes()[0].detail, tr("hvn.failed_to_make_measurement_from_data"));
}

TEST_F(ToneMeasuring, WithoutACurveSetNoFrame)
{
    record.curveSet.reset();
    BoxRecorder boxes;
    // Passed over while the wizard walks to the stored step: no box.
    open(14, 15);
    EXPECT_TRUE(boxes.boxes().empty());
    wizard.reset();
    // The operator comes to the page.
    WizardDriver driver = open(13, 12);
    driver.clickNext();
    ASSERT_NE(measuringPage(), nullptr);
    EXPECT_EQ(measuringPage()->getFrame(), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.automeasure_error"));
    EXPECT_EQ(boxes.boxes()[0].detail, tr("hvn.cannot_initialize_measure_frame"));
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    driver.clickBack();  // the clean-up has no measurement to close
    EXPECT_NE(page(), nullptr);
}

// Beside the picture's pixels (which a wrong line of text can pass), its texts: the tone chart
// holds tints only and the curve set's aims carry no spectra, so the desired values have none
// and the density line names the tristimulus rule, relative to paper as the wrapper is set; Cyan
// heads the ink values; no patch is shown yet, so every value field is empty.
TEST_F(ToneMeasuring, ReferencePicture)
{
    for (const fs::path& file : {resources() / "templates/ToneScale_11.it8", curveRoot.path() / "FOGRA39L_CMYK.corvx"}) {
        const std::string text = TestSupport::readFile(file);
        ASSERT_FALSE(text.empty()) << file;
        ASSERT_EQ(text.find("SPECTRAL"), std::string::npos) << file << " carries spectra";
    }
    WizardDriver driver = open(13);
    ASSERT_NE(measuringPage()->getFrame(), nullptr);
    TestSupport::expectMatchesReference(driver.grabWindow(), "measuring-tone");

    Measure::HVNAutoMeasureFrame* frame = measuringPage()->getFrame();
    auto* rule = frame->findChild<QLabel*>("densityRule");
    ASSERT_NE(rule, nullptr) << "no density line";
    EXPECT_EQ(rule->text(), QString("XYZ (tristimulus) - Paper relative"));
    std::vector<QString> captions, values;
    for (QLabel* label : frame->findChildren<QLabel*>()) {
        if (!label->isVisible())
            continue;
        const QString text = label->text();
        if (text == "Cyan:" || text == "Sample: ")
            captions.push_back(text);
        // The value fields stand right-aligned beside their captions.
        if ((label->alignment() & Qt::AlignRight) && !text.endsWith(':') && text != QString::fromUtf8("\u0394E (--)"))
            values.push_back(text);
    }
    EXPECT_EQ(captions, (std::vector<QString>{"Sample: ", "Cyan:"}));
    ASSERT_GE(values.size(), 15u) << "the value fields of both columns";
    for (const QString& value : values)
        EXPECT_EQ(value, QString()) << "a value shown before any patch";

    // Once the page has a run, the values of 50 % cyan (the chart's tone steps are 10 % apart)
    // under the pointer, against the tristimulus rule's computed here from the Lab of the paper,
    // the solid and the tint in the run's file, read by LittleCMS: the simulated table read the
    // desired values, so both columns show them.
    measureToTheEnd();
    ASSERT_EQ(frameFiles().size(), 1u);
    const TestSupport::LcmsIt8 written(frameFiles()[0]);
    ASSERT_TRUE(written);
    ASSERT_EQ(written.propertyDbl("NUMBER_OF_SETS"), 11.0);
    const int names = written.findDataFormat("SAMPLE_NAME");
    ASSERT_GE(names, 0);
    for (const char* field : {"LAB_L", "LAB_A", "LAB_B"})
        ASSERT_GE(written.findDataFormat(field), 0) << field;
    const auto lab = [&](int n) {
        const char* name = written.dataRowCol(n, names);
        EXPECT_EQ(std::string(name ? name : ""), "Tone_" + std::to_string(10 * n));
        return TestSupport::LabColour{written.value(n, "LAB_L"), written.value(n, "LAB_A"),
                                      written.value(n, "LAB_B")};
    };
    const TestSupport::TintValues expected =
        TestSupport::tristimulusTintValues(lab(0), lab(10), lab(5), true);
    auto* view = frame->findChild<Measure::View*>();
    ASSERT_NE(view, nullptr);
    // The chart is one row of eleven patches across the view: the sixth stands in the middle.
    restPointerOnViewCentre(view);
    const QString deltaEPS = QStringLiteral("%") + QChar(0x0394) + QStringLiteral("E_PS:");
    const std::map<QString, std::vector<QString>> shown =
        TestSupport::formFieldTexts(frame, {"Density:", "%DotArea:", "SCTV:", deltaEPS});
    ASSERT_EQ(shown.size(), 4u);
    for (const auto& [caption, texts] : shown)
        ASSERT_EQ(texts.size(), 2u) << caption.toStdString();
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(TestSupport::tintValuesDiffer(expected, {shown.at("Density:")[c].toStdString(),
                                                           shown.at("%DotArea:")[c].toStdString(),
                                                           shown.at(deltaEPS)[c].toStdString(),
                                                           shown.at("SCTV:")[c].toStdString()}),
                  "")
            << (c == 0 ? "desired" : "measured");
}

// A second run started and left open when the operator goes on: leaving the page ends the run
// and frees the instrument, so the min-dot page measures at once.
TEST_F(ToneMeasuring, LeavingThePageWithARunOpenFreesTheInstrument)
{
    WizardDriver driver = open(13, 0, {14});
    ASSERT_NE(dynamic_cast<HVNW_AutoMeasureTone*>(page()), nullptr);
    ASSERT_NO_FATAL_FAILURE(measureToTheEnd());
    QPushButton* start = frameButton("Start");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(Measure::Controller::anyControllerActive()) << "the second run did not open";
    ASSERT_TRUE(driver.isEnabled(WizardButton::Next));

    BoxRecorder boxes;
    driver.clickNext();
    ASSERT_NE(dynamic_cast<HVNW_AutoMeasureMindot*>(page()), nullptr) << driver.pageTitle().toStdString();
    EXPECT_FALSE(Measure::Controller::anyControllerActive()) << "the tone page holds the instrument";
    ASSERT_NO_FATAL_FAILURE(measureToTheEnd());
    ASSERT_EQ(frameFiles().size(), 1u);
    for (const auto& box : boxes.boxes())
        ADD_FAILURE() << box.text.toStdString() << " / " << box.detail.toStdString();
}
