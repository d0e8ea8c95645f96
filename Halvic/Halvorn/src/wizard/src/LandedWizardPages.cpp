#include <HalvornWizard/WizardPageRegistry.h>

namespace Halvic {

WizardPageMakers landedWizardPages()
{
    WizardPageMakers makers;
    // One line per registry step whose page exists, in step order:
    // makers.byStep[N] = [](HVN_PrintingCondition* record) -> HVN_WizardStep* { return new Page(record); };
    return makers;
}

}  // namespace Halvic
