// The curve-set facade: last error and warning, the info record, creating (logic, copy,
// template), finding, loading and saving curve-set files, and the strategy edits.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <Brimtal/Brimtal.h>
#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include "CVCALC_CSetup_i.h"
#include "CurveSetXmlSupport.h"
#include "support/CurveSetFolders.h"
#include "support/SimulatedPress.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The curve set's text without its modification date line.
std::string textOf(const CVCALC_CCVCurveSet& c)
{
    std::string text = c.toString(1, "x", nullptr);
    const size_t start = text.find("\tModification Date: ");
    if (start != std::string::npos)
        text.erase(start, text.find('\n', start) - start);
    return text;
}

// Paper and solid of every tone channel of the setup being edited, as a saved setup needs them.
void setPaperAndSolid(CVCALC_CCVCurveSet& c)
{
    CVCALC_CSetup* setup = c.GetNewSetup();
    ASSERT_NE(setup, nullptr);
    for (const std::string& id : setup->GetToneSetupChannelIDs())
        ASSERT_EQ(setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(0.0, 1.0), 0) << id;
}

// A curve root that serves as template and curve-set folder while the test runs.
class CurveSetFacade : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = root.root() + "/";
        ASSERT_EQ(curveSet.SetFilePaths(folder.c_str(), folder.c_str(), nullptr, nullptr, nullptr), 0);
    }
    std::filesystem::path file(const std::string& name) const { return root.file(name + ".corvx"); }
    // A curve set of logic 0 over the process inks saved under name.
    void saveNone(const std::string& name, const std::string& annotation = "")
    {
        CErrorHandler h(1);
        CVCALC_CCVCurveSet other(h);
        ASSERT_EQ(other.CreateCurveSet(eLogicNone, processInks(), {}), 0);
        other.GetCurveSetInfo().mAnnotation = annotation;
        ASSERT_GE(other.SaveCurveSet(name, false, false, nullptr), 0) << h.GetEventString();
    }

    CurveRoot root;
    std::string folder;
    CErrorHandler handler{1};
    CVCALC_CCVCurveSet curveSet{handler};
    BrimtalTest::CurveSetFolders savedFolders;
};

TEST_F(CurveSetFacade, LastErrorAndWarningWithAndWithoutClear)
{
    std::string text = "untouched";
    std::vector<std::string> arguments{"untouched"};
    EXPECT_EQ(curveSet.GetLastError(false, text), 0);
    EXPECT_EQ(curveSet.GetLastWarning(false, text), 0);

    handler.SetEvent("f", 17, CErrorHandler::eWarning, "a warning");
    EXPECT_EQ(curveSet.GetLastError(true, text), 0);
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(curveSet.GetLastErrorArguments(true, arguments), 0);
    EXPECT_EQ(arguments, std::vector<std::string>{"untouched"});
    EXPECT_EQ(curveSet.GetLastWarning(false, text), 17);
    EXPECT_TRUE(contains(text, "a warning")) << text;
    EXPECT_EQ(curveSet.GetLastWarningArguments(false, arguments), 17);
    EXPECT_EQ(curveSet.GetLastWarning(true, text), 17);
    EXPECT_EQ(curveSet.GetLastWarning(true, text), 0);

    handler.SetEvent("f", -42, CErrorHandler::eError, "an error");
    EXPECT_EQ(curveSet.GetLastWarning(false, text), 0);
    EXPECT_EQ(curveSet.GetLastError(false, text), -42);
    EXPECT_TRUE(contains(text, "an error")) << text;
    EXPECT_EQ(curveSet.GetLastError(true, text), -42);
    EXPECT_EQ(curveSet.GetLastError(true, text), 0);
    EXPECT_FALSE(handler.hasEvent());
}

TEST_F(CurveSetFacade, InfoForChangeMakesALoadedCurveSetDirty)
{
    saveNone("plain");
    ASSERT_EQ(curveSet.LoadCurveSet("plain"), 0) << handler.GetEventString();
    EXPECT_FALSE(curveSet.IsDirty());
    const CVCALC_CCVCurveSet& reading = curveSet;
    reading.GetCurveSetInfo();
    EXPECT_FALSE(curveSet.IsDirty());
    curveSet.GetCurveSetInfo();
    EXPECT_TRUE(curveSet.IsDirty());
}

TEST_F(CurveSetFacade, CreateFromLogic)
{
    ASSERT_EQ(curveSet.CreateCurveSet(eLogicNone, processInks(), {}), 0);
    EXPECT_TRUE(curveSet.IsDirty());
    EXPECT_EQ(curveSet.GetNewSetup(), nullptr);
    EXPECT_EQ(curveSet.GetActiveSetup(), nullptr);
    const CVCALC_CCorvaneStrategy strategy = curveSet.GetCurveSetCVStrategy();
    for (const CVCALC_CInk& ink : processInks())
        EXPECT_TRUE(strategy.HasInk(ink)) << ink.toString();

    // Dirty: refused, nothing changed.
    EXPECT_EQ(curveSet.CreateCurveSet(eLogicCMYK, processInks(), {}), -601);
    EXPECT_TRUE(contains(handler.GetEventString(), "because current curveset not closed"));
    EXPECT_EQ(curveSet.GetLogic(), eLogicNone);
    handler.ClearEvent();

    curveSet.CloseCurveSet();
    const CVCALC_TimeStamp before = GetCurrentTimeStamp();
    ASSERT_GE(curveSet.CreateCurveSet(eLogicCMYK, processInks(), {}), 0) << handler.GetEventString();
    EXPECT_TRUE(curveSet.IsDirty());
    EXPECT_EQ(curveSet.GetLogic(), eLogicCMYK);
    ASSERT_NE(curveSet.GetNewSetup(), nullptr);
    EXPECT_GT(curveSet.GetNewSetup()->GetID(), before);
    EXPECT_LE(curveSet.GetNewSetup()->GetID(), GetCurrentTimeStamp());
    EXPECT_EQ(curveSet.GetActiveSetup(), curveSet.GetNewSetup());
    EXPECT_EQ(curveSet.GetHistory().GetNumRecords(), 0u);
}

TEST_F(CurveSetFacade, CopyCarriesInfoAndOneSetupRecord)
{
    CErrorHandler h(1);
    CVCALC_CCVCurveSet other(h);
    ASSERT_GE(other.CreateCurveSet(eLogicCMYK, processInks(), {}), 0) << h.GetEventString();
    CVCALC_CCurveSetInfo& info = other.GetCurveSetInfo();
    info.mCreationDate = "2020-01-02T03:04:05Z";
    info.mAnnotation = "press 4";
    info.mTagNames = {"site"};
    info.mTagValues = {"north"};
    ASSERT_GE(other.CloseSetup(true), 0);
    const CVCALC_TimeStamp otherSetup = other.GetActiveSetup()->GetID();

    ASSERT_GE(curveSet.CreateCurveSet(other), 0) << handler.GetEventString();
    EXPECT_EQ(curveSet.GetCurveSetInfo().mCreationDate, "2020-01-02T03:04:05Z");
    EXPECT_EQ(curveSet.GetCurveSetInfo().mAnnotation, "press 4");
    EXPECT_EQ(curveSet.GetCurveSetInfo().mTagValues, std::vector<std::string>{"north"});
    EXPECT_EQ(curveSet.GetLogic(), eLogicCMYK);
    ASSERT_EQ(curveSet.GetHistory().GetNumRecords(), 1u);
    const CVCALC_CHistory_element* record = curveSet.GetHistory().GetRecord(0u);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetActionType(), 1); // "Setup"
    EXPECT_EQ(curveSet.GetNewSetup(), nullptr);
    ASSERT_NE(curveSet.GetActiveSetup(), nullptr);
    EXPECT_NE(curveSet.GetActiveSetup()->GetID(), otherSetup);

    // Still dirty: a second copy is refused with the text of the copy.
    EXPECT_EQ(curveSet.CreateCurveSet(other), -601);
    EXPECT_TRUE(contains(handler.GetEventString(), "because current curveset is not closed"));
}

TEST_F(CurveSetFacade, TemplateOfLogicNoneGivesNoRecord)
{
    saveNone("empty", "from the template");
    ASSERT_GE(curveSet.CreateCurveSet("empty", nullptr), 0) << handler.GetEventString();
    EXPECT_EQ(curveSet.GetLogic(), eLogicNone);
    EXPECT_EQ(curveSet.GetHistory().GetNumRecords(), 0u);
    EXPECT_EQ(curveSet.GetCurveSetInfo().mAnnotation, "from the template");
    EXPECT_TRUE(curveSet.IsDirty());
}

TEST_F(CurveSetFacade, TemplateFolders)
{
    saveNone("shared");
    // "<defaultDGCRoot>": the curve-set folder; any other folder as given, the name complete.
    ASSERT_GE(curveSet.CreateCurveSet("shared", "<defaultDGCRoot>"), 0) << handler.GetEventString();
    curveSet.CloseCurveSet();
    ASSERT_GE(curveSet.CreateCurveSet("shared.corvx", folder.c_str()), 0) << handler.GetEventString();
    curveSet.CloseCurveSet();
    handler.ClearEvent();
    handler.SetDetailLevel(1);
    EXPECT_LT(curveSet.CreateCurveSet("shared", folder.c_str()), 0);
    EXPECT_TRUE(contains(handler.GetEventString(), "Error in theCurveSetTemplate.LoadCurveSet()"))
        << handler.GetEventString();
}

TEST_F(CurveSetFacade, NamesThatLeaveTheFolderAreRefused)
{
    saveNone("inside");
    std::filesystem::create_directories(root.file("sub"));
    for (const char* name : {"../inside", "sub/inside", "sub\\inside", "..", "a..b", ""}) {
        SCOPED_TRACE(name);
        CErrorHandler h(1);
        CVCALC_CCVCurveSet c(h);
        ASSERT_EQ(c.SetFilePaths(folder.c_str(), folder.c_str(), nullptr, nullptr, nullptr), 0);
        EXPECT_LT(c.LoadCurveSet(name), 0);
        EXPECT_TRUE(h.hasError());
        h.ClearEvent();
        EXPECT_LT(c.CreateCurveSet(name, nullptr), 0);
        h.ClearEvent();
        ASSERT_EQ(c.CreateCurveSet(eLogicNone, processInks(), {}), 0);
        EXPECT_LT(c.SaveCurveSet(name, false, true, nullptr), 0);
        EXPECT_TRUE(h.hasError());
        EXPECT_TRUE(c.IsDirty());
        std::string path;
        EXPECT_FALSE(CVCALC_CCVCurveSet::curveSetExists(name, path));
    }
    EXPECT_FALSE(std::filesystem::exists(root.file("sub") / "inside.corvx"));
}

TEST_F(CurveSetFacade, FindingFiles)
{
    std::string path;
    EXPECT_FALSE(CVCALC_CCVCurveSet::curveSetExists("Press7", path));
    EXPECT_EQ(path, folder + "Press7.corvx");
    saveNone("Press7", "seven");
    EXPECT_TRUE(CVCALC_CCVCurveSet::curveSetExists("Press7", path));
    EXPECT_EQ(path, folder + "Press7.corvx");
    // Another case finds the one file.
    ASSERT_EQ(curveSet.LoadCurveSet("press7"), 0) << handler.GetEventString();
    EXPECT_EQ(curveSet.GetCurveSetInfo().mAnnotation, "seven");
    std::string spec;
    std::string ext;
    curveSet.getCurveSetSpec(spec, ext);
    EXPECT_EQ(spec, folder);
    EXPECT_EQ(ext, ".corvx");
    std::vector<std::string> names;
    EXPECT_GE(CVCALC_CCVCurveSet::GetListOfCVCurveSets(names, spec, ext), 0);
    EXPECT_EQ(names.size(), 1u);
}

TEST_F(CurveSetFacade, LoadingAFileByItsFullPath)
{
    TestSupport::TempDir elsewhere;
    saveNone("saved", "elsewhere");
    ASSERT_TRUE(std::filesystem::exists(file("saved")));
    std::filesystem::rename(file("saved"), elsewhere.path() / "b.v2.corvx");
    ASSERT_EQ(curveSet.LoadCurveSetFile((elsewhere.path() / "b.v2.corvx").string()), 0) << handler.GetEventString();
    EXPECT_EQ(curveSet.GetCurveSetInfo().mAnnotation, "elsewhere");
    curveSet.CloseCurveSet();
    handler.ClearEvent();
    EXPECT_LT(curveSet.LoadCurveSetFile((elsewhere.path() / "missing.corvx").string()), 0);
    handler.ClearEvent();
    EXPECT_LT(curveSet.LoadCurveSetFile(elsewhere.str()), 0);
}

// A named pipe in place of a curve-set file fails the load at once, by name and by full path.
TEST_F(CurveSetFacade, ANamedPipeInPlaceOfACurveSetFailsAtOnce)
{
    saveNone("piped");
    const std::filesystem::path pipe = file("piped");
    std::filesystem::remove(pipe);
    ASSERT_TRUE(TestSupport::makeNamedPipe(pipe));
    int byName = 0, byPath = 0;
    EXPECT_TRUE(TestSupport::returnsWithin(pipe, [&] {
        byName = curveSet.LoadCurveSet("piped");
        handler.ClearEvent();
        byPath = curveSet.LoadCurveSetFile(pipe.string());
    })) << "the curve-set loader waits";
    EXPECT_LT(byName, 0);
    EXPECT_LT(byPath, 0);
}

TEST_F(CurveSetFacade, LoadWhileDirtyIsRefused)
{
    saveNone("kept");
    ASSERT_EQ(curveSet.CreateCurveSet(eLogicNone, processInks(), {}), 0);
    EXPECT_EQ(curveSet.LoadCurveSet("kept"), -601);
    EXPECT_TRUE(contains(handler.GetEventString(), "Could not load new Corvane Curveset"))
        << handler.GetEventString();
    handler.ClearEvent();
    EXPECT_EQ(curveSet.LoadCurveSet("missing"), -601);
    curveSet.CloseCurveSet();
    handler.ClearEvent();
    handler.SetDetailLevel(1);
    EXPECT_LT(curveSet.LoadCurveSet("missing"), 0);
    EXPECT_TRUE(contains(handler.GetEventString(), "Error in mXMLParser.StreamXMLToClasses()"))
        << handler.GetEventString();
}

TEST_F(CurveSetFacade, NothingToSaveAndForce)
{
    saveNone("clean");
    ASSERT_EQ(curveSet.LoadCurveSet("clean"), 0) << handler.GetEventString();
    std::filesystem::remove(file("clean"));
    HandlerLog log(handler);
    EXPECT_EQ(curveSet.SaveCurveSet("clean", false, false, nullptr), 0);
    const std::string out = log.take();
    EXPECT_EQ(out, "(DBG) CorvaneCalculator::CVCALC_CCVCurveSet_i::SaveCurveSet: Nothing to save.\n");
    EXPECT_FALSE(std::filesystem::exists(file("clean")));
    EXPECT_GE(curveSet.SaveCurveSet("clean", false, true, nullptr), 0) << handler.GetEventString();
    EXPECT_TRUE(std::filesystem::exists(file("clean")));
    EXPECT_FALSE(curveSet.IsDirty());
}

TEST_F(CurveSetFacade, SaveWithApplyAddsACompletedCurveChangesRecord)
{
    ASSERT_EQ(curveSet.CreateCurveSet(eLogicNone, processInks(), {}), 0);
    ASSERT_GE(curveSet.SaveCurveSet("applied", true, false, nullptr), 0) << handler.GetEventString();
    ASSERT_EQ(curveSet.GetHistory().GetNumRecords(), 1u);
    const CVCALC_CHistory_element* record = curveSet.GetHistory().GetRecord(0u);
    EXPECT_EQ(record->GetActionType(), 0); // "CurveChanges"
    EXPECT_TRUE(record->IsCompleted());
    EXPECT_TRUE(xmllintValid(file("applied")));

    CErrorHandler h(1);
    CVCALC_CCVCurveSet loaded(h);
    ASSERT_EQ(loaded.LoadCurveSet("applied"), 0) << h.GetEventString();
    EXPECT_EQ(loaded.GetHistory().GetNumRecords(), 1u);
    EXPECT_EQ(textOf(loaded), textOf(curveSet));
}

TEST_F(CurveSetFacade, InvalidPressCurveIsRecordedWithItsInk)
{
    ASSERT_EQ(curveSet.CreateCurveSet(eLogicNone, processInks(), {}), 0);
    CVCALC_CCorvaneStrategy strategy = curveSet.GetCurveSetCVStrategy();
    CVCALC_CCorvaneCurve bad(nullptr);
    EXPECT_FALSE(bad.SetCorvaneParameters("<I50>"));
    strategy.SetCorvaneCurve(CVCALC_CInk::MagentaInk(), bad);
    ASSERT_FALSE(strategy.hasValidNodes());
    ASSERT_GE(curveSet.ChangeCorvaneStrategyCurves(strategy, "u", "i"), 0) << handler.GetEventString();
    handler.ClearEvent();
    EXPECT_EQ(curveSet.SaveCurveSet("broken", false, true, nullptr), -602);
    std::string text;
    EXPECT_EQ(curveSet.GetLastError(false, text), -602);
    EXPECT_TRUE(contains(text, CVCALC_CInk::MagentaInk().toString())) << text;
    EXPECT_FALSE(contains(text, CVCALC_CInk::CyanInk().toString())) << text;
    EXPECT_TRUE(curveSet.IsDirty());
    EXPECT_FALSE(std::filesystem::exists(file("broken")));
}

TEST_F(CurveSetFacade, ChangingTheCurves)
{
    ASSERT_EQ(curveSet.CreateCurveSet(eLogicNone, processInks(), {}), 0);
    ASSERT_GE(curveSet.SaveCurveSet("base", false, false, nullptr), 0);
    ASSERT_FALSE(curveSet.IsDirty());
    const CVCALC_CCorvaneStrategy before = curveSet.GetCurveSetCVStrategy();

    CVCALC_CCorvaneStrategy other(nullptr);
    other.SetInks({CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk()}, {});
    EXPECT_EQ(curveSet.ChangeCorvaneStrategyCurves(other, "u", "i"), -503);
    EXPECT_TRUE(contains(handler.GetEventString(), "Strategy to change has different inks"));
    EXPECT_TRUE(curveSet.IsDirty());
    EXPECT_EQ(curveSet.GetCurveSetCVStrategy(), before);
    EXPECT_EQ(curveSet.GetHistory().GetNumRecords(), 0u);
    handler.ClearEvent();

    CVCALC_CCorvaneStrategy changed = before;
    changed.SetCorvaneCurve(CVCALC_CInk::CyanInk(), pressCurve("<D50>0.03|0.97"));
    ASSERT_NE(changed, before);
    EXPECT_GE(curveSet.ChangeCorvaneStrategyCurves(changed, "anna", "after the run"), 0);
    EXPECT_EQ(curveSet.GetCurveSetCVStrategy(), changed);
    ASSERT_EQ(curveSet.GetHistory().GetNumRecords(), 1u);
    const CVCALC_CHistory_element* record = curveSet.GetHistory().GetRecord(0u);
    EXPECT_EQ(record->GetActionType(), 0);
    EXPECT_FALSE(record->IsCompleted());
    std::string user, info;
    record->GetUserInfo(user, info);
    EXPECT_EQ(user, "anna");
    EXPECT_EQ(info, "after the run");
    EXPECT_TRUE(curveSet.GetHistory().IsActiveRecord(*record));
}

TEST_F(CurveSetFacade, AddingAndRemovingInks)
{
    ASSERT_EQ(curveSet.CreateCurveSet(eLogicNone, processInks(), {}), 0);
    EXPECT_GE(curveSet.AddInkInCorvaneStrategy(CVCALC_CInk::OrangeInk()), 0);
    EXPECT_TRUE(curveSet.GetCurveSetCVStrategy().HasInk(CVCALC_CInk::OrangeInk()));
    EXPECT_EQ(curveSet.GetNewSetup(), nullptr);
    EXPECT_GE(curveSet.RemoveInkFromCorvaneStrategy(CVCALC_CInk::OrangeInk()), 0);
    EXPECT_FALSE(curveSet.GetCurveSetCVStrategy().HasInk(CVCALC_CInk::OrangeInk()));

    curveSet.CloseCurveSet();
    ASSERT_GE(curveSet.CreateCurveSet(eLogicCMYK, processInks(), {}), 0) << handler.GetEventString();
    ASSERT_GE(curveSet.CloseSetup(true), 0) << handler.GetEventString();
    ASSERT_EQ(curveSet.GetNewSetup(), nullptr);
    handler.ClearEvent();
    EXPECT_GE(curveSet.AddInkInCorvaneStrategy(CVCALC_CInk::OrangeInk()), 0) << handler.GetEventString();
    ASSERT_NE(curveSet.GetNewSetup(), nullptr);
    EXPECT_TRUE(curveSet.GetNewSetup()->HasToneSetupChannel(CVCALC_CInk::OrangeInk().GetID()));
    EXPECT_TRUE(curveSet.GetCurveSetCVStrategy().HasInk(CVCALC_CInk::OrangeInk()));

    // Again: the setup refuses, the strategy stays as it is.
    const CVCALC_CCorvaneStrategy before = curveSet.GetCurveSetCVStrategy();
    EXPECT_LT(curveSet.AddInkInCorvaneStrategy(CVCALC_CInk::OrangeInk()), 0);
    EXPECT_TRUE(contains(handler.GetEventString(), "Error in mSetup->AddToneSetupChannel("))
        << handler.GetEventString();
    EXPECT_EQ(curveSet.GetCurveSetCVStrategy(), before);
    handler.ClearEvent();

    EXPECT_GE(curveSet.RemoveInkFromCorvaneStrategy(CVCALC_CInk::OrangeInk()), 0) << handler.GetEventString();
    EXPECT_FALSE(curveSet.GetNewSetup()->HasToneSetupChannel(CVCALC_CInk::OrangeInk().GetID()));
    EXPECT_FALSE(curveSet.GetCurveSetCVStrategy().HasInk(CVCALC_CInk::OrangeInk()));
}

// Discarding a setup takes its ink edits with it: the strategy has the inks it had when the
// setup was started, and new setups and ink edits work again without a restore.
TEST_F(CurveSetFacade, DiscardedSetupTakesItsInkEditsAlong)
{
    ASSERT_GE(curveSet.CreateCurveSet(eLogicCMYK, processInks(), {}), 0) << handler.GetEventString();
    ASSERT_GE(curveSet.CloseSetup(true), 0) << handler.GetEventString();
    handler.ClearEvent();
    const std::vector<CVCALC_CInk> inks = curveSet.GetCurveSetCVStrategy().GetInks();
    struct Case {
        const char* name;
        bool add;
        const CVCALC_CInk& ink;
    } cases[] = {{"added orange", true, CVCALC_CInk::OrangeInk()},
                 {"removed black", false, CVCALC_CInk::BlackInk()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(
            c.add ? curveSet.AddInkInCorvaneStrategy(c.ink) : curveSet.RemoveInkFromCorvaneStrategy(c.ink), 0)
            << handler.GetEventString();
        ASSERT_NE(curveSet.GetNewSetup(), nullptr);
        EXPECT_EQ(curveSet.GetCurveSetCVStrategy().HasInk(c.ink), c.add);
        EXPECT_GE(curveSet.CloseSetup(false), 0) << handler.GetEventString();
        EXPECT_EQ(curveSet.GetCurveSetCVStrategy().GetInks(), inks);
        handler.ClearEvent();
        EXPECT_NE(curveSet.StartNewSetup(nullptr, nullptr), nullptr) << handler.GetEventString();
        EXPECT_GE(curveSet.CloseSetup(false), 0);
        EXPECT_GE(curveSet.AddInkInCorvaneStrategy(CVCALC_CInk::VioletInk()), 0) << handler.GetEventString();
        EXPECT_GE(curveSet.CloseSetup(false), 0);
        EXPECT_EQ(curveSet.GetCurveSetCVStrategy().GetInks(), inks);
        handler.ClearEvent();
    }
}

TEST_F(CurveSetFacade, CurveSetOfLogicCmykSavesAndLoads)
{
    ASSERT_GE(curveSet.CreateCurveSet(eLogicCMYK, processInks(), {}), 0) << handler.GetEventString();
    setPaperAndSolid(curveSet);
    ASSERT_GE(curveSet.SaveCurveSet("cmyk", false, false, nullptr), 0) << handler.GetEventString();
    EXPECT_EQ(curveSet.GetNewSetup(), nullptr);
    EXPECT_EQ(curveSet.GetHistory().GetNumRecords(), 1u);
    std::string lint;
    EXPECT_TRUE(xmllintValid(file("cmyk"), &lint)) << lint;

    CErrorHandler h(1);
    CVCALC_CCVCurveSet loaded(h);
    ASSERT_GE(loaded.LoadCurveSet("cmyk"), 0) << h.GetEventString();
    EXPECT_EQ(loaded.GetLogic(), eLogicCMYK);
    EXPECT_EQ(textOf(loaded), textOf(curveSet));

    // A template of logic "CMYK" gives one "Setup" record.
    CErrorHandler h2(1);
    CVCALC_CCVCurveSet fromTemplate(h2);
    ASSERT_GE(fromTemplate.CreateCurveSet("cmyk", nullptr), 0) << h2.GetEventString();
    EXPECT_EQ(fromTemplate.GetHistory().GetNumRecords(), 1u);
    EXPECT_EQ(fromTemplate.GetHistory().GetRecord(0u)->GetActionType(), 1);
}

} // namespace

namespace {

// A curve set of logic "CMYK" with its first setup recorded.
class CurveSetVersions : public CurveSetFacade {
protected:
    void SetUp() override
    {
        CurveSetFacade::SetUp();
        ASSERT_GE(curveSet.CreateCurveSet(eLogicCMYK, processInks(), {}), 0) << handler.GetEventString();
        setPaperAndSolid(curveSet);
        ASSERT_GE(curveSet.CloseSetup(true), 0) << handler.GetEventString();
        firstSetup = curveSet.GetActiveSetup()->GetID();
        handler.ClearEvent();
        handler.SetDetailLevel(1);
    }
    // A measurement of one tone on the first channel.
    CVCALC_CMeasurement* measureOneChannel()
    {
        CVCALC_CMeasurement* m = curveSet.StartNewMeasurement(eMeasurementFromCGATS, nullptr);
        EXPECT_NE(m, nullptr) << handler.GetEventString();
        if (m) {
            EXPECT_EQ(m->SetToneMeasuredValues(m->GetSetup()->GetToneSetupChannelIDs().front(), {{0.3, 0.4}}),
                      0)
                << handler.GetEventString();
        }
        return m;
    }
    const CVCALC_CHistory_element& lastRecord() const
    {
        const CVCALC_CHistory& h = curveSet.GetHistory();
        return *h.GetRecord(h.GetNumRecords() - 1);
    }

    CVCALC_TimeStamp firstSetup{0};
};

// A load fails as a whole: a value the reader refuses (NaN or 1e999 in a measured value) and a
// document that does not parse both leave the loaded curve set as it was, and clean.
TEST_F(CurveSetVersions, FailedLoadChangesNothing)
{
    ASSERT_NE(measureOneChannel(), nullptr);
    ASSERT_GE(curveSet.CloseMeasurement(true, false), 0) << handler.GetEventString();
    ASSERT_GE(curveSet.SaveCurveSet("measured", false, false, nullptr), 0) << handler.GetEventString();
    const std::string saved = TestSupport::readFile(file("measured"));
    ASSERT_TRUE(contains(saved, "actualValue=\"0.40000\"")) << saved;
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = saved;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    ASSERT_GE(curveSet.SaveCurveSet("other", false, true, nullptr), 0) << handler.GetEventString();
    ASSERT_EQ(curveSet.LoadCurveSet("other"), 0) << handler.GetEventString();
    const std::string before = textOf(curveSet);
    const unsigned int records = curveSet.GetHistory().GetNumRecords();
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"NaN", replaced("actualValue=\"0.40000\"", "actualValue=\"nan\"")},
        {"1e999", replaced("actualValue=\"0.40000\"", "actualValue=\"1e999\"")},
        {"no XML", saved.substr(0, saved.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::writeFile(file("broken"), c.text);
        EXPECT_LT(curveSet.LoadCurveSet("broken"), 0);
        handler.ClearEvent();
        EXPECT_FALSE(curveSet.IsDirty());
        EXPECT_EQ(curveSet.GetHistory().GetNumRecords(), records);
        EXPECT_EQ(textOf(curveSet), before);
    }
}

TEST_F(CurveSetVersions, OpeningAndClosingSetups)
{
    CVCALC_CSetup* setup = curveSet.StartNewSetup(nullptr, nullptr);
    ASSERT_NE(setup, nullptr) << handler.GetEventString();
    EXPECT_NE(setup->GetID(), firstSetup);
    EXPECT_EQ(curveSet.StartNewSetup(nullptr, nullptr), setup);
    EXPECT_GE(curveSet.CloseSetup(false), 0);
    EXPECT_EQ(curveSet.GetHistory().GetNumRecords(), 1u);
    EXPECT_EQ(curveSet.GetActiveSetup()->GetID(), firstSetup);

    setup = curveSet.StartNewSetup(nullptr, nullptr);
    ASSERT_NE(setup, nullptr);
    const CVCALC_TimeStamp id = setup->GetID();
    EXPECT_GE(curveSet.CloseSetup(true), 0) << handler.GetEventString();
    ASSERT_EQ(curveSet.GetHistory().GetNumRecords(), 2u);
    EXPECT_EQ(lastRecord().GetActionType(), 1);
    EXPECT_EQ(lastRecord().GetSetupID(), id);
    EXPECT_EQ(curveSet.GetActiveSetup()->GetID(), id);
}

TEST_F(CurveSetVersions, StartingASetupWithoutLogicTakesTheStrategy)
{
    CErrorHandler h(1);
    CVCALC_CCVCurveSet none(h);
    ASSERT_EQ(none.CreateCurveSet(eLogicNone, processInks(), {}), 0);
    CVCALC_CCorvaneStrategy strategy = none.GetCurveSetCVStrategy();
    strategy.SetCorvaneCurve(CVCALC_CInk::BlackInk(), pressCurve("<D50>0.03|0.97"));
    EXPECT_EQ(none.StartNewSetup(&strategy, nullptr), nullptr);
    EXPECT_FALSE(h.hasEvent());
    EXPECT_EQ(none.GetCurveSetCVStrategy(), strategy);
}

TEST_F(CurveSetVersions, CurveChangeWhileASetupIsOpenNamesTheRecordedSetup)
{
    ASSERT_NE(curveSet.StartNewSetup(nullptr, nullptr), nullptr);
    ASSERT_NE(curveSet.GetActiveSetup()->GetID(), firstSetup);
    CVCALC_CCorvaneStrategy changed = curveSet.GetCurveSetCVStrategy();
    changed.SetCorvaneCurve(CVCALC_CInk::CyanInk(), pressCurve("<D50>0.03|0.97"));
    ASSERT_GE(curveSet.ChangeCorvaneStrategyCurves(changed, "u", "i"), 0) << handler.GetEventString();
    EXPECT_EQ(lastRecord().GetSetupID(), firstSetup);
    // Discarding the open setup leaves a history that saves and reloads.
    EXPECT_GE(curveSet.CloseSetup(false), 0);
    ASSERT_GE(curveSet.SaveCurveSet("changed", false, false, nullptr), 0) << handler.GetEventString();
    std::string lint;
    EXPECT_TRUE(xmllintValid(file("changed"), &lint)) << lint;
    CErrorHandler h(1);
    CVCALC_CCVCurveSet loaded(h);
    ASSERT_GE(loaded.LoadCurveSet("changed"), 0) << h.GetEventString();
    EXPECT_EQ(textOf(loaded), textOf(curveSet));
}

TEST_F(CurveSetVersions, ClosingMeasurements)
{
    // Refused while a setup is open; the measurement stays open.
    ASSERT_NE(measureOneChannel(), nullptr);
    ASSERT_NE(curveSet.StartNewSetup(nullptr, nullptr), nullptr);
    EXPECT_EQ(curveSet.CloseMeasurement(true, false), -806);
    EXPECT_NE(curveSet.GetNewMeasurement(), nullptr);
    EXPECT_GE(curveSet.CloseSetup(false), 0);
    handler.ClearEvent();

    // Kept without calculation and without apply: an incomplete record on the active setup,
    // no "Setup" record for the untouched setup copy, offered again afterwards.
    const CVCALC_CCorvaneStrategy before = curveSet.GetCurveSetCVStrategy();
    EXPECT_GE(curveSet.CloseMeasurement(true, false), 0) << handler.GetEventString();
    EXPECT_EQ(curveSet.GetNewMeasurement(), nullptr);
    ASSERT_EQ(curveSet.GetHistory().GetNumRecords(), 2u);
    EXPECT_EQ(lastRecord().GetActionType(), 2);
    EXPECT_FALSE(lastRecord().IsCompleted());
    EXPECT_EQ(lastRecord().GetSetupID(), firstSetup);
    EXPECT_EQ(curveSet.GetCurveSetCVStrategy(), before);
    CVCALC_CMeasurement* again = curveSet.GetIncompleteMeasurement();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetID(), curveSet.GetHistory().GetMeasurement(lastRecord())->GetID());
    EXPECT_EQ(curveSet.CloseMeasurement(false, false), 0);

    struct Case {
        const char* name;
        bool measured;
        bool apply;
    };
    for (const Case& c :
         {Case{"no tone channel measured", false, false}, Case{"apply without calculation", true, true}}) {
        SCOPED_TRACE(c.name);
        handler.ClearEvent();
        const unsigned int records = curveSet.GetHistory().GetNumRecords();
        if (c.measured)
            ASSERT_NE(measureOneChannel(), nullptr);
        else
            ASSERT_NE(curveSet.StartNewMeasurement(eMeasurementFromCGATS, nullptr), nullptr);
        EXPECT_EQ(curveSet.CloseMeasurement(true, c.apply), -707);
        EXPECT_TRUE(contains(handler.GetEventString(), "No measurements"));
        EXPECT_EQ(curveSet.GetNewMeasurement(), nullptr);
        EXPECT_EQ(curveSet.GetHistory().GetNumRecords(), records);
    }
    handler.ClearEvent();
    ASSERT_GE(curveSet.SaveCurveSet("measured", false, false, nullptr), 0) << handler.GetEventString();
    std::string lint;
    EXPECT_TRUE(xmllintValid(file("measured"), &lint)) << lint;
}

TEST_F(CurveSetVersions, MeasurementOnAChangedSetupCopyRecordsTheSetupFirst)
{
    CVCALC_CMeasurement* m = measureOneChannel();
    ASSERT_NE(m, nullptr);
    CVCALC_CSetup* copy = m->GetSetup();
    copy->SetUserFlag(true);
    const CVCALC_TimeStamp copyID = copy->GetID();
    EXPECT_GE(curveSet.CloseMeasurement(true, false), 0) << handler.GetEventString();
    ASSERT_EQ(curveSet.GetHistory().GetNumRecords(), 3u);
    EXPECT_EQ(curveSet.GetHistory().GetRecord(1u)->GetActionType(), 1);
    EXPECT_EQ(curveSet.GetHistory().GetRecord(1u)->GetSetupID(), copyID);
    EXPECT_EQ(lastRecord().GetSetupID(), copyID);
}

TEST_F(CurveSetVersions, RefusedRestoreChangesNothing)
{
    // A "Setup" record of another curve set: its setup is not in this history.
    CErrorHandler h(1);
    CVCALC_CCVCurveSet other(h);
    ASSERT_GE(other.CreateCurveSet(eLogicCMYK, processInks(), {}), 0);
    ASSERT_GE(other.CloseSetup(true), 0);
    const CVCALC_CHistory_element& foreign = *other.GetHistory().GetRecord(0u);

    CVCALC_CSetup* open = curveSet.StartNewSetup(nullptr, nullptr);
    ASSERT_NE(open, nullptr);
    curveSet.GetCurveSetInfo();
    const std::string before = curveSet.toString(1, "x", nullptr);
    EXPECT_EQ(curveSet.RestoreCurveSetFromHistory(foreign, false), -804);
    EXPECT_TRUE(contains(handler.GetEventString(), "(no setup connected)")) << handler.GetEventString();
    EXPECT_EQ(curveSet.GetNewSetup(), open);
    EXPECT_TRUE(curveSet.IsDirty());
    EXPECT_EQ(curveSet.toString(1, "x", nullptr), before);
}

TEST_F(CurveSetVersions, RestoreRefusesSetupsOfOtherLogicOrInks)
{
    struct Case {
        const char* name;
        ELogic logic;
        bool orange;
        int result;
    };
    const Case cases[] = {
        {"other logic", eLogic3C_K, false, -711},
        {"setup with an ink the strategy lacks", eLogicCMYK, true, -706},
    };
    long long id = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filed directly: the facade never records such a setup itself.
        auto* setup = new CVCALC_CSetup_i(
            &handler, c.logic, ++id,
            {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()});
        setup->CreateDefaultSetup(c.logic, processInks(), nullptr);
        if (c.orange) {
            ASSERT_EQ(setup->AddToneSetupChannel(CVCALC_CInk::OrangeInk()), 0);
        }
        CVCALC_CHistory_element_i templ(handler);
        templ.SetActionType(CVCALC_CHistory_element_i::eSetup);
        templ.SetCorvaneStrategy(curveSet.GetCurveSetCVStrategy());
        CVCALC_CHistory_i& history = curveSet.GetImplementation()->GetHistory();
        ASSERT_EQ(history.AddHistoryAction(templ, setup, nullptr), 0) << handler.GetEventString();
        const CVCALC_CHistory_element* record = history.GetRecord(history.GetNumRecords() - 1);
        ASSERT_EQ(history.GetSetup(*record), setup);
        // Back to the first setup, then a setup and a measurement left open.
        ASSERT_GE(curveSet.RestoreCurveSetFromHistory(*history.GetRecord(0u), true), 0)
            << handler.GetEventString();
        CVCALC_CSetup* open = curveSet.StartNewSetup(nullptr, nullptr);
        ASSERT_NE(open, nullptr);
        const std::string before = curveSet.toString(1, "x", nullptr);
        handler.ClearEvent();
        EXPECT_EQ(curveSet.RestoreCurveSetFromHistory(*record, false), c.result);
        EXPECT_EQ(curveSet.GetNewSetup(), open);
        EXPECT_TRUE(curveSet.IsDirty());
        EXPECT_EQ(curveSet.toString(1, "x", nullptr), before);
        EXPECT_GE(curveSet.CloseSetup(false), 0);
    }
}

TEST_F(CurveSetVersions, RestoringRecords)
{
    const CVCALC_CCorvaneStrategy original = curveSet.GetCurveSetCVStrategy();
    CVCALC_CCorvaneStrategy changed = original;
    changed.SetCorvaneCurve(CVCALC_CInk::CyanInk(), pressCurve("<D50>0.03|0.97"));
    ASSERT_GE(curveSet.ChangeCorvaneStrategyCurves(changed, "u", "i"), 0);
    ASSERT_GE(curveSet.ChangeCorvaneStrategyCurves(original, "u", "back"), 0);
    const CVCALC_CHistory_element& first = *curveSet.GetHistory().GetRecord(1u);
    ASSERT_NE(curveSet.StartNewSetup(nullptr, nullptr), nullptr);

    EXPECT_GE(curveSet.RestoreCurveSetFromHistory(first, false), 0) << handler.GetEventString();
    EXPECT_EQ(curveSet.GetNewSetup(), nullptr);
    EXPECT_FALSE(curveSet.IsDirty());
    EXPECT_EQ(curveSet.GetCurveSetCVStrategy(), changed);
    EXPECT_TRUE(curveSet.GetHistory().IsActiveRecord(first));
    EXPECT_TRUE(curveSet.GetHistory().GetActiveRecord().IsNewRecord());

    const CVCALC_CHistory_element& setupRecord = *curveSet.GetHistory().GetRecord(0u);
    EXPECT_GE(curveSet.RestoreCurveSetFromHistory(setupRecord, true), 0) << handler.GetEventString();
    EXPECT_TRUE(curveSet.IsDirty());
    EXPECT_EQ(curveSet.GetCurveSetCVStrategy(), changed);
    EXPECT_EQ(curveSet.GetActiveSetup()->GetID(), firstSetup);

    CVCALC_CCorvaneStrategy out(nullptr);
    std::vector<CVCALC_CCVCalcResults> results;
    EXPECT_EQ(curveSet.CalculateCorvaneCurves(setupRecord, nullptr, out, results), -407);
}

TEST_F(CurveSetVersions, RemovingRecordsMakesDirty)
{
    ASSERT_GE(curveSet.SaveCurveSet("base", false, false, nullptr), 0) << handler.GetEventString();
    ASSERT_FALSE(curveSet.IsDirty());
    curveSet.RemoveHistoryRecords({});
    EXPECT_TRUE(curveSet.IsDirty());
}

} // namespace

namespace {

// extra 2: the advanced curves; gray finder 1; feather-off from 50 % to 100 %.
CVCALC_CCVCalcOptions toneOnlyOptions()
{
    const int extra = 2 | (1 << 2) | ((50 + 1) << 8) | ((100 + 1) << 16);
    return CVCALC_CCVCalcOptions(eGreyBalanceAimNone, extra);
}

TEST_F(CurveSetFacade, MeasurementFromThePressTakesItsCurvesOver)
{
    const std::unique_ptr<SimulatedPress> press = SimulatedPress::MurrayDaviesPress(0.8);
    ASSERT_TRUE(press);
    ASSERT_GE(curveSet.CreateCurveSet(eLogicCMYK, SimulatedPress::Inks(), {}), 0) << handler.GetEventString();
    CVCALC_CSetup* setup = curveSet.GetNewSetup();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->SetTargetProfileName(SimulatedPress::kProcess), 0) << handler.GetEventString();
    std::vector<CVCALC_TonePatch> tones;
    for (int t = 5; t <= 95; t += 5)
        tones.emplace_back(t / 100.0, 0.0, 0.0);
    for (const std::string& id : setup->GetToneSetupChannelIDs()) {
        CVCALC_CToneSetupChannel& channel = *setup->GetToneSetupChannel(id);
        channel.SetPaperAndSolidValues(0.0, 1.5);
        ASSERT_EQ(channel.SetTonePatches(eMeasurementFromCGATS, tones), 0) << id;
        ASSERT_EQ(channel.SetTargetCurve(0, SimulatedPress::kProcess, setup), 0)
            << id << handler.GetEventString();
    }
    ASSERT_GE(curveSet.CloseSetup(true), 0) << handler.GetEventString();
    handler.ClearEvent();

    CVCALC_TCGats* made = nullptr;
    ASSERT_EQ(curveSet.GetActiveSetup()->CreateCGATSLayout(0, &made), 0) << handler.GetEventString();
    const std::unique_ptr<CVCALC_TCGats> layout(made);
    const std::string chart = root.file("round1.it8").string();
    const CVCALC_CCorvaneStrategy layoutStrategy = curveSet.GetCurveSetCVStrategy();
    ASSERT_EQ(press->PrintChart(*layout, layoutStrategy, chart, handler), 0) << handler.GetEventString();

    CVCALC_CMeasurement* m = curveSet.StartNewMeasurement(eMeasurementFromCGATS, nullptr);
    ASSERT_NE(m, nullptr) << handler.GetEventString();
    std::string report;
    std::vector<std::string> texts;
    ASSERT_GE(m->ImportMeasuredDataFiles({chart}, {1}, nullptr, report, texts), 0)
        << handler.GetEventString();
    handler.ClearEvent();
    ASSERT_EQ(m->CalculateCorvaneCurves(toneOnlyOptions()), 0) << handler.GetEventString();
    const CVCALC_CCorvaneStrategy calculated = m->GetCalculatedCorvaneStrategy();
    ASSERT_NE(calculated, curveSet.GetCurveSetCVStrategy());

    ASSERT_GE(curveSet.CloseMeasurement(true, true), 0) << handler.GetEventString();
    const CVCALC_CHistory& history = curveSet.GetHistory();
    const CVCALC_CHistory_element& record = *history.GetRecord(history.GetNumRecords() - 1);
    EXPECT_EQ(record.GetActionType(), 2);
    EXPECT_TRUE(record.IsCompleted());
    EXPECT_EQ(record.GetCorvaneStrategy(), calculated);
    EXPECT_EQ(curveSet.GetCurveSetCVStrategy(), calculated);
    EXPECT_EQ(curveSet.GetIncompleteMeasurement(), nullptr);

    // Recalculating the record gives the same curves and leaves the curve set as it is.
    CVCALC_CCorvaneStrategy again(nullptr);
    std::vector<CVCALC_CCVCalcResults> results;
    EXPECT_GE(curveSet.CalculateCorvaneCurves(record, nullptr, again, results), 0)
        << handler.GetEventString();
    EXPECT_EQ(again, calculated);
    EXPECT_EQ(results.size(), calculated.GetInks().size());

    // Back to linear curves, then the completed measurement record restores its curves.
    const CVCALC_CCorvaneStrategy linear = layoutStrategy;
    ASSERT_GE(curveSet.ChangeCorvaneStrategyCurves(linear, "u", "linear"), 0) << handler.GetEventString();
    ASSERT_EQ(curveSet.GetCurveSetCVStrategy(), linear);
    const CVCALC_CHistory_element* measured = history.GetRecord(history.GetNumRecords() - 2);
    ASSERT_EQ(measured->GetActionType(), 2);
    EXPECT_GE(curveSet.RestoreCurveSetFromHistory(*measured, true), 0) << handler.GetEventString();
    EXPECT_EQ(curveSet.GetCurveSetCVStrategy(), calculated);
    EXPECT_TRUE(history.IsActiveRecord(*measured));
    EXPECT_TRUE(history.GetActiveRecord().IsNewRecord());

    ASSERT_GE(curveSet.SaveCurveSet("pressed", false, false, nullptr), 0) << handler.GetEventString();
    std::string lint;
    EXPECT_TRUE(xmllintValid(file("pressed"), &lint)) << lint;
    CErrorHandler h(1);
    CVCALC_CCVCurveSet loaded(h);
    ASSERT_GE(loaded.LoadCurveSet("pressed"), 0) << h.GetEventString();
    EXPECT_EQ(textOf(loaded), textOf(curveSet));
}

} // namespace
