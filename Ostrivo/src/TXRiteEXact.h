// The eXact driver over the eXact SDK module: spot and row measurements, calibration, paper
// calibration and the filter check.
#pragma once

#include <Ostrivo/TSpectrophotometer.h>

#include "EXactSdk.h"
#include "SdkLoader.h"

class OSTRIVO_EXPORT TXRiteEXact : public TSpectrophotometer {
public:
    TXRiteEXact();
    ~TXRiteEXact() override;

    int MeasureSpectrum(bool spot, bool rearm) override;
    int Calibrate() override;
    bool IsCalibrated() override;
    int CalibratePaper() override;
    bool IsPaperCalibrated() override;
    void ResetPaperCalibration() override;
    bool NeedsPaperCalibration() override;
    bool IsScanModeRecommended() override;
    int GetCurrGeometry(int*, int*, int*, int*, int* geometry) override;
    int SetTarget(int patchesPerStrip, int strips, double d1, double d2, double d3, double d4, double d5, double d6,
                  double d7, double d8, double d9, double d10, double d11, double d12) override;
    bool CanDoAutomaticCalibration() override;
    bool IsHandHeld() override;
    TCMS::MeasurementCondition GetMeasurementCondition() override;
    int SetMeasurementCondition(TCMS::MeasurementCondition condition) override;
    std::set<TCMS::MeasurementCondition> GetSupportedMeasurementConditions() override;
    int WaitForMeasurement() override;

    // The presence probe: the SDK sees a connected eXact.
    static bool IsPresent();
    int LoadSdk();
    // 17 when the filter in place does not match the measurement condition, else 0.
    int CheckFilter();
    // The index of the spectral set of the measurement condition, or an error.
    int SelectSpectralSet(int* set);
    int MeasureScan();

private:
    bool FilterIsM1();
    const char* Run(const char* command);
    // The SDK's wavelength count when it fits a spectrum record, else error 8 naming it.
    int ReadWavelengthCount(int* count);

    bool m_paperCalibrated = false;
    bool m_rearm = false;
    int m_exactCondition = TCMS::MeasurementConditionM0;
    Ostrivo::SdkModule m_module;
    XactConnectFn m_connect = nullptr;
    XactDisconnectFn m_disconnect = nullptr;
    XactGetWavelengthCountFn m_getWavelengthCount = nullptr;
    XactGetWavelengthValueFn m_getWavelengthValue = nullptr;
    XactMeasureFn m_measure = nullptr;
    XactGetSpectralDataFn m_getSpectralData = nullptr;
    XactIsDataReadyFn m_isDataReady = nullptr;
    XactGetCalStepsFn m_getCalSteps = nullptr;
    XactCalibrateStepFn m_calibrateStep = nullptr;
    XactGetLastErrorStringFn m_getLastErrorString = nullptr;
    XactGetCalStatusFn m_getCalStatus = nullptr;
    XactAbortCalibrationFn m_abortCalibration = nullptr;
    XactGetOptionFn m_getOption = nullptr;
    XactScanIsSupportedFn m_scanIsSupported = nullptr;
    XactScanConfigFn m_scanConfig = nullptr;
    XactScanStartFn m_scanStart = nullptr;
    XactScanAbortFn m_scanAbort = nullptr;
    XactScanGetStatusFn m_scanGetStatus = nullptr;
    XactScanGetCountFn m_scanGetCount = nullptr;
    XactScanGetDataFn m_scanGetData = nullptr;
    XactExecuteFn m_execute = nullptr;
    XactClearSamplesFn m_clearSamples = nullptr;
    XactGetSpectralSetCountFn m_getSpectralSetCount = nullptr;
    XactGetSpectralSetNameFn m_getSpectralSetName = nullptr;
    bool m_ready = false; // bound, connected and its wavelengths read
};
