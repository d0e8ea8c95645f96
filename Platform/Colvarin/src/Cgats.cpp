// CGATS helpers: the inks of a chart, its sample lists and spectra.
#include <Colvarin/Cgats.h>

#include <Colvarin/InkDatabase.h>
#include <Colvarin/InkSets.h>

#include <Nucleorin/TCgats.h>

#include <algorithm>
#include <cstring>

#include "ErrorChannel.h"
#include "Text.h"

using namespace Colvarin;

namespace {

int channelCount(const TCgats& chart)
{
    return chart.GetNrProcessColors(0) > 0 ? chart.GetNrProcessColors(0) : chart.GetNrSpotColors(0);
}

bool tints(const TCgats& chart, int sample, std::vector<double>& values)
{
    values.assign(static_cast<std::size_t>(channelCount(chart)), 0.0);
    if (values.empty())
        return false;
    const int status = chart.GetNrProcessColors(0) > 0 ? chart.GetCoordinates(0, sample, values.data())
                                                       : chart.GetSpotCoordinates(0, sample, values.data());
    return status == 0;
}

// A channel description: "book/ink" (the ink ends at a carriage return) or an ink name alone.
TInkPtr inkOfDescription(const TCMSLibraryPtr& library, std::string text)
{
    text = text.substr(0, text.find('\r'));
    const auto slash = text.find('/');
    if (slash != std::string::npos)
        return TIDB_GetInk(library, trim(text.substr(0, slash)).c_str(),
                           trim(text.substr(slash + 1)).c_str());
    return TIDB_SearchForInk(library, nullptr, trim(text).c_str(), nullptr, 0, nullptr, 0);
}

std::vector<TInkPtr> fromInkSet(const TCMSLibraryPtr& library, const TCgats& chart, int n)
{
    std::vector<TInkPtr> inks;
    const int set = chart.GetInkSetNumber();
    if (set < TCMS::kInkSetFirst || set > TCMS::kInkSetLast || set == TCMS::kInkSetCustom)
        return inks;
    for (const auto& info : TIDB_GetInksInInkSet(library, set)) {
        TInkPtr ink = TIDB_GetInk(library, info.GetBookNamePtr(), info.GetInkNamePtr());
        if (!ink)
            return {};
        inks.push_back(ink);
    }
    return static_cast<int>(inks.size()) == n ? inks : std::vector<TInkPtr>();
}

std::vector<TInkPtr> fromDescriptions(const TCMSLibraryPtr& library, const TCgats& chart, int n)
{
    std::vector<std::string> descriptions;
    const bool process = chart.GetNrProcessColors(0) > 0;
    if (process ? !chart.ContainsCustomProcessColorDescriptions() : !chart.ContainsSpotDescriptions())
        return {};
    const int status = process ? chart.GetCustomProcessColorDescriptions(descriptions)
                               : chart.GetSpotColorDescriptions(descriptions);
    if (status != 0 || static_cast<int>(descriptions.size()) != n)
        return {};
    std::vector<TInkPtr> inks;
    for (const auto& d : descriptions) {
        TInkPtr ink = inkOfDescription(library, d);
        if (!ink)
            return {};
        inks.push_back(ink);
    }
    return inks;
}

std::vector<TInkPtr> fromCmykFields(const TCMSLibraryPtr& library, const TCgats& chart, int n)
{
    if (n != 4 || !chart.IsCMYKDefined(0))
        return {};
    std::vector<TInkPtr> inks;
    for (const char* name : {"cyan", "magenta", "yellow", "black"}) {
        TInkPtr ink = TIDB_GetInk(library, "process", name);
        if (!ink)
            return {};
        inks.push_back(ink);
    }
    return inks;
}

std::vector<TInkPtr> fromSolids(const TCMSLibraryPtr& library, const TCgats& chart, int n)
{
    std::vector<TInkPtr> inks(static_cast<std::size_t>(n));
    std::vector<bool> done(static_cast<std::size_t>(n), false);
    const bool withLab = chart.ContainsLab(0);
    std::vector<double> t;
    for (int s = 0; s < chart.GetNrSamples(0); ++s) {
        if (!tints(chart, s, t))
            return {};
        int solid = -1;
        bool clean = true;
        for (int c = 0; c < n; ++c) {
            const double v = t[static_cast<std::size_t>(c)];
            if (v > 99.5)
                solid = solid < 0 ? c : -2;
            else if (v >= 0.5)
                clean = false;
        }
        if (!clean || solid < 0 || done[static_cast<std::size_t>(solid)])
            continue;
        double lab[3];
        if (withLab) {
            if (chart.GetLab(0, s, lab) != 0)
                return {};
        } else {
            auto m = chart.GetMeasurement(0, s, nullptr, nullptr, nullptr);
            if (!m || m->GetLAB(nullptr, nullptr, nullptr, lab) != 0)
                return {};
        }
        TInkPtr ink = TIDB_GetColorInk(library, "lab", lab, 0.0, "", nullptr);
        if (!ink)
            return {};
        inks[static_cast<std::size_t>(solid)] = ink;
        done[static_cast<std::size_t>(solid)] = true;
    }
    for (bool d : done) {
        if (!d)
            return {};
    }
    return inks;
}

} // namespace

std::vector<TInkPtr> TCMS_CGATSGetInks(const TCMSLibraryPtr& library, const TCgats* chart, bool bySolids)
{
    return guarded("TCMS_CGATSGetInks", std::vector<TInkPtr>(), [&] {
        std::vector<TInkPtr> inks;
        if (!library || !chart || chart->GetErrorCode() != 0) {
            fail(TCMS::kErrArgument, "TCMS_CGATSGetInks: no library or no usable chart");
            return inks;
        }
        const int n = channelCount(*chart);
        if (n <= 0)
            return inks;
        for (auto step : {fromInkSet, fromDescriptions, fromCmykFields}) {
            inks = step(library, *chart, n);
            if (!inks.empty())
                return inks;
        }
        if (bySolids)
            inks = fromSolids(library, *chart, n);
        return inks;
    });
}

std::vector<TInkPtr> TCMS_CGATSGetInks(const TCMSLibraryPtr& library, const TCgats& chart, bool bySolids)
{
    return TCMS_CGATSGetInks(library, &chart, bySolids);
}

std::vector<std::vector<double>> TCMS_CGATSGetSampleList(const TCgats* chart)
{
    return guarded("TCMS_CGATSGetSampleList", std::vector<std::vector<double>>(), [&] {
        std::vector<std::vector<double>> samples;
        if (!chart || channelCount(*chart) <= 0)
            return samples;
        std::vector<double> t;
        for (int s = 0; s < chart->GetNrSamples(0); ++s) {
            if (!tints(*chart, s, t)) {
                fail(TCMS::kErrData,
                     "TCMS_CGATSGetSampleList: sample " + std::to_string(s) + " has no device values");
                return std::vector<std::vector<double>>();
            }
            // Sample values run the other way round: 1 is paper, 0 the full tone.
            for (double& v : t)
                v = 1.0 - v / 100.0;
            samples.push_back(t);
        }
        return samples;
    });
}

std::vector<std::vector<double>> TCMS_CGATSGetSpectra(const TCgats* chart, std::vector<double>& waveLengths)
{
    return guarded("TCMS_CGATSGetSpectra", std::vector<std::vector<double>>(), [&] {
        std::vector<std::vector<double>> spectra;
        waveLengths.clear();
        if (!chart || !chart->ContainsWaveLengths(0))
            return spectra;
        waveLengths = chart->GetWaveLengths(0);
        for (int s = 0; s < chart->GetNrSamples(0); ++s) {
            std::vector<double> values(waveLengths.size());
            if (chart->GetSpectrum(0, s, values.data()) != 0) {
                fail(TCMS::kErrData,
                     "TCMS_CGATSGetSpectra: sample " + std::to_string(s) + " has no spectrum");
                waveLengths.clear();
                return std::vector<std::vector<double>>();
            }
            spectra.push_back(std::move(values));
        }
        return spectra;
    });
}

namespace {

void reportInto(const std::string& text, char* error, std::size_t errorSize)
{
    if (!error || errorSize == 0)
        return;
    const std::size_t n = std::min(text.size(), errorSize - 1);
    std::memcpy(error, text.data(), n);
    error[n] = '\0';
}

} // namespace

int TCMS_CGATSSave(const TCgats* chart, const char* path, char* error, std::size_t errorSize)
{
    reportInto(std::string(), error, errorSize);
    std::string reason;
    const int result = guarded("TCMS_CGATSSave", static_cast<int>(TCMS::kErrInternal), [&]() -> int {
        if (!chart || !path || !*path) {
            reason = "TCMS_CGATSSave: no chart or no file name";
            return fail(TCMS::kErrArgument, reason);
        }
        const int status = chart->SaveAs(path);
        if (status == 0)
            return TCMS::kOk;
        reason = std::string("TCMS_CGATSSave: ") + chart->GetErrorMsg();
        return fail(status == kCgatsErrorWrite ? TCMS::kErrIo : TCMS::kErrData, reason);
    });
    if (result != TCMS::kOk)
        reportInto(reason.empty() ? std::string(TCMS_GetLastError()) : reason, error, errorSize);
    return result;
}
