#include <HalvornWizard/HVN_ParameterEditor.h>

#include <HalvornWizard/HVN_ParameterEditorDelegate.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Halvic.h>
#include <HalvornCore/HVN_Localization.h>

#include "DecimalSign.h"

#include <Kindovar/TypedValues.h>
#include <Scribbon/ErrorLogger.h>

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <climits>
#include <cmath>

namespace Halvic {

namespace {

bool equalsIgnoringCase(const std::string& text, const char* other)
{
    return QString::fromStdString(text).compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

void logMissing(const char* flag, const std::string& fieldName)
{
    Scribbon::ErrorLogger::instance()->infoPrint(std::string("Error getting ") + flag + " flag for " + fieldName + "\n");
}

// A number with a fraction is shown with two decimals in the default locale, without grouping.
bool hasFraction(float value) { return value - std::floor(value) > 0; }

QString twoDecimals(float value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<double>(value), 'f', 2);
}

// What a number field refuses: the locale's group separator and, in an integer field, every
// decimal mark (the point, the comma, the locale's own). A text holding one stays as typed, so
// that the operator sees it, but it is no acceptable input and is never read as a number:
// dropping the mark would make "1,75" the number 175.
QString refusedMarks(const QLocale& locale, bool integer)
{
    QString marks = locale.groupSeparator();
    if (integer)
        marks += QStringLiteral(".,") + locale.decimalPoint();
    return marks;
}

bool holdsAny(const QString& text, const QString& marks)
{
    for (const QChar mark : marks)
        if (text.contains(mark))
            return true;
    return false;
}

// A text with refused marks is held (intermediate) when the rest would be typed, refused like
// any other when not.
template <class Validator>
QValidator::State withRefusedMarks(const Validator& validator, QString& input, int& position, const QString& marks)
{
    if (!holdsAny(input, marks))
        return validator.Validator::validate(input, position);
    QString rest = input;
    for (const QChar mark : marks)
        rest.remove(mark);
    int restPosition = rest.size();
    return validator.Validator::validate(rest, restPosition) == QValidator::Invalid ? QValidator::Invalid
                                                                                   : QValidator::Intermediate;
}

// Whole numbers from 1 on. No fix-up: Qt's drops group separators, the hundredfold value again.
class IntegerValidator : public QIntValidator {
public:
    IntegerValidator(const QLocale& locale, QObject* parent)
        : QIntValidator(1, INT_MAX, parent), m_refused(refusedMarks(locale, true))
    {
        setLocale(locale);
    }
    State validate(QString& input, int& position) const override
    {
        return withRefusedMarks<QIntValidator>(*this, input, position, m_refused);
    }
    void fixup(QString&) const override {}

private:
    const QString m_refused;
};

// Numbers with two decimals in the validator's locale; where that locale's decimal sign is the
// comma, a typed point is taken as the decimal sign (the group separator stays refused).
class DecimalValidator : public QDoubleValidator {
public:
    DecimalValidator(const QLocale& locale, QObject* parent)
        : QDoubleValidator(1.0, 1000000000.0, 2, parent), m_refused(refusedMarks(locale, false))
    {
        setLocale(locale);
    }
    State validate(QString& input, int& position) const override
    {
        input = withPointAsDecimalSign(input, locale());
        return withRefusedMarks<QDoubleValidator>(*this, input, position, m_refused);
    }
    void fixup(QString&) const override {}

private:
    const QString m_refused;
};

// A text the field refuses is shown in red until it is mended.
const char* const kRefusedTextStyle = "QLineEdit { color: #c00000; }";

QWidget* withUnit(QWidget* widget, const std::string& unitText, QFormLayout* form, const QString& label)
{
    auto* box = new QHBoxLayout;
    box->addWidget(widget);
    box->addWidget(new QLabel(QString::fromStdString(unitText)));
    form->addRow(label, box);
    return widget;
}

}  // namespace

HVN_ParameterEditor::HVN_ParameterEditor(const std::string& fieldName, const std::string& unitText, QFormLayout* form,
                                         int maxLength, HVN_ParameterEditorDelegate* delegate)
    : m_delegate(delegate), m_fieldName(fieldName)
{
    XJ_TDict keyProperties;
    if (const auto& database = HVN_ApplicationContext::getPrintingConditionDatabase())
        database->getKeyProperties(fieldName, keyProperties);
    build(unitText, form, maxLength, keyProperties);
}

HVN_ParameterEditor::HVN_ParameterEditor(const std::string& fieldName, const std::string& unitText, QFormLayout* form,
                                         int maxLength, HVN_ParameterEditorDelegate* delegate,
                                         const XJ_TDict& keyProperties)
    : m_delegate(delegate), m_fieldName(fieldName)
{
    build(unitText, form, maxLength, keyProperties);
}

HVN_ParameterEditor::~HVN_ParameterEditor() = default;

HVN_ParameterEditor::KeyProperties HVN_ParameterEditor::readKeyProperties(const XJ_TDict& keyProperties,
                                                                          const std::string& fieldName)
{
    KeyProperties result;
    if (const auto* mandatory = XJ_TObject::DynamicCast<XJ_TBool>(keyProperties.get("Mandatory")))
        result.mandatory = mandatory->value();
    else
        logMissing("Mandatory", fieldName);
    if (const auto* fixed = XJ_TObject::DynamicCast<XJ_TBool>(keyProperties.get("Fixed")))
        result.fixed = fixed->value();
    else
        logMissing("Fixed", fieldName);
    if (const auto* type = XJ_TObject::DynamicCast<XJ_TString>(keyProperties.get("Type")))
        result.type = type->value();
    else
        logMissing("Type", fieldName);
    return result;
}

bool HVN_ParameterEditor::isNumericType(const std::string& type)
{
    return equalsIgnoringCase(type, "Float") || equalsIgnoringCase(type, "Integer");
}

void HVN_ParameterEditor::build(const std::string& unitText, QFormLayout* form, int maxLength,
                                const XJ_TDict& keyProperties)
{
    const QString label = rowLabel() + ":";
    m_wizardFieldName = "GenericEditorComp." + m_fieldName;
    const KeyProperties properties = readKeyProperties(keyProperties, m_fieldName);
    if (properties.mandatory)
        m_wizardFieldName += "*";
    m_fixed = properties.fixed;
    const bool numeric = isNumericType(properties.type);
    const bool isFloat = equalsIgnoringCase(properties.type, "Float");

    if (m_fixed) {
        auto* combo = new QComboBox;
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        // Kept before the first item arrives, so the change it fires already names the widget.
        m_widget = combo;
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &HVN_ParameterEditor::comboChangedSlot);
        QStringList values;
        if (const auto& database = HVN_ApplicationContext::getPrintingConditionDatabase())
            values = database->getKeyValues(m_fieldName);
        for (const QString& value : values) {
            const std::string key = "hvn." + m_fieldName + "." + value.toLatin1().toStdString();
            const std::string translated = translateKey(key);
            QString shown = value;
            if (translated != key) {
                shown = QString::fromStdString(translated);
            } else if (isFloat) {
                const float number = value.toFloat();
                if (hasFraction(number))
                    shown = twoDecimals(number);
            }
            combo->addItem(shown, value);
        }
        if (numeric)
            withUnit(combo, unitText, form, label);
        else
            form->addRow(label, combo);
        return;
    }

    auto* edit = new QLineEdit;
    m_widget = edit;
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    connect(edit, &QLineEdit::textChanged, this, &HVN_ParameterEditor::textChangedSlot);
    if (numeric) {
        QLocale locale;
        locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
        const bool integer = equalsIgnoringCase(properties.type, "Integer");
        m_refusedMarks = refusedMarks(locale, integer);
        if (integer)
            edit->setValidator(new IntegerValidator(locale, edit));
        else
            edit->setValidator(new DecimalValidator(locale, edit));
        connect(edit, &QLineEdit::textChanged, this, [this, edit] {
            const QString style = refusesText() ? QString::fromLatin1(kRefusedTextStyle) : QString();
            if (edit->styleSheet() != style)
                edit->setStyleSheet(style);
        });
        withUnit(edit, unitText, form, label);
    } else {
        form->addRow(label, edit);
    }
}

QString HVN_ParameterEditor::rowLabel() const
{
    return QString::fromStdString(translateKey("hvn.parameter." + m_fieldName));
}

bool HVN_ParameterEditor::refusesText() const
{
    auto* edit = qobject_cast<QLineEdit*>(m_widget);
    return edit && !m_refusedMarks.isEmpty() && holdsAny(edit->text(), m_refusedMarks);
}

std::string HVN_ParameterEditor::selectedValue() const
{
    if (auto* combo = qobject_cast<QComboBox*>(m_widget))
        return combo->currentData(Qt::UserRole).toString().toUtf8().toStdString();
    return {};
}

void HVN_ParameterEditor::showText(const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(m_widget)) {
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i, Qt::UserRole).toString() == text) {
                combo->setCurrentIndex(i);
                return;
            }
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_widget)) {
        edit->setText(text);
    }
}

void HVN_ParameterEditor::showValue(const std::string& value) { showText(QString::fromStdString(value)); }

void HVN_ParameterEditor::showValue(float value)
{
    const QString general = QString::number(static_cast<double>(value), 'g', 6);
    if (qobject_cast<QComboBox*>(m_widget))
        showText(general);
    else
        showText(hasFraction(value) ? twoDecimals(value) : general);
}

void HVN_ParameterEditor::showValue(int value) { showText(QString::number(value)); }

void HVN_ParameterEditor::textChangedSlot(const QString&)
{
    if (m_delegate)
        m_delegate->parameterChanged(m_widget);
}

void HVN_ParameterEditor::comboChangedSlot(int)
{
    if (m_delegate)
        m_delegate->parameterChanged(m_widget);
}

}  // namespace Halvic
