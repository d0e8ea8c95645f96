// Output descriptions: name tables, file names and versions, general values, ".TSD" items, dump.
#include "OutputFileSpecs_Priv.h"
#include "TestFiles.h"

#include <Dottavel/ErrorHandler.h>
#include <Rodaven/Rodaven.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cmath>

#include <memory>

namespace {

using Db = std::unique_ptr<rdb_db, void (*)(rdb_db*)>;

Db SpecsDatabase(const std::string& text)
{
    Db db(rdb_open(), rdb_close);
    rdb_push_rdata(db.get(), text.c_str());
    return db;
}

const char* const kGeneral = "[general]\nout_ppi = 2400\nout_width_mm = 100\nout_height_mm = 200\n";

} // namespace

TEST(GantrelOutputNames, Tables)
{
    EXPECT_EQ(COutputFileSpecs::GetNumberOfOutputFormats(), 2);
    EXPECT_STREQ(COutputFileSpecs::GetOutputFormatName(1), "LEN");
    EXPECT_STREQ(COutputFileSpecs::GetOutputFormatExt(0), ".TIF");
    EXPECT_STREQ(CTIFFOutputFileSpecs::GetCompressionStr(3), "Lempel-Zif-Welch (LZW)");
    EXPECT_EQ(CTIFFOutputFileSpecs::GetCompressionCode(4), 32773);
    EXPECT_EQ(CTIFFOutputFileSpecs::GetCompressionCode(7), 1);
    EXPECT_STREQ(CTIFFOutputFileSpecs::GetPaddingTypeStr(9), "NONE");
    EXPECT_STREQ(CLENOutputFileSpecs::GetTypeStr(4), "FW8B - Linework");
    EXPECT_STREQ(CLENOutputFileSpecs::GetTypeStr(3), "HMRLE - Harkmoor");
    EXPECT_STREQ(CLENOutputFileSpecs::GetDestinationStr(2), "Sun Frontend");
    const struct {
        int destination, type, compression, bigEndian;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 2, 0}, {2, 0, 0, 1}, {3, 0, 0, 0}};
    for (const auto& c : cases) {
        int t = -1, cm = -1, b = -1;
        EXPECT_EQ(CLENOutputFileSpecs::GetDestinationParameters(c.destination, &t, &cm, &b), 0);
        EXPECT_EQ(t, c.type);
        EXPECT_EQ(cm, c.compression);
        EXPECT_EQ(b, c.bigEndian);
    }
}

TEST(GantrelOutputSpecs, DefaultsAndNames)
{
    CQN_ErrorHandler handler("GANTREL");
    CTIFFOutputFileSpecs_Priv tiff(&handler);
    CLENOutputFileSpecs_Priv len(&handler);
    EXPECT_EQ(len.GetCompression(), CLENOutputFileSpecs::kLENCOMPR_ZIP); // before SetDefaults
    tiff.SetDefaults();
    len.SetDefaults();
    EXPECT_STREQ(tiff.GetOutputFileName(), "output.TIF");
    EXPECT_STREQ(len.GetOutputFileName(), "output.LEN");
    EXPECT_EQ(tiff.GetCompression(), CTIFFOutputFileSpecs::kTIFFCOMPR_CCITT4);
    EXPECT_EQ(tiff.GetStripSize(), 4096);
    EXPECT_EQ(len.GetCompression(), 0);
    EXPECT_DOUBLE_EQ(tiff.GetResolution(), 2540.0);
    EXPECT_EQ(tiff.GetWidthPixels(), 21000);
    EXPECT_EQ(tiff.GetHeightPixels(), 29700);
    EXPECT_TRUE(tiff.IsComplete());
    EXPECT_EQ(tiff.SetOutputFileName(nullptr, "sheet.tif"), 0);
    EXPECT_STREQ(tiff.GetOutputFileName(), "sheet.TIF");
    EXPECT_EQ(len.SetOutputFileName(nullptr, "sheet.tif"), 0);
    EXPECT_STREQ(len.GetOutputFileName(), "sheet.LEN");
    EXPECT_EQ(len.SetOutputFileName("/data/out", "x"), 0);
    EXPECT_STREQ(len.GetOutputFileName(), "/data/out/x.LEN");
    EXPECT_EQ(tiff.SetOutputFileName("/data/", ""), 1);
    EXPECT_NE(handler.GetErrorBuffer(true).find("OutputFileName empty"), std::string::npos);
    EXPECT_EQ(tiff.SetFullOutputFileName("a", false), -1);
    EXPECT_NE(handler.GetErrorBuffer(true).find("Invalid full output path specified"), std::string::npos);
    EXPECT_EQ(tiff.SetFullOutputFileName("/x/job.tiff", false), 0);
    EXPECT_STREQ(tiff.GetOutputFileName(), "/x/job.TIF");
    handler.ClearErrors();
}

TEST(GantrelOutputSpecs, VersionedNames)
{
    CQN_ErrorHandler handler("GANTREL");
    TestSupport::TempDir dir;
    CTIFFOutputFileSpecs_Priv tiff(&handler);
    tiff.SetDefaults();
    tiff.SetOutputFileName(dir.str().c_str(), "sheet_ver007.tif");
    char out[4096] = {};
    EXPECT_EQ(tiff.GetVersionedOutputFileName(out), 0);
    EXPECT_EQ(std::string(out), dir.str() + "sheet.TIF");
    GantrelTest::WriteBytes(dir / "sheet.TIF", "x");
    GantrelTest::WriteBytes(dir / "sheet_ver001.TIF", "x");
    EXPECT_EQ(tiff.GetVersionedOutputFileName(out), 2);
    EXPECT_EQ(std::string(out), dir.str() + "sheet_ver002.TIF");
    EXPECT_EQ(tiff.SetFullOutputFileName((dir.str() + "sheet.TIF").c_str(), true), 0);
    EXPECT_EQ(std::string(tiff.GetOutputFileName()), dir.str() + "sheet_ver002.TIF");
    EXPECT_EQ(tiff.SetFullOutputFileName((dir.str() + "free.tif").c_str(), true), 0);
    EXPECT_EQ(std::string(tiff.GetOutputFileName()), dir.str() + "free.TIF");
}

TEST(GantrelOutputSpecs, GeneralValuesAreCheckedAndKeptOnFailure)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    // The largest sheet: kMaxSheetPixels pixels at 2540 ppi (100 pixels a millimetre).
    const double largest = COutputFileSpecs_Priv::kMaxSheetPixels / 100.0;
    const struct {
        double width, height, resolution;
        int rotation, code;
        const char* text;
    } cases[] = {
        {0, 50, 1200, 2, 1, "Invalid Width or Height"},
        {nan, 50, 1200, 2, 1, "Invalid Width or Height"},
        {100, inf, 1200, 2, 1, "Invalid Width or Height"},
        {-inf, 50, nan, 2, 1, "Invalid Width or Height"},
        {1e308, 50, 1200, 2, 1, "Invalid Width or Height"},  // no pixel count holds it
        {100, 1e-300, 1200, 2, 1, "Invalid Width or Height"}, // no pixel at all
        {0.004, 50, 2540, 0, 1, "Invalid Width or Height"},   // 0.4 pixels
        {largest + 0.01, 50, 2540, 0, 1, "Invalid Width or Height"},
        {10, 50, -1, 2, 2, "Invalid Resolution"},
        {10, 50, nan, 2, 2, "Invalid Resolution"},
        {10, 50, inf, 2, 2, "Invalid Resolution"},
        {10, 50, 1200, 4, 3, "Invalid Job Rotation"},
        {10, 50, 1200, 5, 3, "Invalid Job Rotation"},
        {10, 50, 1200, 90, 3, "Invalid Job Rotation"},
        {10, 50, 1200, -1, 3, "Invalid Job Rotation"},
        {0.005, largest, 2540, 3, 0, ""}, // half a pixel rounds to one
        {10, 50, 1200, 0, 0, ""},
        {10, 50, 1200, 2, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                     std::to_string(c.resolution) + ", turn " + std::to_string(c.rotation));
        CQN_ErrorHandler handler("GANTREL");
        CLENOutputFileSpecs_Priv len(&handler);
        len.SetDefaults();
        ASSERT_EQ(len.SetGeneralOutputFileSpecs(100, 50, 1200, 1, 1, 1), 0);
        EXPECT_EQ(len.SetGeneralOutputFileSpecs(c.width, c.height, c.resolution, c.rotation, 0, 0), c.code);
        const std::string errors = handler.GetErrorBuffer(true);
        if (c.code == 0) {
            EXPECT_EQ(errors, "");
            EXPECT_EQ(len.GetJobRotation(), c.rotation);
            continue;
        }
        EXPECT_EQ(errors, std::string("ERROR: ") + c.text + "\n");
        // Nothing of a refused call is stored.
        EXPECT_DOUBLE_EQ(len.GetWidth_mm(), 100.0);
        EXPECT_DOUBLE_EQ(len.GetHeight_mm(), 50.0);
        EXPECT_DOUBLE_EQ(len.GetResolution(), 1200.0);
        EXPECT_EQ(len.GetJobRotation(), 1);
        EXPECT_EQ(len.GetMirror(), 1);
    }
}

TEST(GantrelOutputSpecs, TiffItemsRead)
{
    const struct {
        const char* extra;
        int compression, padding;
    } cases[] = {{"", 0, 0},
                 {"out_tiff_compression = packbits\ntiff_padding = last\n", 4, 3},
                 {"out_tiff_compression = LZ4\ntiff_padding = GREY\n", 0, 0},
                 {"out_tiff_compression = \"CCITT Group 3 (ITU-T.4)\"\n", 1, 0}};
    for (const auto& c : cases) {
        CQN_ErrorHandler handler("GANTREL");
        CTIFFOutputFileSpecs_Priv tiff(&handler);
        tiff.SetDefaults();
        Db db = SpecsDatabase(std::string(kGeneral) + c.extra);
        EXPECT_EQ(tiff.TSDRead_OutputInfo(db.get(), "general", nullptr), 0);
        EXPECT_EQ(tiff.GetCompression(), c.compression) << c.extra;
        EXPECT_EQ(tiff.GetPaddingType(), c.padding) << c.extra;
        EXPECT_EQ(tiff.GetStripSize(), 4096);
    }
}

TEST(GantrelOutputSpecs, LenItemsRead)
{
    const struct {
        const char* extra;
        int compression, destination, type;
    } cases[] = {{"out_len_compression = zip\n", 2, 0, 0},
                 {"out_len_compression = LZ4\n", 0, 0, 0},
                 {"out_len_destination = sun frontend\nout_len_type = \"FW16B - Contone\"\n", 0, 2, 2}};
    for (const auto& c : cases) {
        CQN_ErrorHandler handler("GANTREL");
        CLENOutputFileSpecs_Priv len(&handler);
        len.SetDefaults();
        Db db = SpecsDatabase(std::string(kGeneral) + c.extra);
        EXPECT_EQ(len.TSDRead_OutputInfo(db.get(), "general", nullptr), 0);
        EXPECT_EQ(len.GetCompression(), c.compression) << c.extra;
        EXPECT_EQ(len.GetDestination(), c.destination) << c.extra;
        EXPECT_EQ(len.GetType(), c.type) << c.extra;
    }
}

TEST(GantrelOutputSpecs, RequiredItems)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {{"[general]\nout_width_mm = 10\nout_height_mm = 10\n", "No output ppi specified!"},
                 {"[general]\nout_ppi = 2540\nout_height_mm = 10\n", "No output Width specified!"},
                 {"[general]\nout_ppi = 2540\nout_width_mm = 10\n", "No output Height specified!"}};
    for (const auto& c : cases) {
        CQN_ErrorHandler handler("GANTREL");
        handler.SetErrorMessageDetail(1);
        CTIFFOutputFileSpecs_Priv tiff(&handler);
        Db db = SpecsDatabase(c.text);
        EXPECT_NE(tiff.TSDRead_OutputInfo(db.get(), "general", nullptr), 0);
        const std::string errors = handler.GetErrorBuffer(true);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_NE(errors.find("Error in COutputFileSpecs_Priv::TSDRead_OutputInfo()"), std::string::npos);
    }
}

TEST(GantrelOutputSpecs, DumpGoldens)
{
    CQN_ErrorHandler handler("GANTREL");
    CTIFFOutputFileSpecs_Priv tiff(&handler);
    tiff.SetDefaults();
    tiff.SetGeneralOutputFileSpecs(210, 297, 2540, 3, 0, 1);
    EXPECT_EQ(tiff.DumpText("  "), "\nOUTPUT INFO\n===========\n\n"
                                   "  Width (mm):        210.0 \n"
                                   "  Height (mm):      297.0 \n"
                                   "  Resolution (ppi): 2540.0 \n"
                                   "  Reverse exposure: 1 \n"
                                   "  Mirror: 0 \n"
                                   "  Rotation: 270 \n"
                                   "\n"
                                   "  Output Filename:     output.TIF \n"
                                   "  TIFF Compression:\tCCITT Group 4 (ITU-T.6) \n"
                                   "  TIFF Padding:\tNONE \n"
                                   "  TIFF bigendian:\t0 \n"
                                   "  TIFF stripsize:\t4096 \n");
    CLENOutputFileSpecs_Priv len(&handler);
    len.SetDefaults();
    const std::string text = len.DumpText("");
    EXPECT_NE(text.find("LEN Type:\tFW8B - Linework \nLEN Compression:\tNOCOMPRESS \n"
                        "LEN Destination:\tDefault compression \nLEN Bigendian:\t0 \n"),
              std::string::npos);
}

TEST(GantrelOutputSpecs, BitReversalTable)
{
    CQN_ErrorHandler handler("GANTREL");
    CTIFFOutputFileSpecs_Priv tiff(&handler);
    EXPECT_EQ(tiff.ReverseBits(0x0001), 0x8000);
    EXPECT_EQ(tiff.ReverseBits(0x00F0), 0x0F00);
    EXPECT_EQ(tiff.ReverseBits(0x1234), 0x2C48);
}
