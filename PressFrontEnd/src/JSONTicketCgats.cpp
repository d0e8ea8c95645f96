// The measurement JSON document to and from CGATS charts: device values in tenths of a percent,
// reflectances times 10000, and the channel orders of the ink sets that swap two channels.
#include "JSONTicket.h"

#include <Colvarin/Cgats.h>
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TSpectrum.h>
#include <NumberText/NumberText.h>

#include <cmath>
#include <cstdint>

namespace Quentic {

namespace {

const char* const kMeasurements = "Measurements";
const char* const kPatches = "CmykColorPatchDefinitions";
const char* const kCount = "NumberOfSpectralMeasurementsPerColorPatch";
const char* const kWaveLengths = "MeasuredSpectralPerColorPatch";
const char* const kSpectra = "SpectralValueMeasurementsPerColorPatch";
const int kGridStart = 380;
const std::size_t kGridCount = 36;

// The channel whose value goes to position j; its own inverse, so reading uses it too.
std::size_t SourceChannel(int inkSet, std::size_t j)
{
    if (inkSet == 14 && (j == 4 || j == 5))
        return 9 - j;
    if (inkSet == 18 && (j == 5 || j == 6))
        return 11 - j;
    return j;
}

// Written device value of a sample value s (1 paper, 0 full tone): tenths of a percent, the
// small allowance keeping every k/10 % exact.
std::int64_t DeviceValue(double s)
{
    return std::int64_t(std::trunc((1.0 - s) * 1000.0 + 1e-6));
}

// Bounds of what a press can have measured: device values in tenths of a percent, and
// reflectances times 10000 (above 1.0 with optical brighteners, 2.0 at the very most).
constexpr double kMaxDeviceValue = 1000.0;
constexpr double kMaxReflectance = 20000.0;

// The number of an entry, refused with the patch (counted from 1) and the value when it lies
// outside 0 to limit.
double Checked(const JsonValue& number, double limit, std::size_t patch, const char* what)
{
    const double value = number.getReal();
    if (value >= 0.0 && value <= limit)
        return value;
    const std::string text = number.kind() == JsonValue::Kind::Integer ? std::to_string(number.getInt64())
                                                                       : NumberText::format("%.17g", value);
    throw MeasurementValueError(NumberText::format("Patch %zu: %s %s outside 0 to %.0f", patch, what, text.c_str(),
                                                   limit));
}

JsonValue Entry(const char* name, JsonArray numbers)
{
    return JsonValue(JsonObject{{name, JsonValue(std::move(numbers))}});
}

// The numbers of an entry: the array held by the first member of an object.
const JsonArray& EntryNumbers(const JsonValue& entry)
{
    const JsonObject& object = entry.getObject();
    if (object.empty())
        throw std::runtime_error("entry without members");
    return object.front().second.getArray();
}

JsonObject& MeasurementsOf(JsonValue& root)
{
    for (JsonMember& member : root.getObject()) {
        if (member.first == kMeasurements)
            return member.second.getObject();
    }
    throw std::runtime_error("no Measurements");
}

} // namespace

bool JSONTicket::LoadDeviceCoordinates(const std::shared_ptr<const TCgats>& chart)
{
    const std::vector<std::vector<double>> samples = TCMS_CGATSGetSampleList(chart.get());
    if (samples.empty() || samples.front().empty())
        return false;
    const std::size_t n = samples.front().size();
    const int inkSet = chart->GetInkSetNumber();
    for (std::size_t j = 0; j < n; ++j) {
        if (SourceChannel(inkSet, j) >= n)
            return false; // too few channels for the ink set's order
    }
    JsonArray patches;
    patches.reserve(samples.size());
    for (const std::vector<double>& sample : samples) {
        if (sample.size() < n)
            return false;
        std::vector<std::int64_t> written(n);
        for (std::size_t j = 0; j < n; ++j)
            written[j] = DeviceValue(sample[SourceChannel(inkSet, j)]);
        if (m_channelFlag) {
            bool extraInks = false;
            for (std::size_t j = 4; j < n; ++j)
                extraInks = extraInks || written[j] > 0;
            std::int64_t extra = 0;
            if (extraInks && n > 1) {
                extra = written[1];
                written[1] = 0;
            }
            written.push_back(extra);
        }
        patches.push_back(Entry("CmykPatchDefinition", JsonArray(written.begin(), written.end())));
    }
    m_inkSet = inkSet;
    if (m_root.kind() != JsonValue::Kind::Object)
        m_root = JsonValue(JsonObject());
    m_root.getObject().emplace_back(kMeasurements, JsonObject{{kPatches, std::move(patches)}});
    return true;
}

bool JSONTicket::LoadMeasurements(const std::shared_ptr<const TCgats>& chart)
{
    if (!LoadDeviceCoordinates(chart))
        return false;
    std::vector<double> waveLengths;
    const std::vector<std::vector<double>> spectra = TCMS_CGATSGetSpectra(chart.get(), waveLengths);
    if (spectra.empty() || waveLengths.size() != kGridCount)
        return false;
    // Positions 2 to 32: 400 to 700 nm on the grid from 380 nm.
    JsonArray entries;
    for (const std::vector<double>& spectrum : spectra) {
        if (spectrum.size() < 33)
            return false;
        JsonArray values;
        for (std::size_t i = 2; i <= 32; ++i)
            values.emplace_back(std::int64_t(std::round(spectrum[i] * 10000.0)));
        entries.push_back(Entry("MeasuredSpectralValues", std::move(values)));
    }
    JsonObject& root = m_root.getObject();
    root.emplace_back("MeasuringDeviceName", "X-Rite Eye-One iSis");
    root.emplace_back("Originator", "Zandor");
    root.emplace_back("GeneratedMeasurementsDate", "2014-06-5T10:42:36+03:00");
    JsonArray grid;
    for (int waveLength = 400; waveLength <= 700; waveLength += 10)
        grid.emplace_back(waveLength);
    JsonObject& measurements = MeasurementsOf(m_root);
    measurements.emplace_back(kCount, 31);
    measurements.emplace_back(kWaveLengths, std::move(grid));
    measurements.emplace_back(kSpectra, std::move(entries));
    return true;
}

std::shared_ptr<TCgats> JSONTicket::GetCgats(const TCMSLibraryPtr&) const
{
    JsonObject found;
    if (!FindObjectMember(m_root, kMeasurements, found))
        return nullptr;
    const JsonValue measurements(std::move(found));
    std::string deviceName;
    TCgats::Rows spectra;
    std::vector<double> waveLengths;
    const bool measured = FindStringMember(m_root, "MeasuringDeviceName", deviceName);
    if (measured) {
        int count = 0;
        JsonArray grid, entries;
        if (!FindIntMember(measurements, kCount, count) || count <= 0)
            return nullptr;
        if (!FindArrayMember(measurements, kWaveLengths, grid) || grid.size() != std::size_t(count))
            return nullptr;
        for (const JsonValue& waveLength : grid)
            waveLengths.push_back(double(waveLength.getInt64()));
        if (!FindArrayMember(measurements, kSpectra, entries))
            return nullptr;
        const bool resample = !(grid.size() == kGridCount && waveLengths.front() == kGridStart);
        for (const JsonValue& entry : entries) {
            const JsonArray& numbers = EntryNumbers(entry);
            if (numbers.size() != std::size_t(count))
                return nullptr;
            std::vector<double> values;
            for (const JsonValue& number : numbers)
                values.push_back(Checked(number, kMaxReflectance, spectra.size() + 1, "reflectance") / 10000.0);
            if (resample) {
                values = TSpectrum(waveLengths, values).GetUniformSpectrum();
                if (values.size() < kGridCount)
                    return nullptr; // wavelengths that make no spectrum
                values.resize(kGridCount);
            }
            spectra.push_back(std::move(values));
        }
        if (resample) {
            waveLengths.clear();
            for (std::size_t i = 0; i < kGridCount; ++i)
                waveLengths.push_back(double(kGridStart + 10 * int(i)));
        }
    }
    JsonArray patches;
    if (!FindArrayMember(measurements, kPatches, patches))
        return nullptr;
    TCgats::Rows rows;
    for (const JsonValue& entry : patches) {
        const JsonArray& numbers = EntryNumbers(entry);
        const std::size_t c = numbers.size();
        const std::size_t m = m_channelFlag ? (c == 0 ? 0 : c - 1) : c;
        const std::size_t patch = rows.size() + 1;
        std::vector<double> row(m);
        for (std::size_t i = 0; i < m; ++i) {
            const std::size_t source = SourceChannel(m_inkSet, i);
            if (source >= c)
                return nullptr;
            row[i] = Checked(numbers[source], kMaxDeviceValue, patch, "device value") / 10.0;
        }
        if (m_channelFlag && m > 1) {
            const double extra = Checked(numbers[SourceChannel(m_inkSet, c - 1)], kMaxDeviceValue, patch,
                                         "device value");
            // The extra channel carries the second one's value: together they stay a percentage.
            Checked(JsonValue(row[1] * 10.0 + extra), kMaxDeviceValue, patch, "device value");
            row[1] += extra / 10.0;
        }
        // Every patch needs the same channels.
        if (m == 0 || (!rows.empty() && rows.front().size() != m))
            return nullptr;
        rows.push_back(std::move(row));
    }
    if (rows.empty() || (measured && (spectra.size() != rows.size() || waveLengths.empty())))
        return nullptr;
    auto chart = std::make_shared<TCgats>(100.0, 0.0, rows, TCgats::Rows(), TCgats::Rows(), spectra, waveLengths,
                                          std::vector<std::string>(), std::vector<std::string>(), 0, 0, 0, false);
    if (chart->GetErrorCode() != 0)
        return nullptr;
    chart->AddLayoutInfo(0, 0, 0, 0, 0.0, 0.0, -1.0, -1.0, 0, -1, m_inkSet, 0, nullptr);
    return chart;
}

} // namespace Quentic
