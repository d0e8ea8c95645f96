// Measurement files in their file form: a CGATS file of XYZ values in sample order whose
// keywords describe the grid (MEAS_INKS, MEAS_ALL_CHANNELS, MEAS_STEPS, MEAS_DEVICE_AT_100,
// MEAS_DEVICE_AT_0, MEAS_NO_GRID).
#include <Colvarin/MeasurementFiles.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include <Nucleorin/TCgats.h>

#include "ErrorChannel.h"
#include "Text.h"

using namespace Colvarin;

struct sfm_file {
    std::vector<double> xyz; // 3 per sample
};

namespace {

constexpr long kMaxSamples = 1L << 20;
std::atomic<sfm_display_callback> g_display{nullptr};

void display(const std::string& text, int percent)
{
    if (sfm_display_callback callback = g_display.load())
        callback(text.c_str(), percent);
}

bool number(const TCgats& chart, const char* keyword, double& value)
{
    std::vector<double> v;
    const char* text = chart.GetKeyword(keyword);
    if (!text || !parseNumberList(text, v) || v.size() != 1 || !std::isfinite(v[0]))
        return false;
    value = v[0];
    return true;
}

int channelsOf(const SFM_PROC_ID& r)
{
    return r.nInks + (r.allChannels ? 0 : 1);
}

bool hasExtras(const SFM_PROC_ID& r)
{
    return r.nInks != channelsOf(r) || r.nInks == 1;
}

long gridCount(const SFM_PROC_ID& r)
{
    if (r.noGrid)
        return 0;
    long n = 1;
    for (int i = 0; i < r.nInks; ++i)
        n *= r.nSteps;
    return n;
}

long extraCount(const SFM_PROC_ID& r)
{
    return hasExtras(r) ? (1L << channelsOf(r)) + 21L * channelsOf(r) : 0;
}

bool validRecord(const SFM_PROC_ID* r)
{
    return r && r->nInks >= 1 && r->nInks <= 4 && r->nSteps >= 2 && r->nSteps <= 256 &&
           std::isfinite(r->deviceAt0) && std::isfinite(r->deviceAt100) && r->deviceAt0 != r->deviceAt100 &&
           gridCount(*r) + extraCount(*r) <= kMaxSamples;
}

// Reads and checks the file; null with the last error set.
sfm_file* openMeasurementFile(const char* path, SFM_PROC_ID& record)
{
    const std::string where = std::string(path ? path : "") + ": ";
    if (!path || !*path) {
        fail(TCMS::kErrArgument, "sfm_read_from_raw_data_file: no file name");
        return nullptr;
    }
    display(std::string("reading ") + path, 0);
    const TCgats chart(path);
    if (chart.GetErrorCode() != 0) {
        fail(TCMS::kErrData, where + chart.GetErrorMsg());
        return nullptr;
    }
    double inks, all, steps, at100, at0, noGrid;
    if (!number(chart, "MEAS_INKS", inks) || !number(chart, "MEAS_ALL_CHANNELS", all) ||
        !number(chart, "MEAS_STEPS", steps) || !number(chart, "MEAS_DEVICE_AT_100", at100) ||
        !number(chart, "MEAS_DEVICE_AT_0", at0) || !number(chart, "MEAS_NO_GRID", noGrid) || inks < 1 ||
        inks > 4 || steps < 2 || steps > 256) {
        fail(TCMS::kErrData, where + "the measurement keywords are missing or out of range");
        return nullptr;
    }
    SFM_PROC_ID r{};
    r.nInks = static_cast<int>(inks);
    r.allChannels = all != 0 ? 1 : 0;
    r.nSteps = static_cast<int>(steps);
    r.deviceAt100 = at100;
    r.deviceAt0 = at0;
    r.noGrid = noGrid != 0 ? 1 : 0;
    r.nSamples = chart.GetNrSamples(0);
    if (!validRecord(&r) || r.nSamples != gridCount(r) + extraCount(r) || !chart.ContainsXyz(0)) {
        fail(TCMS::kErrData, where + "the samples do not fit the measurement keywords");
        return nullptr;
    }
    auto* file = new sfm_file;
    file->xyz.resize(static_cast<std::size_t>(3 * r.nSamples));
    for (int i = 0; i < r.nSamples; ++i)
        chart.GetXyz(0, i, &file->xyz[static_cast<std::size_t>(3 * i)]);
    record = r;
    display(std::string("read ") + path, 100);
    return file;
}

} // namespace

int sfm_read_from_raw_data_file(sfm_file** descriptor, const char* path, SFM_PROC_ID* record, int index,
                                double* xyz)
{
    return guarded("sfm_read_from_raw_data_file", static_cast<int>(TCMS::kErrInternal), [&]() -> int {
        if (!descriptor || !record)
            return fail(TCMS::kErrArgument, "sfm_read_from_raw_data_file: no descriptor or record");
        if (!*descriptor) {
            *descriptor = openMeasurementFile(path, *record);
            if (!*descriptor)
                return TCMS_GetLastErrorCode();
        }
        const sfm_file* file = *descriptor;
        if (!xyz || index < 0 || static_cast<std::size_t>(3 * index + 2) >= file->xyz.size())
            return fail(TCMS::kErrArgument, "sfm_read_from_raw_data_file: no such sample");
        std::copy(&file->xyz[static_cast<std::size_t>(3 * index)], &file->xyz[static_cast<std::size_t>(3 * index)] + 3,
                  xyz);
        return static_cast<int>(TCMS::kOk);
    });
}

int sfm_det_dev_coord(int index, const SFM_PROC_ID* record, double* values, int* count)
{
    if (!validRecord(record) || !values || index < 0)
        return fail(TCMS::kErrArgument, "sfm_det_dev_coord: no record, output or sample");
    const SFM_PROC_ID& r = *record;
    const int channels = channelsOf(r);
    const long grid = gridCount(r);
    if (index >= grid + extraCount(r))
        return fail(TCMS::kErrArgument, "sfm_det_dev_coord: no such sample");
    if (count)
        *count = channels;
    if (index < grid) {
        long rest = index;
        for (int d = 0; d < channels; ++d) {
            if (d >= r.nInks) {
                values[d] = r.deviceAt0;
                continue;
            }
            const long step = rest % r.nSteps;
            rest /= r.nSteps;
            values[d] = r.deviceAt0 + (r.deviceAt100 - r.deviceAt0) * static_cast<double>(step) / (r.nSteps - 1);
        }
        return TCMS::kOk;
    }
    const long e = index - grid;
    const long combinations = 1L << channels;
    for (int c = 0; c < channels; ++c)
        values[c] = 0.0;
    if (e < combinations) {
        for (int c = 0; c < channels; ++c)
            values[c] = (e >> c) & 1 ? 100.0 : 0.0;
    } else {
        const long k = e - combinations;
        values[k / 21] = 5.0 * static_cast<double>(k % 21);
    }
    return TCMS::kOk;
}

int sfm_close_file(sfm_file* descriptor)
{
    delete descriptor;
    return 0;
}

sfm_display_callback sfm_set_display_callback(sfm_display_callback callback)
{
    return g_display.exchange(callback);
}
