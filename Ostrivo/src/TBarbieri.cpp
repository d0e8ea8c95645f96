// The Barbieri driver base: connection, calibration, the target job, ejection, cancellation
// and the SDK callbacks.
#include "TBarbieri.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "BarbieriLibrary.h"
#include "DriverHooks.h"

using namespace Ostrivo;

namespace {

// The driver whose job runs: the SDK's callbacks carry no context.
std::atomic<TBarbieri*> gCurrent{nullptr};

std::int32_t ReadInt32(const unsigned char* record, std::size_t offset)
{
    const std::uint32_t value = static_cast<std::uint32_t>(record[offset]) |
                                static_cast<std::uint32_t>(record[offset + 1]) << 8 |
                                static_cast<std::uint32_t>(record[offset + 2]) << 16 |
                                static_cast<std::uint32_t>(record[offset + 3]) << 24;
    std::int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

} // namespace

TBarbieri::TBarbieri()
{
    BarbieriLibrary* library = BarbieriLibrary::Instance();
    if (!library)
        NoSdk();
    else if (!library->Spectro_Init(0, 0))
        SetError(102, "Could not initialise device");
}

TBarbieri::~TBarbieri()
{
    TBarbieri* self = this;
    gCurrent.compare_exchange_strong(self, nullptr);
    if (BarbieriLibrary* library = BarbieriLibrary::Instance())
        if (!library->Spectro_Close())
            SetError(102, "Could not close connection with device");
    BarbieriLibrary::Release();
}

int TBarbieri::NoSdk(const char* detail)
{
    std::string failure;
    const int code = BarbieriLibrary::LoadFailure(&failure);
    if (code == 98 && detail)
        failure = detail;
    return SetError(code, failure.c_str());
}

int TBarbieri::Calibrate()
{
    BarbieriLibrary* library = BarbieriLibrary::Instance();
    if (!library)
        return NoSdk();
    if (!library->Spectro_Calibrate())
        return SetError(102, "Could not calibrate device");
    m_calibrated = true;
    return 0;
}

bool TBarbieri::IsCalibrated() { return m_calibrated; }

void TBarbieri::CancelMeasurement()
{
    m_cancelled = true;
    m_percent = 0;
    m_steps = 0;
    if (BarbieriLibrary* library = BarbieriLibrary::Instance())
        library->SetCancelFlag(true);
    else
        NoSdk();
    // A prompt of the job (an SDK error shown to the user) ends as cancelled as well.
    TSpectrophotometer::CancelMeasurement();
}

int TBarbieri::MeasureStarted() { return m_percent; }
int TBarbieri::TargetLoaded() { return m_jobRunning; }
int TBarbieri::PageInserted() { return m_measuring; }

int TBarbieri::Reconnect()
{
    BarbieriLibrary* library = BarbieriLibrary::Instance();
    if (!library)
        return -1;
    return library->Spectro_GetInstrument(0, 0) && library->Spectro_Init(0, 0) ? 0 : -1;
}

int TBarbieri::ReservedHook(int) { return 0; }

void TBarbieri::SetCancelled(bool cancelled)
{
    m_cancelled = cancelled;
    if (BarbieriLibrary* library = BarbieriLibrary::Instance())
        library->SetCancelFlag(cancelled);
}

void TBarbieri::EnableErrorHandler(bool on)
{
    if (BarbieriLibrary* library = BarbieriLibrary::Instance())
        library->Spectro_SetErrorHandler(on ? &TBarbieri::OnError : nullptr);
}

int TBarbieri::GetModelName(std::string* name)
{
    BarbieriLibrary* library = BarbieriLibrary::Instance();
    int result = 98;
    if (library) {
        result = 102;
        if (library->Spectro_GetInstrument(0, 0)) {
            const char* model = *library->s_pModel;
            if (name)
                *name = model ? model : "";
            result = 0;
        }
    }
    BarbieriLibrary::Release();
    return result;
}

// ---- The job ---------------------------------------------------------------------------------

int TBarbieri::MeasureTarget()
{
    gCurrent = this;
    m_percent = 0;
    m_steps = 0;
    m_cancelled = false;
    m_jobRunning = 1;
    m_measuring = 0;
    BarbieriLibrary* library = BarbieriLibrary::Instance();
    if (!library) {
        m_jobRunning = 0;
        return NoSdk();
    }

    library->Spectro_SetDoEventsHandler(&TBarbieri::OnDoEvents);
    const int prepared = PrepareTarget();
    library->Spectro_SetDoEventsHandler(nullptr);
    if (prepared != 0) {
        m_jobRunning = 0;
        return m_cancelled ? 44 : prepared;
    }

    m_measuring = 1;
    m_jobRunning = 1;
    m_percent = 1;
    library->Spectro_SetDoEventsHandler(&TBarbieri::OnDoEvents);
    SetCancelled(false);
    int result = 0;
    WaitForUser(MIFMessagePositioning, "", 0);
    const int positioned = library->Spectro_AutoPositioning(m_job, 0);
    library->Spectro_SetDoEventsHandler(nullptr);
    if (!positioned) {
        result = m_cancelled ? 44 : SetError(102, "Auto-positioning failed");
    } else {
        WaitForUser(MIFMessageMeasuring, "", 0);
        library->Spectro_SetProgressor(&TBarbieri::OnProgress);
        library->Spectro_SetErrorHandler(&TBarbieri::OnError);
        SetCancelled(false);
        const int measured = library->Spectro_MeasureTarget(m_job);
        library->Spectro_SetProgressor(nullptr);
        library->Spectro_SetErrorHandler(nullptr);
        if (!measured)
            result = m_cancelled ? 44 : SetError(102, "Measurement failed");
    }
    // Homing and ejecting errors are recorded but leave the job's result.
    MoveHome();
    EjectTarget();
    m_jobRunning = 0;
    m_measuring = 0;
    return m_cancelled ? 44 : result;
}

int TBarbieri::EjectTarget()
{
    BarbieriLibrary* library = BarbieriLibrary::Instance();
    if (!library)
        return NoSdk();
    if (library->Spectro_GetKey() != 1)
        return 0;
    int y = library->Spectro_get_ypos();
    if (y <= 500) {
        y = 500;
        if (!library->Spectro_SendCommand("RESET\r"))
            return SetError(102, "Could not send command");
    }
    if (!library->Spectro_moverelxy(0, -y))
        return SetError(102, "Could not eject target");
    return 0;
}

int TBarbieri::WaitForTargetRemoved()
{
    BarbieriLibrary* library = BarbieriLibrary::Instance();
    if (!library)
        return NoSdk();
    m_jobRunning = 0;
    m_measuring = 0;
    int result = 0;
    while (library->Spectro_GetKey() != 0) {
        if (m_cancelled) {
            result = 44;
            break;
        }
        Pause(100, true);
    }
    m_jobRunning = 1;
    m_measuring = 0;
    return result;
}

// ---- SDK callbacks ---------------------------------------------------------------------------

int TBarbieri::OnProgress()
{
    TBarbieri* driver = gCurrent;
    if (!driver)
        return 1;
    const int steps = ++driver->m_steps;
    const std::int32_t total = ReadInt32(driver->m_job, kJobTotalPatches);
    // A record without patches reports the first step only.
    const long long percent = total > 0 ? static_cast<long long>(steps) * 100 / total : 1;
    driver->m_percent = static_cast<int>(std::max<long long>(1, std::min<long long>(percent, 100)));
    driver->signalProgress(driver->m_percent);
    return 1;
}

int TBarbieri::OnDoEvents() { return 1; }

int TBarbieri::OnError(const char* text)
{
    TBarbieri* driver = gCurrent;
    if (!driver)
        return 1;
    if (driver->WaitForUser(MIFMessageError, text ? text : "", 1) != 0)
        return -1;
    if (!driver->m_cancelled) {
        driver->m_cancelled = true;
        driver->m_percent = 0;
        driver->m_steps = 0;
    }
    if (BarbieriLibrary* library = BarbieriLibrary::Instance())
        library->Spectro_SetErrorHandler(nullptr);
    return 1;
}
