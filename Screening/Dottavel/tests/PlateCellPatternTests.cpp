// The PlateCell pattern listing and the positions of pattern names in its sorted form.
#include <Dottavel/PlateCell.h>
#include <Dottavel/ScreensContainer.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

class PlateCellPatterns : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Platecell_patt4_s.csb", "PlateCell_45_5_7_s.csb", "PLATECELL_a.csb",
                                 "platecell_a.csb", "Other.csb", "PlateCell_x.txt"})
            TestSupport::writeFile(dir / name, "x");
        setenv("KOVATERM_PLATECELLPATTERNS", dir.path().string().c_str(), 1);
    }
    void TearDown() override { unsetenv("KOVATERM_PLATECELLPATTERNS"); }
    TestSupport::TempDir dir;
};

} // namespace

TEST_F(PlateCellPatterns, ListingMatchesTheMaskWithoutRegardToCase)
{
    EXPECT_EQ(GetPlateCellPatternFolder(), dir.path().string() + "/");
    std::vector<std::string> names{"stale"};
    ASSERT_EQ(CPlateCell::ListPlateCellPatterns(names), 4u);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"PLATECELL_a.csb", "PlateCell_45_5_7_s.csb", "Platecell_patt4_s.csb",
                                               "platecell_a.csb"}));
}

TEST_F(PlateCellPatterns, PositionsFollowTheSortedListing)
{
    EXPECT_EQ(FindPlateCellPatternIndex("Platecell_patt4_s.csb"), 2);
    EXPECT_EQ(FindPlateCellPatternIndex("platecell_A.CSB"), 0); // the first of the case twins
    EXPECT_EQ(FindPlateCellPatternIndex("PlateCell_none.csb"), -1);
    EXPECT_EQ(GetPlateCellPatternName(0), "PLATECELL_a.csb");
    EXPECT_EQ(GetPlateCellPatternName(3), "platecell_a.csb");
    EXPECT_EQ(GetPlateCellPatternName(4), "");
    EXPECT_EQ(GetPlateCellPatternName(-1), "");
}

TEST_F(PlateCellPatterns, EmptyFolderWarns)
{
    TestSupport::TempDir empty;
    setenv("KOVATERM_PLATECELLPATTERNS", empty.path().string().c_str(), 1);
    std::vector<std::string> names;
    testing::internal::CaptureStdout();
    EXPECT_EQ(CPlateCell::ListPlateCellPatterns(names), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING: No PlateCell Patterns Found at " + empty.path().string() + "/\n");

    // Without the variable the screens folder is the pattern folder.
    unsetenv("KOVATERM_PLATECELLPATTERNS");
    Screening::SCRScreensContainer::initScreensContainer(dir.path().string().c_str());
    EXPECT_EQ(GetPlateCellPatternFolder(), dir.path().string() + "/");
    EXPECT_EQ(FindPlateCellPatternIndex("PlateCell_45_5_7_s.csb"), 1);
}
