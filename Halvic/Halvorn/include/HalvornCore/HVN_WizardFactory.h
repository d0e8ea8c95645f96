// What the main window needs of the printing-condition wizard, and the one place it is made.
#pragma once

#include <functional>
#include <memory>

namespace Halvic {

class HVN_PrintingCondition;

// One modal run of the wizard over a printing condition under edit.
class HVN_WizardRun {
public:
    virtual ~HVN_WizardRun();
    virtual int exec() = 0;
    // Non-zero while the record has not been saved.
    virtual int isUnsaved() = 0;
    // Deletes the measurement files registered during this run.
    virtual void deleteMeasurementFiles() = 0;

    // How Save and quit stores the record before the run ends: false when the store refused it
    // (its box has been shown); the run then goes on with every edit. Without it nothing is
    // stored.
    void setRecordStore(std::function<bool()> store) { m_store = std::move(store); }

protected:
    bool storeRecord() { return !m_store || m_store(); }

private:
    std::function<bool()> m_store;
};

// Mode 1: a new record; mode 2: an existing one.
enum HVN_WizardMode { kWizardNewRecord = 1, kWizardExistingRecord = 2 };

using HVN_WizardFactory = std::function<std::unique_ptr<HVN_WizardRun>(HVN_PrintingCondition*, int mode)>;

// Makes the wizard over the printing condition (not owned; it must outlive the wizard). With no
// wizard installed the run does nothing and leaves the record unsaved.
std::unique_ptr<HVN_WizardRun> makeWizard(HVN_PrintingCondition* printingCondition, int mode);
// The program's wizard; main installs it by an explicit call before the application runs (a
// registering static in a static library would be dropped by the linker).
void setProgramWizardFactory(HVN_WizardFactory factory);
// Replaces the factory (tests); an empty function restores the program's wizard.
void setWizardFactory(HVN_WizardFactory factory);

}  // namespace Halvic
