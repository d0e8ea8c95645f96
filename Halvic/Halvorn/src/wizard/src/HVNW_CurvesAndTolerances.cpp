#include <HalvornWizard/HVNW_CurvesAndTolerances.h>

#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWizard>

#include <exception>
#include <filesystem>
#include <memory>

#include "WizardTexts.h"

namespace Halvic {

HVNW_CurvesAndTolerances::HVNW_CurvesAndTolerances(HVN_PrintingCondition* record)
    : HVN_WizardStep(record), templateCombo(new QComboBox), descriptionLabel(new QLabel)
{
    std::vector<std::string> names;
    listCurveSets(names, fileNames);

    auto* description = new QLabel(wizardText("hvn.stepdescription.Curves_Tolerances"));
    description->setContentsMargins(0, 0, 0, 20);
    contentLayout->addWidget(description);

    auto* row = new QHBoxLayout;
    auto* column = new QVBoxLayout;
    column->setAlignment(Qt::AlignTop);
    auto* form = new QFormLayout;
    form->addRow(wizardText("hvn.parameter.Template_Curve") + ":", templateCombo);
    column->addLayout(form);
    row->addLayout(column);
    row->addStretch();
    contentLayout->addLayout(row);
    contentLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));

    descriptionLabel->setWordWrap(true);
    descriptionLabel->setStyleSheet("QLabel { background-color : rgb(240, 240, 240) ; padding: 15px 15px 15px 15px; }");
    descriptionLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    contentLayout->addWidget(descriptionLabel);
    contentLayout->addWidget(new QLabel(wizardText("hvn.specify_curves_and_tolerances.next")));

    for (std::size_t i = 0; i < names.size(); ++i)
        templateCombo->addItem(utf8Text(names[i]), utf8Text(fileNames[i]));
    connect(templateCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HVNW_CurvesAndTolerances::updateInfo);

    auto* info = new QLabel(wizardText("hvn.specify_curves_and_tolerances.info_pane"));
    info->setWordWrap(true);
    sidePanelLayout->addWidget(info);
    sidePanelLayout->addStretch();
    sidePanelLayout->setAlignment(Qt::AlignTop);
    showSidePanel(true);
}

HVNW_CurvesAndTolerances::~HVNW_CurvesAndTolerances() = default;

std::string HVNW_CurvesAndTolerances::curveSetsFolder() { return getResourcesFolder() + "curvesets/"; }

void HVNW_CurvesAndTolerances::listCurveSets(std::vector<std::string>& names, std::vector<std::string>& fileNames)
{
    // A missing resources folder leaves no folder to list at all.
    if (getResourcesFolder().empty())
        return;
    std::vector<std::string> entries;
    listFolderEntries(curveSetsFolder(), entries);
    for (const std::string& entry : entries) {
        names.push_back(std::filesystem::u8path(entry).stem().u8string());
        fileNames.push_back(entry);
    }
}

void HVNW_CurvesAndTolerances::initializePage()
{
    makeStageHeader(CompletenessData(CompletenessData::CurvesAndTolerances),
                    translateKey("hvn.specify_curves_and_tolerances"));
    for (std::size_t i = 0; i < fileNames.size(); ++i)
        if (fileNames[i] == record->curveSetTemplateName) {
            templateCombo->setCurrentIndex(static_cast<int>(i));
            break;
        }
}

void HVNW_CurvesAndTolerances::updateButtons()
{
    QWizard* owner = wizard();
    if (!owner)
        return;
    QAbstractButton* saveAndQuit = owner->button(QWizard::CustomButton1);
    if (isCompleted()) {
        templateCombo->setEnabled(false);
        saveAndQuit->setEnabled(false);
    } else {
        saveAndQuit->setEnabled(true);
    }
}

void HVNW_CurvesAndTolerances::updateInfo(int)
{
    const std::string heading = translateKey("hvn.specify_curves_and_tolerances.printing_standard_description") +
                                " '" + templateCombo->currentText().toStdString() + "'";
    const std::string fileName = templateCombo->currentData(Qt::UserRole).toString().toStdString();
    std::string info;
    {
        CorvaneCalculator::CErrorHandler handler(0);
        CorvaneCalculator::CVCALC_CCVCurveSet preview(handler);
        preview.LoadCurveSetFile(curveSetsFolder() + fileName);
        info = preview.GetSetupInfo(heading);
    }
    descriptionLabel->setText(utf8Text(info));
    descriptionLabel->adjustSize();
    contentLayout->invalidate();
    contentLayout->update();
}

bool HVNW_CurvesAndTolerances::processStep(bool resuming, bool)
{
    if (resuming)
        return true;
    const std::string chosen = templateCombo->currentData(Qt::UserRole).toString().toStdString();
    const bool pastThisStep = record->completenessData.stageStep() > CompletenessData::CurvesAndTolerances;
    if (pastThisStep && chosen == record->curveSetTemplateName)
        return true;
    const std::string curveSetName = makeCurveSetName(record->name);
    try {
        std::shared_ptr<HVN_CurveSet> made(HVN_CurveSet::create(curveSetName, chosen, nullptr));
        if (!record->inkSetName.empty())
            made->updateCurveSetFromInkset(record->inkSetName);
        // Another template past this step: the steps after this one must be done again.
        if (pastThisStep)
            storeStageStep();
        record->curveSetTemplateName = chosen;
        record->curveSetName = curveSetName;
        record->curveSet = std::move(made);
        return true;
    } catch (const HVN_Exception& error) {
        showErrorMessage("hvn." + error.getMessage(), error.getDetail(), false);
    } catch (const std::exception& error) {
        showErrorMessage("hvn.failed_to_create_curveset", error.what(), false);
    }
    return false;
}

} // namespace Halvic
