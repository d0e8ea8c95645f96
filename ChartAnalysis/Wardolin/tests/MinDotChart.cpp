#include "MinDotChart.h"

#include <Nucleorin/TMeasGeom.h>
#include <Nucleorin/TOneMeasurement.h>
#include <Nucleorin/TSpectrum.h>
#include <NumberText/NumberText.h>

#include <algorithm>
#include <cmath>

namespace MinDotChart {

namespace {

constexpr int kBands = 36;

double waveLength(int band) { return 380.0 + 10.0 * band; }

std::string populationText(double population)
{
    return population == 1.0 ? "1" : population == 0.5 ? "0.5" : "0.25";
}

} // namespace

Spectrum paperSpectrum()
{
    Spectrum s(kBands);
    for (int i = 0; i < kBands; ++i)
        s[static_cast<std::size_t>(i)] = 0.80 + 0.08 * (waveLength(i) - 380.0) / 350.0;
    return s;
}

Spectrum solidSpectrum()
{
    // A magenta: absorbs around 540 nm.
    Spectrum s(kBands);
    for (int i = 0; i < kBands; ++i) {
        const double d = (waveLength(i) - 540.0) / 60.0;
        s[static_cast<std::size_t>(i)] = 0.75 - 0.70 * std::exp(-d * d);
    }
    return s;
}

Spectrum mixedSpectrum(double coverage)
{
    const Spectrum paper = paperSpectrum();
    const Spectrum solid = solidSpectrum();
    Spectrum s(kBands);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = paper[i] * (1.0 - coverage) + solid[i] * coverage;
    return s;
}

double modelCoverage(bool prismelC, std::uint32_t minDot, double population, double pixelsPerCell)
{
    const double nominal = minDot * (prismelC ? 1.0 : 8.0) * population / pixelsPerCell;
    const double gain = minDot < 3 ? 0.05 : 1.6;
    return std::min(1.0, nominal * gain);
}

std::string write(const std::vector<Sample>& samples, const Options& options)
{
    const std::uint32_t rows = options.rows ? options.rows : 1;
    const std::uint32_t columns = options.columns ? options.columns
                                                  : static_cast<std::uint32_t>(samples.size() / rows);
    std::string text = "CGATS.17\n\nORIGINATOR \"Halvorn tests\"\n";
    auto keyword = [&text](const std::string& name, const std::string& value) {
        text += "KEYWORD \"" + name + "\"\n" + name + " \"" + value + "\"\n";
    };
    keyword("LAYOUT_VERSION", options.version);
    keyword("NUMBER_OF_ROWS", std::to_string(rows));
    keyword("NUMBER_OF_COLUMNS", std::to_string(columns));
    keyword("OUTPUT_RESOLUTION", options.outputResolution);
    keyword("SCREEN_RULING", options.screenRuling);
    keyword("PROCESS_COLOR_DESCRIPTION_1", "ClassicColors/Magenta");
    keyword("PROCESS_COLOR_DESCRIPTION_2", "ClassicColors/Magenta");
    keyword("SPECTRAL_BANDS", "36");
    keyword("SPECTRAL_START_NM", "380");
    keyword("SPECTRAL_END_NM", "730");

    text += "\nNUMBER_OF_FIELDS " + std::to_string(6 + kBands) + "\nBEGIN_DATA_FORMAT\nSampleID 2CLR_1 2CLR_2 LAB_L LAB_A LAB_B";
    for (int i = 0; i < kBands; ++i)
        text += " SPECTRAL_NM" + std::to_string(static_cast<int>(waveLength(i)));
    text += "\nEND_DATA_FORMAT\n\nNUMBER_OF_SETS " + std::to_string(samples.size()) + "\nBEGIN_DATA\n";

    std::vector<double> grid(kBands);
    for (int i = 0; i < kBands; ++i)
        grid[static_cast<std::size_t>(i)] = waveLength(i);
    const TMeasGeom geometry(0);
    for (const Sample& sample : samples) {
        const TReflectionSpectrum reading(TSpectrum(grid, sample.reflectance), &geometry);
        double lab[3] = {0.0, 0.0, 0.0};
        reading.GetLAB(nullptr, nullptr, nullptr, lab);
        text += "\"" + sample.identifier + "\" 100 0";
        for (const double v : lab)
            text += " " + NumberText::format("%.4f", v);
        for (const double v : sample.reflectance)
            text += " " + NumberText::format("%.6f", v);
        text += "\n";
    }
    text += "END_DATA\n";
    return text;
}

Options fullChartOptions()
{
    Options options;
    options.rows = 12;
    options.columns = 61;
    return options;
}

std::vector<Sample> fullChartSamples()
{
    std::vector<Sample> samples;
    for (const char* kind : {"Paper", "Solid", "SolidQOR"})
        for (int i = 0; i < 4; ++i) {
            const bool paper = std::string(kind) == "Paper";
            samples.push_back({std::string(kind) + "_false", paper ? paperSpectrum() : solidSpectrum()});
        }
    const double pixelsPerCell = (2540.0 / 127.0) * (2540.0 / 127.0);
    for (const bool prismelC : {false, true})
        for (const char* variant : {"0", "4_2", "7_3"})
            for (const bool protection : {false, true})
                for (const double population : {1.0, 0.5, 0.25})
                    for (std::uint32_t minDot = 1; minDot <= 20; ++minDot) {
                        const std::string identifier = std::string(prismelC ? "PrismelC_" : "Prismel_") + variant +
                                                       "_" + std::to_string(minDot) + "_" +
                                                       populationText(population) + (protection ? "_true" : "_false");
                        samples.push_back(
                            {identifier, mixedSpectrum(modelCoverage(prismelC, minDot, population, pixelsPerCell))});
                    }
    return samples;
}

} // namespace MinDotChart
