#include <HalvornWizard/HVNW_SelectInkAnilox.h>

#include <HalvornWizard/HVN_AniloxTableModel.h>
#include <HalvornWizard/HVN_InkAniloxDialog.h>

#include <HalvornCore/HVN_PrintingCondition.h>

#include <memory>

namespace Halvic {

HVNW_SelectInkAnilox::HVNW_SelectInkAnilox(HVN_PrintingCondition* record)
    : HVNW_InkPropertiesPage(record, new HVN_AniloxTableModel(record),
                             {CompletenessData::SelectAnilox, "hvn.select_ink_anilox", "hvn.select_ink_anilox_descr",
                              "hvn.inkanilox.press_next", "SelectInkAnilox_InksTable", "SelectInkAnilox_EditButton"})
{
}

HVNW_SelectInkAnilox::~HVNW_SelectInkAnilox() = default;

bool HVNW_SelectInkAnilox::editUnit(int row)
{
    AniloxData copy = record->printUnits[row].aniloxData;
    auto dialog = std::make_unique<HVN_InkAniloxDialog>(copy, record->printUnits[row].inkData.inkName);
    if (dialog->exec() != 1)
        return false;
    if (dialog->isApplyToAllInks()) {
        for (PrintingConditionPrintUnit& unit : record->printUnits)
            unit.aniloxData = copy;
    } else {
        record->printUnits[row].aniloxData = copy;
    }
    return true;
}

bool HVNW_SelectInkAnilox::isUnitComplete(const PrintingConditionPrintUnit& unit) const
{
    // Negative values pass; the angle of cells is not asked for.
    const AniloxData& anilox = unit.aniloxData;
    return !anilox.brand.empty() && !anilox.type.empty() && anilox.lineScreen != 0.0f && anilox.cellVolume != 0.0f;
}

}  // namespace Halvic
