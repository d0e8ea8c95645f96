// Save and quit over the program's real curve set, which the record creates from the template
// when the wizard opens (the ink set is chosen) and saves once a tone measurement is in it.
#include "CurveSetFixture.h"
#include "TestPages.h"
#include "WizardDriver.h"

#include <HalvornWizard/HVN_Wizard.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Brimtal/Brimtal.h>
#include <TestSupport/Files.h>
#include <Quarnibel/HVNScreenSelector.h>

#include "support/SimulatedPress.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Halvic;
using namespace HalvornTest;

namespace {

class WizardCurveSet : public CurveRootTest {
protected:
    void SetUp() override
    {
        CurveRootTest::SetUp();
        // The wizard's measurement folders lie in the test's own folder, never in the checkout.
        m_dataBefore = TestSupport::folderListing(TestSupport::dataDir());
        setenv("xj_data_mondavel", m_root.str().c_str(), 1);
        const std::filesystem::path resources = std::filesystem::path(HALVORN_SOURCE_DIR) / "data/resources";
        HVN_ApplicationContext::setScreenServices(
            std::make_shared<HVNScreenSelector>((resources / "HalvicTable.tsv").string(),
                                                (resources / "ScreenSetTable.tsv").string(),
                                                (resources / "CalibrationJobsTable.tsv").string()),
            nullptr);
        // Past the choice of the ink set, so opening creates the curve set; the demo screen
        // condition of Optics40, KVB and 150 lpi gives the default curve.
        record.name = "Film 1";
        record.completenessData = CompletenessData(4);
        record.curveSetTemplateName = kTemplateName;
        record.inkSetName = "CMY";
        record.imagingOpticsType = "Optics40";
        record.uvExposure = "KVB";
        record.application = "Label";
        record.makePrintUnitsFromInkSet();
        for (PrintingConditionPrintUnit& unit : record.printUnits)
            unit.screenTechnologyData.screenRuling = 150;
    }
    void TearDown() override
    {
        wizard.reset();
        HVN_ApplicationContext::setScreenServices(nullptr, nullptr);
        unsetenv("xj_data_mondavel");
        EXPECT_EQ(TestSupport::folderListing(TestSupport::dataDir()), m_dataBefore) << "the checkout's data/ changed";
        CurveRootTest::TearDown();
    }
    // A tone measurement of the selected ink printed by a simulated press: something to save.
    void measure()
    {
        const auto press = BrimtalTest::SimulatedPress::MurrayDaviesPress(0.8);
        ASSERT_TRUE(press);
        const CorvaneCalculator::CVCALC_TCGats layout(
            (std::string(HALVORN_SOURCE_DIR) + "/data/mondavel/P2P25.it8").c_str(), &handler);
        const std::string chart = (m_root.path() / "P2P25_measured.it8").string();
        ASSERT_EQ(press->PrintChart(layout, record.curveSet->GetCurveSetCVStrategy(), chart, handler), 0);
        record.curveSet->makeMeasurementFromData(record.printUnits.at(0).inkData.inkName, {chart}, "<D50>");
        ASSERT_FALSE(record.curveSet->getMeasurementFiles().empty());
    }
    WizardDriver open()
    {
        wizard = std::make_unique<HVN_Wizard>(&record, kWizardNewRecord);
        wizard->show();
        QApplication::processEvents();
        return WizardDriver(wizard.get());
    }

    std::vector<std::string> m_dataBefore;
    PageLog log;
    TestPageTable table{log, {"AM"}};
    HVN_PrintingCondition record;
    std::unique_ptr<HVN_Wizard> wizard;
};

}  // namespace

TEST_F(WizardCurveSet, NamedRecordClosesSavedWithAValidCurveSetFile)
{
    WizardDriver driver = open();
    ASSERT_NE(record.curveSet, nullptr);
    EXPECT_EQ(record.curveSetName, "TQZ_Film_1");
    EXPECT_EQ(record.indexSelectedForLinearizing, 0);
    ASSERT_EQ(record.inkLinearizations.size(), 3u);
    EXPECT_EQ(record.inkLinearizations[0].getMatchingCondition().defaultCurve, "<D50>");
    EXPECT_FALSE(HVN_CurveSet::exists("TQZ_Film_1"));
    measure();
    driver.clickNext();
    driver.clickSaveAndQuit();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->isUnsaved(), 0);
    ASSERT_TRUE(HVN_CurveSet::exists("TQZ_Film_1"));
    std::string lint;
    EXPECT_TRUE(xmllintValid(file("TQZ_Film_1"), lint)) << lint;
}

TEST_F(WizardCurveSet, FailedSaveShowsTheBoxAndTheWizardStaysOpenUnsaved)
{
    WizardDriver driver = open();
    ASSERT_NE(record.curveSet, nullptr);
    measure();
    // The curve-set folder lies under a plain file now: the save cannot write.
    const std::string blocker = folder() + "blocker";
    std::ofstream(blocker) << "x";
    CorvaneCalculator::CVCALC_CFileSpecs::GetInstance()->SetCVCurveSet_Path(blocker + "/sets/");
    bool seen = false;
    // Without a localisation here the box shows the key without its prefix.
    WizardDriver::whenMessageBox(QString::fromStdString(translateKey("hvn.error")),
                                 QString::fromStdString(
                                     translateKeyOr("hvn.failed_to_save_curveset_file", "failed_to_save_curveset_file")),
                                 QMessageBox::Ok, &seen);
    driver.clickSaveAndQuit();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_NE(wizard->isUnsaved(), 0);
}
