// The min-dot measuring page: only the strip of the ink's calibration job passes; after the
// analysis a mirrored strip is refused and removed, a weak stochastic solid warned of.
#include "MeasuredFiles.h"
#include "MeasuringPageFixture.h"

#include <HalvornWizard/HVNW_AutoMeasureMindot.h>
#include <HalvornWizard/HVNW_AutoMeasureTone.h>

#include <HalvornCore/HVN_MeasurementAnalyser.h>

#include <Ivrolek/Controller.h>

#include <TestSupport/ImageReference.h>
#include <TestSupport/LcmsIt8.h>

#include <gtest/gtest.h>

using namespace Halvic;
using namespace HalvornTest;

namespace {

class MindotMeasuring : public PageMeasuring {
protected:
    fs::path strip(StripPrint print, const std::string& name = "strip.it8")
    {
        const fs::path file = crafted.path() / name;
        writeStripMeasurement(file, *record.makeMindotChart(), "Cyan", print);
        return file;
    }
    static std::string shown(const BoxRecorder& boxes)
    {
        std::string text;
        for (const ShownBox& b : boxes.boxes())
            text += b.title.toStdString() + ": " + b.text.toStdString() + " / " + b.detail.toStdString() + "; ";
        return text;
    }
};

}  // namespace

TEST_F(MindotMeasuring, OnlyTheStripOfTheInksCalibrationJobPasses)
{
    const fs::path tone = crafted.path() / "tone.it8";
    writeToneMeasurement(tone, {"Cyan"});
    // The strip of another calibration job.
    for (HVN_InkLinearization& entry : record.inkLinearizations)
        entry.setMatchingCondition({"Optics25_Standard", "MDS_Optics25", "<D50>"});
    const fs::path other = strip(StripPrint::Normal, "other.it8");
    for (HVN_InkLinearization& entry : record.inkLinearizations)
        entry.setMatchingCondition({"Optics40_Standard", kDemoJob, "<D50>"});

    WizardDriver driver = open(14);
    ASSERT_NE(dynamic_cast<HVNW_AutoMeasureMindot*>(page()), nullptr);
    EXPECT_EQ(driver.pageTitle(), stageTitle(13, "hvn.measure_mindots"));
    EXPECT_EQ(fs::path(measuringPage()->getMeasureFolder()),
              fs::path(getMeasurementsSubfolder(record.name, 0)) / "mindot/");
    for (const fs::path& file : {tone, other}) {
        SCOPED_TRACE(file.filename().string());
        BoxRecorder boxes;
        loadThroughTheFrame(file);
        ASSERT_EQ(boxes.boxes().size(), 1u) << shown(boxes);
        EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.automeasure_error"));
        EXPECT_EQ(boxes.boxes()[0].detail, tr("hvn.mindot_measurement_expected"));
        EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
        EXPECT_TRUE(frameFiles().empty());
        EXPECT_TRUE(folderFiles().empty());
    }

    BoxRecorder boxes;
    loadThroughTheFrame(strip(StripPrint::Normal));
    EXPECT_TRUE(boxes.boxes().empty()) << shown(boxes);
    ASSERT_EQ(frameFiles().size(), 1u);
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    EXPECT_EQ(wizard->newMindotFiles[0], frameFiles());

}

// The analysis reads the strips as stored in the folder: the page offers them on entry.
class StoredStrip : public MindotMeasuring {
protected:
    fs::path store(StripPrint print)
    {
        const fs::path folder = fs::path(getMeasurementsSubfolder(record.name, 0)) / "mindot";
        fs::create_directories(folder);
        const fs::path file = folder / "strip.it8";
        writeStripMeasurement(file, *record.makeMindotChart(), "Cyan", print);
        return file;
    }
};

TEST_F(StoredStrip, AnalysedWhenThePageIsLeft)
{
    const fs::path file = store(StripPrint::Normal);
    BoxRecorder boxes;
    WizardDriver driver = open(14);
    const int id = driver.currentId();
    ASSERT_TRUE(driver.isEnabled(WizardButton::Next));
    EXPECT_EQ(frameFiles(), std::vector<std::string>{file.string()});
    driver.clickNext();
    EXPECT_TRUE(boxes.boxes().empty()) << shown(boxes);
    EXPECT_NE(driver.currentId(), id);
    EXPECT_EQ(record.minDotMeasurementFiles[0], std::vector<std::string>{file.string()});
    ASSERT_TRUE(record.measurementAnalyser);
    EXPECT_EQ(static_cast<int>(record.measurementAnalyser->analyseChart()), 0);
    EXPECT_FALSE(record.measurementAnalyser->getSelectedPatches().empty());
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(StoredStrip, AMirroredStripIsRefusedAfterTheAnalysis)
{
    const fs::path file = store(StripPrint::Mirrored);
    BoxRecorder boxes;
    WizardDriver driver = open(14);
    const int id = driver.currentId();
    ASSERT_TRUE(driver.isEnabled(WizardButton::Next));
    wizard->newMindotFiles[0] = {file.string()};
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), id);
    ASSERT_EQ(boxes.boxes().size(), 1u) << shown(boxes);
    EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.automeasure_error"));
    EXPECT_EQ(boxes.boxes()[0].detail, tr("hvn.wrong_measurement_mirrored"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(folderFiles().empty());
    EXPECT_TRUE(record.minDotMeasurementFiles[0].empty());
    EXPECT_TRUE(wizard->newMindotFiles[0].empty());
    EXPECT_FALSE(record.measurementAnalyser);
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    EXPECT_TRUE(frameFiles().empty());
}

TEST_F(StoredStrip, AWeakStochasticSolidIsWarnedOfAndTheWizardGoesOn)
{
    store(StripPrint::WeakStochasticSolid);
    BoxRecorder boxes;
    WizardDriver driver = open(14);
    const int id = driver.currentId();
    driver.clickNext();
    ASSERT_EQ(boxes.boxes().size(), 1u) << shown(boxes);
    EXPECT_EQ(boxes.boxes()[0].title, tr("hvn.warning"));
    EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.wrong_measurement_QORsolid"));
    EXPECT_TRUE(boxes.boxes()[0].detail.isEmpty());
    EXPECT_NE(driver.currentId(), id);
    ASSERT_TRUE(record.measurementAnalyser);
    EXPECT_EQ(static_cast<int>(record.measurementAnalyser->analyseChart()), 2);
}

// A strip measured on the simulated table keeps the chart's technology labels as SAMPLE_NAME,
// so the analysis reads the run's file when the page is left.
TEST_F(MindotMeasuring, AMeasuredStripKeepsItsLabelsForTheAnalysis)
{
    WizardDriver driver = open(14);
    measureToTheEnd();
    ASSERT_EQ(frameFiles().size(), 1u);
    const std::string file = frameFiles()[0];

    const std::shared_ptr<CorvaneCalculator::CVCALC_TCGats> chart = record.makeMindotChart();
    const TestSupport::LcmsIt8 measured(file);
    ASSERT_TRUE(measured);
    const int samples = chart->GetNrSamples(0);
    ASSERT_GT(samples, 0);
    EXPECT_EQ(measured.propertyDbl("NUMBER_OF_SETS"), static_cast<double>(samples));
    const int names = measured.findDataFormat("SAMPLE_NAME");
    const int ids = measured.findDataFormat("SAMPLE_ID");
    ASSERT_GE(names, 0);
    ASSERT_GE(ids, 0);
    for (int i = 0; i < samples; ++i) {
        EXPECT_EQ(std::string(measured.dataRowCol(i, names)), chart->GetSampleName(0, i)) << i;
        EXPECT_EQ(std::string(measured.dataRowCol(i, ids)), std::to_string(i + 1)) << i;
    }

    BoxRecorder boxes;
    driver.clickNext();
    for (const ShownBox& b : boxes.boxes())
        EXPECT_EQ(b.detail.toStdString().find("Unknown dot technology"), std::string::npos) << shown(boxes);
    ASSERT_TRUE(record.measurementAnalyser) << shown(boxes);
    EXPECT_FALSE(record.measurementAnalyser->getSelectedPatches().empty());
}

TEST_F(MindotMeasuring, ReferencePicture)
{
    WizardDriver driver = open(14);
    ASSERT_NE(measuringPage()->getFrame(), nullptr);
    TestSupport::expectMatchesReference(driver.grabWindow(), "measuring-mindot");
}

// The operator measures the strip on the simulated table to the end: the run passes the page's
// check and is registered; LittleCMS reads one sample per patch of the chart and its job.
TEST_F(MindotMeasuring, ASimulatedRunOfTheStrip)
{
    WizardDriver driver = open(14);
    ASSERT_NE(measuringPage()->getFrame(), nullptr);
    BoxRecorder boxes;
    measureToTheEnd();
    ASSERT_EQ(frameFiles().size(), 1u) << shown(boxes);
    EXPECT_TRUE(boxes.boxes().empty()) << shown(boxes);
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    EXPECT_EQ(wizard->newMindotFiles[0], frameFiles());
    EXPECT_EQ(fs::path(frameFiles()[0]).parent_path(), fs::path(measuringPage()->getMeasureFolder()).parent_path());

    const TestSupport::LcmsIt8 measured(frameFiles()[0]);
    ASSERT_TRUE(measured);
    EXPECT_EQ(measured.propertyDbl("NUMBER_OF_SETS"), record.makeMindotChart()->GetNrSamples(0));
    ASSERT_NE(measured.property("TARGET_TYPE"), nullptr);
    EXPECT_STREQ(measured.property("TARGET_TYPE"), kDemoJob);
}

// Back with a second run left open: the page before measures at once.
TEST_F(MindotMeasuring, GoingBackWithARunOpenFreesTheInstrument)
{
    WizardDriver driver = open(14, 0, {13});
    ASSERT_NE(dynamic_cast<HVNW_AutoMeasureMindot*>(page()), nullptr) << driver.pageTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(measureToTheEnd());
    QPushButton* start = frameButton("Start");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(Measure::Controller::anyControllerActive()) << "the second run did not open";

    BoxRecorder boxes;
    driver.clickBack();
    ASSERT_NE(dynamic_cast<HVNW_AutoMeasureTone*>(page()), nullptr) << driver.pageTitle().toStdString();
    EXPECT_FALSE(Measure::Controller::anyControllerActive()) << "the min-dot page holds the instrument";
    ASSERT_NO_FATAL_FAILURE(measureToTheEnd());
    EXPECT_EQ(frameFiles().size(), 1u) << shown(boxes);
}
