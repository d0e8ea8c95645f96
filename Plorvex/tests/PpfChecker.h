// Test helpers: TIFF files of 8-bit gray images, and the independent PPF reader run on a file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace PlorvexTest {

struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // stored values, row by row
    double dpi = 300.0;
    double yDpi = 0.0; // 0: as dpi
    bool minIsWhite = false;
};

// A deterministic image with runs, edges and zero stretches.
GrayImage patternImage(int width, int height, unsigned seed);
// Writes the image as an 8-bit gray TIFF with libtiff (no compression unless lzw).
void writeTiff(const std::filesystem::path& path, const GrayImage& image, bool lzw = false);
// Runs the independent reader (Python and Ghostscript) on a PPF with the separations' TIFF
// files in file order; "" when it accepts the file, else what it reports.
std::string checkPpf(const std::filesystem::path& ppf, const std::vector<std::string>& tiffs);
// The same for several files in one run of the reader.
struct PpfFile {
    std::filesystem::path ppf;
    std::vector<std::string> tiffs;
};
std::string checkPpfs(const std::vector<PpfFile>& files);

} // namespace PlorvexTest
