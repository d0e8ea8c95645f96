// A rendered sheet of contone patches in three screens of the demo dot "C", written in every TIFF
// compression (read back through libtiff, and through PIL as PNG) and in every LEN compression:
// the rows are the same in every compression (their SHA-256 is a golden), and each patch's dot
// area is the share of the screen tile's thresholds at or below the level cut, recounted here from
// the tile the manager handed over.
#include "SheetFixture.h"
#include "SoftScreener.h"

#include "LenReader.h"

#include <Dottavel/CsbHeader.h>
#include <Dottavel/ScreensContainer.h>
#include <Kovaterm/ScrResMgr.h>
#include <TestSupport/ChildProcess.h>

#include <tiffio.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Tile {
    csbheader h;
    std::vector<unsigned char> data;
};
std::vector<Tile> g_tiles;

// The manager's customised tile, as the generator asks for it, kept for the recount.
int RecordingTileSource(CQN_ErrorHandler&, ScrResMgr& manager, const screntry& entry, double resolution,
                        std::vector<unsigned char>& header, std::vector<unsigned char>& data)
{
    screntry copy = entry;
    csbheader h;
    std::memset(&h, 0, sizeof h);
    unsigned char* tile = nullptr;
    const int result = manager.LoadCSBScreenTile(&copy, resolution, -1, &h, &tile);
    if (result == 0) {
        header.assign(CSB_HEADER_SIZE, 0);
        csbheader_encode(&h, header.data());
        data.assign(tile, tile + h.dataLength);
        g_tiles.push_back({h, data});
    }
    std::free(tile);
    return result;
}

// A level-0 contone file of one value at 254 dpi.
void WriteFlatCt(const fs::path& path, int columns, int rows, int value)
{
    std::string b(512, '\0');
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[2] = 3;
    put(16, 254);
    put(28, static_cast<std::uint32_t>(columns));
    put(32, static_cast<std::uint32_t>(rows));
    put(36, static_cast<std::uint32_t>(columns));
    put(40, 1);
    put(68, 512);
    b.append(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), static_cast<char>(value));
    GantrelTest::WriteBytes(path, b);
}

std::vector<unsigned char> ReadRows(const std::string& path, std::uint32_t& w, std::uint32_t& h)
{
    std::vector<unsigned char> rows;
    TIFF* t = TIFFOpen(path.c_str(), "r");
    if (t == nullptr)
        return rows;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    const auto line = static_cast<std::size_t>(TIFFScanlineSize(t));
    rows.resize(line * h);
    for (std::uint32_t y = 0; y < h; ++y)
        if (TIFFReadScanline(t, rows.data() + line * y, y, 0) < 0) {
            rows.clear();
            break;
        }
    TIFFClose(t);
    return rows;
}

// The SHA-256 of the rows of a TIFF converted to PNG by PIL, the PNG read back (PIL's 1-bit rows
// hold white as a set bit, so they are inverted to the sheet's ink bits first).
std::string PngRowsSha256(const fs::path& tif, const fs::path& script)
{
    GantrelTest::WriteBytes(script, "import hashlib, sys\n"
                                    "from PIL import Image\n"
                                    "Image.open(sys.argv[1]).save(sys.argv[2])\n"
                                    "png = Image.open(sys.argv[2])\n"
                                    "assert png.mode == '1', png.mode\n"
                                    "rows = png.tobytes().translate(bytes(range(255, -1, -1)))\n"
                                    "print(png.size[0], png.size[1], hashlib.sha256(rows).hexdigest())\n");
    std::string out = TestSupport::commandOutput("/usr/bin/python3 -I '" + script.string() + "' '" + tif.string() +
                                                 "' '" + (script.parent_path() / "sheet.png").string() + "' 2>&1");
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

struct RenderedSheet : GantrelTest::SheetTest {
    void TearDown() override
    {
        CQN_CreateSCRDES::SetTileSource(nullptr);
        Screening::SCRScreensContainer::initScreensContainer("");
    }
};

} // namespace

TEST_F(RenderedSheet, PatchesInThreeScreensInEveryCompression)
{
    const fs::path screens = dir / "screens";
    fs::create_directories(screens);
    for (const char* name : {"scrinfo_c.dat", "scr2540C.re2", "C2540_0_149.csb", "C2540_15_154.csb", "C2540_45_150.csb"})
        fs::copy_file(fs::path(HALVORN_SOURCE_DIR) / "data" / "screens" / name, screens / name);
    GantrelTest::WriteBytes(screens / "scrinfo_c.dat",
                            GantrelTest::ReadBytes(screens / "scrinfo_c.dat") + "\n[PPI.def]\n2540 = scr2540C.re2\n");
    Screening::SCRScreensContainer::initScreensContainer(screens.string().c_str());
    ScrResMgr manager(&handler);
    ASSERT_EQ(manager.Load_ClassicScreenSpecs_FromDatabase("C", 2540, "100", screens.string().c_str(), nullptr, 0), 0)
        << manager.ErrorHandler().GetErrorBuffer();

    const int tints[] = {0, 5, 25, 50, 75, 95, 100};
    const struct {
        double angle, ruling;
        const char* file;
    } screenTable[] = {{0.0, 149.0, "C2540_0_149.csb"}, {15.0, 154.0, "C2540_15_154.csb"}, {45.0, 150.0, "C2540_45_150.csb"}};
    NewSheet(100.0, 40.0, 2540.0);
    ASSERT_EQ(sheet->SetLayoutProperties(&(const CTestSheet::CLayoutProperties&)Bare(3, 7)), 0) << Errors();
    for (int t = 0; t < 7; ++t)
        WriteFlatCt(dir / ("p" + std::to_string(tints[t]) + ".ct"), 50, 50, (tints[t] * 255 + 50) / 100);
    for (int s = 0; s < 3; ++s)
        for (int t = 0; t < 7; ++t) {
            const int position = s * 7 + t;
            ASSERT_EQ(Create(position, ("p" + std::to_string(tints[t]) + ".ct").c_str()), 0) << Errors();
            ASSERT_EQ(sheet->SetScreenSampleBasicScreen(position, "C", screenTable[s].angle,
                                                        screenTable[s].ruling * 4000.0 / 2540.0, &manager),
                      0)
                << Errors();
            CSampleContents_Priv* sample =
                sheet->SheetData().GetSample(static_cast<unsigned>(sheet->SampleIndexAt(position)));
            ASSERT_NE(sample, nullptr);
            ASSERT_FALSE(sample->IsImageWithCaption());
        }

    auto* tiff = dynamic_cast<CTIFFOutputFileSpecs_Priv*>(sheet->GetOutputFileSpecs());
    ASSERT_NE(tiff, nullptr);
    CQN_CreateSCRDES::SetTileSource(RecordingTileSource);
    g_tiles.clear();
    std::vector<unsigned char> first;
    std::uint32_t W = 0, H = 0;
    for (int compression = 0; compression < CTIFFOutputFileSpecs::kNUM_TIFFCOMPRESSIONS; ++compression) {
        SCOPED_TRACE(compression);
        ASSERT_EQ(tiff->SetTIFFParams(0, compression, 4096, 0), 0);
        const std::string path = (dir / "out" / "sheet.TIF").string();
        ASSERT_EQ(sheet->GenerateOutput(nullptr, false, path.c_str(), false), 0) << Errors();
        const std::vector<unsigned char> rows = ReadRows(sheet->GetOutputFileSpecs()->GetOutputFileName(), W, H);
        ASSERT_EQ(W, 10000u);
        ASSERT_EQ(H, 4000u);
        ASSERT_EQ(rows.size(), 1250u * 4000u);
        if (compression == 0) {
            // PIL's own decoder for the uncompressed file; libtiff decodes every compression.
            EXPECT_EQ(PngRowsSha256(sheet->GetOutputFileSpecs()->GetOutputFileName(), dir / "png.py"),
                      "10000 4000 84e63381f99b62edd20f6e144c877ad6c365e8656d1fcfddefb0b08528ac7610");
            first = rows;
        }
        else
            ASSERT_TRUE(rows == first);
    }
    // Turned a quarter through the page store, its tiles in memory and all in its temporary file:
    // the same bytes, and the naive turn of the direct rows.
    std::string turnedInMemory;
    for (const char* budget : {static_cast<const char*>(nullptr), "0"}) {
        SCOPED_TRACE(budget != nullptr ? budget : "default budget");
        GantrelTest::EnvScope env("HALVORN_TLP_SPILL_BYTES", budget);
        ASSERT_EQ(tiff->SetTIFFParams(0, 0, 4096, 0), 0);
        ASSERT_EQ(tiff->SetGeneralOutputFileSpecs(100.0, 40.0, 2540.0, 1, 0, 0), 0);
        const std::string path = (dir / "out" / "turned.TIF").string();
        ASSERT_EQ(sheet->GenerateOutput(nullptr, false, path.c_str(), false), 0) << Errors();
        const std::string bytes = GantrelTest::ReadBytes(tiff->GetOutputFileName());
        if (budget == nullptr) {
            turnedInMemory = bytes;
            std::uint32_t TW = 0, TH = 0;
            const std::vector<unsigned char> rows = ReadRows(tiff->GetOutputFileName(), TW, TH);
            ASSERT_EQ(TW, 4000u);
            ASSERT_EQ(TH, 10000u);
            ASSERT_EQ(rows.size(), 500u * 10000u);
            // Output pixel (X, Y) is input pixel (Y, H - 1 - X).
            for (std::size_t Y = 0; Y < TH; ++Y)
                for (std::size_t X = 0; X < TW; ++X) {
                    const std::size_t x = Y, y = 3999 - X;
                    if ((rows[Y * 500 + X / 8] >> (7 - X % 8) & 1) != (first[y * 1250 + x / 8] >> (7 - x % 8) & 1))
                        FAIL() << "turned pixel " << X << ", " << Y;
                }
        }
        else
            ASSERT_TRUE(bytes == turnedInMemory);
    }
    ASSERT_EQ(tiff->SetGeneralOutputFileSpecs(100.0, 40.0, 2540.0, 0, 0, 0), 0);
    // The LEN writer in each of its compressions gives the same rows.
    ASSERT_EQ(sheet->ChangeOutputFileFormat(1), 0) << Errors();
    auto* len = dynamic_cast<CLENOutputFileSpecs_Priv*>(sheet->GetOutputFileSpecs());
    ASSERT_NE(len, nullptr);
    ASSERT_EQ(len->SetGeneralOutputFileSpecs(100.0, 40.0, 2540.0, 0, 0, 0), 0);
    for (int compression = 0; compression < CLENOutputFileSpecs::kNUM_LENCOMPRESSIONS; ++compression) {
        SCOPED_TRACE(testing::Message() << "LEN compression " << compression);
        ASSERT_EQ(len->SetLENParams(len->GetBigEndian(), len->GetDestination(), len->GetType(), compression), 0);
        const std::string path = (dir / "out" / "sheet.LEN").string();
        testing::internal::CaptureStdout();
        const int result = sheet->GenerateOutput(nullptr, false, path.c_str(), false);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(result, 0) << Errors();
        LenTest::LenImage image;
        std::string error;
        ASSERT_TRUE(LenTest::ReadLen(len->GetOutputFileName(), image, error)) << error;
        ASSERT_EQ(image.rows.size(), 4000u);
        for (std::size_t y = 0; y < 4000; ++y) {
            ASSERT_EQ(image.rows[y].size(), 10000u);
            for (std::size_t x = 0; x < 10000; ++x)
                if (image.rows[y][x] != (first[y * 1250 + x / 8] >> (7 - x % 8) & 1))
                    FAIL() << "pixel " << x << ", " << y;
        }
    }

    ASSERT_EQ(g_tiles.size(), 21u * 10); // 21 patches, 10 runs

    const std::size_t line = 1250;
    auto ink = [&](int x, int y) { return first[static_cast<std::size_t>(y) * line + x / 8] >> (7 - x % 8) & 1; };
    for (int s = 0; s < 3; ++s) {
        std::vector<unsigned char> staticHeader, staticData;
        const std::string file = (screens / screenTable[s].file).string();
        ASSERT_EQ(Gantrel::ReadCsbTileFile(handler, file.c_str(), staticHeader, staticData), 0);
        csbheader want;
        csbheader_decode(staticHeader.data(), &want);
        const Tile* tile = nullptr;
        for (const Tile& t : g_tiles)
            if (t.h.width == want.width && t.h.height == want.height)
                tile = &t;
        ASSERT_NE(tile, nullptr) << screenTable[s].file;
        ASSERT_EQ(tile->h.thresholdsPerPixel, 1);
        const int bytes = csbheader_bytes_per_sample(&tile->h);
        const int P = tile->h.width * tile->h.height;
        const int maxlev = tile->h.maxlevel;
        ASSERT_GE(tile->data.size(), static_cast<std::size_t>(P * bytes));
        for (int t = 0; t < 7; ++t) {
            SCOPED_TRACE(testing::Message() << "screen " << s << " tint " << tints[t]);
            const int level = (tints[t] * 255 + 50) / 100;
            const long cut = std::lround(static_cast<double>(maxlev) * level / 255.0);
            int below = 0;
            for (int i = 0; i < P; ++i) {
                long v = 0;
                for (int k = 0; k < bytes; ++k)
                    v |= static_cast<long>(tile->data[static_cast<std::size_t>(i * bytes + k)]) << (8 * k);
                below += v <= cut;
            }
            const double share = static_cast<double>(below) / P;
            EXPECT_NEAR(share, tints[t] / 100.0, 1.0 / P + 1.0 / (maxlev + 1));
            // A window of one tile height by one tile width inside the patch covers every chain once.
            double l = 0, r = 0, b = 0, top = 0;
            sheet->GetScreenSampleBounds(s * 7 + t, &l, &r, &b, &top, nullptr, nullptr);
            const int x0 = static_cast<int>(std::lround((l + r) / 2 / 25.4 * 2540.0)) - tile->h.width / 2;
            const int y0 = static_cast<int>(std::lround((b + top) / 2 / 25.4 * 2540.0)) - tile->h.height / 2;
            int count = 0;
            for (int y = y0; y < y0 + tile->h.height; ++y)
                for (int x = x0; x < x0 + tile->h.width; ++x)
                    count += ink(x, y);
            EXPECT_EQ(count, below);
        }
    }
}

// The demo installation's band images and screens (copies of data/): a sheet with header,
// footer and margins renders, and every band has ink in its place.
TEST_F(RenderedSheet, DemoBandsRender)
{
    const fs::path data = fs::path(HALVORN_SOURCE_DIR) / "data";
    const fs::path screens = dir / "screens", images = dir / "tamblor";
    fs::copy(data / "screens", screens, fs::copy_options::recursive);
    fs::copy(data / "tamblor", images, fs::copy_options::recursive);
    Screening::SCRScreensContainer::initScreensContainer(screens.string().c_str());
    GantrelTest::EnvScope env("XJ_DATA_SCREENS", screens.string().c_str());

    sheet->SetLayoutMeasurer(nullptr);
    ASSERT_EQ(sheet->CreateNewTestSheet(images.string().c_str(), "bands"), 0) << Errors();
    ASSERT_EQ(sheet->GetOutputFileSpecs()->SetGeneralOutputFileSpecs(120.0, 80.0, 2540.0, 0, 0, 0), 0);
    CTestSheet::CLayoutProperties p = Bare(1, 1);
    p.headerHeight_mm = 8.0;
    p.footerHeight_mm = 8.0;
    p.marginWidth_mm = 5.0;
    p.hMargin_mm = p.vMargin_mm = 2.0;
    ASSERT_EQ(sheet->SetLayoutProperties(&p), 0) << Errors();
    for (const int ref : {sheet->HeaderLogoRef(), sheet->FooterRef(), sheet->LeftMarginRef(), sheet->RightMarginRef()})
        ASSERT_NE(sheet->SampleAt(ref), nullptr) << Errors();
    const std::string path = (dir / "out" / "bands.TIF").string();
    ASSERT_EQ(sheet->GenerateOutput(nullptr, false, path.c_str(), false), 0) << Errors();
    std::uint32_t W = 0, H = 0;
    const std::vector<unsigned char> rows = ReadRows(sheet->GetOutputFileSpecs()->GetOutputFileName(), W, H);
    ASSERT_EQ(W, 12000u);
    ASSERT_EQ(H, 8000u);
    const std::size_t line = (W + 7) / 8;
    // Ink pixels in a box of millimetres (y from the top edge).
    auto inkIn = [&](double left, double right, double top, double bottom) {
        long count = 0;
        for (auto y = static_cast<std::size_t>(top * 100); y < static_cast<std::size_t>(bottom * 100); ++y)
            for (auto x = static_cast<std::size_t>(left * 100); x < static_cast<std::size_t>(right * 100); ++x)
                count += rows[y * line + x / 8] >> (7 - x % 8) & 1;
        return count;
    };
    const auto box = [&](int ref) {
        const auto& b = sheet->SampleAt(ref)->GetBound_mm();
        return inkIn(b.left, b.right, b.bottom, b.top);
    };
    EXPECT_GT(box(sheet->HeaderLogoRef()), 0) << "header logo";
    EXPECT_GT(box(sheet->FooterRef()), 0) << "footer";
    EXPECT_GT(box(sheet->LeftMarginRef()), 0) << "left margin";
    EXPECT_GT(box(sheet->RightMarginRef()), 0) << "right margin";
    // The logo's caption lines lie at the right end of the header, within the logo's height and
    // so within the band (the right margin band starts at 115 mm).
    const auto& logo = sheet->SampleAt(sheet->HeaderLogoRef())->GetBound_mm();
    EXPECT_GT(inkIn(logo.right + 1.0, 114.0, logo.bottom, logo.top), 0) << "header lines";
    EXPECT_EQ(inkIn(logo.right + 1.0, 114.0, 0.0, logo.bottom), 0) << "above the header";
    EXPECT_EQ(inkIn(logo.right + 1.0, 114.0, sheet->HeaderBandHeight(), sheet->HeaderBandHeight() + 1.0), 0)
        << "below the header band";
}
