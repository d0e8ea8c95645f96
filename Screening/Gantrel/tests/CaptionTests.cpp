// Captions: adding and splitting lines, header variables, joining, offsets, rotation, copies and
// the caption items of a sample topic.
#include "TextCaptionInfo.h"
#include "TsdItems.h"

#include <Dottavel/ErrorHandler.h>
#include <Rodaven/Rodaven.h>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

std::time_t FixedTime()
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 14;
    t.tm_hour = 23;
    t.tm_min = 15;
    t.tm_sec = 0;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

struct ClockScope {
    ClockScope() : previous(Gantrel::SetClock(&FixedTime)) {}
    ~ClockScope() { Gantrel::SetClock(previous); }
    Gantrel::ClockFunction previous;
};

struct GantrelCaption : ::testing::Test {
    CQN_ErrorHandler handler{"GANTREL"};
    CTextCaptionInfo caption{&handler, "V 3.1"};
    void SetUp() override { caption.TextCaptionInfo_SetDefaults(); }
};

using Db = std::unique_ptr<rdb_db, void (*)(rdb_db*)>;

Db Database(const char* text)
{
    Db db(rdb_open(), rdb_close);
    rdb_push_rdata(db.get(), text);
    return db;
}

} // namespace

TEST_F(GantrelCaption, DefaultsAfterSetDefaults)
{
    EXPECT_STREQ(caption.GetFontName(), "Arial");
    EXPECT_DOUBLE_EQ(caption.GetVBoundOffset_mm(), 10.0);
    EXPECT_DOUBLE_EQ(caption.GetHBoundOffset_mm(), 0.0);
    EXPECT_DOUBLE_EQ(caption.GetCharHeight_mm(), 8.0);
    EXPECT_EQ(caption.GetHAlignment(), 1);
    EXPECT_EQ(caption.GetAutoScreenInfoFlags(), -1);
    EXPECT_FALSE(caption.HasLines());
}

TEST_F(GantrelCaption, SplitTextIgnoresTheEmptyLastPiece)
{
    EXPECT_EQ(caption.AddText("a\nb\n", true, false), 0);
    EXPECT_EQ(caption.GetNumberOfTextLines(), 2);
    EXPECT_EQ(caption.GetTextLine(0), "a");
    EXPECT_EQ(caption.GetTextLine(1), "b");
    EXPECT_EQ(caption.GetTextLine(2), "");
    caption.AddText("x\ny", false, false);
    EXPECT_EQ(caption.GetTextLine(2), "x\ny");
}

TEST_F(GantrelCaption, The33rdLineIsDroppedWithResultZero)
{
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(caption.AddLine("l" + std::to_string(i), false), 0);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(caption.AddLine("extra", false), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Warning: maximum number of lines 32 exceeded (truncating...)\n");
    EXPECT_EQ(caption.GetNumberOfTextLines(), 32);
    EXPECT_EQ(caption.GetTextLine(31), "l31");
}

TEST_F(GantrelCaption, AutomaticLinesFollowTextLinesAndAreReplacedAsAWhole)
{
    caption.AddLine("t", false);
    caption.AddText("a1\na2", true, true);
    caption.AddText("b1", true, true);
    EXPECT_EQ(caption.GetNumberOfAutoLines(), 1);
    EXPECT_EQ(caption.GetLine(1, true), "b1");
    EXPECT_EQ(caption.GetLine(1, false), "");
    EXPECT_EQ(caption.GetAutoText(), "b1");
    caption.SetAutoScreenInfoFlags(-1);
    EXPECT_EQ(caption.GetNumberOfAutoLines(), 0);
}

TEST_F(GantrelCaption, JoinLinesCutsTrailingSeparatorCharacters)
{
    caption.AddLine("a", false);
    caption.AddLine("b", false);
    EXPECT_EQ(caption.JoinLines(true, true, ", "), "a, b");
    EXPECT_EQ(caption.JoinLines(true, false, nullptr), "a\nb");
    EXPECT_EQ(caption.JoinLines(true, false, ""), "a\nb");
}

TEST_F(GantrelCaption, OffsetsAndRotationQuarters)
{
    caption.SetImageBoundOffset_mm(0.005, 0.0);
    EXPECT_DOUBLE_EQ(caption.GetHBoundOffset_mm(), 0.005);
    EXPECT_DOUBLE_EQ(caption.GetVBoundOffset_mm(), 10.0);
    caption.SetImageBoundOffset_mm(0.0, -3.0);
    EXPECT_DOUBLE_EQ(caption.GetVBoundOffset_mm(), -3.0);
    const struct {
        int degrees, quarter;
    } cases[] = {{0, 0}, {89, 0}, {90, 1}, {270, 3}, {360, 0}, {-90, 3}, {-1, 3}, {450, 1}};
    for (const auto& c : cases) {
        caption.SetRotation_deg(c.degrees);
        EXPECT_EQ(caption.GetRotationQuarter(), c.quarter) << c.degrees;
    }
    EXPECT_EQ(CTextCaptionInfo::MmToPixels(25.4, 100.0), 100);
    EXPECT_EQ(CTextCaptionInfo::MmToPixels(0.127, 100.0), 1);  // 0.5 rounds away from zero
    EXPECT_EQ(CTextCaptionInfo::MmToPixels(-0.127, 100.0), -1);
}

TEST_F(GantrelCaption, DateTimeLocaleUsesTheCLocaleNames)
{
    ClockScope clock;
    caption.AddLine("Printed {DATE_TIME}", false);
    EXPECT_EQ(caption.GetTextLine(0), "Printed 14 December 2026, 23:15:00");
    EXPECT_EQ(caption.GetRawTextLine(0), "Printed {DATE_TIME}");
}

TEST(GantrelCaptionVariables, AValueHoldingAVariableIsExpandedOnce)
{
    ClockScope clock;
    CQN_ErrorHandler handler("GANTREL");
    CTextCaptionInfo caption(&handler, "{DATE_TIME} {VERSION}");
    caption.TextCaptionInfo_SetDefaults();
    caption.AddLine("[{VERSION}] {DATE_TIME}{DATE_TIME}", false);
    EXPECT_EQ(caption.GetTextLine(0), "[{DATE_TIME} {VERSION}] 14 December 2026, 23:15:0014 December 2026, 23:15:00");
}

TEST_F(GantrelCaption, CopyExpandsAgainWithItsOwnVersion)
{
    caption.AddLine("v={VERSION}", false);
    caption.SetAutoScreenInfoFlags(3);
    caption.AddText("auto", true, true);
    caption.SetImageBoundOffset_mm(2.0, 3.0);
    caption.SetRotation_deg(90);
    CQN_ErrorHandler other("GANTREL");
    CTextCaptionInfo copy(&other, "V 9");
    EXPECT_EQ(copy.CopyTextCaption(caption), 0);
    EXPECT_EQ(copy.GetTextLine(0), "v=V 9");
    EXPECT_EQ(copy.GetAutoLine(0), "auto");
    EXPECT_EQ(copy.GetAutoScreenInfoFlags(), 3);
    EXPECT_DOUBLE_EQ(copy.GetHBoundOffset_mm(), 2.0);
    EXPECT_EQ(copy.GetRotation_deg(), 90);
}

TEST_F(GantrelCaption, ReadsTextAndAutomaticLinesAndAlignmentWords)
{
    const struct {
        const char* value;
        int alignment;
    } alignments[] = {{"L", 0}, {"R", 2}, {"C", 1}, {"2", 2}, {"0", 0}, {"x", 1}};
    for (const auto& a : alignments) {
        const std::string text = std::string("[s]\ncaption_autoscreeninfo = 1\ncaption_lines = 2\ncaption_lines_all = 4\n"
                                             "caption0 = first\ncaption_auto2 = auto2\ncaption_auto3 = auto3\n"
                                             "caption_vboundoffset_mm = 0.001\ncaption_hboundoffset_mm = 0\n"
                                             "caption_fontname = Helvetica\ncaption_HAlignment = ") +
                                 a.value + "\n";
        Db db = Database(text.c_str());
        CTextCaptionInfo c(&handler, "");
        c.TextCaptionInfo_SetDefaults();
        EXPECT_EQ(c.TSDRead_captioninfo(db.get(), "s"), 0);
        EXPECT_EQ(c.GetNumberOfTextLines(), 1); // caption1 is missing and skipped
        EXPECT_EQ(c.GetNumberOfAutoLines(), 2);
        EXPECT_EQ(c.GetAutoLine(1), "auto3");
        EXPECT_DOUBLE_EQ(c.GetVBoundOffset_mm(), 10.0);
        EXPECT_STREQ(c.GetFontName(), "Helvetica");
        EXPECT_EQ(c.GetHAlignment(), a.alignment) << a.value;
    }
}

TEST_F(GantrelCaption, OnlyAutomaticLinesWriteZeroLinesAndReadBackOnlyTheFlags)
{
    caption.SetAutoScreenInfoFlags(5);
    caption.AddText("a\nb", true, true);
    Db db(rdb_open(), rdb_close);
    ASSERT_EQ(caption.TSDWrite_captioninfo(db.get(), 1, "s"), 0);
    char* value = nullptr;
    ASSERT_TRUE(rdb_search(db.get(), "s", "caption_lines", &value));
    EXPECT_STREQ(value, "0");
    ASSERT_TRUE(rdb_search(db.get(), "s", "caption_HAlignment", &value));
    EXPECT_STREQ(value, "1");
    EXPECT_FALSE(rdb_search(db.get(), "s", "caption_auto0", &value));
    CTextCaptionInfo back(&handler, "");
    back.TextCaptionInfo_SetDefaults();
    back.TSDRead_captioninfo(db.get(), "s");
    EXPECT_EQ(back.GetAutoScreenInfoFlags(), 5);
    EXPECT_FALSE(back.HasLines());
}

TEST_F(GantrelCaption, NothingIsWrittenWithoutLines)
{
    Db db(rdb_open(), rdb_close);
    EXPECT_EQ(caption.TSDWrite_captioninfo(db.get(), 1, "s"), 0);
    EXPECT_FALSE(rdb_search_topic(db.get(), "s"));
}

TEST_F(GantrelCaption, DumpGolden)
{
    caption.AddLine("Hello", false);
    caption.SetAutoScreenInfoFlags(0);
    caption.AddText("auto", true, true);
    EXPECT_EQ(caption.DumpText(">", 254.0), "> ------------------ \n"
                                            "> Image Text Caption \n"
                                            "> ------------------ \n"
                                            ">\t Char height:          8.0 mm (80 pix) \n"
                                            ">\t Font name:            Arial \n"
                                            ">\t Hori. bound offset :  0.0 mm (0 pix) \n"
                                            ">\t Vert. bound offset :  10.0 mm (100 pix) \n"
                                            ">\t Hori. text alignment: 1 \n"
                                            ">\t Text rotation (deg):  0 \n"
                                            ">\t Number of lines:      2 \n"
                                            ">\t Expanded text: \n"
                                            "> Line0: Hello\n"
                                            "> Line1: auto\n");
}
