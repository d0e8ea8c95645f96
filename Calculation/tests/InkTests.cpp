// Inks: identifiers, flags, parsing, the ink order and display colours.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CVCALC_CInk.h>

#include "HandlerLog.h"

using BrimtalTest::HandlerLog;
using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_CInk;

namespace {

const std::string kSep(1, '\x0B');

TEST(BrimtalInk, StaticInks)
{
    EXPECT_EQ(CVCALC_CInk::CyanInk().GetID(), "process" + kSep + "cyan" + kSep + "cyan");
    EXPECT_EQ(CVCALC_CInk::OtherInks().GetID(), kSep + "Other Inks" + kSep + "Other Inks");
    EXPECT_EQ(CVCALC_CInk::RedComposedInk().GetID(), "Overprint" + kSep + "Red (M+Y)" + kSep + "Red (M+Y)");
    EXPECT_EQ(CVCALC_CInk::ProcessInkBook(), "process");
    EXPECT_EQ(CVCALC_CInk::ClassicInkBook(), "ClassicColors");
    EXPECT_EQ(CVCALC_CInk::ComposedInkBook(), "Overprint");
    EXPECT_TRUE(CVCALC_CInk::BlackInk().isProcessInk());
    EXPECT_TRUE(CVCALC_CInk::VioletInk().isClassicColor());
    EXPECT_TRUE(CVCALC_CInk::CMYSolidComposedInk().isComposedInk());
    EXPECT_TRUE(CVCALC_CInk::OtherInks().isOtherInk());
    EXPECT_FALSE(CVCALC_CInk::SubstrateInk().isOtherInk());
    EXPECT_EQ(CVCALC_CInk::BlackInk().toString(), "black (process)");
    EXPECT_EQ(&CVCALC_CInk::CyanInk(), &CVCALC_CInk::CyanInk());
}

TEST(BrimtalInk, EmptyInk)
{
    const CVCALC_CInk empty;
    EXPECT_TRUE(empty.isEmptyInk());
    EXPECT_EQ(empty.GetID(), "");
    EXPECT_FALSE(empty.isProcessInk() || empty.isOtherInk() || empty.isClassicColor() ||
                 empty.isComposedInk());
    EXPECT_EQ(empty.GetRGBCode256(0), 0u);
}

TEST(BrimtalInk, EqualityIgnoresCase)
{
    const CVCALC_CInk cyan("PROCESS", "Cyan", "Cyan");
    EXPECT_EQ(cyan, CVCALC_CInk::CyanInk());
    EXPECT_TRUE(cyan.isProcessInk());
    EXPECT_FALSE(cyan < CVCALC_CInk::CyanInk());
    EXPECT_FALSE(CVCALC_CInk::CyanInk() < cyan);
    EXPECT_TRUE(CVCALC_CInk("", "other inks", "OTHER INKS").isOtherInk());
    const CVCALC_CInk copy(cyan);
    EXPECT_EQ(copy.GetID(), cyan.GetID());
    EXPECT_TRUE(copy.isProcessInk());
}

TEST(BrimtalInk, SetInkFromID)
{
    CVCALC_CInk ink;
    EXPECT_EQ(ink.SetInkFromID(CVCALC_CInk::OtherInks().GetID()), 0);
    EXPECT_TRUE(ink.isOtherInk());
    EXPECT_EQ(ink.SetInkFromID(" \"PMS 1000 C\"" + kSep + " Warm Red " + kSep + "Warm Red "), 0);
    EXPECT_STREQ(ink.GetInkBookName(), "PMS 1000 C");
    EXPECT_STREQ(ink.GetInkName(), "Warm Red");
    EXPECT_STREQ(ink.GetInkGenName(), "Warm Red");

    CErrorHandler handler;
    HandlerLog log(handler);
    EXPECT_EQ(ink.SetInkFromID("book" + kSep + "name"), -610);
    EXPECT_EQ(log.take(), "CorvaneCalculator::CVCALC_CInk::SetInkFromID: Invalid InkID book" + kSep +
                              "name, could not parse ink names.\n");
    EXPECT_STREQ(ink.GetInkBookName(), "PMS 1000 C");
}

TEST(BrimtalInk, SortOrder)
{
    std::vector<CVCALC_CInk> inks = {CVCALC_CInk(),
                                     CVCALC_CInk::OtherInks(),
                                     CVCALC_CInk("Zeta Book", "Spot 1", "Spot 1"),
                                     CVCALC_CInk::SubstrateInk(),
                                     CVCALC_CInk::CMYSolidComposedInk(),
                                     CVCALC_CInk::RedComposedInk(),
                                     CVCALC_CInk::VioletInk(),
                                     CVCALC_CInk::OrangeInk(),
                                     CVCALC_CInk::BlackInk(),
                                     CVCALC_CInk::CyanInk()};
    std::sort(inks.begin(), inks.end());
    std::vector<std::string> names;
    for (const CVCALC_CInk& ink : inks)
        names.push_back(ink.isEmptyInk() ? "<empty>" : ink.GetInkName());
    const std::vector<std::string> expected = {"cyan",      "black",     "Orange", "Violet",     "CMY Solid",
                                               "Red (M+Y)", "Substrate", "Spot 1", "Other Inks", "<empty>"};
    EXPECT_EQ(names, expected);
}

TEST(BrimtalInk, GroupOrder)
{
    const std::vector<CVCALC_CInk> ordered = {CVCALC_CInk("process", "extra", "extra"),
                                              CVCALC_CInk::CyanInk(),
                                              CVCALC_CInk::MagentaInk(),
                                              CVCALC_CInk::YellowInk(),
                                              CVCALC_CInk::BlackInk(),
                                              CVCALC_CInk("ClassicColors", "Aqua", "Aqua"),
                                              CVCALC_CInk::OrangeInk(),
                                              CVCALC_CInk::RedInk(),
                                              CVCALC_CInk::GreenInk(),
                                              CVCALC_CInk::BlueInk(),
                                              CVCALC_CInk::VioletInk(),
                                              CVCALC_CInk::CMYSolidComposedInk(),
                                              CVCALC_CInk::RedComposedInk(),
                                              CVCALC_CInk::GreenComposedInk(),
                                              CVCALC_CInk::BlueComposedInk()};
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        for (std::size_t j = 0; j < ordered.size(); ++j) {
            SCOPED_TRACE(ordered[i].toString() + " / " + ordered[j].toString());
            EXPECT_EQ(ordered[i] < ordered[j], i < j);
        }
    }
}

TEST(BrimtalInk, StrictWeakOrderConsistentWithEquality)
{
    // Case variants of one identifier must be equivalent, and the order transitive across them.
    const std::vector<CVCALC_CInk> inks = {CVCALC_CInk("Book", "alpha", "alpha"),
                                           CVCALC_CInk("book", "ALPHA", "Alpha"),
                                           CVCALC_CInk("Book", "Beta", "Beta"),
                                           CVCALC_CInk("book", "beta", "beta"),
                                           CVCALC_CInk("BOOK", "_x", "_x"),
                                           CVCALC_CInk("book", "[y", "[y"),
                                           CVCALC_CInk("Book", "Zed", "Zed"),
                                           CVCALC_CInk("PROCESS", "Cyan", "cyan"),
                                           CVCALC_CInk::CyanInk(),
                                           CVCALC_CInk("", "Other Inks", "other inks"),
                                           CVCALC_CInk::OtherInks(),
                                           CVCALC_CInk(),
                                           CVCALC_CInk("substrate", "substrate", "substrate"),
                                           CVCALC_CInk::SubstrateInk()};
    for (const CVCALC_CInk& a : inks) {
        EXPECT_FALSE(a < a);
        for (const CVCALC_CInk& b : inks) {
            SCOPED_TRACE(a.toString() + " / " + b.toString());
            const bool equivalent = !(a < b) && !(b < a);
            EXPECT_EQ(equivalent, a == b);
            EXPECT_FALSE(a < b && b < a);
            for (const CVCALC_CInk& c : inks) {
                if (a < b && b < c) {
                    EXPECT_TRUE(a < c) << c.toString();
                }
            }
        }
    }
}

TEST(BrimtalInk, DisplayColourFromTheDatabase)
{
    const unsigned int rgb = CVCALC_CInk::CyanInk().GetRGBCode256(0);
    const unsigned int bgr = CVCALC_CInk::CyanInk().GetRGBCode256(1);
    ASSERT_NE(rgb, 0u);
    EXPECT_EQ(bgr, ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    // Cyan is far more blue than red.
    EXPECT_GT(rgb & 0xFF, (rgb >> 16) & 0xFF);
    EXPECT_EQ(CVCALC_CInk("Nowhere", "Nothing", "Nothing").GetRGBCode256(0), 0u);
}

} // namespace
