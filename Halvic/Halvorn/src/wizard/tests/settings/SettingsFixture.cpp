#include "SettingsFixture.h"

#include <HalvornWizard/HVN_WizardStep.h>

#include <HalvornCore/HVN_MeasurementFiles.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Halvic.h>

#include <Bellimont/PrintingConditionRecord.h>
#include <Brimtal/Brimtal.h>
#include <Quarnibel/HVNScreenSelector.h>
#include <Zentrofar/ScreenServerProxy.h>

#include <TestSupport/Files.h>

#include <filesystem>
#include <fstream>

namespace HalvornTest {

using namespace Halvic;

CurveFolders::CurveFolders(const std::string& templates)
{
    using CorvaneCalculator::CVCALC_CFileSpecs;
    // As at the program's start: the colour-management library through the wrapper.
    CorvaneCalculator::CMSWrapper::getCMSWrapper()->GetCMSLib(true);
    std::filesystem::create_directories(m_curveSets.path() / "refdgc");
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    std::string extension;
    specs->GetCVCurveSet_Spec(m_oldCurveSets, extension);
    specs->GetCVCurveSetTemplate_Spec(m_oldTemplates, extension);
    specs->SetCVCurveSetTemplate_Path(templates.empty() ? std::string(HALVORN_SOURCE_DIR) + "/data/resources/curvesets/"
                                                        : templates);
    specs->SetCVCurveSet_Path(m_curveSets.str());
}

CurveFolders::~CurveFolders()
{
    CorvaneCalculator::CVCALC_CFileSpecs* specs = CorvaneCalculator::CVCALC_CFileSpecs::GetInstance();
    specs->SetCVCurveSet_Path(m_oldCurveSets);
    specs->SetCVCurveSetTemplate_Path(m_oldTemplates);
}

void SettingsWizard::SetUp()
{
    Store::SetUp();
    // The ink sets come from the colour-management library, as after the program's start.
    ASSERT_TRUE(CorvaneCalculator::CMSWrapper::getCMSWrapper()->GetCMSLib(true));
    const std::string tables = std::string(HALVORN_SOURCE_DIR) + "/data/resources/";
    HVN_ApplicationContext::setScreenServices(
        std::make_shared<HVNScreenSelector>(tables + "HalvicTable.tsv", tables + "ScreenSetTable.tsv",
                                            tables + "CalibrationJobsTable.tsv"),
        std::make_shared<ScreenServerProxy>("localhost"));
    setWizardCurveSetCalls({[this](HVN_PrintingCondition&) { ++opens; }, [this](HVN_PrintingCondition&) { ++saves; }});
    makePrintingConditionRecordDefaults(record);
    // The mandatory settings the catalogue has no default for, so Next passes the settings pages.
    record.pressBrand = "Gallus";
    record.substrateMaterial = "PE";
    record.imagingDevice = "CDI Spark 4260";
    record.plateType = "DPR 1.14";
}

void SettingsWizard::TearDown()
{
    wizard.reset();
    record.curveSet.reset();
    curveFolders.reset();
    if (savedMakers)
        wizardPageMakers() = *savedMakers;
    setWizardCurveSetCalls({});
    HVN_ApplicationContext::setScreenServices(nullptr, nullptr);
    Store::TearDown();
}

WizardDriver SettingsWizard::open(int mode)
{
    wizard = std::make_unique<HVN_Wizard>(&record, mode);
    wizard->show();
    QApplication::processEvents();
    return WizardDriver(wizard.get());
}

WizardDriver SettingsWizard::openAt(int stageStep)
{
    record.completenessData = CompletenessData(stageStep);
    WizardDriver driver = open(kWizardExistingRecord);
    EXPECT_EQ(driver.currentId(), stageStep);
    return driver;
}

void SettingsWizard::firstPageIs(WizardPageMakers::Maker maker)
{
    if (!savedMakers)
        savedMakers = wizardPageMakers();
    wizardPageMakers().byStep[1] = std::move(maker);
}

std::filesystem::path SettingsWizard::ownCurveSets(bool create)
{
    namespace fs = std::filesystem;
    const fs::path resources = m_dir / "dat/Resources";
    fs::remove(resources);
    fs::create_directories(resources);
    const fs::path demo = fs::path(HALVORN_SOURCE_DIR) / "data/resources";
    for (const auto& entry : fs::directory_iterator(demo))
        if (entry.path().filename() != "curvesets")
            fs::create_symlink(entry.path(), resources / entry.path().filename());
    const fs::path curveSets = resources / "curvesets";
    if (create)
        fs::create_directories(curveSets);
    curveFolders.reset();
    curveFolders = std::make_unique<CurveFolders>(curveSets.string() + "/");
    return curveSets;
}

void SettingsWizard::useCatalogueWith(const std::vector<std::pair<std::string, std::string>>& fieldFlags)
{
    std::string catalogue =
        TestSupport::readFile(std::filesystem::path(HALVORN_SOURCE_DIR) / "data/mondavel/halvic/fields.json");
    for (const auto& [fieldName, flag] : fieldFlags) {
        const std::string opening = "\"" + fieldName + "\": {";
        const std::size_t at = catalogue.find(opening);
        ASSERT_NE(at, std::string::npos) << fieldName;
        catalogue.insert(at + opening.size(), "\n   \"" + flag + "\": true,");
    }
    const std::filesystem::path server = m_dir / "server";
    std::filesystem::create_directories(server / "halvic");
    TestSupport::writeFile(server / "halvic/fields.json", catalogue);
    m_mondavel.reset();
    m_mondavel.emplace("xj_data_mondavel", server.string() + "/");
    HVN_ApplicationContext::getPrintingConditionDatabase() = std::make_shared<HVN_Halvic>();
}

void SettingsWizard::giveCurveSet(const std::string& name)
{
    if (!curveFolders)
        curveFolders = std::make_unique<CurveFolders>();
    record.curveSet.reset(HVN_CurveSet::create(name, "FOGRA39L_CMYK.corvx", nullptr));
    if (!record.inkSetName.empty())
        record.curveSet->updateCurveSetFromInkset(record.inkSetName);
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
