// What all Barbieri drivers share: the device connection, calibration, the target job with its
// SDK callbacks, cancellation and the job description record.
#pragma once

#include <atomic>
#include <string>

#include <Ostrivo/TSpectrophotometer.h>

#include "SpeclibSdk.h"

class BarbieriLibrary;

class OSTRIVO_EXPORT TBarbieri : public TSpectrophotometer {
public:
    TBarbieri();
    ~TBarbieri() override;

    int Calibrate() override;
    bool IsCalibrated() override;
    void CancelMeasurement() override;
    int MeasureStarted() override;
    int TargetLoaded() override;
    int PageInserted() override;

    virtual int Reconnect();
    virtual const char* GetInstrumentName() = 0;
    virtual int ReservedHook(int);
    virtual int PrepareTarget() = 0;
    virtual int MoveHome() = 0;

    // The job: prepare, auto-position, measure, home and eject; 0 or an error (44 cancelled).
    int MeasureTarget();
    int EjectTarget();
    // Waits until the tray is free; 44 when cancelled.
    int WaitForTargetRemoved();
    bool IsCancelled() const { return m_cancelled; }
    void SetCancelled(bool cancelled);
    void EnableErrorHandler(bool on);
    int ProcessEvents() { return 1; }

    // The connected instrument's model name: 0, 98 without the SDK, 102 when none answers.
    static int GetModelName(std::string* name);
    // Called by the SDK during a job, on the current driver.
    static int OnProgress();
    static int OnDoEvents();
    static int OnError(const char* text);

    const unsigned char* JobRecord() const { return m_job; }

protected:
    // Records the error of a missing SDK (98 or 99 with its detail); returns it.
    int NoSdk(const char* detail = nullptr);

    alignas(8) unsigned char m_job[kSpectroJobSize] = {};
    std::atomic<bool> m_cancelled{false};
    std::atomic<int> m_percent{0};
    std::atomic<int> m_steps{0};
    std::atomic<int> m_jobRunning{0};
    std::atomic<int> m_measuring{0};
    bool m_calibrated = false;
    int m_reserved = 0;
};
