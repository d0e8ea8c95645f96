#include <HalvornWizard/HVNW_NameAndDescription.h>

#include <HalvornWizard/HVN_Wizard.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Halvic.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Bellimont/FieldNames.h>
#include <Scribbon/ErrorLogger.h>

#include <QAbstractButton>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <filesystem>
#include <map>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "WizardTexts.h"

namespace Halvic {

namespace {

namespace fs = std::filesystem;

const char* const kNameField = "mAdministrativeData.mName";
const char* const kDescriptionField = "mAdministrativeData.mDescription";

// The measurement folder of a name as getMeasurementsFolder forms it, without creating it;
// empty text without a curve data root.
std::string measurementFolderOf(const std::string& name)
{
    const std::string root = getMondavelRoot();
    if (root.empty())
        return std::string();
    return root + "measurements/" + sanitizeFileName(name) + "/";
}

fs::path withoutSlash(const std::string& folder) { return fs::path(folder.substr(0, folder.size() - 1)); }

void repoint(std::map<int, std::vector<std::string>>& lists, const std::string& from, const std::string& to)
{
    for (auto& entry : lists)
        for (std::string& path : entry.second)
            if (path.compare(0, from.size(), from) == 0)
                path = to + path.substr(from.size());
}

}  // namespace

HVNW_NameAndDescription::HVNW_NameAndDescription(HVN_PrintingCondition* record)
    : HVN_WizardStep(record), nameField(new QLineEdit(this)), descriptionField(new QTextEdit(this)),
      applicationLabel(new QLabel(this))
{
    contentLayout->addWidget(new QLabel(wizardText("hvn.stepdescription.Make_Printing_Condition")));

    auto* form = new QFormLayout;
    form->addItem(new QSpacerItem(50, 10, QSizePolicy::Expanding, QSizePolicy::Expanding));
    nameField->setMaxLength(kMaxNameLength);
    form->addRow(wizardLabelText("hvn.field.Printing_Condition_Name"), nameField);
    form->addRow(wizardLabelText("hvn.parameter.Application"), applicationLabel);
    connect(descriptionField, &QTextEdit::textChanged, this, &HVNW_NameAndDescription::onDescrTextChanged);
    form->addRow(wizardLabelText("hvn.field.Printing_Condition_Descriptions"), descriptionField);
    contentLayout->addLayout(form);

    registerField(QString(kNameField) + "*", nameField);
    registerField(kDescriptionField, descriptionField, "plainText");

    auto* title =
        new QLabel("<p><b><font color='#1e89fc' >" + wizardText("hvn.info.printing_condition") + "</b></p>");
    title->setContentsMargins(0, 0, 0, 10);
    sidePanelLayout->addWidget(title);
    auto* explanation = new QLabel(wizardText("hvn.info.printing_condition_explanation"));
    explanation->setWordWrap(true);
    explanation->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    explanation->setAlignment(Qt::AlignTop);
    sidePanelLayout->addWidget(explanation);
    sidePanelLayout->setAlignment(Qt::AlignTop);
    sidePanelLayout->setSizeConstraint(QLayout::SetMinimumSize);
    showSidePanel(true);
}

void HVNW_NameAndDescription::initializePage()
{
    makeStageHeader(CompletenessData(CompletenessData::NameAndDescription), std::string());
    nameField->setText(QString::fromStdString(record->name));
    descriptionField->setPlainText(QString::fromStdString(record->description));
    // The application the record stores, fixed on this page.
    applicationLabel->setText(fieldValueText(kFieldName_Application, record->application));
}

void HVNW_NameAndDescription::updateButtons()
{
    QWizard* owner = wizard();
    if (!owner)
        return;
    owner->button(QWizard::CustomButton2)->hide();
    QAbstractButton* saveAndQuit = owner->button(QWizard::CustomButton1);
    if (!isCompleted()) {
        saveAndQuit->setEnabled(!nameField->text().isEmpty());
        return;
    }
    nameField->setEnabled(false);
    descriptionField->setEnabled(false);
    saveAndQuit->setEnabled(false);
}

bool HVNW_NameAndDescription::isComplete() const
{
    const bool complete = !nameField->text().isEmpty();
    // A completed record is shown read-only: its Save and quit stays off.
    if (QWizard* owner = wizard())
        owner->button(QWizard::CustomButton1)->setEnabled(complete && !isCompleted());
    return complete;
}

void HVNW_NameAndDescription::onDescrTextChanged()
{
    const QString plain = descriptionField->toPlainText();
    if (plain.size() <= kMaxDescriptionLength)
        return;
    descriptionField->setPlainText(plain.left(kMaxDescriptionLength));
    QTextCursor cursor = descriptionField->textCursor();
    cursor.movePosition(QTextCursor::End);
    descriptionField->setTextCursor(cursor);
}

bool HVNW_NameAndDescription::processStep(bool, bool)
{
    const std::string newName = field(kNameField).toString().toStdString();
    if (newName != record->name) {
        const std::shared_ptr<HVN_Halvic>& database = HVN_ApplicationContext::getPrintingConditionDatabase();
        if (!database || !database->isValidPrintingConditionName(newName)) {
            showErrorMessage("hvn.invalid_pc_name", "hvn.possibly_duplicate", true);
            return false;
        }
    }
    const std::string oldName = record->name;
    const bool renamed = !oldName.empty() && oldName != newName;
    if (renamed && !moveMeasurementFolder(oldName, newName))
        return false;
    record->name = newName;
    record->description = field(kDescriptionField).toString().toStdString();
    if (renamed) {
        const std::string from = measurementFolderOf(oldName);
        const std::string to = measurementFolderOf(newName);
        if (!from.empty() && from != to) {
            repoint(record->toneMeasurementFiles, from, to);
            repoint(record->minDotMeasurementFiles, from, to);
            if (HVN_Wizard* owner = getWizard())
                owner->measurementFolderMoved(from, to);
        }
    }
    return true;
}

bool HVNW_NameAndDescription::moveMeasurementFolder(const std::string& oldName, const std::string& newName)
{
    const std::string from = measurementFolderOf(oldName);
    const std::string to = measurementFolderOf(newName);
    // Without a curve data root there is no folder; two names of one file-name form share it.
    if (from.empty() || from == to)
        return true;
    std::error_code status;
    if (!fs::is_directory(withoutSlash(from), status))
        return true;
    try {
        const fs::path target = withoutSlash(to);
        const fs::file_status kind = fs::symlink_status(target);
        if (fs::exists(kind)) {
            // Files of another record are never merged with this record's files.
            if (!fs::is_directory(kind) || !fs::is_empty(target))
                throw std::runtime_error("The folder " + target.string() + " is not empty");
            fs::remove(target);
        }
        fs::rename(withoutSlash(from), target);
    } catch (const std::exception& error) {
        Scribbon::ErrorLogger::instance()->infoStream()
            << "Error renaming measurement files folder: " << error.what() << std::endl;
        showErrorMessage("hvn.rename_measurement_folder_failed", error.what(), false);
        return false;
    }
    return true;
}

}  // namespace Halvic
