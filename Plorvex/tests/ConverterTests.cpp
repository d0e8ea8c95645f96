// The TIFF to CIP3 converter and its exception: runs over TIFF files written with libtiff,
// every PPF read back by the independent reader.
#include <Plorvex/PlorvexConverter.h>
#include <Plorvex/RasterOutputException.h>

#include <TestSupport/CLocale.h>
#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/PlantedNames.h>
#include <TestSupport/TempDir.h>
#include <TestSupport/TemporaryNames.h>

#include "PpfChecker.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <tiffio.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <sstream>

using Plorvex::PlorvexConverter;
using PlorvexTest::GrayImage;

namespace {

XJ_TAny text(const std::string& value) { return XJ_TAny::of(XJ_TString(value)); }
XJ_TAny url(const std::string& value) { return XJ_TAny::of(XJ_TURL(value)); }

XJ_TArray texts(const std::vector<std::string>& values)
{
    XJ_TArray array;
    for (const std::string& v : values)
        array.append(text(v));
    return array;
}

XJ_TArray urls(const std::vector<std::string>& values)
{
    XJ_TArray array;
    for (const std::string& v : values)
        array.append(url(v));
    return array;
}

XJ_TDict required(const std::string& job, const std::string& sheet)
{
    XJ_TDict dict;
    dict.set("CIP3AdmJobName", std::make_shared<XJ_TString>(job));
    if (!sheet.empty())
        dict.set("CIP3AdmSheetName", std::make_shared<XJ_TString>(sheet));
    return dict;
}

// The message of the XJ_ECIP3Exception the action throws.
std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const XJ_ECIP3Exception& e) {
        return e.XJ_Message().value();
    }
    return "no exception";
}

class Converter : public ::testing::Test {
protected:
    std::string tiff(const std::string& name, const GrayImage& image, bool lzw = false)
    {
        const auto path = dir / name;
        PlorvexTest::writeTiff(path, image, lzw);
        return path.string();
    }

    std::string ppf() const { return TestSupport::readFile(target); }
    void create() { converter().CreateCIP3File(XJ_TURL(target.string())); }
    PlorvexConverter& converter() { return *m_converter; }
    // Destroys the converter, then makes a new one.
    void renew()
    {
        m_converter.reset();
        m_converter.emplace();
    }

    TestSupport::TempDir dir;
    std::filesystem::path target = dir / "job.ppf";

private:
    std::optional<PlorvexConverter> m_converter{std::in_place};
};

TEST_F(Converter, WithoutSheetsOnlyHeaderAndTrailer)
{
    EXPECT_EQ(converter().GetNumSheets(), 0u);
    create();
    EXPECT_EQ(ppf(), std::string("%!PS-Adobe-3.0\n%%CIP3-File Version 3.0\n%\xE2\xE3\xCF\xD3\n\n%%CIP3EndOfFile\n"));
}

TEST_F(Converter, AddSheetChecksItsArrays)
{
    const std::string a = tiff("a.tif", PlorvexTest::patternImage(8, 4, 1));
    struct Case {
        XJ_TArray frontNames, frontPaths, backNames, backPaths;
        std::string message;
    };
    XJ_TArray wrongType;
    wrongType.append(text(a));
    const Case cases[] = {
        {texts({"Cyan", "Black"}), urls({a, a}), {}, {}, "no exception"},
        {texts({"Cyan", "Black"}), urls({a}), {}, {}, "Separation names do not match file paths"},
        {{}, {}, texts({"Cyan"}), {}, "No input files specified"},
        {{}, {}, {}, {}, "No input files specified"},
        {texts({"Cyan"}), wrongType, {}, {}, "Could not convert input data"},
    };
    unsigned count = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(messageOf([&] { converter().AddSheet(c.frontNames, c.frontPaths, c.backNames, c.backPaths); }),
                  c.message);
        EXPECT_EQ(converter().GetNumSheets(), ++count);
    }
}

TEST_F(Converter, SheetIndexAndRequiredParameters)
{
    const std::string a = tiff("a.tif", PlorvexTest::patternImage(8, 4, 1));
    converter().AddSheet(texts({"Black"}), urls({a}), {}, {});
    EXPECT_EQ(messageOf([&] { converter().SetRequiredParameters(1, required("J", "")); }), "Sheet index out of bounds");
    EXPECT_EQ(messageOf([&] { converter().SetOptionalParameters(1, XJ_TDict()); }), "Sheet index out of bounds");
    XJ_TDict wrong;
    wrong.set("CIP3AdmJobName", std::make_shared<XJ_TInt32>(3));
    EXPECT_EQ(messageOf([&] { converter().SetRequiredParameters(0, wrong); }),
              "Problems reading required input parameters");
    // Never set, then set without the job name: the run fails either way.
    TestSupport::writeFile(target, "old");
    EXPECT_EQ(messageOf([&] { create(); }), "Problem converting TIFF files to CIP3");
    XJ_TDict noJob;
    noJob.set("CIP3AdmSheetName", std::make_shared<XJ_TString>("S"));
    converter().SetRequiredParameters(0, noJob);
    EXPECT_EQ(messageOf([&] { create(); }), "Problem converting TIFF files to CIP3");
    EXPECT_EQ(ppf(), "old");
    converter().SetRequiredParameters(0, required("J", "S"));
    create();
    EXPECT_EQ(PlorvexTest::checkPpf(target, {a}), "");
}

TEST_F(Converter, OptionalValueTextsLocale)
{
    const std::string a = tiff("a.tif", PlorvexTest::patternImage(8, 4, 1));
    converter().AddSheet(texts({"Black"}), urls({a}), {}, {});
    converter().SetRequiredParameters(0, required("J", ""));
    XJ_TDict options;
    auto measure = std::make_shared<XJ_TDict>();
    measure->set("value", std::make_shared<XJ_TDouble>(12.5));
    measure->set("units", std::make_shared<XJ_TString>("mm"));
    auto valueOnly = std::make_shared<XJ_TDict>();
    valueOnly->set("value", std::make_shared<XJ_TDouble>(1.0));
    options.set("b", std::make_shared<XJ_TDouble>(0.5));
    options.set("A", std::make_shared<XJ_TInt32>(-7));
    options.set("a", std::make_shared<XJ_TFloat>(2.25f));
    options.set("U", std::make_shared<XJ_TUInt32>(4000000000u));
    options.set("S", std::make_shared<XJ_TString>("(kept (as) is)"));
    options.set("M", measure);
    options.set("V", valueOnly);
    options.set("X", std::make_shared<XJ_TBool>(true));
    converter().SetOptionalParameters(0, options);
    create();
    const std::string expected = "/A -7 def\n/M 12.500000 mm def\n/S (kept (as) is) def\n/U 4000000000 def\n"
                                 "/a 2.250000 def\n/b 0.500000 def\n\n";
    EXPECT_NE(ppf().find("/CIP3TransferPlateCurveData [0.0 0.0 1.0 1.0] def\n" + expected), std::string::npos)
        << ppf().substr(0, 900);

    // The same file under any locale.
    const auto golden = std::filesystem::path(HALVORN_TEST_SOURCE_DIR) / "golden" / "converter-options.ppf";
    if (std::getenv("PLORVEX_WRITE_GOLDEN"))
        TestSupport::writeFile(golden, ppf());
    EXPECT_EQ(ppf(), TestSupport::readFile(golden));

    // Values without text (a measure without units, a truth value) are left out, so the file runs.
    EXPECT_EQ(ppf().find("/V "), std::string::npos);
    EXPECT_EQ(ppf().find("/X "), std::string::npos);
    EXPECT_EQ(PlorvexTest::checkPpf(target, {a}), "");

    converter().SetOptionalParameters(0, XJ_TDict());
    create();
    EXPECT_EQ(ppf().find("/A -7"), std::string::npos);

    XJ_TDict badUnits;
    auto bad = std::make_shared<XJ_TDict>();
    bad->set("value", std::make_shared<XJ_TDouble>(1.0));
    bad->set("units", std::make_shared<XJ_TDouble>(2.0));
    badUnits.set("A", std::make_shared<XJ_TString>("first"));
    badUnits.set("B", bad);
    EXPECT_EQ(messageOf([&] { converter().SetOptionalParameters(0, badUnits); }),
              "Problems reading optional input parameters");
}

TEST_F(Converter, CompressionAndEncodingSettings)
{
    const std::string a = tiff("a.tif", PlorvexTest::patternImage(8, 4, 1));
    converter().AddSheet(texts({"Black"}), urls({a}), {}, {});
    converter().SetRequiredParameters(0, required("J", ""));
    struct Case {
        std::function<void()> set;
        std::string compression, encoding;
    };
    const Case cases[] = {
        {[] {}, "RunLengthDecode", "ASCII85Decode"},
        {[&] { converter().SetCompression(static_cast<PlorvexConverter::CIP3Compression>(0)); }, "None", "ASCII85Decode"},
        {[&] { converter().SetCompression(static_cast<PlorvexConverter::CIP3Compression>(5)); }, "RunLengthDecode",
         "ASCII85Decode"},
        {[&] { converter().SetEncoding(static_cast<PlorvexConverter::CIP3Encoding>(0)); }, "RunLengthDecode", "Binary"},
        {[&] { converter().SetEncoding(static_cast<PlorvexConverter::CIP3Encoding>(1)); }, "RunLengthDecode",
         "ASCIIHexDecode"},
        {[&] { converter().SetEncoding(static_cast<PlorvexConverter::CIP3Encoding>(7)); }, "RunLengthDecode",
         "ASCII85Decode"},
    };
    for (const Case& c : cases) {
        c.set();
        create();
        EXPECT_NE(ppf().find("/CIP3PreviewImageCompression /" + c.compression + " def\n"), std::string::npos);
        EXPECT_NE(ppf().find("/CIP3PreviewImageEncoding /" + c.encoding + " def\n"), std::string::npos);
    }
}

TEST_F(Converter, ExtentAndFormatFromTheFirstSeparation)
{
    GrayImage big = PlorvexTest::patternImage(3000, 2000, 4);
    const std::string a = tiff("a.tif", big);
    converter().AddSheet(texts({"Black"}), urls({a}), {}, {});
    converter().SetRequiredParameters(0, required("J", ""));
    converter().SetCompression(PlorvexConverter::RunLength);
    converter().SetEncoding(PlorvexConverter::Binary);
    create();
    const std::string file = ppf();
    EXPECT_NE(file.find("/CIP3AdmPSExtent [ 10 inch 6.66667 inch ] def\n"), std::string::npos);
    EXPECT_NE(file.find("/CIP3PreviewImageWidth 3000 def\n/CIP3PreviewImageHeight 2000 def\n"), std::string::npos);
    EXPECT_NE(file.find("/CIP3PreviewImageResolution [300 300] def\n"), std::string::npos);
}

TEST_F(Converter, EverySeparationOfEveryKindReadsBack)
{
    GrayImage white = PlorvexTest::patternImage(21, 9, 5);
    white.minIsWhite = true;
    GrayImage small = PlorvexTest::patternImage(10, 6, 6);
    small.dpi = 150;
    const std::string a = tiff("a.tif", PlorvexTest::patternImage(16, 8, 7));
    const std::string b = tiff("b.tif", white);
    const std::string c = tiff("c.tif", small, true);
    converter().AddSheet(texts({"Cyan", "Magenta"}), urls({a, b}), texts({"Black"}), urls({c}));
    converter().AddSheet({}, {}, texts({"Spot (1)"}), urls({"file://" + c}));
    converter().SetRequiredParameters(0, required("Job", "One"));
    converter().SetRequiredParameters(1, required("Job", "Two"));
    std::vector<PlorvexTest::PpfFile> files;
    for (int encoding = 0; encoding < 3; ++encoding) {
        for (int compression = 0; compression < 2; ++compression) {
            converter().SetEncoding(static_cast<PlorvexConverter::CIP3Encoding>(encoding));
            converter().SetCompression(static_cast<PlorvexConverter::CIP3Compression>(compression));
            target = dir / ("e" + std::to_string(encoding) + "c" + std::to_string(compression) + ".ppf");
            create();
            files.push_back({target, {a, b, c, c}});
        }
    }
    EXPECT_EQ(PlorvexTest::checkPpfs(files), "");
    // The extent is the first separation's.
    EXPECT_NE(ppf().find("/CIP3AdmPSExtent [ 0.0533333 inch 0.0266667 inch ] def\n"), std::string::npos);
    EXPECT_NE(ppf().find("/CIP3AdmPSExtent [ 0.0666667 inch 0.04 inch ] def\n"), std::string::npos);
}

TEST_F(Converter, TargetFolders)
{
    const std::string a = tiff("a.tif", PlorvexTest::patternImage(8, 4, 1));
    converter().AddSheet(texts({"Black"}), urls({a}), {}, {});
    converter().SetRequiredParameters(0, required("J", ""));
    target = dir / "new" / "deeper" / "job.ppf";
    create();
    EXPECT_EQ(PlorvexTest::checkPpf(target, {a}), "");
    TestSupport::writeFile(dir / "plain", "x");
    target = dir / "plain" / "job.ppf";
    EXPECT_EQ(messageOf([&] { create(); }),
              "Could not open CIP3 file " + target.string() + ": " + std::strerror(ENOTDIR));
    EXPECT_EQ(TestSupport::readFile(dir / "plain"), "x");
}

// The converter writes under the shared temporary name of whole-file writes
// (<target>.tmp<pid>-<serial>-<nonce>@<host>), so a run clears what a killed run of this host
// left beside the target, and keeps the temporary file of a writer that still runs.
TEST_F(Converter, RunClearsTheTemporaryFileOfAKilledRun)
{
    const std::string here = TestSupport::HostInTemporaryNames();
    const std::string gone = std::to_string(TestSupport::EndedProcessId());
    const auto left = dir / ("job.ppf.tmp" + gone + "-0-1@" + here);
    const auto working = dir / ("job.ppf.tmp" + std::to_string(::getpid()) + "-0-2@" + here);
    TestSupport::writeFile(left, "half");
    TestSupport::writeFile(working, "half");
    const std::string a = tiff("a.tif", PlorvexTest::patternImage(8, 4, 1));
    converter().AddSheet(texts({"Black"}), urls({a}), {}, {});
    converter().SetRequiredParameters(0, required("J", ""));
    create();
    EXPECT_EQ(PlorvexTest::checkPpf(target, {a}), "");
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(working));
}

// Links planted at the names the temporary creator takes next for the CIP3 file are passed over
// by the run: the file is written whole under its own name, nothing outside changes.
TEST_F(Converter, PlantedTemporaryNamesAreNotFollowed)
{
    const std::string a = tiff("a.tif", PlorvexTest::patternImage(8, 4, 1));
    std::filesystem::create_directory(dir / "shared");
    target = dir / "shared" / "job.ppf";
    converter().AddSheet(texts({"Black"}), urls({a}), {}, {});
    converter().SetRequiredParameters(0, required("J", ""));
    EXPECT_EQ(TestSupport::PlantedNamesLeaveTheSaveWhole(
                  target,
                  [&] {
                      create();
                      return true;
                  },
                  [&](const std::string&) { return PlorvexTest::checkPpf(target, {a}).empty(); }),
              "");
}

TEST_F(Converter, FailedRunsKeepTheOldTarget)
{
    const std::string a = tiff("a.tif", PlorvexTest::patternImage(8, 4, 1));
    const std::string rgb = (dir / "rgb.tif").string();
    {
        TIFF* t = TIFFOpen(rgb.c_str(), "w");
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 4);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_XRESOLUTION, 72.0f);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, 72.0f);
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        unsigned char row[12] = {};
        TIFFWriteScanline(t, row, 0, 0);
        TIFFWriteScanline(t, row, 1, 0);
        TIFFClose(t);
    }
    const std::string longPath = (dir / std::string(1100, 'x')).string();
    struct Case {
        std::string name;
        std::function<void(PlorvexConverter&)> sheets;
        std::string message;
    };
    const Case cases[] = {
        {"missing TIFF", [&](PlorvexConverter& c) { c.AddSheet(texts({"K"}), urls({a}), texts({"K"}),
                                                               urls({(dir / "none.tif").string()})); },
         "Problem converting TIFF files to CIP3"},
        {"not gray", [&](PlorvexConverter& c) { c.AddSheet(texts({"K"}), urls({rgb}), {}, {}); },
         "Problem converting TIFF files to CIP3"},
        {"path too long", [&](PlorvexConverter& c) { c.AddSheet(texts({"K"}), urls({longPath}), {}, {}); },
         "Problem converting TIFF files to CIP3"},
        {"sheet without files", [&](PlorvexConverter& c) {
             try {
                 c.AddSheet({}, {}, {}, {});
             } catch (const XJ_ECIP3Exception&) {
             }
         }, "Problem converting TIFF files to CIP3"},
        {"two sheets, one unnamed", [&](PlorvexConverter& c) {
             c.AddSheet(texts({"K"}), urls({a}), {}, {});
             c.AddSheet(texts({"K"}), urls({a}), {}, {});
             c.SetRequiredParameters(1, required("J", "named"));
         }, "Invalid sheet parameters"},
    };
    for (const Case& c : cases) {
        TestSupport::writeFile(target, "old");
        renew();
        c.sheets(converter());
        converter().SetRequiredParameters(0, required("J", ""));
        EXPECT_EQ(messageOf([&] { create(); }), c.message) << c.name;
        EXPECT_EQ(ppf(), "old") << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3) << c.name;
    }
}

// A named pipe given as a separation fails the run at once, as a missing file does.
TEST_F(Converter, ANamedPipeAsASeparationFailsAtOnce)
{
    const std::string a = tiff("a.tif", PlorvexTest::patternImage(8, 4, 1));
    const std::filesystem::path pipe = dir / "pipe.tif";
    ASSERT_TRUE(TestSupport::makeNamedPipe(pipe));
    for (const bool back : {false, true}) {
        TestSupport::writeFile(target, "old");
        renew();
        if (back)
            converter().AddSheet(texts({"K"}), urls({a}), texts({"K"}), urls({pipe.string()}));
        else
            converter().AddSheet(texts({"K"}), urls({pipe.string()}), {}, {});
        converter().SetRequiredParameters(0, required("J", ""));
        std::string message;
        EXPECT_TRUE(TestSupport::returnsWithin(pipe, [&] { message = messageOf([&] { create(); }); }))
            << "the converter waits on the separation";
        EXPECT_EQ(message, "Problem converting TIFF files to CIP3");
        EXPECT_EQ(ppf(), "old");
    }
}

namespace {

// An 8-bit gray TIFF in one strip: the image's own pixels coded by libtiff, or, when raw is
// given, those bytes as the whole strip whatever size the image declares.
void writeOneStrip(const std::filesystem::path& path, const GrayImage& image, std::uint16_t compression,
                   const std::string* raw = nullptr)
{
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(image.height));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0f);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0f);
    if (raw) {
        EXPECT_EQ(TIFFWriteRawStrip(t, 0, const_cast<char*>(raw->data()), static_cast<tmsize_t>(raw->size())),
                  static_cast<tmsize_t>(raw->size()));
    } else {
        std::vector<unsigned char> pixels = image.pixels;
        EXPECT_GE(TIFFWriteEncodedStrip(t, 0, pixels.data(), static_cast<tmsize_t>(pixels.size())), 0);
    }
    TIFFClose(t);
}

} // namespace

TEST_F(Converter, SeparationsWithoutTheDataTheirSizeDeclaresAreRefusedAtOnce)
{
    GrayImage huge;
    struct Case {
        std::string name;
        int width, height;
        std::uint16_t compression;
        std::string strip;
    };
    // Each strip holds a handful of bytes; its image declares hundreds of megabytes.
    const Case cases[] = {
        {"uncompressed, wide", 0x30000000, 1, COMPRESSION_NONE, std::string(60, 'x')},
        {"uncompressed, long", 64, 4000000, COMPRESSION_NONE, std::string(64, 'x')},
        {"PackBits", 30000, 30000, COMPRESSION_PACKBITS, std::string("\x81\x00", 2)},
        {"LZW", 30000, 30000, COMPRESSION_LZW, std::string("\x80\x00\x00\x40\x10", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        huge.width = c.width;
        huge.height = c.height;
        const std::string corrupt = (dir / "corrupt.tif").string();
        writeOneStrip(corrupt, huge, c.compression, &c.strip);
        ASSERT_LT(std::filesystem::file_size(corrupt), 1000u);
        TestSupport::writeFile(target, "old");
        renew();
        converter().AddSheet(texts({"Black"}), urls({corrupt}), {}, {});
        converter().SetRequiredParameters(0, required("J", ""));
        // Refused before any line is read or any line buffer made: no time or memory grows
        // with the declared size (zero-filling the PackBits one took tens of seconds).
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(messageOf([&] { create(); }), "Problem converting TIFF files to CIP3");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        // Compared as a truth value: a file converted from the declared size would be huge.
        EXPECT_TRUE(ppf() == "old") << "the target was replaced";

        // The same kind of file holding the data its size declares converts.
        const std::string valid = (dir / "valid.tif").string();
        writeOneStrip(valid, PlorvexTest::patternImage(64, 48, 9), c.compression);
        renew();
        converter().AddSheet(texts({"Black"}), urls({valid}), {}, {});
        converter().SetRequiredParameters(0, required("J", ""));
        create();
        EXPECT_EQ(PlorvexTest::checkPpf(target, {valid}), "");
    }
}

TEST_F(Converter, CorruptCompressedDataFailsTheRun)
{
    // An 8 x 2 LZW strip whose first line decodes and whose second holds a code beyond the
    // string table (codes 256, 10 ... 80, 11, 400, 12, 13, 257 of 9 bits).
    const std::string strip("\x80\x02\x82\x81\xE1\x40\xC8\x78\x46\x28\x02\xF2\x00\xC0\x6C\x04", 16);
    GrayImage image;
    image.width = 8;
    image.height = 2;
    const std::string corrupt = (dir / "corrupt.tif").string();
    writeOneStrip(corrupt, image, COMPRESSION_LZW, &strip);
    TestSupport::writeFile(target, "old");
    converter().AddSheet(texts({"Black"}), urls({corrupt}), {}, {});
    converter().SetRequiredParameters(0, required("J", ""));
    EXPECT_EQ(messageOf([&] { create(); }), "Problem converting TIFF files to CIP3");
    EXPECT_EQ(ppf(), "old");
}

TEST_F(Converter, PixelsThatAreNotSquareKeepTheirResolutions)
{
    struct Case {
        double x, y;
    } cases[] = {{300, 150}, {150, 300}, {2400, 2540}, {300, 300}};
    for (const Case& c : cases) {
        GrayImage image = PlorvexTest::patternImage(1237, 311, 5);
        image.dpi = c.x;
        image.yDpi = c.y;
        const std::string a = tiff("a.tif", image);
        renew();
        converter().AddSheet(texts({"Black"}), urls({a}), {}, {});
        converter().SetRequiredParameters(0, required("J", ""));
        create();
        char extent[128];
        {
            // The file's numbers have a point whatever the process locale is.
            const TestSupport::CLocaleScope cLocale;
            std::snprintf(extent, sizeof extent, "/CIP3AdmPSExtent [ %g inch %g inch ] def\n", 1237 / c.x, 311 / c.y);
        }
        EXPECT_NE(ppf().find(extent), std::string::npos) << extent;
        EXPECT_EQ(PlorvexTest::checkPpf(target, {a}), "") << c.x << " x " << c.y;
    }
}

TEST_F(Converter, OneConverterAtATime)
{
    try {
        PlorvexConverter second;
        ADD_FAILURE();
    } catch (const RasterOutput::Exception& e) {
        EXPECT_STREQ(e.GetDescription(), "CIP3Painter painter identifier already registered");
    }
    renew();
    EXPECT_EQ(converter().GetNumSheets(), 0u);
}

TEST(CIP3Exception, ThrowSiteDynamicInfoAndPacking)
{
    PlorvexConverter converter;
    try {
        converter.SetRequiredParameters(0, XJ_TDict());
        ADD_FAILURE();
    } catch (const XJ_IThrowable& thrown) {
        const auto& e = dynamic_cast<const XJ_ECIP3Exception&>(thrown);
        EXPECT_EQ(e.XJ_Message().value(), "Sheet index out of bounds");
        EXPECT_NE(e.XJ_ExceptionFile().find("PlorvexConverter.cpp"), std::string::npos);
        EXPECT_GT(e.XJ_ExceptionLine(), 0);

        EXPECT_EQ(e.XJ_DynamicInfo("XJ_ECIP3Exception"), static_cast<const void*>(&e));
        EXPECT_EQ(e.XJ_DynamicInfo("XJ_EException"), static_cast<const void*>(static_cast<const XJ_EException*>(&e)));
        const auto* classObject = static_cast<const XJ_TClass*>(e.XJ_DynamicInfo());
        EXPECT_EQ(classObject->ClassName(), "XJ_ECIP3Exception");
        EXPECT_EQ(classObject->Superclass(), XJ_EException::XJ_ClassObject());
        EXPECT_EQ(classObject, XJ_ECIP3Exception::XJ_ClassObject());

        XJ_TPacker packer;
        e.XJ_Pack(packer);
        ASSERT_GE(packer.Items().size(), 3u);
        EXPECT_EQ(packer.Items().front().kind, XJ_TPacker::Item::OpenSection);
        EXPECT_EQ(packer.Items().front().name, "XJ_EException");
        EXPECT_EQ(packer.Items().back().kind, XJ_TPacker::Item::CloseSection);
        EXPECT_EQ(packer.Items().back().name, "XJ_EException");
        XJ_TUnpacker unpacker(packer);
        XJ_ECIP3Exception copy;
        copy.XJ_Unpack(unpacker);
        EXPECT_TRUE(copy.XJ_IsIdent(e));
        std::ostringstream printed;
        copy.PrintOn(printed);
        EXPECT_NE(printed.str().find("Sheet index out of bounds"), std::string::npos);
        std::unique_ptr<XJ_IPackable> packed(e.XJ_Copy());
        EXPECT_TRUE(packed->XJ_IsIdent(e));
    }
    const XJ_ECIP3Exception plain{XJ_TString("x")};
    EXPECT_THROW(plain.XJ_Throw(), XJ_IPrintable);
}

} // namespace
