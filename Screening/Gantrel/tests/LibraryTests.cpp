// The exported interface of the shared library: the name tables of the output descriptions and
// the screen selection records, reached through the exported headers only.
#include <Gantrel/OutputFileSpecs.h>
#include <Gantrel/SampleContents.h>

#include <Dottavel/ErrorHandler.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(GantrelLibrary, ExportedNameTables)
{
    EXPECT_STREQ(COutputFileSpecs::GetOutputFormatName(0), "TIFF");
    EXPECT_STREQ(COutputFileSpecs::GetOutputFormatExt(1), ".LEN");
    EXPECT_EQ(COutputFileSpecs::GetOutputFormatName(2), nullptr);
    EXPECT_STREQ(CTIFFOutputFileSpecs::GetCompressionStr(0), "Uncompressed");
    EXPECT_STREQ(CLENOutputFileSpecs::GetCompressionStr(2), "ZIP");
}

TEST(GantrelLibrary, ScreenSelectionRecords)
{
    CScrselBasicParams basic;
    EXPECT_STREQ(basic.dot, "c");
    EXPECT_STREQ(basic.dotName, "Circular");
    EXPECT_DOUBLE_EQ(basic.angle, 45.0);
    EXPECT_DOUBLE_EQ(basic.ruling, 240.0);
    EXPECT_EQ(basic.shiftFlag, -1);
    const std::string longDot(100, 'd');
    basic.SetBasicParams(longDot.c_str(), "n", 1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(std::string(basic.dot), std::string(63, 'd'));
    EXPECT_EQ(basic.SetBasicParams("x", "y", std::nan(""), 2, 0, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(basic.SetBasicParams("x", "y", 1, HUGE_VAL, 0, 0, 0, 0, 0, 0), -1);
    EXPECT_DOUBLE_EQ(basic.angle, 1.0);
    CScrselBasicParams copy;
    copy = basic;
    EXPECT_EQ(copy.angleRevFlag, 3);
    EXPECT_EQ(copy.shiftFlag, 4);
    EXPECT_EQ(copy.swapChainDirFlag, 5);
    EXPECT_EQ(copy.horizontalRegistration, 6);
    EXPECT_EQ(copy.verticalRegistration, 7);

    CQN_ErrorHandler handler("HOST");
    CScrselPerforationParams perforation(&handler);
    EXPECT_FALSE(perforation.IsPerforated());
    EXPECT_EQ(perforation.SetPatternParams(1, nullptr, nullptr), 0);
    EXPECT_EQ(perforation.GetPerforatedFlag(), 0);
    EXPECT_NE(perforation.GetEffectGroup(), nullptr);
}

#include <Gantrel/TestSheet.h>

#include <memory>

TEST(GantrelLibrary, TestSheetThroughTheFactory)
{
    CQN_ErrorHandler handler("HOST");
    std::unique_ptr<CTestSheet> sheet(CTestSheet::Create(&handler, "1.0"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsValid());
    EXPECT_EQ(CTestSheet::kSCREENINFOTYPE_DEFAULT, 259);
    EXPECT_STREQ(CTestSheet::kTESTSHEET_MARGIN_IMAGE, "TestSheetMargin.ct");
    CTestSheet::CLayoutProperties p(*sheet->GetLayoutProperties());
    EXPECT_EQ(p.nRows, 1);
    p.Reset();
    EXPECT_EQ(p.nRows, 0);
    EXPECT_STREQ(p.rulingUnits, "");
    EXPECT_EQ(sheet->GetScreenSample(0), nullptr);
    EXPECT_EQ(sheet->ChangeOutputFileFormat(1), 0);
    EXPECT_NE(sheet->GetLENOutputFileSpecs(), nullptr);
}
