// Sample images painted into a sheet bitmap: bounds, BMP files (fixtures made with PIL), contone
// files from a writer here, captions, tiling, scaling, mirroring and their errors.
#include "FileMapping.h"
#include "Image.h"
#include "SampleContents_Priv.h"
#include "TestFiles.h"

#include <Dottavel/ErrorHandler.h>
#include <Dottavel/ScreensContainer.h>
#include <Kovaterm/ScrResMgr.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr double kRes = 254.0; // 10 pixels per millimetre
const fs::path kData = fs::path(HALVORN_TEST_SOURCE_DIR) / "data";

bool PatternInk(int x, int y)
{
    return (3 * x + y) % 4 == 0; // the ink of data/pattern.bmp (made by data/make_bmp.py)
}

void Put(std::string& b, size_t at, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A contone file: level, channels (for levels 1 and 17), dpi, and the value of every
// (row, record row, column).
void WriteCt(const fs::path& path, int level, int columns, int rows, int recordRows,
             const std::function<int(int, int, int)>& value, int channelCount = 1)
{
    std::string b(512, '\0');
    Put(b, 2, 3, 2);
    Put(b, 4, static_cast<std::uint32_t>(level), 2);
    Put(b, 16, static_cast<std::uint32_t>(kRes), 4);
    Put(b, 28, static_cast<std::uint32_t>(columns), 4);
    Put(b, 32, static_cast<std::uint32_t>(rows), 4);
    Put(b, 36, static_cast<std::uint32_t>(columns), 4);
    Put(b, 40, static_cast<std::uint32_t>(channelCount), 4);
    Put(b, 68, 512, 4);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < recordRows; ++k)
            for (int c = 0; c < columns; ++c)
                b.push_back(static_cast<char>(value(r, k, c)));
    GantrelTest::WriteBytes(path, b);
}

class Images : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("MERROWIN_PERFOSOLID_CT");
        ASSERT_EQ(sheet.InitOutputMapping(nullptr, (kWidth + 7) / 8, kHeight), 0);
    }
    std::unique_ptr<CSampleContents_Priv> Sample(const std::string& name, double l, double r, double b, double t)
    {
        auto s = std::make_unique<CSampleContents_Priv>(&handler, "v");
        if (!name.empty() && !fs::exists(dir / name))
            fs::copy_file(kData / name, dir / name);
        s->LoadImageInfo(dir.str().c_str(), name.c_str(), false, kRes, -1);
        s->SetImageBound_mm(l, r, b, t);
        s->SetBoundType(0);
        return s;
    }
    int Output(CQN_Image& image, int solid = 0)
    {
        snapshot.clear();
        return image.OutputImage(sheet.GetRowLength(), &sheet, kWidth, kHeight, solid);
    }
    // Pixels are read from a copy of the sheet made after the last change.
    bool Pixel(int x, int y)
    {
        if (snapshot.empty()) {
            unsigned char* block = nullptr;
            int rows = 0;
            sheet.GetOutputMapAt(0, kHeight, &block, &rows);
            snapshot.assign(block, block + static_cast<size_t>(rows) * sheet.GetRowLength());
            sheet.UpdateOutputMapFile();
        }
        return (snapshot[static_cast<size_t>(y) * sheet.GetRowLength() + static_cast<size_t>(x / 8)] >> (x % 8)) & 1;
    }
    void Fill(unsigned char value)
    {
        unsigned char* block = nullptr;
        int rows = 0;
        sheet.GetOutputMapAt(0, kHeight, &block, &rows);
        std::memset(block, value, static_cast<size_t>(rows) * sheet.GetRowLength());
        sheet.UpdateOutputMapFile();
        snapshot.clear();
    }
    std::vector<unsigned char> snapshot;
    int InkCount()
    {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                n += Pixel(x, y);
        return n;
    }
    // The demo round dot as the screen of a contone image.
    void UseDemoScreen(CQN_CTImage& image)
    {
        auto maker = std::make_unique<CQN_CreateSCRDES>(&handler);
        std::vector<unsigned char> header, data;
        ASSERT_EQ(Gantrel::ReadCsbTileFile(handler, HALVORN_SOURCE_DIR "/data/screens/C2400_15_155.csb", header, data), 0);
        screntry entry;
        ResetScrEntry(entry);
        screen_descr* d = nullptr;
        ASSERT_EQ(maker->ExpandScreenToGrayTiles(kRes, 0, 0, 255, entry, header.data(), data.data(), data.size(), &d,
                                                 nullptr, -1, -1),
                  0);
        image.UseScreen(std::move(maker), d);
    }

    static constexpr int kWidth = 200, kHeight = 100;
    TestSupport::TempDir dir;
    CQN_ErrorHandler handler{"test", nullptr};
    CQN_FileMapping sheet{&handler};
};

TEST_F(Images, BoundsEmptyOrBeyondTheJob)
{
    const struct { const char* name; double l, r, b, t; int result; const char* message; } cases[] = {
        {"narrower than 2 pixels", 1.0, 1.1, 1.0, 3.0, 0, nullptr},
        {"lower than 2 pixels", 1.0, 3.0, 1.0, 1.1, 0, nullptr},
        {"beyond the job width", 15.0, 20.1, 1.0, 3.0, -1, "out of job bounds"},
        {"beyond the job height", 1.0, 3.0, 8.0, 10.1, -1, "out of job bounds"},
    };
    for (const auto& c : cases) {
        auto s = Sample("pattern.bmp", c.l, c.r, c.b, c.t);
        CQN_BMPFileImage image(&handler, s.get(), kRes);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(Output(image) != 0, c.result != 0) << c.name;
        ::testing::internal::GetCapturedStdout();
        const std::string text = handler.GetErrorBuffer(true);
        if (c.message != nullptr) {
            EXPECT_NE(text.find(c.message), std::string::npos) << c.name << ": " << text;
        }
        EXPECT_EQ(InkCount(), 0) << c.name;
    }
}

TEST_F(Images, BitmapFilesTileUnscaledInBothDirections)
{
    // 3.0 x 1.2 mm from (1.1, 2.0): 30 x 12 pixels from column 11, row 20.
    auto s = Sample("pattern.bmp", 1.1, 4.1, 2.0, 3.2);
    CQN_BMPFileImage image(&handler, s.get(), kRes);
    EXPECT_EQ(image.GetTilingFlags(), 3);
    ASSERT_EQ(Output(image), 0) << handler.GetErrorBuffer(false);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= 11 && x < 41 && y >= 20 && y < 32;
            ASSERT_EQ(Pixel(x, y), inside && PatternInk((x - 11) % 13, (y - 20) % 5)) << x << "," << y;
        }
}

TEST_F(Images, UntiledBitmapsCopyScaleMirrorAndStopAtThePictureEnd)
{
    Fill(0xFF);
    {
        // Unscaled without tiling: the picture from column 8 (whole bytes), 5 rows; the rest of
        // the 20-row bound keeps what it had.
        auto s = Sample("pattern.bmp", 0.8, 3.0, 1.0, 3.0);
        CQN_BMPFileImage image(&handler, s.get(), kRes);
        image.SetTilingFlags(0);
        ASSERT_EQ(Output(image), 0) << handler.GetErrorBuffer(false);
        for (int y = 10; y < 30; ++y)
            for (int x = 8; x < 21; ++x)
                ASSERT_EQ(Pixel(x, y), y >= 15 || PatternInk(x - 8, y - 10)) << x << "," << y;
    }
    Fill(0);
    {
        // Scaled by 2 in both directions, mirrored horizontally and vertically.
        auto s = Sample("pattern.bmp", 0.8, 3.4, 1.0, 2.0);
        s->SetScale(2.0, 2.0);
        s->SetMirror(1, 1);
        CQN_BMPFileImage image(&handler, s.get(), kRes);
        image.SetTilingFlags(0);
        ASSERT_EQ(Output(image), 0) << handler.GetErrorBuffer(false);
        EXPECT_TRUE(image.IsScaling());
        for (int y = 10; y < 20; ++y)
            for (int x = 8; x < 34; ++x)
                ASSERT_EQ(Pixel(x, y), PatternInk(12 - (x - 8) / 2, 4 - (y - 10) / 2)) << x << "," << y;
    }
}

TEST_F(Images, BitmapFilesThatAreRefused)
{
    const std::string good = GantrelTest::ReadBytes(kData / "pattern.bmp");
    auto patched = [&](size_t at, std::uint32_t v, int bytes) {
        std::string b = good;
        Put(b, at, v, bytes);
        return b;
    };
    const struct { const char* name; std::string bytes; const char* message; } cases[] = {
        {"4 bits per pixel", patched(28, 4, 2), "Invalid mumber of bits per pixel: 4"},
        {"not BM", patched(0, 0x5858, 2), "No valid BMP file (DIB_HEADER_MARKER)"},
        {"negative height", patched(22, static_cast<std::uint32_t>(-5), 4), "Corrupted Bitmap file"},
        {"zero width", patched(18, 0, 4), "Corrupted Bitmap file"},
        {"data beyond the file", good.substr(0, good.size() - 3), "Corrupted Bitmap file"},
        {"data offset beyond the file", patched(10, 5000, 4), "Corrupted Bitmap file"},
        {"image size too small for its rows", patched(34, 8, 4), "Corrupted Bitmap file"},
        {"truncated header", good.substr(0, 30), "early EOF in reading m_BMPInfo"},
    };
    for (const auto& c : cases) {
        GantrelTest::WriteBytes(dir / "bad.bmp", c.bytes);
        auto s = Sample("bad.bmp", 1.0, 3.0, 1.0, 3.0);
        CQN_BMPFileImage image(&handler, s.get(), kRes);
        EXPECT_NE(Output(image), 0) << c.name;
        const std::string text = handler.GetErrorBuffer(true);
        EXPECT_NE(text.find(c.message), std::string::npos) << c.name << ": " << text;
        EXPECT_EQ(InkCount(), 0) << c.name;
    }
    GantrelTest::WriteBytes(dir / "gray.bmp", GantrelTest::ReadBytes(kData / "gray.bmp"));
    auto s = Sample("gray.bmp", 1.0, 3.0, 1.0, 3.0);
    CQN_BMPFileImage image(&handler, s.get(), kRes);
    EXPECT_NE(Output(image), 0);
    EXPECT_NE(handler.GetErrorBuffer(true).find("Invalid mumber of bits per pixel: 8"), std::string::npos);

    // Without sample contents nothing is loaded or painted.
    CQN_BMPFileImage none(&handler, nullptr, kRes);
    EXPECT_EQ(Output(none), 0);
    EXPECT_EQ(InkCount(), 0);
}

TEST_F(Images, ContoneRowsScreenedInFileOrderWithTheSolidChannel)
{
    // Level 4: four channels; channel 0 gives row r the level 255 for even and 0 for odd rows,
    // channel 1 is solid in row 1 only.
    WriteCt(dir / "four.ct", 4, 30, 4, 4, [](int r, int k, int) {
        if (k == 0)
            return r % 2 == 0 ? 255 : 0;
        return k == 1 && r == 1 ? 255 : 0;
    });
    for (int solid : {0, 1}) {
        Fill(0);
        auto s = Sample("four.ct", 1.0, 4.0, 1.0, 1.4);
        s->SetMirror(1, 1); // contone samples take no mirroring
        CQN_CTImage image(&handler, s.get(), kRes);
        UseDemoScreen(image);
        ASSERT_EQ(Output(image, solid), 0) << handler.GetErrorBuffer(false);
        EXPECT_EQ(image.Header().level, 4);
        for (int y = 10; y < 14; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= 10 && x < 40;
                const bool ink = inside && ((y - 10) % 2 == 0 || (solid == 1 && y == 11));
                ASSERT_EQ(Pixel(x, y), ink) << "solid " << solid << " " << x << "," << y;
            }
        EXPECT_EQ(Pixel(10, 9), false);
        EXPECT_EQ(Pixel(10, 14), false);
    }
}

TEST_F(Images, ContoneFilesThatAreRefused)
{
    auto value = [](int, int, int) { return 0; };
    WriteCt(dir / "level5.ct", 5, 10, 2, 1, value);
    WriteCt(dir / "short.ct", 0, 10, 2, 1, value);
    {
        std::string b = GantrelTest::ReadBytes(dir / "short.ct");
        GantrelTest::WriteBytes(dir / "short.ct", b.substr(0, b.size() - 1));
    }
    WriteCt(dir / "nochannels.ct", 1, 10, 2, 1, value, 0);
    WriteCt(dir / "offset.ct", 0, 10, 2, 1, value);
    {
        std::string b = GantrelTest::ReadBytes(dir / "offset.ct");
        Put(b, 68, 0x7FFFFF00u, 4);
        GantrelTest::WriteBytes(dir / "offset.ct", b);
    }
    WriteCt(dir / "norows.ct", 0, 10, 0, 1, value);
    WriteCt(dir / "absurd.ct", 17, 10, 2, 1, value, 0x7FFFFFFF);
    const struct { const char* name; const char* message; } cases[] = {
        {"level5.ct", "Invalid CT file format"},
        {"short.ct", "exceed the file size"},
        {"nochannels.ct", "Invalid CT file format"},
        {"offset.ct", "exceed the file size"},
        {"norows.ct", "Invalid number of CT rows(=0)/cols(=10)"},
        {"absurd.ct", "Invalid CT file format"},
    };
    for (const auto& c : cases) {
        auto s = Sample(c.name, 1.0, 4.0, 1.0, 1.4);
        CQN_CTImage image(&handler, s.get(), kRes);
        UseDemoScreen(image);
        EXPECT_NE(Output(image), 0) << c.name;
        const std::string text = handler.GetErrorBuffer(true);
        EXPECT_NE(text.find(c.message), std::string::npos) << c.name << ": " << text;
    }
}

TEST_F(Images, CaptionsBesideTheirImage)
{
    auto s = Sample("pattern.bmp", 1.0, 5.0, 2.0, 4.0);
    CTextCaptionInfo* caption = s->TextCaptionInfo();
    caption->SetFontName("Arial");
    caption->SetCharHeight_mm(1.0);
    ASSERT_EQ(caption->AddLine("Caption", false), 0);
    int textWidth = 0, textHeight = 0;
    {
        CQN_TXTCAPImage probe(&handler, s.get(), kRes);
        ASSERT_EQ(probe.CalculateTextSize(&textWidth, &textHeight), 0);
    }
    ASSERT_GT(textWidth, 0);
    const struct { int rotation; double h, v; int left, right, bottom, top; } cases[] = {
        // h = 0 keeps the image's columns; v > 0 goes below its last row.
        {0, 0.0, 0.5, 10, 50, 45, 45 + textHeight},
        {0, 0.5, 0.0, 55, 55 + textWidth, 20, 40},
        {0, -0.5, -0.5, std::max(0, 5 - textWidth), 5, std::max(0, 15 - textHeight), 15}, // no negative pixels
        // A quarter turn exchanges the measured width and height.
        {90, 0.5, 0.0, 55, 55 + textHeight, 20, 40},
        {270, 0.0, 0.5, 10, 50, 45, 45 + textWidth},
    };
    for (const auto& c : cases) {
        caption->SetRotation_deg(c.rotation);
        caption->SetImageBoundOffset_mm(c.h, c.v);
        CQN_TXTCAPImage image(&handler, s.get(), kRes);
        ASSERT_EQ(image.SetupImgBoundary(kWidth, kHeight, false), 0) << handler.GetErrorBuffer(false);
        const CQN_Bound& b = image.GetBound();
        EXPECT_EQ(b.left, c.left) << c.rotation << " " << c.h << " " << c.v;
        EXPECT_EQ(b.right, c.right) << c.rotation;
        EXPECT_EQ(b.bottom, c.bottom) << c.rotation;
        EXPECT_EQ(b.top, c.top) << c.rotation;
    }

    // A caption placed below the page end is cut with a warning.
    auto low = Sample("pattern.bmp", 1.0, 5.0, 7.0, 9.5);
    low->TextCaptionInfo()->CopyTextCaption(*caption);
    low->TextCaptionInfo()->SetRotation_deg(0);
    low->TextCaptionInfo()->SetImageBoundOffset_mm(0.0, 0.1);
    CQN_TXTCAPImage image(&handler, low.get(), kRes);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Output(image), 0) << handler.GetErrorBuffer(false);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("passed job height"), std::string::npos) << out;
    EXPECT_GT(InkCount(), 0);
}

} // namespace

namespace {

// The whole road of a contone sample: its screen from the screen resource manager's customised
// tile (LoadCSBScreenTile), expanded by the kernel and screened into the sheet.
TEST(GantrelContoneScreen, FromTheScreenResourceManager)
{
    TestSupport::TempDir dir;
    for (const char* name : {"scrinfo_c.dat", "scr2540C.re2", "C2540_15_154.csb"})
        fs::copy_file(fs::path(HALVORN_SOURCE_DIR) / "data" / "screens" / name, dir / name);
    {
        const std::string info = GantrelTest::ReadBytes(dir / "scrinfo_c.dat");
        GantrelTest::WriteBytes(dir / "scrinfo_c.dat", info + "\n[PPI.def]\n2540 = scr2540C.re2\n");
    }
    Screening::SCRScreensContainer::initScreensContainer(dir.str().c_str());
    CQN_ErrorHandler handler("test", nullptr);
    ScrResMgr manager(&handler);
    ASSERT_EQ(manager.Load_ClassicScreenSpecs_FromDatabase("C", 2540, "100", dir.str().c_str(), nullptr, 0), 0)
        << manager.ErrorHandler().GetErrorBuffer();
    CSampleContents_Priv sample(&handler, "v");
    WriteCt(dir / "flat.ct", 0, 60, 8, 1, [](int, int, int) { return 128; });
    sample.LoadImageInfo(dir.str().c_str(), "flat.ct", false, 2540.0, -1);
    ASSERT_EQ(sample.SetBasicParams(&manager, 15.0, 154.0 * 4000.0 / 2540.0), 0) << handler.GetErrorBuffer(false);
    sample.SetImageBound_mm(0.0, 0.6, 0.0, 0.08); // 60 x 8 pixels at 2540 ppi
    sample.SetBoundType(1);

    CQN_FileMapping sheet(&handler);
    ASSERT_EQ(sheet.InitOutputMapping(nullptr, 10, 10), 0);
    CQN_CTImage image(&handler, &sample, 2540.0);
    const int result = image.OutputImage(sheet.GetRowLength(), &sheet, 80, 10, 0);
    Screening::SCRScreensContainer::initScreensContainer("");
    ASSERT_EQ(result, 0) << handler.GetErrorBuffer(false);
    unsigned char* block = nullptr;
    int rows = 0;
    ASSERT_EQ(sheet.GetOutputMapAt(0, 10, &block, &rows), 0);
    int ink = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool on = (block[y * sheet.GetRowLength() + x / 8] >> (x % 8)) & 1;
            ink += on;
            if (x >= 60 || y >= 8) {
                ASSERT_FALSE(on) << x << "," << y;
            }
        }
    // Half tone: neither empty nor solid.
    EXPECT_GT(ink, 60 * 8 / 5);
    EXPECT_LT(ink, 60 * 8 * 4 / 5);
}

} // namespace
