// Parameters: unit texts, and what setValue stores from a line edit and from a combo box.
#include "ServerFixture.h"

#include <HalvornWizard/HVN_ParameterEditor.h>
#include <HalvornWizard/PCFloatParameter.h>
#include <HalvornWizard/PCIntegerParameter.h>
#include <HalvornWizard/PCStringParameter.h>

#include <Bellimont/FieldNames.h>

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Halvic;
using namespace HalvornTest;

TEST(UnitDisplayName, TextsOfTheUnitsAndNothingOutsideThem)
{
    const char* const expected[] = {"m",    "cm",       "mm",  "um",     "inches", "m/min", "m/s",
                                    "mm/s", "inches/s", "psi", "pascal", "bar",    "ppmm",  "ppi",
                                    "lpi",  "Watt",     "sec", "Shore A", "dE",    "\xC2\xB0", "BCM"};
    for (int unit = 0; unit <= 20; ++unit)
        EXPECT_EQ(unitDisplayName(static_cast<Units::Unit>(unit)), expected[unit]) << unit;
    EXPECT_EQ(unitDisplayName(Units::Degree), std::string("\xC2\xB0"));
    EXPECT_EQ(unitDisplayName(Units::Degree).size(), 2u);
    for (int unit : {21, -1, 100})
        EXPECT_EQ(unitDisplayName(static_cast<Units::Unit>(unit)), "") << unit;
}

namespace {

// Line edits: a width in mm (edited in mm and in cm), a viscosity and a press type; combo
// boxes: a speed and a ruling whose server values are the cases.
const char* const kCatalogue = R"(
  "SizeWidth": {"Type": "Float"},
  "InkViscosity": {"Type": "Integer"},
  "PressType": {"Type": "String"},
  "PrintingSpeed": {"Type": "Float", "Fixed": true,
                    "Values": ["2.50", "12abc", " 7", "abc", "nan", "inf", "1e50", "-0.25"]},
  "ScreenRuling": {"Type": "Integer", "Fixed": true,
                   "Values": ["2.50", "12abc", " 7", "abc", "nan", "99999999999", "-3"]}
)";

class SetValue : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        serve(kCatalogue);
        form = new QFormLayout(&widget);
    }

    QWidget widget;
    QFormLayout* form = nullptr;
};

struct LocaleCase {
    const char* name;
    QLocale locale;
};

const LocaleCase kLocales[] = {{"en_US", QLocale(QLocale::English, QLocale::UnitedStates)},
                               {"de_DE", QLocale(QLocale::German, QLocale::Germany)},
                               {"fr_FR", QLocale(QLocale::French, QLocale::France)}};

}  // namespace

TEST_F(SetValue, LineEditTextsInEveryLocaleTakeThePointAndTheCommaAsDecimalMark)
{
    for (const LocaleCase& locale : kLocales) {
        SCOPED_TRACE(locale.name);
        ScopedDefaultLocale scoped(locale.locale);
        float widthMm = -1.0f;
        float widthInCm = -1.0f;
        int viscosity = -1;
        std::string pressType = "old";
        auto mm = PCFloatParameter::create(&widthMm, kFieldName_SizeWidth, form, Units::Millimeter, nullptr);
        auto cm = PCFloatParameter::create(&widthInCm, kFieldName_SizeWidth, form, Units::Centimeter, nullptr);
        auto integer = PCIntegerParameter::create(&viscosity, kFieldName_InkViscosity, form, Units::Second, nullptr);
        auto text = PCStringParameter::create(&pressType, kFieldName_PressType, form, 64, nullptr);

        const struct {
            const char* shown;
            float value;
        } cases[] = {{"1,5", 1.5f}, {"1.5", 1.5f}, {"", 0.0f}, {"12", 12.0f}, {"abc", 0.0f}, {"nan", 0.0f}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.shown);
            mm->setValue(QVariant(QString(c.shown)));
            EXPECT_EQ(widthMm, c.value);
            // The value is read in the user unit: 1.5 cm are 15 mm.
            cm->setValue(QVariant(QString(c.shown)));
            EXPECT_FLOAT_EQ(widthInCm, c.value * 10.0f);
        }
        integer->setValue(QVariant(QString("")));
        EXPECT_EQ(viscosity, 0);
        integer->setValue(QVariant(QString("25")));
        EXPECT_EQ(viscosity, 25);
        text->setValue(QVariant(QString("")));
        EXPECT_EQ(pressType, "");
        text->setValue(QVariant(QString("Mark \xC3\x9C")));
        EXPECT_EQ(pressType, "Mark \xC3\x9C");
    }
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SetValue, ComboDataIsReadInTheCLocaleWhateverTheDefaultLocale)
{
    for (const LocaleCase& locale : kLocales) {
        SCOPED_TRACE(locale.name);
        ScopedDefaultLocale scoped(locale.locale);
        float speed = 0.0f;
        int ruling = 0;
        auto floatParameter = PCFloatParameter::create(&speed, kFieldName_PrintingSpeed, form, Units::MeterPerMinute, nullptr);
        auto intParameter = PCIntegerParameter::create(&ruling, kFieldName_ScreenRuling, form, Units::LinesPerInch, nullptr);
        auto* speedBox = qobject_cast<QComboBox*>(floatParameter->editor()->widget());
        auto* rulingBox = qobject_cast<QComboBox*>(intParameter->editor()->widget());
        ASSERT_NE(speedBox, nullptr);
        ASSERT_NE(rulingBox, nullptr);

        // Index, then the stored value; NaN marks "keeps the old value, one log line".
        const float keep = NAN;
        const struct {
            int index;
            float value;
        } floatCases[] = {{0, 2.5f}, {1, 12.0f}, {2, 7.0f}, {3, keep}, {4, keep}, {5, keep}, {6, keep}, {7, -0.25f}};
        for (const auto& c : floatCases) {
            SCOPED_TRACE(speedBox->itemData(c.index).toString().toStdString());
            speed = 42.0f;
            logLines.clear();
            speedBox->setCurrentIndex(c.index);
            // The argument is not used for a combo box.
            floatParameter->setValue(QVariant(QString("99")));
            if (std::isnan(c.value)) {
                EXPECT_EQ(speed, 42.0f);
                ASSERT_EQ(logLines.size(), 1u);
                EXPECT_NE(logLines[0].find("PrintingSpeed"), std::string::npos) << logLines[0];
                EXPECT_EQ(logLines[0].back(), '\n');
            } else {
                EXPECT_EQ(speed, c.value);
                EXPECT_TRUE(logLines.empty());
            }
        }
        const struct {
            int index;
            std::optional<int> value;
        } intCases[] = {{0, 2}, {1, 12}, {2, 7}, {3, std::nullopt}, {4, std::nullopt}, {5, std::nullopt}, {6, -3}};
        for (const auto& c : intCases) {
            SCOPED_TRACE(rulingBox->itemData(c.index).toString().toStdString());
            ruling = 42;
            logLines.clear();
            rulingBox->setCurrentIndex(c.index);
            intParameter->setValue(QVariant(QString("99")));
            if (!c.value) {
                EXPECT_EQ(ruling, 42);
                ASSERT_EQ(logLines.size(), 1u);
                EXPECT_NE(logLines[0].find("ScreenRuling"), std::string::npos) << logLines[0];
            } else {
                EXPECT_EQ(ruling, *c.value);
                EXPECT_TRUE(logLines.empty());
            }
        }
    }
}

TEST_F(SetValue, CreateAddsRowsInOrderAndRefreshShowsTheFieldInTheUserUnit)
{
    ScopedDefaultLocale scoped(QLocale(QLocale::English, QLocale::UnitedStates));
    float width = 25.0f; // mm
    int viscosity = 18;
    std::string pressType = "Offset 5";
    auto a = PCStringParameter::create(&pressType, kFieldName_PressType, form, 64, nullptr);
    auto b = PCFloatParameter::create(&width, kFieldName_SizeWidth, form, Units::Centimeter, nullptr);
    auto c = PCIntegerParameter::create(&viscosity, kFieldName_InkViscosity, form, Units::Second, nullptr);
    ASSERT_EQ(form->rowCount(), 3);
    EXPECT_EQ(form->itemAt(0, QFormLayout::FieldRole)->widget(), a->editor()->widget());
    auto* pressEdit = qobject_cast<QLineEdit*>(a->editor()->widget());
    auto* widthEdit = qobject_cast<QLineEdit*>(b->editor()->widget());
    auto* viscosityEdit = qobject_cast<QLineEdit*>(c->editor()->widget());
    ASSERT_TRUE(pressEdit && widthEdit && viscosityEdit);
    EXPECT_EQ(pressEdit->maxLength(), 64);
    EXPECT_EQ(widthEdit->maxLength(), QLineEdit().maxLength());
    for (auto& parameter : {a, b, c})
        parameter->refreshEditor();
    EXPECT_EQ(pressEdit->text(), "Offset 5");
    EXPECT_EQ(widthEdit->text(), "2.50"); // 25 mm in cm
    EXPECT_EQ(viscosityEdit->text(), "18");
    // Shown and read back, a float is rounded to two decimals in the user unit.
    width = 12.345f;
    b->refreshEditor();
    EXPECT_EQ(widthEdit->text(), "1.23");
    b->setValue(widthEdit->text());
    EXPECT_FLOAT_EQ(width, 12.3f);
}
