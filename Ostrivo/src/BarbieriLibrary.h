// The process-wide binding of the Barbieri SDK module ("Speclib.dll"): its functions and
// variables, resolved by name, from the first use until it is released.
#pragma once

#include <string>

#include "SdkLoader.h"
#include "SpeclibSdk.h"

class BarbieriLibrary {
public:
    virtual ~BarbieriLibrary();
    // Resolves the exports; 0 when all are there.
    virtual int Load() { return 0; }

    // The binding, loaded on first use; null when the module or an export is missing.
    static BarbieriLibrary* Instance();
    // Destroys the binding; the next Instance loads the module again.
    static void Release();
    // Why the last Instance failed: 98 with "Could not load Speclib.dll" (or the loader's text
    // when the file is there but does not load), or 99 with the name of a missing export.
    static int LoadFailure(std::string* detail);

    Spectro_GetInstrumentFn Spectro_GetInstrument = nullptr;
    Spectro_InitFn Spectro_Init = nullptr;
    Spectro_CloseFn Spectro_Close = nullptr;
    Spectro_CalibrateFn Spectro_Calibrate = nullptr;
    Spectro_SetReflectionFn Spectro_SetReflection = nullptr;
    Spectro_get_xposFn Spectro_get_xpos = nullptr;
    Spectro_get_yposFn Spectro_get_ypos = nullptr;
    Spectro_SendCommandFn Spectro_SendCommand = nullptr;
    Spectro_InsertTargetFn Spectro_InsertTarget = nullptr;
    Spectro_AutoPositioningFn Spectro_AutoPositioning = nullptr;
    Spectro_MeasureTargetFn Spectro_MeasureTarget = nullptr;
    Spectro_ParseFileFn Spectro_ParseFile = nullptr;
    Spectro_GetKeyFn Spectro_GetKey = nullptr;
    Spectro_moverelxyFn Spectro_moverelxy = nullptr;
    Spectro_moveabsxyFn Spectro_moveabsxy = nullptr;
    Spectro_SaveTargetFn Spectro_SaveTarget = nullptr;
    GetPatchPositionFn GetPatchPosition = nullptr;
    Spectro_MeasureFn Spectro_Measure = nullptr;
    Spectro_SetProgressorFn Spectro_SetProgressor = nullptr;
    Spectro_SetDoEventsHandlerFn Spectro_SetDoEventsHandler = nullptr;
    Spectro_SetErrorHandlerFn Spectro_SetErrorHandler = nullptr;
    char** s_pModel = nullptr;
    int* s_bT_Mode = nullptr;
    int* s_bR_Mode = nullptr;
    int* s_nXYTableHomeX = nullptr;
    int* s_nXYTableHomeY = nullptr;
    int* s_nXYTableMaxX = nullptr;
    int* s_nXYTableMaxY = nullptr;
    int* s_bCancel = nullptr;
    void* s_SpectroData = nullptr;

    // s_bCancel := flag, seen by the SDK on other threads.
    void SetCancelFlag(bool cancel);
};

// The binding over dlopen (the Windows form holds a module handle of LoadLibrary).
class BarbieriLibraryLinux : public BarbieriLibrary {
public:
    ~BarbieriLibraryLinux() override;
    // Opens the module; false (with the reason in LoadError) when it cannot be loaded.
    bool Open();
    int Load() override;
    // The export Load missed, empty when none.
    const std::string& Missing() const { return m_missing; }
    const Ostrivo::SdkModule& Module() const { return m_module; }

private:
    Ostrivo::SdkModule m_module;
    std::string m_missing;
};
