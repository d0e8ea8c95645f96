// The curves and tolerances page over a curve-set folder of the test: listing, the printing
// standard description, making the curve set and setting the record back to this step.
#include "SettingsFixture.h"

#include <HalvornWizard/HVNW_CurvesAndTolerances.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_MeasurementFiles.h>

#include <Brimtal/Brimtal.h>

#include <TestSupport/ImageReference.h>

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>

using namespace Halvic;
using namespace HalvornTest;

namespace fs = std::filesystem;

namespace {

const int kCurvesPage = 3;
const fs::path kDemoTemplate = fs::path(HALVORN_SOURCE_DIR) / "data/resources/curvesets/FOGRA39L_CMYK.corvx";

class CurvesPage : public SettingsWizard {
protected:
    void SetUp() override
    {
        SettingsWizard::SetUp();
        record.name = "Film 1";
        record.inkSetName = "CMYK";
        record.makePrintUnitsFromInkSet();
    }
    // A folder of curve sets: copies of the demo template under these names.
    fs::path curveSetsNamed(const std::vector<std::string>& names)
    {
        const fs::path folder = ownCurveSets();
        for (const std::string& name : names)
            fs::copy_file(kDemoTemplate, folder / name);
        return folder;
    }
    WizardDriver openAt(int stageStep)
    {
        record.completenessData = CompletenessData(stageStep);
        WizardDriver driver = open(kWizardExistingRecord);
        // Back over the later pages as Qt goes back (the page under test is what matters).
        for (int i = 0; i < 20 && driver.currentId() > kCurvesPage; ++i)
            wizard->back();
        EXPECT_EQ(driver.currentId(), kCurvesPage);
        return driver;
    }
    QLabel* descriptionLabel() const
    {
        for (QLabel* label : page()->findChildren<QLabel*>())
            if (label->wordWrap() && label->styleSheet().contains("padding"))
                return label;
        ADD_FAILURE() << "no description label";
        return nullptr;
    }
    // The calculation library's own description of a curve set of the folder.
    static std::string setupInfoOf(const fs::path& folder, const std::string& name, const std::string& heading)
    {
        CorvaneCalculator::CVCALC_CFileSpecs* specs = CorvaneCalculator::CVCALC_CFileSpecs::GetInstance();
        std::string old, extension;
        specs->GetCVCurveSet_Spec(old, extension);
        specs->SetCVCurveSet_Path(folder.string() + "/");
        CorvaneCalculator::CErrorHandler handler(0);
        std::string info;
        {
            CorvaneCalculator::CVCALC_CCVCurveSet curveSet(handler);
            EXPECT_EQ(curveSet.LoadCurveSet(name), 0);
            info = curveSet.GetSetupInfo(heading);
        }
        specs->SetCVCurveSet_Path(old);
        return info;
    }
};

}  // namespace

TEST_F(CurvesPage, WithoutAFolderTheComboIsEmptyAndNextReportsTheFailure)
{
    ownCurveSets(false);
    record.curveSetTemplateName = "FOGRA39L_CMYK.corvx";
    WizardDriver driver = openAt(kCurvesPage);
    ASSERT_NE(dynamic_cast<HVNW_CurvesAndTolerances*>(page()), nullptr);
    EXPECT_EQ(child<QComboBox>()->count(), 0);
    BoxRecorder boxes;
    driver.clickNext();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.failed_to_create_curveset"));
    EXPECT_EQ(driver.currentId(), kCurvesPage);
    EXPECT_EQ(record.curveSetTemplateName, "FOGRA39L_CMYK.corvx");
    EXPECT_FALSE(record.curveSet);
}

TEST_F(CurvesPage, EntriesAreListedCaseBlindWithoutTheLastExtensionAndTheFullNameIsStored)
{
    curveSetsNamed({"b.v2.corvx", "Zeta.corvx", "a.corvx", "C"});
    WizardDriver driver = openAt(kCurvesPage);
    QComboBox* combo = child<QComboBox>();
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(0), QString("a"));
    EXPECT_EQ(combo->itemText(1), QString("b.v2"));
    EXPECT_EQ(combo->itemText(2), QString("C"));
    EXPECT_EQ(combo->itemText(3), QString("Zeta"));
    EXPECT_EQ(combo->itemData(1).toString(), QString("b.v2.corvx"));
    // The record's template is not listed: the first item, no description yet.
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(descriptionLabel()->text().isEmpty());

    combo->setCurrentIndex(1);
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), kCurvesPage + 1);
    EXPECT_EQ(record.curveSetTemplateName, "b.v2.corvx");
    EXPECT_EQ(record.curveSetName, makeCurveSetName("Film 1"));
    ASSERT_TRUE(record.curveSet);
    EXPECT_EQ(record.curveSet->getName(), makeCurveSetName("Film 1"));
    for (const std::string& ink : HVN_ApplicationContext::getInksInInkSet("CMYK"))
        EXPECT_FALSE(record.curveSet->findInk(ink).isEmptyInk()) << ink;
    EXPECT_EQ(record.completenessData.stageStep(), kCurvesPage);
}

TEST_F(CurvesPage, TheDescriptionIsTheLibrarysSetupInfoOfTheChosenFile)
{
    curveSetsNamed({"a.corvx", "FOGRA39L_CMYK.corvx"});
    record.curveSetTemplateName = "FOGRA39L_CMYK.corvx";
    WizardDriver driver = openAt(kCurvesPage);
    QComboBox* combo = child<QComboBox>();
    EXPECT_EQ(combo->currentIndex(), 1);
    const std::string heading =
        translateKey("hvn.specify_curves_and_tolerances.printing_standard_description") + " 'FOGRA39L_CMYK'";
    const std::string expected = setupInfoOf(kDemoTemplate.parent_path(), "FOGRA39L_CMYK", heading);
    EXPECT_NE(expected.find("FOGRA39L_CMYK"), std::string::npos);
    EXPECT_EQ(descriptionLabel()->text().toStdString(), expected);
    TestSupport::expectMatchesReference(driver.grabWindow(), "settings-curves-and-tolerances");
}

TEST_F(CurvesPage, PastThisStepTheSameTemplateKeepsEverythingAndAnotherGoesBackToThisStep)
{
    curveSetsNamed({"FOGRA39L_CMYK.corvx", "other.corvx"});
    giveCurveSet("keep");
    const HVN_CurveSet* kept = record.curveSet.get();
    record.curveSetTemplateName = "FOGRA39L_CMYK.corvx";
    record.curveSetName = "keep";
    WizardDriver driver = openAt(CompletenessData::SelectInkData);
    driver.clickNext();
    EXPECT_EQ(record.completenessData.stageStep(), CompletenessData::SelectInkData);
    EXPECT_EQ(record.curveSetName, "keep");
    EXPECT_EQ(record.curveSet.get(), kept);

    for (int i = 0; i < 20 && driver.currentId() > kCurvesPage; ++i)
        wizard->back();
    child<QComboBox>()->setCurrentIndex(child<QComboBox>()->findData("other.corvx"));
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), kCurvesPage + 1);
    EXPECT_EQ(record.completenessData.stageStep(), CompletenessData::CurvesAndTolerances);
    EXPECT_EQ(record.curveSetTemplateName, "other.corvx");
    EXPECT_EQ(record.curveSetName, makeCurveSetName("Film 1"));
    ASSERT_TRUE(record.curveSet);
    EXPECT_NE(record.curveSet.get(), kept);
    for (const std::string& ink : HVN_ApplicationContext::getInksInInkSet("CMYK"))
        EXPECT_FALSE(record.curveSet->findInk(ink).isEmptyInk()) << ink;
}

TEST_F(CurvesPage, ACorruptTemplateShowsTheBoxAndChangesNothing)
{
    const fs::path folder = curveSetsNamed({"FOGRA39L_CMYK.corvx"});
    touch(folder / "broken.corvx", "<?xml version=\"1.0\"?><curveset><unclosed>");
    giveCurveSet("keep");
    const HVN_CurveSet* kept = record.curveSet.get();
    record.curveSetTemplateName = "FOGRA39L_CMYK.corvx";
    record.curveSetName = "keep";
    WizardDriver driver = openAt(CompletenessData::SelectInkData);
    child<QComboBox>()->setCurrentIndex(child<QComboBox>()->findData("broken.corvx"));
    BoxRecorder boxes;
    driver.clickNext();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.failed_to_create_curveset"));
    EXPECT_EQ(driver.currentId(), kCurvesPage);
    EXPECT_EQ(record.completenessData.stageStep(), CompletenessData::SelectInkData);
    EXPECT_EQ(record.curveSetTemplateName, "FOGRA39L_CMYK.corvx");
    EXPECT_EQ(record.curveSetName, "keep");
    EXPECT_EQ(record.curveSet.get(), kept);
}

TEST_F(CurvesPage, ResumingStoresNothing)
{
    curveSetsNamed({"FOGRA39L_CMYK.corvx"});
    record.curveSetTemplateName.clear();
    record.completenessData = CompletenessData(CompletenessData::SelectInkData);
    WizardDriver driver = open(kWizardExistingRecord);
    EXPECT_EQ(driver.currentId(), CompletenessData::SelectInkData);
    EXPECT_TRUE(record.curveSetTemplateName.empty());
    EXPECT_TRUE(record.curveSetName.empty());
    EXPECT_FALSE(record.curveSet);
}
