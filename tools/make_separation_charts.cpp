// Writes the demo separation charts through the test sheet generator:
//     halvorn-make-separation-charts <CalibrationJobsTable.tsv> <output folder>
// One "<job>.len" raster per calibration job of the table: a row of eleven tone steps from 0 %
// to 100 % (8 x 8 ordered dither, 64 pixels a step) above a bar code of the job's name (one bar
// pair per bit, most significant first), so every job's chart is its own. 2540 ppi, 20 x 8 mm.
#include <Dottavel/ErrorHandler.h>
#include <Gantrel/OutputFileSpecs.h>
#include <Gantrel/TestSheet.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kStep = 64;
constexpr int kSteps = 11;
constexpr int kWidth = kStep * kSteps;
constexpr int kBarHeight = 48;
constexpr int kHeight = kStep + 16 + kBarHeight;

void put16(std::string& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Bayer threshold of an 8 x 8 cell, 0 to 63.
int bayer(int x, int y)
{
    int value = 0;
    for (int bit = 0; bit < 3; ++bit) {
        const int xb = (x >> bit) & 1, yb = (y >> bit) & 1;
        value = value * 4 + (xb ^ yb) * 2 + yb;
    }
    // The loop builds the index most significant pair last; reverse the pairs.
    int reversed = 0;
    for (int pair = 0; pair < 3; ++pair)
        reversed = reversed * 4 + ((value >> (2 * pair)) & 3);
    return reversed;
}

// Whether the pixel carries ink: tone steps on top, the bar code of the name below.
bool inked(int x, int y, const std::string& name)
{
    if (y < kStep) {
        const int tone = x / kStep * 10;  // percent
        return bayer(x % 8, y % 8) < tone * 64 / 100;
    }
    if (y < kStep + 16)
        return false;
    const std::size_t bits = name.size() * 8;
    const std::size_t bit = static_cast<std::size_t>(x) * bits / kWidth;
    const unsigned char c = static_cast<unsigned char>(name[bit / 8]);
    const bool one = (c >> (7 - bit % 8)) & 1;
    const int within = x - static_cast<int>(bit * kWidth / bits);
    return within < (one ? 3 : 1);
}

// A 1-bit BMP of the chart: palette index 0 black (ink), 1 white.
std::string chartBitmap(const std::string& name)
{
    const int stride = (kWidth + 31) / 32 * 4;
    std::string b(62, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(62 + stride * kHeight));
    put32(b, 10, 62);
    put32(b, 14, 40);
    put32(b, 18, kWidth);
    put32(b, 22, kHeight);
    put16(b, 26, 1);
    put16(b, 28, 1);
    put32(b, 34, static_cast<std::uint32_t>(stride * kHeight));
    put32(b, 38, 100000);  // 2540 ppi in pixels per metre
    put32(b, 42, 100000);
    put32(b, 58, 0x00FFFFFF);
    for (int row = kHeight - 1; row >= 0; --row) {
        std::string line(static_cast<std::size_t>(stride), '\0');
        for (int x = 0; x < kWidth; ++x)
            if (!inked(x, row, name))
                line[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        b += line;
    }
    return b;
}

std::vector<std::string> calibrationJobs(const fs::path& table)
{
    std::ifstream in(table);
    std::string line;
    std::vector<std::string> jobs;
    std::set<std::string> seen;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        const std::string job = line.substr(0, line.find('\t'));
        if (!job.empty() && seen.insert(job).second)
            jobs.push_back(job);
    }
    return jobs;
}

bool writeChart(const std::string& job, const fs::path& work, const fs::path& output)
{
    const fs::path bitmap = work / (job + ".bmp");
    {
        std::ofstream out(bitmap, std::ios::binary);
        out << chartBitmap(job);
        if (!out)
            return false;
    }
    CQN_ErrorHandler handler("GANTREL");
    std::unique_ptr<CTestSheet> sheet(CTestSheet::Create(&handler, "1"));
    if (!sheet || sheet->CreateNewTestSheet(work.string().c_str(), job.c_str()) != 0)
        return false;
    CTestSheet::CLayoutProperties layout;
    layout.nRows = 1;
    layout.nCols = 1;
    layout.textSpaceRatio = 0.1;
    layout.keepEqualImagesSameSize = 1;
    const double width = kWidth * 25.4 / 2540.0 + 1.0, height = kHeight * 25.4 / 2540.0 + 1.0;
    if (sheet->ChangeTestSheet(COutputFileSpecs::kOUTTYPE_LEN, work.string().c_str(), job.c_str(), nullptr,
                               work.string().c_str(), width, height, 2540.0, 0, 0, 0, 0, &layout) != 0 ||
        sheet->CreateScreenSample(0, bitmap.filename().string().c_str(), nullptr) != 0) {
        std::fprintf(stderr, "%s\n", handler.GetErrorBuffer(true).c_str());
        return false;
    }
    const fs::path raster = work / (job + ".LEN");
    if (sheet->GenerateOutput(nullptr, false, raster.string().c_str(), false) != 0) {
        std::fprintf(stderr, "%s\n", handler.GetErrorBuffer(true).c_str());
        return false;
    }
    std::error_code error;
    fs::copy_file(sheet->GetOutputFileSpecs()->GetOutputFileName(), output / (job + ".len"),
                  fs::copy_options::overwrite_existing, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <CalibrationJobsTable.tsv> <output folder>\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> jobs = calibrationJobs(argv[1]);
    if (jobs.empty()) {
        std::fprintf(stderr, "no calibration jobs in %s\n", argv[1]);
        return 1;
    }
    const fs::path work = fs::temp_directory_path() / ("halvorn-separation-charts-" + std::to_string(::getpid()));
    fs::create_directories(work);
    int failures = 0;
    for (const std::string& job : jobs) {
        if (!writeChart(job, work, argv[2])) {
            std::fprintf(stderr, "cannot write the chart of %s\n", job.c_str());
            ++failures;
        }
    }
    std::error_code error;
    fs::remove_all(work, error);
    return failures == 0 ? 0 : 1;
}
