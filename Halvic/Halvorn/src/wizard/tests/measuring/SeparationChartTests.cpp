// The separation chart page: the ink and its ruling, the folder from the dialog, and the chart
// copied byte for byte into it when the page is left.
#include "MeasuringFixture.h"

#include <HalvornWizard/HVNW_SaveSeparationChart.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/WhenShown.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Halvic;
using namespace HalvornTest;
namespace fs = std::filesystem;

namespace {

class SeparationChart : public MeasuringWizard {
protected:
    QString info() const { return page()->findChild<QLabel*>("mSeparationInfo")->text(); }
    QString folderText() const { return page()->findChild<QLineEdit*>("mFolderLocation")->text(); }
    void clickSelect()
    {
        QPushButton* select = page()->findChild<QPushButton*>();
        ASSERT_NE(select, nullptr);
        QTest::mouseClick(select, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Before the click: the next window must be the folder dialog in directory mode; it is
    // cancelled for an empty folder, else opened at the folder and accepted.
    static void answerFolderDialog(const QString& folder, QString* title = nullptr)
    {
        TestSupport::whenShown([=](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (!dialog) {
                ADD_FAILURE() << "expected the folder dialog";
                window->close();
                return;
            }
            EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
            if (title)
                *title = dialog->windowTitle();
            if (folder.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(folder);
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    fs::path chart() const { return resources() / (std::string(kDemoJob) + ".len"); }
    static bool sameBytes(const fs::path& a, const fs::path& b)
    {
        const TestSupport::ChildExit exit = TestSupport::runProgram({"cmp", a.string(), b.string()}, nullptr);
        return exit.exited && exit.code == 0;
    }
    int chartPage = -1;
    TestSupport::TempDir target;
};

}  // namespace

TEST_F(SeparationChart, FolderFromTheDialogAndTheChartCopiedByteForByte)
{
    WizardDriver driver = open(10);
    ASSERT_NE(dynamic_cast<HVNW_SaveSeparationChart*>(page()), nullptr);
    chartPage = driver.currentId();
    EXPECT_EQ(driver.pageTitle(), stageTitle(9, "hvn.saveseparationchart.title"));
    EXPECT_EQ(info(), QString("Cyan, 150lpi"));
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    EXPECT_FALSE(driver.isEnabled(WizardButton::SaveAndQuit));
    EXPECT_TRUE(driver.isEnabled(WizardButton::Back));

    // Cancelled: the field keeps its text and Next stays off.
    QString title = "-";
    answerFolderDialog(QString(), &title);
    clickSelect();
    EXPECT_EQ(title, QString("Find Directory"));  // Qt's title for an empty caption
    EXPECT_EQ(folderText(), QString());
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));

    answerFolderDialog(QString::fromStdString(target.str()));
    clickSelect();
    EXPECT_EQ(fs::path(folderText().toStdString()), target.path());
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));

    BoxRecorder boxes;
    driver.clickNext();
    EXPECT_NE(driver.currentId(), chartPage);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(fs::path(record.browseLocation), target.path());
    const fs::path copied = target.path() / (std::string(kDemoJob) + ".len");
    ASSERT_TRUE(fs::exists(copied));
    EXPECT_TRUE(sameBytes(chart(), copied));

    // The next ink (a later run of the loop): the folder is there at once.
    wizard.reset();
    record.indexSelectedForLinearizing = 1;
    fs::remove(copied);
    WizardDriver next = open(10);
    ASSERT_NE(dynamic_cast<HVNW_SaveSeparationChart*>(page()), nullptr);
    EXPECT_EQ(info(), QString("Magenta, 150lpi"));
    EXPECT_EQ(fs::path(folderText().toStdString()), target.path());
    EXPECT_TRUE(next.isEnabled(WizardButton::Next));
    next.clickNext();
    EXPECT_NE(next.currentId(), chartPage);
    EXPECT_TRUE(sameBytes(chart(), copied));
}

// A chart there already: the same one passes silently, another is left as it was with a box; the
// wizard goes on in both cases.
TEST_F(SeparationChart, AnExistingFileIsNeverOverwritten)
{
    const fs::path existing = target.path() / (std::string(kDemoJob) + ".len");
    const struct {
        bool identical;
        std::size_t boxes;
    } cases[] = {{true, 0}, {false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identical);
        if (c.identical)
            fs::copy_file(chart(), existing, fs::copy_options::overwrite_existing);
        else
            TestSupport::writeFile(existing, "another chart");
        const std::string before = TestSupport::readFile(existing);
        record.browseLocation = target.str();
        WizardDriver driver = open(10);
        const int id = driver.currentId();
        ASSERT_TRUE(driver.isEnabled(WizardButton::Next));
        BoxRecorder boxes;
        driver.clickNext();
        EXPECT_NE(driver.currentId(), id);
        ASSERT_EQ(boxes.boxes().size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes.boxes()[0].title, tr("hvn.error"));
            EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.separation_chart_copy_failed"));
            EXPECT_EQ(boxes.boxes()[0].text.toStdString(), "The separation chart could not be copied to the folder.");
        }
        EXPECT_EQ(TestSupport::readFile(existing), before);
        wizard.reset();
    }
}

// A calibration job that would leave the folder copies nothing; a missing chart is shown.
TEST_F(SeparationChart, JobsThatNameNoChartOfTheResourcesCopyNothing)
{
    const fs::path inner = target.path() / "inner";
    fs::create_directories(inner);
    for (const char* job : {"../x", "a/b", "..", "NoSuchJob"}) {
        SCOPED_TRACE(job);
        for (HVN_InkLinearization& entry : record.inkLinearizations)
            entry.setMatchingCondition({"Optics40_Standard", job, "<D50>"});
        record.browseLocation = inner.string();
        WizardDriver driver = open(10);
        const int id = driver.currentId();
        BoxRecorder boxes;
        driver.clickNext();
        EXPECT_NE(driver.currentId(), id);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.separation_chart_copy_failed"));
        EXPECT_TRUE(fs::is_empty(inner));
        EXPECT_FALSE(fs::exists(target.path() / "x.len"));
        wizard.reset();
    }
}

// An index that names no print unit shows no ink and copies nothing.
TEST_F(SeparationChart, NoPrintUnitNoInkNoCopy)
{
    record.indexSelectedForLinearizing = 5;
    record.browseLocation = target.str();
    WizardDriver driver = open(10);
    EXPECT_EQ(info(), QString());
    const int id = driver.currentId();
    BoxRecorder boxes;
    driver.clickNext();
    EXPECT_NE(driver.currentId(), id);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(fs::is_empty(target.path()));
}
