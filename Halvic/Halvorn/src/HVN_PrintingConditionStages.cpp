// Stage completion: what the printing condition brings up to date when the wizard has completed
// a stage step.
#include <HalvornCore/HVN_PrintingCondition.h>

#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_MeasurementAnalyser.h>

#include <QString>

#include <algorithm>
#include <map>

namespace Halvic {

namespace {

// Lower case through Unicode case mapping, whatever the process locale.
std::string lowerCase(const std::string& text)
{
    return QString::fromUtf8(text.c_str(), static_cast<int>(text.size())).toLower().toUtf8().toStdString();
}

} // namespace

void HVN_PrintingCondition::completeStep(const CompletenessData& completeness)
{
    switch (completeness.stageStep()) {
    case CompletenessData::SelectInkSet:
        if (inkLinearizations.size() != printUnits.size()) {
            inkLinearizations.clear();
            inkLinearizations.resize(printUnits.size());
        }
        return;
    case CompletenessData::SelectInksToLinearize:
        matchScreenCondition(false);
        return;
    case CompletenessData::MeasureMindot: {
        const PrintingConditionPrintUnit& unit = selectedUnit(false);
        const std::vector<std::string>& files = minDotMeasurementFiles[indexSelectedForLinearizing];
        if (files.empty())
            return;
        const std::string path = files.back();
        Lumidra::Preferences preferences;
        preferences.densityStandard = CorvaneCalculator::CVCALC_CCVCurveSet::getDensityFilterStandard();
        const Lumidra::ToneValueFormula formula = openedCurveSet().getToneValueFormula(unit.inkData.inkName);
        measurementAnalyser = std::make_shared<HVN_MeasurementAnalyser>(path, preferences, formula);
        analysisPending = false;
        return;
    }
    case CompletenessData::ScreenTechnology:
    case CompletenessData::ScreenCreation: {
        PrintingConditionPrintUnit& unit = selectedUnit(true);
        const HVN_InkLinearization& entry =
            inkLinearizations[static_cast<std::size_t>(indexSelectedForLinearizing)];
        unit.screenName = createScreen(unit.screenTechnologyData, entry);
        try {
            const CorvaneCalculator::CVCALC_CScreenInfo info = makeScreenInfo(indexSelectedForLinearizing);
            const std::string defaultCurve = entry.getMatchingCondition().defaultCurve;
            HVN_CurveSet& opened = openedCurveSet();
            // A record continued past its ink's tone measurement: the curve set's measurement of
            // the ink is made from the stored files first, as the tone page makes it.
            const auto stored = toneMeasurementFiles.find(indexSelectedForLinearizing);
            if (!opened.hasMeasurementOf(unit.inkData.inkName) && stored != toneMeasurementFiles.end() &&
                !stored->second.empty())
                opened.makeMeasurementFromData(unit.inkData.inkName, stored->second, defaultCurve);
            opened.createSetup(unit.inkData.inkName, info, static_cast<double>(entry.getDotPopulation()),
                               entry.getToneValue(), defaultCurve);
        } catch (const HVN_Exception&) {
            unit.screenName.clear();
            throw;
        }
        return;
    }
    case CompletenessData::CopyLinearization: {
        std::map<int, std::vector<int>> targetsOf;
        for (const auto& [target, source] : copyLinearizationFrom) {
            PrintingConditionPrintUnit& to = printUnits.at(static_cast<std::size_t>(target));
            const PrintingConditionPrintUnit& from = printUnits.at(static_cast<std::size_t>(source));
            to.screenName = from.screenName;
            to.screenTechnologyData = from.screenTechnologyData;
            openedCurveSet().copyCurve(from.inkData.inkName, to.inkData.inkName);
            std::vector<int>& targets = targetsOf[source];
            if (std::find(targets.begin(), targets.end(), target) == targets.end())
                targets.push_back(target);
        }
        for (const auto& [source, targets] : targetsOf) {
            const CorvaneCalculator::CVCALC_CScreenInfo info = makeScreenInfo(source);
            const HVN_InkLinearization entry = inkLinearizations.at(static_cast<std::size_t>(source));
            std::vector<std::string> targetNames;
            for (int target : targets)
                targetNames.push_back(
                    lowerCase(printUnits[static_cast<std::size_t>(target)].inkData.inkName));
            const std::string sourceName =
                lowerCase(printUnits[static_cast<std::size_t>(source)].inkData.inkName);
            openedCurveSet().copyModifiedCurve(info, entry.getDotPopulation(), entry.getToneValue(),
                                               sourceName, targetNames);
        }
        return;
    }
    default:
        return;
    }
}

} // namespace Halvic
