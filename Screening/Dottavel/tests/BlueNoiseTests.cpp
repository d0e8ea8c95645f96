// Blue noise: binary patterns of Velkor tiles and of stochastic centres carry, at low frequencies,
// well under the power of white noise of the same coverage (checked by a numpy spectrum).
#include <Dottavel/Vindral.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Writes the pixels for which dot() holds as an 8-bit binary PGM of the tile's box.
template <class Dot>
void writeBinary(const Ssb& tile, const std::string& path, Dot dot)
{
    const int side = tile.getA() + tile.getB();
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << side << " " << side << "\n255\n";
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            out.put(dot(v, h) ? char(255) : char(0));
}

} // namespace

TEST(DottavelBlueNoise, LowFrequencyPowerStaysUnderHalfOfWhiteNoise)
{
    TestSupport::TempDir dir;
    std::vector<std::string> files;
    Ssb velkor;
    ASSERT_EQ(velkor.MakeVelkor(1, 1, 0, 0, 63, 0, nullptr), 0) << velkor.GetErrorBuffer();
    testing::internal::CaptureStdout();
    for (double coverage : {0.1, 0.5}) {
        const int limit = static_cast<int>(coverage * velkor.getMaxlevel());
        const std::string tag = std::to_string(static_cast<int>(coverage * 100));
        files.push_back((dir / ("velkor" + tag + ".pgm")).string());
        writeBinary(velkor, files.back(), [&](int v, int h) { return velkor.Pixel(v, h)->thr < limit; });

        Vindral centres(0);
        ASSERT_EQ(centres.Init(0, 64, 0, 1, 0, 1), 0);
        const int n = static_cast<int>(coverage * 64 * 64);
        ASSERT_EQ(centres.StochCenters(n), 0) << centres.GetErrorBuffer();
        std::vector<char> on(64 * 64, 0);
        for (int k = 0; k < n; ++k)
            on[centres.Clusters()[k].v * 64 + centres.Clusters()[k].h] = 1;
        files.push_back((dir / ("centres" + tag + ".pgm")).string());
        writeBinary(centres, files.back(), [&](int v, int h) { return on[v * 64 + h] != 0; });

        // Single relaxed pixels of the cell fill, one per dot of a square lattice.
        Ssb cell;
        ASSERT_EQ(cell.Init(0, 2, 0, 1, 0, 1), 0);
        ASSERT_EQ(cell.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, 0), 0);
        Vindral relaxed(0);
        const int N = coverage < 0.3 ? 20 : 45;
        ASSERT_EQ(relaxed.Init(0, 64, 0, N, 0, 1), 0);
        ASSERT_EQ(relaxed.FillWithCell_Noise(&cell, 0.5, 2.0), 0) << relaxed.GetErrorBuffer();
        files.push_back((dir / ("cellnoise" + tag + ".pgm")).string());
        const int top = relaxed.getMaxlevel() - 1;
        writeBinary(relaxed, files.back(), [&](int v, int h) { return relaxed.Pixel(v, h)->thr == top; });
    }
    testing::internal::GetCapturedStdout();
    std::string command = "/usr/bin/python3 '" HALVORN_TEST_SOURCE_DIR "/tools/blue_noise.py'";
    for (const std::string& f : files)
        command += " '" + f + "'";
    const std::string out = TestSupport::commandOutput(command + " && echo all-blue");
    std::printf("%s", out.c_str());
    EXPECT_NE(out.find("all-blue"), std::string::npos) << out;
}
