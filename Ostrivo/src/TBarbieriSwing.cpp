// The Barbieri Swing driver: the job record, target preparation, homing and the spectra of a
// finished job.
#include "TBarbieriSwing.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "BarbieriLibrary.h"

using namespace Ostrivo;

namespace {

constexpr int kSwingPatchCapacity = 30;
constexpr int kSwingStripCapacity = 44;
constexpr const char* kProfileName = "BARBIERI - Vertical (left - right), ProfileMaker Reference File";

// Little-endian fields of the job record.
void PutInt32(unsigned char* record, std::size_t offset, std::int32_t value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        record[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
}

void PutDouble(unsigned char* record, std::size_t offset, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        record[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int32_t GetInt32(const unsigned char* record, std::size_t offset)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(record[offset + i]) << (8 * i);
    std::int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

TBarbieriSwing::TBarbieriSwing()
{
    EjectTarget();
    SetName(gBarbieriNameSwing);
    m_class = MeterClassXYStripReader;
    m_geometries[0] = 0;
    m_capacity[0] = kSwingPatchCapacity;
    m_capacity[1] = kSwingStripCapacity;
    BarbieriLibrary* library = BarbieriLibrary::Instance();
    if (!library)
        NoSdk();
    else if (!library->Spectro_SetReflection(0))
        SetError(102, "Could not set reflection mode");
}

bool TBarbieriSwing::IsPresent()
{
    std::string model;
    return GetModelName(&model) == 0 && model.find("Swing") != std::string::npos;
}

const char* TBarbieriSwing::DetectedName() { return gBarbieriNameSwing; }
const char* TBarbieriSwing::GetInstrumentName() { return gBarbieriNameSwing; }

int TBarbieriSwing::SetTarget(int a, int b, double d1, double d2, double d3, double d4, double d5, double d6,
                              double d7, double d8, double, double, double, double)
{
    m_stripCount = b;
    BarbieriLibrary* library = BarbieriLibrary::Instance();
    if (!library)
        return NoSdk("Could not load SpecLib.dll");
    if (!library->Spectro_ParseFile(m_job, nullptr))
        return SetError(102, "Failed to initialise job description");
    m_targetCounts[0] = a;
    m_targetCounts[1] = b;
    const double lengths[8] = {d1, d2, d3, d4, d5, d6, d7, d8};
    std::memcpy(m_target, lengths, sizeof m_target);

    unsigned char* job = m_job;
    PutInt32(job, 0x20, b);
    PutInt32(job, 0x24, a);
    PutInt32(job, 0x28, a * b);
    PutInt32(job, 0x2c, 1);
    PutInt32(job, 0x30, 1);
    PutDouble(job, 0x38, b * d2 + (b - 1) * d4);
    PutDouble(job, 0x40, a * d1 + (a - 1) * d3);
    PutInt32(job, 0x48, 0);
    std::memset(job + 0x4c, 0, 64);
    std::memcpy(job + 0x4c, kProfileName, std::strlen(kProfileName) + 1);
    PutInt32(job, 0x178, 1);
    PutInt32(job, 0x17c, 1);
    PutInt32(job, 0x2b0, 1);
    PutInt32(job, 0x410, 3);
    PutInt32(job, 0x414, 0);
    PutInt32(job, 0x418, 0);
    PutInt32(job, 0x41c, 20);
    PutDouble(job, 0x420, 33.0);
    PutDouble(job, 0x428, 25.0);
    PutDouble(job, 0x430, 1.5);
    PutDouble(job, 0x438, 3.0);
    PutInt32(job, 0x938, 1);
    PutInt32(job, 0x93c, 10);
    PutInt32(job, 0x940, 1);
    PutInt32(job, 0x944, 0);
    PutInt32(job, 0x948, 0);
    PutInt32(job, 0x94c, 0);
    PutDouble(job, 0x950, 0.0);
    PutInt32(job, 0x1768, 0);
    PutInt32(job, 0x176c, 0);
    return 0;
}

int TBarbieriSwing::MeasureSpectrum(bool, bool)
{
    if (const int result = MeasureTarget())
        return result;
    m_buffer.clear();
    const std::int32_t measured = GetInt32(m_job, kJobMeasured);
    const std::int32_t rows = GetInt32(m_job, kJobRows);
    const std::int32_t columns = GetInt32(m_job, kJobColumns);
    if (measured < 0 || rows < 0 || columns < 0)
        return 51;
    const long long cells = static_cast<long long>(rows) * columns;
    const long long count = measured < cells ? measured : cells;
    // More patches than the instrument can take is a faulty answer.
    if (count > static_cast<long long>(kSwingPatchCapacity) * kSwingStripCapacity)
        return 51;
    if (count == 0)
        return 0;
    double** columnValues = nullptr;
    std::memcpy(&columnValues, m_job + kJobColumnsPointer, sizeof columnValues);
    if (!columnValues)
        return 51;
    std::vector<TSpectrumRecord> records(static_cast<std::size_t>(count));
    long long k = 0;
    for (int r = 0; r < rows && k < count; ++r) {
        for (int c = 0; c < columns && k < count; ++c, ++k) {
            const double* values = columnValues[c];
            if (!values)
                return 51;
            for (int w = 400; w <= 700; w += 10)
                records[static_cast<std::size_t>(k)].values[(w - 400) / 10] =
                    values[kJobRowStart + kJobRowStride * r + w / 10];
        }
    }
    m_buffer = std::move(records);
    return 0;
}

int TBarbieriSwing::GetCurrGeometry(int* a, int* b, int* c, int* d, int* geometry)
{
    for (int* output : {a, b, c, d})
        if (output)
            *output = 0;
    const int index = FindSupportedGeometry(m_geometry);
    if (index < 0)
        return SetError(65, nullptr);
    m_geometryIndex = index;
    if (geometry)
        *geometry = m_geometry;
    return 0;
}

int TBarbieriSwing::SetHeadAndUVFilter() { return 0; }
int TBarbieriSwing::GetHeadAndUVFilter() { return 0; }
bool TBarbieriSwing::NeedsCalibration() { return false; }
bool TBarbieriSwing::CanDoAutomaticCalibration() { return true; }
bool TBarbieriSwing::CanSelectGeometry() { return false; }
bool TBarbieriSwing::IsHandHeld() { return false; }
bool TBarbieriSwing::CanReadSinglePatch() { return false; }
int TBarbieriSwing::GetTargetStripCount() { return m_stripCount; }
int TBarbieriSwing::ReservedQuery() { return 0; }

int TBarbieriSwing::Reconnect()
{
    if (TBarbieri::Reconnect() != 0)
        return -1;
    BarbieriLibrary* library = BarbieriLibrary::Instance();
    if (!library || !library->Spectro_SetReflection(0)) {
        SetError(102, "Could not set reflection mode");
        return -1;
    }
    return 0;
}

int TBarbieriSwing::SendPosition(BarbieriLibrary* library, int value)
{
    const std::string command = "GL=PR" + std::to_string(value) + ",0\r";
    return library->Spectro_SendCommand(command.c_str());
}

int TBarbieriSwing::PrepareTarget()
{
    m_prepared = 0;
    BarbieriLibrary* library = BarbieriLibrary::Instance();
    if (!library)
        return NoSdk();
    int result = 0;
    const int x = library->Spectro_get_xpos();
    if (!SendPosition(library, -x)) {
        if (Reconnect() != 0)
            result = SetError(102, "The connection to the device was lost");
        else if (!SendPosition(library, -x))
            result = SetError(102, "Could not switch to diffuse backing");
    }
    if (result == 0 && !SendPosition(library, *library->s_nXYTableHomeX))
        result = SetError(102, "Could not go to home position");
    if (result == 0)
        result = WaitForTargetRemoved();
    if (result == 0) {
        for (;;) {
            ProcessEvents();
            EnableErrorHandler(true);
            SetCancelled(false);
            const int taken = library->Spectro_InsertTarget(5);
            EnableErrorHandler(false);
            if (taken)
                break;
            if (IsCancelled()) {
                result = 44;
                break;
            }
        }
    }
    if (result == 44)
        EjectTarget();
    return result;
}

int TBarbieriSwing::MoveHome()
{
    BarbieriLibrary* library = BarbieriLibrary::Instance();
    if (!library)
        return NoSdk();
    if (!library->Spectro_moveabsxy(*library->s_nXYTableHomeX, *library->s_nXYTableHomeY))
        return SetError(102, nullptr);
    return 0;
}
