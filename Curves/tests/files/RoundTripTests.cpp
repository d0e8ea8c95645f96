// Records whose fitted chain is not what a file holds: written, read back and written again.
#include "FilesTestSupport.h"
#include "dgc/DGC_TDGC.h"
#include "files/DgcBinaryLayout.h"
#include "files/DgcFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Sarnith;

using Writer = int (*)(DGC_TDGC&, char**);

std::string Written(DGC_TDGC& curve, Writer write)
{
    char* buffer = nullptr;
    const int size = write(curve, &buffer);
    std::string bytes = FilesTest::Bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

// The record read back from the file first writes the same bytes. The XML reader clamps the
// pairs to 0..100 as the pair setter does: a ".dgcx" file of pairs beyond 100 % (which old-format
// files hold) reads them back as 100 %, and the file of that record writes what reads back.
void ExpectWritesWhatReadsBack(const std::string& first, Writer write, Sarnith_TResourceMgr* lib)
{
    std::unique_ptr<DGC_TDGC> read(ReadDgcFromBytes(first.data(), first.size(), lib));
    ASSERT_TRUE(read);
    ASSERT_GE(read->GetStatus(), 0);
    const std::string second = Written(*read, write);
    if (write == &WriteBinary) {
        EXPECT_EQ(FilesTest::FirstDifference(second, first), "equal");
        return;
    }
    for (size_t i = 0; i < read->MeasuredX.size(); ++i) {
        EXPECT_LE(read->MeasuredX[i], 100.0) << "pair " << i;
        EXPECT_LE(read->MeasuredY[i], 100.0) << "pair " << i;
    }
    std::unique_ptr<DGC_TDGC> again(ReadDgcFromBytes(second.data(), second.size(), lib));
    ASSERT_TRUE(again);
    EXPECT_EQ(FilesTest::FirstDifference(Written(*again, write), second), "equal");
}

// Pairs whose printed tone reaches 127.5 % from 50 % on (half-percent bytes past 200 of an old
// file): the fit of the compensation stops at the last tone it can place, 45 %, short of 100 %.
// Both file forms leave out the end of the last segment (it is 100 %), so the record's chain
// ends there too: evaluated above 45 % the record gives what the file read back gives, and its
// files read back write the same bytes.
TEST(SarnithFilesRoundTrip, FitEndingShortOfFullToneWritesWhatReadsBack)
{
    FilesTest::CurveRoot root;
    const std::vector<double> printed = {0, 0, 0, 3, 4, 5, 57.5, 15, 64.5, 69.5, 74.5, 79.5, 84.5, 89.5};
    DGC_TDGC curve(nullptr);
    for (size_t i = 0; i < 25; ++i) {
        const double tone = i < 6 ? static_cast<double>(i) : 5.0 * static_cast<double>(i - 4);
        curve.MeasuredX.push_back(i < printed.size() ? printed[i] : 127.5);
        curve.MeasuredY.push_back(tone);
    }
    curve.NrOfMeasuredValues = 25;
    curve.Keep0 = 0;
    curve.Keep100 = 0;
    curve.MinValue = 0.0;
    curve.MaxValue = 100.0;
    curve.SmoothingFactor = 0.03;
    curve.NrOfCompensationValues = 201;
    ASSERT_GE(curve.Recalculate(), 0);
    const _dgc_tcurve_segment* last = curve.Segments;
    ASSERT_NE(last, nullptr);
    while (last->next != nullptr)
        last = last->next;
    EXPECT_EQ(last->Xe, 100.0);
    const double at60 = curve.CompensationValueAt(60.0);
    EXPECT_EQ(curve.GetStatus(), 0);
    // The last segment's cubic, worked out here.
    EXPECT_DOUBLE_EQ(at60, ((last->a * 60.0 + last->b) * 60.0 + last->c) * 60.0 + last->d);

    for (auto write : {&WriteBinary, &WriteXML}) {
        const std::string first = Written(curve, write);
        ASSERT_FALSE(first.empty());
        std::unique_ptr<DGC_TDGC> read(ReadDgcFromBytes(first.data(), first.size(), root.lib()));
        ASSERT_TRUE(read);
        ASSERT_GE(read->GetStatus(), 0);
        EXPECT_DOUBLE_EQ(read->CompensationValueAt(60.0), at60);
        ExpectWritesWhatReadsBack(first, write, root.lib());
    }
}

// An old-format (V9) file of the pairs (0, 0), (50, 127.5) and (127.5, 0) with minimum and
// maximum 0. It is read without segments. The compensation becomes the flat line at the minimum,
// but the dot gain fit keeps one point and gives no segment, so the recalculation that the first
// table sets off fails after making the compensation chain. The whole table comes from that
// chain, as it does for the record read from the file written, so both files are the same.
TEST(SarnithFilesRoundTrip, OldFileWhoseDotGainFitFailsWritesWhatReadsBack)
{
    FilesTest::CurveRoot root;
    std::string old(512, '\0');
    const unsigned char pairs[6] = {0, 0, 100, 255, 255, 0};
    old[256] = static_cast<char>(sizeof pairs);
    std::memcpy(&old[260], pairs, sizeof pairs);
    old[511] = 1;

    {
        std::unique_ptr<DGC_TDGC> curve(ReadDgcFromBytes(old.data(), old.size(), root.lib()));
        ASSERT_TRUE(curve);
        ASSERT_EQ(curve->GetStatus(), 0);
        ASSERT_EQ(curve->Segments, nullptr);
        curve->CompensationValues.clear();
        ASSERT_EQ(curve->CalculateCompensationValues(), 0);
        ASSERT_NE(curve->Segments, nullptr);
        ASSERT_EQ(curve->CompensationValues.size(), 201u);
        for (size_t i = 0; i < curve->CompensationValues.size(); ++i)
            EXPECT_EQ(curve->CompensationValues[i], 0.0) << "entry " << i;
    }

    for (auto write : {&WriteBinary, &WriteXML}) {
        std::unique_ptr<DGC_TDGC> curve(ReadDgcFromBytes(old.data(), old.size(), root.lib()));
        ASSERT_TRUE(curve);
        ASSERT_EQ(curve->GetStatus(), 0);
        const std::string first = Written(*curve, write);
        ASSERT_FALSE(first.empty());
        if (write == &WriteBinary) {
            EXPECT_EQ(first[DgcLayout::kTable], '\0');
        }
        ExpectWritesWhatReadsBack(first, write, root.lib());
    }
}

} // namespace
