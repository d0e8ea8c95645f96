#include <HalvornWizard/WizardPageRegistry.h>

#include <HalvornWizard/HVN_WizardRules.h>
#include <HalvornWizard/HVN_WizardStep.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Quarnibel/HVNScreenSelector.h>

#include <QWizard>

#include <algorithm>

namespace Halvic {

namespace {

class PlaceholderPage : public HVN_WizardStep {
public:
    PlaceholderPage(HVN_PrintingCondition* record, int stageStep)
        : HVN_WizardStep(record), stageStep(stageStep) {}

    void initializePage() override { makeStageHeader(CompletenessData(stageStep), std::string()); }
    bool processStep(bool, bool) override { return true; }

private:
    int stageStep;
};

// Stage step of the page of each registry step (16: the minimum-dot pages).
int stageStepOfRegistryStep(int step)
{
    if (step <= 15)
        return step - 1;
    if (step == 16)
        return CompletenessData::SelectMindot;
    if (step == 17)
        return CompletenessData::ScreenTechnology;
    return step - 1;
}

std::vector<std::string> selectorTechnologies()
{
    if (HVNScreenSelector* selector = HVN_ApplicationContext::getScreenSelector())
        return selector->getAllAvailableScreenTechnologies();
    return {};
}

}  // namespace

WizardPageMakers& wizardPageMakers()
{
    static WizardPageMakers makers = landedWizardPages();
    return makers;
}

HVN_WizardStep* makePlaceholderPage(HVN_PrintingCondition* record, int stageStep)
{
    return new PlaceholderPage(record, stageStep);
}

WizardPageRegistry::WizardPageRegistry(HVN_PrintingCondition* record, QWizard* wizard)
    : record(record), wizard(wizard)
{
}

void WizardPageRegistry::addPage(int step, HVN_WizardStep* page)
{
    wizard->setPage(pageIdByStep[step], page);
}

void WizardPageRegistry::createWizardPages()
{
    const WizardPageMakers& makers = wizardPageMakers();
    auto make = [&](int step) {
        const auto found = makers.byStep.find(step);
        if (found != makers.byStep.end() && found->second)
            return found->second(record);
        return makePlaceholderPage(record, stageStepOfRegistryStep(step));
    };

    pageIdByStep.clear();
    for (int step = 1; step <= 15; ++step) {
        pageIdByStep[step] = nextPageId++;
        addPage(step, make(step));
    }

    screenTechnologies = makers.screenTechnologies ? makers.screenTechnologies() : selectorTechnologies();
    for (std::size_t i = 0; i < screenTechnologies.size(); ++i) {
        const int id = nextPageId++;
        if (i == 0)
            pageIdByStep[16] = id;
        // The page keeps a reference to its name in the list, which lives as long as the registry.
        const std::string& technology = screenTechnologies[i];
        HVN_WizardStep* page = makers.mindot ? makers.mindot(record, technology)
                                             : makePlaceholderPage(record, CompletenessData::SelectMindot);
        wizard->setPage(id, page);
    }

    for (int step = 17; step <= 19; ++step) {
        pageIdByStep[step] = nextPageId++;
        addPage(step, make(step));
    }
    pageIdByStep[20] = nextPageId;
    addPage(20, make(20));
}

int WizardPageRegistry::pageIdOfStep(int step) const
{
    const auto found = pageIdByStep.find(step);
    return found == pageIdByStep.end() ? -1 : found->second;
}

int WizardPageRegistry::currentId() const { return wizard->currentId(); }

int WizardPageRegistry::nextIdAfterCurrent() const { return nextId(currentId()); }

HVN_WizardStep* WizardPageRegistry::stepPage(int id) const { return dynamic_cast<HVN_WizardStep*>(wizard->page(id)); }

int WizardPageRegistry::successor(int id) const
{
    const auto M = [this](int step) { return pageIdOfStep(step); };
    const int technologies = static_cast<int>(screenTechnologies.size());
    if (id < 0)
        return -1;
    for (int k = 1; k <= 7; ++k)
        if (id == M(k))
            return M(k + 1);
    if (id == M(8))
        return record->completenessData.stageStep() == CompletenessData::Completed ? M(20) : M(9);
    for (int k = 9; k <= 14; ++k)
        if (id == M(k))
            return M(k + 1);
    if (id == M(15)) {
        if (!record->reviewScreenPatches)
            return M(18);
        // Without a screen technology there is no minimum-dot page: on to choosing the technology.
        return technologies > 0 ? M(16) : M(17);
    }
    if (technologies > 0 && id >= M(16) && id < M(16) + technologies)
        return id + 1;
    if (id == M(17))
        return M(18);
    if (id == M(18)) {
        const auto& units = record->printUnits;
        const bool someUnscreened = std::any_of(units.begin(), units.end(),
                                                [](const PrintingConditionPrintUnit& unit) { return !isLinearizedInk(unit); });
        if (!someUnscreened)
            return M(20);
        const auto* choice = dynamic_cast<const HVN_CopyChoice*>(wizard->page(id));
        return choice && choice->isCopySelected() ? M(19) : M(9);
    }
    if (id == M(19))
        return M(20);
    return -1;
}

int WizardPageRegistry::nextId(int id) const
{
    int result = successor(id);
    // Pass over pages that are not required; each step moves forward, so the page count bounds it.
    for (int guard = 0; result >= 0 && guard <= nextPageId; ++guard) {
        HVN_WizardStep* page = stepPage(result);
        if (!page || page->isStepRequired())
            return result;
        result = successor(result);
    }
    return result < 0 ? -1 : result;
}

int WizardPageRegistry::pageIdAfterStep(int stageStep) const
{
    if (stageStep >= 1 && stageStep <= 18) {
        const int id = pageIdOfStep(stageStep + 1);
        // No minimum-dot page without screen technologies: the technology selection follows.
        return id >= 0 ? id : pageIdOfStep(17);
    }
    if (stageStep == 19 || stageStep == 20)
        return pageIdOfStep(20);
    return pageIdOfStep(1);
}

}  // namespace Halvic
