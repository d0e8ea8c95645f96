// The stand-in wizard: one page naming the record; OK keeps it as saved, Cancel as unsaved.
#include <HalvornCore/HVN_StandInWizard.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWizardPage>

namespace Halvic {

std::string HVN_StandInWizard::titleKey(int stageStep, int mode)
{
    if (stageStep == CompletenessData::Completed)
        return "hvn.view_printing_condition";
    return mode == kWizardExistingRecord ? "hvn.make_printing_condition_continue" : "hvn.make_printing_condition";
}

HVN_StandInWizard::HVN_StandInWizard(HVN_PrintingCondition* printingCondition, int mode)
    : printingCondition(printingCondition)
{
    setWindowTitle(QString::fromUtf8(
        translateKey(titleKey(printingCondition->completenessData.stageStep(), mode)).c_str()));
    auto* page = new QWizardPage;
    auto* layout = new QVBoxLayout(page);
    nameEdit = new QLineEdit(QString::fromUtf8(printingCondition->name.c_str()), page);
    nameEdit->setObjectName("StandInWizard_mNameEdit");
    nameEdit->setMaxLength(128);
    layout->addWidget(new QLabel(QString::fromUtf8(translateKey("hvn.duplicate_printing_condition.new").c_str()), page));
    layout->addWidget(nameEdit);
    addPage(page);
}

HVN_StandInWizard::~HVN_StandInWizard() = default;

int HVN_StandInWizard::exec() { return QWizard::exec(); }

int HVN_StandInWizard::isUnsaved() { return unsaved ? 1 : 0; }

void HVN_StandInWizard::deleteMeasurementFiles()
{
    for (const auto& entry : toneFiles)
        deleteFile(entry.second);
    for (const auto& entry : minDotFiles)
        deleteFile(entry.second);
}

void HVN_StandInWizard::done(int result)
{
    // Finishing saves only a record that has a name.
    if (result == QDialog::Accepted) {
        printingCondition->name = nameEdit->text().toUtf8().toStdString();
        if (!printingCondition->name.empty())
            unsaved = false;
    }
    QWizard::done(result);
}

}  // namespace Halvic
