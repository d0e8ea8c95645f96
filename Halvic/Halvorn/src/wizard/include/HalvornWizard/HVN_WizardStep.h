// The base of every wizard page: a content column and a grey side panel over the shared
// printing condition, a stage header as the title, and the page's work when it is left.
#pragma once

#include <Bellimont/PrintingConditionRecord.h>

#include <QWizardPage>

#include <string>

class QBoxLayout;
class QLayout;
class QVBoxLayout;
class QWidget;

namespace Halvic {

class HVN_PrintingCondition;
class HVN_Wizard;

class HVN_WizardStep : public QWizardPage {
public:
    explicit HVN_WizardStep(HVN_PrintingCondition* record);
    ~HVN_WizardStep() override;

    // Runs processStep(resuming, false): leaving by Next.
    bool validatePage() override;

    // False makes the registry pass over the page.
    virtual bool isStepRequired();
    // Save and quit is enabled unless the record is completed.
    virtual void updateButtons();
    virtual void onTableDataChanged();
    // The page's work when it is left. resuming: the wizard replays pages up to a continued
    // record's step; saveAndQuit: left by Save and quit or the own Back. False keeps the wizard
    // on the page (Next, Save and quit).
    virtual bool processStep(bool resuming, bool saveAndQuit) = 0;

    // Keeps the completeness and sets the title: the stage's header, " - ", the text.
    void makeStageHeader(const CompletenessData& value, const std::string& text);
    // A blue bold description of the key (when not empty) above the layout.
    void addDescription(QBoxLayout* box, const std::string& key, QLayout* layout);
    void showSidePanel(bool show);
    // The record takes the page's completeness.
    void storeStageStep();
    bool isCompleted() const;
    bool isResuming() const;
    // The page is being left by Save and quit (not by Next or the wizard's own Back).
    bool isSavingAndQuitting() const;

    const CompletenessData& getCompleteness() const { return completeness; }
    HVN_PrintingCondition* getRecord() const { return record; }
    HVN_Wizard* getWizard() const;

    // The title of a page with this stage (1 to 4 have headers) and text.
    static std::string stageTitle(int stage, const std::string& text);

protected:
    HVN_PrintingCondition* record;
    QVBoxLayout* contentLayout = nullptr;
    QVBoxLayout* sidePanelLayout = nullptr;
    CompletenessData completeness;
    int reserved = 0;
    QWidget* sidePanel = nullptr;

private:
    void buildPageFrame();
};

// A page that can send the wizard on to the copy page (the linearisation-done page).
class HVN_CopyChoice {
public:
    virtual ~HVN_CopyChoice();
    virtual bool isCopySelected() const = 0;
};

}  // namespace Halvic
