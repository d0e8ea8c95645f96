// The ink database answers the look-ups of the calculation library on the demo data.
#include <gtest/gtest.h>

#include <cmath>

#include <Nucleorin/TIlluminantAndObserver.h>

#include <NumberText/NumberText.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "TestLibrary.h"

using namespace ColvarinTest;
namespace fs = std::filesystem;

namespace {

std::string nameOf(const TInkPtr& ink)
{
    std::string book, name;
    if (TInk_GetName(ink, book, name) != 0)
        return "<none>";
    return book + "/" + name;
}

TEST(ColvarinInkDatabase, DemoDataLoads)
{
    ASSERT_TRUE(demo()) << TCMS_GetLastError();
    const auto books = TIDB_GetBookNames(demo());
    EXPECT_EQ(books, (std::vector<std::string>{"ClassicColors", "PMS1000C", "process"}));
    EXPECT_EQ(TIDB_GetInksOfBook(demo(), "process").size(), 4u);
}

TEST(ColvarinInkDatabase, GetInkByBookAndName)
{
    struct Case {
        const char* book;
        const char* name;
        const char* expected; // null: not found
    } cases[] = {
        {"process", "cyan", "process/cyan"},
        {"PROCESS", "Black", "process/black"},
        {"ClassicColors", "Orange", "ClassicColors/Orange"},
        {"PMS1000C", "Demo Warm Red C", "PMS1000C/Demo Warm Red C"},
        {"process", "orange", nullptr},
        {"nobook", "cyan", nullptr},
        {"process", nullptr, nullptr},
        {nullptr, "cyan", nullptr},
    };
    for (const auto& c : cases) {
        TInkPtr ink = TIDB_GetInk(demo(), c.book, c.name);
        if (c.expected) {
            EXPECT_EQ(nameOf(ink), c.expected);
        } else {
            EXPECT_FALSE(ink) << (c.name ? c.name : "null");
        }
    }
}

TEST(ColvarinInkDatabase, SearchForInk)
{
    const char* books[] = {"ClassicColors", "PMS1000C"};
    struct Case {
        const char* book;
        const char* name;
        const char* const* books;
        int nBooks;
        const char* expected;
    } cases[] = {
        {nullptr, "magenta", nullptr, 0, "process/magenta"},        // all books
        {"cyan", nullptr, nullptr, 0, "process/cyan"},              // a lone text is the name
        {nullptr, "Demo Gold", nullptr, 0, "PMS1000C/Demo Gold C"}, // by display name
        {"ClassicColors", "red", nullptr, 0, "ClassicColors/Red"},
        {"ClassicColors", "cyan", nullptr, 0, nullptr},
        {nullptr, "cyan", books, 2, nullptr}, // only the listed books
        {nullptr, "Violet", books, 2, "ClassicColors/Violet"},
        {nullptr, "nothing", nullptr, 0, nullptr},
    };
    for (const auto& c : cases) {
        char found[64] = "unchanged";
        TInkPtr ink = TIDB_SearchForInk(demo(), c.book, c.name, c.books, c.nBooks, found, sizeof found);
        if (c.expected) {
            EXPECT_EQ(nameOf(ink), c.expected);
            EXPECT_EQ(std::string(found) + "/", nameOf(ink).substr(0, std::string(found).size() + 1));
        } else {
            EXPECT_FALSE(ink) << (c.name ? c.name : c.book);
        }
    }
}

TEST(ColvarinInkDatabase, DisplayAndShortNames)
{
    struct Case {
        const char* book;
        const char* display;
        int status;
        const char* name;
    } inks[] = {
        {"PMS1000C", "Demo Warm Red", 0, "Demo Warm Red C"},
        {"PMS1000C", "demo warm red c", 0, "Demo Warm Red C"},
        {"Spot Colors Coated", "Demo Green", 0, "Demo Green C"}, // the book by its display name
        {"process", "Cyan", 0, "cyan"},
        {"PMS1000C", "Cyan", TCMS::kErrNotFound, ""},
    };
    for (const auto& c : inks) {
        char name[64] = "";
        EXPECT_EQ(TIDB_GUINameToXJNameOfInk(demo(), c.book, c.display, name, sizeof name), c.status)
            << c.display;
        if (c.status == 0) {
            EXPECT_STREQ(name, c.name);
        }
    }
    struct BookCase {
        const char* display;
        int type;
        int status;
        const char* name;
    } books[] = {
        {"Process Colors", 0, 0, "process"},
        {"classic colors", 0, 0, "ClassicColors"},
        {"PMS1000C", 0, 0, "PMS1000C"},
        {"PMS1000C", 1, TCMS::kErrNotFound, ""}, // not a book of type 1
        {"Unknown", 0, TCMS::kErrNotFound, ""},
    };
    for (const auto& c : books) {
        char name[64] = "";
        EXPECT_EQ(TIDB_GUINameToXJNameOfBook(demo(), c.display, name, c.type, sizeof name), c.status)
            << c.display;
        if (c.status == 0) {
            EXPECT_STREQ(name, c.name);
        }
    }
    char small[4];
    EXPECT_EQ(TIDB_GUINameToXJNameOfInk(demo(), "PMS1000C", "Demo Gold", small, sizeof small),
              TCMS::kErrBuffer);

    EXPECT_STREQ(TIDB_XJNameToGUINameOfInk(demo(), "PMS1000C", "Demo Purple C"), "Demo Purple");
    const char* unknown = "Unknown ink";
    EXPECT_EQ(TIDB_XJNameToGUINameOfInk(demo(), "PMS1000C", unknown), unknown);

    struct ShortCase {
        const char* book;
        const char* text;
        const char* canonical;
    } shorts[] = {{"process", "K", "black"},
                  {"process", "c", "cyan"},
                  {"ClassicColors", "O", "Orange"},
                  {"process", "Yellow", "yellow"},
                  {"process", "Z", "Z"}};
    for (const auto& c : shorts)
        EXPECT_STREQ(TIDB_Shrt2Cn(demo(), c.book, c.text), c.canonical) << c.text;
}

TEST(ColvarinInkDatabase, GetColorInk)
{
    struct Case {
        const char* space;
        double values[3];
        double limit;
        const char* book;
        const char* expected;
    } cases[] = {
        {"lab", {55.5, -36.0, -49.0}, 0.0, "", "process/cyan"},
        {"LAB", {48.0, 74.0, -3.0}, 0.0, "", "process/magenta"},
        {"lab", {62.5, 51.0, 60.0}, 0.0, "", "ClassicColors/Orange"},
        {"lab", {62.5, 51.0, 60.0}, 0.0, "PMS1000C", "PMS1000C/Demo Orange C"}, // only that book
        {"lab", {16.0, 0.0, 0.0}, 0.0, "", "process/black"},
        {"lab", {100.0, 0.0, 0.0}, 0.0, "", nullptr},    // nothing within the configured limit
        {"lab", {55.5, -36.0, -49.0}, 0.5, "", nullptr}, // a tighter limit
        {"hsv", {1, 2, 3}, 0.0, "", nullptr},
    };
    for (const auto& c : cases) {
        char name[64] = "";
        TInkPtr ink = TIDB_GetColorInk(demo(), c.space, c.values, c.limit, c.book, name, sizeof name);
        if (c.expected) {
            EXPECT_EQ(nameOf(ink), c.expected);
            EXPECT_EQ(nameOf(ink).substr(nameOf(ink).find('/') + 1), name);
        } else {
            EXPECT_FALSE(ink) << nameOf(ink);
        }
    }
    // XYZ of the cyan solid finds cyan too.
    double lab[3];
    int count = 0;
    ASSERT_EQ(TInk_GetValue(TIDB_GetInk(demo(), "process", "cyan"), "xyz", lab, &count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(nameOf(TIDB_GetColorInk(demo(), "xyz", lab, 0.0, "", nullptr)), "process/cyan");
}

TEST(ColvarinInkDatabase, TintsFollowTheRamp)
{
    TInkPtr cyan = TIDB_GetInk(demo(), "process", "cyan");
    ASSERT_TRUE(cyan);
    EXPECT_TRUE(TInk_IsRealInk(cyan));
    EXPECT_FALSE(TInk_IsRealInk(nullptr));
    struct Case {
        double device; // 1.0 paper, 0.0 solid
        double lab[3]; // FOGRA39L single-colour patches (ramp steps)
    } cases[] = {
        {1.0, {95.0, 0.0, -2.0}},
        {0.0, {55.0, -37.0, -50.0}},
        {0.6, {79.72, -12.53, -21.75}}, // 40 %
        {0.3, {66.86, -24.73, -37.1}},  // 70 %
    };
    for (const auto& c : cases) {
        TInkPtr tint = TIDB_GetInkFromInkPercentage(cyan, c.device);
        ASSERT_TRUE(tint) << c.device;
        double lab[3];
        int count = 0;
        ASSERT_EQ(TInk_GetValue(tint, "lab", lab, &count), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(lab[i], c.lab[i], 1e-9) << c.device;
        EXPECT_DOUBLE_EQ(TInk_GetTint(tint), c.device);
        EXPECT_EQ(nameOf(tint), "process/cyan");
    }
    // Between two steps (35 %: between 30 % and 40 %) the colour lies between them.
    double lab[3];
    int count = 0;
    ASSERT_EQ(TInk_GetValue(TIDB_GetInkFromInkPercentage(cyan, 0.65), "lab", lab, &count), 0);
    EXPECT_LT(lab[0], 83.89);
    EXPECT_GT(lab[0], 79.72);
    // Out of range and inks without a ramp give nothing.
    EXPECT_FALSE(TIDB_GetInkFromInkPercentage(cyan, 1.5));
    EXPECT_FALSE(TIDB_GetInkFromInkPercentage(cyan, -0.1));
    EXPECT_FALSE(TIDB_GetInkFromInkPercentage(nullptr, 0.5));
}

TEST(ColvarinInkDatabase, DisplayColourAndDifferences)
{
    TInkPtr red = TIDB_GetInk(demo(), "PMS1000C", "Demo Warm Red C");
    TInkPtr cyan = TIDB_GetInk(demo(), "process", "cyan");
    double rgb[3];
    ASSERT_EQ(TInk_GetRGBValue(red, rgb, 3), 0);
    EXPECT_NEAR(rgb[0], 0.92, 1e-9);              // the data's display colour
    ASSERT_EQ(TInk_GetRGBValue(cyan, rgb, 3), 0); // from Lab through sRGB
    EXPECT_LT(rgb[0], 0.2);
    EXPECT_GT(rgb[2], 0.7);
    for (double v : rgb) {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }
    double d = -1.0;
    ASSERT_EQ(TInk_GetSquareDeltaE(cyan, cyan, nullptr, true, 0, 2, &d), 0);
    EXPECT_EQ(d, 0.0);
    ASSERT_EQ(TInk_GetSquareDeltaE(cyan, red, nullptr, true, 0, 2, &d), 0);
    const double dl = 55 - 54, da = -37 - 66, db = -50 - 52;
    EXPECT_NEAR(d, dl * dl + da * da + db * db, 1e-6);
    EXPECT_EQ(TInk_GetSquareDeltaE(cyan, red, nullptr, true, 9, 2, &d), TCMS::kErrArgument);
    EXPECT_EQ(TInk_GetSquareDeltaE(cyan, nullptr, nullptr, true, 0, 2, &d), TCMS::kErrArgument);
    // A tint compares as its solid when solids are asked for.
    TInkPtr half = TIDB_GetInkFromInkPercentage(cyan, 0.5);
    ASSERT_EQ(TInk_GetSquareDeltaE(half, cyan, nullptr, true, 0, 2, &d), 0);
    EXPECT_EQ(d, 0.0);
    ASSERT_EQ(TInk_GetSquareDeltaE(half, cyan, nullptr, false, 0, 2, &d), 0);
    EXPECT_GT(d, 100.0);
}

TEST(ColvarinInkDatabase, SpectraAndWritableBooks)
{
    TestSupport::TempDir root, writable;
    fs::create_directories(root / "inkdb");
    fs::create_directories(writable / "inkdb");
    std::string spectrum, half;
    for (int i = 0; i < 36; ++i) {
        spectrum += (i ? ", " : "") + NumberText::format("%.2f", 0.2 + i / 100.0);
        half += (i ? ", " : "") + std::string("0.5");
    }
    std::string paper;
    for (int i = 0; i < 36; ++i)
        paper += (i ? ", " : "") + std::string("0.9");
    TestSupport::writeFile(root / "inkdb" / "spot.res",
                           "[one]\nlab = 50, 10, 10\nspectrum = " + spectrum + "\n[two]\nlab = 40, 0, 0\n");
    TestSupport::writeFile(
        writable / "inkdb" / "spot.res",
        "[one]\nlab = 51, 11, 11\nramp = 0, 100\nramplab = 95, 0, 0, 51, 11, 11\nrampspectra = " + paper +
            ", " + half + "\n");
    TCMSLibraryPtr library = TCMS_Init(root.str(), writable.str(), nullptr, true, false);
    ASSERT_TRUE(library) << TCMS_GetLastError();
    EXPECT_FALSE(TIDB_GetInk(library, "spot", "two")); // the writable book replaces the whole book
    TInkPtr one = TIDB_GetInk(library, "spot", "one");
    ASSERT_TRUE(one);
    double values[36];
    char name[256];
    ASSERT_EQ(TInk_GetSrcValue(one, values, name), 0);
    EXPECT_DOUBLE_EQ(values[0], 0.5);
    EXPECT_STREQ(name, "one");
    ASSERT_EQ(TInk_GetSrcValue(TIDB_GetInkFromInkPercentage(one, 0.5), values, nullptr), 0);
    EXPECT_DOUBLE_EQ(values[10], 0.7);
    // Under another illuminant the colour comes from the spectrum; D50 keeps the stored Lab.
    double lab[3];
    int count = 0;
    ASSERT_EQ(TInk_GetValue(one, "lab", lab, &count, 1, TCMS_GetIlluminant(library, "D50")), 0);
    EXPECT_DOUBLE_EQ(lab[0], 51.0);
    ASSERT_EQ(TInk_GetValue(one, "lab", lab, &count, 1, TCMS_GetIlluminant(library, "A")), 0);
    EXPECT_NEAR(lab[0], 76.07, 0.1); // a flat reflectance of 0.5 has L* 76.07 under any light
    EXPECT_NEAR(lab[1], 0.0, 0.1);
    EXPECT_EQ(TInk_GetWavelengths(&count)[35], 730.0);
    EXPECT_EQ(count, 36);
    EXPECT_EQ(TInk_GetSrcValue(TIDB_GetInk(demo(), "process", "cyan"), values, nullptr), TCMS::kErrNotFound);
}

TEST(ColvarinInkDatabase, MalformedBooksAreRefused)
{
    struct Case {
        const char* text;
    } cases[] = {
        {"[a]\nlab = 1, 2\n"},
        {"[a]\nrgb = 1, 2, 3\n"},
        {"[a]\nramp = 0, 50\nramplab = 1, 2, 3, 4, 5, 6\n"},
        {"[a]\nramp = 0, 60, 50, 100\nramplab = 1,2,3,4,5,6,7,8,9,10,11,12\n"},
        {"[a]\nramp = 0, 100\n"},
        {"[a]\nreal = 2\n"},
        {"[Book]\ntype = many\n"},
        {"[a]\nlab = nan, 0, -5\n"},
        {"[a]\nlab = 50, inf, 0\n"},
        {"[a]\nlab = 50, 0, 1e999\n"},
        {"[a]\nramp = 0, 100\nramplab = 95, 0, 0, 50, -nan, 0\n"},
    };
    for (const auto& c : cases) {
        TestSupport::TempDir root;
        fs::create_directories(root / "inkdb");
        TestSupport::writeFile(root / "inkdb" / "b.res", c.text);
        TCMS::ErrorRecord error;
        EXPECT_FALSE(TCMS_Init(root.str(), "", &error, true, false)) << c.text;
        EXPECT_EQ(error.code, TCMS::kErrData) << c.text;
        EXPECT_NE(error.text.find("b.res"), std::string::npos) << error.text;
    }
}

} // namespace
