// Ink sets 0 to 24 of the demo database.
#include <gtest/gtest.h>

#include "TestLibrary.h"

using namespace ColvarinTest;

namespace {

std::string letters(const std::vector<TCMS::InkInfo>& inks)
{
    std::string out;
    for (const auto& ink : inks)
        out += std::string(ink.GetBookName()) + "/" + ink.GetInkName() + ";";
    return out;
}

TEST(ColvarinInkSets, EveryNumberFrom0To24)
{
    ASSERT_TRUE(demo());
    for (int set = 0; set <= 24; ++set) {
        const auto inks = TIDB_GetInksInInkSet(demo(), set);
        const char* name = TIDB_InkSetNumberToInkSetName(demo(), set);
        ASSERT_NE(name, nullptr) << set;
        if (set == TCMS::kInkSetCustom) {
            EXPECT_TRUE(inks.empty());
            continue;
        }
        ASSERT_FALSE(inks.empty()) << set;
        // Every ink of a set is in the database, and the set's number comes back from its inks.
        std::vector<const char*> books, names;
        for (const auto& ink : inks) {
            EXPECT_TRUE(TIDB_GetInk(demo(), ink.GetBookNamePtr(), ink.GetInkNamePtr())) << ink.GetInkName();
            books.push_back(ink.GetBookNamePtr());
            names.push_back(ink.GetInkNamePtr());
        }
        EXPECT_EQ(
            TIDB_GetInkSetNumber(demo(), static_cast<int>(inks.size()), books.data(), names.data(), true),
            TIDB_StandardizeInkSetNumber(demo(), set))
            << set;
        EXPECT_EQ(TIDB_GetInkAbbreviationsInInkSet(demo(), set).size(), inks.size()) << set;
    }
    EXPECT_TRUE(TIDB_GetInksInInkSet(demo(), 25).empty());
    EXPECT_TRUE(TIDB_GetInksInInkSet(demo(), -1).empty());
    EXPECT_EQ(TIDB_InkSetNumberToInkSetName(demo(), 25), nullptr);
}

TEST(ColvarinInkSets, KnownSets)
{
    struct Case {
        int set;
        const char* name;
        const char* abbreviations;
        int standard;
    } cases[] = {
        // The numbers that tickets, layouts and presses name.
        {0, "CMYK", "CMYK", 0},
        {1, "CMY", "CMY", 1},
        {3, "CMYKO", "CMYKO", 3},
        {4, "CMYKG", "CMYKG", 4},
        {6, "CMYKV", "CMYKV", 6},
        {10, "CMYKOG", "CMYKOG", 10},
        {12, "CMYKOV", "CMYKOV", 12},
        {14, "CMYKGV", "CMYKGV", 14},
        {18, "CMYKOGV", "CMYKOGV", 18},
        {15, "CMYKOGV", "CMYKOGV", 18}, // seven inks: the same set as 18
        {23, "KCMY", "KCMY", 0},
        {22, "Custom", "", 22},
        {30, nullptr, "", TCMS::kInkSetNone},
    };
    for (const auto& c : cases) {
        const char* name = TIDB_InkSetNumberToInkSetName(demo(), c.set);
        if (c.name) {
            EXPECT_STREQ(name, c.name);
        } else {
            EXPECT_EQ(name, nullptr);
        }
        EXPECT_EQ(TIDB_GetInkAbbreviationsInInkSet(demo(), c.set), c.abbreviations);
        EXPECT_EQ(TIDB_StandardizeInkSetNumber(demo(), c.set), c.standard);
    }
    EXPECT_EQ(letters(TIDB_GetInksInInkSet(demo(), 0)),
              "process/cyan;process/magenta;process/yellow;process/black;");
    // Five inks in 2 and 5, six in 7, 8 and 13.
    for (int set : {2, 5})
        EXPECT_EQ(TIDB_GetInksInInkSet(demo(), set).size(), 5u) << set;
    for (int set : {7, 8, 13})
        EXPECT_EQ(TIDB_GetInksInInkSet(demo(), set).size(), 6u) << set;
}

TEST(ColvarinInkSets, NumberOfAnInkList)
{
    const char* books[] = {"process", "process", "process", "process", "PMS1000C"};
    const char* cmyk[] = {"cyan", "magenta", "yellow", "black", "Demo Gold C"};
    const char* kcmy[] = {"black", "cyan", "magenta", "yellow"};
    struct Case {
        int n;
        const char* const* names;
        bool anyOrder;
        int expected;
    } cases[] = {
        {4, cmyk, false, 0},
        {4, cmyk, true, 0},
        {4, kcmy, false, 0}, // the alias set 23 stands for set 0
        {3, cmyk, false, 1},
        {5, cmyk, true, TCMS::kInkSetCustom},
        {0, cmyk, true, TCMS::kInkSetNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TIDB_GetInkSetNumber(demo(), c.n, books, c.names, c.anyOrder), c.expected) << c.n;
    const char* reversed[] = {"yellow", "magenta", "cyan"};
    EXPECT_EQ(TIDB_GetInkSetNumber(demo(), 3, books, reversed, false), TCMS::kInkSetCustom);
    EXPECT_EQ(TIDB_GetInkSetNumber(demo(), 3, books, reversed, true), 1);
    EXPECT_EQ(TIDB_GetInkSetNumber(demo(), 2, nullptr, cmyk, true), TCMS::kInkSetNone);
}

TEST(ColvarinInkSets, HandleLessCallsUseTheLatestLibrary)
{
    TCMSLibraryPtr library = TCMS_Init(demoRoot().string(), "", nullptr, true, false);
    ASSERT_TRUE(library);
    EXPECT_EQ(TIDB_GetInkAbbreviationsInInkSet(18), "CMYKOGV");
    EXPECT_EQ(TIDB_GetInkSetInksInInkSet(0).size(), 4u);
    EXPECT_EQ(TIDB_StandardizeInkSetNumber(23), 0);
    EXPECT_STREQ(TIDB_InkSetNumberToInkSetName(1), "CMY");
    TCMSOSTRANE_Finalize();
    EXPECT_EQ(TIDB_GetInkAbbreviationsInInkSet(18), "");
    EXPECT_TRUE(TIDB_GetInkSetInksInInkSet(0).empty());
}

} // namespace
