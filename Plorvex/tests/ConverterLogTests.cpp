// Failed runs of the converter: the caller's message stays the general one, and the process
// error log says why, naming the file and the line the run was at.
#include <Plorvex/PlorvexConverter.h>
#include <Plorvex/XJ_ECIP3Exception.h>

#include <Scribbon/ErrorLogger.h>
#include <TestSupport/TempDir.h>

#include "PpfChecker.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using Plorvex::PlorvexConverter;

namespace {

const char kGeneral[] = "Problem converting TIFF files to CIP3";

class ErrorLines : public Scribbon::ErrorLogger {
public:
    explicit ErrorLines(std::vector<std::string>& errors) : m_errors(errors) {}

private:
    void infoPrintImpl(const std::string&) override {}
    void errorPrintImpl(const std::string& message) override { m_errors.push_back(message); }
    std::vector<std::string>& m_errors;
};

// The message of the XJ_ECIP3Exception the action throws.
std::string thrownBy(const std::function<void()>& action)
{
    try {
        action();
    } catch (const XJ_ECIP3Exception& e) {
        return e.XJ_Message().value();
    }
    return "no exception";
}

// One sheet of the given separations, uncompressed and binary: the PPF holds every pixel.
void convertSheet(const std::vector<std::string>& files, const std::string& target)
{
    PlorvexConverter converter;
    XJ_TArray names, paths;
    for (size_t i = 0; i < files.size(); ++i) {
        names.append(XJ_TAny::of(XJ_TString("Ink" + std::to_string(i))));
        paths.append(XJ_TAny::of(XJ_TURL(files[i])));
    }
    converter.AddSheet(names, paths, {}, {});
    XJ_TDict required;
    required.set("CIP3AdmJobName", std::make_shared<XJ_TString>("Log"));
    converter.SetRequiredParameters(0, required);
    converter.SetCompression(PlorvexConverter::None);
    converter.SetEncoding(PlorvexConverter::Binary);
    converter.CreateCIP3File(XJ_TURL(target));
}

class ConverterLog : public ::testing::Test {
protected:
    void SetUp() override { Scribbon::ErrorLogger::install(new ErrorLines(errors)); }
    void TearDown() override { Scribbon::ErrorLogger::install(nullptr); }
    std::vector<std::string> errors;
    TestSupport::TempDir dir;
};

// The lines libtiff reads of a file before it refuses one.
uint32_t linesLibtiffReads(const std::string& path)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (!tiff)
        return 0;
    uint32_t height = 0, y = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    std::vector<unsigned char> line(static_cast<size_t>(TIFFScanlineSize(tiff)));
    while (y < height && TIFFReadScanline(tiff, line.data(), y, 0) >= 0)
        ++y;
    TIFFClose(tiff);
    return y;
}

}  // namespace

TEST_F(ConverterLog, StripEndingEarlyFailsTheJobAndTheLogSaysWhere)
{
    // PackBits strips of 16 lines of 120 pixels; the third is written 20 bytes short.
    const std::string whole = (dir / "whole.tif").string();
    const std::string cut = (dir / "cut.tif").string();
    const PlorvexTest::GrayImage image = PlorvexTest::patternImage(120, 64, 3);
    PlorvexTest::writeTiff(whole, image);
    {
        TIFF* in = TIFFOpen(whole.c_str(), "r");
        TIFF* out = TIFFOpen(cut.c_str(), "w");
        ASSERT_TRUE(in && out);
        uint32_t width = 0, height = 0, rows = 0;
        TIFFGetField(in, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(in, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetField(in, TIFFTAG_ROWSPERSTRIP, &rows);
        TIFFSetField(out, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(out, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, rows);
        TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(out, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(out, TIFFTAG_XRESOLUTION, 300.0f);
        TIFFSetField(out, TIFFTAG_YRESOLUTION, 300.0f);
        TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
        std::vector<unsigned char> strip(static_cast<size_t>(TIFFStripSize(in)));
        std::vector<unsigned char> coded(strip.size() * 2 + 64);
        for (tstrip_t s = 0; s < TIFFNumberOfStrips(in); ++s) {
            const tmsize_t n = TIFFReadEncodedStrip(in, s, strip.data(), static_cast<tmsize_t>(strip.size()));
            ASSERT_GT(n, 0);
            // PackBits by hand: each line one literal run.
            size_t size = 0;
            for (tmsize_t at = 0; at < n; at += width) {
                coded[size++] = static_cast<unsigned char>(width - 1);
                std::copy_n(strip.begin() + at, width, coded.begin() + static_cast<long>(size));
                size += width;
            }
            if (s == 2)
                size -= 20;
            ASSERT_EQ(TIFFWriteRawStrip(out, s, coded.data(), static_cast<tmsize_t>(size)), static_cast<tmsize_t>(size));
        }
        TIFFClose(out);
        TIFFClose(in);
    }
    ASSERT_EQ(linesLibtiffReads(whole), 64u);
    const uint32_t read = linesLibtiffReads(cut);
    ASSERT_GE(read, 32u);
    ASSERT_LT(read, 48u) << "libtiff reads the cut file";

    const std::string target = (dir / "job.ppf").string();
    EXPECT_EQ(thrownBy([&] { convertSheet({whole, cut}, target); }), kGeneral);
    ASSERT_EQ(errors.size(), 1u);
    const std::string& line = errors.front();
    EXPECT_NE(line.find("CIP3 conversion to " + target + " failed at line "), std::string::npos) << line;
    EXPECT_NE(line.find(" of " + cut + ": Could not read intermediate tiff file (tiffexpd: Strip 2 of " + cut
                        + " ends within line "),
              std::string::npos)
        << line;

    // The whole file converts.
    errors.clear();
    EXPECT_EQ(thrownBy([&] { convertSheet({whole, whole}, target); }), "no exception");
    EXPECT_TRUE(errors.empty());
}

// A job whose PPF does not fit the address space left to a child process: its caller gets the
// general message, its log (the child's standard error) the cause and the place. The child is a
// fresh run of this test (the threadsafe death-test style), so that the address space which the
// process's earlier tests leave reserved (freed heap, the arenas of ended threads) cannot hold
// the job.
TEST_F(ConverterLog, OutOfMemoryNamesTheFileAndTheLine)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int width = 4000, height = 4000;
    PlorvexTest::GrayImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, 0);
    for (size_t i = 0; i < image.pixels.size(); i += 7)
        image.pixels[i] = static_cast<unsigned char>(i * 13);
    const std::string file = (dir / "plate.tif").string();
    PlorvexTest::writeTiff(file, image, true);
    image.pixels.clear();
    image.pixels.shrink_to_fit();
    const std::string target = (dir / "job.ppf").string();

    const auto convertWithin48MiB = [&] {
        // 48 MiB more than the child holds: the four separations' 64 MB of text do not fit.
        std::ifstream status("/proc/self/status");
        std::string word;
        unsigned long long sizeKb = 0;
        while (status >> word)
            if (word == "VmSize:" && status >> sizeKb)
                break;
        const rlim_t limit = static_cast<rlim_t>((sizeKb + 48 * 1024) * 1024);
        const rlimit bound{limit, limit};
        if (sizeKb == 0 || setrlimit(RLIMIT_AS, &bound) != 0)
            _exit(3);
        const std::string message = thrownBy([&] { convertSheet({file, file, file, file}, target); });
        Scribbon::ErrorLogger::install(nullptr);
        for (const std::string& line : errors)
            std::fprintf(stderr, "%s\n", line.c_str());
        _exit(message == kGeneral ? 0 : message == "no exception" ? 1 : 2);
    };
    // Exit code 1: the job fitted, 2: another message, 3: no limit set.
    EXPECT_EXIT(convertWithin48MiB(), ::testing::ExitedWithCode(0),
                "CIP3 conversion to [^\n]*job\\.ppf failed at line [0-9]+ of [^\n]*plate\\.tif: out of memory");
}

// A CMYK composite page instead of a gray separation: the caller gets the general message; the
// log line keeps the header text the converter refuses it with and adds why.
TEST_F(ConverterLog, CmykCompositeNamesItsColourModel)
{
    const std::string page = (dir / "page.tif").string();
    {
        TIFF* t = TIFFOpen(page.c_str(), "w");
        ASSERT_TRUE(t);
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 4);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0f);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0f);
        unsigned char row[16] = {};
        ASSERT_EQ(TIFFWriteScanline(t, row, 0, 0), 1);
        ASSERT_EQ(TIFFWriteScanline(t, row, 1, 0), 1);
        TIFFClose(t);
    }
    const std::string target = (dir / "job.ppf").string();
    EXPECT_EQ(thrownBy([&] { convertSheet({page}, target); }), kGeneral);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(),
              "CIP3 conversion to " + target + " failed reading the header of " + page +
                  ": Problems reading TIFF input header (CMYK page (PhotometricInterpretation 5): each file "
                  "must be one gray separation of 8 bits per sample)\n");
}

// Pages other programs write that are not one gray separation of 8 bits: the caller gets the
// general message, the log line keeps the header text first and names the page by its
// PhotometricInterpretation (a separated page of fewer than four inks with its sample count) or,
// for a gray page, by its bit depth. Pages made by PIL, raw2tiff (from raw bytes), Ghostscript
// (an empty page) and tiffcp (from another page, in big-endian order, planes apart or LZW).
TEST_F(ConverterLog, RefusedPagesNameTheirKind)
{
    const std::string python =
        "/usr/bin/python3 -c \"from PIL import Image; Image.new('%s', (4, 2)).save(OUT)\"";
    auto pil = [&](const std::string& mode) {
        std::string command = python;
        command.replace(command.find("%s"), 2, mode);
        return command;
    };
    auto raw = [](const std::string& options, int bytes) {
        return "head -c " + std::to_string(bytes) + " /dev/zero > OUT.raw && raw2tiff -w 4 -l 2 " + options +
               " OUT.raw OUT";
    };
    auto gs = [](const std::string& device) {
        return "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=" + device +
               " -r72 -g4x2 -sOutputFile=OUT -c showpage";
    };
    auto tiffcp = [](const std::string& from, const std::string& options) {
        return from + " && mv OUT OUT.src && tiffcp " + options + " OUT.src OUT";
    };
    const struct Row {
        const char* tool;
        std::string command; // writes the page OUT
        const char* cause;
    } rows[] = {
        {"PIL", pil("P"), "palette page (PhotometricInterpretation 3)"},
        {"PIL", pil("RGB"), "RGB page (PhotometricInterpretation 2)"},
        {"PIL", pil("RGBA"), "RGB page (PhotometricInterpretation 2)"},
        {"PIL", pil("CMYK"), "CMYK page (PhotometricInterpretation 5)"},
        {"PIL", pil("LAB"), "CIELab page (PhotometricInterpretation 8)"},
        {"PIL", pil("YCbCr"), "YCbCr page (PhotometricInterpretation 6)"},
        {"PIL", pil("I;16"), "gray page of 16 bits per sample"},
        {"PIL", pil("1"), "gray page of 1 bit per sample"},
        {"PIL", pil("F"), "gray page of 32 bits per sample"},
        {"raw2tiff", raw("-b 3 -p cielab", 24), "CIELab page (PhotometricInterpretation 8)"},
        {"raw2tiff", raw("-b 3 -p icclab", 24), "ICCLab page (PhotometricInterpretation 9)"},
        {"raw2tiff", raw("-b 3 -p itulab", 24), "ITULab page (PhotometricInterpretation 10)"},
        {"raw2tiff", raw("-b 3 -p ycbcr", 24), "YCbCr page (PhotometricInterpretation 6)"},
        {"raw2tiff", raw("-b 1 -d short -p miniswhite", 16), "gray page of 16 bits per sample"},
        {"raw2tiff", raw("-b 4 -p cmyk", 32), "CMYK page (PhotometricInterpretation 5)"},
        // Separated pages of fewer inks than CMYK: one ink, two, three, and one of 16 bits.
        {"raw2tiff", raw("-b 1 -p cmyk", 8), "separated page (PhotometricInterpretation 5) of 1 sample"},
        {"raw2tiff", raw("-b 2 -p cmyk", 16), "separated page (PhotometricInterpretation 5) of 2 samples"},
        {"raw2tiff", raw("-b 3 -p cmyk", 24), "separated page (PhotometricInterpretation 5) of 3 samples"},
        {"raw2tiff", raw("-b 1 -d short -p cmyk", 16),
         "separated page (PhotometricInterpretation 5) of 1 sample of 16 bits"},
        {"tiffcp", tiffcp(raw("-b 1 -p cmyk", 8), "-B -c lzw"),
         "separated page (PhotometricInterpretation 5) of 1 sample"},
        {"Ghostscript", gs("tiff24nc"), "RGB page (PhotometricInterpretation 2)"},
        {"Ghostscript", gs("tiff32nc"), "CMYK page (PhotometricInterpretation 5)"},
        {"Ghostscript", gs("tiff48nc"), "RGB page (PhotometricInterpretation 2)"},
        {"Ghostscript", gs("tiffg4"), "gray page of 1 bit per sample"},
        {"Ghostscript", gs("tiff12nc"), "RGB page (PhotometricInterpretation 2)"},
        {"tiffcp", tiffcp(pil("P"), "-B"), "palette page (PhotometricInterpretation 3)"},
        {"tiffcp", tiffcp(pil("RGB"), "-B -p separate"), "RGB page (PhotometricInterpretation 2)"},
        {"tiffcp", tiffcp(raw("-b 3 -p cielab", 24), "-c lzw"), "CIELab page (PhotometricInterpretation 8)"},
    };
    const std::string target = (dir / "job.ppf").string();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.tool) + ": " + row.command);
        const std::string page = (dir / "page.tif").string();
        std::filesystem::remove(page);
        std::string command = row.command;
        for (size_t at; (at = command.find("OUT")) != std::string::npos;)
            command.replace(at, 3, "'" + page + "'");
        ASSERT_EQ(std::system(("(" + command + ") >/dev/null 2>&1").c_str()), 0);
        errors.clear();
        EXPECT_EQ(thrownBy([&] { convertSheet({page}, target); }), kGeneral);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors.front(), "CIP3 conversion to " + target + " failed reading the header of " + page +
                                      ": Problems reading TIFF input header (" + row.cause +
                                      ": each file must be one gray separation of 8 bits per sample)\n");
    }
}
