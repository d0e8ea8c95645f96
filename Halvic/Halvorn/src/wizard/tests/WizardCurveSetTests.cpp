// Save and quit over the program's real curve set, made from the template when the wizard opens.
#include "CurveSetFixture.h"
#include "TestPages.h"
#include "WizardDriver.h"

#include <HalvornWizard/HVN_Wizard.h>

#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Brimtal/CVCALC_CFileSpecs.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Halvic;
using namespace HalvornTest;

namespace {

class WizardCurveSet : public CurveRootTest {
protected:
    void SetUp() override
    {
        CurveRootTest::SetUp();
        record.name = "Film 1";
        record.curveSetName = "TQZ_Film_1";
        record.curveSetTemplateName = kTemplateName;
    }
    void TearDown() override
    {
        wizard.reset();
        CurveRootTest::TearDown();
    }
    WizardDriver open()
    {
        wizard = std::make_unique<HVN_Wizard>(&record, kWizardNewRecord);
        wizard->show();
        QApplication::processEvents();
        return WizardDriver(wizard.get());
    }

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
    EXPECT_FALSE(HVN_CurveSet::exists("TQZ_Film_1"));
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
    // The curve-set folder lies under a plain file now: the save cannot write.
    const std::string blocker = folder() + "blocker";
    std::ofstream(blocker) << "x";
    CorvaneCalculator::CVCALC_CFileSpecs::GetInstance()->SetCVCurveSet_Path(blocker + "/sets/");
    bool seen = false;
    WizardDriver::whenMessageBox(QString::fromStdString(translateKey("hvn.error")),
                                 QString::fromStdString(translateKey("hvn.failed_to_save_curveset_file")),
                                 QMessageBox::Ok, &seen);
    driver.clickSaveAndQuit();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_NE(wizard->isUnsaved(), 0);
}
