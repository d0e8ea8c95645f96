// The page that measures the tone chart of the ink being linearised and, when it is left, makes
// the curve set's measurement from the measured files in a background job.
#pragma once

#include <HalvornWizard/HVNW_AutoMeasurePage.h>

#include <string>
#include <vector>

namespace Halvic {

class HVNW_AutoMeasureTone : public HVNW_AutoMeasurePage {
public:
    explicit HVNW_AutoMeasureTone(HVN_PrintingCondition* record);

    void initializePage() override;
    bool processStep(bool resuming, bool saveAndQuit) override;
    // A run must be a tone chart of exactly the selected ink.
    void onMeasurementDone(const std::vector<CorvaneCalculator::CVCALC_CInk>& inks, const std::string& targetType,
                           const std::string& fileDescriptor) override;

protected:
    FileLists& storedFiles() override;
    void createMeasureFrame() override;
};

// On the worker thread: the record's tone files of the selected ink become files (when there
// are any) and the curve set makes its measurement from them. Empty text, or the error's key with
// its detail in detail.
std::string makeToneMeasurementJob(HVN_PrintingCondition& record, const std::vector<std::string>& files,
                                   std::string& detail);

}  // namespace Halvic
