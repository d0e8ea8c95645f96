// Curve sets saved and loaded again through the facade: the modification date, the demo
// curve-set template and its generator, and randomised runs of facade operations whose every
// save passes xmllint and reloads to the same text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <Brimtal/Brimtal.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>

#include "CurveSetXmlSupport.h"
#include "support/CurveSetFolders.h"
#include "support/SimulatedPress.h"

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
        folder = root.root() + "/";
        ASSERT_EQ(curveSet.SetFilePaths(folder.c_str(), folder.c_str(), nullptr, nullptr, nullptr), 0);
    }
    std::filesystem::path file(const std::string& name) const { return root.file(name + ".corvx"); }
    // A curve set of logic "CMYK" with its first setup open, paper and solid set.
    void createCmyk(CVCALC_CCVCurveSet& c)
    {
        ASSERT_GE(c.CreateCurveSet(eLogicCMYK, processInks(), {}), 0) << c.GetErrorHandler().GetEventString();
        CVCALC_CSetup* setup = c.GetNewSetup();
        ASSERT_NE(setup, nullptr);
        for (const std::string& id : setup->GetToneSetupChannelIDs()) {
            ASSERT_EQ(setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(0.0, 1.0), 0) << id;
        }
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
    CErrorHandler handler{1};
    CVCALC_CCVCurveSet curveSet{handler};
    BrimtalTest::CurveSetFolders savedFolders;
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

// The logic is stored with the setups: without one the curve set would come back as "NONE".
TEST_F(FacadeRoundTrip, CurveSetWithoutSetupVersionIsNotSaved)
{
    createCmyk(curveSet);
    ASSERT_GE(curveSet.CloseSetup(false), 0);
    ASSERT_EQ(curveSet.GetActiveSetup(), nullptr);
    EXPECT_EQ(curveSet.SaveCurveSet("nosetup", false, false, nullptr), -410);
    EXPECT_NE(std::string(handler.GetEventString()).find("without a setup version"), std::string::npos)
        << handler.GetEventString();
    EXPECT_TRUE(curveSet.IsDirty());
    EXPECT_FALSE(std::filesystem::exists(file("nosetup")));
    handler.ClearEvent();

    // A new setup from defaults makes it savable again.
    CVCALC_CSetup* setup = curveSet.StartNewSetup(nullptr, nullptr);
    ASSERT_NE(setup, nullptr) << handler.GetEventString();
    for (const std::string& id : setup->GetToneSetupChannelIDs()) {
        ASSERT_EQ(setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(0.0, 1.0), 0) << id;
    }
    ASSERT_GE(curveSet.SaveCurveSet("nosetup", false, false, nullptr), 0) << handler.GetEventString();
    EXPECT_TRUE(xmllintValid(file("nosetup")));
    expectReloadsTheSame(curveSet, "nosetup");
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
    EXPECT_EQ(std::filesystem::weakly_canonical(templates),
              std::filesystem::weakly_canonical(storedTemplate().parent_path()));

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
    for (const std::string& id : setup->GetToneSetupChannelIDs()) {
        EXPECT_TRUE(setup->GetToneSetupChannel(id)->HasValidPaperAndSolid()) << id;
    }
    EXPECT_EQ(curveSet.GetCurveSetInfo().mAnnotation,
              std::string("Demo curve-set template: CMYK on ") + kTemplateProfile);
}

// The template folder has no "refdgc" folder, which the curve library warns about when it opens
// a handle there. Once an earlier load or save registered the log function, that warning reached
// the curve set's handler and failed the load with -1.
TEST(CurveSetTemplate, CreatingFromTheTemplateFolderAfterOtherLoadsAndSaves)
{
    CurveRoot root;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CErrorHandler first(1);
        CVCALC_CCVCurveSet saved(first);
        ASSERT_EQ(saved.CreateCurveSet(eLogicNone, processInks(), {}), 0);
        ASSERT_GE(saved.SaveCurveSet("other", false, false, root.root().c_str()), 0)
            << first.GetEventString();

        CErrorHandler handler(1);
        CVCALC_CCVCurveSet curveSet(handler);
        const std::string templates = storedTemplate().parent_path().string();
        ASSERT_EQ(curveSet.CreateCurveSet(std::string(kTemplateName) + ".corvx", templates.c_str()), 0)
            << handler.GetEventString();
        EXPECT_EQ(curveSet.GetLogic(), eLogicCMYK);
        // Saved into a folder without "refdgc" as well.
        TestSupport::TempDir out;
        ASSERT_GE(curveSet.SaveCurveSet("copy", false, false, out.str().c_str()), 0)
            << handler.GetEventString();
        EXPECT_TRUE(xmllintValid(out.path() / "copy.corvx"));
    }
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

// ---- Randomised runs -----------------------------------------------------------------------

// Fit mode 0 (the plain curves, a few milliseconds a fit); gray finder 1; feather-off from 50 %
// to 100 %.
CVCALC_CCVCalcOptions toneOnlyOptions()
{
    const int extra = 0 | (1 << 2) | ((50 + 1) << 8) | ((100 + 1) << 16);
    return CVCALC_CCVCalcOptions(eGreyBalanceAimNone, extra);
}

// One sequence of facade operations on one curve set, chosen by a seeded generator. Every save
// is kept (under the seed's name) for xmllint and reloaded at once into a new facade, whose text
// at level 1 must equal the saved curve set's; the run then goes on with either of the two.
class RandomRun {
public:
    RandomRun(unsigned int seed, const CurveRoot& root, const SimulatedPress& press,
              std::map<std::string, std::string>& charts, std::vector<std::filesystem::path>& saved)
        : mSeed(seed), mRandom(seed), mRoot(root), mPress(press), mCharts(charts), mSaved(saved)
    {
    }

    // The operations done, for the failure message.
    std::string log() const { return mLog.str(); }

    void run(int steps)
    {
        create();
        for (int i = 0; i < steps && !::testing::Test::HasFatalFailure(); ++i) {
            switch (pick(11)) {
            case 0:
                addInk();
                break;
            case 1:
                removeInk();
                break;
            case 2:
            case 3:
                setupVersion();
                break;
            case 4:
            case 5:
                measure();
                break;
            case 6:
                restore();
                break;
            case 7:
                removeRecords();
                break;
            case 8:
                changeCurves();
                break;
            case 9:
                editInfo();
                break;
            default:
                saveAndLoad();
                break;
            }
        }
        if (!::testing::Test::HasFatalFailure())
            saveAndLoad();
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRandom); }
    bool chance(int percent) { return pick(100) < percent; }
    CErrorHandler& handler() { return *mHandler; }
    std::string events() const { return mHandler->GetEventString(); }
    void note(const std::string& text) { mLog << text << "\n"; }

    void create()
    {
        mCurveSet.reset();
        mHandler = std::make_unique<CErrorHandler>(1);
        mCurveSet = std::make_unique<CVCALC_CCVCurveSet>(*mHandler);
        if (chance(10)) {
            note("create from the template");
            ASSERT_EQ(mCurveSet->CreateCurveSet(std::string(kTemplateName) + ".corvx",
                                                storedTemplate().parent_path().string().c_str()),
                      0)
                << events();
        } else {
            note("create CMYK");
            ASSERT_GE(mCurveSet->CreateCurveSet(eLogicCMYK, SimulatedPress::Inks(), {}), 0) << events();
            CVCALC_CSetup* setup = mCurveSet->GetNewSetup();
            ASSERT_NE(setup, nullptr);
            ASSERT_EQ(setup->SetTargetProfileName(SimulatedPress::kProcess), 0) << events();
            setPaperAndSolid();
            if (chance(50)) {
                ASSERT_GE(mCurveSet->CloseSetup(true), 0) << events();
            }
        }
        handler().ClearEvent();
    }

    // Every channel of the setup being edited gets paper and solid before it is saved.
    void setPaperAndSolid()
    {
        CVCALC_CSetup* setup = mCurveSet->GetNewSetup();
        if (!setup)
            return;
        for (const std::string& id : setup->GetToneSetupChannelIDs()) {
            CVCALC_CToneSetupChannel* channel = setup->GetToneSetupChannel(id);
            if (!channel->HasValidPaperAndSolid()) {
                ASSERT_EQ(channel->SetPaperAndSolidValues(0.0, 1.2 + 0.1 * pick(5)), 0) << id;
            }
        }
    }

    const std::vector<CVCALC_CInk>& extraInks() const
    {
        static const std::vector<CVCALC_CInk> inks = {CVCALC_CInk::OrangeInk(), CVCALC_CInk::GreenInk(),
                                                      CVCALC_CInk::VioletInk()};
        return inks;
    }

    void addInk()
    {
        const CVCALC_CInk& ink = extraInks()[pick(3)];
        const bool had = mCurveSet->GetCurveSetCVStrategy().HasInk(ink);
        note(std::string("add ink ") + ink.GetInkName());
        // Refused when the ink is there, or when no setup can be opened for the change (the
        // strategy's inks no longer match the active setup's after a setup was discarded).
        const int result = mCurveSet->AddInkInCorvaneStrategy(ink);
        if (had) {
            EXPECT_LT(result, 0);
        }
        if (result >= 0) {
            EXPECT_TRUE(mCurveSet->GetCurveSetCVStrategy().HasInk(ink));
        }
        setPaperAndSolid();
        handler().ClearEvent();
    }

    void removeInk()
    {
        const CVCALC_CInk& ink = extraInks()[pick(3)];
        note(std::string("remove ink ") + ink.GetInkName());
        if (mCurveSet->RemoveInkFromCorvaneStrategy(ink) >= 0) {
            EXPECT_FALSE(mCurveSet->GetCurveSetCVStrategy().HasInk(ink)) << events();
        }
        setPaperAndSolid();
        handler().ClearEvent();
    }

    // A random record of the history, or null.
    const CVCALC_CHistory_element* anyRecord(int type = -1)
    {
        const CVCALC_CHistory& history = mCurveSet->GetHistory();
        std::vector<const CVCALC_CHistory_element*> records;
        for (unsigned int i = 0; i < history.GetNumRecords(); ++i)
            if (type < 0 || history.GetRecord(i)->GetActionType() == type)
                records.push_back(history.GetRecord(i));
        return records.empty() ? nullptr : records[pick(static_cast<int>(records.size()))];
    }

    void setupVersion()
    {
        const CVCALC_CHistory_element* base = chance(30) ? anyRecord(1) : nullptr;
        note(base ? "start setup from a record" : "start setup");
        CVCALC_CSetup* setup = mCurveSet->StartNewSetup(nullptr, base);
        handler().ClearEvent();
        if (!setup)
            return;
        const int step = pick(4);
        if (step == 0) {
            setup->SetUserInfo("user " + std::to_string(pick(9)),
                               "Grüße <" + std::to_string(pick(99)) + "> & \"more\"");
        } else if (step == 1) {
            const std::vector<std::string> ids = setup->GetToneSetupChannelIDs();
            CVCALC_CToneSetupChannel* channel =
                setup->GetToneSetupChannel(ids[pick(static_cast<int>(ids.size()))]);
            channel->SetScreenInfo(CVCALC_CScreenInfo("Round " + std::to_string(pick(5)), 7.5 * pick(12),
                                                      100.0 + 10 * pick(10), pick(4), 0.125 * pick(8),
                                                      chance(50)));
        } else if (step == 2) {
            const std::vector<std::string> ids = setup->GetToneSetupChannelIDs();
            CVCALC_CToneSetupChannel* channel =
                setup->GetToneSetupChannel(ids[pick(static_cast<int>(ids.size()))]);
            channel->SetPaperAndSolidValues(0.01 * pick(5), 1.0 + 0.05 * pick(20));
        }
        setPaperAndSolid();
        const bool keep = chance(70);
        if (chance(80)) {
            note(keep ? "close setup, kept" : "close setup, discarded");
            EXPECT_GE(mCurveSet->CloseSetup(keep), 0) << events();
        }
        handler().ClearEvent();
    }

    // The chart the press prints for the layout through the curve set's strategy, printed once
    // per layout and strategy.
    std::string printedChart(const CVCALC_TCGats& layout, const CVCALC_CCorvaneStrategy& strategy,
                             const std::string& layoutText)
    {
        const std::string key = layoutText + "\n" + strategy.toString(1, "s", nullptr);
        auto found = mCharts.find(key);
        if (found != mCharts.end())
            return found->second;
        const std::string path = mRoot.file("chart" + std::to_string(mCharts.size()) + ".it8").string();
        EXPECT_EQ(mPress.PrintChart(layout, strategy, path, handler()), 0) << events();
        mCharts.emplace(key, path);
        return path;
    }

    void measure()
    {
        // The press prints the process inks only.
        const CVCALC_CCorvaneStrategy strategy = mCurveSet->GetCurveSetCVStrategy();
        for (const CVCALC_CInk& ink : extraInks())
            if (strategy.HasInk(ink))
                return;
        if (mCurveSet->GetNewSetup()) {
            note("close setup before measuring");
            EXPECT_GE(mCurveSet->CloseSetup(true), 0) << events();
        }
        const CVCALC_CSetup* active = mCurveSet->GetActiveSetup();
        if (!active)
            return;
        CVCALC_TCGats* made = nullptr;
        ASSERT_EQ(active->CreateCGATSLayout(0, &made), 0) << events();
        const std::unique_ptr<CVCALC_TCGats> layout(made);
        std::string layoutText;
        for (const std::string& id : active->GetToneSetupChannelIDs())
            layoutText += id + ";";
        const std::string chart = printedChart(*layout, strategy, layoutText);

        // A chart laid out from the setup is a "FromCGATS" measurement: the test chart and the
        // control strip have patches of their own.
        note("measure");
        CVCALC_CMeasurement* m = mCurveSet->StartNewMeasurement(eMeasurementFromCGATS, nullptr);
        ASSERT_NE(m, nullptr) << events();
        if (chance(20))
            m->GetSetup()->SetUserFlag(true);
        std::string report;
        std::vector<std::string> texts;
        ASSERT_GE(m->ImportMeasuredDataFiles({chart}, {1}, nullptr, report, texts), 0) << events();
        handler().ClearEvent();
        const bool calculated = chance(80);
        if (calculated) {
            ASSERT_EQ(m->CalculateCorvaneCurves(toneOnlyOptions()), 0) << events();
        }
        const int close = pick(4);
        if (close == 0 && calculated) {
            note("measurement left open");
            return;
        }
        const bool keep = close != 1;
        const bool apply = close == 3;
        note(std::string("close measurement") + (keep ? ", kept" : ", discarded") +
             (apply ? ", applied" : ""));
        const int result = mCurveSet->CloseMeasurement(keep, apply);
        if (keep && apply && !calculated) {
            EXPECT_EQ(result, -707) << events();
        } else {
            EXPECT_GE(result, 0) << events();
        }
        EXPECT_EQ(mCurveSet->GetNewMeasurement(), nullptr);
        handler().ClearEvent();
    }

    void restore()
    {
        const CVCALC_CHistory_element* record = anyRecord();
        if (!record)
            return;
        const bool dirty = chance(50);
        note("restore record of type " + std::to_string(record->GetActionType()) + (dirty ? ", dirty" : ""));
        const int result = mCurveSet->RestoreCurveSetFromHistory(*record, dirty);
        if (result >= 0) {
            EXPECT_EQ(mCurveSet->IsDirty(), dirty);
            EXPECT_EQ(mCurveSet->GetNewSetup(), nullptr);
            EXPECT_EQ(mCurveSet->GetNewMeasurement(), nullptr);
        }
        handler().ClearEvent();
    }

    void removeRecords()
    {
        if (chance(50)) {
            const CVCALC_CHistory_element* record = anyRecord();
            if (!record)
                return;
            note("remove record of type " + std::to_string(record->GetActionType()));
            mCurveSet->RemoveHistoryRecord(*record);
        } else {
            std::vector<CVCALC_TimeStamp> ids;
            for (int i = pick(3); i >= 0; --i)
                if (const CVCALC_CHistory_element* record = anyRecord())
                    ids.push_back(record->GetID());
            note("remove " + std::to_string(ids.size()) + " records");
            mCurveSet->RemoveHistoryRecords(ids);
        }
        EXPECT_TRUE(mCurveSet->IsDirty());
        handler().ClearEvent();
    }

    void changeCurves()
    {
        static const char* const curves[] = {"<D50>0.03|0.97", "<D45>0.02|0.95", "<D55>0|1", "<D40>0.05|1"};
        CVCALC_CCorvaneStrategy strategy = mCurveSet->GetCurveSetCVStrategy();
        const std::vector<CVCALC_CInk> inks = strategy.GetInks();
        const CVCALC_CInk& ink = inks[pick(static_cast<int>(inks.size()))];
        const char* curve = curves[pick(4)];
        note(std::string("change the curve of ") + ink.GetInkName() + " to " + curve);
        strategy.SetCorvaneCurve(ink, pressCurve(curve));
        EXPECT_GE(
            mCurveSet->ChangeCorvaneStrategyCurves(strategy, "user", "curves " + std::to_string(pick(9))), 0)
            << events();
        handler().ClearEvent();
    }

    void editInfo()
    {
        note("edit the info record");
        CVCALC_CCurveSetInfo& info = mCurveSet->GetCurveSetInfo();
        info.mAnnotation = "run " + std::to_string(mSeed) + " <&> ü";
        if (chance(50)) {
            info.mTagNames.push_back("tag" + std::to_string(pick(9)));
            info.mTagValues.push_back("value & " + std::to_string(pick(9)));
        }
    }

    // Whether a save has a setup to write: one being edited or one of a "Setup" record.
    bool hasSetupVersion() const
    {
        if (mCurveSet->GetLogic() == eLogicNone || mCurveSet->GetNewSetup())
            return true;
        const CVCALC_CHistory& history = mCurveSet->GetHistory();
        for (unsigned int i = 0; i < history.GetNumRecords(); ++i)
            if (history.GetRecord(i)->GetActionType() == 1 && history.GetSetup(*history.GetRecord(i)))
                return true;
        return false;
    }

    void saveAndLoad()
    {
        setPaperAndSolid();
        const bool apply = chance(30);
        const bool force = chance(30);
        const std::string name = "run" + std::to_string(mSeed) + "_" + std::to_string(mSaves++);
        note(std::string("save") + (apply ? ", apply" : "") + (force ? ", force" : "") + " as " + name);
        const bool wasDirty = mCurveSet->IsDirty() || force;
        int result = mCurveSet->SaveCurveSet(name, apply, force, nullptr);
        if (wasDirty && !hasSetupVersion()) {
            // Every setup was discarded or removed: refused, the logic would be lost.
            EXPECT_EQ(result, -410) << events();
            handler().ClearEvent();
            note("no setup version: start one and save again");
            ASSERT_NE(mCurveSet->StartNewSetup(nullptr, nullptr), nullptr) << events();
            setPaperAndSolid();
            result = mCurveSet->SaveCurveSet(name, apply, force, nullptr);
        }
        ASSERT_GE(result, 0) << events();
        handler().ClearEvent();
        EXPECT_FALSE(mCurveSet->IsDirty());
        EXPECT_EQ(mCurveSet->GetNewSetup(), nullptr);
        EXPECT_EQ(mCurveSet->GetNewMeasurement(), nullptr);
        if (!wasDirty)
            return;
        const std::filesystem::path file = mRoot.file(name + ".corvx");
        ASSERT_TRUE(std::filesystem::exists(file));
        mSaved.push_back(file);

        auto loadHandler = std::make_unique<CErrorHandler>(1);
        auto loaded = std::make_unique<CVCALC_CCVCurveSet>(*loadHandler);
        ASSERT_EQ(loaded->LoadCurveSet(name), 0) << loadHandler->GetEventString();
        ASSERT_EQ(loaded->toString(1, "t", nullptr), mCurveSet->toString(1, "t", nullptr));
        if (chance(50)) {
            note("go on with the loaded curve set");
            // The curve set goes before the handler it reports into.
            mCurveSet = std::move(loaded);
            mHandler = std::move(loadHandler);
        }
    }

    unsigned int mSeed;
    std::mt19937 mRandom;
    const CurveRoot& mRoot;
    const SimulatedPress& mPress;
    std::map<std::string, std::string>& mCharts;
    std::vector<std::filesystem::path>& mSaved;
    std::unique_ptr<CErrorHandler> mHandler;
    std::unique_ptr<CVCALC_CCVCurveSet> mCurveSet;
    std::ostringstream mLog;
    int mSaves = 0;
};

// xmllint over many files in one call; true when every one is valid.
bool xmllintValidAll(const std::vector<std::filesystem::path>& files, std::string* output)
{
    const size_t batch = 200;
    for (size_t from = 0; from < files.size(); from += batch) {
        std::vector<std::string> argv = {"xmllint", "--valid", "--noout", "--nonet"};
        for (size_t i = from; i < std::min(files.size(), from + batch); ++i)
            argv.push_back(files[i].string());
        const TestSupport::ChildExit exit = TestSupport::runProgram(argv, output);
        if (!exit.exited || exit.code != 0)
            return false;
    }
    return true;
}

// The curve-set folder is a curve root with the demo reference curves, which the default tone
// targets read.
class RandomFacadeRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
        specs->GetCVCurveSet_Spec(oldCurveSets, extension);
        for (const auto& entry :
             std::filesystem::directory_iterator(TestSupport::dataDir() / "dgc" / "refdgc"))
            std::filesystem::copy_file(entry.path(), root.file("refdgc") / entry.path().filename());
        ASSERT_EQ(specs->SetCVCurveSet_Path(root.root() + "/"), 0);
    }
    void TearDown() override
    {
        CVCALC_CFileSpecs::GetInstance()->SetCVCurveSet_Path(oldCurveSets);
    }

    void runSeeds(const std::vector<unsigned int>& seeds, int steps)
    {
        const std::unique_ptr<SimulatedPress> press = SimulatedPress::MurrayDaviesPress(0.8);
        ASSERT_TRUE(press);
        std::map<std::string, std::string> charts;
        std::vector<std::filesystem::path> saved;
        for (const unsigned int seed : seeds) {
            RandomRun run(seed, root, *press, charts, saved);
            run.run(steps);
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << "seed " << seed << ":\n" << run.log();
                return;
            }
        }
        std::string lint;
        EXPECT_TRUE(xmllintValidAll(saved, &lint)) << lint;
        RecordProperty("saves", static_cast<int>(saved.size()));
    }

    CurveRoot root;
    std::string oldCurveSets, extension;
};

// Seeds whose runs found faults, kept on their own (the sequences are those of libstdc++'s
// uniform_int_distribution over mt19937, six steps).
// 8: a new curve set's only setup, still open, discarded by restoring a "CurveChanges" record; the
//    save wrote no setup, and the curve set of logic "CMYK" loaded again with logic "NONE" (the
//    same with the setup discarded by CloseSetup).
// 7: its first step, a curve set from the template, after other loads and saves (seed 8's) failed
//    on the curve library's warning about the template folder's missing "refdgc".
TEST_F(RandomFacadeRuns, RegressionSeeds)
{
    runSeeds({8, 7}, 6);
}

// Seeds 1 to 100 in five blocks, each a test of its own (so that each stays short under the
// sanitizers too).
class RandomFacadeRunBlocks : public RandomFacadeRuns, public ::testing::WithParamInterface<unsigned int> {};

TEST_P(RandomFacadeRunBlocks, SavesAreValidAndReloadToTheSameText)
{
    constexpr unsigned int kBlock = 20;
    std::vector<unsigned int> seeds;
    for (unsigned int seed = GetParam() * kBlock + 1; seed <= (GetParam() + 1) * kBlock; ++seed)
        seeds.push_back(seed);
    runSeeds(seeds, 6);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomFacadeRunBlocks, ::testing::Range(0u, 5u));

} // namespace
