// Screen description texts: the basic line in its twelve forms, the flags that choose the
// pieces, the screen generation parameters piece and the effect description of an entry.
#include <Kovaterm/ScrResMgr.h>

#include "TestDots.h"

#include "ScreenDescription.h"

#include <Dottavel/EffectGroup.h>
#include <Dottavel/Vindral.h>
#include <Nestovar/Nestovar.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

// Angles 7 and 15 at 4000 ppi, one dynamic row each (K 12, L 0, M 254: A 0, B 254, M 0, N 12).
const char* const kTable = "[angles]\nmodulo = 90\nang = 7,15\n"
                           "[lin_7]\nnum = 1\n1 = 250,a,0,0,0,1702,12,0,254\n"
                           "[lin_15]\nnum = 1\n1 = 250,b,0,0,0,1702,12,0,254\n";

class Description : public XDot::Fixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Load(kTable));
        ASSERT_EQ(mgr.ApplyScreenFilter(nullptr), 0);
    }
    const screntry* at(int filtered) { return mgr.GetFilteredScrEntry(filtered, 0, nullptr); }
};

} // namespace

TEST(DescriptionBasicLine, TwelveFormsAtTheirLevels)
{
    // Ruling 250 at 4000 ppi shown at 2400 ppi: 250 x 2400 / 4000 = 150 lpi; 150 / 2.54 = 59.06.
    struct Case {
        const char* unit;
        int flags;
        const char* text;
    };
    const Case cases[] = {
        {"lpi", 0x101, "Dot=c (Circular), Angle=15.0°, Ruling=150lpi (at 2400ppi)"},
        {"lpi", 0x102, "Dot=c, Angle=15.0°, Ruling=150lpi"},
        {"lpi", 0x103, "Angle=15.0°, Ruling=150lpi"},
        {"LPCM", 0x101, "Dot=c (Circular), Angle=15.0°, Ruling=59lpcm (at 2400ppi)"},
        {"lpcm", 0x102, "Dot=c, Angle=15.0°, Ruling=59lpcm"},
        {"LpCm", 0x103, "Angle=15.0°, Ruling=59lpcm"},
        {"lpi", 0x001, "Dot=c (Circular), 15.0°, 150lpi (at 2400ppi)"},
        {"lpi", 0x002, "Dot=c, 15.0°, 150lpi"},
        {"lpi", 0x003, "15.0° 150lpi"},
        {"LPCM", 0x001, "Dot=c (Circular), 15.0°, 59lpcm (at 2400ppi)"},
        {"LPCM", 0x002, "Dot=c, 15.0°, 59lpcm"},
        {"LPCM", 0x003, "15.0° 59lpcm"},
        // Any other level counts as 3; an unknown unit is per inch.
        {"lpi", 0x000, "15.0° 150lpi"},
        {"mm", 0x00F, "15.0° 150lpi"},
        {"", 0x104, "Angle=15.0°, Ruling=150lpi"},
    };
    for (const Case& c : cases) {
        std::string text = "old";
        EXPECT_EQ(ScrResMgr::getBasicScreenInfo("c", "Circular", 15, 250, 2400, c.unit, c.flags, text), 1);
        EXPECT_EQ(text, c.text) << c.unit << " " << c.flags;
    }
    // The degree sign is one UTF-8 character.
    std::string text;
    ScrResMgr::getBasicScreenInfo("c", "Circular", 15, 250, 2400, "lpi", 3, text);
    EXPECT_EQ(text, "15.0\xC2\xB0 150lpi");
}

TEST(DescriptionBasicLine, DotsShownByTheirFamilyName)
{
    const std::pair<const char*, const char*> cases[] = {{"CONPORVELL", "Quorvex"},
                                                         {"conporvell_2", "Quorvex"},
                                                         {"ConOstrum", "Ostrum"},
                                                         {"conporvel", "conporvel"},
                                                         {"con", "con"},
                                                         {"C", "C"}};
    for (const auto& c : cases) {
        std::string text;
        ScrResMgr::getBasicScreenInfo(c.first, "name", 0, 100, 4000, "lpi", 2, text);
        EXPECT_EQ(text, std::string("Dot=") + c.second + ", 0.0°, 100lpi") << c.first;
    }
}

TEST(DescriptionBasicLine, NumbersInTheCLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string keep = previous != nullptr ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    std::string text;
    ScrResMgr::getBasicScreenInfo("c", "Circular", 7.5, 250, 2400, "lpi", 0x103, text);
    std::setlocale(LC_ALL, keep.c_str());
    EXPECT_EQ(text, "Angle=7.5°, Ruling=150lpi");
}

TEST_F(Description, EntryAnglesGetAHalfDegreeUnlessOffset)
{
    std::string text;
    ASSERT_EQ(mgr.getBasicScreenInfo(at(0), 2400, "lpi", 0, text), 1);
    EXPECT_EQ(text, "7.5° 150lpi");
    ASSERT_EQ(mgr.getBasicScreenInfo(at(1), 2400, "LPCM", 0x101, text), 1);
    EXPECT_EQ(text, "Dot=X (Xdot), Angle=15.0°, Ruling=59lpcm (at 2400ppi)");
}

TEST_F(Description, FlagsChooseThePieces)
{
    struct Case {
        int flags;
        int pieces;
        const char* text;
    };
    // Without effects the effect description is empty and counts no piece.
    const Case cases[] = {
        {0x000, 1, "7.5° 150lpi"},
        {0x102, 1, "Dot=X, Angle=7.5°, Ruling=150lpi"},
        {0x420, 0, ""},
        {0x460, 1, "Tile: A=0 B=254 M=0 N=12 Lvls=4095"},
        {0x442, 2, "Dot=X, 7.5°, 150lpi\nTile: A=0 B=254 M=0 N=12 Lvls=4095"},
        {0x820, 1, "DB:[0; ]\n"},
        {0x840, 3, "DB:[0; ]\n\n7.5° 150lpi\nTile: A=0 B=254 M=0 N=12 Lvls=4095"},
    };
    for (const Case& c : cases) {
        std::string text = "old";
        EXPECT_EQ(mgr.getScreenInfo(0, 0, 2400, "lpi", c.flags, text), c.pieces) << c.flags;
        EXPECT_EQ(text, c.text) << c.flags;
    }
    std::string text;
    EXPECT_EQ(mgr.getScreenInfo(0, 1, 2400, "lpi", 0, text), 1);
    EXPECT_EQ(text, "Invalid screen angle or ruling index");
    EXPECT_EQ(mgr.getScreenInfo(2, 0, 2400, "lpi", 0, text), 1);
    EXPECT_EQ(text, "Invalid screen angle or ruling index");
}

TEST(DescriptionGenerationPiece, KindsGiveTheirFormats)
{
    const double values[] = {12.4, 0.5, 4.0};
    const int kinds[] = {1, 2, 3};
    EXPECT_EQ(Kovaterm::ScreenGenParametersPiece(3, values, kinds), "DB:[3; 12;0.50000; 4;]\n");
    const double more[] = {7.0, 2.25, 1.0, 0.123456};
    const int other[] = {0, 1, 9, 2};
    EXPECT_EQ(Kovaterm::ScreenGenParametersPiece(4, more, other), "DB:[4;  7;2; 1;0.12346;]\n");
}

TEST_F(Description, ConcentricRingsAsParametersAndAsText)
{
    concentric_properties_t rings{};
    rings.ring_thickness_pix = 1.5;
    rings.space_thickness_pix = 1.8;
    rings.grade = 2;
    ASSERT_TRUE(mgr.getEffectGroup().ChangeConcentricEffectParameter(&rings));
    // Section 1 of the parameters: its marker, ring and space with five decimals, grade and the
    // linear pixel area as whole numbers.
    std::string text;
    EXPECT_EQ(mgr.getScreenInfo(at(1), 2400, "lpi", 0x823, text), 1);
    EXPECT_EQ(text, "DB:[5;  1;1.50000;1.80000;2;0;]\n");

    // The effect group counts two pieces per line of its own and ends each effect with a line
    // end; the basic line follows after one more.
    EXPECT_EQ(mgr.getScreenInfo(at(1), 2400, "lpi", 0x003, text), 3);
    EXPECT_EQ(text, "Ring=1.5 Space=1.8 Grade=2\n\n15.0° 150lpi");
    // The effects let the simulated tile go.
    EXPECT_FALSE(mgr.getEffectGroup().getEffect(kEffectConcentric)->IsActive());
}

TEST_F(Description, AFailedEffectPreparationIsTheResult)
{
    wendrill_properties_t groove{};
    ASSERT_TRUE(DemoGroove(groove));
    ASSERT_TRUE(mgr.getEffectGroup().ChangeWendrillEffectParameter(&groove));
    concentric_properties_t rings{};
    rings.ring_thickness_pix = 1.5;
    rings.space_thickness_pix = 1.8;
    ASSERT_TRUE(mgr.getEffectGroup().ChangeConcentricEffectParameter(&rings));
    mgr.ErrorHandler().SetDebugLevel(0, 1, 1, 3);
    std::string text = "old";
    const int rc = mgr.getScreenInfo(at(0), 2400, "lpi", 0, text);
    EXPECT_NE(rc, 0);
    EXPECT_EQ(rc, mgr.ErrorHandler().GetErrorNr());
    EXPECT_EQ(text, "");
    EXPECT_NE(mgr.ErrorHandler().GetErrorBuffer().find("ERROR-APPEND (ScrResMgr::getScreenInfo): Error in "
                                                       "m_EffectGroup.SetEffectParamsForSimulatedScreen()"),
              std::string::npos)
        << mgr.ErrorHandler().GetErrorBuffer();
    // Without the effect description nothing is prepared.
    mgr.ErrorHandler().ClearErrors();
    EXPECT_EQ(mgr.getScreenInfo(at(0), 2400, "lpi", 0x400, text), 1);
    EXPECT_EQ(text, "7.5° 150lpi");
}

TEST_F(Description, DynamicCellNamesDotAngleAndRuling)
{
    // The cell replaces dot, angle and ruling as they stand (no half degree); the view mode only
    // changes the dot of the resource file. 3 4 0 1: atan(4 / 3) = 53.13 degrees and
    // 4000 / sqrt(3² + 4²) = 800 lpi at 4000 ppi, 480 at 2400.
    enum Kind { kNone, kCsb, kAbmn, kDyn, kConporvell };
    struct Case {
        Kind kind;
        int viewMode;
        const char* text;
    };
    const Case cases[] = {
        {kNone, 0, "Dot=X (Xdot), 15.0°, 150lpi (at 2400ppi)"},
        {kNone, 1, "Dot=c (Circular), 15.0°, 150lpi (at 2400ppi)"},
        {kCsb, 0, "Dot=CSB file (Morvilex CSB=t.csb), -1.0°, -1lpi (at 2400ppi)"},
        {kAbmn, 0, "Dot=-1 (Morvilex dot), 53.1°, 480lpi (at 2400ppi)"},
        {kDyn, 0, "Dot=C (Morvilex dot 3 = C), 7.0°, 90lpi (at 2400ppi)"},
        {kDyn, 1, "Dot=C (Morvilex dot 3 = C), 7.0°, 90lpi (at 2400ppi)"},
        {kConporvell, 0, "Dot=Quorvex (Morvilex dot 5 = conporvell), 7.0°, 90lpi (at 2400ppi)"},
    };
    for (const Case& c : cases) {
        CMorvilex cell;
        switch (c.kind) {
        case kNone:
            break;
        case kCsb:
            ASSERT_EQ(cell.SetMorvilexCSB("t.csb"), CMorvilex::kCSBFile);
            break;
        case kAbmn:
            ASSERT_EQ(cell.SetMorvilexABMN(-1, "C", 3, 4, 0, 1), CMorvilex::kABMN);
            break;
        case kDyn:
        case kConporvell:
            ASSERT_EQ(c.kind == kDyn ? cell.SetMorvilexDYN(3, "C", 150) : cell.SetMorvilexDYN(5, "conporvell", 150),
                      CMorvilex::kDynamic);
            cell.SetAngle_deg(7, 1);
            break;
        }
        mgr.SetMorvilexProperties(c.kind == kNone ? nullptr : &cell);
        mgr.SetCustomscreenViewMode(c.viewMode);
        std::string text;
        EXPECT_EQ(mgr.getBasicScreenInfo(at(1), 2400, "lpi", 1, text), 1);
        EXPECT_EQ(text, c.text) << c.kind << " " << c.viewMode;
        // The entry form of the description says the same.
        EXPECT_EQ(mgr.getScreenInfo(at(1), 2400, "lpi", 0x401, text), 1);
        EXPECT_EQ(text, c.text) << c.kind << " " << c.viewMode;
    }
}

TEST_F(Description, DynamicCellDescribesTheCustomisedScreen)
{
    CMorvilex cell;
    ASSERT_EQ(cell.SetMorvilexABMN(-1, "C", 3, 4, 0, 1), CMorvilex::kABMN);
    cell.SetMaxLevel(255);
    mgr.SetMorvilexProperties(&cell);
    std::string text;
    // Nothing customised yet: the customised entry is a new one, whatever the indexes say.
    EXPECT_EQ(mgr.getScreenInfo(7, 7, 4000, "lpi", 0x460, text), 1);
    EXPECT_EQ(text, "Tile: A=0 B=0 M=0 N=0 Lvls=0");

    // A static entry takes its tile from the cell.
    screntry entry{};
    Vindral tile(&mgr.ErrorHandler());
    ASSERT_EQ(mgr.GenerateCustomScreen(&tile, &entry, 4000, -1, -1), 0) << mgr.ErrorHandler().GetErrorBuffer();
    struct Case {
        int filtered, ruling, flags, pieces;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0x441, 2, "Dot=-1 (Morvilex dot), 53.1°, 800lpi (at 4000ppi)\nTile: A=3 B=4 M=0 N=1 Lvls=255"},
        {7, 7, 0x460, 1, "Tile: A=3 B=4 M=0 N=1 Lvls=255"},
        {-1, 3, 0x403, 1, "53.1° 800lpi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mgr.getScreenInfo(c.filtered, c.ruling, 4000, "lpi", c.flags, text), c.pieces) << c.flags;
        EXPECT_EQ(text, c.text) << c.flags;
    }
    // Without the cell the indexes choose the filtered entry again.
    mgr.InvalidateMorvilex();
    EXPECT_EQ(mgr.getScreenInfo(0, 0, 2400, "lpi", 0x460, text), 1);
    EXPECT_EQ(text, "Tile: A=0 B=254 M=0 N=12 Lvls=4095");
    EXPECT_EQ(mgr.getScreenInfo(7, 7, 2400, "lpi", 0x460, text), 1);
    EXPECT_EQ(text, "Invalid screen angle or ruling index");
}
