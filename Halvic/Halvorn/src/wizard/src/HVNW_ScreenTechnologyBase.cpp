#include <HalvornWizard/HVNW_ScreenTechnologyBase.h>

#include <HalvornWizard/HVN_InfoDetails.h>
#include <HalvornWizard/HVN_RunWithProgress.h>
#include <HalvornWizard/HVN_ScreenCurvesJob.h>
#include <HalvornWizard/HVN_ScreenTechnologiesTable.h>
#include <HalvornWizard/HVN_ScreenTechnologiesTableModel.h>

#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QWizard>

#include "WizardTexts.h"

namespace Halvic {

namespace {

QLabel* sideLabel(const char* header, const char* description)
{
    auto* label = new QLabel(HVN_InfoDetails::header(header) + wizardText(description));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return label;
}

}  // namespace

HVNW_ScreenTechnologyBase::HVNW_ScreenTechnologyBase(HVN_PrintingCondition* record)
    : HVN_WizardStep(record)
{
    contentLayout->addWidget(new QLabel(wizardText("hvn.select_technology_descr")));
    table = new HVN_ScreenTechnologiesTable(record);
    connect(table, &QAbstractItemView::clicked, this, &HVNW_ScreenTechnologyBase::onTableClicked);
    contentLayout->addWidget(table);
    errorLabel = new QLabel;
    errorLabel->setWordWrap(true);
    contentLayout->addWidget(errorLabel);
    pressNextLabel = new QLabel(wizardText("hvn.select_technology.press_next"));
    contentLayout->addWidget(pressNextLabel);

    for (QLabel* label : {sideLabel("hvn.info.screen_name", "hvn.info.screen_name_description"),
                          sideLabel("hvn.info.dot_population", "hvn.info.dot_population_description")}) {
        connect(label, &QLabel::linkActivated, this, &HVNW_ScreenTechnologyBase::onLinkActivated);
        sidePanelLayout->addWidget(label);
    }
    sidePanelLayout->setAlignment(Qt::AlignTop);
    showSidePanel(true);
}

// The table is a child widget; Qt deletes it with the page.
HVNW_ScreenTechnologyBase::~HVNW_ScreenTechnologyBase() = default;

void HVNW_ScreenTechnologyBase::refreshTable()
{
    bool choosable = false;
    try {
        table->refresh();
        choosable = table->getModel()->getCurrentRow() >= 0;
    } catch (const HVN_Exception& e) {
        showErrorMessage("hvn." + e.getMessage(), e.getDetail(), false);
    } catch (...) {
        showErrorMessage("hvn.init_error", "hvn.error_missing_data", true);
    }
    // No row, or only rows whose tone value the transition cannot take.
    const char* reason = tableHasRows() && table->getModel()->hasRefusedRow() ? "hvn.mindot_above_transition"
                                                                               : "hvn.no_mindot";
    errorLabel->setText("<p><b><font color='#ff3333' >" + wizardText("hvn.invalid_mindot") + "</b></p>" +
                        wizardText(reason) + "<br>" + wizardText(noMinDotAdviceKey()));
    errorLabel->setVisible(!choosable);
    rowChoosable = choosable;
    showPressNext();
    emit completeChanged();
    if (QWizard* owner = wizard())
        if (QAbstractButton* next = owner->button(QWizard::NextButton))
            next->setEnabled(isComplete());
}

void HVNW_ScreenTechnologyBase::showPressNext()
{
    pressNextLabel->setVisible(rowChoosable || !tableHasRows() || isInspecting());
}

bool HVNW_ScreenTechnologyBase::tableHasRows() const { return table->getModel()->rowCount() > 0; }

bool HVNW_ScreenTechnologyBase::isComplete() const
{
    return tableHasRows() && table->selectionModel() && table->selectionModel()->hasSelection();
}

void HVNW_ScreenTechnologyBase::updateButtons()
{
    // Save and quit comes back after the min-dot pages, which switch it off.
    HVN_WizardStep::updateButtons();
    table->setFocus(Qt::OtherFocusReason);
}

void HVNW_ScreenTechnologyBase::onTableClicked(const QModelIndex&)
{
    const std::string name = table->selectedTechnologyName();
    const int index = record->indexSelectedForLinearizing;
    if (!name.empty() && index >= 0 && index < static_cast<int>(record->inkLinearizations.size()))
        record->inkLinearizations[static_cast<std::size_t>(index)].setScreenTechnology(
            name, table->selectedDotPopulation(), static_cast<int>(table->selectedMinDot()), table->selectedToneValue());
    emit completeChanged();
}

void HVNW_ScreenTechnologyBase::onLinkActivated(const QString& link)
{
    const std::string target = link.toUtf8().toStdString();
    if (target != "#rm_screenname" && target != "#rm_dotpopulation")
        return;
    std::string animation;
    HVN_InfoDetails::open(HVN_InfoDetails::linkText(target, animation), animation);
}

bool HVNW_ScreenTechnologyBase::createScreenCurves(int stageStep)
{
    try {
        QMessageBox question(QMessageBox::Question, QString(),
                             wizardText("hvn.screen_curve_creation_description"),
                             QMessageBox::Yes | QMessageBox::No);
        question.setInformativeText(wizardText("hvn.screen_curve_creation_question"));
        question.setDefaultButton(QMessageBox::No);
        if (question.exec() != QMessageBox::Yes)
            return false;

        std::string detail;
        HVN_PrintingCondition* target = record;
        const std::string result =
            runWithProgress(this, translateKey("hvn.printing_conditions_tool"), translateKey("hvn.screen_curve_creating"),
                            [target, stageStep, &detail] { return createScreenCurvesJob(target, stageStep, &detail); },
                            nullptr, 1000);
        if (!result.empty()) {
            showErrorMessage(result, detail, false);
            return false;
        }
        return true;
    } catch (const HVN_Exception& e) {
        showErrorMessage("hvn." + e.getMessage(), e.getDetail(), false);
    } catch (...) {
        showErrorMessage("hvn.scr_error", "hvn.cannot_retrieve_screen_parameters", true);
    }
    return false;
}

}  // namespace Halvic
