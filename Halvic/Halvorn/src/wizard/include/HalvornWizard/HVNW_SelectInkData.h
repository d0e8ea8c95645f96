// The wizard page that collects the ink data (brand, type, viscosity) of every ink.
#pragma once

#include <HalvornWizard/HVNW_InkPropertiesPage.h>

namespace Halvic {

class HVNW_SelectInkData : public HVNW_InkPropertiesPage {
    Q_OBJECT
public:
    explicit HVNW_SelectInkData(HVN_PrintingCondition* record);
    ~HVNW_SelectInkData() override;

protected:
    bool editUnit(int row) override;
    bool isUnitComplete(const PrintingConditionPrintUnit& unit) const override;
};

}  // namespace Halvic
