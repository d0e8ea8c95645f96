// The exports of the Barbieri SDK module ("Speclib.dll"), as the drivers call them (nonzero
// answers are success), and the layout of the job record's fields the drivers use.
#pragma once

#include <cstddef>

#include "SdkEntry.h"

typedef int (*SpectroProgressor)(void);
typedef int (*SpectroDoEventsHandler)(void);
typedef int (*SpectroErrorHandler)(const char* text);

OSTRIVO_SDK_ENTRY int Spectro_GetInstrument(int port, int options);
OSTRIVO_SDK_ENTRY int Spectro_Init(int port, int options);
OSTRIVO_SDK_ENTRY int Spectro_Close(void);
OSTRIVO_SDK_ENTRY int Spectro_Calibrate(void);
OSTRIVO_SDK_ENTRY int Spectro_SetReflection(int mode);
OSTRIVO_SDK_ENTRY int Spectro_get_xpos(void);
OSTRIVO_SDK_ENTRY int Spectro_get_ypos(void);
OSTRIVO_SDK_ENTRY int Spectro_SendCommand(const char* command);
OSTRIVO_SDK_ENTRY int Spectro_InsertTarget(int mode);
OSTRIVO_SDK_ENTRY int Spectro_AutoPositioning(unsigned char* job, int mode);
OSTRIVO_SDK_ENTRY int Spectro_MeasureTarget(unsigned char* job);
OSTRIVO_SDK_ENTRY int Spectro_ParseFile(unsigned char* job, const char* file);
OSTRIVO_SDK_ENTRY int Spectro_GetKey(void);
OSTRIVO_SDK_ENTRY int Spectro_moverelxy(int dx, int dy);
OSTRIVO_SDK_ENTRY int Spectro_moveabsxy(int x, int y);
OSTRIVO_SDK_ENTRY int Spectro_SaveTarget(unsigned char* job, const char* file);
OSTRIVO_SDK_ENTRY int GetPatchPosition(unsigned char* job, int row, int column, double* x, double* y);
OSTRIVO_SDK_ENTRY int Spectro_Measure(double* values);
OSTRIVO_SDK_ENTRY int Spectro_SetProgressor(SpectroProgressor callback);
OSTRIVO_SDK_ENTRY int Spectro_SetDoEventsHandler(SpectroDoEventsHandler callback);
OSTRIVO_SDK_ENTRY int Spectro_SetErrorHandler(SpectroErrorHandler callback);

using Spectro_GetInstrumentFn = decltype(&Spectro_GetInstrument);
using Spectro_InitFn = decltype(&Spectro_Init);
using Spectro_CloseFn = decltype(&Spectro_Close);
using Spectro_CalibrateFn = decltype(&Spectro_Calibrate);
using Spectro_SetReflectionFn = decltype(&Spectro_SetReflection);
using Spectro_get_xposFn = decltype(&Spectro_get_xpos);
using Spectro_get_yposFn = decltype(&Spectro_get_ypos);
using Spectro_SendCommandFn = decltype(&Spectro_SendCommand);
using Spectro_InsertTargetFn = decltype(&Spectro_InsertTarget);
using Spectro_AutoPositioningFn = decltype(&Spectro_AutoPositioning);
using Spectro_MeasureTargetFn = decltype(&Spectro_MeasureTarget);
using Spectro_ParseFileFn = decltype(&Spectro_ParseFile);
using Spectro_GetKeyFn = decltype(&Spectro_GetKey);
using Spectro_moverelxyFn = decltype(&Spectro_moverelxy);
using Spectro_moveabsxyFn = decltype(&Spectro_moveabsxy);
using Spectro_SaveTargetFn = decltype(&Spectro_SaveTarget);
using GetPatchPositionFn = decltype(&GetPatchPosition);
using Spectro_MeasureFn = decltype(&Spectro_Measure);
using Spectro_SetProgressorFn = decltype(&Spectro_SetProgressor);
using Spectro_SetDoEventsHandlerFn = decltype(&Spectro_SetDoEventsHandler);
using Spectro_SetErrorHandlerFn = decltype(&Spectro_SetErrorHandler);

// The SDK's variables: s_pModel (char*), the integers s_bT_Mode, s_bR_Mode, s_nXYTableHomeX,
// s_nXYTableHomeY, s_nXYTableMaxX, s_nXYTableMaxY, s_bCancel, and s_SpectroData (opaque).

// The job description record: its size and the offsets the drivers write and read.
constexpr std::size_t kSpectroJobSize = 6016;
constexpr std::size_t kJobStrips = 0x20;
constexpr std::size_t kJobPatchesPerStrip = 0x24;
constexpr std::size_t kJobTotalPatches = 0x28;
constexpr std::size_t kJobColumnsPointer = 0x2c0; // pointer to the columns' value arrays
constexpr std::size_t kJobRows = 0x444;
constexpr std::size_t kJobColumns = 0x448;
constexpr std::size_t kJobMeasured = 0x450;
// In a column's array, row r starts at element kJobRowStart + kJobRowStride * r; element
// start + w / 10 is the reflectance at w nm.
constexpr int kJobRowStart = 334;
constexpr int kJobRowStride = 983;
