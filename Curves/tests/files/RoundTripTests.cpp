// Records whose fitted chain is not what a file holds: written, read back and written again.
#include "FilesTestSupport.h"
#include "dgc/DGC_TDGC.h"
#include "files/DgcFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Sarnith;

std::string Written(DGC_TDGC& curve, int (*write)(DGC_TDGC&, char**))
{
    char* buffer = nullptr;
    const int size = write(curve, &buffer);
    std::string bytes = FilesTest::Bytes(buffer, size);
    std::free(buffer);
    return bytes;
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
        EXPECT_EQ(FilesTest::FirstDifference(Written(*read, write), first), "equal");
    }
}

} // namespace
