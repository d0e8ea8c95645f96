// The wizard page that collects the mounting tape of every ink.
#pragma once

#include <HalvornWizard/HVNW_InkPropertiesPage.h>

namespace Halvic {

class HVNW_SelectTape : public HVNW_InkPropertiesPage {
    Q_OBJECT
public:
    explicit HVNW_SelectTape(HVN_PrintingCondition* record);
    ~HVNW_SelectTape() override;

protected:
    bool editUnit(int row) override;
    bool isUnitComplete(const PrintingConditionPrintUnit& unit) const override;
};

}  // namespace Halvic
