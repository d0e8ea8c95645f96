// The TIFF and LEN row writers: files read back through libtiff, tiffinfo and tiffdump, and the
// tests' LEN reader; run ends, mirroring, padding, the screen-information tag and the rule that
// an output replaces the old file only when it was written completely.
#include "OutputFileSpecs_Priv.h"
#include "ScreenStatistics.h"

#include "LenReader.h"

#include <Dottavel/ErrorHandler.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/KilledWriter.h>
#include <TestSupport/PlantedNames.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::uint32_t>>;

// Rows of the sheet bitmap's length: random, with a blank, a solid and a first-pixel-only row.
Rows SheetRows(int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    const std::size_t words = static_cast<std::size_t>(((width + 7) / 8 + 15) / 8 * 8 / 4);
    Rows rows(static_cast<std::size_t>(height), std::vector<std::uint32_t>(words));
    for (int r = 0; r < height; ++r)
        for (auto& w : rows[r])
            w = r == 0 ? 0u : r == 1 ? ~0u : r == 2 ? 0u : static_cast<std::uint32_t>(rng());
    rows[2][0] = 1u;
    return rows;
}

int Pixel(const std::vector<std::uint32_t>& row, int x)
{
    return static_cast<int>(row[static_cast<std::size_t>(x / 32)] >> (x % 32) & 1u);
}

// The output pixel x of a row as written, from the drawn row, computed pixel by pixel.
int Expected(const std::vector<std::uint32_t>& row, int x, int width, int rowWidth, int padding, bool mirror,
             bool reverse)
{
    auto real = [&](int i) { return (mirror ? Pixel(row, width - 1 - i) : Pixel(row, i)) ^ (reverse ? 1 : 0); };
    if (x < width)
        return real(x);
    (void)rowWidth;
    switch (padding) {
    case CTIFFOutputFileSpecs::kTIFFPAD_BLACK:
        return 1;
    case CTIFFOutputFileSpecs::kTIFFPAD_WHITE:
        return 0;
    default:
        return real(width - 1);
    }
}

std::string RunCommand(const std::string& command)
{
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

bool HasTool(const char* name)
{
    return RunCommand(std::string("command -v ") + name + " 2>/dev/null").find(name) != std::string::npos;
}

struct TiffCase {
    int compression; // index of the compression table
    int code;        // its TIFF code
    int padding;
    int bigEndian;
    int mirror;
    int reverse;
};

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(GantrelTiffWriter, EveryCompressionPaddingAndByteOrderReadsBackBitExact)
{
    TestSupport::TempDir dir;
    const bool tools = HasTool("tiffinfo") && HasTool("tiffdump");
    const int width = 1001, height = 9;
    const Rows rows = SheetRows(width, height, 11);
    std::vector<TiffCase> cases;
    const int codes[] = {1, 2, 4, 5, 32773};
    for (int c = 0; c < 5; ++c)
        for (int padding = 0; padding < 4; ++padding)
            for (int order = 0; order < 2; ++order)
                cases.push_back({c, codes[c], padding, order, (c + padding) % 2, (c + padding + order) % 3 == 0});
    for (const TiffCase& tc : cases) {
        SCOPED_TRACE(testing::Message() << "compression " << tc.code << " padding " << tc.padding << " big "
                                        << tc.bigEndian << " mirror " << tc.mirror << " reverse " << tc.reverse);
        CQN_ErrorHandler handler("GANTREL");
        CTIFFOutputFileSpecs_Priv specs(&handler);
        specs.SetDefaults();
        const fs::path target = dir / "sheet.TIF";
        ASSERT_EQ(specs.SetFullOutputFileName(target.string().c_str(), false), 0);
        ASSERT_EQ(specs.SetGeneralOutputFileSpecs(width * 25.4 / 2540.0, height * 25.4 / 2540.0, 2540.0, 0,
                                                  tc.mirror, tc.reverse),
                  0);
        ASSERT_EQ(specs.SetTIFFParams(tc.bigEndian, tc.compression, 4096, tc.padding), 0);
        ASSERT_EQ(specs.InitOutputFile(), 0) << handler.GetErrorBuffer();
        const int rowWidth = tc.padding == CTIFFOutputFileSpecs::kTIFFPAD_NONE ? 1001 : 1024;
        EXPECT_EQ(specs.GetRowWidth(), rowWidth);
        EXPECT_EQ(specs.GetPadPixels(), rowWidth - width);
        for (const auto& row : rows)
            ASSERT_EQ(specs.WriteRow(row.data()), 0) << handler.GetErrorBuffer();
        ASSERT_EQ(specs.FinishOutputFile(), 0) << handler.GetErrorBuffer();
        ASSERT_TRUE(fs::exists(target));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1); // no leftovers

        TIFF* t = TIFFOpen(target.string().c_str(), "r");
        ASSERT_NE(t, nullptr);
        std::uint32_t w = 0, h = 0, rps = 0;
        std::uint16_t bps = 0, spp = 0, photometric = 0, comp = 0, unit = 0;
        float xres = 0, yres = 0;
        TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &bps);
        TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
        TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetField(t, TIFFTAG_COMPRESSION, &comp);
        TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &rps);
        TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &unit);
        TIFFGetField(t, TIFFTAG_XRESOLUTION, &xres);
        TIFFGetField(t, TIFFTAG_YRESOLUTION, &yres);
        EXPECT_EQ(w, static_cast<std::uint32_t>(rowWidth));
        EXPECT_EQ(h, static_cast<std::uint32_t>(height));
        EXPECT_EQ(bps, 1);
        EXPECT_EQ(spp, 1);
        EXPECT_EQ(photometric, PHOTOMETRIC_MINISWHITE);
        EXPECT_EQ(comp, tc.code);
        EXPECT_EQ(rps, static_cast<std::uint32_t>(height)); // a small image is one strip
        EXPECT_EQ(unit, RESUNIT_CENTIMETER);
        EXPECT_NEAR(xres, 1000.0, 1e-3);
        EXPECT_NEAR(yres, 1000.0, 1e-3);
        EXPECT_EQ(TIFFIsBigEndian(t) != 0, tc.bigEndian != 0);
        std::vector<unsigned char> line(static_cast<std::size_t>(TIFFScanlineSize(t)));
        for (int r = 0; r < height; ++r) {
            ASSERT_EQ(TIFFReadScanline(t, line.data(), static_cast<std::uint32_t>(r), 0), 1);
            for (int x = 0; x < rowWidth; ++x) {
                const int ink = line[static_cast<std::size_t>(x / 8)] >> (7 - x % 8) & 1;
                ASSERT_EQ(ink, Expected(rows[r], x, width, rowWidth, tc.padding, tc.mirror, tc.reverse))
                    << "row " << r << " pixel " << x;
            }
        }
        TIFFClose(t);

        // The independent tools with and without padding, for every compression and byte order.
        const bool padded = tc.padding == CTIFFOutputFileSpecs::kTIFFPAD_WHITE;
        if (tools && (padded || tc.padding == CTIFFOutputFileSpecs::kTIFFPAD_NONE)) {
            const std::string info = RunCommand("tiffinfo '" + target.string() + "' 2>&1");
            EXPECT_EQ(info.find("arning"), std::string::npos) << info;
            EXPECT_EQ(info.find("rror"), std::string::npos) << info;
            EXPECT_NE(info.find("Image Width: " + std::to_string(rowWidth) + " Image Length: 9"), std::string::npos)
                << info;
            EXPECT_NE(info.find("Bits/Sample: 1"), std::string::npos) << info;
            EXPECT_NE(info.find("min-is-white"), std::string::npos) << info;
            EXPECT_NE(info.find("Rows/Strip: 9"), std::string::npos) << info;
            EXPECT_NE(info.find("Resolution: 1000, 1000 pixels/cm"), std::string::npos) << info;
            const std::string dump = RunCommand("tiffdump '" + target.string() + "' 2>&1");
            EXPECT_EQ(dump.find("arning"), std::string::npos) << dump;
            EXPECT_NE(dump.find("Compression (259) SHORT (3) 1<" + std::to_string(tc.code) + ">"), std::string::npos)
                << dump;
            EXPECT_NE(dump.find(tc.bigEndian ? "Magic: 0x4d4d" : "Magic: 0x4949"), std::string::npos) << dump;
        }
    }
}

TEST(GantrelTiffWriter, ResolutionUnitsAndStripSizes)
{
    TestSupport::TempDir dir;
    const bool tools = HasTool("tiffinfo");
    const struct {
        double resolution;
        int width, height;
        const char* resolutionText;
        std::uint32_t rowsPerStrip;
    } cases[] = {
        {2540.0, 64, 8, "Resolution: 1000, 1000 pixels/cm", 8},
        {2400.0, 64, 8, "Resolution: 2400, 2400 pixels/inch", 8},
        {2540.0, 8192, 8192, nullptr, 4096}, // 8 MB: 4194304-byte strips of 4096 rows of 1024 bytes
        {2540.0, 4096, 4096, nullptr, 4096}, // 2 MB: one strip
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resolution << " " << c.width << " x " << c.height);
        CQN_ErrorHandler handler("GANTREL");
        CTIFFOutputFileSpecs_Priv specs(&handler);
        specs.SetDefaults();
        const fs::path target = dir / "res.TIF";
        ASSERT_EQ(specs.SetFullOutputFileName(target.string().c_str(), false), 0);
        ASSERT_EQ(specs.SetGeneralOutputFileSpecs(c.width * 25.4 / c.resolution, c.height * 25.4 / c.resolution,
                                                  c.resolution, 0, 0, 0),
                  0);
        ASSERT_EQ(specs.SetTIFFParams(0, CTIFFOutputFileSpecs::kTIFFCOMPR_CCITT4, 4096, 0), 0);
        ASSERT_EQ(specs.InitOutputFile(), 0) << handler.GetErrorBuffer();
        std::vector<std::uint32_t> row(static_cast<std::size_t>(c.width / 32 + 4), 0);
        row[0] = 0x10u;
        for (int r = 0; r < c.height; ++r)
            ASSERT_EQ(specs.WriteRow(row.data()), 0);
        ASSERT_EQ(specs.FinishOutputFile(), 0) << handler.GetErrorBuffer();
        TIFF* t = TIFFOpen(target.string().c_str(), "r");
        ASSERT_NE(t, nullptr);
        std::uint32_t rps = 0;
        std::uint16_t unit = 0;
        float xres = 0;
        TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &rps);
        TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &unit);
        TIFFGetField(t, TIFFTAG_XRESOLUTION, &xres);
        EXPECT_EQ(rps, c.rowsPerStrip);
        const bool metric = c.resolution == 2540.0;
        EXPECT_EQ(unit, metric ? RESUNIT_CENTIMETER : RESUNIT_INCH);
        EXPECT_NEAR(xres, metric ? 1000.0 : 2400.0, 1e-3);
        TIFFClose(t);
        if (tools && c.resolutionText != nullptr) {
            const std::string info = RunCommand("tiffinfo '" + target.string() + "' 2>&1");
            EXPECT_NE(info.find(c.resolutionText), std::string::npos) << info;
        }
    }
}

TEST(GantrelTiffWriter, RunEndsAndMirror)
{
    TestSupport::TempDir dir;
    CQN_ErrorHandler handler("GANTREL");
    CTIFFOutputFileSpecs_Priv specs(&handler);
    specs.SetDefaults();
    ASSERT_EQ(specs.SetFullOutputFileName((dir / "runs.tif").string().c_str(), false), 0);
    ASSERT_EQ(specs.SetGeneralOutputFileSpecs(100 * 25.4 / 2540.0, 1, 2540.0, 0, 0, 0), 0);
    ASSERT_EQ(specs.SetTIFFParams(0, CTIFFOutputFileSpecs::kTIFFCOMPR_CCITT4, 4096, 0), 0);
    ASSERT_EQ(specs.InitOutputFile(), 0);
    const struct {
        std::vector<std::uint32_t> row;
        std::vector<int> ends;
    } cases[] = {
        {{0, 0, 0, 0}, {}},
        {{1, 0, 0, 0}, {0, 1}},
        {{0x80000000u, 1, 0, 0}, {31, 33}},
        {{0, 0, 0, 0x8u}, {99, 100}},       // the last pixel: the width closes the run
        {{~0u, ~0u, ~0u, 0xFu}, {0, 100}},  // solid
        {{0xF0F0F0F0u, 0, 0, 0}, {4, 8, 12, 16, 20, 24, 28, 32}},
    };
    for (const auto& c : cases) {
        const int n = specs.encode_runlength(c.row.data());
        ASSERT_GE(n, 0);
        EXPECT_EQ(std::vector<int>(specs.GetRunEnds().begin(), specs.GetRunEnds().begin() + n), c.ends);
    }
    specs.FinishOutputFile();

    // A 40-pixel row whose first pixel only is set, mirrored: only pixel 39 is set.
    std::vector<std::uint32_t> row = {1u, 0u};
    EXPECT_EQ(specs.mirror_buf(row.data(), 40), 0);
    EXPECT_EQ(row[0], 0u);
    EXPECT_EQ(row[1], 1u << 7);
    // Mirroring twice gives the row back, for widths around word edges.
    std::mt19937 rng(3);
    for (int width : {1, 31, 32, 33, 63, 64, 65, 95, 97}) {
        std::vector<std::uint32_t> r((width + 31) / 32);
        for (auto& w : r)
            w = static_cast<std::uint32_t>(rng());
        if (width % 32 != 0)
            r.back() &= (1u << (width % 32)) - 1u;
        std::vector<std::uint32_t> m = r;
        specs.mirror_buf(m.data(), width);
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(Pixel(m, x), Pixel(r, width - 1 - x)) << width << " " << x;
    }
}

TEST(GantrelOutputFiles, FailedRunLeavesTheOldOutputAndNoTemporaryFile)
{
    TestSupport::TempDir dir;
    for (int format = 0; format < 2; ++format) {
        SCOPED_TRACE(format);
        const fs::path folder = dir / "new" / std::to_string(format) / "folder";
        const fs::path target = folder / (format == 0 ? "old.TIF" : "old.LEN");
        fs::create_directories(folder);
        { std::ofstream(target) << "old output"; }
        CQN_ErrorHandler handler("GANTREL");
        std::unique_ptr<COutputFileSpecs_Priv> specs(CreateOutputFileSpecs(format, &handler));
        specs->SetDefaults();
        ASSERT_EQ(specs->SetFullOutputFileName(target.string().c_str(), false), 0);
        ASSERT_EQ(specs->SetGeneralOutputFileSpecs(64 * 25.4 / 2540.0, 4 * 25.4 / 2540.0, 2540.0, 0, 0, 0), 0);
        ASSERT_EQ(specs->InitOutputFile(), 0) << handler.GetErrorBuffer();
        EXPECT_FALSE(specs->GetTemporaryPath().empty());
        const std::uint32_t row[4] = {0xFFu, 0, 0, 0};
        ASSERT_EQ(specs->WriteRow(row), 0);
        EXPECT_NE(specs->FinishOutputFile(), 0); // three rows missing
        EXPECT_EQ(ReadFile(target), "old output");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

        // A complete run replaces it; a missing folder is made.
        fs::remove_all(dir / "new");
        handler.ClearErrors();
        ASSERT_EQ(specs->InitOutputFile(), 0) << handler.GetErrorBuffer();
        for (int r = 0; r < 4; ++r)
            ASSERT_EQ(specs->WriteRow(row), 0);
        ASSERT_EQ(specs->FinishOutputFile(), 0) << handler.GetErrorBuffer();
        EXPECT_NE(ReadFile(target), "old output");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
}

// A run killed while it writes its output leaves one temporary file beside the output, under the
// writers' shared name (the TIFF written once, not through a second temporary file of the file
// layer); the next run of that output clears it.
TEST(GantrelOutputFiles, NextRunClearsWhatAKilledRunLeft)
{
    TestSupport::TempDir dir;
    for (int format = 0; format < 2; ++format) {
        SCOPED_TRACE(format);
        const fs::path target = dir / (format == 0 ? "sheet.TIF" : "sheet.LEN"); // the extension the writer gives
        const int width = 4096, height = 64;
        auto run = [&]() {
            CQN_ErrorHandler handler("GANTREL");
            std::unique_ptr<COutputFileSpecs_Priv> specs(CreateOutputFileSpecs(format, &handler));
            specs->SetDefaults();
            if (specs->SetFullOutputFileName(target.string().c_str(), false) != 0 ||
                specs->SetGeneralOutputFileSpecs(width * 25.4 / 2540.0, height * 25.4 / 2540.0, 2540.0, 0, 0, 0) != 0 ||
                specs->InitOutputFile() != 0)
                return -1;
            std::mt19937 random(5);
            std::vector<std::uint32_t> row(width / 32);
            for (int r = 0; r < height; ++r) {
                for (std::uint32_t& word : row)
                    word = static_cast<std::uint32_t>(random()); // no run-length coding makes this small
                if (specs->WriteRow(row.data()) != 0)
                    return -1;
            }
            return specs->FinishOutputFile();
        };
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(TestSupport::KilledWriterLeftoversCleared(
                      target, [&] { run(); }, [&] { ASSERT_EQ(run(), 0); }),
                  "");
    }
}

// Links planted at the names the temporary creator takes next for a test sheet's output are
// passed over by the TIFF and the LEN writer: the output is written whole under its own name (the
// same bytes as a run without links), nothing outside changes.
TEST(GantrelOutputFiles, PlantedTemporaryNamesAreNotFollowed)
{
    TestSupport::TempDir dir;
    fs::create_directory(dir / "shared");
    fs::create_directory(dir / "plain_");
    for (int format = 0; format < 2; ++format) {
        SCOPED_TRACE(format);
        const std::string name = format == 0 ? "sheet.TIF" : "sheet.LEN";
        auto run = [&](const fs::path& target) {
            CQN_ErrorHandler handler("GANTREL");
            std::unique_ptr<COutputFileSpecs_Priv> specs(CreateOutputFileSpecs(format, &handler));
            specs->SetDefaults();
            if (specs->SetFullOutputFileName(target.string().c_str(), false) != 0 ||
                specs->SetGeneralOutputFileSpecs(64 * 25.4 / 2540.0, 4 * 25.4 / 2540.0, 2540.0, 0, 0, 0) != 0 ||
                specs->InitOutputFile() != 0)
                return false;
            const std::uint32_t row[2] = {0xF0F0F0F0u, 0x0F0F0F0Fu};
            for (int r = 0; r < 4; ++r)
                if (specs->WriteRow(row) != 0)
                    return false;
            return specs->FinishOutputFile() == 0;
        };
        ASSERT_TRUE(run(dir / "plain_" / name));
        // The file names its own path: the run without links wrote another folder's name.
        std::string plain = ReadFile(dir / "plain_" / name);
        for (size_t at = plain.find("/plain_/"); at != std::string::npos; at = plain.find("/plain_/", at))
            plain.replace(at, 8, "/shared/");
        EXPECT_EQ(TestSupport::PlantedNamesLeaveTheSaveWhole(
                      dir / "shared" / name, [&] { return run(dir / "shared" / name); },
                      [&](const std::string& bytes) { return !plain.empty() && bytes == plain; }),
                  "");
    }
}

TEST(GantrelLenWriter, RowsFlagsAndTags)
{
    TestSupport::TempDir dir;
    const int width = 37, height = 6;
    const Rows rows = SheetRows(width, height, 5);
    const struct {
        int destination, type, compression, bigEndian, mirror, reverse;
        std::uint32_t flags, typeCode, compressionCode;
    } cases[] = {
        {CLENOutputFileSpecs::kLENDEST_DEFAULT, 0, 0, 0, 0, 0, 17, 2, 0},
        {CLENOutputFileSpecs::kLENDEST_FLATE, 0, 0, 0, 1, 0, 19, 2, 64},
        {CLENOutputFileSpecs::kLENDEST_SUN, 0, 0, 0, 0, 1, 89, 2, 0},
        {CLENOutputFileSpecs::kLENDEST_USER, CLENOutputFileSpecs::kLENTYPE_FW16B, CLENOutputFileSpecs::kLENCOMPR_MASK,
         1, 1, 1, 91, 1, 240},
        {CLENOutputFileSpecs::kLENDEST_USER, CLENOutputFileSpecs::kLENTYPE_FW8B, CLENOutputFileSpecs::kLENCOMPR_ZIP, 0,
         0, 0, 17, 2, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.destination << " " << c.type << " " << c.compression);
        CQN_ErrorHandler handler("GANTREL");
        CLENOutputFileSpecs_Priv specs(&handler);
        specs.SetDefaults();
        const fs::path target = dir / "sheet.LEN";
        ASSERT_EQ(specs.SetFullOutputFileName(target.string().c_str(), false), 0);
        ASSERT_EQ(specs.SetGeneralOutputFileSpecs(width * 25.4 / 2540.0, height * 25.4 / 2540.0, 2540.0, 0, c.mirror,
                                                  c.reverse),
                  0);
        ASSERT_EQ(specs.SetLENParams(c.bigEndian, c.destination, c.type, c.compression), 0);
        ASSERT_EQ(specs.InitOutputFile(), 0) << handler.GetErrorBuffer();
        for (const auto& row : rows)
            ASSERT_EQ(specs.WriteRow(row.data()), 0);
        ASSERT_EQ(specs.FinishOutputFile(), 0) << handler.GetErrorBuffer();
        LenTest::LenImage image;
        std::string error;
        ASSERT_TRUE(LenTest::ReadLen(target.string(), image, error)) << error;
        EXPECT_EQ(image.flags, c.flags);
        EXPECT_EQ(image.type, c.typeCode);
        EXPECT_EQ(image.compression, c.compressionCode);
        EXPECT_EQ(image.width, static_cast<std::uint32_t>(width));
        EXPECT_EQ(image.height, static_cast<std::uint32_t>(height));
        EXPECT_NEAR(image.widthMm, width * 25.4 / 2540.0, 1e-12);
        for (int r = 0; r < height; ++r)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(image.rows[r][x], Expected(rows[r], x, width, width, 0, c.mirror, c.reverse))
                    << r << " " << x;
        ASSERT_EQ(image.tags.size(), 1u);
        EXPECT_EQ(image.tags[0].first, "_ZRV_RIPINFO0");
        EXPECT_EQ(image.tags[0].second,
                  std::string("COUNT=1\nLC=1.000000 A=0.000000 S=SOLID COV=0.000000 AREA=0,0,0,0\n") + '\0');
    }
}

TEST(GantrelLenWriter, RefusedTypes)
{
    TestSupport::TempDir dir;
    const struct {
        int type;
        const char* text;
    } cases[] = {{CLENOutputFileSpecs::kLENTYPE_FW88B, "LEN format FW88B (8bpp) not supported!"},
                 {CLENOutputFileSpecs::kLENTYPE_HMRLE, "LEN format HMRLE (11bpp) not supported!"}};
    for (const auto& c : cases) {
        CQN_ErrorHandler handler("GANTREL");
        CLENOutputFileSpecs_Priv specs(&handler);
        specs.SetDefaults();
        ASSERT_EQ(specs.SetFullOutputFileName((dir / "x.LEN").string().c_str(), false), 0);
        ASSERT_EQ(specs.SetLENParams(0, CLENOutputFileSpecs::kLENDEST_USER, c.type, 0), 0);
        EXPECT_EQ(specs.InitOutputFile(), -1);
        EXPECT_NE(handler.GetErrorBuffer().find(c.text), std::string::npos) << handler.GetErrorBuffer();
        EXPECT_FALSE(fs::exists(dir / "x.LEN"));
        EXPECT_EQ(specs.WriteRow(nullptr), 0); // nothing open: nothing happens
    }
}

TEST(GantrelLenWriter, ScreenInformationTagInKeyOrder)
{
    CQN_ErrorHandler handler("GANTREL");
    CLENOutputFileSpecs_Priv specs(&handler);
    specs.SetDefaults();
    ASSERT_EQ(specs.SetGeneralOutputFileSpecs(100 * 25.4 / 2540.0, 50 * 25.4 / 2540.0, 2540.0, 0, 0, 0), 0);
    CScreenStatistics table;
    AddScreenStatistics(table, {"round", 15.0, 120.0}, 0, 10, 0, 10, 100);
    AddScreenStatistics(table, {"Round", 45.0, 100.0}, 20, 30, 5, 15, 50);
    AddScreenStatistics(table, {"ROUND", 45.0, 150.0}, 40, 50, 0, 5, 25);
    AddScreenStatistics(table, {"round", 15.0, 120.0}, 5, 20, 5, 20, 100); // same key: united
    AddScreenStatistics(table, {"CPP", 0.0, 0.0}, 0, 4, 0, 2, 8);
    AddScreenStatistics(table, {"SOLIDS", 0.0, 0.0}, 0, 100, 0, 50, 5000);
    specs.SetScreenStatistics(&table);
    std::string text;
    ASSERT_TRUE(specs.ScreenInfoText(text));
    EXPECT_EQ(text, "COUNT=4\n"
                    "LC=0.000000 A=0.000000 S=CPP COV=0.001600 AREA=0,0,3,1\n"
                    "LC=150.000000 A=45.000000 S=ROUND COV=0.005000 AREA=40,0,49,4\n"
                    "LC=100.000000 A=45.000000 S=Round COV=0.010000 AREA=20,5,29,14\n"
                    "LC=120.000000 A=15.000000 S=round COV=0.040000 AREA=0,0,19,19\n");
}

// Rows the system stops writing (a file-size limit, as a full disk does): the writers' own texts
// go on with the system's cause and the output's path, the first cause in front, the failed row
// given; the older output stays and no temporary file is left. In a child process, whose limit
// and ignored SIGXFSZ end with it.
TEST(GantrelOutputFiles, AWriteTheSystemStopsSaysWhyAndWhichFile)
{
    TestSupport::TempDir dir;
    const struct {
        int format, compression;
        bool failsInRows;
    } cases[] = {{0, CTIFFOutputFileSpecs::kTIFFCOMPR_NONE, false}, // one strip, written at the end
                 {0, CTIFFOutputFileSpecs::kTIFFCOMPR_CCITT4, true},
                 {1, CLENOutputFileSpecs::kLENCOMPR_NONE, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.compression));
        const fs::path folder = dir / (std::to_string(c.format) + "-" + std::to_string(c.compression));
        fs::create_directories(folder);
        const fs::path target = folder / (c.format == 0 ? "full.TIF" : "full.LEN");
        { std::ofstream(target) << "old output"; }
        auto child = TestSupport::ChildProcess::fork([&](int fd) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64 * 1024, 64 * 1024};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 2;
            CQN_ErrorHandler handler("GANTREL");
            handler.SetErrorMessageDetail(1);
            std::unique_ptr<COutputFileSpecs_Priv> specs(CreateOutputFileSpecs(c.format, &handler));
            specs->SetDefaults();
            specs->SetFullOutputFileName(target.string().c_str(), false);
            specs->SetGeneralOutputFileSpecs(1024 * 25.4 / 2540.0, 1024 * 25.4 / 2540.0, 2540.0, 0, 0, 0);
            if (auto* tiff = dynamic_cast<CTIFFOutputFileSpecs_Priv*>(specs.get()))
                tiff->SetTIFFParams(0, c.compression, 4096, CTIFFOutputFileSpecs::kTIFFPAD_NONE);
            else
                dynamic_cast<CLENOutputFileSpecs_Priv*>(specs.get())
                    ->SetLENParams(0, CLENOutputFileSpecs::kLENDEST_USER, CLENOutputFileSpecs::kLENTYPE_FW8B,
                                   c.compression);
            if (specs->InitOutputFile() != 0)
                return 3;
            // 1024 rows of random pixels: 128 KiB, twice the limit, in any compression.
            std::mt19937 rng(3);
            std::vector<std::uint32_t> row(32);
            int failed = -1;
            for (int y = 0; y < 1024 && failed < 0; ++y) {
                for (auto& w : row)
                    w = static_cast<std::uint32_t>(rng());
                if (specs->WriteRow(row.data()) != 0)
                    failed = y;
            }
            const int finished = specs->FinishOutputFile();
            std::string errors = handler.GetErrorBuffer(true);
            TestSupport::ChildProcess::report(fd, std::to_string(failed) + " " + std::to_string(finished != 0));
            TestSupport::ChildProcess::report(fd, errors);
            return 0;
        });
        std::string line;
        ASSERT_TRUE(child.readLine(line));
        const int failed = std::stoi(line);
        EXPECT_EQ(failed >= 0, c.failsInRows) << line;
        EXPECT_EQ(line.substr(line.find(' ') + 1), "1");
        const std::string errors = child.readAll();
        ASSERT_TRUE(child.wait().exited);
        const std::string cause = std::string(std::strerror(EFBIG)) + " (" + target.string() + ")";
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < errors.size();) {
            const std::size_t end = errors.find('\n', at);
            lines.push_back(errors.substr(at, end - at));
            at = end == std::string::npos ? errors.size() : end + 1;
        }
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
        ASSERT_FALSE(lines.empty());
        if (c.format == 1) {
            EXPECT_EQ(errors, "ERROR (CLENOutputFileSpecs_Priv::WriteRow [-2]): Error in writing scanline " +
                                  std::to_string(failed) + ": " + cause + "\n\n");
        } else {
            EXPECT_EQ(lines.front(),
                      "ERROR (CTIFFOutputFileSpecs_Priv::tiff_write [-1]): Tiff file write failed: " + cause);
            EXPECT_EQ(lines.back(),
                      "ERROR-APPEND (CTIFFOutputFileSpecs_Priv::FinishOutputFile): Error in TIFFWR_end()");
            // Every line of the file callbacks names the output; the library's own lines follow
            // the first cause.
            for (const std::string& l : lines)
                if (l.find("::tiff_write") != std::string::npos || l.find("::tiff_close") != std::string::npos ||
                    l.find("::tiff_lseek") != std::string::npos) {
                    EXPECT_EQ(l.substr(l.size() - target.string().size() - 2), "(" + target.string() + ")") << l;
                }
        }
        EXPECT_EQ(ReadFile(target), "old output");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
}
