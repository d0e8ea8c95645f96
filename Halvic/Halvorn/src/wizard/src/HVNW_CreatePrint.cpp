#include <HalvornWizard/HVNW_CreatePrint.h>

#include <HalvornCore/HVN_InkSwatch.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "WizardTexts.h"

namespace Halvic {

HVNW_CreatePrint::HVNW_CreatePrint(HVN_PrintingCondition* record)
    : HVN_WizardStep(record)
{
    contentLayout->addWidget(new QLabel(wizardText("hvn.createprint.createPrint")));
    form = new QFormLayout;
    form->setContentsMargins(50, 10, 0, 10);
    press = new QLabel;
    inkRow = new QHBoxLayout;
    substrate = new QLabel;
    form->addRow(wizardText("hvn.createprint.Press") + ":", press);
    form->addRow(wizardText("hvn.report.ink") + ":", inkRow);
    form->addRow(wizardText("hvn.substrate") + ":", substrate);
    contentLayout->addLayout(form);
    contentLayout->addWidget(new QLabel(wizardText("hvn.createprint.checkPrint")));

    auto* heading = new QLabel(QString::fromStdString("<p><b><font color='#1e89fc' >" + translateKey("hvn.info.SOP") + "</b></p>"));
    heading->setTextFormat(Qt::RichText);
    sidePanelLayout->addWidget(heading);
    auto* procedure = new QLabel(wizardText("hvn.info.SOPDescription"));
    procedure->setWordWrap(true);
    procedure->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    sidePanelLayout->addWidget(procedure, 0, Qt::AlignTop);
    sidePanelLayout->setAlignment(Qt::AlignTop);
    showSidePanel(true);
}

void HVNW_CreatePrint::initializePage()
{
    makeStageHeader(CompletenessData(CompletenessData::CreatePrint), translateKey("hvn.createprint.title"));
    press->setText(wizardText(record->pressBrand));
    // Removing the row deletes its label and the previous ink row with its widgets.
    form->removeRow(1);
    inkRow = createInkSwatch(*record);
    form->insertRow(1, wizardText("hvn.report.ink") + ":", inkRow);
    substrate->setText(wizardText(record->substrateMaterial));
}

bool HVNW_CreatePrint::processStep(bool, bool) { return true; }

} // namespace Halvic
