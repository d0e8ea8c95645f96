#include <HalvornWizard/HVNW_SelectInkData.h>

#include <HalvornWizard/HVN_InkDataTableModel.h>
#include <HalvornWizard/HVN_InkPropertiesDialog.h>

#include <HalvornCore/HVN_PrintingCondition.h>

#include <memory>

namespace Halvic {

HVNW_SelectInkData::HVNW_SelectInkData(HVN_PrintingCondition* record)
    : HVNW_InkPropertiesPage(record, new HVN_InkDataTableModel(record),
                             {CompletenessData::SelectInkData, "hvn.select_ink_properties",
                              "hvn.select_ink_properties_descr", "hvn.inkproperties.press_next",
                              "SelectInkProperties_InksTable", "SelectInkProperties_EditButton"})
{
}

HVNW_SelectInkData::~HVNW_SelectInkData() = default;

bool HVNW_SelectInkData::editUnit(int row)
{
    InkData copy = record->printUnits[row].inkData;
    auto dialog = std::make_unique<HVN_InkPropertiesDialog>(copy);
    if (dialog->exec() != 1)
        return false;
    if (dialog->isApplyToAllInks()) {
        // Every ink takes the values and keeps its own name.
        for (PrintingConditionPrintUnit& unit : record->printUnits) {
            const std::string name = unit.inkData.inkName;
            unit.inkData = copy;
            unit.inkData.inkName = name;
        }
    } else {
        record->printUnits[row].inkData = copy;
    }
    return true;
}

bool HVNW_SelectInkData::isUnitComplete(const PrintingConditionPrintUnit& unit) const
{
    const InkData& ink = unit.inkData;
    return !ink.inkName.empty() && !ink.brand.empty() && !ink.type.empty() && ink.viscosity != 0;
}

}  // namespace Halvic
