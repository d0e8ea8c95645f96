// The frozen generation table: requests through the search entry and a round-dot fill (method 1),
// each giving A, B, M, N, the found angle and ruling, the swap outputs and the tile checksum;
// the same on four threads at once.
#include <Dottavel/Ssb.h>

#include <NumberText/NumberText.h>

#include "TileSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Request {
    double angle, ruling, resolution;
    int accuracy, seamless, maxSize;
};

const Request kRequests[] = {
    {0, 150, 2400, 0, 0, 512},      {7.5, 150, 2400, 0, 0, 512},    {15, 150, 2400, 0, 0, 512},
    {22.5, 150, 2400, 0, 0, 512},   {45, 150, 2400, 0, 0, 512},     {75, 150, 2400, 0, 0, 512},
    {0, 120, 2540, 1, 0, 512},      {15, 133, 2540, 1, 0, 512},     {45, 200, 4000, 1, 0, 512},
    {7.5, 175, 2400, 2, 0, 200},    {15, 120, 4000, 2, 0, 200},     {75, 200, 2540, 2, 0, 200},
    {22.5, 150, 4000, 3, 0, 200},   {15, 150, 2400, 4, 0, 200},     {45, 133, 2540, 4, 0, 200},
    {0, 175, 2400, 5, 0, 200},      {15, 150, 4000, 5, 0, 200},     {75, 120, 2400, 6, 0, 200},
    {0, 200, 2540, 7, 0, 200},      {45, 150, 2400, 7, 0, 200},     {15, 150, 2400, 8, 4800, 160},
    {75, 150, 2400, 8, 4800, 160},  {0, 150, 2400, 8, 4800, 160},   {22.5, 133, 2540, 9, 0, 150},
    {0, 150, 2400, 9, -4800, 150},  {45, 120, 2400, 10, 2400, 160}, {15, 150, 2400, 10, -2400, 150},
    {7.5, 200, 4000, 10, 4000, 120}, {75, 200, 2540, 3, 0, 512},    {45, 200, 2400, 0, 0, 512},
};

std::string runRequest(const Request& r)
{
    Ssb tile;
    int swapSamples = -1, swapChain = -1, mid = -1;
    const int code = tile.FindScreenParameters(r.angle, r.ruling, r.resolution, r.accuracy, 1, 0, r.seamless,
                                               r.maxSize, 1000000, &swapSamples, &swapChain, &mid);
    std::string line = NumberText::format("%.1f %.0f %.0f acc %d len %d max %d:", r.angle, r.ruling, r.resolution,
                                          r.accuracy, r.seamless, r.maxSize);
    if (code != 0)
        return line + NumberText::format(" error %d", code);
    const int fill = tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 1, 0);
    line += NumberText::format(" A %d B %d M %d N %d angle %.9f ruling %.9f swaps %d %d mid %d", tile.getA(),
                               tile.getB(), tile.getM(), tile.getN(), tile.getAngle(), tile.getRuling(), swapSamples,
                               swapChain, mid);
    if (fill != 0)
        return line + NumberText::format(" fill error %d", fill);
    return line + NumberText::format(" crc 0x%08x", TileSupport::TileChecksum(tile));
}

std::vector<std::string> runAll()
{
    std::vector<std::string> lines;
    for (const Request& r : kRequests)
        lines.push_back(runRequest(r));
    return lines;
}

std::string frozenFile()
{
    return std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/ParameterSearch.txt";
}

} // namespace

TEST(ParameterSearchGolden, Table)
{
    const std::vector<std::string> lines = runAll();
    const char* rewrite = std::getenv("HALVORN_REWRITE_GOLDEN");
    if (rewrite != nullptr && std::string(rewrite) == "1") {
        std::ofstream out(frozenFile());
        for (const std::string& l : lines)
            out << l << '\n';
    }
    std::ifstream in(frozenFile());
    ASSERT_TRUE(in.good()) << frozenFile();
    std::vector<std::string> frozen;
    for (std::string l; std::getline(in, l);)
        frozen.push_back(l);
    ASSERT_EQ(frozen.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], frozen[i]);

    std::vector<std::vector<std::string>> results(4);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back([&r] { r = runAll(); });
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, lines);
}
