// The demo data of the program's curve sets: the record defaults name the demo template, the
// resources hold it, and the completed demo record's curve set lies in the curve data folder.
#include "CurveSetFixture.h"
#include "TestInstallation.h"

#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Bellimont/FieldNames.h>
#include <Bellimont/PrintingConditionRecord.h>
#include <Bellimont/ServerProxy.h>
#include <Brimtal/Brimtal.h>

#include <TestSupport/Files.h>

#include <filesystem>
#include <memory>

using namespace Halvic;
using CorvaneCalculator::CVCALC_CFileSpecs;
using CorvaneCalculator::CVCALC_CInk;

namespace {

const std::filesystem::path kData = std::filesystem::path(HALVORN_SOURCE_DIR) / "data";
const char* const kTemplateFile = "FOGRA39L_CMYK.corvx";
const char* const kCompletedRecord = "Folienverpackung Grün – Windmöller";

// The calculation library's folders pointed elsewhere for one test.
class Folders {
public:
    Folders(const std::string& templates, const std::string& curveSets)
    {
        CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
        std::string extension;
        specs->GetCVCurveSet_Spec(m_curveSets, extension);
        specs->GetCVCurveSetTemplate_Spec(m_templates, extension);
        specs->SetCVCurveSetTemplate_Path(templates);
        specs->SetCVCurveSet_Path(curveSets);
    }
    ~Folders()
    {
        CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
        specs->SetCVCurveSet_Path(m_curveSets);
        specs->SetCVCurveSetTemplate_Path(m_templates);
    }

private:
    std::string m_curveSets;
    std::string m_templates;
};

}  // namespace

class DemoCurveSet : public HalvornTest::Installation {};

TEST_F(DemoCurveSet, RecordDefaultsNameTheTemplateOfTheResources)
{
    PrintingConditionRecord record;
    makePrintingConditionRecordDefaults(record);
    EXPECT_EQ(record.curveSetTemplateName, kTemplateFile);
    // The resources hold the curve product's template under the same name, byte for byte.
    EXPECT_EQ(TestSupport::readFile(kData / "resources/curvesets" / kTemplateFile),
              TestSupport::readFile(kData / "mondavel" / kTemplateFile));

    TestSupport::TempDir curveSets;
    std::filesystem::create_directories(curveSets.path() / "refdgc");
    const Folders folders((kData / "resources/curvesets").string() + "/", curveSets.str());
    CorvaneCalculator::CErrorHandler handler(0);
    std::unique_ptr<HVN_CurveSet> created;
    try {
        created.reset(HVN_CurveSet::create("TQZ_New", record.curveSetTemplateName, &handler));
    } catch (const HVN_Exception& e) {
        FAIL() << e.getMessage() << ": " << e.getDetail();
    }
    EXPECT_EQ(created->GetLogic(), CorvaneCalculator::eLogicCMYK);
    EXPECT_EQ(created->findInk("Cyan"), CVCALC_CInk::CyanInk());
}

TEST_F(DemoCurveSet, TheCompletedRecordsCurveSetLinearisedEveryInk)
{
    const std::string name = makeCurveSetName(kCompletedRecord);
    const std::filesystem::path file = kData / "dgc" / (name + ".corvx");
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    std::string lint;
    EXPECT_TRUE(HalvornTest::xmllintValid(file.string(), lint)) << lint;

    const Folders folders((kData / "resources/curvesets").string() + "/", (kData / "dgc").string() + "/");
    EXPECT_TRUE(HVN_CurveSet::exists(name));
    CorvaneCalculator::CErrorHandler handler(0);
    std::unique_ptr<HVN_CurveSet> loaded(HVN_CurveSet::load(name, &handler));
    // The last ink linearised; every ink of the record's ink set has its measured curve.
    EXPECT_EQ(loaded->getLinearizedInk(), CVCALC_CInk::YellowInk());
    std::vector<CVCALC_CInk> nonLinear;
    ASSERT_TRUE(HVN_CurveSet::getNonLinearInks(loaded->GetCurveSetCVStrategy(), nonLinear));
    for (const CVCALC_CInk& ink : {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()}) {
        EXPECT_NE(std::find(nonLinear.begin(), nonLinear.end(), ink), nonLinear.end()) << ink.toString();
        EXPECT_EQ(loaded->GetActiveSetup()->GetToneSetupChannel(ink.GetID())->GetScreenInfo().ruling, 150.0);
    }
    // The result files went with the last stage step.
    for (const auto& entry : std::filesystem::directory_iterator(kData / "dgc")) {
        EXPECT_NE(entry.path().extension(), ".dgc") << entry.path();
    }
}

// The completed demo record as the program reads it from the store opens its curve set in the
// curve data folder: the stored curve-set name is the one opening forms, every print unit's ink
// is an ink of the curve set, and the ink the history marks (yellow, the last) is selected.
TEST_F(DemoCurveSet, TheCompletedRecordOpensItsCurveSet)
{
    HVN_PrintingCondition record;
    {
        const HalvornTest::ScopedEnvironment server("XJ_SERVER", std::nullopt);
        HVN_ServerProxy proxy("localhost");
        ASSERT_EQ(proxy.importPrintingConditions(TestSupport::readFile(kData / "mondavel/halvic/demo-records.json")), 5);
        std::vector<PrintingConditionRecord::RecordOverview> rows;
        proxy.getOverviewParametersTable({kFieldName_PrintingConditionName}, rows, 0, -1);
        for (const auto& row : rows) {
            PrintingConditionRecord read;
            proxy.getPrintingCondition(row.key, read);
            // Every stored curve-set name is the one opening forms from the record's name.
            if (!read.curveSetName.empty()) {
                EXPECT_EQ(read.curveSetName, makeCurveSetName(read.name));
            }
            if (read.name == kCompletedRecord)
                static_cast<PrintingConditionRecord&>(record) = read;
        }
    }
    ASSERT_EQ(record.name, kCompletedRecord);
    ASSERT_EQ(record.completenessData.stageStep(), CompletenessData::Completed);
    const std::string stored = record.curveSetName;
    EXPECT_EQ(stored, makeCurveSetName(kCompletedRecord));

    // A copy of the curve data folder: opening must find the file under the record's name.
    TestSupport::TempDir curveSets;
    std::filesystem::create_directories(curveSets.path() / "refdgc");
    for (const auto& entry : std::filesystem::directory_iterator(kData / "dgc"))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), curveSets.path() / entry.path().filename());
    const Folders folders((kData / "resources/curvesets").string() + "/", curveSets.str());
    try {
        record.openCurveSet();
    } catch (const HVN_Exception& e) {
        FAIL() << e.getMessage() << ": " << e.getDetail();
    }
    ASSERT_TRUE(record.curveSet);
    EXPECT_EQ(record.curveSetName, stored);
    EXPECT_EQ(record.indexSelectedForLinearizing, 2);
    const std::vector<CVCALC_CInk> inks = {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                           CVCALC_CInk::YellowInk()};
    ASSERT_EQ(record.printUnits.size(), inks.size());
    for (std::size_t i = 0; i < inks.size(); ++i)
        EXPECT_EQ(record.curveSet->findInk(record.printUnits[i].inkData.inkName), inks[i])
            << record.printUnits[i].inkData.inkName;
    EXPECT_EQ(record.getToneValueFormula(), record.curveSet->getToneValueFormula("yellow"));
}
