// The page that measures the minimum-dot control strip of the ink being linearised and, when it
// is left, analyses it in a background job and checks the analysed strip.
#pragma once

#include <HalvornWizard/HVNW_AutoMeasurePage.h>

#include <string>
#include <vector>

namespace Halvic {

class HVNW_AutoMeasureMindot : public HVNW_AutoMeasurePage {
public:
    explicit HVNW_AutoMeasureMindot(HVN_PrintingCondition* record);

    void initializePage() override;
    // Refuses a strip found mirrored; warns of a weak stochastic solid.
    bool processStep(bool resuming, bool saveAndQuit) override;
    // A run must be the strip of the ink's calibration job, of exactly the selected ink.
    void onMeasurementDone(const std::vector<CorvaneCalculator::CVCALC_CInk>& inks, const std::string& targetType,
                           const std::string& fileDescriptor) override;

protected:
    FileLists& storedFiles() override;
    void createMeasureFrame() override;

private:
    // The files of a mirrored strip (this visit's and the analysed latest one) leave the folder,
    // the record's list and the wizard's register of new files; the analysis goes.
    void dropMirroredRun(const std::vector<std::string>& files);
};

// On the worker thread: the record's min-dot files of the selected ink become files (when there
// are any), the curve set's measurement is closed and stage step 13 completed, which analyses
// the latest file. Empty text, or the error's key with its detail in detail.
std::string completeMindotMeasurementJob(HVN_PrintingCondition& record, const std::vector<std::string>& files,
                                         std::string& detail);

}  // namespace Halvic
