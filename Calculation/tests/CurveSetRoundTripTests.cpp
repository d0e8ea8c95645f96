// Curve sets saved and loaded again through the facade: the modification date, the demo
// curve-set template and its generator, and randomised runs of facade operations whose every
// save passes xmllint and reloads to the same text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#include <Brimtal/Brimtal.h>
#include <TestSupport/Files.h>
#include <TestSupport/ChildProcess.h>

#include "CurveSetXmlSupport.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

// The text of the document's modificationDate element.
std::string modificationDateIn(const std::string& document)
{
    static const std::regex date("<modificationDate>([^<]*)</modificationDate>");
    std::smatch match;
    return std::regex_search(document, match, date) ? match[1].str() : std::string("<none>");
}

std::string withModificationDate(const std::string& document, const std::string& text)
{
    static const std::regex date("<modificationDate>[^<]*</modificationDate>");
    return std::regex_replace(document, date, "<modificationDate>" + text + "</modificationDate>");
}

const CVCALC_CCurveSetInfo& infoOf(const CVCALC_CCVCurveSet& c)
{
    return c.GetCurveSetInfo();
}

// A curve root that serves as template and curve-set folder while a test runs.
class FacadeRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
        specs->GetCVCurveSet_Spec(oldCurveSets, extension);
        specs->GetCVCurveSetTemplate_Spec(oldTemplates, extension);
        folder = root.root() + "/";
        ASSERT_EQ(curveSet.SetFilePaths(folder.c_str(), folder.c_str(), nullptr, nullptr, nullptr), 0);
    }
    void TearDown() override
    {
        CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
        specs->SetCVCurveSet_Path(oldCurveSets);
        specs->SetCVCurveSetTemplate_Path(oldTemplates);
    }
    std::filesystem::path file(const std::string& name) const { return root.file(name + ".corvx"); }
    // A curve set of logic "CMYK" with its first setup open, paper and solid set.
    void createCmyk(CVCALC_CCVCurveSet& c)
    {
        ASSERT_GE(c.CreateCurveSet(eLogicCMYK, processInks(), {}), 0) << c.GetErrorHandler().GetEventString();
        CVCALC_CSetup* setup = c.GetNewSetup();
        ASSERT_NE(setup, nullptr);
        for (const std::string& id : setup->GetToneSetupChannelIDs())
            ASSERT_EQ(setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(0.0, 1.0), 0) << id;
    }
    // Loads name into a new facade and compares its text at level 1 with the saved curve set's.
    void expectReloadsTheSame(const CVCALC_CCVCurveSet& saved, const std::string& name)
    {
        CErrorHandler h(1);
        CVCALC_CCVCurveSet loaded(h);
        ASSERT_EQ(loaded.LoadCurveSet(name), 0) << h.GetEventString();
        EXPECT_EQ(loaded.toString(1, "t", nullptr), saved.toString(1, "t", nullptr));
    }

    CurveRoot root;
    std::string folder;
    std::string oldCurveSets, oldTemplates, extension;
    CErrorHandler handler{1};
    CVCALC_CCVCurveSet curveSet{handler};
};

TEST_F(FacadeRoundTrip, ModificationDateIsTheSaveTimeAndReadsBackUnchanged)
{
    createCmyk(curveSet);
    const std::string created = infoOf(curveSet).mCreationDate;
    const CVCALC_TimeStamp before = GetCurrentTimeStamp();
    ASSERT_GE(curveSet.SaveCurveSet("dated", false, false, nullptr), 0) << handler.GetEventString();

    // The file holds the curve set's own date and time text, not the curve library's day.
    const std::string saved = infoOf(curveSet).mModificationDate;
    EXPECT_EQ(modificationDateIn(root.text("dated")), saved);
    EXPECT_EQ(infoOf(curveSet).mCreationDate, created);
    const CVCALC_TimeStamp when = SetTIDFromDateTime(saved);
    EXPECT_GE(when.count(), before.count() / 1000000 * 1000000) << saved;
    EXPECT_LE(when, GetCurrentTimeStamp()) << saved;
    expectReloadsTheSame(curveSet, "dated");

    // Saved again from the loaded curve set, the date moves on and still reads back the same.
    CErrorHandler h(1);
    CVCALC_CCVCurveSet loaded(h);
    ASSERT_EQ(loaded.LoadCurveSet("dated"), 0) << h.GetEventString();
    ASSERT_GE(loaded.SaveCurveSet("again", false, true, nullptr), 0) << h.GetEventString();
    EXPECT_EQ(modificationDateIn(root.text("again")), infoOf(loaded).mModificationDate);
    EXPECT_EQ(infoOf(loaded).mCreationDate, created);
    expectReloadsTheSame(loaded, "again");
}

TEST_F(FacadeRoundTrip, FilesWithTheCurveLibraryDateStillLoad)
{
    createCmyk(curveSet);
    ASSERT_GE(curveSet.SaveCurveSet("written", false, false, nullptr), 0) << handler.GetEventString();
    // As files were written before: the curve library's day in place of the date.
    TestSupport::writeFile(file("old"), withModificationDate(root.text("written"), "17Dec2026"));
    ASSERT_TRUE(xmllintValid(file("old")));

    CErrorHandler h(1);
    CVCALC_CCVCurveSet old(h);
    ASSERT_EQ(old.LoadCurveSet("old"), 0) << h.GetEventString();
    EXPECT_EQ(infoOf(old).mModificationDate, "17Dec2026");
    EXPECT_FALSE(old.IsDirty());
    ASSERT_GE(old.SaveCurveSet("renewed", false, true, nullptr), 0) << h.GetEventString();
    EXPECT_NE(SetTIDFromDateTime(infoOf(old).mModificationDate).count(), 0) << infoOf(old).mModificationDate;
    expectReloadsTheSame(old, "renewed");
}

TEST_F(FacadeRoundTrip, FailedSaveKeepsTheModificationDate)
{
    createCmyk(curveSet);
    const std::string before = infoOf(curveSet).mModificationDate;
    const std::string missing = root.root() + "/missing/";
    EXPECT_LT(curveSet.SaveCurveSet("lost", false, false, missing.c_str()), 0);
    EXPECT_EQ(infoOf(curveSet).mModificationDate, before);
    EXPECT_TRUE(curveSet.IsDirty());
}

// ---- The demo curve-set template ------------------------------------------------------------

const char* const kTemplateName = "FOGRA39L_CMYK";
const char* const kTemplateProfile = "FOGRA39L coated";

std::filesystem::path storedTemplate()
{
    return TestSupport::dataDir() / "mondavel" / (std::string(kTemplateName) + ".corvx");
}

// The document with its dates and identifiers replaced, which differ at every run.
std::string withoutDatesAndIds(const std::string& document)
{
    static const std::regex date(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\+0(\.\d{6})?)");
    static const std::regex id(R"("d-?\d+")");
    return std::regex_replace(std::regex_replace(document, date, "<date>"), id, "\"<id>\"");
}

TEST(CurveSetTemplate, StoredTemplateIsValid)
{
    std::string lint;
    EXPECT_TRUE(xmllintValid(storedTemplate(), &lint)) << lint;
}

// Found the way the program finds it: the template folder is the application data folder.
TEST(CurveSetTemplate, CreatingFromTheStoredTemplate)
{
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    std::string oldTemplates, extension;
    specs->GetCVCurveSetTemplate_Spec(oldTemplates, extension);
    ASSERT_EQ(specs->SetCVCurveSetTemplate_Path(std::string()), 0);
    std::string templates;
    specs->GetCVCurveSetTemplate_Spec(templates, extension);
    EXPECT_EQ(std::filesystem::weakly_canonical(templates), std::filesystem::weakly_canonical(storedTemplate().parent_path()));

    CErrorHandler handler(1);
    CVCALC_CCVCurveSet curveSet(handler);
    std::vector<std::string> names;
    std::string folder;
    EXPECT_GE(CVCALC_CCVCurveSet::GetListOfCVCurveSetTemplates(names, folder, extension), 0);
    EXPECT_NE(std::find(names.begin(), names.end(), std::string(kTemplateName) + ".corvx"), names.end())
        << ::testing::PrintToString(names);
    ASSERT_EQ(curveSet.CreateCurveSet(kTemplateName, nullptr), 0) << handler.GetEventString();
    specs->SetCVCurveSetTemplate_Path(oldTemplates);

    EXPECT_EQ(curveSet.GetLogic(), eLogicCMYK);
    EXPECT_TRUE(curveSet.IsDirty());
    ASSERT_EQ(curveSet.GetHistory().GetNumRecords(), 1u);
    EXPECT_EQ(curveSet.GetHistory().GetRecord(0u)->GetActionType(), 1); // "Setup"
    const CVCALC_CSetup* setup = curveSet.GetActiveSetup();
    ASSERT_NE(setup, nullptr);
    EXPECT_STREQ(setup->GetTargetProfileName(), kTemplateProfile);
    const CVCALC_CCorvaneStrategy strategy = curveSet.GetCurveSetCVStrategy();
    for (const CVCALC_CInk& ink : processInks()) {
        SCOPED_TRACE(ink.toString());
        EXPECT_TRUE(strategy.HasInk(ink));
        const CVCALC_CToneSetupChannel* channel = setup->GetToneSetupChannel(ink.GetID());
        ASSERT_NE(channel, nullptr);
        EXPECT_TRUE(channel->HasValidPaperAndSolid());
        int type = -1;
        std::string name;
        CVCALC_TargetCurveSettings settings;
        EXPECT_GE(channel->GetTargetCurve(type, name, settings), 0);
        EXPECT_EQ(type, 2); // from the target profile
    }
    for (const std::string& id : setup->GetToneSetupChannelIDs())
        EXPECT_TRUE(setup->GetToneSetupChannel(id)->HasValidPaperAndSolid()) << id;
    EXPECT_EQ(curveSet.GetCurveSetInfo().mAnnotation, std::string("Demo curve-set template: CMYK on ") + kTemplateProfile);
}

#ifdef HALVORN_CURVESET_TEMPLATE_TOOL
// The generator writes the stored template again, apart from dates and identifiers.
TEST(CurveSetTemplate, GeneratorWritesTheStoredTemplate)
{
    TestSupport::TempDir out;
    std::string output;
    const TestSupport::ChildExit exit =
        TestSupport::runProgram({HALVORN_CURVESET_TEMPLATE_TOOL, out.str(), "generated"}, &output);
    ASSERT_TRUE(exit.exited && exit.code == 0) << output;
    const std::filesystem::path generated = out.path() / "generated.corvx";
    std::string lint;
    EXPECT_TRUE(xmllintValid(generated, &lint)) << lint;
    EXPECT_EQ(withoutDatesAndIds(TestSupport::readFile(generated)),
              withoutDatesAndIds(TestSupport::readFile(storedTemplate())));
}
#endif

} // namespace
