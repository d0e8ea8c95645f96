// Statuses of every reading function, dot file names and the current dot file.
#include "ScreenFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

std::string rulingRows(int count)
{
    std::string text = "[lin_0]\ncount = " + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        text += "r" + std::to_string(i) + " = " + std::to_string(60 + i) + ",1,2,0,1\n";
    return text;
}

class NestovarDotFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeRoundDot(folder);
        folder.write("scrinfo_bare.dat", "[other]\nx = 1\n");
        folder.write("scrinfo_Z.dat", "[dotname]\nname = Zero\n[ppi.Standard]\n2540 = Z.re2\n1000 = ../C_2540.re2\n"
                                      "2000 = sub\\C_2540.re2\n3000 = " + std::string(150, 'n') + "\n"
                                      "5000 = Z_long.re2\n6000 = Z_many.re2\n");
        folder.write("Z.re2", "[Angles]\nmodulo = 0\nang = 0\n[lin_0]\ncount = 1\nr = 100,1,1,0,1\n");
        folder.write("Z_long.re2", "[Angles]\nmodulo = 90\n[lin_0]\ncount = 2\nr1 = 80,1,1,0,1\nr2 = 90," +
                                       std::string(200, '1') + "\nr3 = 100,1,1,0,1\n");
        folder.write("Z_many.re2", "[Angles]\nmodulo = 90\n" + rulingRows(200) + "[lin_1]\n" +
                                       rulingRows(199).substr(8));
        handle = folder.open();
        ASSERT_NE(handle, nullptr);
    }

    ScreenFolder folder;
    Handle handle;
};

} // namespace

TEST_F(NestovarDotFile, StatusOfEveryFailure)
{
    scrinfo_handle* h = handle.get();
    char text[200];
    _scrinfo_list entries[4];
    int values[300];
    int count = 0;
    int lo = 0;
    int hi = 0;
    const std::string longDot(87, 'd');
    const struct {
        const char* what;
        std::function<int()> call;
        int result;
        int status;
    } cases[] = {
        {"name", [&] { return scrinfo_dotname(h, "C", text, sizeof text); }, 1, 0},
        {"missing dot", [&] { return scrinfo_dotname(h, "nothing", text, sizeof text); }, 0, 3},
        {"null dot", [&] { return scrinfo_dotname(h, nullptr, text, sizeof text); }, 0, 3},
        {"87 characters", [&] { return scrinfo_dotname(h, longDot.c_str(), text, sizeof text); }, 0, 3},
        {"slash", [&] { return scrinfo_dotname(h, "x/../C", text, sizeof text); }, 0, 3},
        {"backslash", [&] { return scrinfo_dotname(h, "..\\C", text, sizeof text); }, 0, 3},
        {"dots", [&] { return scrinfo_dotname(h, "..", text, sizeof text); }, 0, 3},
        {"wildcard", [&] { return scrinfo_dotname(h, "?", text, sizeof text); }, 0, 3},
        {"no name", [&] { return scrinfo_dotname(h, "bare", text, sizeof text); }, 0, 4},
        {"no types", [&] { return scrinfo_list_types(h, "bare", entries, 4, &count); }, 0, 5},
        {"no systems", [&] { return scrinfo_list_anglesystems(h, "bare", entries, 4, &count); }, 0, 6},
        {"no resolution", [&] { return scrinfo_list_angles(h, "C", "Standard", 1200, values, 10, &count); }, 0, 7},
        {"no type topic", [&] { return scrinfo_list_rulings(h, "C", "Fine", 2540, 0, values, 10, &count); }, 0, 7},
        {"name for no resolution", [&] { return scrinfo_get_resfilename(h, "C", "Standard", 1) ? 1 : 0; }, 0, 7},
        {"null type", [&] { return scrinfo_list_angles(h, "C", nullptr, 2540, values, 10, &count); }, 0, 8},
        {"null dot of a resource", [&] { return scrinfo_get_minmaxruling(h, nullptr, "Standard", 2540, 0, &lo, &hi); }, 0, 8},
        {"null type of a name", [&] { return scrinfo_get_resfilename(h, "C", nullptr, 2540) ? 1 : 0; }, 0, 8},
        {"null type of resolutions", [&] { return scrinfo_list_resolutions(h, "C", nullptr, values, 10, &count); }, 0, 8},
        {"missing resource file", [&] { return scrinfo_list_angles(h, "C", "Standard", 4800, values, 10, &count); }, 0, 9},
        {"resource file above", [&] { return scrinfo_list_angles(h, "Z", "Standard", 1000, values, 10, &count); }, 0, 9},
        {"resource file below", [&] { return scrinfo_list_angles(h, "Z", "Standard", 2000, values, 10, &count); }, 0, 9},
        {"resource name cut", [&] { return scrinfo_list_angles(h, "Z", "Standard", 3000, values, 10, &count); }, 0, 9},
        {"no angles", [&] { return scrinfo_list_angles(h, "C", "Standard", 4000, values, 10, &count); }, 0, 10},
        {"no modulo", [&] { return scrinfo_list_rulings(h, "C", "Standard", 4000, 0, values, 10, &count); }, 0, 11},
        {"modulo 0", [&] { return scrinfo_list_rulings(h, "Z", "Standard", 2540, 0, values, 10, &count); }, 0, 11},
        {"modulo 0 min max", [&] { return scrinfo_get_minmaxruling(h, "Z", "Standard", 2540, 0, &lo, &hi); }, 0, 11},
        {"row too long", [&] { return scrinfo_list_rulings(h, "Z", "Standard", 5000, 0, values, 10, &count); }, 0, 12},
        {"no ruling topic", [&] { return scrinfo_list_rulings(h, "C", "Standard", 2540, 45, values, 10, &count); }, 0, 13},
        {"200 rulings", [&] { return scrinfo_get_minmaxruling(h, "Z", "Standard", 6000, 0, &lo, &hi); }, 0, 14},
        {"199 rulings", [&] { return scrinfo_get_minmaxruling(h, "Z", "Standard", 6000, 1, &lo, &hi); }, 1, 0},
        {"angles", [&] { return scrinfo_list_angles(h, "C", "Standard", 2540, values, 10, &count); }, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(scrinfo_get_error(h), c.status);
    }
    EXPECT_EQ(scrinfo_get_minmaxruling(h, "Z", "Standard", 6000, 1, &lo, &hi), 1);
    EXPECT_EQ(lo, 60);
    EXPECT_EQ(hi, 60 + 198);
    // A row that cannot be read leaves the rulings found before it counted.
    EXPECT_EQ(scrinfo_list_rulings(h, "Z", "Standard", 5000, 0, values, 10, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(scrinfo_list_rulings(h, "Z", "Standard", 6000, 0, values, 300, &count), 1);
    EXPECT_EQ(count, 200);
}

TEST_F(NestovarDotFile, NullHandleGivesZeroAndNoStatus)
{
    char text[10];
    int count = 0;
    int values[4];
    int lo = 0;
    int hi = 0;
    EXPECT_EQ(scrinfo_dotname(nullptr, "C", text, sizeof text), 0);
    EXPECT_EQ(scrinfo_list_types(nullptr, "C", nullptr, 0, &count), 0);
    EXPECT_EQ(scrinfo_list_resolutions(nullptr, "C", "Standard", values, 4, &count), 0);
    EXPECT_EQ(scrinfo_list_angles(nullptr, "C", "Standard", 2540, values, 4, &count), 0);
    EXPECT_EQ(scrinfo_list_rulings(nullptr, "C", "Standard", 2540, 0, values, 4, &count), 0);
    EXPECT_EQ(scrinfo_get_minmaxruling(nullptr, "C", "Standard", 2540, 0, &lo, &hi), 0);
    EXPECT_EQ(scrinfo_get_resfilename(nullptr, "C", "Standard", 2540), nullptr);
}

TEST_F(NestovarDotFile, NamesTypesSystemsAndResolutions)
{
    char text[200];
    ASSERT_EQ(scrinfo_dotname(handle.get(), "C", text, 5), 1);
    EXPECT_STREQ(text, "Circ");
    _scrinfo_list entries[4] = {};
    int count = 0;
    ASSERT_EQ(scrinfo_list_types(handle.get(), "C", entries, 4, &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(entries[0].name, "Standard");
    EXPECT_STREQ(entries[1].name, "Fine");
    // Commas separate names as blanks do; the count may exceed the capacity.
    _scrinfo_list one[1] = {};
    ASSERT_EQ(scrinfo_list_anglesystems(handle.get(), "C", one, 1, &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(one[0].name, "Offset");
    int values[2] = {0, 0};
    ASSERT_EQ(scrinfo_list_resolutions(handle.get(), "C", "Standard", values, 2, &count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(values[0], 2540);
    EXPECT_EQ(values[1], 4000);
    ASSERT_EQ(scrinfo_list_resolutions(handle.get(), "C", "Fine", values, 2, &count), 1);
    EXPECT_EQ(count, 0);
    // The dot file's case need not match the code's.
    ASSERT_EQ(scrinfo_dotname(handle.get(), "c", text, sizeof text), 1);
    EXPECT_STREQ(text, "Circular");
}

TEST_F(NestovarDotFile, TheCurrentDotFileIsNotReopened)
{
    char text[200];
    ASSERT_EQ(scrinfo_dotname(handle.get(), "C", text, sizeof text), 1);
    folder.write("scrinfo_C.dat", "[dotname]\nname = Rewritten\n");
    ASSERT_EQ(scrinfo_dotname(handle.get(), "C", text, sizeof text), 1);
    EXPECT_STREQ(text, "Circular");
    ASSERT_EQ(scrinfo_dotname(handle.get(), "Z", text, sizeof text), 1);
    EXPECT_STREQ(text, "Zero");
    ASSERT_EQ(scrinfo_dotname(handle.get(), "C", text, sizeof text), 1);
    EXPECT_STREQ(text, "Rewritten");
    // A failed open empties the current name, so the next call tries again.
    EXPECT_EQ(scrinfo_dotname(handle.get(), "late", text, sizeof text), 0);
    folder.write("scrinfo_late.dat", "[dotname]\nname = Late\n");
    ASSERT_EQ(scrinfo_dotname(handle.get(), "late", text, sizeof text), 1);
    EXPECT_STREQ(text, "Late");
}
