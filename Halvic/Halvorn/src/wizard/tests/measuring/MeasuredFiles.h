// Measured CGATS files for the measuring pages, written with the calculation library's CGATS
// class: the demo tone chart of given inks and min-dot strips of a calibration job.
#pragma once

#include <Brimtal/CVCALC_TCGats.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace HalvornTest {

// The demo tone chart "ToneScale_11" (11 steps of 10 %) of the inks ("Cyan", "Magenta", as the
// calculation library names its process inks, or any other name), every ink at the step's
// tint, measured on a press whose solid has the colour of the first ink. The file's
// "TARGET_TYPE" is "ToneScale_11".
void writeToneMeasurement(const std::filesystem::path& path, const std::vector<std::string>& inks);

enum class StripPrint { Normal, Mirrored, WeakStochasticSolid };

// The strip of the min-dot chart (its patch names, tints and layout) measured on a press of one
// cyan ink: Normal reads paper, tints and solid as printed; Mirrored reads the paper patches as
// solid and the solids as paper; WeakStochasticSolid turns the last screened patch of each row
// into a stochastic solid that reads at half the solid's coverage. The chart's "TARGET_TYPE"
// (its calibration job) and "FILE_DESCRIPTOR" stay.
void writeStripMeasurement(const std::filesystem::path& path, const CorvaneCalculator::CVCALC_TCGats& chart,
                           const std::string& ink, StripPrint print);

}  // namespace HalvornTest
