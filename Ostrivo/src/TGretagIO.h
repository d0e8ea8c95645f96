// The i1iO table driver: an i1Pro carried by the i1iO scanning table. Table motion, automatic
// row scans with retries at falling speeds, automatic single patches, the sheet's hold and
// electrostatic foil, and a trace of every SDK step (debug output and "gretagio.log" in the
// folder XJ_TMP names).
#pragma once

#include <cstdio>
#include <string>

#include "TGretagEyeOne.h"

class OSTRIVO_EXPORT TGretagIO : public TGretagEyeOne {
public:
    TGretagIO();
    ~TGretagIO() override;

    int WaitForUser(Ostrivo::MIFMessage kind, std::string text, int mode) override;
    int MeasureSpectrum(bool spot, bool rearm) override;
    int Calibrate() override;
    int SetTarget(int patchesPerStrip, int strips, double d1, double d2, double d3, double d4, double d5, double d6,
                  double d7, double d8, double d9, double d10, double d11, double d12) override;
    bool NeedsCalibration() override;
    bool CanDoAutomaticCalibration() override;
    bool IsHandHeld() override;
    bool IsTable() override;
    std::set<TCMS::MeasurementCondition> GetSupportedMeasurementConditions() override;
    int MoveToPosition(double x, double y) override;
    int GetPosition(double* x, double* y) override;
    int MoveVisorToPosition(double x, double y) override;
    int GetVisorPosition(double* x, double* y) override;
    int HoldSheet() override;
    int ReleaseSheet() override;
    int SetMeasurementMode(Ostrivo::MIFMeasurementMode mode) override;
    int SetHomePositionOnErrorPolicy(bool home) override;
    int ReleaseHoldPosition() override;
    void BeforeTrigger() override;
    void AfterTrigger() override;
    int LoadSdk() override;
    void UnloadSdk() override;

    bool ScansForward() const { return m_scanForward; }

private:
    int TableMeasure();
    int SetScanSpeed(int speedMode);
    bool IsValidPosition(double x, double y);
    void MoveHome();
    void UseVisorCoordinates();
    void UseMeterCoordinates();
    int SetScanMode();
    // Moves to (x, y) in the coordinates already chosen, traced. The SDK's result.
    int SetPositionTraced(double x, double y);
    // Reads the position in the coordinates already chosen. 0, or 42 (recorded).
    int ReadPosition(double* x, double* y, int pause);
    void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void OpenLog();
    void LogTime(const char* format);
    void ClearTableEntryPoints();

    Ostrivo::SdkModule m_tableModule;
    I1_RegisterTableExtensionsFn m_registerTable = nullptr;
    I1_GetPositionFn m_getPosition = nullptr;
    I1_SetPositionFn m_setPosition = nullptr;
    I1_MoveToHomePositionFn m_moveHome = nullptr;
    I1_ScanFn m_scan = nullptr;
    std::FILE* m_log = nullptr;
    bool m_scanForward = true;
    bool m_homeOnError = true;
};
