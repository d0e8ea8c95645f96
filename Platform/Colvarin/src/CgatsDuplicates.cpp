// Duplicate samples and sample mappings between charts, on the charts' own percentages.
#include <Colvarin/CgatsDuplicates.h>

#include <cmath>
#include <string>

#include <Nucleorin/TCgats.h>

#include "ErrorChannel.h"
#include "Text.h"

using namespace Colvarin;

namespace {

// Percentage points within which two device values are the same.
constexpr double kSameDeviceValue = 0.09;

void report(char* errorText, const std::string& text)
{
    if (errorText)
        copyOut(text.substr(0, 255), errorText, 256);
    fail(TCMS::kErrData, text);
}

// The device values of every sample of set 0 (process colours, else spot colours), percent.
bool deviceValues(const TCgats* chart, std::vector<std::vector<double>>& rows, std::string& error)
{
    rows.clear();
    if (!chart) {
        error = "no chart";
        return false;
    }
    if (chart->GetErrorCode() != 0) {
        error = std::string("chart in error: ") + chart->GetErrorMsg();
        return false;
    }
    const bool process = chart->GetNrProcessColors(0) > 0;
    const int channels = process ? chart->GetNrProcessColors(0) : chart->GetNrSpotColors(0);
    if (channels <= 0) {
        error = "chart without device values";
        return false;
    }
    for (int s = 0; s < chart->GetNrSamples(0); ++s) {
        std::vector<double> v(static_cast<std::size_t>(channels));
        const int status = process ? chart->GetCoordinates(0, s, v.data()) : chart->GetSpotCoordinates(0, s, v.data());
        if (status != 0) {
            error = "sample " + std::to_string(s) + " has no device values";
            return false;
        }
        rows.push_back(std::move(v));
    }
    if (rows.empty()) {
        error = "chart without samples";
        return false;
    }
    return true;
}

bool same(const std::vector<double>& a, const std::vector<double>& b)
{
    for (std::size_t c = 0; c < a.size(); ++c)
        if (!(std::fabs(a[c] - b[c]) <= kSameDeviceValue))
            return false;
    return true;
}

} // namespace

std::shared_ptr<TCgats> TCMS_CGATSRemoveDuplicates(const TCgats* chart, char* errorText)
{
    return guarded("TCMS_CGATSRemoveDuplicates", std::shared_ptr<TCgats>(), [&]() -> std::shared_ptr<TCgats> {
        std::vector<std::vector<double>> rows;
        std::string error;
        if (!deviceValues(chart, rows, error)) {
            report(errorText, "TCMS_CGATSRemoveDuplicates: " + error);
            return nullptr;
        }
        std::vector<int> kept;
        for (std::size_t s = 0; s < rows.size(); ++s) {
            bool duplicate = false;
            for (int k : kept)
                duplicate = duplicate || same(rows[s], rows[static_cast<std::size_t>(k)]);
            if (!duplicate)
                kept.push_back(static_cast<int>(s));
        }
        const bool hasLab = chart->ContainsLab(0), hasXyz = chart->ContainsXyz(0);
        const bool hasSpectra = chart->ContainsWaveLengths(0);
        const std::vector<double> waves = hasSpectra ? chart->GetWaveLengths(0) : std::vector<double>();
        const bool hasNames = chart->ContainsFieldName(0, "SAMPLE_NAME");
        TCgats::Rows coordinates, lab, xyz, spectra;
        std::vector<std::string> names;
        for (int k : kept) {
            coordinates.push_back(rows[static_cast<std::size_t>(k)]);
            if (hasLab) {
                lab.emplace_back(3);
                chart->GetLab(0, k, lab.back().data());
            }
            if (hasXyz) {
                xyz.emplace_back(3);
                chart->GetXyz(0, k, xyz.back().data());
            }
            if (hasSpectra) {
                spectra.emplace_back(waves.size());
                chart->GetSpectrum(0, k, spectra.back().data());
            }
            if (hasNames)
                names.push_back(chart->GetSampleName(0, k));
        }
        std::vector<std::string> inks;
        chart->GetCustomProcessColorDescriptions(inks);
        if (inks.size() != coordinates[0].size())
            inks.clear();
        auto reduced = std::make_shared<TCgats>(100.0, 0.0, coordinates, lab, xyz, spectra, waves, names, inks, 0, 0,
                                                0, chart->IsCustomDefined(0));
        if (reduced->GetErrorCode() != 0) {
            report(errorText, std::string("TCMS_CGATSRemoveDuplicates: ") + reduced->GetErrorMsg());
            return nullptr;
        }
        return reduced;
    });
}

std::vector<std::set<int>> TCMS_CGATSCreateMapping(const TCgats* from, const TCgats* to, char* errorText)
{
    return guarded("TCMS_CGATSCreateMapping", std::vector<std::set<int>>(), [&]() -> std::vector<std::set<int>> {
        std::vector<std::vector<double>> a, b;
        std::string error;
        if (!deviceValues(from, a, error) || !deviceValues(to, b, error)) {
            report(errorText, "TCMS_CGATSCreateMapping: " + error);
            return {};
        }
        if (a[0].size() != b[0].size()) {
            report(errorText, "TCMS_CGATSCreateMapping: the charts differ in their number of channels");
            return {};
        }
        std::vector<std::set<int>> mapping(a.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            for (std::size_t j = 0; j < b.size(); ++j)
                if (same(a[i], b[j]))
                    mapping[i].insert(static_cast<int>(j));
        return mapping;
    });
}
