// The press and substrate and the imager and plate pages: rows from the server's key
// properties, the optics choice, the fixed resolution, and what reaches the record on leaving.
#include "SettingsFixture.h"

#include <HalvornWizard/HVNW_ImagerAndPlateSettings.h>
#include <HalvornWizard/HVNW_PressAndSubstrate.h>
#include <HalvornWizard/HVN_ParameterEditor.h>
#include <HalvornWizard/PCEditableParameter.h>

#include <Bellimont/FieldNames.h>
#include <Bellimont/Units.h>

#include <TestSupport/ImageReference.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace Halvic;
using namespace HalvornTest;

namespace {

const int kPressPage = 1;
const int kImagerPage = 2;

class SettingsPages : public SettingsWizard {
protected:
    void SetUp() override
    {
        SettingsWizard::SetUp();
        record.name = "Film 1";
        // The inks table of the ink selection page makes them when the wizard opens otherwise.
        record.makePrintUnitsFromInkSet();
    }
    HVN_SettingsStep* settings() const { return dynamic_cast<HVN_SettingsStep*>(page()); }
    // The editor widget of a record field on the current page.
    QWidget* editorOf(const char* fieldName) const
    {
        for (const auto& parameter : settings()->parameters())
            if (parameter->editor()->fieldName() == fieldName)
                return parameter->editor()->widget();
        ADD_FAILURE() << "no row of " << fieldName;
        return nullptr;
    }
    // The unit text beside an editor widget.
    QString unitTextOf(const char* fieldName) const
    {
        QWidget* widget = editorOf(fieldName);
        for (QHBoxLayout* row : page()->findChildren<QHBoxLayout*>())
            if (row->indexOf(widget) >= 0)
                for (int i = 0; i < row->count(); ++i)
                    if (auto* label = qobject_cast<QLabel*>(row->itemAt(i)->widget()))
                        return label->text();
        ADD_FAILURE() << "no unit label beside " << fieldName;
        return QString("(none)");
    }
    static void retype(QWidget* widget, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    QComboBox* opticsCombo() const
    {
        for (QComboBox* combo : page()->findChildren<QComboBox*>())
            if (combo->count() == 5 && combo->itemText(0) == "Optics25")
                return combo;
        ADD_FAILURE() << "no optics combo box";
        return nullptr;
    }
};

}  // namespace

TEST_F(SettingsPages, TheOpticsChoiceFollowsTheTable)
{
    struct Case {
        const char* opticsType;
        const char* foldType;
        const char* shown;
        const char* storedOptics;
        const char* storedFold;
    };
    for (const Case& c : {Case{"Optics80", "U-Fold", "Optics80 V2", "Optics80", "U-Fold"},
                          Case{"Optics80", "Z-Fold", "Optics80", "Optics80", "Z-Fold"},
                          Case{"Optics40", "Z-Fold", "Optics40", "Optics40", "Z-Fold"},
                          Case{"Optics40", "u-fold", "Optics40", "Optics40", "Z-Fold"},
                          Case{"Optics40", "U-Fold", "Optics40 V2", "Optics40", "U-Fold"},
                          Case{"", "U-Fold", "Optics25", "Optics25", "Z-Fold"},
                          Case{"Optics99", "Z-Fold", "Optics25", "Optics25", "Z-Fold"},
                          Case{"optics80", "Z-Fold", "Optics25", "Optics25", "Z-Fold"}}) {
        record.imagingOpticsType = c.opticsType;
        record.opticsFoldType = c.foldType;
        WizardDriver driver = openAt(kImagerPage);
        ASSERT_NE(dynamic_cast<HVNW_ImagerAndPlateSettings*>(page()), nullptr);
        EXPECT_EQ(opticsCombo()->currentText(), QString(c.shown)) << c.opticsType << " " << c.foldType;
        driver.clickNext();
        EXPECT_EQ(driver.currentId(), kImagerPage + 1);
        EXPECT_EQ(record.imagingOpticsType, c.storedOptics) << c.opticsType << " " << c.foldType;
        EXPECT_EQ(record.opticsFoldType, c.storedFold) << c.opticsType << " " << c.foldType;
        wizard.reset();
    }
    // The operator's choice of a U-fold entry.
    WizardDriver driver = openAt(kImagerPage);
    opticsCombo()->setCurrentIndex(2);
    driver.clickNext();
    EXPECT_EQ(record.imagingOpticsType, "Optics40");
    EXPECT_EQ(record.opticsFoldType, "U-Fold");
}

TEST_F(SettingsPages, TheResolutionReads4000PpiWhateverTheRecordHolds)
{
    record.imagingResolution = 2540;
    record.outputResolution = 1270;
    WizardDriver driver = openAt(kImagerPage);
    bool shown = false;
    for (QLabel* label : page()->findChildren<QLabel*>())
        shown = shown || label->text() == "4000 ppi";
    EXPECT_TRUE(shown);
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), kImagerPage + 1);
    EXPECT_EQ(record.imagingResolution, 2540);
}

TEST_F(SettingsPages, WithoutAResolutionNextAndSaveAndQuitStayButBackGoesBack)
{
    record.imagingResolution = 0;
    WizardDriver driver = openAt(kImagerPage);
    retype(editorOf(kFieldName_PlateMakingPlateDeveloper), "Solvent");
    {
        BoxRecorder boxes;
        driver.clickNext();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.data_undefined"));
        EXPECT_EQ(boxes.boxes()[0].detail, tr("hvn.data_undefined_resolution"));
    }
    EXPECT_EQ(driver.currentId(), kImagerPage);
    // The values are stored all the same.
    EXPECT_EQ(record.plateDeveloper, "Solvent");
    {
        BoxRecorder boxes;
        driver.clickSaveAndQuit();
        EXPECT_EQ(boxes.boxes().size(), 1u);
    }
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(driver.currentId(), kImagerPage);
    {
        BoxRecorder boxes;
        driver.clickBack();
        EXPECT_EQ(boxes.boxes().size(), 1u);
    }
    EXPECT_EQ(driver.currentId(), kPressPage);
}

TEST_F(SettingsPages, AMandatoryNumberAtZeroHoldsNextAndTheLocaleTypedSpeedIsStoredOnLeaving)
{
    useCatalogueWith({{kFieldName_PrintingSpeed, "Mandatory"}});
    record.printingSpeed = 0.0f;
    WizardDriver driver = openAt(kPressPage);
    ASSERT_NE(dynamic_cast<HVNW_PressAndSubstrate*>(page()), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editorOf(kFieldName_PrintingSpeed))->text(), QString("0"));
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    // "2,5" in a German run, "2.5" in an English one.
    const QString typed = QString("2") + QLocale().decimalPoint() + "5";
    retype(editorOf(kFieldName_PrintingSpeed), typed);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editorOf(kFieldName_PrintingSpeed))->text(), typed);
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    // Typing stores nothing; leaving does.
    EXPECT_EQ(record.printingSpeed, 0.0f);
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), kPressPage + 1);
    const UnitConverter converter(Units::MeterPerMinute, getFieldStorageUnit(kFieldName_PrintingSpeed));
    EXPECT_FLOAT_EQ(record.printingSpeed, converter.fromUser(2.5f));
    EXPECT_FLOAT_EQ(record.printingSpeed, 2.5f);
}

// A decimal mark typed into an integer field, or the locale's group separator into a number
// field, is refused: the text stays as typed, Next is off, Save and quit keeps the wizard on the
// page and the record its value, and says in one error box which row holds the value. The
// mended text is stored on leaving.
TEST_F(SettingsPages, ARefusedMarkHoldsThePageAndStoresNothingLocale)
{
    record.consumableThickness = 40;
    record.sizeWidth = 300.0f;
    WizardDriver driver = openAt(kPressPage);
    ASSERT_EQ(driver.currentId(), kPressPage);
    ASSERT_TRUE(driver.isEnabled(WizardButton::Next));
    const QString decimal = QLocale().decimalPoint();
    struct Case {
        const char* field;
        QString typed;
        QString mended;
    };
    std::vector<Case> cases = {{kFieldName_ConsumableThickness, "6" + decimal + "5", "65"}};
    // Where the decimal sign is the comma a typed point is that sign: the group separator
    // cannot be typed into a float field there.
    if (decimal == ".")
        cases.push_back({kFieldName_SizeWidth, QString("1") + QLocale().groupSeparator() + "75", "1.75"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        retype(editorOf(c.field), c.typed);
        auto* edit = qobject_cast<QLineEdit*>(editorOf(c.field));
        EXPECT_EQ(edit->text(), c.typed);
        EXPECT_FALSE(edit->hasAcceptableInput());
        EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
        {
            BoxRecorder boxes;
            driver.clickSaveAndQuit();
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].title, tr("hvn.error"));
            EXPECT_EQ(boxes.boxes()[0].text,
                      tr("hvn.field_value_refused").arg(tr(("hvn.parameter." + std::string(c.field)).c_str())));
            EXPECT_TRUE(boxes.boxes()[0].text.contains(tr(("hvn.parameter." + std::string(c.field)).c_str())));
            EXPECT_TRUE(boxes.boxes()[0].detail.isEmpty());
        }
        EXPECT_TRUE(wizard->isVisible());
        EXPECT_EQ(driver.currentId(), kPressPage);
        EXPECT_EQ(record.consumableThickness, 40);
        EXPECT_FLOAT_EQ(record.sizeWidth, 300.0f);
        retype(editorOf(c.field), c.mended);
        EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    }
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), kPressPage + 1);
    EXPECT_EQ(record.consumableThickness, 65);
    if (decimal == ".") {
        EXPECT_FLOAT_EQ(record.sizeWidth, 1.75f);
    }
}

TEST_F(SettingsPages, AFixedValueOutsideTheListShowsAndStoresTheFirstItem)
{
    useCatalogueWith({{kFieldName_ConsumableOpacity, "Fixed"}});
    record.consumableOpacity = "Glossy";
    WizardDriver driver = openAt(kPressPage);
    auto* combo = qobject_cast<QComboBox*>(editorOf(kFieldName_ConsumableOpacity));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->itemData(0).toString(), QString("Opaque"));
    driver.clickNext();
    EXPECT_EQ(record.consumableOpacity, "Opaque");
}

TEST_F(SettingsPages, TypedTextsReachTheRecordOnlyWhenThePageIsLeft)
{
    record.pressBrand.clear();
    WizardDriver driver = openAt(kPressPage);
    EXPECT_TRUE(driver.isVisible(WizardButton::Back));
    EXPECT_FALSE(driver.isEnabled(WizardButton::Next));
    retype(editorOf(kFieldName_PressBrand), "Nilpeter");
    retype(editorOf(kFieldName_ConsumableName), "White PE 60");
    retype(editorOf(kFieldName_ConsumableThickness), "60");
    EXPECT_TRUE(driver.isEnabled(WizardButton::Next));
    EXPECT_TRUE(record.pressBrand.empty());
    driver.clickNext();
    EXPECT_EQ(record.pressBrand, "Nilpeter");
    EXPECT_EQ(record.consumableName, "White PE 60");
    EXPECT_EQ(record.consumableThickness, 60);
}

TEST_F(SettingsPages, UnitTextsAndThePixelBoostRowWithoutOne)
{
    WizardDriver driver = openAt(kImagerPage);
    EXPECT_EQ(unitTextOf(kFieldName_ImagingTamriskParam), QString());
    EXPECT_EQ(unitTextOf(kFieldName_UVExposureKVBParam1).toStdString(), unitDisplayName(Units::Watt));
    EXPECT_EQ(unitTextOf(kFieldName_PlateMakingPlateHardness).toStdString(), unitDisplayName(Units::ShoreA));
    EXPECT_FALSE(unitDisplayName(Units::Watt).empty());
    wizard.reset();
    driver = openAt(kPressPage);
    EXPECT_EQ(unitTextOf(kFieldName_PrintingSpeed).toStdString(), unitDisplayName(Units::MeterPerMinute));
    EXPECT_EQ(unitTextOf(kFieldName_ConsumableThickness).toStdString(), unitDisplayName(Units::Micrometer));
}

TEST_F(SettingsPages, ACompletedRecordShowsBothPagesReadOnlyAndWritesTheValuesBack)
{
    record.completenessData = CompletenessData(CompletenessData::Completed);
    record.printingSpeed = 120.5f;
    record.plateThickness = 1.14f;
    const PrintingConditionRecord before = record;
    WizardDriver driver = open(kWizardExistingRecord);
    driver.clickNext();
    ASSERT_EQ(driver.currentId(), kPressPage);
    for (const auto& parameter : settings()->parameters())
        EXPECT_FALSE(parameter->editor()->widget()->isEnabled()) << parameter->editor()->fieldName();
    EXPECT_FALSE(driver.isEnabled(WizardButton::SaveAndQuit));
    driver.clickNext();
    ASSERT_EQ(driver.currentId(), kImagerPage);
    for (const auto& parameter : settings()->parameters())
        EXPECT_FALSE(parameter->editor()->widget()->isEnabled()) << parameter->editor()->fieldName();
    EXPECT_FALSE(opticsCombo()->isEnabled());
    EXPECT_FALSE(driver.isEnabled(WizardButton::SaveAndQuit));
    driver.clickNext();
    EXPECT_EQ(driver.currentId(), kImagerPage + 1);
    EXPECT_TRUE(static_cast<const PrintingConditionRecord&>(record) == before);
}

TEST_F(SettingsPages, FilledPagesLookAsTheirReferences)
{
    record.pressType = "FA-22";
    record.printingSpeed = 120.0f;
    record.sizeWidth = 330.0f;
    record.consumableName = "White PE 60";
    record.consumableThickness = 60;
    record.uvExposureDescription = "Main exposure 12 min";
    record.plateRelief = 0.6f;
    record.plateHardness = 68;
    WizardDriver driver = openAt(kPressPage);
    TestSupport::expectMatchesReference(driver.grabWindow(), "settings-press-and-substrate");
    driver.clickNext();
    ASSERT_EQ(driver.currentId(), kImagerPage);
    TestSupport::expectMatchesReference(driver.grabWindow(), "settings-imager-and-plate");
}
