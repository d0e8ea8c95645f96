// Small measured CMYK charts for the tests of the CGATS set loader: one row per patch with its
// tints in percent and its Lab, written with LAB fields only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "CgatsTestCharts.h"

namespace BrimtalTest {

struct Patch {
    double c, m, y, k;
    double L, a, b;
};

// A CGATS.17 chart of the patches (SAMPLE_ID, CMYK_*, LAB_*), numbers in the "C" form.
std::string measuredChart(const std::vector<Patch>& patches, const std::string& originator = "\"Loader test\"");

// Writes the chart into folder/name; the path.
std::string writeMeasured(const std::filesystem::path& folder, const std::string& name,
                          const std::vector<Patch>& patches);

// Paper, the four solids and 25/50/75 % tones of every ink: a chart every test can extend.
std::vector<Patch> basicPatches();

} // namespace BrimtalTest
