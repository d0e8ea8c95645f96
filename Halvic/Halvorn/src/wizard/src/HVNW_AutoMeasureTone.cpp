#include <HalvornWizard/HVNW_AutoMeasureTone.h>

#include <HalvornWizard/HVN_JobFailure.h>
#include <HalvornWizard/HVN_RunWithProgress.h>
#include <HalvornWizard/HVN_Wizard.h>

#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Brimtal/CVCALC_TCGats.h>

#include <QVBoxLayout>

namespace Halvic {

std::string makeToneMeasurementJob(HVN_PrintingCondition& record, const std::vector<std::string>& files,
                                   std::string& detail)
{
    return jobFailureKey(
        [&] {
            const int index = record.indexSelectedForLinearizing;
            if (!files.empty())
                record.toneMeasurementFiles[index] = files;
            const std::vector<std::string>& stored = record.toneMeasurementFiles[index];
            if (!stored.empty()) {
                if (!record.curveSet)
                    throw HVN_Exception("curveset_does_not_exist", record.curveSetName);
                const PrintingConditionPrintUnit& unit = record.printUnits.at(static_cast<std::size_t>(index));
                const HVN_InkLinearization& entry = record.inkLinearizations.at(static_cast<std::size_t>(index));
                record.curveSet->makeMeasurementFromData(unit.inkData.inkName, stored,
                                                         entry.getMatchingCondition().defaultCurve);
            }
        },
        detail, "hvn.automeasure_error");
}

HVNW_AutoMeasureTone::HVNW_AutoMeasureTone(HVN_PrintingCondition* record)
    : HVNW_AutoMeasurePage(record, "hvn.automeasure_descr", "tone")
{
}

void HVNW_AutoMeasureTone::initializePage()
{
    makeStageHeader(CompletenessData(CompletenessData::MeasureTone), translateKey("hvn.measure_gradations"));
}

HVNW_AutoMeasurePage::FileLists& HVNW_AutoMeasureTone::storedFiles() { return record->toneMeasurementFiles; }

void HVNW_AutoMeasureTone::createMeasureFrame()
{
    deleteFrame();
    addMeasurementHistory();
    Charts charts;
    if (record->curveSet) {
        try {
            record->makeToneChart(charts);
        } catch (const HVN_Exception& error) {
            showErrorMessage("hvn." + error.getMessage(), error.getDetail(), false);
        }
    }
    makeFrame(charts, true, false);
    if (!frame)
        return;
    frame->setEventsListener(this);
    frame->setEnableLayoutsCombobox(true);
    contentLayout->addWidget(frame);
}

void HVNW_AutoMeasureTone::onMeasurementDone(const std::vector<CorvaneCalculator::CVCALC_CInk>& inks,
                                             const std::string&, const std::string& fileDescriptor)
{
    if (!frame)
        return;
    const std::vector<std::string> files = frameFiles();
    const int index = record->indexSelectedForLinearizing;
    if (files.empty()) {
        complete = false;
    } else if (fileDescriptor == kMindotStripDescriptor) {
        refuseRun("hvn.tone_measurement_expected", files);
    } else if (isSelectedInk(inks)) {
        acceptRun(files);
        if (HVN_Wizard* owner = getWizard())
            registerNewMeasurementFiles(owner->newToneFiles, owner->existingToneFiles, index, files);
    } else {
        refuseRun("hvn.wrong_measurement_for_selected_ink", files);
    }
    emit completeChanged();
}

bool HVNW_AutoMeasureTone::processStep(bool, bool)
{
    if (!frame)
        return true;
    try {
        frame->stopMeasuring();
        const std::vector<std::string> files = frameFiles();
        std::string detail;
        HVN_PrintingCondition& printingCondition = *record;
        const std::string result = runWithProgress(
            this, translateKey("hvn.printing_conditions_tool"), translateKey("hvn.measure_creating"),
            [&printingCondition, files, &detail] { return makeToneMeasurementJob(printingCondition, files, detail); },
            nullptr, 1000);
        if (result.empty()) {
            // The page is left: its frame ends any run and releases the instrument for the next
            // page.
            deleteFrame();
            return true;
        }
        showErrorMessage(result, detail, false);
        return false;
    } catch (...) {
        showErrorMessage("hvn.automeasure_error", "hvn.cannot_save_curve_set", true);
        return false;
    }
}

}  // namespace Halvic
