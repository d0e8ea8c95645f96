// The wizard page that collects the anilox of every ink.
#pragma once

#include <HalvornWizard/HVNW_InkPropertiesPage.h>

namespace Halvic {

class HVNW_SelectInkAnilox : public HVNW_InkPropertiesPage {
    Q_OBJECT
public:
    explicit HVNW_SelectInkAnilox(HVN_PrintingCondition* record);
    ~HVNW_SelectInkAnilox() override;

protected:
    bool editUnit(int row) override;
    bool isUnitComplete(const PrintingConditionPrintUnit& unit) const override;
};

}  // namespace Halvic
