// Edge cases of the screen resource manager as tables: nearest entries with truncated
// distances, filtered angles that take their rows from another angle, progress texts and the
// choice of the resource file (fallbacks, concentric and template dots).
#include <Kovaterm/ScrResMgr.h>

#include "TestDots.h"

#include "EnvScope.h"

#include <Dottavel/Filter.h>
#include <Dottavel/ScreensContainer.h>

#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kInfo = "[DotName]\nmnem = \"X\"\nname = \"Xdot\"\n[OpticsTypes]\ntypes = 100,def\n"
                          "[PPI.100]\n2400 = scr2400X.re2\n4000 = scr4000X.re2\n"
                          "[PPI.def]\n2400 = scr2400X_def.re2\n";

class KovatermEdgeTable : public XDot::Fixture {
protected:
    void SetUp() override { Load(XDot::kTable, kInfo); }
};

} // namespace

TEST_F(KovatermEdgeTable, NearestEntryInTheTableAndInTheFilteredView)
{
    ASSERT_EQ(mgr.ApplyScreenFilter(nullptr), 0); // no filter: every angle and entry kept
    ASSERT_EQ(mgr.GetNumFilteredAngles(), 3);
    struct Case {
        double angle, ruling;
        const char* tile;
        int slot, index;
    };
    const Case cases[] = {
        {0.4, 149.5, "bDyn", 0, 1},  // angle distance 0.4 truncates to 0; b and c tie, b is earlier
        {0.9, 149.5, "bDyn", 0, 1},  // 0.9 counts the same as 0.4
        {0.9, 150.9, "bDyn", 0, 1},  // ruling distances 0.9 and 0.9: still the earlier
        {1.0, 101.0, "aDyn", 0, 0},  // a whole degree away from 0 is still nearer than 45
        {22.4, 120.0, "dDyn", 2, 0}, // 22.4 from 0 and 22.6 from 45 both count 22: the ruling decides
        {22.6, 100.0, "aDyn", 0, 0}, // the same tie the other way round
        {15.0, 300.0, "bDyn", 0, 1}, // the angle first: 15 from 0 beats 30 from 45 at ruling distance 0
        {80.0, 0.0, "dDyn", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << "/" << c.ruling);
        int slot = -1, index = -1;
        bool fromSource = true;
        const screntry* e = mgr.GetScrEntry(c.angle, c.ruling, &slot, &index, &fromSource);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->tileFileName, c.tile);
        EXPECT_EQ(slot, c.slot);
        EXPECT_EQ(index, c.index);
        EXPECT_FALSE(fromSource);
        // The filtered view without a filter answers the same, by filtered indexes.
        int filtered = -1, position = -1;
        const screntry* f = mgr.GetFilteredScrEntry(c.angle, c.ruling, &filtered, &position);
        EXPECT_EQ(f, e);
        EXPECT_EQ(filtered, c.slot);
        EXPECT_EQ(position, c.index);
    }
}

TEST_F(KovatermEdgeTable, FilteredAnglesWithASourceAngle)
{
    struct Case {
        const char* what;
        CFilter filter;
        std::vector<double> angles;  // filtered angle values in order
        std::vector<int> rulings;    // GetNumFilteredRulings of each
        std::vector<double> sources; // source angle value of each (-1: none)
    };
    const Case cases[] = {
        {"no filter", CFilter(), {0, 15, 45}, {3, 3, 2}, {-1, 0, -1}},
        {"rulings 140 to 160: 45 keeps nothing", CFilter(true, true, 140, 160), {0, 15}, {2, 2}, {-1, 0}},
        {"rulings 200 to 400: nothing of 0, so neither 0 nor 15",
         CFilter(true, true, 200, 400),
         {45},
         {1},
         {-1}},
        {"flexo angles only: every angle is an offset angle", CFilter(false, true, -1, -1), {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(mgr.ApplyScreenFilter(&c.filter), 0) << mgr.ErrorHandler().GetErrorBuffer();
        ASSERT_EQ(mgr.GetNumFilteredAngles(), static_cast<int>(c.angles.size()));
        for (int f = 0; f < mgr.GetNumFilteredAngles(); ++f) {
            double source = 0;
            EXPECT_EQ(mgr.GetFilteredAngle(f, &source), c.angles[f]);
            EXPECT_EQ(source, c.sources[f]);
            EXPECT_EQ(mgr.GetNumFilteredRulings(f), c.rulings[f]);
            // An angle with a source angle answers with the source's filtered entries.
            for (int r = 0; r < c.rulings[f]; ++r) {
                bool fromSource = false;
                const screntry* e = mgr.GetFilteredScrEntry(f, r, &fromSource);
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(fromSource, c.sources[f] >= 0);
                EXPECT_FALSE(c.filter.IsFilteredOut(e->nominalAngle, e->nominalRuling));
            }
            EXPECT_EQ(mgr.GetFilteredScrEntry(f, c.rulings[f], nullptr), nullptr);
        }
        EXPECT_EQ(mgr.GetFilteredAngle(static_cast<int>(c.angles.size()), nullptr), -1);
        EXPECT_EQ(mgr.GetNumFilteredRulings(-1), 0);
    }
    EXPECT_EQ(mgr.GetFirstInvalidScrEntry(), nullptr); // nothing flagged
}

TEST(KovatermManagerProgress, ProgressTable)
{
    CQN_ErrorHandler parent("TEST");
    ScrResMgr mgr(&parent);
    static int lastPercent = -1;
    static std::string lastText;
    mgr.SetProgressCallback([](int percent, const char* text) {
        lastPercent = percent;
        lastText = text;
    });
    const std::string label = "Screens to generate";
    struct Step {
        int mode, count;
        const std::string* label;
        int percent;
        const char* text;
    };
    const Step steps[] = {
        {0, 10, &label, 0, "Screens to generate: 10"},
        {1, 10, nullptr, 0, "Screens Generated: 0/10"},
        {1, 7, nullptr, 30, "Screens Generated: 3/10"},
        {1, 3, nullptr, 70, "Screens Generated: 7/10"}, // integer division of 700 / 10
        {1, 0, nullptr, 100, "Screens Generated: 10/10"},
        {-1, 3, nullptr, 0, "3"}, // any mode <= 0 sets the total
        {1, 2, nullptr, 33, "Screens Generated: 1/3"},
        {0, 0, nullptr, 0, "0"},
        {1, 0, nullptr, 0, "Screens Generated: 0/0"}, // no total: 0 percent
        {0, 7, nullptr, 0, "7"},
        {1, -1, nullptr, 100, "Screens Generated: 7/7"}, // a count past the end stays at the total
        {1, -2, nullptr, 100, "Screens Generated: 7/7"},
        {1, 9, nullptr, 0, "Screens Generated: 0/7"}, // and one above it at 0
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(mgr.ShowProgress(s.mode, s.count, s.label), 0);
        EXPECT_EQ(lastPercent, s.percent);
        EXPECT_EQ(lastText, s.text);
    }
    // The total is one for the process: another manager continues it.
    mgr.ShowProgress(0, 4, nullptr);
    ScrResMgr other(&parent);
    other.ShowProgress(1, 1, nullptr);
    int percent = -1;
    EXPECT_EQ(ScrResMgr::LastProgressText(&percent), "Screens Generated: 3/4");
    EXPECT_EQ(percent, 75);
}

TEST(KovatermManagerSelection, ResourceFileChoice)
{
    TestSupport::TempDir dir;
    TestSupport::writeFile(dir / "scrinfo_x.dat", kInfo);
    const std::string row =
        "[angles]\nmodulo = 90\nang = 0\n[lin_0]\nnum = 1\n1 = 150,a,0,0,0,1702,12,0,254\n";
    for (const char* name : {"scr2400X.re2", "scr4000X.re2", "scr2400X_def.re2"})
        TestSupport::writeFile(dir / name, row);
    struct Case {
        int resolution;
        const char* optics;
        int result; // 0 or the error number
        int usedResolution;
        const char* usedOptics;
        const char* file;
    };
    const Case cases[] = {
        {2400, "100", 0, 2400, "100", "scr2400X.re2"},
        {1200, "100", 0, 4000, "100", "scr4000X.re2"},  // no file at 1200: the one at 4000
        {0, "100", 0, 4000, "100", "scr4000X.re2"},     // no resolution: 4000
        {2400, "", 0, 2400, "def", "scr2400X_def.re2"}, // no optics: "def"
        {1200, "", 0, 4000, "100", "scr4000X.re2"},     // "def" at 4000 missing: "100" last
        {1200, "DEF", 0, 4000, "100", "scr4000X.re2"},  // "def" compared case-blind
        {1200, "inkjet", -1, 4000, "inkjet", ""},       // no fallback for other optics
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resolution << " " << c.optics);
        CQN_ErrorHandler parent("TEST");
        ScrResMgr mgr(&parent);
        const int status = mgr.Load_ClassicScreenSpecs_FromDatabase("X", c.resolution, c.optics,
                                                                    dir.str().c_str(), nullptr, 0);
        EXPECT_EQ(status, c.result) << mgr.ErrorHandler().GetErrorBuffer();
        EXPECT_EQ(mgr.GetResolution(), c.usedResolution);
        EXPECT_STREQ(mgr.GetOptics(), c.usedOptics);
        if (status == 0) {
            EXPECT_EQ(mgr.GetResFilePath(), dir.str() + c.file);
        } else {
            EXPECT_NE(mgr.ErrorHandler().GetErrorBuffer().find(
                          "RES file not found for specific Dot [X], Optics [inkjet] and resolution [4000]"),
                      std::string::npos)
                << mgr.ErrorHandler().GetErrorBuffer();
        }
    }
}

// Whatever stands at a dot file's name in place of a file, the refusal keeps its text and a
// further line names the path and what it is.
TEST(KovatermManagerSelection, DotFileRefusalsNameThePathAndWhatItIs)
{
    TestSupport::TempDir dir;
    for (const TestSupport::NotARegularFile& c : TestSupport::notRegularFiles()) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = dir / c.name;
        std::filesystem::create_directory(folder);
        const std::string file = (folder / "scrinfo_x.dat").string();
        ASSERT_TRUE(c.make(file));
        CQN_ErrorHandler parent("TEST");
        ScrResMgr mgr(&parent);
        EXPECT_TRUE(TestSupport::returnsWithin(file, [&] {
            EXPECT_NE(mgr.Load_ClassicScreenSpecs_FromDatabase("X", 2400, "100", folder.c_str(), nullptr, 0), 0);
        })) << "the dot file reader waits";
        const std::string errors = mgr.ErrorHandler().GetErrorBuffer();
        const std::size_t refused = errors.find("The original dot X is not found or removed\n");
        ASSERT_NE(refused, std::string::npos) << errors;
        EXPECT_NE(errors.find(file + c.kind + "\n", refused), std::string::npos) << errors;
    }
}

TEST(KovatermManagerSelection, ConcentricAndTemplateDots)
{
    TestSupport::TempDir screens;
    const fs::path templates = screens / "crossscreening";
    fs::create_directories(templates);
    const std::string row =
        "[angles]\nmodulo = 90\nang = 0\n[lin_0]\nnum = 1\n1 = 150,a,0,0,0,1702,12,0,254\n";
    for (const char* dot : {"conporvell", "conother", "cwpair"}) {
        TestSupport::writeFile(templates / ("scrinfo_" + std::string(dot) + ".dat"),
                               "[DotName]\nmnem = \"" + std::string(dot) + "\"\nname = \"Name of " + dot +
                                   "\"\n[OpticsTypes]\ntypes = 100\n[PPI.100]\n4000 = scr4000" + dot +
                                   ".re2\n");
        TestSupport::writeFile(templates / ("scr4000" + std::string(dot) + ".re2"), row);
    }
    Screening::SCRScreensContainer::initScreensContainer(screens.path().string().c_str());
    const std::string templatesFolder = templates.string() + "/";
    struct Case {
        const char* dot;
        const char* screenset; // CONCENTRIC_DEFAULT_SCREENSET, null: unset
        const char* original;
    };
    const Case cases[] = {
        {"CONCENTRIC", nullptr, "conporvell"},
        {"concentric", nullptr, "conporvell"},
        {"Concentric", "conother", "conother"},
        {"conother", "conporvell", "conother"}, // only the word CONCENTRIC is replaced
        {"cwpair", nullptr, "cwpair"},          // "cw" dots lie in the templates folder too
    };
    TestSupport::TempDir elsewhere; // the database folder the caller names is not used for them
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dot);
        EnvScope env("CONCENTRIC_DEFAULT_SCREENSET", c.screenset);
        CQN_ErrorHandler parent("TEST");
        ScrResMgr mgr(&parent);
        ASSERT_EQ(
            mgr.Load_ClassicScreenSpecs_FromDatabase(c.dot, 0, "100", elsewhere.str().c_str(), nullptr, 0), 0)
            << mgr.ErrorHandler().GetErrorBuffer();
        EXPECT_STREQ(mgr.GetOriginalDot(), c.original);
        EXPECT_EQ(mgr.GetOriginalDotName(), "Name of " + std::string(c.original));
        EXPECT_TRUE(ScrResMgr::isDataBasePathEqual(mgr.GetDatabasePath().c_str(), templatesFolder.c_str()));
    }
    Screening::SCRScreensContainer::initScreensContainer("");
}
