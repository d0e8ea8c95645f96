// The wizard of the program until the full wizard exists: a title and the record's name; Finish
// saves a named record, Cancel leaves it unsaved; it measures nothing.
#pragma once

#include <HalvornCore/HVN_WizardFactory.h>

#include <QWizard>

#include <map>
#include <string>
#include <vector>

class QLineEdit;

namespace Halvic {

class HVN_StandInWizard : public QWizard, public HVN_WizardRun {
public:
    HVN_StandInWizard(HVN_PrintingCondition* printingCondition, int mode);
    ~HVN_StandInWizard() override;

    int exec() override;
    int isUnsaved() override;
    void deleteMeasurementFiles() override;

    // The title for a record at this stage step in this mode.
    static std::string titleKey(int stageStep, int mode);

protected:
    void done(int result) override;

private:
    HVN_PrintingCondition* printingCondition;
    QLineEdit* nameEdit;
    bool unsaved = true;
    std::map<int, std::vector<std::string>> toneFiles;
    std::map<int, std::vector<std::string>> minDotFiles;
};

}  // namespace Halvic
