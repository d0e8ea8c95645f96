#include "MeasuredFiles.h"

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Nucleorin/TCgats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace HalvornTest {

namespace {

using CorvaneCalculator::CVCALC_CInk;
using CorvaneCalculator::CVCALC_TCGats;
using Rows = TCgats::Rows;

// Reflectance from 380 nm to 730 nm in 10 nm steps: the paper, and a cyan solid that absorbs
// the long wavelengths.
std::vector<double> waveLengths()
{
    std::vector<double> w;
    for (int nm = 380; nm <= 730; nm += 10)
        w.push_back(nm);
    return w;
}

std::vector<double> spectrum(double coverage)
{
    std::vector<double> r;
    for (double nm : waveLengths()) {
        const double solid = nm < 500 ? 0.75 : nm < 580 ? 0.75 - (nm - 500) * 0.0087 : 0.05;
        // Murray-Davies: the covered part reflects as the solid, the rest as the paper.
        r.push_back(coverage * solid + (1.0 - coverage) * 0.9);
    }
    return r;
}

// CIE Lab of a cyan tint, enough for the charts (the spectra carry the densities).
std::vector<double> lab(double coverage) { return {95.0 - 40.0 * coverage, -35.0 * coverage, -50.0 * coverage}; }

std::string description(const std::string& ink)
{
    for (const CVCALC_CInk& process : {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()})
        if (ink == process.GetInkName())
            return std::string(process.GetInkBookName()) + "/" + process.GetInkName();
    return std::string(CVCALC_CInk::CyanInk().GetInkBookName()) + "/" + ink;
}

void save(const TCgats& data, const std::filesystem::path& path, const CVCALC_TCGats::TInfoTags& tags,
          const CVCALC_TCGats* layoutFrom)
{
    CorvaneCalculator::CErrorHandler handler(0);
    ASSERT_EQ(data.GetErrorCode(), 0) << data.GetErrorMsg();
    CVCALC_TCGats chart(&data, path.filename().string().c_str(), &handler);
    if (layoutFrom)
        chart.CopyLayoutInfoFrom(*layoutFrom);
    chart.setInfoTags(tags);
    ASSERT_EQ(chart.SaveAs(path.string().c_str()), 0) << handler.GetEventString();
}

}  // namespace

void writeToneMeasurement(const std::filesystem::path& path, const std::vector<std::string>& inks)
{
    Rows coordinates, labs, spectra;
    std::vector<std::string> names, descriptions;
    for (const std::string& ink : inks)
        descriptions.push_back(description(ink));
    for (int step = 0; step <= 10; ++step) {
        const double tint = 10.0 * step;
        coordinates.push_back(std::vector<double>(inks.size(), tint));
        labs.push_back(lab(tint / 100.0));
        spectra.push_back(spectrum(tint / 100.0));
        names.push_back("Tone_" + std::to_string(step * 10));
    }
    const TCgats data(100.0, 0.0, coordinates, labs, {}, spectra, waveLengths(), names, descriptions, 11, 1, 1,
                      true);
    CorvaneCalculator::CErrorHandler handler(0);
    CVCALC_TCGats::TInfoTags tags = CVCALC_TCGats(&data, "tone", &handler).getInfoTags();
    tags.targetType = "ToneScale_11";
    tags.fileDescriptor = "Single-colour tone scale, 11 steps of 10 %";
    save(data, path, tags, nullptr);
}

void writeStripMeasurement(const std::filesystem::path& path, const CVCALC_TCGats& chart, const std::string& ink,
                           StripPrint print)
{
    Rows coordinates, labs, spectra;
    std::vector<std::string> names;
    const int samples = chart.GetNrSamples(0);
    const int columns = std::max(1, chart.GetNrOfCols());
    for (int j = 0; j < samples; ++j) {
        std::string name = chart.GetSampleName(0, j);
        double tint = 0.0;
        chart.GetCoordinates(0, j, &tint);
        double coverage = tint / 100.0;
        if (print == StripPrint::Mirrored && name.rfind("Paper", 0) == 0)
            coverage = 1.0;
        else if (print == StripPrint::Mirrored && name.rfind("Solid", 0) == 0)
            coverage = 0.0;
        if (print == StripPrint::WeakStochasticSolid && j % columns == columns - 2) {
            name = "SolidQOR_false";
            tint = 100.0;
            coverage = 0.5;
        }
        names.push_back(name);
        coordinates.push_back({tint});
        labs.push_back(lab(coverage));
        spectra.push_back(spectrum(coverage));
    }
    const TCgats data(100.0, 0.0, coordinates, labs, {}, spectra, waveLengths(), names, {description(ink)}, columns,
                      chart.GetNrOfRows(), 1, true);
    save(data, path, chart.getInfoTags(), &chart);
}

}  // namespace HalvornTest
