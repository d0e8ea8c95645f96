// The one factory of the wizard: the program's wizard unless a test installed its own.
#include <HalvornCore/HVN_WizardFactory.h>

#include <HalvornCore/HVN_StandInWizard.h>

namespace Halvic {

namespace {
HVN_WizardFactory& installedFactory()
{
    static HVN_WizardFactory factory;
    return factory;
}
}  // namespace

HVN_WizardRun::~HVN_WizardRun() = default;

std::unique_ptr<HVN_WizardRun> makeWizard(HVN_PrintingCondition* printingCondition, int mode)
{
    if (installedFactory())
        return installedFactory()(printingCondition, mode);
    return std::make_unique<HVN_StandInWizard>(printingCondition, mode);
}

void setWizardFactory(HVN_WizardFactory factory) { installedFactory() = std::move(factory); }

}  // namespace Halvic
