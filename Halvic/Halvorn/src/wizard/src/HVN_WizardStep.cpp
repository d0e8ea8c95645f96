#include <HalvornWizard/HVN_WizardStep.h>

#include <HalvornWizard/HVN_Wizard.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Halvic {

HVN_CopyChoice::~HVN_CopyChoice() = default;

HVN_WizardStep::HVN_WizardStep(HVN_PrintingCondition* record)
    : record(record)
{
    buildPageFrame();
    adjustSize();
}

HVN_WizardStep::~HVN_WizardStep() = default;

void HVN_WizardStep::buildPageFrame()
{
    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(10, 10, 10, 10);
    outer->setAlignment(Qt::AlignLeft);
    outer->addLayout(new QGridLayout);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 10, 0, 0);
    outer->addLayout(row);

    contentLayout = new QVBoxLayout;
    contentLayout->setContentsMargins(0, 0, 20, 0);
    contentLayout->setAlignment(Qt::AlignTop);
    row->addLayout(contentLayout);
    setLayout(outer);

    auto* frame = new QFrame(this);
    sidePanelLayout = new QVBoxLayout(frame);
    sidePanelLayout->setContentsMargins(10, 10, 10, 10);
    frame->setMinimumWidth(300);
    frame->setMaximumWidth(300);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Plain);
    frame->setStyleSheet("* { background-color: rgb(240, 240, 240); }");

    sidePanel = new QWidget(this);
    auto* panelRow = new QHBoxLayout(sidePanel);
    panelRow->addWidget(frame);
    row->addWidget(sidePanel, 0, Qt::AlignRight);
    sidePanel->hide();
}

HVN_Wizard* HVN_WizardStep::getWizard() const { return dynamic_cast<HVN_Wizard*>(wizard()); }

bool HVN_WizardStep::validatePage()
{
    HVN_Wizard* owner = getWizard();
    return processStep(owner && owner->resuming, false);
}

bool HVN_WizardStep::isStepRequired() { return true; }

void HVN_WizardStep::updateButtons()
{
    if (QWizard* owner = wizard())
        if (QAbstractButton* saveAndQuit = owner->button(QWizard::CustomButton1))
            saveAndQuit->setEnabled(!isCompleted());
}

void HVN_WizardStep::onTableDataChanged() {}

std::string HVN_WizardStep::stageTitle(int stage, const std::string& text)
{
    static const char* const headers[] = {"hvn.collect_settings", "hvn.linearize_screen",
                                          "hvn.create_printing_condition", "hvn.check_and_refine"};
    std::string title;
    if (stage >= 1 && stage <= 4)
        title = translateKey(headers[stage - 1]);
    if (!text.empty()) {
        if (!title.empty())
            title += " - ";
        title += text;
    }
    return title;
}

void HVN_WizardStep::makeStageHeader(const CompletenessData& value, const std::string& text)
{
    completeness = value;
    setTitle(QString::fromStdString(stageTitle(value.stage(), text)));
}

void HVN_WizardStep::addDescription(QBoxLayout* box, const std::string& key, QLayout* layout)
{
    if (!key.empty()) {
        auto* label = new QLabel(QString::fromStdString("<p><b><font color='#1e89fc' >" + translateKey(key) + "</b></p>"));
        label->setTextFormat(Qt::RichText);
        label->setContentsMargins(0, 0, 0, 10);
        box->addWidget(label);
    }
    if (layout)
        box->addLayout(layout);
    box->setAlignment(Qt::AlignTop);
}

void HVN_WizardStep::showSidePanel(bool show) { sidePanel->setVisible(show); }

void HVN_WizardStep::storeStageStep() { record->completenessData = completeness; }

bool HVN_WizardStep::isCompleted() const { return record->completenessData.stageStep() == CompletenessData::Completed; }

bool HVN_WizardStep::isResuming() const
{
    HVN_Wizard* owner = getWizard();
    return owner && owner->resuming;
}

bool HVN_WizardStep::isSavingAndQuitting() const
{
    HVN_Wizard* owner = getWizard();
    return owner && owner->savingAndQuitting;
}

}  // namespace Halvic
