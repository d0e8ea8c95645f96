// The CIP3 painter: golden files for every encoding and compression, read back by the
// independent reader, and the painter's edge cases.
#include <Plorvex/CIP3Painter.h>
#include <Plorvex/CIP3PainterException.h>
#include <Plorvex/ParameterDispatcher.h>
#include <Plorvex/RasterOutputException.h>

#include <Fylgrin/Fylgrin.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "PpfChecker.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <functional>

using namespace RasterOutput;
using PlorvexTest::GrayImage;

namespace {

struct PainterParameters : ClientParameterExtractor {
    std::string path;
    std::uint32_t sheets = 1;
    int compression = 0;
    int encoding = 0;
};

void applyParameters(Processor& processor, ClientParameterExtractor& extractor)
{
    auto& painter = dynamic_cast<CIP3Painter&>(processor);
    auto& parameters = dynamic_cast<PainterParameters&>(extractor);
    painter.SetOutputPath(Fylgrin::toUtf16(parameters.path));
    painter.SetSheetCount(parameters.sheets);
    painter.SetCompression(parameters.compression);
    painter.SetEncoding(parameters.encoding);
}

class Painter : public ::testing::Test {
protected:
    void SetUp() override { GetParameterDispatcher().Add<CIP3Painter, PainterParameters>(applyParameters); }
    void TearDown() override { GetParameterDispatcher().Remove<CIP3Painter, PainterParameters>(); }

    void start(CIP3Painter& painter, std::uint32_t sheets, int compression = 0, int encoding = 0)
    {
        PainterParameters parameters;
        parameters.path = target.string();
        parameters.sheets = sheets;
        parameters.compression = compression;
        parameters.encoding = encoding;
        painter.Initialize(RasterFormat(), parameters);
    }

    // One separation of the image; its lines are the image's bytes.
    static void separation(CIP3Painter& painter, const GrayImage& image)
    {
        RasterFormat format;
        format.width = image.width;
        format.height = image.height;
        format.xResolution = format.yResolution = image.dpi;
        format.bitsPerComponent = 8;
        format.planar = 1;
        painter.SetFormat(format);
        painter.BeginSeparation();
        std::vector<unsigned char> line(static_cast<std::size_t>(image.width));
        ScanLineRef ref;
        ref.SetFormat(1, 1, 8, image.width);
        ref.Reset(static_cast<std::uint32_t>(line.size()), 0);
        ref.SetPlane(0, DataRef(line.data(), line.data() + line.size()));
        for (int y = 0; y < image.height; ++y) {
            std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width, image.width, line.begin());
            painter.ProcessScanLine(ref);
        }
        painter.EndSeparation();
    }

    static CIP3SheetParameters sheet(const std::string& name)
    {
        CIP3SheetParameters s;
        s.jobName = "Job (1) \\ final";
        s.sheetName = name;
        s.extentUnits = 2;
        s.extentWidth = 10.0;
        s.extentHeight = 20.0 / 3.0;
        return s;
    }

    static CIP3SurfaceParameters surface(std::uint32_t side, std::vector<std::string> names)
    {
        CIP3SurfaceParameters s;
        s.side = side;
        s.separationNames = std::move(names);
        return s;
    }

    // The TIFF whose lightness the preview of image must show: the inverse of the line bytes.
    std::string tiffFor(const GrayImage& image, const std::string& name)
    {
        GrayImage light = image;
        for (unsigned char& v : light.pixels)
            v = static_cast<unsigned char>(255 - v);
        const auto path = dir / name;
        PlorvexTest::writeTiff(path, light);
        return path.string();
    }

    std::string text() const { return TestSupport::readFile(target); }

    // Two sheets, the first with two sides: the file of the golden tests.
    void paintGoldenSheets(CIP3Painter& painter, int compression, int encoding, const GrayImage& a,
                           const GrayImage& b, const GrayImage& c)
    {
        start(painter, 2, compression, encoding);
        CIP3SheetParameters first = sheet("Sheet (a)\\1");
        first.optionalParameters = {{"CIP3AdmArtist", "(Halvorn)"}, {"CIP3AdmCopyRight", "(c)"}};
        painter.BeginSheet(first);
        painter.BeginSurface(surface(0, {"Cyan", "Magenta)"}));
        separation(painter, a);
        separation(painter, b);
        painter.EndSurface();
        painter.BeginSurface(surface(1, {"Black\\"}));
        separation(painter, c);
        painter.EndSurface();
        painter.EndSheet();
        painter.BeginSheet(sheet("Second"));
        painter.BeginSurface(surface(0, {"Yellow"}));
        separation(painter, b);
        painter.EndSurface();
        painter.EndSheet();
        painter.Finish();
    }

    static std::filesystem::path golden(const std::string& name)
    {
        return std::filesystem::path(HALVORN_TEST_SOURCE_DIR) / "golden" / name;
    }

    TestSupport::TempDir dir;
    std::filesystem::path target = dir / "out.ppf";
};

TEST_F(Painter, GoldensForEveryEncodingAndCompressionReadBackIndependently)
{
    const GrayImage a = PlorvexTest::patternImage(13, 5, 1), b = PlorvexTest::patternImage(7, 3, 2),
                    c = PlorvexTest::patternImage(9, 4, 3);
    const std::vector<std::string> tiffs = {tiffFor(a, "a.tif"), tiffFor(b, "b.tif"), tiffFor(c, "c.tif"),
                                            tiffFor(b, "b.tif")};
    std::vector<PlorvexTest::PpfFile> files;
    for (int encoding = 0; encoding < 3; ++encoding) {
        for (int compression = 0; compression < 2; ++compression) {
            const std::string name =
                "painter-e" + std::to_string(encoding) + "-c" + std::to_string(compression) + ".ppf";
            target = dir / name;
            CIP3Painter painter;
            paintGoldenSheets(painter, compression, encoding, a, b, c);
            if (std::getenv("PLORVEX_WRITE_GOLDEN"))
                TestSupport::writeFile(golden(name), text());
            EXPECT_EQ(text(), TestSupport::readFile(golden(name))) << name;
            EXPECT_NE(text().find("/CIP3AdmJobName (Job \\(1\\) \\\\ final) def\n"), std::string::npos);
            EXPECT_NE(text().find("/CIP3AdmSeparationNames [ (Cyan) (Magenta\\)) ] def\n"), std::string::npos);
            files.push_back({target, tiffs});
        }
    }
    EXPECT_EQ(PlorvexTest::checkPpfs(files), "");
}

// A painter whose buffer grows by chunks of a given size.
class ChunkedPainter : public CIP3Painter {
public:
    explicit ChunkedPainter(std::size_t chunkSize) { SetBufferChunkSize(chunkSize); }
};

// Writes that cross chunk boundaries, a directory rewritten over several chunks: the same bytes.
TEST_F(Painter, SmallBufferChunksWriteTheGoldenBytes)
{
    GetParameterDispatcher().Add<ChunkedPainter, PainterParameters>(applyParameters);
    struct Unregister {
        ~Unregister() { GetParameterDispatcher().Remove<ChunkedPainter, PainterParameters>(); }
    } unregister;
    const GrayImage a = PlorvexTest::patternImage(13, 5, 1), b = PlorvexTest::patternImage(7, 3, 2),
                    c = PlorvexTest::patternImage(9, 4, 3);
    for (const std::size_t chunkSize : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{255},
                                        std::size_t{256}, std::size_t{1000}}) {
        for (const auto& [encoding, compression] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 0}}) {
            const std::string name =
                "painter-e" + std::to_string(encoding) + "-c" + std::to_string(compression) + ".ppf";
            ChunkedPainter painter(chunkSize);
            paintGoldenSheets(painter, compression, encoding, a, b, c);
            EXPECT_EQ(text(), TestSupport::readFile(golden(name))) << name << " in chunks of " << chunkSize;
        }
    }
}

TEST_F(Painter, OneSheetHasNoDirectoryAndMayBeUnnamed)
{
    CIP3Painter painter;
    start(painter, 1);
    painter.BeginSheet(sheet(""));
    painter.EndSheet();
    painter.Finish();
    const std::string ppf = text();
    EXPECT_EQ(ppf.find("%!PS-Adobe-3.0\n%%CIP3-File Version 3.0\n%\xE2\xE3\xCF\xD3\n\nCIP3BeginSheet\n"), 0u);
    EXPECT_EQ(ppf.find("CIP3AdmSheetName"), std::string::npos);
    EXPECT_EQ(ppf.find("PPFDirectory"), std::string::npos);
    EXPECT_NE(ppf.find("/CIP3AdmPSExtent [ 10 inch 6.66667 inch ] def\n"), std::string::npos);
}

TEST_F(Painter, AnUnwrittenSheetKeepsItsPlaceholderEntry)
{
    CIP3Painter painter;
    start(painter, 2);
    painter.BeginSheet(sheet("Only"));
    painter.EndSheet();
    painter.Finish();
    const std::string placeholder = "0000000000 0000000000 ()" + std::string(214, ' ') + " CIP3PPFDirEntry \n";
    EXPECT_NE(text().find(placeholder), std::string::npos);
    EXPECT_EQ(PlorvexTest::checkPpf(target, {}), "");
}

TEST_F(Painter, SheetNameLimitCountsTheEscapedName)
{
    struct Case {
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {std::string(214, 'n'), true},
        {std::string(215, 'n'), false},
        {std::string(212, 'n') + ")", true},   // 214 bytes escaped
        {std::string(213, 'n') + "\\", false}, // 215 bytes escaped
    };
    for (const Case& c : cases) {
        CIP3Painter painter;
        start(painter, 2);
        if (!c.accepted) {
            try {
                painter.BeginSheet(sheet(c.name));
                ADD_FAILURE() << c.name.size();
            } catch (const CIP3PainterException& e) {
                EXPECT_EQ(e.GetCode(), 3);
                EXPECT_STREQ(e.GetDescription(), "Invalid sheet parameters");
            }
            continue;
        }
        painter.BeginSheet(sheet(c.name));
        painter.EndSheet();
        painter.Finish();
        EXPECT_EQ(PlorvexTest::checkPpf(target, {}), "") << c.name.size();
    }
}

TEST_F(Painter, InvalidSheetsAndSurfaces)
{
    struct Case {
        std::function<void(CIP3SheetParameters&)> change;
        std::uint32_t sheets;
    };
    const Case cases[] = {
        {[](CIP3SheetParameters& s) { s.extentWidth = 0.0; }, 1},
        {[](CIP3SheetParameters& s) { s.extentHeight = -1.0; }, 1},
        {[](CIP3SheetParameters& s) { s.jobName.clear(); }, 1},
        {[](CIP3SheetParameters& s) { s.sheetName.clear(); }, 2},
    };
    for (const Case& c : cases) {
        CIP3Painter painter;
        start(painter, c.sheets);
        CIP3SheetParameters s = sheet("S");
        c.change(s);
        EXPECT_THROW(painter.BeginSheet(s), CIP3PainterException);
    }
    CIP3Painter painter;
    start(painter, 1);
    painter.BeginSheet(sheet("S"));
    try {
        painter.BeginSurface(surface(0, {}));
        ADD_FAILURE();
    } catch (const CIP3PainterException& e) {
        EXPECT_EQ(e.GetCode(), 4);
        EXPECT_STREQ(e.GetSourceModule(), "CIP3Painter");
    }
    painter.EndSheet();
    try {
        painter.BeginSheet(sheet("S"));
        ADD_FAILURE();
    } catch (const CIP3PainterException& e) {
        EXPECT_EQ(e.GetCode(), 2);
        EXPECT_STREQ(e.GetDescription(), "More sheets than expected in CIP3 document");
    }
}

TEST_F(Painter, OptionalParametersAndTheExtentKey)
{
    struct Case {
        CIP3ParameterMap options;
        std::string expected;
    };
    const Case cases[] = {
        {{{"CIP3AdmPSExtent", "[ 100 200 ]"}, {"B", "1"}},
         "/CIP3AdmPSExtent [ 100 200 ] def\n/CIP3TransferFilmCurveData [0.0 0.0 1.0 1.0] def\n"
         "/CIP3TransferPlateCurveData [0.0 0.0 1.0 1.0] def\n/B 1 def\n\n"},
        {{{"CIP3AdmPSExtent", ""}},
         "/CIP3AdmPSExtent [ 10 inch 6.66667 inch ] def\n/CIP3TransferFilmCurveData [0.0 0.0 1.0 1.0] def\n"
         "/CIP3TransferPlateCurveData [0.0 0.0 1.0 1.0] def\n\n"},
        {{{"B", "b"}, {"A", "a"}, {"AB", "ab"}},
         "/CIP3AdmPSExtent [ 10 inch 6.66667 inch ] def\n/CIP3TransferFilmCurveData [0.0 0.0 1.0 1.0] def\n"
         "/CIP3TransferPlateCurveData [0.0 0.0 1.0 1.0] def\n/A a def\n/AB ab def\n/B b def\n\n"},
    };
    for (const Case& c : cases) {
        CIP3Painter painter;
        start(painter, 1);
        CIP3SheetParameters s = sheet("S");
        s.optionalParameters = c.options;
        painter.BeginSheet(s);
        painter.EndSheet();
        painter.Finish();
        const std::string ppf = text();
        const std::size_t at = ppf.find("/CIP3AdmPSExtent");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(ppf.substr(at, c.expected.size()), c.expected);
    }
}

// The preview data of a one-separation file: from after "CIP3PreviewImage " to the end mark.
std::string previewData(const std::string& ppf)
{
    const std::size_t start = ppf.find("CIP3PreviewImage ") + 17;
    return ppf.substr(start, ppf.find("\nCIP3EndSeparation") - start);
}

std::string paintOne(Painter* fixture, CIP3Painter& painter, const GrayImage& image)
{
    (void)fixture;
    painter.BeginSheet(CIP3SheetParameters{"J", "", 0, 1.0, 1.0, {}});
    CIP3SurfaceParameters s;
    s.separationNames = {"K"};
    painter.BeginSurface(s);
    return {};
}

TEST_F(Painter, PreviewDataPerEncoding)
{
    GrayImage image;
    image.width = 3;
    image.height = 2;
    image.pixels = {255, 255, 255, 0, 1, 2};
    struct Case {
        int encoding, compression;
        std::string data;
    };
    const Case cases[] = {
        {0, 0, std::string("\0\0\0\xFF\xFE\xFD", 6)},
        {1, 1, "\nfe00\n02fffefd80>"},
        {2, 0, "\n\n!!!$!rqu~>"},
    };
    for (const Case& c : cases) {
        CIP3Painter painter;
        start(painter, 1, c.compression, c.encoding);
        paintOne(this, painter, image);
        separation(painter, image);
        painter.EndSurface();
        painter.EndSheet();
        painter.Finish();
        EXPECT_EQ(previewData(text()), c.data) << c.encoding << " " << c.compression;
    }
    GrayImage white;
    white.width = 4;
    white.height = 1;
    white.pixels = {255, 255, 255, 255};
    CIP3Painter painter;
    start(painter, 1, 0, 2);
    paintOne(this, painter, white);
    separation(painter, white);
    painter.EndSurface();
    painter.EndSheet();
    painter.Finish();
    EXPECT_EQ(previewData(text()), "\nz~>");
}

TEST_F(Painter, LinesItCannotTake)
{
    CIP3Painter painter;
    start(painter, 1);
    paintOne(this, painter, GrayImage());
    RasterFormat format;
    format.width = 4;
    format.height = 1;
    format.bitsPerComponent = 8;
    format.planar = 0;
    painter.SetFormat(format);
    try {
        painter.BeginSeparation();
        ADD_FAILURE();
    } catch (const CIP3PainterException& e) {
        EXPECT_EQ(e.GetCode(), 5);
        EXPECT_STREQ(e.GetDescription(), "CIP3 painter expects 8 bit planar data");
    }
    format.planar = 1;
    painter.SetFormat(format);
    painter.BeginSeparation();
    std::vector<unsigned char> bytes(4);
    const ScanLineRef interleaved(1, 0, 8, {DataRef(bytes.data(), bytes.data() + 4)}, 0, 0, 4, 0);
    try {
        painter.ProcessScanLine(interleaved);
        ADD_FAILURE();
    } catch (const CIP3PainterException& e) {
        EXPECT_EQ(e.GetCode(), 5);
        EXPECT_STREQ(e.GetDescription(), "Interleaved data not supported");
    }
    const ScanLineRef oneBit(1, 1, 1, {DataRef(bytes.data(), bytes.data() + 4)}, 0, 0, 32, 0);
    try {
        painter.ProcessScanLine(oneBit);
        ADD_FAILURE();
    } catch (const RasterOutput::Exception& e) {
        EXPECT_STREQ(e.GetDescription(), "1 bit data is not supported by this painter process");
    }
    // The caller's line is only read.
    bytes = {1, 2, 3, 4};
    const ScanLineRef line(1, 1, 8, {DataRef(bytes.data(), bytes.data() + 4)}, 0, 0, 4, 0);
    painter.ProcessScanLine(line);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 2, 3, 4}));
}

TEST_F(Painter, InitialisationAndOpening)
{
    CIP3Painter painter;
    start(painter, 1);
    try {
        start(painter, 1);
        ADD_FAILURE();
    } catch (const CIP3PainterException& e) {
        EXPECT_EQ(e.GetCode(), 1);
        EXPECT_STREQ(e.GetDescription(), "InitializePainter called with file still open");
    }

    CIP3Painter other;
    const auto wanted = target;
    target = dir / "missing" / "out.ppf";
    try {
        start(other, 1);
        ADD_FAILURE();
    } catch (const CIP3PainterException& e) {
        EXPECT_EQ(e.GetCode(), 0);
        EXPECT_EQ(std::string(e.GetDescription()),
                  "Could not open CIP3 file " + target.string() + ": " + std::strerror(ENOENT));
    }
    std::filesystem::create_directory(dir / "missing");
    start(other, 1);
    other.BeginSheet(sheet("S"));
    other.EndSheet();
    other.Finish();
    EXPECT_TRUE(std::filesystem::exists(target));
    target = wanted;
}

TEST_F(Painter, AFailedRunLeavesTheOldTarget)
{
    TestSupport::writeFile(target, "old");
    {
        CIP3Painter painter;
        start(painter, 1);
        painter.BeginSheet(sheet("S"));
    }
    EXPECT_EQ(text(), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // A target that cannot be replaced (a folder): the write fails at the end, code 6.
    target = dir / "folder";
    std::filesystem::create_directory(target);
    std::filesystem::create_directory(target / "inside");
    CIP3Painter painter;
    start(painter, 1);
    painter.BeginSheet(sheet("S"));
    painter.EndSheet();
    try {
        painter.Finish();
        ADD_FAILURE();
    } catch (const CIP3PainterException& e) {
        EXPECT_EQ(e.GetCode(), 6);
        EXPECT_EQ(std::string(e.GetDescription()),
                  "Could not write CIP3 file: " + std::string(std::strerror(EISDIR)) + " (" + target.string() + ")");
    }
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// A file the system stops writing (a file-size limit, as a full disk does): the failure says
// why and which file, the target stays as it was and no temporary file is left.
TEST_F(Painter, AWriteTheSystemStopsSaysWhyAndWhichFile)
{
    TestSupport::writeFile(target, "old");
    auto child = TestSupport::ChildProcess::fork([&](int fd) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        CIP3Painter painter;
        start(painter, 1);
        painter.BeginSheet(sheet("S"));
        painter.BeginSurface(surface(0, {"Black"}));
        separation(painter, PlorvexTest::patternImage(300, 300, 7)); // 90 000 bytes of preview
        painter.EndSurface();
        painter.EndSheet();
        try {
            painter.Finish();
        } catch (const CIP3PainterException& e) {
            TestSupport::ChildProcess::report(fd, std::to_string(e.GetCode()) + " " + e.GetDescription());
        }
        return 0;
    });
    EXPECT_EQ(child.readAll(),
              "6 Could not write CIP3 file: " + std::string(std::strerror(EFBIG)) + " (" + target.string() + ")\n");
    const TestSupport::ChildExit exit = child.wait();
    EXPECT_TRUE(exit.exited && exit.code == 0);
    EXPECT_EQ(text(), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A painter whose file positions start far on, as if the bytes before had been written.
class FarPainter : public CIP3Painter {
public:
    explicit FarPainter(std::uint64_t origin) { SetPositionOrigin(origin); }
};

// The offset and length fields of the directory lines.
std::vector<std::pair<std::uint64_t, std::uint64_t>> directoryFields(const std::string& ppf)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> fields;
    for (std::size_t at = ppf.find(" CIP3PPFDirEntry \n"); at != std::string::npos;
         at = ppf.find(" CIP3PPFDirEntry \n", at + 1)) {
        const std::string line = ppf.substr(at + 18 - 256, 256);
        fields.emplace_back(std::stoull(line.substr(0, 10)), std::stoull(line.substr(11, 10)));
    }
    return fields;
}

TEST_F(Painter, DirectoryPositionsBeyondThirtyTwoBitsAreRefused)
{
    GetParameterDispatcher().Add<FarPainter, PainterParameters>(applyParameters);
    struct Unregister {
        ~Unregister() { GetParameterDispatcher().Remove<FarPainter, PainterParameters>(); }
    } unregister;
    const std::uint64_t limit = 0xFFFFFFFFull;
    // Close below the limit: the fields hold the far positions exactly.
    {
        const std::uint64_t origin = limit - 8000;
        FarPainter painter(origin);
        start(painter, 2);
        for (const char* name : {"A", "B"}) {
            painter.BeginSheet(sheet(name));
            painter.EndSheet();
        }
        painter.Finish();
        const std::string ppf = text();
        const std::size_t first = ppf.find("CIP3BeginSheet\n"), second = ppf.find("CIP3BeginSheet\n", first + 1);
        const std::size_t end = ppf.find("%%CIP3EndOfFile");
        const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected = {
            {origin + first, second - first}, {origin + second, end - second}};
        EXPECT_EQ(directoryFields(ppf), expected);
    }
    // A sheet that starts past the limit (the first, the second) or ends past it fails the run;
    // the old target stays.
    for (const std::uint64_t before : {std::uint64_t{100}, std::uint64_t{700}, std::uint64_t{1000}}) {
        TestSupport::writeFile(target, "old");
        FarPainter painter(limit - before);
        std::string message;
        int code = -1;
        try {
            start(painter, 2);
            for (const char* name : {"A", "B"}) {
                painter.BeginSheet(sheet(name));
                painter.EndSheet();
            }
            painter.Finish();
        } catch (const CIP3PainterException& e) {
            message = e.GetDescription();
            code = e.GetCode();
        }
        EXPECT_EQ(message, "CIP3 file too large for its PPF directory") << before;
        EXPECT_EQ(code, 7) << before;
        EXPECT_EQ(text(), "old") << before;
    }
    // One sheet has no directory: its positions are never stored.
    FarPainter single(limit * 4);
    start(single, 1);
    single.BeginSheet(sheet(""));
    single.EndSheet();
    single.Finish();
    EXPECT_NE(text().find("CIP3EndSheet"), std::string::npos);
}

} // namespace
