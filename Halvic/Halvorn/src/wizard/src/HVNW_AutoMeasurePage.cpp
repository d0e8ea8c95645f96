#include <HalvornWizard/HVNW_AutoMeasurePage.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Ostrivo/LayoutFunctions.h>

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>
#include <QWizard>

#include <algorithm>
#include <filesystem>
#include <locale>
#include <system_error>

namespace Halvic {

namespace {

std::string upperCase(const std::string& text)
{
    const std::locale global;
    std::string upper = text;
    for (char& c : upper)
        c = std::toupper(c, global);
    return upper;
}

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool isRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

void registerNewMeasurementFiles(std::map<int, std::vector<std::string>>& newFiles,
                                 const std::map<int, std::vector<std::string>>& existingFiles, int index,
                                 const std::vector<std::string>& files)
{
    const auto existing = existingFiles.find(index);
    for (const std::string& file : files) {
        if (existing != existingFiles.end() && contains(existing->second, file))
            continue;
        std::vector<std::string>& registered = newFiles[index];
        if (!contains(registered, file))
            registered.push_back(file);
    }
}

HVNW_AutoMeasurePage::HVNW_AutoMeasurePage(HVN_PrintingCondition* record, const char* descriptionKey, const char* kind)
    : HVN_WizardStep(record), kind(kind)
{
    contentLayout->addWidget(new QLabel(QString::fromStdString(translateKey(descriptionKey))));
    if (TCMS_MeasureInit(HVN_ApplicationContext::colourLibrary()) != 0)
        showErrorMessage("hvn.automeasure_error", "hvn.cannot_initialize_measure_library", true);
}

HVNW_AutoMeasurePage::~HVNW_AutoMeasurePage() = default;

bool HVNW_AutoMeasurePage::isComplete() const { return complete; }

void HVNW_AutoMeasurePage::setComplete(bool value)
{
    complete = value;
    emit completeChanged();
}

void HVNW_AutoMeasurePage::cleanupPage()
{
    // Going back leaves the page whatever its step answered: the frame's run ends and the
    // instrument is free for the page before.
    deleteFrame();
    if (record->curveSet)
        record->curveSet->CloseMeasurement(false, false);
}

std::string HVNW_AutoMeasurePage::selectedInkName() const
{
    const int index = record->indexSelectedForLinearizing;
    if (index < 0 || static_cast<std::size_t>(index) >= record->printUnits.size())
        return std::string();
    return record->printUnits[static_cast<std::size_t>(index)].inkData.inkName;
}

void HVNW_AutoMeasurePage::updateButtons()
{
    if (QWizard* owner = wizard())
        if (QAbstractButton* saveAndQuit = owner->button(QWizard::CustomButton1))
            saveAndQuit->setEnabled(true);
    complete = false;
    const int index = record->indexSelectedForLinearizing;
    measureFolder = getMeasurementsSubfolder(record->name, index);
    if (!measureFolder.empty())
        measureFolder += std::string(kind) + "/";

    std::vector<std::string>& stored = storedFiles()[index];
    if (stored.empty()) {
        // Only the folder's files are measurements, oldest first, so the latest comes last.
        std::vector<std::string> entries;
        if (!measureFolder.empty())
            listFilesInFolder(measureFolder, entries);
        for (const std::string& entry : entries)
            if (isRegularFile(entry))
                stored.push_back(entry);
        emit completeChanged();
    }

    createMeasureFrame();
    loadedFiles.clear();
    keptFiles.clear();
    if (frame) {
        frame->resetMeasurementsList(-1);
        frame->setMeasurementsBaseFileName(makeMeasurementFileName(record->name, kind, index));
        for (const std::string& file : stored)
            if (isRegularFile(file))
                frame->LoadExistingMeasurement(file.c_str());
        // The frame answers true also for a file it could not load: what it holds decides.
        loadedFiles = frameFiles();
        keptFiles = loadedFiles;
        if (!loadedFiles.empty())
            setComplete(true);
    }
}

void HVNW_AutoMeasurePage::addMeasurementHistory()
{
    if (!record->curveSet)
        return;
    try {
        record->curveSet->addMeasurementHistory(selectedInkName());
    } catch (const HVN_Exception& error) {
        showErrorMessage("hvn." + error.getMessage(), error.getDetail(), false);
    }
}

void HVNW_AutoMeasurePage::deleteFrame()
{
    delete frame;
    frame = nullptr;
}

void HVNW_AutoMeasurePage::makeFrame(const Charts& charts, bool feedbackArrangement, bool patchMode)
{
    if (record->curveSet) {
        HVN_CurveSet& curveSet = *record->curveSet;
        frame = new Measure::HVNAutoMeasureFrame(&curveSet.GetErrorHandler(), &curveSet, curveSet.GetNewMeasurement(),
                                                 charts, feedbackArrangement, patchMode);
    }
    // The walk of a continued record passes over the page: the box is for the operator on it.
    if (!frame && !isResuming())
        showErrorMessage("hvn.automeasure_error", "hvn.cannot_initialize_measure_frame", true);
}

std::vector<std::string> HVNW_AutoMeasurePage::frameFiles() const
{
    std::vector<std::string> files;
    if (frame)
        frame->getCVMeasureResult(files);
    return files;
}

std::vector<std::string> HVNW_AutoMeasurePage::runFiles(const std::vector<std::string>& files) const
{
    std::vector<std::string> run;
    for (const std::string& file : files)
        if (!contains(loadedFiles, file))
            run.push_back(file);
    return run;
}

bool HVNW_AutoMeasurePage::isSelectedInk(const std::vector<CorvaneCalculator::CVCALC_CInk>& inks) const
{
    return inks.size() == 1 && upperCase(inks.front().GetInkName()) == upperCase(selectedInkName());
}

void HVNW_AutoMeasurePage::acceptRun(const std::vector<std::string>& files)
{
    complete = true;
    keptFiles = files;
}

void HVNW_AutoMeasurePage::refuseRun(const char* detailKey, const std::vector<std::string>& files)
{
    showErrorMessage("hvn.automeasure_error", detailKey, true);
    // Only the refused copy goes: an earlier good run or a stored measurement is what the
    // operator keeps (and Save and quit stores), and the frame shows it again.
    std::vector<std::string> refused;
    for (const std::string& file : files)
        if (!contains(keptFiles, file))
            refused.push_back(file);
    for (const std::string& file : refused)
        frame->withdrawMeasurement(file);
    deleteFile(refused);
}

}  // namespace Halvic
