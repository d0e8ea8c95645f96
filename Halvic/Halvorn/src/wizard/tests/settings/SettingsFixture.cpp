#include "SettingsFixture.h"

#include <HalvornWizard/HVN_WizardStep.h>

#include <HalvornCore/HVN_MeasurementFiles.h>

#include <Bellimont/PrintingConditionRecord.h>

#include <filesystem>
#include <fstream>

namespace HalvornTest {

using namespace Halvic;

void SettingsWizard::SetUp()
{
    Store::SetUp();
    setWizardCurveSetCalls({[this](HVN_PrintingCondition&) { ++opens; }, [this](HVN_PrintingCondition&) { ++saves; }});
    makePrintingConditionRecordDefaults(record);
}

void SettingsWizard::TearDown()
{
    wizard.reset();
    setWizardCurveSetCalls({});
    Store::TearDown();
}

WizardDriver SettingsWizard::open(int mode)
{
    wizard = std::make_unique<HVN_Wizard>(&record, mode);
    wizard->show();
    QApplication::processEvents();
    return WizardDriver(wizard.get());
}

HVN_WizardStep* SettingsWizard::page() const
{
    return wizard ? dynamic_cast<HVN_WizardStep*>(wizard->currentPage()) : nullptr;
}

std::filesystem::path SettingsWizard::measurementFolder(const std::string& name) const
{
    return std::filesystem::path(root()) / "measurements" / sanitizeFileName(name);
}

void touch(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << content;
}

}  // namespace HalvornTest
