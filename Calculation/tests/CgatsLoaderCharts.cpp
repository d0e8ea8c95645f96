// Small measured CMYK charts for the tests of the CGATS set loader.
#include "CgatsLoaderCharts.h"

#include <NumberText/NumberText.h>

namespace BrimtalTest {

std::string measuredChart(const std::vector<Patch>& patches, const std::string& originator)
{
    std::vector<std::vector<std::string>> rows;
    int id = 1;
    for (const Patch& p : patches) {
        std::vector<std::string> row{std::to_string(id++)};
        for (const double v : {p.c, p.m, p.y, p.k, p.L, p.a, p.b})
            row.push_back(NumberText::format("%.6f", v));
        rows.push_back(row);
    }
    std::string text = chartText({}, {"SAMPLE_ID", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "LAB_L", "LAB_A", "LAB_B"},
                                 rows);
    return text.insert(text.find('\n') + 1, "ORIGINATOR " + originator + "\nCREATED \"2026-12-17\"\n");
}

std::string writeMeasured(const std::filesystem::path& folder, const std::string& name,
                          const std::vector<Patch>& patches)
{
    return writeChart(folder, name, measuredChart(patches));
}

std::vector<Patch> basicPatches()
{
    std::vector<Patch> patches{{0, 0, 0, 0, 95.0, 0.0, -2.0},
                               {100, 0, 0, 0, 55.0, -37.0, -50.0},
                               {0, 100, 0, 0, 48.0, 74.0, -3.0},
                               {0, 0, 100, 0, 89.0, -5.0, 93.0},
                               {0, 0, 0, 100, 16.0, 0.0, 0.0}};
    const Patch solids[4] = {patches[1], patches[2], patches[3], patches[4]};
    for (int ink = 0; ink < 4; ++ink)
        for (const double t : {25.0, 50.0, 75.0}) {
            const double f = t / 100.0;
            Patch p{0, 0, 0, 0, 95.0 + f * (solids[ink].L - 95.0), f * solids[ink].a,
                    -2.0 + f * (solids[ink].b + 2.0)};
            (ink == 0 ? p.c : ink == 1 ? p.m : ink == 2 ? p.y : p.k) = t;
            patches.push_back(p);
        }
    return patches;
}

} // namespace BrimtalTest
