// The ink property dialogs driven as the operator does: typing into the rows, the OK rule, the
// anilox limits, OK, Cancel, closing and the apply-to-all box.
#include "ServerFixture.h"

#include <HalvornWizard/HVN_InkAniloxDialog.h>
#include <HalvornWizard/HVN_InkPropertiesDialog.h>
#include <HalvornWizard/HVN_ParameterEditor.h>
#include <HalvornWizard/HVN_TapeDialog.h>
#include <HalvornWizard/PCEditableParameter.h>

#include <TestSupport/ImageReference.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Halvic;
using namespace HalvornTest;

namespace {

// The demo's catalogue, with the tape hardness as a fixed list.
const char* const kInkDialogCatalogue = R"(
  "InkBrand": {"Type": "String", "Mandatory": true},
  "InkType": {"Type": "String"},
  "InkViscosity": {"Type": "Integer"},
  "AniloxBrand": {"Type": "String"},
  "AniloxType": {"Type": "String"},
  "AniloxLineScreen": {"Type": "Float"},
  "AniloxAngleOfCells": {"Type": "Integer"},
  "AniloxCellVolume": {"Type": "Float"},
  "TapeBrand": {"Type": "String"},
  "TapeHardness": {"Type": "String", "Fixed": true, "Values": ["Soft", "Medium", "Hard"]}
)";

class InkDialogs : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        serve(kInkDialogCatalogue);
    }

    template <class Dialog> static QLineEdit* edit(const Dialog& dialog, int row)
    {
        return qobject_cast<QLineEdit*>(dialog.parameters().at(row)->editor()->widget());
    }
    // Replaces a line edit's text by typing.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    ScopedDefaultLocale english{QLocale(QLocale::English, QLocale::UnitedStates)};
};

AniloxData anilox(float lineScreen, int angle, float volume)
{
    AniloxData value;
    value.brand = "Apex";
    value.type = "Hexagonal 60";
    value.lineScreen = lineScreen;
    value.angleOfCells = angle;
    value.cellVolume = volume;
    return value;
}

}  // namespace

TEST_F(InkDialogs, InkDialogShowsTheInkAndWritesBrandTypeAndViscosityOnOk)
{
    InkData ink{"Cyan", "Flint", "UV", 25};
    HVN_InkPropertiesDialog dialog(ink);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), tr("hvn.set_ink_properties"));
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    ASSERT_EQ(dialog.parameters().size(), 3u);
    EXPECT_EQ(edit(dialog, 0)->text(), "Flint");
    EXPECT_EQ(edit(dialog, 1)->text(), "UV");
    EXPECT_EQ(edit(dialog, 2)->text(), "25");
    EXPECT_EQ(dialog.okButton()->text(), tr("hvn.ok_button"));
    EXPECT_EQ(dialog.cancelButton()->text(), tr("hvn.cancel_button"));
    EXPECT_EQ(dialog.applyToAllBox()->text(), tr("hvn.title.apply_to_all_inks"));
    EXPECT_FALSE(dialog.applyToAllBox()->isChecked());
    bool header = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        header |= label->text() == "<font color='#333333' >" + tr("hvn.title.define_ink_properties") + " <b>Cyan</b>";
    EXPECT_TRUE(header);
    EXPECT_TRUE(dialog.okButton()->isEnabled());

    type(edit(dialog, 0), "Siegwerk");
    type(edit(dialog, 1), "Water based");
    type(edit(dialog, 2), "40");
    // Nothing reaches the caller before OK.
    EXPECT_EQ(ink.brand, "Flint");
    click(dialog.okButton());
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ink, (InkData{"Cyan", "Siegwerk", "Water based", 40}));
}

TEST_F(InkDialogs, InkDialogOkNeedsNameBrandTypeAndAViscosity)
{
    InkData ink{"Cyan", "Flint", "UV", 0};
    HVN_InkPropertiesDialog dialog(ink);
    dialog.show();
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    type(edit(dialog, 2), "12");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    // A decimal mark in the integer viscosity: refused, OK off until it is mended.
    type(edit(dialog, 2), "1" + QString(QLocale().decimalPoint()) + "2");
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    type(edit(dialog, 2), "12");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    type(edit(dialog, 0), "");
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    type(edit(dialog, 0), "Flint");
    type(edit(dialog, 1), "");
    EXPECT_FALSE(dialog.okButton()->isEnabled());

    // The name has no row: without one the dialog can never be confirmed.
    InkData nameless{"", "Flint", "UV", 20};
    HVN_InkPropertiesDialog other(nameless);
    other.show();
    EXPECT_FALSE(other.okButton()->isEnabled());
    type(edit(other, 0), "Sun Chemical");
    type(edit(other, 2), "30");
    EXPECT_FALSE(other.okButton()->isEnabled());
    click(other.okButton());
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(nameless.brand, "Flint");
}

TEST_F(InkDialogs, CancelAndClosingLeaveTheValueAndApplyToAllIsReportedEitherWay)
{
    InkData ink{"Magenta", "Flint", "UV", 25};
    {
        HVN_InkPropertiesDialog dialog(ink);
        dialog.show();
        type(edit(dialog, 0), "Other");
        click(dialog.applyToAllBox());
        click(dialog.cancelButton());
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_TRUE(dialog.isApplyToAllInks());
    }
    EXPECT_EQ(ink, (InkData{"Magenta", "Flint", "UV", 25}));
    TapeData tape{"3M", "Soft"};
    {
        HVN_TapeDialog dialog(tape, "Magenta");
        dialog.show();
        type(edit(dialog, 0), "tesa");
        dialog.close();
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_FALSE(dialog.isApplyToAllInks());
    }
    EXPECT_EQ(tape, (TapeData{"3M", "Soft"}));
    {
        HVN_TapeDialog dialog(tape, "Magenta");
        dialog.show();
        click(dialog.applyToAllBox());
        type(edit(dialog, 0), "Lohmann");
        click(dialog.okButton());
        EXPECT_EQ(dialog.result(), 1);
        EXPECT_TRUE(dialog.isApplyToAllInks());
    }
    EXPECT_EQ(tape, (TapeData{"Lohmann", "Soft"}));
}

TEST_F(InkDialogs, TheInkNameInTheHeaderIsShownAsText)
{
    AniloxData value = anilox(400.0f, 60, 3.8f);
    HVN_InkAniloxDialog dialog(value, "Spot <i>1</i> & co");
    int headers = 0;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        headers += label->text() == "<font color='#333333' >" + tr("hvn.title.define_ink_anilox_properties") +
                                        " <b>Spot &lt;i&gt;1&lt;/i&gt; &amp; co</b>";
    EXPECT_EQ(headers, 1);
}

TEST_F(InkDialogs, AniloxLineScreenAboveTheLimitIsPulledBackAtOnce)
{
    AniloxData value = anilox(400.0f, 60, 3.8f);
    HVN_InkAniloxDialog dialog(value, "Yellow");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), tr("hvn.select_ink_anilox"));
    ASSERT_EQ(dialog.parameters().size(), 5u);
    EXPECT_EQ(edit(dialog, 2)->text(), "400");
    EXPECT_EQ(edit(dialog, 3)->text(), "60");
    EXPECT_EQ(edit(dialog, 4)->text(), "3.80");
    type(edit(dialog, 2), "20000");
    EXPECT_EQ(edit(dialog, 2)->text(), "10000");
    EXPECT_EQ(dialog.workingCopy().lineScreen, 10000.0f);
    type(edit(dialog, 2), "10000.5");
    EXPECT_EQ(edit(dialog, 2)->text(), "10000");
    type(edit(dialog, 4), "12");
    EXPECT_EQ(edit(dialog, 4)->text(), "10");
    type(edit(dialog, 3), "2000000");
    EXPECT_EQ(edit(dialog, 3)->text(), "1000000");
    click(dialog.okButton());
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(value.lineScreen, 10000.0f);
    EXPECT_EQ(value.cellVolume, 10.0f);
    EXPECT_EQ(value.angleOfCells, 1000000);
    EXPECT_EQ(value.brand, "Apex");
}

TEST_F(InkDialogs, AniloxStoredAboveTheLimitIsAtTheLimitOnceOpenedAndFractionsRound)
{
    AniloxData value = anilox(12000.0f, 60, 3.456f);
    HVN_InkAniloxDialog dialog(value, "Yellow");
    dialog.show();
    EXPECT_EQ(edit(dialog, 2)->text(), "10000");
    EXPECT_EQ(edit(dialog, 4)->text(), "3.46");
    click(dialog.okButton());
    EXPECT_EQ(value.lineScreen, 10000.0f);
    // Re-read from the shown text with two decimals.
    EXPECT_EQ(value.cellVolume, 3.46f);
}

TEST_F(InkDialogs, AniloxOkNeedsBrandTypeLineScreenAndVolumeButNotAnAngle)
{
    AniloxData value = anilox(400.0f, 0, 3.8f);
    HVN_InkAniloxDialog dialog(value, "Yellow");
    dialog.show();
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    type(edit(dialog, 4), "");
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    type(edit(dialog, 4), "4");
    type(edit(dialog, 2), "");
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    type(edit(dialog, 2), "300");
    type(edit(dialog, 1), "");
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    type(edit(dialog, 1), "Channel");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    click(dialog.okButton());
    EXPECT_EQ(value.lineScreen, 300.0f);
    EXPECT_EQ(value.cellVolume, 4.0f);
    EXPECT_EQ(value.type, "Channel");
    EXPECT_EQ(value.angleOfCells, 0);
}

TEST_F(InkDialogs, FixedValueOutsideTheServerListShowsTheFirstItemAndIsWrittenBackUnchanged)
{
    TapeData tape{"3M", "Rubber"};
    HVN_TapeDialog dialog(tape, "Black");
    dialog.show();
    auto* hardness = qobject_cast<QComboBox*>(dialog.parameters().at(1)->editor()->widget());
    ASSERT_NE(hardness, nullptr);
    EXPECT_EQ(hardness->currentIndex(), 0);
    EXPECT_EQ(hardness->currentText(), tr("hvn.TapeHardness.Soft"));
    EXPECT_EQ(dialog.workingCopy().hardness, "Rubber");
    click(dialog.okButton());
    EXPECT_EQ(tape, (TapeData{"3M", "Rubber"}));

    // A stored value in the list is shown; picking another item stores its value.
    HVN_TapeDialog again(tape = TapeData{"3M", "Medium"}, "Black");
    again.show();
    hardness = qobject_cast<QComboBox*>(again.parameters().at(1)->editor()->widget());
    EXPECT_EQ(hardness->currentIndex(), 1);
    hardness->setCurrentIndex(2);
    click(again.okButton());
    EXPECT_EQ(tape.hardness, "Hard");
}

TEST_F(InkDialogs, FilledDialogsLookAsBefore)
{
    InkData ink{"Cyan", "Siegwerk", "UV", 25};
    HVN_InkPropertiesDialog inkDialog(ink);
    inkDialog.show();
    TestSupport::expectMatchesReference(inkDialog.grab().toImage(), "parameters-ink-dialog");
    AniloxData value = anilox(400.0f, 60, 3.8f);
    HVN_InkAniloxDialog aniloxDialog(value, "Cyan");
    aniloxDialog.show();
    TestSupport::expectMatchesReference(aniloxDialog.grab().toImage(), "parameters-anilox-dialog");
    TapeData tape{"3M", "Medium"};
    HVN_TapeDialog tapeDialog(tape, "Cyan");
    tapeDialog.show();
    TestSupport::expectMatchesReference(tapeDialog.grab().toImage(), "parameters-tape-dialog");
}
