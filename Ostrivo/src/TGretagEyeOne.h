// The i1Pro driver over the i1Pro SDK module; also the SDK binding and measuring core of the
// i1iO table driver.
#pragma once

#include <string>

#include <Ostrivo/TSpectrophotometer.h>

#include "I1ProSdk.h"
#include "SdkLoader.h"

class OSTRIVO_EXPORT TGretagEyeOne : public TSpectrophotometer {
public:
    // open: load the SDK and open a free i1Pro (the table driver opens its own).
    explicit TGretagEyeOne(bool open);
    ~TGretagEyeOne() override;

    int MeasureSpectrum(bool spot, bool rearm) override;
    int Calibrate() override;
    bool IsCalibrated() override;
    int SetGeometry(int, int, int, int, int geometry) override;
    int GetCurrGeometry(int*, int*, int*, int*, int* geometry) override;
    int SetTarget(int patchesPerStrip, int strips, double d1, double d2, double d3, double d4, double d5, double d6,
                  double d7, double d8, double d9, double d10, double d11, double d12) override;
    std::set<TCMS::MeasurementCondition> GetSupportedMeasurementConditions() override;
    bool IsHandHeld() override;
    int CheckConnection(bool withDetail) override;
    bool GetRequiresDualMeasurement() override;
    int WaitForMeasurement() override;

    virtual void BeforeTrigger();
    virtual void AfterTrigger();
    // Which connection status counts as this driver's device: 5 (on a table) or 1.
    virtual bool IsTable();
    virtual int LoadSdk();
    virtual void CloseDevice();
    virtual void UnloadSdk();

    // The presence probe: an i1Pro on a table (onTable) or by itself is connected.
    static bool IsPresent(bool onTable);
    // Opens the first device of the wanted connection status; 0, or 129 when none opened.
    int OpenDevice(bool onTable, bool reportError);
    // The measuring core; noWait: one triggered attempt without the button.
    int MeasureCore(bool noWait, bool spot, bool rearm);
    // The SDK's last error as "<text> (<number>)": error 16 with setError, else -1.
    int ReportSdkError(bool withDetail, bool setError);
    std::string GetSdkErrorText();
    // "ResultIndexKey" for the measurement condition; 0, or -1 after telling the user.
    int SelectResultIndex();
    // "MeasurementMode" for a scan, single or dual; the SDK's answer.
    int SetScanMode();
    void SetRearm(bool rearm) { m_rearm = rearm; }

protected:
    // An option of the open device: the SDK's result, value the zero-terminated answer.
    int GetOptionText(const char* key, std::string& value, int* size = nullptr);
    int SetOption(const char* key, const char* value);
    void SetGlobalOption(const char* key, const char* value);
    void TellBadReading();
    void ClearEntryPoints();

    Ostrivo::SdkModule m_module;
    I1_GetDevicesFn m_getDevices = nullptr;
    I1_GetConnectionStatusFn m_getConnectionStatus = nullptr;
    I1_OpenDeviceFn m_openDevice = nullptr;
    I1_CloseDeviceFn m_closeDevice = nullptr;
    I1_CalibrateFn m_calibrate = nullptr;
    I1_SetOptionFn m_setOption = nullptr;
    I1_GetOptionFn m_getOption = nullptr;
    I1_SetGlobalOptionFn m_setGlobalOption = nullptr;
    I1_GetGlobalOptionFn m_getGlobalOption = nullptr;
    I1_GetSpectrumFn m_getSpectrum = nullptr;
    I1_GetNumberOfAvailableSamplesFn m_getNumberOfAvailableSamples = nullptr;
    I1_GetButtonStatusDFn m_getButtonStatus = nullptr;
    I1_TriggerMeasurementFn m_triggerMeasurement = nullptr;
    bool m_calibrated = false;
    bool m_calibratedDual = false;
    I1_DeviceHandle m_device = nullptr;
    bool m_rearm = false;
};
