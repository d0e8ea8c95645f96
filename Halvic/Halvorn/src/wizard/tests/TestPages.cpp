#include "TestPages.h"

#include <HalvornCore/HVN_PrintingCondition.h>

namespace HalvornTest {

using namespace Halvic;

TestPage::TestPage(HVN_PrintingCondition* record, int stageStep, int number, PageLog& log)
    : HVN_WizardStep(record), number(number), stageStep(stageStep), log(log)
{
}

void TestPage::initializePage()
{
    makeStageHeader(CompletenessData(stageStep), "Page " + std::to_string(number));
    log.lines.push_back(std::to_string(number) + ":init");
}

bool TestPage::processStep(bool resuming, bool saveAndQuit)
{
    log.lines.push_back(std::to_string(number) + ":process:" + (resuming ? "1" : "0") + (saveAndQuit ? "1" : "0"));
    return log.refusing.count(number) == 0;
}

bool TestPage::isStepRequired() { return log.notRequired.count(number) == 0; }

bool TestPage::isCopySelected() const { return log.copySelected; }

TestPageTable::TestPageTable(PageLog& log, std::vector<std::string> technologies)
    : saved(wizardPageMakers())
{
    static const int stageSteps[21] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 14, 17, 18, 19};
    WizardPageMakers makers;
    for (int step = 1; step <= 20; ++step) {
        if (step == 16)
            continue;
        makers.byStep[step] = [this, &log, step](HVN_PrintingCondition* record) -> HVN_WizardStep* {
            return new TestPage(record, stageSteps[step], counter++, log);
        };
    }
    makers.mindot = [this, &log](HVN_PrintingCondition* record, const std::string&) -> HVN_WizardStep* {
        return new TestPage(record, CompletenessData::SelectMindot, counter++, log);
    };
    makers.screenTechnologies = [technologies] { return technologies; };
    wizardPageMakers() = makers;
}

TestPageTable::~TestPageTable() { wizardPageMakers() = saved; }

}  // namespace HalvornTest
