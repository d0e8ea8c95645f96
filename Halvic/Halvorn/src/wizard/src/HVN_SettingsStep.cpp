#include <HalvornWizard/HVN_SettingsStep.h>

#include <HalvornWizard/HVN_ParameterEditor.h>
#include <HalvornWizard/PCEditableParameter.h>

#include <HalvornCore/HVN_Localization.h>

#include <QAbstractButton>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QVariant>
#include <QWizard>

namespace Halvic {

namespace {

QString withoutMandatoryMark(const std::string& name)
{
    QString field = QString::fromStdString(name);
    if (field.endsWith('*'))
        field.chop(1);
    return field;
}

}  // namespace

HVN_SettingsStep::HVN_SettingsStep(HVN_PrintingCondition* record, const char* descriptionKey)
    : HVN_WizardStep(record), sections(new QHBoxLayout)
{
    auto* description = new QLabel(QString::fromStdString(translateKey(descriptionKey)));
    description->setContentsMargins(0, 0, 0, 20);
    contentLayout->addWidget(description);
    contentLayout->addLayout(sections);
}

HVN_SettingsStep::~HVN_SettingsStep() = default;

void HVN_SettingsStep::addSection(const char* titleKey, QFormLayout* form)
{
    auto* box = new QVBoxLayout;
    addDescription(box, titleKey, form);
    box->setContentsMargins(20, 20, 20, 20);
    sections->addLayout(box);
}

bool HVN_SettingsStep::isComplete() const { return HVN_WizardStep::isComplete() && !anyRefusesText(params); }

void HVN_SettingsStep::registerParameterFields()
{
    for (const auto& parameter : params) {
        QWidget* widget = parameter->editor()->widget();
        registerField(QString::fromStdString(parameter->editor()->wizardFieldName()), widget);
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            connect(edit, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    }
}

void HVN_SettingsStep::initializeSettings(int stageStep, const char* titleKey)
{
    makeStageHeader(CompletenessData(stageStep), translateKey(titleKey));
    for (const auto& parameter : params)
        parameter->refreshEditor();
}

void HVN_SettingsStep::updateSettingsButtons(const std::vector<QWidget*>& extraWidgets)
{
    QWizard* owner = wizard();
    if (!owner)
        return;
    QAbstractButton* saveAndQuit = owner->button(QWizard::CustomButton1);
    if (!isCompleted()) {
        saveAndQuit->setEnabled(true);
        return;
    }
    for (const auto& parameter : params)
        parameter->editor()->widget()->setEnabled(false);
    for (QWidget* widget : extraWidgets)
        widget->setEnabled(false);
    saveAndQuit->setEnabled(false);
}

bool HVN_SettingsStep::storeParameters()
{
    for (const auto& parameter : params) {
        if (!parameter->editor()->refusesText())
            continue;
        // Next stays off while a field is red; Save and quit says which field keeps the page.
        if (isSavingAndQuitting())
            showErrorMessage(QString::fromStdString(translateKey("hvn.field_value_refused"))
                                 .arg(parameter->editor()->rowLabel())
                                 .toStdString(),
                             std::string(), false);
        return false;
    }
    for (const auto& parameter : params)
        parameter->setValue(field(withoutMandatoryMark(parameter->editor()->wizardFieldName())));
    return true;
}

}  // namespace Halvic
