#include <HalvornWizard/HVNW_SelectScreenTechnology.h>

#include <HalvornWizard/HVN_ScreenTechnologiesTable.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QVBoxLayout>

namespace Halvic {

HVNW_SelectScreenTechnology::HVNW_SelectScreenTechnology(HVN_PrintingCondition* record)
    : HVNW_ScreenTechnologyBase(record)
{
    contentLayout->addStretch();
}

void HVNW_SelectScreenTechnology::initializePage()
{
    makeStageHeader(CompletenessData(CompletenessData::ScreenTechnology), translateKey("hvn.select_technology"));
    refreshTable();
}

bool HVNW_SelectScreenTechnology::processStep(bool resuming, bool saveAndQuit)
{
    if (resuming)
        return true;
    if (table->selectedTechnologyName().empty())
        return saveAndQuit;
    return createScreenCurves(CompletenessData::ScreenCreation);
}

}  // namespace Halvic
