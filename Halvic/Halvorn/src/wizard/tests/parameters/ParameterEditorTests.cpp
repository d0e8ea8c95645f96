// The parameter editor: which row the key properties make, the combo items, what typing the
// validators let through, how values are shown, and the delegate.
#include "ServerFixture.h"

#include <HalvornWizard/HVN_ParameterEditor.h>
#include <HalvornWizard/HVN_ParameterEditorDelegate.h>

#include <Bellimont/FieldNames.h>
#include <Kindovar/TypedValues.h>

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Halvic;
using namespace HalvornTest;

namespace {

const char* const kEditorCatalogue = R"(
  "InkBrand": {"Type": "String", "Mandatory": true},
  "InkType": {"Type": "String"},
  "AniloxLineScreen": {"Type": "Float", "Fixed": true, "Values": ["0.5", "2"]},
  "AniloxCellVolume": {"Type": "Float", "Fixed": true},
  "SizeWidth": {"Type": "Float"},
  "InkViscosity": {"Type": "Integer"},
  "TapeHardness": {"Type": "String", "Fixed": true, "Values": ["Soft", "Unheard"]}
)";

class Editor : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        serve(kEditorCatalogue);
        form = new QFormLayout(&widget);
    }

    std::unique_ptr<HVN_ParameterEditor> make(const char* field, const std::string& unit = std::string(),
                                              int maxLength = -1, HVN_ParameterEditorDelegate* delegate = nullptr)
    {
        return std::make_unique<HVN_ParameterEditor>(field, unit, form, maxLength, delegate);
    }
    QString rowLabel(int row) const
    {
        return qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())->text();
    }
    // The unit label beside a numeric widget, or null when the widget stands alone.
    QLabel* unitLabel(int row) const
    {
        auto* box = qobject_cast<QHBoxLayout*>(form->itemAt(row, QFormLayout::FieldRole)->layout());
        return box && box->count() == 2 ? qobject_cast<QLabel*>(box->itemAt(1)->widget()) : nullptr;
    }

    QWidget widget;
    QFormLayout* form = nullptr;
};

struct CountingDelegate : HVN_ParameterEditorDelegate {
    void parameterChanged(QWidget* widget) override { changed.push_back(widget); }
    std::vector<QWidget*> changed;
};

}  // namespace

TEST_F(Editor, FieldWithoutKeyPropertiesIsAPlainLineEditAndLogsThreeLines)
{
    BoxRecorder boxes;
    auto editor = make("NoSuchField", "mm");
    // The server refused the field: its box, then the defaults.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, tr("hvn.hvn_server_error"));
    EXPECT_EQ(boxes.boxes()[0].detail, tr("hvn.unknown_param") + "NoSuchField");
    EXPECT_EQ(logLines, (std::vector<std::string>{"Error getting Mandatory flag for NoSuchField\n",
                                                  "Error getting Fixed flag for NoSuchField\n",
                                                  "Error getting Type flag for NoSuchField\n"}));
    auto* edit = qobject_cast<QLineEdit*>(editor->widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->validator(), nullptr);
    EXPECT_EQ(unitLabel(0), nullptr);
    EXPECT_FALSE(editor->isFixed());
    EXPECT_EQ(editor->wizardFieldName(), "GenericEditorComp.NoSuchField");
    EXPECT_EQ(rowLabel(0), "hvn.parameter.NoSuchField:");
    EXPECT_EQ(editor->selectedValue(), "");
}

TEST_F(Editor, MandatoryMarksTheWizardFieldNameOnly)
{
    auto brand = make(kFieldName_InkBrand, std::string(), 64);
    auto type = make(kFieldName_InkType, std::string(), 0);
    EXPECT_EQ(brand->wizardFieldName(), "GenericEditorComp.InkBrand*");
    EXPECT_EQ(type->wizardFieldName(), "GenericEditorComp.InkType");
    EXPECT_EQ(rowLabel(0), tr("hvn.parameter.InkBrand") + ":");
    EXPECT_EQ(rowLabel(0), "Brand:");
    EXPECT_EQ(rowLabel(1), "Type:");
    EXPECT_EQ(qobject_cast<QLineEdit*>(brand->widget())->maxLength(), 64);
    EXPECT_EQ(qobject_cast<QLineEdit*>(type->widget())->maxLength(), QLineEdit().maxLength());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(Editor, KeyPropertiesOfTheStatedTypesAnyCaseAndOthersCountAsMissing)
{
    XJ_TDict lowerCase;
    lowerCase.set("Type", std::make_shared<XJ_TString>("float"));
    lowerCase.set("Mandatory", std::make_shared<XJ_TBool>(true));
    lowerCase.set("Fixed", std::make_shared<XJ_TBool>(false));
    HVN_ParameterEditor numeric(kFieldName_SizeWidth, "mm", form, -1, nullptr, lowerCase);
    EXPECT_NE(qobject_cast<const QDoubleValidator*>(qobject_cast<QLineEdit*>(numeric.widget())->validator()), nullptr);
    ASSERT_NE(unitLabel(0), nullptr);
    EXPECT_EQ(unitLabel(0)->text(), "mm");
    EXPECT_EQ(numeric.wizardFieldName(), "GenericEditorComp.SizeWidth*");
    EXPECT_TRUE(HVN_ParameterEditor::isNumericType("INTEGER"));
    EXPECT_FALSE(HVN_ParameterEditor::isNumericType("Double"));
    EXPECT_TRUE(logLines.empty());

    // A flag given as text and a type given as a flag are missing.
    XJ_TDict mistyped;
    mistyped.set("Type", std::make_shared<XJ_TBool>(true));
    mistyped.set("Mandatory", std::make_shared<XJ_TString>("true"));
    mistyped.set("Fixed", std::make_shared<XJ_TInt32>(1));
    HVN_ParameterEditor plain(kFieldName_SizeWidth, "mm", form, -1, nullptr, mistyped);
    EXPECT_EQ(logLines, (std::vector<std::string>{"Error getting Mandatory flag for SizeWidth\n",
                                                  "Error getting Fixed flag for SizeWidth\n",
                                                  "Error getting Type flag for SizeWidth\n"}));
    EXPECT_EQ(qobject_cast<QLineEdit*>(plain.widget())->validator(), nullptr);
    EXPECT_EQ(plain.wizardFieldName(), "GenericEditorComp.SizeWidth");
}

TEST_F(Editor, FixedFloatItemsShowTwoDecimalsInTheLocaleAndKeepTheServerValues)
{
    for (const auto& [locale, half] : {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), "0.50"},
                                       std::pair{QLocale(QLocale::German, QLocale::Germany), "0,50"}}) {
        ScopedDefaultLocale scoped(locale);
        auto editor = make(kFieldName_AniloxLineScreen, "lpi");
        auto* combo = qobject_cast<QComboBox*>(editor->widget());
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(editor->isFixed());
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->itemText(0), half);
        EXPECT_EQ(combo->itemText(1), "2");
        EXPECT_EQ(combo->itemData(0).toString(), "0.5");
        EXPECT_EQ(combo->itemData(1).toString(), "2");
        ASSERT_NE(unitLabel(form->rowCount() - 1), nullptr);
        EXPECT_EQ(unitLabel(form->rowCount() - 1)->text(), "lpi");
        combo->setCurrentIndex(1);
        EXPECT_EQ(editor->selectedValue(), "2");
        editor->showValue(0.5f);
        EXPECT_EQ(combo->currentIndex(), 0);
        editor->showValue(2);
        EXPECT_EQ(combo->currentIndex(), 1);
        // Not a server value: the selection stays.
        editor->showValue(0.75f);
        editor->showValue(std::string("0.50"));
        EXPECT_EQ(combo->currentIndex(), 1);
    }
}

TEST_F(Editor, FixedTextItemsAreTranslatedWhereTheLocalisationHasTheValue)
{
    auto editor = make(kFieldName_TapeHardness);
    auto* combo = qobject_cast<QComboBox*>(editor->widget());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), tr("hvn.TapeHardness.Soft"));
    EXPECT_EQ(combo->itemText(1), "Unheard");
    EXPECT_EQ(unitLabel(0), nullptr);
    editor->showValue(std::string("Unheard"));
    EXPECT_EQ(editor->selectedValue(), "Unheard");
    // Case-sensitive lookup.
    editor->showValue(std::string("soft"));
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(Editor, EmptyValueListGivesAnEmptyComboBox)
{
    CountingDelegate delegate;
    auto editor = make(kFieldName_AniloxCellVolume, "BCM", -1, &delegate);
    auto* combo = qobject_cast<QComboBox*>(editor->widget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(editor->selectedValue(), "");
    EXPECT_TRUE(delegate.changed.empty());
}

TEST_F(Editor, DelegateHearsTheFirstItemDuringConstructionAndEveryChangeAfter)
{
    CountingDelegate delegate;
    auto editor = make(kFieldName_AniloxLineScreen, "lpi", -1, &delegate);
    ASSERT_EQ(delegate.changed.size(), 1u);
    EXPECT_EQ(delegate.changed[0], editor->widget());
    qobject_cast<QComboBox*>(editor->widget())->setCurrentIndex(1);
    EXPECT_EQ(delegate.changed.size(), 2u);

    auto edit = make(kFieldName_SizeWidth, "mm", -1, &delegate);
    EXPECT_EQ(delegate.changed.size(), 2u);
    edit->showValue(3);
    ASSERT_EQ(delegate.changed.size(), 3u);
    EXPECT_EQ(delegate.changed[2], edit->widget());
    // Without a delegate nothing is called.
    auto quiet = make(kFieldName_InkType);
    quiet->showValue(std::string("x"));
    EXPECT_EQ(delegate.changed.size(), 3u);
}

TEST_F(Editor, TypingIntoNumericFieldsLocale)
{
    // The group separator and decimal mark of the process's default locale.
    const QLocale locale;
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    auto width = make(kFieldName_SizeWidth, "mm");
    auto viscosity = make(kFieldName_InkViscosity, "sec");
    auto* widthEdit = qobject_cast<QLineEdit*>(width->widget());
    auto* viscosityEdit = qobject_cast<QLineEdit*>(viscosity->widget());
    ASSERT_NE(qobject_cast<const QDoubleValidator*>(widthEdit->validator()), nullptr);
    ASSERT_NE(qobject_cast<const QIntValidator*>(viscosityEdit->validator()), nullptr);
    ASSERT_NE(unitLabel(1), nullptr);
    EXPECT_EQ(unitLabel(1)->text(), "sec");

    QTest::keyClicks(widthEdit, "-12" + point + "345");
    EXPECT_EQ(widthEdit->text(), "12" + point + "34");
    // The minus is refused; the decimal mark and the group separator stay, and the field
    // refuses the text.
    QTest::keyClicks(viscosityEdit, "-2" + point + "5" + group + "0");
    EXPECT_EQ(viscosityEdit->text(), "2" + point + "5" + group + "0");
    EXPECT_FALSE(viscosityEdit->hasAcceptableInput());
    EXPECT_TRUE(viscosity->refusesText());

    widthEdit->clear();
    viscosityEdit->clear();
    QTest::keyClicks(widthEdit, "0");
    QTest::keyClicks(viscosityEdit, "0");
    EXPECT_EQ(widthEdit->text(), "0");
    EXPECT_EQ(viscosityEdit->text(), "0");
    EXPECT_FALSE(widthEdit->hasAcceptableInput());
    EXPECT_FALSE(viscosityEdit->hasAcceptableInput());
    QString zero = "0";
    int position = 1;
    EXPECT_EQ(widthEdit->validator()->validate(zero, position), QValidator::Intermediate);
    EXPECT_EQ(viscosityEdit->validator()->validate(zero, position), QValidator::Intermediate);
}

// Where the locale writes a comma a typed point is the decimal sign of a float field. A field
// refuses the locale's group separator, an integer field every decimal mark: the text stays as
// typed but is no acceptable input (it would read as a hundredfold value without the mark).
TEST_F(Editor, TypedPointIsTheDecimalSignWhereTheLocaleWritesAComma)
{
    const struct {
        const char* name;
        QLocale locale;
        const char* typed;
        const char* floatShows;
        bool floatTaken;
        const char* integerShows;
    } cases[] = {
        {"en_US point", QLocale(QLocale::English, QLocale::UnitedStates), "1.75", "1.75", true, "1.75"},
        {"en_US comma", QLocale(QLocale::English, QLocale::UnitedStates), "1,75", "1,75", false, "1,75"},
        {"de_DE point", QLocale(QLocale::German, QLocale::Germany), "1.75", "1,75", true, "1.75"},
        {"de_DE comma", QLocale(QLocale::German, QLocale::Germany), "1,75", "1,75", true, "1,75"},
        {"de_DE two points", QLocale(QLocale::German, QLocale::Germany), "1.7.5", "1,75", true, "1.7.5"},
        {"de_DE three decimals", QLocale(QLocale::German, QLocale::Germany), "0.125", "0,12", false, "0.125"},
        {"fr_FR point", QLocale(QLocale::French, QLocale::France), "2.5", "2,5", true, "2.5"},
        {"en_US letters after a comma", QLocale(QLocale::English, QLocale::UnitedStates), "1,7x", "1,7", false, "1,7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedDefaultLocale scoped(c.locale);
        auto width = make(kFieldName_SizeWidth, "mm");
        auto viscosity = make(kFieldName_InkViscosity, "sec");
        auto* widthEdit = qobject_cast<QLineEdit*>(width->widget());
        auto* viscosityEdit = qobject_cast<QLineEdit*>(viscosity->widget());
        QTest::keyClicks(widthEdit, c.typed);
        QTest::keyClicks(viscosityEdit, c.typed);
        EXPECT_EQ(widthEdit->text().toStdString(), c.floatShows);
        // "0,12" is below the bottom of 1: typed, but not acceptable either.
        EXPECT_EQ(widthEdit->hasAcceptableInput(), c.floatTaken && std::string(c.typed) != "0.125");
        EXPECT_EQ(width->refusesText(), !c.floatTaken && std::string(c.typed) != "0.125");
        EXPECT_EQ(viscosityEdit->text().toStdString(), c.integerShows);
        EXPECT_FALSE(viscosityEdit->hasAcceptableInput());
        EXPECT_TRUE(viscosity->refusesText());
        // Leaving the field fixes nothing up.
        QTest::keyClick(viscosityEdit, Qt::Key_Return);
        viscosityEdit->clearFocus();
        EXPECT_EQ(viscosityEdit->text().toStdString(), c.integerShows);
    }
}

TEST_F(Editor, ShowValueFormatsByFractionLocale)
{
    auto width = make(kFieldName_SizeWidth, "mm");
    auto* edit = qobject_cast<QLineEdit*>(width->widget());
    const QString point = QLocale().decimalPoint();
    width->showValue(1234567.0f);
    EXPECT_EQ(edit->text(), "1.23457e+06");
    width->showValue(2.5f);
    EXPECT_EQ(edit->text(), "2" + point + "50");
    width->showValue(12345.678f);
    EXPECT_EQ(edit->text(), "12345" + point + "68");
    width->showValue(-0.5f);
    EXPECT_EQ(edit->text(), "-0" + point + "50");
    width->showValue(400.0f);
    EXPECT_EQ(edit->text(), "400");
    width->showValue(7);
    EXPECT_EQ(edit->text(), "7");
    {
        // An editor made and shown under one locale.
        ScopedDefaultLocale scoped(QLocale(QLocale::English, QLocale::UnitedStates));
        auto english = make(kFieldName_SizeWidth, "mm");
        english->showValue(2.5f);
        EXPECT_EQ(qobject_cast<QLineEdit*>(english->widget())->text(), "2.50");
    }
}
