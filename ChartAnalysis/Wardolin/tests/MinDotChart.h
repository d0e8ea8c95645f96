// A writer of min-dot CGATS charts for tests: patches from a list of sample identifiers,
// spectra from a tone-value model between a paper and a solid spectrum.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace MinDotChart {

// Reflectance on 380 nm to 730 nm in steps of 10 nm (36 values, fractions).
using Spectrum = std::vector<double>;

Spectrum paperSpectrum();
Spectrum solidSpectrum();
// The spectrum of a patch covering the fraction of the paper with solid ink (0 to 1).
Spectrum mixedSpectrum(double coverage);

struct Sample {
    std::string identifier;
    Spectrum reflectance;
};

struct Options {
    std::string version = "1.0";
    std::string outputResolution = "2540";
    std::string screenRuling = "127";
    std::uint32_t rows = 0;    // 0: one row of all samples
    std::uint32_t columns = 0; // 0: the sample count divided by the rows
};

// The CGATS text: "SampleID", two custom colour channels, Lab (D50, 2 degree) and spectra.
std::string write(const std::vector<Sample>& samples, const Options& options = Options());

// The printed coverage the tone-value model gives a screened patch: min dots 1 and 2 barely
// print; larger ones print with dot gain. Factor 8 for Prismel, 1 for PrismelC.
double modelCoverage(bool prismelC, std::uint32_t minDot, double population, double pixelsPerCell);

// The full chart: Prismel and PrismelC, each base plus S4R2 and S7R3, min dots 1 to 20,
// populations 1, 0.5 and 0.25, protected and not; four each of paper, solid and stochastic solid.
std::vector<Sample> fullChartSamples();
Options fullChartOptions();

} // namespace MinDotChart
