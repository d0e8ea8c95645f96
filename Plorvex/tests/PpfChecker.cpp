// Test helpers of the painter and converter tests.
#include "PpfChecker.h"

#include <TestSupport/ChildProcess.h>

#include <tiffio.h>

#include <random>
#include <stdexcept>

namespace PlorvexTest {

GrayImage patternImage(int width, int height, unsigned seed)
{
    GrayImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char v;
            if (x < width / 3)
                v = static_cast<unsigned char>(y % 2 ? 255 : 0);
            else if (x < 2 * width / 3)
                v = static_cast<unsigned char>((x * 7 + y * 3) & 0xFF);
            else
                v = static_cast<unsigned char>(random() % 4 == 0 ? 0 : random());
            image.pixels[static_cast<std::size_t>(y) * width + x] = v;
        }
    }
    return image;
}

void writeTiff(const std::filesystem::path& path, const GrayImage& image, bool lzw)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        throw std::runtime_error("cannot write " + path.string());
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, image.minIsWhite ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(image.dpi));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(image.yDpi > 0 ? image.yDpi : image.dpi));
    for (int y = 0; y < image.height; ++y) {
        std::vector<unsigned char> row(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width,
                                       image.pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * image.width);
        if (TIFFWriteScanline(tiff, row.data(), static_cast<unsigned>(y), 0) < 0)
            throw std::runtime_error("cannot write a line of " + path.string());
    }
    TIFFClose(tiff);
}

std::string checkPpf(const std::filesystem::path& ppf, const std::vector<std::string>& tiffs)
{
    return checkPpfs({{ppf, tiffs}});
}

std::string checkPpfs(const std::vector<PpfFile>& files)
{
    std::vector<std::string> argv = {"/usr/bin/python3", std::string(HALVORN_TEST_SOURCE_DIR) + "/ppf_check.py"};
    for (const PpfFile& file : files) {
        if (argv.size() > 2)
            argv.push_back("--");
        argv.push_back(file.ppf.string());
        argv.insert(argv.end(), file.tiffs.begin(), file.tiffs.end());
    }
    std::string output;
    const TestSupport::ChildExit exit = TestSupport::runProgram(argv, &output);
    if (exit.exited && exit.code == 0)
        return {};
    return output.empty() ? "checker failed with code " + std::to_string(exit.code) : output;
}

} // namespace PlorvexTest
