// The page after the min-dot pages: the table as the review left it, and the creation of the
// screen curves for the chosen row.
#pragma once

#include <HalvornWizard/HVNW_ScreenTechnologyBase.h>

namespace Halvic {

class HVNW_SelectScreenTechnology : public HVNW_ScreenTechnologyBase {
public:
    explicit HVNW_SelectScreenTechnology(HVN_PrintingCondition* record);

    void initializePage() override;
    // Asks and creates on Next, Back and Save and quit alike; with no row chosen there is nothing
    // to create, and Back and Save and quit go on without asking.
    bool processStep(bool resuming, bool saveAndQuit) override;

protected:
    const char* noMinDotAdviceKey() const override { return "hvn.no_mindot.back_to_mindots"; }
};

}  // namespace Halvic
