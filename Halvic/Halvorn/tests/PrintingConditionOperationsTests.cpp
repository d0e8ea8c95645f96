// The printing condition's operations over the real curve set, screen tables and screen data:
// opening and saving the curve set with the screen condition of the selected ink, and the screen
// of an ink.
#include "PrintingConditionOperations.h"

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Exception.h>

#include <Brimtal/Brimtal.h>
#include <Nestovar/Nestovar.h>
#include <Quarnibel/HVNScreenSelector.h>
#include <Zentrofar/ScreenServerProxy.h>

#include <TestSupport/Files.h>

#include "support/SimulatedPress.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace Halvic;
using CorvaneCalculator::CVCALC_CInk;

namespace HalvornTest {

const char* const kConditionTable =
    "RWMOpticsType\tExposure\tApplication\tScreenRulingLPI\tScreenSet\tCalibrationJob\tDefaultCurve\n"
    "Optics25\tKVB\t*\t150\tSet150\tMDS_Test\t<D50>\n"
    "Optics25\tKVB\t*\t-5\tSetMinus5\tMDS_Test\t<C45>\n"
    "Optics25\tKVB\t*\t98\tSet98\tMDS_Test\t\n";

// Offset angles allowed: the demo dot "C" has no flexo angles.
const char* const kGeneration = "DB:[10;  2;56;0;0;0.00000; 12;1;1;100.00000;250.00000;]";

std::string screenSetTable()
{
    const std::string head =
        "ScreenSet\tScreenTechnology\tMinDot\tScreenID\tLongName\tOriginalDot\tMinRuling\tMaxRuling\t"
        "FlexoAngles\tOffsetAngles\tParameters\n";
    auto row = [](const char* technology, const char* minDot, const char* id, const char* longName,
                  const char* parameters) {
        return std::string("Set150\t") + technology + "\t" + minDot + "\t" + id + "\t" + longName +
               "\tC\t100\t250\tfalse\t"
               "true\t" +
               parameters + "\n";
    };
    return head + row("PRISMEL", "7", "1", "Circular Prismel 7", kGeneration) +
           row("PRISMEL", "8", "2", "Circular Prismel 8", kGeneration) +
           row("PRISMEL", "8", "3", "Circular Prismel 8b", kGeneration) +
           row("PRISMEL C", "14", "4", "Circular", kGeneration) +
           row("PRISMEL C", "16", "5", "Broken", "DB:[2;1;2]");
}

const char* const kCalibrationTable =
    "CalibrationJob\tRow\tColumn\tPatchType\tLabel\tScreenTechnology\tDotTechnology\tMinDot\tDotPopulation\tP"
    "rotection\n"
    "MDS_Test\t2\t1\tPaper\tPaper_false\t\t\t0\t1\tfalse\n"
    "MDS_Test\t1\t3\tScreened\tPrismel_0_8_1_false\tPRISMEL\tPrismel_0\t8\t1\tfalse\n"
    "MDS_Test\t1\t2\tScreened\tPrismelC_0_2_0.5_false\tPRISMEL C\tPrismelC_0\t2\t0.5\tfalse\n";

void PrintingConditionOperations::SetUp()
{
    CurveRootTest::SetUp();
    TestSupport::writeFile(m_tables / "HalvicTable.tsv", kConditionTable);
    TestSupport::writeFile(m_tables / "ScreenSetTable.tsv", screenSetTable());
    TestSupport::writeFile(m_tables / "CalibrationJobsTable.tsv", kCalibrationTable);
    for (const fs::directory_entry& entry : fs::directory_iterator(TestSupport::dataDir() / "screens"))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), m_screens.path() / entry.path().filename());
    if (const char* old = std::getenv("XJ_DATA_SCREENS"))
        m_oldScreens = old;
    setenv("XJ_DATA_SCREENS", m_screens.str().c_str(), 1);
    connect();
}

void PrintingConditionOperations::TearDown()
{
    HVN_ApplicationContext::setScreenServices(nullptr, nullptr);
    if (m_oldScreens)
        setenv("XJ_DATA_SCREENS", m_oldScreens->c_str(), 1);
    else
        unsetenv("XJ_DATA_SCREENS");
    CurveRootTest::TearDown();
}

void PrintingConditionOperations::connect()
{
    HVN_ApplicationContext::setScreenServices(
        std::make_shared<HVNScreenSelector>((m_tables / "HalvicTable.tsv").string(),
                                            (m_tables / "ScreenSetTable.tsv").string(),
                                            (m_tables / "CalibrationJobsTable.tsv").string()),
        std::make_shared<ScreenServerProxy>("localhost"));
}

HVN_PrintingCondition PrintingConditionOperations::record(const std::string& name, int step, int units)
{
    HVN_PrintingCondition pc;
    pc.name = name;
    pc.completenessData = CompletenessData(step);
    pc.curveSetTemplateName = kTemplateName;
    pc.imagingOpticsType = "Optics25";
    pc.uvExposure = "KVB";
    pc.application = "Label";
    pc.outputResolution = 4000;
    const char* const inks[] = {"Cyan", "Magenta", "Yellow", "Black"};
    for (int i = 0; i < units; ++i) {
        PrintingConditionPrintUnit unit;
        unit.inkData.inkName = inks[i % 4];
        unit.screenTechnologyData.screenRuling = 150;
        unit.screenTechnologyData.screenAngle = 22.5f;
        pc.printUnits.push_back(unit);
    }
    return pc;
}

void PrintingConditionOperations::saveCurveSetFile(const std::string& name, const char* markedInk)
{
    std::unique_ptr<HVN_CurveSet> curveSet(HVN_CurveSet::create("TQZ_" + name, kTemplateName, &handler));
    ASSERT_TRUE(curveSet);
    if (markedInk)
        curveSet->setDefaultCurve(markedInk, "<D50>");
    curveSet->save();
}

} // namespace HalvornTest

using namespace HalvornTest;

TEST_F(PrintingConditionOperations, OpenCurveSetByRecordAndFile)
{
    struct Case {
        const char* what;
        const char* name;
        int step;
        int units;
        bool file;
        const char* markedInk; // null: a file whose history marks no ink
        int indexBefore;
        std::vector<std::string> screenNames;
        bool open;
        int indexAfter;
    };
    const std::vector<Case> cases = {
        {"empty name at step 4 creates an unnamed curve set", "", 4, 2, false, nullptr, -1, {}, true, 0},
        {"no file at step 3", "Press", 3, 2, false, nullptr, 5, {}, false, 5},
        {"no file at step 0", "Press", 0, 2, false, nullptr, -1, {}, false, -1},
        {"no marked ink, first of three named", "Press", 9, 3, true, nullptr, -1, {"CRS01", "", ""}, true, 1},
        {"no marked ink, all named", "Press", 9, 3, true, nullptr, -1, {"CRS01", "CRS02", "CRS03"}, true, 0},
        {"no marked ink, index kept", "Press", 9, 3, true, nullptr, 2, {"CRS01", "", ""}, true, 2},
        {"no marked ink, no units", "Press", 9, 0, true, nullptr, -1, {}, true, 0},
        {"marked ink found", "Press", 9, 3, true, "Yellow", 0, {}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file(std::string("TQZ_") + c.name));
        if (c.file)
            saveCurveSetFile(c.name, c.markedInk);
        HVN_PrintingCondition pc = record(c.name, c.step, c.units);
        for (std::size_t i = 0; i < c.screenNames.size(); ++i)
            pc.printUnits[i].screenName = c.screenNames[i];
        pc.indexSelectedForLinearizing = c.indexBefore;
        pc.openCurveSet();
        EXPECT_EQ(pc.curveSet != nullptr, c.open);
        EXPECT_EQ(pc.indexSelectedForLinearizing, c.indexAfter);
        EXPECT_EQ(pc.curveSetName, *c.name ? std::string("TQZ_") + c.name : std::string());
        if (pc.curveSet) {
            EXPECT_EQ(pc.curveSet->getName(), pc.curveSetName);
        }
        if (!c.file && c.open) {
            // Created: one entry per unit, the selected one with the matching condition and the
            // default curve set on its ink.
            ASSERT_EQ(pc.inkLinearizations.size(), static_cast<std::size_t>(c.units));
            EXPECT_EQ(pc.inkLinearizations[0].getMatchingCondition().screenSet, "Set150");
            EXPECT_EQ(pc.inkLinearizations[0].getMatchingCondition().defaultCurve, "<D50>");
            EXPECT_EQ(pc.curveSet->getDefaultCurveInk(), CVCALC_CInk::CyanInk());
        }
    }
}

TEST_F(PrintingConditionOperations, OpenCurveSetFailures)
{
    struct Case {
        const char* what;
        int step;
        int units;
        int ruling;
        bool file;
        const char* markedInk;
        int indexBefore;
        const char* key;
        const char* detail;
    };
    const std::vector<Case> cases = {
        {"marked ink no unit has", 9, 3, 150, true, "Black", 0, "ink_selected_error",
         "Ink marked as being linearized in curveset not found in printing condition"},
        {"marked ink without units", 9, 0, 150, true, "Black", 0, "ink_selected_error",
         "Ink marked as being linearized in curveset not found in printing condition"},
        {"index past the units", 4, 2, 150, false, nullptr, 2, "ink_selected_error",
         "Selected ink 2 is not among the 2 print units and 1 linearization entries"},
        {"no units to select", 4, 0, 150, false, nullptr, -1, "ink_selected_error",
         "Selected ink 0 is not among the 0 print units and 1 linearization entries"},
        {"no matching condition", 4, 2, 133, false, nullptr, 0, "screenset_error", ""},
        {"no default curve", 4, 2, 98, false, nullptr, 0, "default_curve_error", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file("TQZ_Press"));
        if (c.file)
            saveCurveSetFile("Press", c.markedInk);
        HVN_PrintingCondition pc = record("Press", c.step, c.units);
        for (PrintingConditionPrintUnit& unit : pc.printUnits)
            unit.screenTechnologyData.screenRuling = c.ruling;
        pc.indexSelectedForLinearizing = c.indexBefore;
        pc.inkLinearizations.resize(1);
        const HVN_Exception e = raised([&] { pc.openCurveSet(); });
        EXPECT_EQ(e.getMessage(), c.key);
        EXPECT_EQ(e.getDetail(), c.detail);
        // The curve set made or loaded stays; without a screen set the entries are untouched.
        EXPECT_TRUE(pc.curveSet);
        if (std::string(c.key) == "screenset_error") {
            EXPECT_EQ(pc.inkLinearizations.size(), 1u);
        }
    }
}

TEST_F(PrintingConditionOperations, RulingReachesTheSelectorAsADecimalInteger)
{
    for (const auto& [ruling, screenSet] : {std::pair<int, const char*>{150, "Set150"}, {-5, "SetMinus5"}}) {
        HVN_PrintingCondition pc = record("", 4, 2);
        pc.printUnits[0].screenTechnologyData.screenRuling = ruling;
        pc.openCurveSet();
        EXPECT_EQ(pc.inkLinearizations.at(0).getMatchingCondition().screenSet, screenSet);
    }
}

TEST_F(PrintingConditionOperations, SaveCurveSetSavesOnlyWithEntriesAndMeasurementsAndCleansUpAtTheEnd)
{
    const auto press = BrimtalTest::SimulatedPress::MurrayDaviesPress(0.8);
    ASSERT_TRUE(press);
    const CorvaneCalculator::CVCALC_TCGats layout(
        (std::string(HALVORN_SOURCE_DIR) + "/data/mondavel/P2P25.it8").c_str(), &handler);
    HVN_PrintingCondition pc = record("Press", 19, 2);
    pc.curveSet.reset(HVN_CurveSet::create("TQZ_Press", kTemplateName, &handler));
    const std::string chart = (m_root.path() / "P2P25_measured.it8").string();
    ASSERT_EQ(press->PrintChart(layout, pc.curveSet->GetCurveSetCVStrategy(), chart, handler), 0);
    pc.curveSet->makeMeasurementFromData("Magenta", {chart}, "");
    const std::vector<std::string> results = pc.curveSet->getResultFiles();
    ASSERT_FALSE(results.empty());
    for (const std::string& result : results)
        ASSERT_TRUE(fs::exists(folder() + result)) << result;

    // No entries: nothing saved, yet the result files go at step 19.
    pc.saveCurveSet();
    EXPECT_FALSE(fs::exists(file("TQZ_Press")));
    for (const std::string& result : results)
        EXPECT_FALSE(fs::exists(folder() + result)) << result;

    // Entries and measurement files: saved; before step 19 nothing is removed.
    pc.inkLinearizations.resize(2);
    pc.completenessData = CompletenessData(17);
    pc.saveCurveSet();
    EXPECT_TRUE(fs::exists(file("TQZ_Press")));

    HVN_PrintingCondition closed = record("Other", 19, 1);
    EXPECT_NO_THROW(closed.saveCurveSet());
}

// ---- The screen of an ink ------------------------------------------------------------------------

namespace {

HVN_InkLinearization entry(const char* technology, int minDot, const char* screenSet = "Set150")
{
    HVN_InkLinearization e;
    e.setMatchingCondition({screenSet, "MDS_Test", "<D50>"});
    e.setScreenTechnology(technology, 1.0f, minDot, 0.1);
    return e;
}

void takeMnemonics(const fs::path& folder, int first, int last)
{
    const std::string dot = TestSupport::readFile(TestSupport::dataDir() / "screens" / "scrinfo_c.dat");
    char name[32];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, "scrinfo_crs%02d.dat", i);
        TestSupport::writeFile(folder / name, dot);
    }
}

} // namespace

TEST_F(PrintingConditionOperations, CreateScreenFailures)
{
    HVN_PrintingCondition pc = record("Press", 14, 1);
    struct Case {
        const char* what;
        HVN_InkLinearization e;
        const char* key;
        const char* detail;
    };
    const std::vector<Case> cases = {
        {"min dot 0", entry("PRISMEL", 0), "screen_technology_error", "PRISMEL"},
        {"no screen set", entry("PRISMEL", 8, ""), "screenset_error", ""},
        {"two screen numbers", entry("PRISMEL", 8), "screen_error", "PRISMEL"},
        {"no screen number", entry("PRISMEL", 9), "screen_error", "PRISMEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HVN_Exception e = raised([&] { pc.createScreen({}, c.e); });
        EXPECT_EQ(e.getMessage(), c.key);
        EXPECT_EQ(e.getDetail(), c.detail);
    }
    // Min dot 0 is refused before the selector is asked: there is none here.
    HVN_ApplicationContext::setScreenServices(nullptr, nullptr);
    EXPECT_EQ(raised([&] { pc.createScreen({}, entry("PRISMEL", 0)); }).getMessage(),
              "screen_technology_error");
}

TEST_F(PrintingConditionOperations, CreateScreenUsesTheExistingDotOrTheFirstFreeMnemonic)
{
    HVN_PrintingCondition pc = record("Press", 14, 1);
    const std::size_t before =
        std::distance(fs::directory_iterator(m_screens.path()), fs::directory_iterator());
    // The server has "Circular" already: its mnemonic as the dot was made, nothing created.
    EXPECT_EQ(pc.createScreen({}, entry("PRISMEL C", 14)), "C");
    EXPECT_EQ(static_cast<std::size_t>(
                  std::distance(fs::directory_iterator(m_screens.path()), fs::directory_iterator())),
              before);

    takeMnemonics(m_screens.path(), 1, 4);
    testing::internal::CaptureStdout();
    const std::string made = pc.createScreen({}, entry("PRISMEL", 7));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(made, "CRS05");
    scrinfo_handle* handle = scrinfo_open(m_screens.str().c_str());
    ASSERT_NE(handle, nullptr);
    char name[200] = {};
    EXPECT_EQ(scrinfo_dotname(handle, "CRS05", name, sizeof name), 1);
    EXPECT_STREQ(name, "Circular Prismel 7");
    scrinfo_close(handle);
    // Asked again, the screen made comes back in the one spelling it was made with.
    EXPECT_EQ(pc.createScreen({}, entry("PRISMEL", 7)), "CRS05");

    // CRS01 to CRS99 taken: CRS100 is tried next; its refused creation raises the server's text
    // with the long name.
    takeMnemonics(m_screens.path(), 6, 99);
    const HVN_Exception refused = raised([&] { pc.createScreen({}, entry("PRISMEL C", 16)); });
    EXPECT_EQ(refused.getDetail(), "Broken");
    EXPECT_NE(refused.getMessage().find("\"CRS100\""), std::string::npos) << refused.getMessage();
    EXPECT_FALSE(fs::exists(m_screens.path() / "scrinfo_crs100.dat"));

    for (int i = 100; i <= 999; ++i)
        TestSupport::writeFile(m_screens.path() / ("scrinfo_crs" + std::to_string(i) + ".dat"), "");
    const HVN_Exception full = raised([&] { pc.createScreen({}, entry("PRISMEL C", 16)); });
    EXPECT_EQ(full.getMessage(), "mnemonic_error");
    EXPECT_EQ(full.getDetail(), "");
}

TEST_F(PrintingConditionOperations, ScreenInfoFromTheUnitAndTheEffectValues)
{
    // The effect screens of the demo data: a stochastic highlight and a groove.
    setenv("XJ_DATA_SCREENS", (TestSupport::dataDir() / "screens" / "effects").c_str(), 1);
    connect();
    HVN_PrintingCondition pc = record("Press", 14, 2);
    pc.printUnits[0].screenName = "scrtav";
    pc.printUnits[1].screenName = "scrgroove";
    ScreenServerProxy& server = *HVN_ApplicationContext::getScreenServerProxy();
    for (int i = 0; i < 2; ++i) {
        const CorvaneCalculator::CVCALC_CScreenInfo info = pc.makeScreenInfo(i);
        const XJ_TDict effects = server.getEffectInfo(pc.printUnits[i].screenName, true, 4000, 150.0);
        EXPECT_EQ(info.screenName, server.getLongNameForMnemonicName(pc.printUnits[i].screenName));
        EXPECT_FALSE(info.screenName.empty());
        EXPECT_EQ(info.angle, 22.5);
        EXPECT_EQ(info.ruling, 150.0);
        const auto* pixels = XJ_TObject::DynamicCast<XJ_TInt32>(effects.get("FMDotPixels"));
        EXPECT_EQ(info.FMDotPixels, pixels ? pixels->value() : 0);
        const auto* gray = XJ_TObject::DynamicCast<XJ_TDouble>(effects.get("FMTransitionGrayLevel"));
        EXPECT_EQ(info.FMTransitionGrayLevel, gray ? gray->value() : 0.0);
        EXPECT_EQ(info.usesSurfaceScreening,
                  XJ_TObject::DynamicCast<XJ_TBool>(effects.get("UsesSurfaceScreening"))->value());
    }
    EXPECT_GT(pc.makeScreenInfo(0).FMDotPixels, 0);
    EXPECT_TRUE(pc.makeScreenInfo(1).usesSurfaceScreening);

    // An unknown screen: whatever the server names it, every effect at its default.
    pc.printUnits[0].screenName = "nodot";
    const CorvaneCalculator::CVCALC_CScreenInfo unknown = pc.makeScreenInfo(0);
    EXPECT_EQ(unknown, CorvaneCalculator::CVCALC_CScreenInfo("", 22.5, 150.0, 0, 0.0, false));
}

TEST(ScreenEffects, CopiedOnlyWithTheirClasses)
{
    CorvaneCalculator::CVCALC_CScreenInfo info;
    XJ_TDict effects;
    effects.set("FMDotPixels", std::make_shared<XJ_TDouble>(5.0));
    effects.set("FMTransitionGrayLevel", std::make_shared<XJ_TDouble>(0.03));
    effects.set("UsesSurfaceScreening", std::make_shared<XJ_TBool>(true));
    copyScreenEffects(effects, info);
    EXPECT_EQ(info.FMDotPixels, 0);
    EXPECT_EQ(info.FMTransitionGrayLevel, 0.03);
    EXPECT_TRUE(info.usesSurfaceScreening);
    effects.set("FMDotPixels", std::make_shared<XJ_TInt32>(5));
    effects.set("FMTransitionGrayLevel", std::make_shared<XJ_TInt32>(1));
    copyScreenEffects(effects, info);
    EXPECT_EQ(info.FMDotPixels, 5);
    EXPECT_EQ(info.FMTransitionGrayLevel, 0.03);
}
