// Pages of the wizard tests: a stage step's header and a log of what the wizard asked of them.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>
#include <HalvornWizard/WizardPageRegistry.h>

#include <set>
#include <string>
#include <vector>

namespace HalvornTest {

// One line per call: "<page id>:process:<resuming><saveAndQuit>" or "<page id>:init".
struct PageLog {
    std::vector<std::string> lines;
    // Page ids (registry order of creation) that refuse processStep, and those not required.
    std::set<int> refusing;
    std::set<int> notRequired;
    bool copySelected = false;
};

class TestPage : public Halvic::HVN_WizardStep, public Halvic::HVN_CopyChoice {
public:
    TestPage(Halvic::HVN_PrintingCondition* record, int stageStep, int number, PageLog& log);

    void initializePage() override;
    bool processStep(bool resuming, bool saveAndQuit) override;
    bool isStepRequired() override;
    bool isCopySelected() const override;

    int number;

private:
    int stageStep;
    PageLog& log;
};

// Makers of test pages for every registry step, numbered in creation order, and the given
// screen technologies. The previous table comes back with the object.
class TestPageTable {
public:
    TestPageTable(PageLog& log, std::vector<std::string> technologies);
    ~TestPageTable();

private:
    Halvic::WizardPageMakers saved;
    int counter = 0;
};

}  // namespace HalvornTest
