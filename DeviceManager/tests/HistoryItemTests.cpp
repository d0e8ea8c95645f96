// History items: the action list, versions, dates, copies, validation messages and round trips
// through both archive forms.
#include <gtest/gtest.h>

#include "Archives.h"
#include "HistoryItem.h"

#include <TestSupport/TempDir.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

namespace {

using namespace Kastrel;

std::tm JuneDate()
{
    std::tm d{};
    d.tm_sec = 5;
    d.tm_min = 30;
    d.tm_hour = 14;
    d.tm_mday = 3;
    d.tm_mon = 5;
    d.tm_year = 118;
    d.tm_wday = 0;
    d.tm_yday = 153;
    return d;
}

TEST(KastrelHistoryItem, ActionList)
{
    int count = 0;
    const char* const* names = THistoryItem::GetActionList(&count);
    EXPECT_EQ(count, 11);
    EXPECT_STREQ(names[0], "Checked");
    EXPECT_STREQ(names[10], "Recalibration Reset");
    EXPECT_EQ(THistoryItem::FindAction("Set up"), 7);
    EXPECT_EQ(THistoryItem::FindAction("set up"), -1);
    EXPECT_EQ(THistoryItem::FindAction(nullptr), -1);
}

TEST(KastrelHistoryItem, Versions)
{
    const TInkLimitInfo named("limit"), empty("");
    const TRefineStatistics stats(1, 0, 0, 0, 0, 0, "f");
    const TRefineThresholds thresholds(1, true, true, true, true, true, 0, 0, 0, 0, 0, "f");
    EXPECT_EQ(THistoryItemInkLimit(-1, "dev", nullptr, nullptr, nullptr, &named, nullptr).GetVersion(), 2);
    EXPECT_EQ(THistoryItemInkLimit(-1, "dev", nullptr, nullptr, nullptr, &empty, nullptr).GetVersion(), 1);
    EXPECT_EQ(THistoryItemCreate(-1, "dev", nullptr, nullptr, nullptr, nullptr, nullptr).GetVersion(), 1);
    EXPECT_EQ(THistoryItemRefine(0, -1, "dev", nullptr, nullptr, nullptr, &named, &stats, &thresholds, nullptr)
                  .GetVersion(),
              3);
    EXPECT_EQ(THistoryItemRefine(1, -1, "dev", nullptr, nullptr, nullptr, &named, &stats, nullptr, nullptr)
                  .GetVersion(),
              1);
}

TEST(KastrelHistoryItem, ValidationFailuresAreLoggedAndRefused)
{
    const std::string longName(256, 'd');
    testing::internal::CaptureStdout();
    THistoryItemCalibrate item(-1, longName.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(item.Error(0));
    const TLinearizationInfo faulty("", std::string(300, 'm').c_str(), "");
    EXPECT_TRUE(THistoryItemCreate(-1, "dev", nullptr, nullptr, &faulty, nullptr, nullptr).Error(0));
    EXPECT_TRUE(THistoryItemCreate(-1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr).Error(0));
    const TRefineStatistics stats(1, 0, 0, 0, 0, 0, "f");
    EXPECT_TRUE(THistoryItemRefine(5, -1, "dev", nullptr, nullptr, nullptr, nullptr, &stats, nullptr, nullptr).Error(0));
    EXPECT_TRUE(THistoryItemRefine(0, -1, "dev", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr).Error(0));

    TestSupport::TempDir dir;
    TWriter* writer = OpenWriter((dir / "x.txt").string().c_str(), TDM::kIOText);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(item.SaveTo(*writer), 1);
    AbandonWriter(writer);
}

TEST(KastrelHistoryItem, DatesCopiesAndRestores)
{
    THistoryItemCalibrate item(-1, "dev", "profile", "ref", nullptr, nullptr, "first run");
    EXPECT_TRUE(item.Changed());
    int minute = -1, hour = -1, day = -1, weekday = -1, month = -1, year = -1;
    EXPECT_EQ(item.GetDate(&minute, &hour, &day, &weekday, &month, &year), 0);
    EXPECT_GE(year, 2020);

    // A clone keeps the date, action and comments of its source, unchanged.
    std::unique_ptr<THistoryItem> clone(item.Clone());
    EXPECT_EQ(clone->ActionIndex(), 7);
    EXPECT_STREQ(clone->Comments(), "first run");
    EXPECT_FALSE(clone->Changed());
    ASSERT_NE(clone->Date(), nullptr);
    EXPECT_EQ(std::mktime(const_cast<std::tm*>(clone->Date())), std::mktime(const_cast<std::tm*>(item.Date())));

    // A restore of a calibration takes its date as restore date; a restore of that restore
    // takes the same restore date, not the first restore's date.
    THistoryItemRestore restore(&item);
    EXPECT_EQ(restore.ActionIndex(), 2);
    EXPECT_EQ(restore.Comments(), nullptr);
    EXPECT_EQ(restore.GetRestoreDate(&minute, &hour, &day, &weekday, &month, &year), 0);
    EXPECT_EQ(minute, item.Date()->tm_min);
    THistoryItemRestore again(&restore);
    ASSERT_NE(again.RestoreDate(), nullptr);
    EXPECT_EQ(again.RestoreDate()->tm_sec, item.Date()->tm_sec);
    EXPECT_STREQ(again.GetActionName(), "Restored");
}

class KastrelHistoryItemForms : public testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_EQ(InitializeXmlLibrary(), 0); }
    std::string Path() const { return (m_dir / (GetParam() == TDM::kIOXML ? "i.xml" : "i.txt")).string(); }
    TestSupport::TempDir m_dir;
};

TEST_P(KastrelHistoryItemForms, RoundTripOfEveryField)
{
    const TLinearizationInfo lin("press", "media", "epl");
    const TInkLimitInfo ink("limit 280%");
    const TRefineStatistics stats(4, 1.5, 3, 0.5, 1, 0.75, "dE2000");
    THistoryItemRefine refine(1, -1, "dev", "my.profile", "ref", &lin, &ink, &stats, nullptr, "long\ncomment");
    THistoryItemRestore restore(&refine);
    {
        TWriter* writer = OpenWriter(Path().c_str(), GetParam());
        ASSERT_NE(writer, nullptr);
        writer->OpenBracket("@ENDTESTFIELD");
        writer->BeginGroup("first");
        EXPECT_EQ(refine.SaveTo(*writer), 0);
        writer->EndGroup();
        EXPECT_FALSE(refine.Changed());
        // A copy starts unchanged; an export keeps the changed flag as it is.
        EXPECT_FALSE(restore.Changed());
        restore.SetComments("restored");
        writer->BeginGroup("second");
        EXPECT_EQ(restore.ExportTo(*writer), 0);
        writer->EndGroup();
        EXPECT_TRUE(restore.Changed());
        writer->CloseBracket();
        ASSERT_EQ(DeleteWriter(writer), 0);
    }
    TReader* reader = OpenReader(Path().c_str(), GetParam());
    ASSERT_NE(reader, nullptr);
    char name[kNameBufferSize];
    ASSERT_TRUE(reader->OpenBracket("@ENDTESTFIELD"));
    ASSERT_FALSE(reader->CloseBracket());
    ASSERT_EQ(reader->ReadName(name), 0);
    THistoryItemRefine readRefine(1, -1, *reader);
    reader->SkipField();
    ASSERT_FALSE(reader->CloseBracket());
    ASSERT_EQ(reader->ReadName(name), 0);
    THistoryItemRestore readRestore(-1, *reader);
    reader->SkipField();
    EXPECT_TRUE(reader->CloseBracket());
    DeleteReader(reader);
    ASSERT_FALSE(readRefine.Error(0));
    EXPECT_FALSE(readRefine.Changed());
    EXPECT_EQ(readRefine.ActionIndex(), 1);
    EXPECT_STREQ(readRefine.ProfileName(), "my.profile");
    EXPECT_STREQ(readRefine.RefinementName(), "ref");
    EXPECT_STREQ(readRefine.Comments(), "long\ncomment");
    EXPECT_STREQ(readRefine.InkLimitInfo()->InkLimitName(), "limit 280%");
    EXPECT_STREQ(readRefine.LinearizationInfo()->MediaSet(), "media");
    EXPECT_TRUE(readRefine.GetRefineStatistics()->Compare(stats));
    EXPECT_EQ(readRefine.GetRefineThresholds(), nullptr);
    EXPECT_EQ(readRefine.GetVersion(), 1);
    EXPECT_EQ(std::mktime(const_cast<std::tm*>(readRefine.Date())), std::mktime(const_cast<std::tm*>(refine.Date())));
    ASSERT_FALSE(readRestore.Error(0));
    EXPECT_STREQ(readRestore.Comments(), "restored");
    ASSERT_NE(readRestore.RestoreDate(), nullptr);
    EXPECT_EQ(readRestore.RestoreDate()->tm_min, refine.Date()->tm_min);
}

TEST_P(KastrelHistoryItemForms, TypeInTheItemRecordWinsAndDateReadsBack)
{
    const std::tm june = JuneDate();
    {
        TWriter* writer = OpenWriter(Path().c_str(), GetParam());
        writer->OpenBracket("@ENDCALIBRATIONITEMFIELD");
        writer->BeginGroup("item");
        writer->OpenBracket("@ENDITEMFIELD");
        writer->WriteInt("type", 3);
        writer->WriteString("device", "dev", false);
        writer->WriteString("future", "x", false);
        writer->WriteDate("date", &june);
        writer->CloseBracket();
        writer->EndGroup();
        writer->CloseBracket();
        ASSERT_EQ(DeleteWriter(writer), 0);
    }
    TReader* reader = OpenReader(Path().c_str(), GetParam());
    ASSERT_NE(reader, nullptr);
    THistoryItemCalibrate item(-1, *reader);
    DeleteReader(reader);
    ASSERT_FALSE(item.Error(0));
    EXPECT_STREQ(item.GetActionName(), "Changed Profile");
    int minute, hour, day, weekday, month, year;
    ASSERT_EQ(item.GetDate(&minute, &hour, &day, &weekday, &month, &year), 0);
    EXPECT_EQ(minute, 30);
    EXPECT_EQ(hour, 14);
    EXPECT_EQ(day, 3);
    EXPECT_EQ(weekday, 0);
    EXPECT_EQ(month, 5);
    EXPECT_EQ(year, 2018);
}

INSTANTIATE_TEST_SUITE_P(BothForms, KastrelHistoryItemForms, testing::Values(TDM::kIOText, TDM::kIOXML));

TEST(KastrelHistoryItem, XmlTypeCarriesTheActionNameAsComment)
{
    ASSERT_EQ(InitializeXmlLibrary(), 0);
    TestSupport::TempDir dir;
    const std::string path = (dir / "c.xml").string();
    THistoryItemCalibrate item(-1, "dev", nullptr, nullptr, nullptr, nullptr, nullptr);
    TWriter* writer = OpenWriter(path.c_str(), TDM::kIOXML);
    ASSERT_EQ(item.SaveTo(*writer), 0);
    ASSERT_EQ(DeleteWriter(writer), 0);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(<type[^>]*comment="Set up")"))) << text;
}

} // namespace
