#include <HalvornWizard/HVNW_CreatePlate.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "WizardTexts.h"

namespace Halvic {

namespace {

QLabel* heading(const char* key)
{
    auto* label = new QLabel(QString::fromStdString("<p><b><font color='#1e89fc' >" + translateKey(key) + "</b></p>"));
    label->setTextFormat(Qt::RichText);
    return label;
}

}  // namespace

HVNW_CreatePlate::HVNW_CreatePlate(HVN_PrintingCondition* record)
    : HVN_WizardStep(record)
{
    auto* savedFiles = new QLabel(wizardText("hvn.createplate.savedFiles"));
    savedFiles->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    contentLayout->addWidget(savedFiles);
    savedFile = new QLabel;
    savedFile->setContentsMargins(50, 10, 0, 10);
    contentLayout->addWidget(savedFile);
    contentLayout->addWidget(new QLabel(wizardText("hvn.createplate.createPlate")));
    auto* form = new QFormLayout;
    form->setContentsMargins(50, 10, 0, 10);
    imager = new QLabel;
    plateType = new QLabel;
    form->addRow(wizardText("hvn.createplate.imager") + ":", imager);
    form->addRow(wizardText("hvn.parameter.PlateMaking_PlateType") + ":", plateType);
    contentLayout->addLayout(form);
    contentLayout->addWidget(new QLabel(wizardText("hvn.createplate.createPrint")));

    sidePanelLayout->addWidget(heading("hvn.info.YouNeed"));
    auto* picture = new QLabel;
    const std::string glass = getResourceFilePath("Magnifier_Glass.png");
    if (!glass.empty())
        picture->setPixmap(QPixmap(QString::fromStdString(glass)).scaled(64, 64, Qt::KeepAspectRatio, Qt::FastTransformation));
    sidePanelLayout->addWidget(picture, 0, Qt::AlignTop);
    auto* magnifier = new QLabel(wizardText("hvn.info.magnifierGlass"));
    magnifier->setWordWrap(true);
    magnifier->setContentsMargins(0, 0, 0, 20);
    sidePanelLayout->addWidget(magnifier, 0, Qt::AlignTop);
    sidePanelLayout->addWidget(heading("hvn.info.SOP"), 0, Qt::AlignTop);
    auto* procedure = new QLabel(wizardText("hvn.info.SOPDescription"));
    procedure->setWordWrap(true);
    procedure->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    sidePanelLayout->addWidget(procedure, 0, Qt::AlignTop);
    sidePanelLayout->setAlignment(Qt::AlignTop);
    showSidePanel(true);
}

void HVNW_CreatePlate::initializePage()
{
    makeStageHeader(CompletenessData(CompletenessData::CreatePlate), translateKey("hvn.createplate.title"));
    // An index that names no entry leaves the label as it is.
    const int index = record->indexSelectedForLinearizing;
    if (index >= 0 && static_cast<std::size_t>(index) < record->inkLinearizations.size()) {
        const std::string job =
            record->inkLinearizations[static_cast<std::size_t>(index)].getMatchingCondition().calibrationJob;
        savedFile->setText(QString::fromUtf8((job + ".len").c_str()));
    }
    imager->setText(wizardText(record->imagingDevice));
    plateType->setText(wizardText(record->plateType));
}

bool HVNW_CreatePlate::processStep(bool, bool) { return true; }

}  // namespace Halvic
