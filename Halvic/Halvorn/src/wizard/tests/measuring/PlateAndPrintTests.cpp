// The create plate and create print pages: the chart's name, the record's settings through their
// keys, the ink row rebuilt on every entry, and the pages as pictures.
#include "MeasuringFixture.h"

#include <HalvornWizard/HVNW_CreatePlate.h>
#include <HalvornWizard/HVNW_CreatePrint.h>

#include <TestSupport/ImageReference.h>

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace Halvic;
using namespace HalvornTest;

namespace {

QString labelText(QLayoutItem* item)
{
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QString("-");
}

class PlateAndPrint : public MeasuringWizard {
protected:
    QFormLayout* form() const { return page()->findChild<QFormLayout*>(); }
    QString field(int row) const { return labelText(form()->itemAt(row, QFormLayout::FieldRole)); }
    QString rowLabel(int row) const { return labelText(form()->itemAt(row, QFormLayout::LabelRole)); }
    // The ink row's name and the colour of its swatch.
    std::pair<QString, QColor> inkRow() const
    {
        QLayout* row = form()->itemAt(1, QFormLayout::FieldRole)->layout();
        if (!row || row->count() < 2)
            return {QString("-"), QColor()};
        auto* swatch = qobject_cast<QLabel*>(row->itemAt(0)->widget());
        auto* name = qobject_cast<QLabel*>(row->itemAt(1)->widget());
        const QImage image = swatch->pixmap(Qt::ReturnByValue).toImage();
        return {name->text(), image.pixelColor(8, 8)};
    }
};

}  // namespace

TEST_F(PlateAndPrint, PlateShowsTheChartAndTheSettingsByTheirKeys)
{
    for (HVN_InkLinearization& entry : record.inkLinearizations)
        entry.setMatchingCondition({"Set", "X", "<D50>"});
    record.imagingDevice = "hvn.createplate.imager";  // a key with a text
    record.plateType = "DPR 1.14";                    // no key of that name: shown as it is
    WizardDriver driver = open(11);
    ASSERT_NE(dynamic_cast<HVNW_CreatePlate*>(page()), nullptr);
    EXPECT_EQ(driver.pageTitle(), stageTitle(10, "hvn.createplate.title"));
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    EXPECT_TRUE(driver.isEnabled(WizardButton::SaveAndQuit));
    bool shown = false;
    for (QLabel* label : page()->findChildren<QLabel*>())
        shown = shown || label->text() == "X.len";
    EXPECT_TRUE(shown);
    ASSERT_EQ(form()->rowCount(), 2);
    EXPECT_EQ(rowLabel(0), tr("hvn.createplate.imager") + ":");
    EXPECT_EQ(field(0), QString("Imager"));
    EXPECT_EQ(rowLabel(1), tr("hvn.parameter.PlateMaking_PlateType") + ":");
    EXPECT_EQ(field(1), QString("DPR 1.14"));
    const int id = driver.currentId();
    driver.clickNext();
    EXPECT_NE(driver.currentId(), id);
}

TEST_F(PlateAndPrint, EveryEntryRebuildsTheInkRow)
{
    openCurveSet();  // the swatch takes the curve set's ink colours
    record.pressBrand = "Gallus";
    record.substrateMaterial = "hvn.substrate";
    WizardDriver driver = open(12);
    ASSERT_NE(dynamic_cast<HVNW_CreatePrint*>(page()), nullptr);
    EXPECT_EQ(driver.pageTitle(), stageTitle(11, "hvn.createprint.title"));
    const int printPage = driver.currentId();
    const struct {
        int index;
        const char* name;
    } visits[] = {{0, "Cyan"}, {1, "Magenta"}, {1, "Magenta"}, {-1, ""}};
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.index);
        record.indexSelectedForLinearizing = visit.index;
        // Back to the page before and forward again: the page is entered anew.
        driver.clickBack();
        ASSERT_NE(driver.currentId(), printPage);
        driver.clickNext();
        ASSERT_EQ(driver.currentId(), printPage);
        ASSERT_EQ(form()->rowCount(), 3);
        EXPECT_EQ(rowLabel(0), tr("hvn.createprint.Press") + ":");
        EXPECT_EQ(field(0), QString("Gallus"));
        EXPECT_EQ(rowLabel(1), tr("hvn.report.ink") + ":");
        EXPECT_EQ(inkRow().first, QString(visit.name));
        if (visit.index < 0)
            EXPECT_EQ(inkRow().second, QColor(Qt::black));
        else
            EXPECT_NE(inkRow().second, QColor(Qt::black));
        EXPECT_EQ(rowLabel(2), tr("hvn.substrate") + ":");
        EXPECT_EQ(field(2), tr("hvn.substrate"));
    }
    // Cyan and Magenta show their own colours.
    record.indexSelectedForLinearizing = 0;
    driver.clickBack();
    driver.clickNext();
    const QColor cyan = inkRow().second;
    record.indexSelectedForLinearizing = 1;
    driver.clickBack();
    driver.clickNext();
    EXPECT_NE(inkRow().second, cyan);
}

TEST_F(PlateAndPrint, ReferencePictures)
{
    record.imagingDevice = "CDI Spark 4260";
    record.plateType = "DPR 1.14";
    record.pressBrand = "Gallus";
    record.substrateMaterial = "PE";
    WizardDriver plate = open(11);
    TestSupport::expectMatchesReference(plate.grabWindow(), "measuring-create-plate");
    wizard.reset();
    WizardDriver print = open(12);
    TestSupport::expectMatchesReference(print.grabWindow(), "measuring-create-print");
}
