// The simulated press's smallest printable dot: which min-dot patches hold, and the strip's Lab
// values as the press prints them.
#include <HalvornCore/HVN_SimulatedPress.h>

#include <Nucleorin/TCgats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Halvic;

namespace {

// The diameter in micrometres of a circle of that many pixels at ppi pixels per inch.
double circleMicron(double pixels, double ppi)
{
    return 2.0 * std::sqrt(pixels / (4.0 * std::atan(1.0))) * 25400.0 / ppi;
}

TEST(SimulatedPress, ADotHoldsFromTheSmallestPrintableDiameterUp)
{
    struct Case {
        const char* label;
        double pixels; // of one dot: 8 per min dot for Prismel, 1 for Prismel C; 0 for no min dot
    };
    const Case cases[] = {{"Prismel_0_1_1_true", 8},
                          {"Prismel_0_2_0.25_false", 16},
                          {"Prismel_0_3_1_false", 24},
                          {"Prismel_4_2_7_0.5_false", 56},
                          {"PrismelC_0_2_1_false", 2},
                          {"PrismelC_0_12_0.5_false", 12},
                          {"PrismelC_0_14_1_true", 14},
                          {"PrismelC_0_16_0.25_false", 16},
                          {"PrismelC_4_2_18_1_false", 18},
                          {"PrismelC_4_2_20_0.5_false", 20},
                          {"Paper_false", 0},
                          {"Solid_false", 0},
                          {"SolidQOR_false", 0},
                          {"Prismel_0_x_1_false", 0},
                          {"Other_0_2_1_false", 0},
                          {"", 0}};
    for (double ppi : {4000.0, 2540.0, 2400.0})
        for (double smallest : {kSmallestPrintableDotMicron, 20.0, 40.0})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.label) + " at " + std::to_string(ppi) + " ppi, " +
                             std::to_string(smallest) + " um");
                const bool holds = c.pixels == 0 || circleMicron(c.pixels, ppi) >= smallest;
                EXPECT_EQ(minDotPatchHolds(c.label, ppi, smallest), holds);
            }
    // At 4000 ppi and 25 um: Prismel from min dot 2 (28.7 um), Prismel C from 14 (26.8 um).
    EXPECT_FALSE(minDotPatchHolds("Prismel_0_1_1_false", 4000, 25.0));
    EXPECT_TRUE(minDotPatchHolds("Prismel_0_2_1_false", 4000, 25.0));
    EXPECT_FALSE(minDotPatchHolds("PrismelC_0_12_1_false", 4000, 25.0));
    EXPECT_TRUE(minDotPatchHolds("PrismelC_0_14_1_false", 4000, 25.0));
    // No resolution: nothing is judged.
    EXPECT_TRUE(minDotPatchHolds("PrismelC_0_2_1_false", 0, 25.0));
}

TCgats strip(const std::vector<std::string>& names, bool lab)
{
    TCgats::Rows coordinates, colours;
    for (std::size_t i = 0; i < names.size(); ++i) {
        coordinates.push_back({10.0 * static_cast<double>(i)});
        colours.push_back({90.0 - 7.0 * static_cast<double>(i), -3.0 * static_cast<double>(i), 1.0});
    }
    return TCgats(100.0, 0.0, coordinates, lab ? colours : TCgats::Rows(), {}, {}, {}, names, {"book/Cyan"},
                  0, 0, 0, true);
}

std::vector<std::vector<double>> labOf(const TCgats& chart)
{
    std::vector<std::vector<double>> lab;
    for (int i = 0; i < chart.GetNrSamples(0); ++i) {
        std::vector<double> value(3, -1.0);
        EXPECT_EQ(chart.GetLab(0, i, value.data()), 0) << i;
        lab.push_back(value);
    }
    return lab;
}

TEST(SimulatedPress, PatchesOfDotsThatDoNotHoldPrintAsThePaper)
{
    const std::vector<std::string> names = {
        "Solid_false",           "PrismelC_0_2_1_false",  "Paper_false", "PrismelC_0_16_1_false",
        "Prismel_0_1_0.5_false", "Prismel_0_3_0.5_false", "Paper_false"};
    TCgats chart = strip(names, true);
    const std::vector<std::vector<double>> before = labOf(chart);
    printOnSimulatedPress(chart, 4000.0);
    const std::vector<std::vector<double>> after = labOf(chart);
    // The first paper patch is sample 2; samples 1 (2 pixels) and 4 (8 pixels) do not hold.
    const std::vector<std::vector<double>> expected = {before[0], before[2], before[2], before[3],
                                                       before[2], before[5], before[6]};
    EXPECT_EQ(after, expected);
    EXPECT_EQ(chart.GetSampleName(0, 4), "Prismel_0_1_0.5_false");
    double tint = -1.0;
    ASSERT_EQ(chart.GetCoordinates(0, 4, &tint), 0);
    EXPECT_DOUBLE_EQ(tint, 40.0);
}

TEST(SimulatedPress, AStripWithoutPaperOrLabStaysAsItIs)
{
    TCgats noPaper = strip({"Solid_false", "PrismelC_0_2_1_false"}, true);
    const std::vector<std::vector<double>> before = labOf(noPaper);
    printOnSimulatedPress(noPaper, 4000.0);
    EXPECT_EQ(labOf(noPaper), before);

    TCgats noLab = strip({"Paper_false", "PrismelC_0_2_1_false"}, false);
    const std::string text = noLab.WriteToBuffer();
    printOnSimulatedPress(noLab, 4000.0);
    EXPECT_FALSE(noLab.ContainsLab(0));
    EXPECT_EQ(noLab.WriteToBuffer(), text);
}

} // namespace
