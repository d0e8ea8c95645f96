// Characterisation data: its file form (a CGATS file of device percentages and XYZ whose
// keywords give the white and the series), data from layout series and from descriptions,
// and the readers.
#include <Colvarin/ProcFileData.h>

#include <cmath>
#include <sstream>

#include <Nucleorin/TCgats.h>
#include <NumberText/NumberText.h>

#include "ErrorChannel.h"
#include "LibraryImpl.h"
#include "ProcFileData.h"
#include "Text.h"

using namespace Colvarin;

namespace {

constexpr int kMaxSeries = 1024;
constexpr int kMaxInks = 15;

const TProcFileData* valid(const TProcFileDataPtr& data)
{
    return data.get();
}

// r to the power e, or -1 beyond kMaxDataPatches.
long blockSize(long r, int e)
{
    long p = 1;
    for (int i = 0; i < e; ++i) {
        if (r != 0 && p > kMaxDataPatches / r)
            return -1;
        p *= r;
    }
    return p;
}

bool numbersOf(const char* text, std::vector<double>& out)
{
    return text && parseNumberList(text, out);
}

bool intOf(const TCgats& chart, const std::string& keyword, int low, int high, int& value)
{
    std::vector<double> v;
    if (!numbersOf(chart.GetKeyword(keyword.c_str()), v) || v.size() != 1 || v[0] != std::floor(v[0]) ||
        v[0] < low || v[0] > high)
        return false;
    value = static_cast<int>(v[0]);
    return true;
}

std::string seriesKey(int s, const char* what)
{
    return "PROC_SERIES_" + std::to_string(s + 1) + "_" + what;
}

} // namespace

namespace Colvarin {

bool finishSeries(TProcFileData& data, std::string& error)
{
    long end = 0;
    bool extended = false;
    for (auto& s : data.series) {
        if (s.inks < 1 || s.inks > kMaxInks) {
            error = "a series has no ink count from 1 to 15";
            return false;
        }
        if (extended && !s.extended) {
            error = "extended series must come last";
            return false;
        }
        extended = s.extended;
        for (int r : s.resolutions) {
            const long block = r < 0 ? -1 : blockSize(r, s.inks - 1);
            if (block < 0 || end + block > kMaxDataPatches) {
                error = "a series' blocks exceed the limit of patches";
                return false;
            }
            end += block;
        }
        s.end = static_cast<int>(end);
    }
    if (end != static_cast<long>(data.device.size())) {
        error = "the series hold " + std::to_string(end) + " patches, the data " +
                std::to_string(data.device.size());
        return false;
    }
    if (!data.xyz.empty() && data.xyz.size() != data.device.size()) {
        error = "measurements and patches differ in number";
        return false;
    }
    return true;
}

} // namespace Colvarin

TProcFileDataPtr TCMS_ProcFileDataNew(const TCMSLibraryPtr&, const char* path)
{
    return guarded("TCMS_ProcFileDataNew", TProcFileDataPtr(), [&]() -> TProcFileDataPtr {
        if (!path || !*path) {
            fail(TCMS::kErrArgument, "TCMS_ProcFileDataNew: no file name");
            return nullptr;
        }
        const TCgats chart(path);
        const std::string where = std::string(path) + ": ";
        if (chart.GetErrorCode() != 0) {
            fail(TCMS::kErrData, where + chart.GetErrorMsg());
            return nullptr;
        }
        auto data = std::make_shared<TProcFileData>();
        data->inks = chart.GetNrProcessColors(0);
        if (data->inks < 1 || data->inks > kMaxInks) {
            fail(TCMS::kErrData, where + "characterisation data needs 1 to 15 device channels");
            return nullptr;
        }
        data->inkSet = chart.GetInkSetNumber();
        std::vector<double> white;
        if (chart.GetKeyword("PROC_WHITE_XYZ")) {
            if (!numbersOf(chart.GetKeyword("PROC_WHITE_XYZ"), white) || white.size() != 3) {
                fail(TCMS::kErrData, where + "PROC_WHITE_XYZ is not three numbers");
                return nullptr;
            }
            data->hasWhite = true;
            data->white = {white[0], white[1], white[2]};
        }
        int nSeries = 0;
        if (!intOf(chart, "PROC_SERIES", 0, kMaxSeries, nSeries)) {
            fail(TCMS::kErrData, where + "PROC_SERIES is not a series count from 0 to 1024");
            return nullptr;
        }
        for (int s = 0; s < nSeries; ++s) {
            TProcFileData::Series series;
            int extended = 0;
            std::vector<double> r;
            if (!intOf(chart, seriesKey(s, "INKS"), 1, kMaxInks, series.inks) ||
                !intOf(chart, seriesKey(s, "EXTENDED"), 0, 1, extended) ||
                !numbersOf(chart.GetKeyword(seriesKey(s, "RESOLUTIONS").c_str()), r)) {
                fail(TCMS::kErrData, where + "series " + std::to_string(s + 1) + " is not described");
                return nullptr;
            }
            for (double v : r) {
                if (v != std::floor(v) || v < 0 || v > kMaxDataPatches) {
                    fail(TCMS::kErrData, where + "a resolution is not a count");
                    return nullptr;
                }
                series.resolutions.push_back(static_cast<int>(v));
            }
            series.extended = extended != 0;
            data->series.push_back(std::move(series));
        }
        const bool measured = chart.ContainsXyz(0);
        std::vector<double> v(static_cast<std::size_t>(data->inks));
        for (int i = 0; i < chart.GetNrSamples(0); ++i) {
            if (chart.GetCoordinates(0, i, v.data()) != 0) {
                fail(TCMS::kErrData, where + "a patch has no device values");
                return nullptr;
            }
            std::vector<double> fractions;
            for (double p : v)
                fractions.push_back((100.0 - p) / 100.0);
            data->device.push_back(std::move(fractions));
            if (measured) {
                double xyz[3];
                chart.GetXyz(0, i, xyz);
                data->xyz.push_back({xyz[0], xyz[1], xyz[2]});
            }
        }
        std::string error;
        if (!finishSeries(*data, error)) {
            fail(TCMS::kErrData, where + error);
            return nullptr;
        }
        return data;
    });
}

TProcFileDataPtr TCMS_ProcFileDataNew(const TCMSLibraryPtr&, int inkSet, int nrSeries, int nrInks,
                                      const std::vector<std::vector<int>>& keys, const std::vector<int>& nrSteps,
                                      const std::vector<std::vector<double>>& stepsK,
                                      const std::vector<std::vector<int>>& nrResol,
                                      const std::vector<std::vector<std::vector<double>>>& steps)
{
    return guarded("TCMS_ProcFileDataNew", TProcFileDataPtr(), [&]() -> TProcFileDataPtr {
        const std::size_t n = nrSeries > 0 ? static_cast<std::size_t>(nrSeries) : 0;
        if (nrInks < 1 || nrInks > kMaxInks || n == 0 || keys.size() < n || nrSteps.size() < n ||
            stepsK.size() < n || nrResol.size() < n || steps.size() < n) {
            fail(TCMS::kErrArgument, "TCMS_ProcFileDataNew: the series lists do not fit their counts");
            return nullptr;
        }
        auto data = std::make_shared<TProcFileData>();
        data->inks = nrInks;
        data->inkSet = inkSet;
        const std::size_t inks = static_cast<std::size_t>(nrInks);
        for (std::size_t s = 0; s < n; ++s) {
            const std::size_t k = nrSteps[s] > 0 ? static_cast<std::size_t>(nrSteps[s]) : 0;
            if (keys[s].size() != inks || stepsK[s].size() < k || nrResol[s].size() < k || steps[s].size() < k) {
                fail(TCMS::kErrArgument, "TCMS_ProcFileDataNew: series " + std::to_string(s + 1) + " is short");
                return nullptr;
            }
            std::vector<double> base(inks, 1.0);
            int kInk = -1;
            std::vector<std::size_t> varying;
            for (std::size_t c = 0; c < inks; ++c) {
                if (keys[s][c] == -2)
                    base[c] = 0.0;
                if (keys[s][c] == 0)
                    kInk = static_cast<int>(c);
                if (keys[s][c] > 0)
                    varying.push_back(c);
            }
            TProcFileData::Series series;
            series.inks = static_cast<int>(varying.size()) + 1;
            for (std::size_t step = 0; step < k; ++step) {
                const int r = nrResol[s][step];
                if (r < 0 || steps[s][step].size() < static_cast<std::size_t>(r)) {
                    fail(TCMS::kErrArgument, "TCMS_ProcFileDataNew: a step's values are short");
                    return nullptr;
                }
                series.resolutions.push_back(r);
            }
            // The layout's own order: the last K step first, the first varying ink fastest, each
            // value list from its end.
            for (std::size_t step = k; step-- > 0;) {
                const long r = nrResol[s][step];
                const long count = blockSize(r, static_cast<int>(varying.size()));
                if (count < 0 || static_cast<long>(data->device.size()) + count > kMaxDataPatches) {
                    fail(TCMS::kErrArgument, "TCMS_ProcFileDataNew: too many patches");
                    return nullptr;
                }
                for (long m = 0; m < count; ++m) {
                    std::vector<double> patch = base;
                    if (kInk >= 0)
                        patch[static_cast<std::size_t>(kInk)] = stepsK[s][step];
                    long rest = m;
                    for (std::size_t j : varying) {
                        patch[j] = steps[s][step][static_cast<std::size_t>(r - 1 - rest % r)];
                        rest /= r;
                    }
                    data->device.push_back(std::move(patch));
                }
            }
            data->series.push_back(std::move(series));
        }
        std::string error;
        if (!finishSeries(*data, error)) {
            fail(TCMS::kErrArgument, "TCMS_ProcFileDataNew: " + error);
            return nullptr;
        }
        return data;
    });
}

TProcFileDataPtr TCMS_ProcFileDataDBNew(const TCMSLibraryPtr& library, const char* name)
{
    return guarded("TCMS_ProcFileDataDBNew", TProcFileDataPtr(), [&]() -> TProcFileDataPtr {
        auto data = databases(library);
        if (!data)
            return nullptr;
        const ProcessDescription* d = data->processes.find(std::string(view(name)));
        if (!d || d->data.empty()) {
            fail(TCMS::kErrNotFound, "no characterisation data for process " + std::string(view(name)));
            return nullptr;
        }
        return TCMS_ProcFileDataNew(library, d->data.string().c_str());
    });
}

TProcFileDataPtr TCMS_ProcGetProcFileDataCopy(const TProcPtr& process)
{
    return guarded("TCMS_ProcGetProcFileDataCopy", TProcFileDataPtr(), [&]() -> TProcFileDataPtr {
        if (!process)
            return nullptr;
        if (process->fileData)
            return process->fileData;
        if (process->description().data.empty())
            return nullptr;
        return TCMS_ProcFileDataNew(TCMSLibraryPtr(), process->description().data.string().c_str());
    });
}

int TCMS_ProcFileDataSave(const TProcFileDataPtr& data, const char* path)
{
    return guarded("TCMS_ProcFileDataSave", static_cast<int>(TCMS::kErrInternal), [&]() -> int {
        if (!data || !path || data->device.empty())
            return fail(TCMS::kErrArgument, "TCMS_ProcFileDataSave: no data or no path");
        TCgats::Rows xyz;
        for (const auto& m : data->xyz)
            xyz.push_back({m[0], m[1], m[2]});
        // The fractions as the kernel writes them: the percent each stands for (10, not the
        // 9.999999999999998 of converting here).
        TCgats chart(0.0, 1.0, data->device, {}, xyz, {}, {}, {}, {}, 0, 0, 0, data->inks != 4);
        if (chart.GetErrorCode() != 0)
            return fail(TCMS::kErrData, std::string("TCMS_ProcFileDataSave: ") + chart.GetErrorMsg());
        chart.SetOriginator("Halvorn characterisation data");
        if (data->inkSet >= 0)
            chart.SetInkSet(data->inkSet);
        if (data->hasWhite)
            chart.AddCustomTag("PROC_WHITE_XYZ", formatNumberList(data->white.data(), 3).c_str());
        chart.AddCustomTag("PROC_SERIES", std::to_string(data->series.size()).c_str());
        for (std::size_t s = 0; s < data->series.size(); ++s) {
            const auto& series = data->series[s];
            const int n = static_cast<int>(s);
            std::vector<double> r(series.resolutions.begin(), series.resolutions.end());
            chart.AddCustomTag(seriesKey(n, "INKS").c_str(), std::to_string(series.inks).c_str());
            chart.AddCustomTag(seriesKey(n, "RESOLUTIONS").c_str(), formatNumberList(r.data(), r.size()).c_str());
            chart.AddCustomTag(seriesKey(n, "EXTENDED").c_str(), series.extended ? "1" : "0");
        }
        if (chart.SaveAs(path) != 0)
            return fail(TCMS::kErrIo, std::string("TCMS_ProcFileDataSave: ") + chart.GetErrorMsg());
        return static_cast<int>(TCMS::kOk);
    });
}

int TCMS_ProcFileDataGetNrOfInks(const TProcFileDataPtr& data)
{
    return data ? data->inks : 0;
}

int TCMS_ProcFileDataGetInkSet(const TProcFileDataPtr& data)
{
    return data ? data->inkSet : static_cast<int>(TCMS::kInkSetNone);
}

int TCMS_ProcFileDataGetNrOfMeasurements(const TProcFileDataPtr& data)
{
    return data ? static_cast<int>(data->device.size()) : 0;
}

const double* TCMS_ProcFileDataGetDeviceCoord(const TProcFileDataPtr& data, int index, int* count)
{
    if (!valid(data) || index < 0 || index >= static_cast<int>(data->device.size()))
        return nullptr;
    if (count)
        *count = data->inks;
    return data->device[static_cast<std::size_t>(index)].data();
}

int TCMS_ProcFileDataGetWhite(const TProcFileDataPtr& data, double* xyz)
{
    if (!data || !xyz)
        return fail(TCMS::kErrArgument, "TCMS_ProcFileDataGetWhite: no data or no output");
    if (!data->hasWhite)
        return fail(TCMS::kErrNotFound, "the characterisation data has no white");
    std::copy(data->white.begin(), data->white.end(), xyz);
    return TCMS::kOk;
}

int TCMS_ProcFileDataGetMeasurement(const TProcFileDataPtr& data, int index, double* xyz)
{
    if (!data || !xyz || index < 0 || index >= static_cast<int>(data->device.size()))
        return fail(TCMS::kErrArgument, "TCMS_ProcFileDataGetMeasurement: no data, output or such patch");
    if (data->xyz.empty())
        return fail(TCMS::kErrNotFound, "the characterisation data has no measurements");
    const auto& m = data->xyz[static_cast<std::size_t>(index)];
    std::copy(m.begin(), m.end(), xyz);
    return TCMS::kOk;
}

int TCMS_ProcFileDataGetNrOfSeries(const TProcFileDataPtr& data)
{
    return data ? static_cast<int>(data->series.size()) : 0;
}

int TCMS_ProcFileDataGetNrOfExtendedSeries(const TProcFileDataPtr& data)
{
    int n = 0;
    if (data)
        for (const auto& s : data->series)
            n += s.extended ? 1 : 0;
    return n;
}

int TCMS_ProcFileDataGetNrOfInksInGamutPart(const TProcFileDataPtr& data, int series)
{
    if (!data || series < 0 || series >= static_cast<int>(data->series.size()))
        return -1;
    return data->series[static_cast<std::size_t>(series)].inks;
}

int TCMS_ProcFileDataGetSeriesEnd(const TProcFileDataPtr& data, int series)
{
    if (!data || series < 0 || series >= static_cast<int>(data->series.size()))
        return -1;
    return data->series[static_cast<std::size_t>(series)].end;
}

const int* TCMS_ProcFileDataGetResolutions(const TProcFileDataPtr& data, int* n, int series)
{
    if (!data || series < 0 || series >= static_cast<int>(data->series.size()))
        return nullptr;
    const auto& r = data->series[static_cast<std::size_t>(series)].resolutions;
    if (n)
        *n = static_cast<int>(r.size());
    return r.data();
}
