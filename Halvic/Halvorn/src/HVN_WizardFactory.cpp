// The one factory of the wizard: the program's wizard unless a test installed its own.
#include <HalvornCore/HVN_WizardFactory.h>

namespace Halvic {

namespace {
HVN_WizardFactory& installedFactory()
{
    static HVN_WizardFactory factory;
    return factory;
}

HVN_WizardFactory& programFactory()
{
    static HVN_WizardFactory factory;
    return factory;
}

// The run when no wizard is installed: nothing is edited, nothing saved.
class NoWizard : public HVN_WizardRun {
public:
    int exec() override { return 0; }
    int isUnsaved() override { return 1; }
    void deleteMeasurementFiles() override {}
};
}  // namespace

HVN_WizardRun::~HVN_WizardRun() = default;

std::unique_ptr<HVN_WizardRun> makeWizard(HVN_PrintingCondition* printingCondition, int mode)
{
    if (installedFactory())
        return installedFactory()(printingCondition, mode);
    if (programFactory())
        return programFactory()(printingCondition, mode);
    return std::make_unique<NoWizard>();
}

void setProgramWizardFactory(HVN_WizardFactory factory) { programFactory() = std::move(factory); }

void setWizardFactory(HVN_WizardFactory factory) { installedFactory() = std::move(factory); }

}  // namespace Halvic
