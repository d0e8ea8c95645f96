#include <HalvornWizard/HVNW_SelectTape.h>

#include <HalvornWizard/HVN_TapeDialog.h>
#include <HalvornWizard/HVN_TapeTableModel.h>

#include <HalvornCore/HVN_PrintingCondition.h>

#include <memory>

namespace Halvic {

HVNW_SelectTape::HVNW_SelectTape(HVN_PrintingCondition* record)
    : HVNW_InkPropertiesPage(record, new HVN_TapeTableModel(record),
                             {CompletenessData::SelectTape, "hvn.select_tape", "hvn.select_tape_descr",
                              "hvn.tape.press_next", "SelectTape_InksTable", "SelectTape_EditButton"})
{
}

HVNW_SelectTape::~HVNW_SelectTape() = default;

bool HVNW_SelectTape::editUnit(int row)
{
    TapeData copy = record->printUnits[row].tapeData;
    auto dialog = std::make_unique<HVN_TapeDialog>(copy, record->printUnits[row].inkData.inkName);
    if (dialog->exec() != 1)
        return false;
    if (dialog->isApplyToAllInks()) {
        for (PrintingConditionPrintUnit& unit : record->printUnits)
            unit.tapeData = copy;
    } else {
        record->printUnits[row].tapeData = copy;
    }
    return true;
}

bool HVNW_SelectTape::isUnitComplete(const PrintingConditionPrintUnit& unit) const
{
    return !unit.tapeData.brand.empty() && !unit.tapeData.hardness.empty();
}

}  // namespace Halvic
