// The entry points of the eXact SDK module ("eXact.dll"), as the driver calls them; flags are
// int (nonzero true). The pointer types follow the declarations.
#pragma once

#include "SdkEntry.h"

OSTRIVO_SDK_ENTRY int Connect(void);
OSTRIVO_SDK_ENTRY int IsConnected(void);
OSTRIVO_SDK_ENTRY void Disconnect(void);
OSTRIVO_SDK_ENTRY int GetWavelengthCount(void);
OSTRIVO_SDK_ENTRY int GetWavelengthValue(int index);
OSTRIVO_SDK_ENTRY int Measure(void);
// Reflectance in percent of the current sample.
OSTRIVO_SDK_ENTRY double GetSpectralData(int set, int wavelengthIndex);
OSTRIVO_SDK_ENTRY int IsDataReady(void);
OSTRIVO_SDK_ENTRY int GetCalSteps(void);
OSTRIVO_SDK_ENTRY int CalibrateStep(const char* step);
OSTRIVO_SDK_ENTRY const char* GetLastErrorString(void);
OSTRIVO_SDK_ENTRY int GetCalStatus(void);
OSTRIVO_SDK_ENTRY void AbortCalibration(void);
OSTRIVO_SDK_ENTRY const char* GetOption(const char* key);
OSTRIVO_SDK_ENTRY int ScanIsSupported(void);
OSTRIVO_SDK_ENTRY int ScanConfig(int patchCount, float patchPitch);
OSTRIVO_SDK_ENTRY int ScanStart(void);
OSTRIVO_SDK_ENTRY void ScanAbort(void);
OSTRIVO_SDK_ENTRY int ScanGetStatus(void);
OSTRIVO_SDK_ENTRY int ScanGetCount(void);
// The patch's values (percent) as a text of wavelength-count numbers, or null.
OSTRIVO_SDK_ENTRY const char* ScanGetData(int patch, int set);
OSTRIVO_SDK_ENTRY const char* Execute(const char* command);
OSTRIVO_SDK_ENTRY void ClearSamples(void);
OSTRIVO_SDK_ENTRY int GetSpectralSetCount(void);
OSTRIVO_SDK_ENTRY const char* GetSpectralSetName(int set);

using XactConnectFn = decltype(&Connect);
using XactIsConnectedFn = decltype(&IsConnected);
using XactDisconnectFn = decltype(&Disconnect);
using XactGetWavelengthCountFn = decltype(&GetWavelengthCount);
using XactGetWavelengthValueFn = decltype(&GetWavelengthValue);
using XactMeasureFn = decltype(&Measure);
using XactGetSpectralDataFn = decltype(&GetSpectralData);
using XactIsDataReadyFn = decltype(&IsDataReady);
using XactGetCalStepsFn = decltype(&GetCalSteps);
using XactCalibrateStepFn = decltype(&CalibrateStep);
using XactGetLastErrorStringFn = decltype(&GetLastErrorString);
using XactGetCalStatusFn = decltype(&GetCalStatus);
using XactAbortCalibrationFn = decltype(&AbortCalibration);
using XactGetOptionFn = decltype(&GetOption);
using XactScanIsSupportedFn = decltype(&ScanIsSupported);
using XactScanConfigFn = decltype(&ScanConfig);
using XactScanStartFn = decltype(&ScanStart);
using XactScanAbortFn = decltype(&ScanAbort);
using XactScanGetStatusFn = decltype(&ScanGetStatus);
using XactScanGetCountFn = decltype(&ScanGetCount);
using XactScanGetDataFn = decltype(&ScanGetData);
using XactExecuteFn = decltype(&Execute);
using XactClearSamplesFn = decltype(&ClearSamples);
using XactGetSpectralSetCountFn = decltype(&GetSpectralSetCount);
using XactGetSpectralSetNameFn = decltype(&GetSpectralSetName);
