#include <HalvornWizard/HVNW_Report.h>

#include <HalvornWizard/HVN_InksTable.h>
#include <HalvornWizard/HVN_Wizard.h>

#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWizard>

namespace Halvic {

namespace {

void enableButton(QWizard* owner, int which, bool enabled)
{
    if (owner)
        if (QAbstractButton* button = owner->button(static_cast<QWizard::WizardButton>(which)))
            button->setEnabled(enabled);
}

}  // namespace

HVNW_Report::HVNW_Report(HVN_PrintingCondition* record)
    : HVN_WizardStep(record), table(new HVN_InksTable(record))
{
    contentLayout->addWidget(new QLabel(QString::fromStdString(translateKey("hvn.report_descr"))));
    contentLayout->addWidget(table);
    curveSetBox = new QGroupBox;
    auto* row = new QHBoxLayout(curveSetBox);
    row->addWidget(new QLabel(QString::fromStdString(translateKey("hvn.curveset") + ":")));
    curveSetName = new QLabel;
    row->addWidget(curveSetName);
    row->addStretch();
    contentLayout->addWidget(curveSetBox);
    contentLayout->addStretch();
}

HVNW_Report::~HVNW_Report() { delete table; }

void HVNW_Report::initializePage()
{
    table->refresh();
    table->setEnabled(false);
    if (record->curveSet)
        curveSetName->setText(QString::fromStdString(record->curveSet->getName()));
    makeStageHeader(CompletenessData(CompletenessData::Completed), translateKey("hvn.report"));
}

void HVNW_Report::updateButtons()
{
    QWizard* owner = wizard();
    if (isCompleted()) {
        enableButton(owner, HVN_Wizard::SaveAndQuitButton, false);
    } else {
        enableButton(owner, HVN_Wizard::SaveAndQuitButton, true);
        enableButton(owner, QWizard::CancelButton, false);
    }
    enableButton(owner, HVN_Wizard::OwnBackButton,
                 record->completenessData.stageStep() == CompletenessData::Completed);
}

bool HVNW_Report::processStep(bool, bool)
{
    enableButton(wizard(), QWizard::CancelButton, true);
    return true;
}

}  // namespace Halvic
