// The entry points of the i1Pro SDK module ("i1Pro.dll") and of its table extension
// ("i1iO.dll"), as the drivers call them; the pointer types follow the declarations.
#pragma once

#include "SdkEntry.h"

typedef void* I1_DeviceHandle;

constexpr int kI1ButtonPressed = 1000;
constexpr int kI1ButtonNotPressed = 1001;
constexpr int kI1StatusFree = 1;    // connected by itself
constexpr int kI1StatusOnTable = 5; // connected on an i1iO table
constexpr int kI1OptionSize = 256;  // option buffers
constexpr int kI1SpectrumValues = 36;

// The SDK's list of devices (owned by the SDK) and its length.
OSTRIVO_SDK_ENTRY int I1_GetDevices(I1_DeviceHandle** devices, int* count);
OSTRIVO_SDK_ENTRY int I1_GetConnectionStatus(I1_DeviceHandle device);
OSTRIVO_SDK_ENTRY int I1_OpenDevice(I1_DeviceHandle device);
OSTRIVO_SDK_ENTRY int I1_CloseDevice(I1_DeviceHandle device);
OSTRIVO_SDK_ENTRY int I1_Calibrate(I1_DeviceHandle device);
OSTRIVO_SDK_ENTRY int I1_SetOption(I1_DeviceHandle device, const char* key, const char* value);
// buffer of *size bytes; *size receives the size of the answer.
OSTRIVO_SDK_ENTRY int I1_GetOption(I1_DeviceHandle device, const char* key, char* buffer, int* size);
OSTRIVO_SDK_ENTRY int I1_SetGlobalOption(const char* key, const char* value);
OSTRIVO_SDK_ENTRY int I1_GetGlobalOption(const char* key, char* buffer, int* size);
// 36 values, 380 nm to 730 nm in 10 nm steps, of sample index.
OSTRIVO_SDK_ENTRY int I1_GetSpectrum(I1_DeviceHandle device, float* spectrum, int index);
OSTRIVO_SDK_ENTRY int I1_GetNumberOfAvailableSamples(I1_DeviceHandle device);
OSTRIVO_SDK_ENTRY int I1_GetButtonStatusD(I1_DeviceHandle device);
OSTRIVO_SDK_ENTRY int I1_TriggerMeasurement(I1_DeviceHandle device);
// Of "i1iO.dll": 0 on success, 2006 when the i1Pro module is too old.
OSTRIVO_SDK_ENTRY int I1_RegisterTableExtensions(void);
// The head's position in the table's coordinates (meter or visor, as the option says).
OSTRIVO_SDK_ENTRY int I1_GetPosition(I1_DeviceHandle device, float* x, float* y);
OSTRIVO_SDK_ENTRY int I1_SetPosition(I1_DeviceHandle device, float x, float y);
OSTRIVO_SDK_ENTRY int I1_MoveToHomePosition(I1_DeviceHandle device);
// Scans the row from (x1, y1) to (x2, y2): 0, its samples then available through the i1Pro
// functions; 60 when the row has too few patches for a scan.
OSTRIVO_SDK_ENTRY int I1_Scan(I1_DeviceHandle device, float x1, float y1, float x2, float y2);

using I1_GetDevicesFn = decltype(&I1_GetDevices);
using I1_GetConnectionStatusFn = decltype(&I1_GetConnectionStatus);
using I1_OpenDeviceFn = decltype(&I1_OpenDevice);
using I1_CloseDeviceFn = decltype(&I1_CloseDevice);
using I1_CalibrateFn = decltype(&I1_Calibrate);
using I1_SetOptionFn = decltype(&I1_SetOption);
using I1_GetOptionFn = decltype(&I1_GetOption);
using I1_SetGlobalOptionFn = decltype(&I1_SetGlobalOption);
using I1_GetGlobalOptionFn = decltype(&I1_GetGlobalOption);
using I1_GetSpectrumFn = decltype(&I1_GetSpectrum);
using I1_GetNumberOfAvailableSamplesFn = decltype(&I1_GetNumberOfAvailableSamples);
using I1_GetButtonStatusDFn = decltype(&I1_GetButtonStatusD);
using I1_TriggerMeasurementFn = decltype(&I1_TriggerMeasurement);
using I1_RegisterTableExtensionsFn = decltype(&I1_RegisterTableExtensions);
using I1_GetPositionFn = decltype(&I1_GetPosition);
using I1_SetPositionFn = decltype(&I1_SetPosition);
using I1_MoveToHomePositionFn = decltype(&I1_MoveToHomePosition);
using I1_ScanFn = decltype(&I1_Scan);
