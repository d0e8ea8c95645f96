// The printing condition's curve set: opening, saving, the screen condition of the selected ink
// and its tone value formula.
#include <HalvornCore/HVN_PrintingCondition.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_ProcessLog.h>

#include <Quarnibel/HVNScreenSelector.h>

namespace Halvic {

namespace {

// Owns a curve set the facade returns by pointer.
std::shared_ptr<HVN_CurveSet> held(HVN_CurveSet* curveSet)
{
    return std::shared_ptr<HVN_CurveSet>(curveSet);
}

HVNScreenSelector& screenSelector()
{
    HVNScreenSelector* selector = HVN_ApplicationContext::getScreenSelector();
    if (!selector)
        throw HVN_Exception("screenset_error", "the screen selector is not set up");
    return *selector;
}

} // namespace

PrintingConditionPrintUnit& HVN_PrintingCondition::selectedUnit(bool entry)
{
    const int i = indexSelectedForLinearizing;
    const bool unitOk = i >= 0 && static_cast<std::size_t>(i) < printUnits.size();
    const bool entryOk = !entry || (i >= 0 && static_cast<std::size_t>(i) < inkLinearizations.size());
    if (!unitOk || !entryOk)
        throw HVN_Exception("ink_selected_error",
                            "Selected ink " + std::to_string(i) + " is not among the " +
                                std::to_string(printUnits.size()) + " print units and " +
                                std::to_string(inkLinearizations.size()) + " linearization entries");
    return printUnits[static_cast<std::size_t>(i)];
}

HVN_CurveSet& HVN_PrintingCondition::openedCurveSet() const
{
    if (!curveSet)
        throw HVN_Exception("curveset_does_not_exist", curveSetName);
    return *curveSet;
}

void HVN_PrintingCondition::openCurveSet()
{
    curveSet.reset();
    curveSetName = makeCurveSetName(name);
    if (!curveSetName.empty() && HVN_CurveSet::exists(curveSetName)) {
        curveSet = held(HVN_CurveSet::load(curveSetName, nullptr));
        const HVN_CurveSet::CVCALC_CInk marked = curveSet->getLinearizedInk();
        if (!marked.isEmptyInk()) {
            for (std::size_t i = 0; i < printUnits.size(); ++i) {
                if (curveSet->findInk(printUnits[i].inkData.inkName) == marked) {
                    indexSelectedForLinearizing = static_cast<int>(i);
                    return;
                }
            }
            throw HVN_Exception("ink_selected_error",
                                "Ink marked as being linearized in curveset not found in printing condition");
        }
        if (indexSelectedForLinearizing < 0) {
            indexSelectedForLinearizing = 0;
            for (std::size_t i = 0; i < printUnits.size(); ++i) {
                if (printUnits[i].screenName.empty()) {
                    indexSelectedForLinearizing = static_cast<int>(i);
                    break;
                }
            }
        }
        return;
    }
    if (completenessData.stageStep() <= 3)
        return;
    logInfo("The curveset file for this printing condition is missing, a new curveset will be created.");
    curveSet = held(HVN_CurveSet::create(curveSetName, curveSetTemplateName, nullptr));
    if (!inkSetName.empty())
        curveSet->updateCurveSetFromInkset(inkSetName);
    if (indexSelectedForLinearizing < 0)
        indexSelectedForLinearizing = 0;
    matchScreenCondition(true);
}

void HVN_PrintingCondition::matchScreenCondition(bool resize)
{
    const PrintingConditionPrintUnit& unit = selectedUnit(false);
    const std::vector<PrintingConditionFilterItem> filters = {
        {"RWMOpticsType", imagingOpticsType},
        {"Exposure", uvExposure},
        {"Application", application},
        {"ScreenRulingLPI", std::to_string(unit.screenTechnologyData.screenRuling)},
    };
    const PrintingCondition condition = screenSelector().getMatchingCondition(filters);
    if (condition.screenSet.empty())
        throw HVN_Exception("screenset_error", "");
    if (resize && inkLinearizations.size() != printUnits.size()) {
        inkLinearizations.clear();
        inkLinearizations.resize(printUnits.size());
    }
    const std::string inkName = selectedUnit(true).inkData.inkName;
    HVN_InkLinearization& entry = inkLinearizations[static_cast<std::size_t>(indexSelectedForLinearizing)];
    entry.setMatchingCondition(condition);
    const std::string defaultCurve = entry.getMatchingCondition().defaultCurve;
    if (defaultCurve.empty())
        throw HVN_Exception("default_curve_error", "");
    openedCurveSet().setDefaultCurve(inkName, defaultCurve);
}

void HVN_PrintingCondition::saveCurveSet()
{
    if (!curveSet)
        return;
    if (!inkLinearizations.empty() && !curveSet->getMeasurementFiles().empty())
        curveSet->save();
    if (completenessData.stageStep() == CompletenessData::Completed)
        curveSet->deleteResultFiles();
}

Lumidra::ToneValueFormula HVN_PrintingCondition::getToneValueFormula()
{
    return openedCurveSet().getToneValueFormula(selectedUnit(false).inkData.inkName);
}

} // namespace Halvic
