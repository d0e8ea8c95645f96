#include "MeasuringFixture.h"

#include <HalvornWizard/HVN_WizardStep.h>
#include <HalvornWizard/WizardPageRegistry.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Localization.h>

#include <Brimtal/Brimtal.h>
#include <Quarnibel/HVNScreenSelector.h>

#include <QApplication>

namespace HalvornTest {

using namespace Halvic;
namespace fs = std::filesystem;

const char* const kDemoJob = "MDS_Optics40";

QString tr(const char* key) { return QString::fromStdString(translateKey(key)); }

QString stageTitle(int stageStep, const char* key)
{
    return QString::fromStdString(HVN_WizardStep::stageTitle(CompletenessData(stageStep).stage(), translateKey(key)));
}

void MeasuringWizard::SetUp()
{
    Installation::SetUp();
    ASSERT_TRUE(CorvaneCalculator::CMSWrapper::getCMSWrapper()->GetCMSLib(true));
    HVN_ApplicationContext::getCMSLibrary() = CorvaneCalculator::CMSWrapper::getCMSWrapper()->GetCMSLib(false);
    const fs::path tables = resources();
    HVN_ApplicationContext::setScreenServices(
        std::make_shared<HVNScreenSelector>((tables / "HalvicTable.tsv").string(),
                                            (tables / "ScreenSetTable.tsv").string(),
                                            (tables / "CalibrationJobsTable.tsv").string()),
        nullptr);
    // The wizard neither opens nor saves the curve set: the tests give the record theirs.
    setWizardCurveSetCalls({[](HVN_PrintingCondition&) {}, [](HVN_PrintingCondition&) {}});

    record.name = "Film 1";
    record.inkSetName = "CMY";
    record.imagingOpticsType = "Optics40";
    record.uvExposure = "KVB";
    record.application = "Label";
    record.outputResolution = 4000;
    record.makePrintUnitsFromInkSet();
    ASSERT_EQ(record.printUnits.size(), 3u);
    // Named as the ink selection leaves them, each at 150 lpi.
    const char* const names[] = {"Cyan", "Magenta", "Yellow"};
    for (std::size_t i = 0; i < record.printUnits.size(); ++i) {
        record.printUnits[i].inkData.inkName = names[i];
        record.printUnits[i].screenTechnologyData.screenRuling = 150;
    }
    record.inkLinearizations.resize(3);
    for (HVN_InkLinearization& entry : record.inkLinearizations)
        entry.setMatchingCondition({"Optics40_Standard", kDemoJob, "<D50>"});
    record.indexSelectedForLinearizing = 0;
}

void MeasuringWizard::TearDown()
{
    wizard.reset();
    table.reset();
    record.curveSet.reset();
    setWizardCurveSetCalls({});
    HVN_ApplicationContext::setScreenServices(nullptr, nullptr);
    if (curveRootSet) {
        CorvaneCalculator::CVCALC_CFileSpecs* specs = CorvaneCalculator::CVCALC_CFileSpecs::GetInstance();
        specs->SetCVCurveSet_Path(oldCurveSets);
        specs->SetCVCurveSetTemplate_Path(oldTemplates);
    }
    Installation::TearDown();
}

void MeasuringWizard::openCurveSet()
{
    fs::create_directories(curveRoot.path() / "refdgc");
    CorvaneCalculator::CVCALC_CFileSpecs* specs = CorvaneCalculator::CVCALC_CFileSpecs::GetInstance();
    std::string extension;
    specs->GetCVCurveSet_Spec(oldCurveSets, extension);
    specs->GetCVCurveSetTemplate_Spec(oldTemplates, extension);
    curveRootSet = true;
    const std::string folder = curveRoot.str();
    specs->SetCVCurveSet_Path(folder);
    specs->SetCVCurveSetTemplate_Path(folder);
    fs::copy_file(fs::path(HALVORN_SOURCE_DIR) / "data/mondavel/FOGRA39L_CMYK.corvx",
                  curveRoot.path() / "FOGRA39L_CMYK.corvx");
    record.curveSet.reset(HVN_CurveSet::create("TQZ_Film_1", "FOGRA39L_CMYK", &handler));
    ASSERT_TRUE(record.curveSet);
}

WizardDriver MeasuringWizard::open(int step, int resumeAt, const std::vector<int>& alsoReal)
{
    table.emplace(log, std::vector<std::string>{});
    wizardPageMakers().byStep[step] = landedWizardPages().byStep.at(step);
    for (int real : alsoReal)
        wizardPageMakers().byStep[real] = landedWizardPages().byStep.at(real);
    // A record stored at the page's stage step resumes at the page.
    record.completenessData = CompletenessData((resumeAt > 0 ? resumeAt : step) - 1);
    wizard = std::make_unique<HVN_Wizard>(&record, kWizardExistingRecord);
    wizard->show();
    QApplication::processEvents();
    return WizardDriver(wizard.get());
}

HVN_WizardStep* MeasuringWizard::page() const
{
    return wizard ? dynamic_cast<HVN_WizardStep*>(wizard->currentPage()) : nullptr;
}

fs::path MeasuringWizard::resources() const { return fs::path(HALVORN_SOURCE_DIR) / "data/resources"; }

}  // namespace HalvornTest
