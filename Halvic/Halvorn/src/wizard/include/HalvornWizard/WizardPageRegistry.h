// The wizard's pages: made from a table of makers by registry step, numbered in creation order,
// and the rules of which page follows which.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class QWizard;

namespace Halvic {

class HVN_PrintingCondition;
class HVN_WizardStep;

// Registry steps: 1 to 15 the settings, chart, measuring and accept pages, 16 the first
// minimum-dot page (one per screen technology), 17 select technology, 18 linearisation done,
// 19 copy, 20 report.
struct WizardPageMakers {
    using Maker = std::function<HVN_WizardStep*(HVN_PrintingCondition*)>;
    using MindotMaker = std::function<HVN_WizardStep*(HVN_PrintingCondition*, const std::string& technology)>;
    // Steps 1 to 15 and 17 to 20; a missing step gets a placeholder page.
    std::map<int, Maker> byStep;
    MindotMaker mindot;
    // The available screen technologies; empty: those of the screen selector.
    std::function<std::vector<std::string>()> screenTechnologies;
};

// The table the wizard builds from; starts as landedWizardPages().
WizardPageMakers& wizardPageMakers();

// The makers of the wizard's real pages, one entry per page that exists.
WizardPageMakers landedWizardPages();

// A page that does nothing but carry its stage step's header; stands in for a page that does
// not exist yet. It accepts being left.
HVN_WizardStep* makePlaceholderPage(HVN_PrintingCondition* record, int stageStep);

class WizardPageRegistry {
public:
    WizardPageRegistry(HVN_PrintingCondition* record, QWizard* wizard);

    // Creates and registers every page; once, from the wizard's constructor.
    void createWizardPages();

    int currentId() const;
    int nextIdAfterCurrent() const;
    // The page that follows the page id (passing over pages that are not required), or -1.
    int nextId(int id) const;
    // The page at which a record stored at this stage step resumes.
    int pageIdAfterStep(int stageStep) const;

    // The page id of a registry step; -1 when the step has no page.
    int pageIdOfStep(int step) const;
    const std::vector<std::string>& getScreenTechnologies() const { return screenTechnologies; }
    int pageCount() const { return nextPageId + 1; }

private:
    int successor(int id) const;
    void addPage(int step, HVN_WizardStep* page);
    HVN_WizardStep* stepPage(int id) const;

    HVN_PrintingCondition* record;
    QWizard* wizard;
    int nextPageId = 0;
    std::vector<std::string> screenTechnologies;
    std::map<int, int> pageIdByStep;
};

}  // namespace Halvic
