// The modal printing-condition wizard over one printing condition under edit: its pages from
// the registry, where a continued record resumes, its own Back and Save and quit, and the
// registers of measurement files.
#pragma once

#include <HalvornWizard/WizardPageRegistry.h>

#include <HalvornCore/HVN_WizardFactory.h>

#include <QSize>
#include <QWizard>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Halvic {

class HVN_PrintingCondition;

// How the wizard opens and saves the record's curve set; both throw HVN_Exception. Tests
// replace them; empty functions restore the default, the record's own openCurveSet and
// saveCurveSet.
struct HVN_WizardCurveSetCalls {
    std::function<void(HVN_PrintingCondition&)> open;
    std::function<void(HVN_PrintingCondition&)> save;
};
void setWizardCurveSetCalls(HVN_WizardCurveSetCalls calls);

// Makes HVN_Wizard the program's wizard (setProgramWizardFactory); main calls it.
void installProgramWizard();

class HVN_Wizard : public QWizard, public HVN_WizardRun {
public:
    // Button ids of the layout.
    enum { SaveAndQuitButton = QWizard::CustomButton1, OwnBackButton = QWizard::CustomButton2 };

    HVN_Wizard(HVN_PrintingCondition* record, int mode);
    ~HVN_Wizard() override;

    int exec() override;
    int isUnsaved() override;
    // Deletes the tone, then the min-dot files registered as new in this run.
    void deleteMeasurementFiles() override;

    bool validateCurrentPage() override;
    int nextId() const override;

    void onCustomButtonClicked(int which);
    void onCurrentIdChanged(int id);
    void reloadMeasurementFiles();
    // The record's measurement folder moved from one path to another (both ending with "/"):
    // the registers of new files follow it, those of existing files are listed anew.
    void measurementFolderMoved(const std::string& from, const std::string& to);

    const WizardPageRegistry& getRegistry() const { return registry; }

    // True only while the wizard replays pages up to a continued record's step.
    bool resuming = false;
    // True only while the current page does its work for Save and quit.
    bool savingAndQuitting = false;
    int mode;
    std::map<int, std::vector<std::string>> existingToneFiles;
    std::map<int, std::vector<std::string>> existingMindotFiles;
    std::map<int, std::vector<std::string>> newToneFiles;
    std::map<int, std::vector<std::string>> newMindotFiles;

    // The window's least size: 1200 x 800, or what the current page needs with the header and
    // the button bar around it, whichever is larger, so that every group, label and button of
    // the page shows at every size the window can take.
    static const QSize kLeastSize;

protected:
    void showEvent(QShowEvent* event) override;
    // The current page laid out anew or given another size: the least size follows it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveAndQuit();
    // Sets the least size for the current page. pageLaidOut: the page has just been given its
    // size by the window, so the room around it is measured again.
    void keepCurrentPageWhole(bool pageLaidOut);

    HVN_PrintingCondition* record;
    int unsaved = 1;
    WizardPageRegistry registry;
    mutable int pendingNextId = -1;
    bool walked = false;
    // The window's size less its page area's, as last laid out; invalid before.
    QSize pageSurround;
};

}  // namespace Halvic
