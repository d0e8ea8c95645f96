// The sample list: slots, removal, sorting and the sheet information.
#include "SampleContents_Priv.h"
#include "TestSheetData.h"

#include <Dottavel/ErrorHandler.h>

#include <gtest/gtest.h>

#include <climits>

TEST(GantrelSampleList, ThousandSlotsThenTheLimit)
{
    CQN_ErrorHandler handler("GANTREL");
    CTestSheetData data(&handler, "v1");
    EXPECT_EQ(data.GetForceSolid(), 1);
    for (int i = 0; i < 1000; ++i) {
        int index = -1;
        ASSERT_EQ(data.AddNewSample(&index), 0);
        ASSERT_EQ(index, i);
    }
    int index = -1;
    EXPECT_EQ(data.AddNewSample(&index), -1);
    EXPECT_NE(handler.GetErrorBuffer(true).find("Could not add new sample (maximum number 1000 reached)"),
              std::string::npos);
    EXPECT_EQ(data.GetNumberOfSamples(), 1000);

    EXPECT_EQ(data.RemoveSample(5), 0);
    ASSERT_EQ(data.AddNewSample(&index), 0);
    EXPECT_EQ(index, 5);

    EXPECT_EQ(data.GetSample(1000), nullptr);
    EXPECT_EQ(data.GetSample(static_cast<unsigned int>(-1)), nullptr);
    EXPECT_NE(data.GetSample(999), nullptr);

    EXPECT_EQ(data.RemoveSample(1000), -2);
    EXPECT_NE(handler.GetErrorBuffer(true).find("Requested sample to remove (1000) higher then number of samples (1000)"),
              std::string::npos);
    EXPECT_EQ(data.RemoveSample(-1), -2);
    handler.ClearErrors();
    data.ClearTestSheetData();
    EXPECT_EQ(data.GetNumberOfSamples(), 0);
}

TEST(GantrelSampleList, SortPlacesByIndexAndDeletesUnplaced)
{
    CQN_ErrorHandler handler("GANTREL");
    CTestSheetData data(&handler, nullptr);
    CSampleContents_Priv* s[4] = {};
    for (int i = 0; i < 4; ++i) {
        int index = -1;
        ASSERT_EQ(data.AddNewSample(&index), 0);
        s[i] = data.GetSample(static_cast<unsigned int>(index));
    }
    data.ResetSortedIndices();
    EXPECT_EQ(s[3]->GetSortedIndex(), 1000);
    EXPECT_DOUBLE_EQ(s[3]->GetStaggerRatio(), -1.0);
    EXPECT_EQ(data.SetSortedIndex(0, 2), 0);
    EXPECT_EQ(data.SetSortedIndex(1, 0), 0);
    EXPECT_EQ(data.SetSortedIndex(2, 1), 0);
    EXPECT_EQ(data.SetSortedIndex(1000, 1), -1);
    handler.ClearErrors();
    EXPECT_EQ(data.SortSamplesByIndex(), 0);
    EXPECT_EQ(data.GetNumberOfSamples(), 3);
    EXPECT_EQ(data.GetSample(0), s[1]);
    EXPECT_EQ(data.GetSample(1), s[2]);
    EXPECT_EQ(data.GetSample(2), s[0]);
    EXPECT_EQ(data.GetSample(3), nullptr);
}

TEST(GantrelSampleList, InformationGolden)
{
    CQN_ErrorHandler handler("GANTREL");
    CTestSheetData data(&handler, nullptr);
    data.SetTestSheetTitle("Chart\nline 2");
    int index = 0;
    data.AddNewSample(&index);
    EXPECT_EQ(data.TestSheetInfoText(0, 2540.0), "\nTESTSHEET INFO\n==============\nTitle:\nChart\nline 2\n"
                                                 "Number of images:\t1 \n");
    const std::string withImages = data.TestSheetInfoText(1, 2540.0);
    EXPECT_NE(withImages.find("------------------------------------------- \nImages\n"
                              "------------------------------------------- \nimage 0\n\t DotShape:\tc \n"),
              std::string::npos)
        << withImages;
}
