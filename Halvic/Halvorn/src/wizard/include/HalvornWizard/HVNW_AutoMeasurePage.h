// What the tone and the min-dot measuring pages share: the embedded automatic measuring frame
// over the ink being linearised, its folder and base file name, the stored measurements it is
// given on entry, and the checks common to both pages' runs.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>

#include <Ubrisset/HVNAutoMeasureFrame.h>
#include <Ubrisset/HVNAutoMeasureFrameListener.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Halvic {

class HVNW_AutoMeasurePage : public HVN_WizardStep, public Measure::HVNAutoMeasureFrameListener {
public:
    using Charts = Measure::HVNAutoMeasureFrame::Charts;
    using FileLists = std::map<int, std::vector<std::string>>;

    ~HVNW_AutoMeasurePage() override;

    bool isComplete() const override;
    // Ends the frame's run, releasing the instrument, and closes the curve set's new measurement
    // without keeping it (nothing without a curve set).
    void cleanupPage() override;
    // Prepares a new frame with the stored measurements of the selected ink.
    void updateButtons() override;

    Measure::HVNAutoMeasureFrame* getFrame() const { return frame; }
    const std::string& getMeasureFolder() const { return measureFolder; }

protected:
    // kind: "tone" or "mindot", the name of the measurement subfolder and of the files.
    HVNW_AutoMeasurePage(HVN_PrintingCondition* record, const char* descriptionKey, const char* kind);

    // The record's stored files of this kind.
    virtual FileLists& storedFiles() = 0;
    virtual void createMeasureFrame() = 0;

    // Steps of createMeasureFrame.
    void addMeasurementHistory();
    void deleteFrame();
    // A frame over the charts, or the error box when there is no curve set to measure for.
    void makeFrame(const Charts& charts, bool feedbackArrangement, bool patchMode);

    // The frame's files.
    std::vector<std::string> frameFiles() const;
    // The files of the list that are not stored measurements loaded on entry.
    std::vector<std::string> runFiles(const std::vector<std::string>& files) const;
    // Exactly one ink, the selected print unit's (upper case in the global locale).
    bool isSelectedInk(const std::vector<CorvaneCalculator::CVCALC_CInk>& inks) const;
    // A good run: its files are the ones the page keeps.
    void acceptRun(const std::vector<std::string>& files);
    // A refused run or loaded file: the box; what it added leaves the frame's list and is
    // deleted. The files kept before stay, and so does the page's completeness.
    void refuseRun(const char* detailKey, const std::vector<std::string>& files);
    std::string selectedInkName() const;
    void setComplete(bool value);

    Measure::HVNAutoMeasureFrame* frame = nullptr;
    std::string measureFolder;
    bool complete = false;
    // The stored files the frame holds since the page became current.
    std::vector<std::string> loadedFiles;
    // The frame's files the page has taken: the stored ones and the good runs since.
    std::vector<std::string> keptFiles;

private:
    const char* kind;
};

// Appends to newFiles[index] every file not in existingFiles[index] nor in newFiles[index]
// already, in order.
void registerNewMeasurementFiles(std::map<int, std::vector<std::string>>& newFiles, const std::map<int, std::vector<std::string>>& existingFiles,
                                 int index, const std::vector<std::string>& files);

}  // namespace Halvic
