#include <HalvornWizard/HVNW_AutoMeasureMindot.h>

#include <HalvornWizard/HVN_JobFailure.h>
#include <HalvornWizard/HVN_RunWithProgress.h>
#include <HalvornWizard/HVN_Wizard.h>

#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MeasurementAnalyser.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_PrintingCondition.h>
#include <HalvornCore/HVN_SimulatedPress.h>

#include <Brimtal/CVCALC_TCGats.h>

#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace Halvic {

namespace {

void removeAll(std::vector<std::string>& list, const std::vector<std::string>& gone)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::string& item) {
                                  return std::find(gone.begin(), gone.end(), item) != gone.end();
                              }),
               list.end());
}

}  // namespace

std::string completeMindotMeasurementJob(HVN_PrintingCondition& record, const std::vector<std::string>& files,
                                         std::string& detail)
{
    return jobFailureKey(
        [&] {
            const int index = record.indexSelectedForLinearizing;
            if (!files.empty())
                record.minDotMeasurementFiles[index] = files;
            if (record.curveSet)
                record.curveSet->CloseMeasurement(false, false);
            record.completeStep(CompletenessData(CompletenessData::MeasureMindot));
        },
        detail, "hvn.automeasure_error");
}

HVNW_AutoMeasureMindot::HVNW_AutoMeasureMindot(HVN_PrintingCondition* record)
    : HVNW_AutoMeasurePage(record, "hvn.automeasure_mindot_descr", "mindot")
{
}

void HVNW_AutoMeasureMindot::initializePage()
{
    makeStageHeader(CompletenessData(CompletenessData::MeasureMindot), translateKey("hvn.measure_mindots"));
}

HVNW_AutoMeasurePage::FileLists& HVNW_AutoMeasureMindot::storedFiles() { return record->minDotMeasurementFiles; }

void HVNW_AutoMeasureMindot::createMeasureFrame()
{
    addMeasurementHistory();
    deleteFrame();
    Charts charts;
    if (record->curveSet) {
        try {
            charts.push_back(record->makeMindotChart());
        } catch (const HVN_Exception& error) {
            showErrorMessage("hvn." + error.getMessage(), error.getDetail(), false);
        }
    }
    makeFrame(charts, false, true);
    if (!frame)
        return;
    frame->setEnableLayoutsCombobox(false);
    frame->setEnableMouseHoverValues(false);
    // A simulated meter reads the strip as the simulated press prints it at the chart's
    // resolution (the record's, else 4000 ppi).
    const double resolution = record->outputResolution > 0 ? record->outputResolution : 4000.0;
    frame->setSimulatedPrint([resolution](TCgats& strip) { printOnSimulatedPress(strip, resolution); });
    frame->setEventsListener(this);
    contentLayout->addWidget(frame);
}

void HVNW_AutoMeasureMindot::onMeasurementDone(const std::vector<CorvaneCalculator::CVCALC_CInk>& inks,
                                               const std::string& targetType, const std::string& fileDescriptor)
{
    if (!frame)
        return;
    const std::vector<std::string> files = frameFiles();
    const int index = record->indexSelectedForLinearizing;
    if (files.empty()) {
        complete = false;
        emit completeChanged();
        return;
    }
    std::string expected;
    if (index >= 0 && static_cast<std::size_t>(index) < record->inkLinearizations.size())
        expected = record->inkLinearizations[static_cast<std::size_t>(index)].getMatchingCondition().calibrationJob;
    if (targetType != expected || fileDescriptor != kMindotStripDescriptor) {
        refuseRun("hvn.mindot_measurement_expected", files);
    } else if (isSelectedInk(inks)) {
        acceptRun(files);
        if (HVN_Wizard* owner = getWizard())
            registerNewMeasurementFiles(owner->newMindotFiles, owner->existingMindotFiles, index, files);
    } else {
        refuseRun("hvn.wrong_measurement_for_selected_ink", files);
    }
    emit completeChanged();
}

void HVNW_AutoMeasureMindot::dropMirroredRun(const std::vector<std::string>& files)
{
    // What this visit measured, and the analysed latest file even when it was stored before.
    std::vector<std::string> run = runFiles(files);
    if (!files.empty() && std::find(run.begin(), run.end(), files.back()) == run.end())
        run.push_back(files.back());
    deleteFile(run);
    removeAll(record->minDotMeasurementFiles[record->indexSelectedForLinearizing], run);
    if (HVN_Wizard* owner = getWizard())
        removeAll(owner->newMindotFiles[record->indexSelectedForLinearizing], run);
    record->measurementAnalyser.reset();
    loadedFiles.clear();
    keptFiles.clear();
}

bool HVNW_AutoMeasureMindot::processStep(bool, bool)
{
    if (!frame)
        return true;
    std::vector<std::string> files;
    try {
        frame->stopMeasuring();
        files = frameFiles();
        std::string detail;
        HVN_PrintingCondition& printingCondition = *record;
        const std::string result = runWithProgress(
            this, translateKey("hvn.printing_conditions_tool"), translateKey("hvn.measure_creating"),
            [&printingCondition, files, &detail] {
                return completeMindotMeasurementJob(printingCondition, files, detail);
            },
            nullptr, 1000);
        if (!result.empty()) {
            showErrorMessage(result, detail, false);
            return false;
        }
    } catch (...) {
        showErrorMessage("hvn.automeasure_error", "hvn.cannot_save_curve_set", true);
        return false;
    }

    if (record->measurementAnalyser) {
        int status = 0;
        try {
            status = static_cast<int>(record->measurementAnalyser->analyseChart());
        } catch (const std::exception& error) {
            // A strip without paper or solid patches cannot be checked.
            showErrorMessage("hvn.automeasure_error", error.what(), false);
            return false;
        } catch (...) {
            showErrorMessage("hvn.automeasure_error", "unknown exception", false);
            return false;
        }
        if (status == 1) {
            complete = false;
            showErrorMessage("hvn.automeasure_error", "hvn.wrong_measurement_mirrored", true);
            frame->resetMeasurementsList(-1);
            dropMirroredRun(files);
            emit completeChanged();
            return false;
        }
        if (status == 2) {
            QMessageBox box;
            box.setWindowTitle(QString::fromStdString(translateKey("hvn.warning")));
            box.setText(QString::fromStdString(translateKey("hvn.wrong_measurement_QORsolid")));
            box.exec();
        }
    }
    // The page is left: its frame ends any run and releases the instrument for the next page.
    deleteFrame();
    return true;
}

}  // namespace Halvic
