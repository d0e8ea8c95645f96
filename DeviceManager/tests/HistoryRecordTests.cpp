// The value records of history items: construction limits, copies, comparison tolerances and
// round trips through both archive forms.
#include <gtest/gtest.h>

#include "Archives.h"
#include "HistoryRecords.h"

#include <TestSupport/TempDir.h>

#include <fstream>
#include <string>

namespace {

using namespace Kastrel;

const std::string kLong(300, 'm');

TEST(KastrelHistoryRecords, TooLongTextsSetTheErrorFlag)
{
    const TLinearizationInfo lin("press", kLong.c_str(), "epl");
    EXPECT_TRUE(lin.Error());
    EXPECT_STREQ(lin.MediaSet(), "");
    EXPECT_STREQ(lin.DeviceType(), "press");
    EXPECT_STREQ(lin.EplName(), "epl");
    EXPECT_FALSE(TLinearizationInfo(nullptr, nullptr, nullptr).Error());
    EXPECT_FALSE(TLinearizationInfo(std::string(255, 'a').c_str(), "", "").Error());
    EXPECT_TRUE(TLinearizationInfo(std::string(256, 'a').c_str(), "", "").Error());
    EXPECT_TRUE(TInkLimitInfo(kLong.c_str()).Error());
    EXPECT_FALSE(TInkLimitInfo(nullptr).Error());
    // A formula that does not fit is an error, not an empty formula.
    EXPECT_TRUE(TRefineStatistics(1, 0, 0, 0, 0, 0, kLong.c_str()).Error());
    EXPECT_TRUE(TRefineThresholds(1, true, true, true, true, true, 0, 0, 0, 0, 0, kLong.c_str()).Error());
}

TEST(KastrelHistoryRecords, CopiesOfFaultyOrMissingRecordsAreFaulty)
{
    const TRefineStatistics bad(1, 0, 0, 0, 0, 0, kLong.c_str());
    EXPECT_TRUE(TRefineStatistics(&bad).Error());
    EXPECT_TRUE(TRefineStatistics(static_cast<const TRefineStatistics*>(nullptr)).Error());
    EXPECT_TRUE(TRefineThresholds(static_cast<const TRefineThresholds*>(nullptr)).Error());
    const TRefineThresholds good(4, true, false, true, false, true, 1, 2, 3, 4, 5, "dE2000");
    const TRefineThresholds copy(good);
    EXPECT_FALSE(copy.Error());
    EXPECT_TRUE(copy.Compare(good));
    EXPECT_TRUE(copy.UseGrey());
    EXPECT_FALSE(copy.UsePrimaries());
    EXPECT_DOUBLE_EQ(copy.Grey(), 5);
}

struct CompareCase {
    double average;
    const char* formula;
    bool equal;
};

class KastrelStatisticsCompare : public testing::TestWithParam<CompareCase> {};

TEST_P(KastrelStatisticsCompare, ToleranceAndFormulaCase)
{
    const CompareCase& c = GetParam();
    const TRefineStatistics a(3, 1.0, 2.0, 0.5, 0.25, 0.75, "dE2000");
    const TRefineStatistics b(3, c.average, 2.0, 0.5, 0.25, 0.75, c.formula);
    EXPECT_EQ(a.Compare(b), c.equal);
    EXPECT_EQ(b.Compare(a), c.equal);
    const TRefineThresholds ta(3, true, true, false, false, true, 1.0, 2, 0.5, 0.25, 0.75, "dE2000");
    const TRefineThresholds tb(3, true, true, false, false, true, c.average, 2, 0.5, 0.25, 0.75, c.formula);
    EXPECT_EQ(ta.Compare(tb), c.equal);
}

// 1.0 + 0.01 is slightly above 1.01 in binary; 1.25 +/- 0.01 steps are checked with values
// whose difference is computed exactly below.
INSTANTIATE_TEST_SUITE_P(Cases, KastrelStatisticsCompare,
                         testing::Values(CompareCase{1.0, "dE2000", true}, CompareCase{1.009, "dE2000", true},
                                         CompareCase{0.991, "DE2000", true}, CompareCase{1.01, "dE2000", false},
                                         CompareCase{1.02, "dE2000", false}, CompareCase{1.0, "dE76", false}));

TEST(KastrelHistoryRecords, ExactlyOneHundredthApartIsUnequal)
{
    // 0.5 and 0.51 differ by 0.010000000000000009; 0.25 and 0.26 by 0.010000000000000009 too.
    const TRefineStatistics a(1, 0.5, 0, 0, 0, 0, "f");
    const TRefineStatistics b(1, 0.51, 0, 0, 0, 0, "f");
    EXPECT_FALSE(a.Compare(b));
    const TRefineStatistics faulty(1, 0.5, 0, 0, 0, 0, kLong.c_str());
    EXPECT_FALSE(faulty.Compare(faulty));
    const TRefineStatistics otherCycles(2, 0.5, 0, 0, 0, 0, "f");
    EXPECT_FALSE(a.Compare(otherCycles));
}

class KastrelHistoryRecordForms : public testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_EQ(InitializeXmlLibrary(), 0); }
    std::string Path() const { return (m_dir / (GetParam() == TDM::kIOXML ? "r.xml" : "r.txt")).string(); }
    TestSupport::TempDir m_dir;
};

TEST_P(KastrelHistoryRecordForms, RoundTrip)
{
    {
        TWriter* writer = OpenWriter(Path().c_str(), GetParam());
        ASSERT_NE(writer, nullptr);
        writer->OpenBracket("@ENDITEMFIELD");
        writer->BeginGroup("linearizationinfo");
        EXPECT_EQ(TLinearizationInfo("press", "media set", "epl").Write(*writer), 0);
        writer->EndGroup();
        writer->BeginGroup("inklimitinfo");
        EXPECT_EQ(TInkLimitInfo("limit 300%").Write(*writer), 0);
        writer->EndGroup();
        writer->BeginGroup("statistics");
        EXPECT_EQ(TRefineStatistics(5, 1.5, 3.25, 0.5, 1.125, 0.75, "dE2000").Write(*writer), 0);
        writer->EndGroup();
        writer->BeginGroup("thresholds");
        EXPECT_EQ(TRefineThresholds(9, true, false, true, false, true, 2, 4, 1, 2, 1.5, "").Write(*writer), 0);
        writer->EndGroup();
        EXPECT_EQ(TLinearizationInfo("", kLong.c_str(), "").Write(*writer), 1);
        writer->CloseBracket();
        ASSERT_EQ(DeleteWriter(writer), 0);
    }
    TReader* reader = OpenReader(Path().c_str(), GetParam());
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(reader->OpenBracket("@ENDITEMFIELD"));
    char name[kNameBufferSize];
    int seen = 0;
    while (!reader->CloseBracket()) {
        ASSERT_EQ(reader->ReadName(name), 0);
        const std::string field = name;
        if (field == "linearizationinfo") {
            const TLinearizationInfo lin(*reader);
            EXPECT_FALSE(lin.Error());
            EXPECT_STREQ(lin.MediaSet(), "media set");
            EXPECT_STREQ(lin.EplName(), "epl");
        } else if (field == "inklimitinfo") {
            const TInkLimitInfo ink(*reader);
            EXPECT_FALSE(ink.Error());
            EXPECT_STREQ(ink.InkLimitName(), "limit 300%");
        } else if (field == "statistics") {
            const TRefineStatistics stats(*reader);
            EXPECT_FALSE(stats.Error());
            EXPECT_TRUE(stats.Compare(TRefineStatistics(5, 1.5, 3.25, 0.5, 1.125, 0.75, "DE2000")));
            EXPECT_DOUBLE_EQ(stats.Maximum(), 3.25);
        } else if (field == "thresholds") {
            const TRefineThresholds thresholds(*reader);
            EXPECT_FALSE(thresholds.Error());
            EXPECT_EQ(thresholds.MaxNrCycles(), 9);
            EXPECT_TRUE(thresholds.UseSubstrate());
            EXPECT_FALSE(thresholds.UseMaximum());
        } else {
            ADD_FAILURE() << field;
        }
        // The group field ends after its nested record.
        reader->SkipField();
        ++seen;
    }
    EXPECT_EQ(seen, 4);
    DeleteReader(reader);
}

INSTANTIATE_TEST_SUITE_P(BothForms, KastrelHistoryRecordForms, testing::Values(TDM::kIOText, TDM::kIOXML));

// Text-form records written by hand: odd flag values, missing and unknown fields.
TEST(KastrelHistoryRecords, TextFormFieldsReadAsSpecified)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "t.txt").string();
    {
        TWriter* writer = OpenWriter(path.c_str(), TDM::kIOText);
        writer->OpenBracket("@ENDREFINETHRESHOLDSFIELD");
        writer->WriteInt("useaverage", 5);
        writer->WriteString("unknown", "x", false);
        writer->WriteInt("maxnrcycles", 2);
        writer->CloseBracket();
        writer->OpenBracket("@ENDREFINESTATSFIELD");
        writer->WriteInt("nrcycles", 7);
        writer->CloseBracket();
        writer->OpenBracket("@ENDLININFOFIELD");
        writer->WriteString("mediaset", kLong, false);
        writer->CloseBracket();
        ASSERT_EQ(DeleteWriter(writer), 0);
    }
    TReader* reader = OpenReader(path.c_str(), TDM::kIOText);
    ASSERT_NE(reader, nullptr);
    const TRefineThresholds thresholds(*reader);
    EXPECT_FALSE(thresholds.Error());
    EXPECT_TRUE(thresholds.UseAverage());
    EXPECT_EQ(thresholds.MaxNrCycles(), 2);
    const TRefineStatistics stats(*reader);
    EXPECT_FALSE(stats.Error());
    EXPECT_EQ(stats.NrCycles(), 7);
    EXPECT_STREQ(stats.Formula(), "");
    const TLinearizationInfo lin(*reader);
    EXPECT_TRUE(lin.Error());
    DeleteReader(reader);
}

TEST(KastrelHistoryRecords, EmptyLinearizationInfoReadsBackPresentInTextForm)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "e.txt").string();
    TWriter* writer = OpenWriter(path.c_str(), TDM::kIOText);
    EXPECT_EQ(TLinearizationInfo(nullptr, nullptr, nullptr).Write(*writer), 0);
    ASSERT_EQ(DeleteWriter(writer), 0);
    TReader* reader = OpenReader(path.c_str(), TDM::kIOText);
    ASSERT_NE(reader, nullptr);
    const TLinearizationInfo lin(*reader);
    EXPECT_FALSE(lin.Error());
    EXPECT_STREQ(lin.DeviceType(), "");
    DeleteReader(reader);
}

TEST(KastrelHistoryRecords, MissingRecordIsAnError)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "m.txt").string();
    TWriter* writer = OpenWriter(path.c_str(), TDM::kIOText);
    EXPECT_EQ(TInkLimitInfo("limit").Write(*writer), 0);
    ASSERT_EQ(DeleteWriter(writer), 0);
    TReader* reader = OpenReader(path.c_str(), TDM::kIOText);
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(TInkLimitInfo(*reader).Error());
    // No record follows.
    EXPECT_TRUE(TRefineStatistics(*reader).Error());
    DeleteReader(reader);
}

} // namespace
