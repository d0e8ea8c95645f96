#include <HalvornWizard/HVNW_CreatePrint.h>

#include <HalvornCore/HVN_InkSwatch.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Halvic {

namespace {

QString text(const std::string& key) { return QString::fromStdString(translateKey(key)); }

}  // namespace

HVNW_CreatePrint::HVNW_CreatePrint(HVN_PrintingCondition* record)
    : HVN_WizardStep(record)
{
    contentLayout->addWidget(new QLabel(text("hvn.createprint.createPrint")));
    form = new QFormLayout;
    form->setContentsMargins(50, 10, 0, 10);
    press = new QLabel;
    inkRow = new QHBoxLayout;
    substrate = new QLabel;
    form->addRow(text("hvn.createprint.Press") + ":", press);
    form->addRow(text("hvn.report.ink") + ":", inkRow);
    form->addRow(text("hvn.substrate") + ":", substrate);
    contentLayout->addLayout(form);
    contentLayout->addWidget(new QLabel(text("hvn.createprint.checkPrint")));

    auto* heading = new QLabel(QString::fromStdString("<p><b><font color='#1e89fc' >" + translateKey("hvn.info.SOP") + "</b></p>"));
    heading->setTextFormat(Qt::RichText);
    sidePanelLayout->addWidget(heading);
    auto* procedure = new QLabel(text("hvn.info.SOPDescription"));
    procedure->setWordWrap(true);
    procedure->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    sidePanelLayout->addWidget(procedure, 0, Qt::AlignTop);
    sidePanelLayout->setAlignment(Qt::AlignTop);
    showSidePanel(true);
}

void HVNW_CreatePrint::initializePage()
{
    makeStageHeader(CompletenessData(CompletenessData::CreatePrint), translateKey("hvn.createprint.title"));
    press->setText(text(record->pressBrand));
    // Removing the row deletes its label and the previous ink row with its widgets.
    form->removeRow(1);
    inkRow = createInkSwatch(*record);
    form->insertRow(1, text("hvn.report.ink") + ":", inkRow);
    substrate->setText(text(record->substrateMaterial));
}

bool HVNW_CreatePrint::processStep(bool, bool) { return true; }

}  // namespace Halvic
