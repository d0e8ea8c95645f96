// The device manager's exported functions: stations, devices and device histories of one
// colour-management database, reached through an opaque handle from TDM_Init.
//
// Results: 0 success, 1 failure (-1 where noted); the reasons are lines of the instance's
// session log ("devicemanager.log" in its tree folder). An unknown handle is reported on
// standard output only. No function throws.
//
// Strings returned through const char** point into the library's objects: valid until that
// object is changed, reloaded or destroyed; never freed by the caller. Records made by a New
// or Copy function belong to the caller and are freed with the matching Kill function. Null
// output pointers are skipped. One thread at a time per process.
#pragma once

#include <Kastrel/IOMode.h>
#include <Kastrel/Kastrel_export.h>

#include <memory>

struct TCMSLibrary;

// Indexes of the action names in TDM_GetActionListGUI.
KASTREL_EXPORT extern const int TDM_REFINEACTION_CHECK;              // "Checked"
KASTREL_EXPORT extern const int TDM_REFINEACTION_RECALIBRATE;        // "Recalibrated"
KASTREL_EXPORT extern const int TDM_REFINEACTION_RESTORE;            // "Restored"
KASTREL_EXPORT extern const int TDM_REFINEACTION_PROFILECHANGE;      // "Changed Profile"
KASTREL_EXPORT extern const int TDM_REFINEACTION_DUPLICATE;          // "Duplicated"
KASTREL_EXPORT extern const int TDM_REFINEACTION_INKLIMIT;           // "Set Ink Limits"
KASTREL_EXPORT extern const int TDM_REFINEACTION_CREATE;             // "Created"
KASTREL_EXPORT extern const int TDM_REFINEACTION_CALIBRATE;          // "Set up"
KASTREL_EXPORT extern const int TDM_REFINEACTION_SETTINGSCHANGE;     // "Changed Settings"
KASTREL_EXPORT extern const int TDM_REFINEACTION_RELINEARIZE;        // "Relinearized"
KASTREL_EXPORT extern const int TDM_REFINEACTION_RESETRECALIBRATION; // "Recalibration Reset"

// ---- Instances ----
// A handle for the database and storage form; one (root, mode) shares one handle, each init
// matched by one TDM_End. Null when the device manager cannot be built.
KASTREL_EXPORT void* TDM_Init(const std::shared_ptr<TCMSLibrary>& library, TDM::IOMode ioMode);
// Releases one reference; the last one ends the instance without saving.
KASTREL_EXPORT void TDM_End(void* handle);
// Replaces the instance by one freshly read from the files (unsaved changes are dropped).
KASTREL_EXPORT void TDM_ReloadFromFile(void* handle);
// Writes what changed (own mode) or the whole database into the other tree (export). 0, 1 or -1.
KASTREL_EXPORT int TDM_Save(void* handle, TDM::IOMode ioMode);

// ---- Stations (a null or empty name stands for the computer name) ----
KASTREL_EXPORT int TDM_StationPresent(void* handle, const char* name); // 1, 0; -1 invalid handle
KASTREL_EXPORT int TDM_GetStationID(void* handle, const char* name);   // id or -1
KASTREL_EXPORT int TDM_AddStation(void* handle, const char* name);     // 0 or -1; 1 invalid handle

// ---- Devices ----
KASTREL_EXPORT int TDM_GetUniqueDeviceID(void* handle, int station); // id or -1
KASTREL_EXPORT int TDM_AddDevice(void* handle, int station, int device);
KASTREL_EXPORT int TDM_RemoveDevice(void* handle, int station, int device);
KASTREL_EXPORT int TDM_CopyDevice(void* handle, int station, int fromDevice, int toDevice);
KASTREL_EXPORT int TDM_LockDevice(void* handle, int station, int device);
KASTREL_EXPORT int TDM_UnlockDevice(void* handle, int station, int device);
// 1 present, 0 absent (also for an invalid handle).
KASTREL_EXPORT int TDM_DevicePresent(void* handle, int station, int device);
// 1 while another holder has the device's lock (and for an invalid handle), else 0.
KASTREL_EXPORT int TDM_DeviceIsLocked(void* handle, int station, int device);

// ---- Histories (item indexes count from 0, the oldest item) ----
KASTREL_EXPORT int TDM_AddHistoryItem(void* handle, int station, int device, const char* actionName,
                                      const char* deviceInfo, const char* profileInfo, const char* refinementInfo,
                                      void const* linearizationInfo, const char* inkLimitName,
                                      const char* comments);
KASTREL_EXPORT int TDM_AddHistoryItemRefine(void* handle, int station, int device, const char* actionName,
                                            const char* deviceInfo, const char* profileInfo,
                                            const char* refinementInfo, void const* linearizationInfo,
                                            const char* inkLimitName, void const* refineStatistics,
                                            void const* refineThresholds, const char* comments);
KASTREL_EXPORT int TDM_RestoreHistoryItem(void* handle, int station, int sourceDevice, int index,
                                          int destinationDevice);
// 0, 1, or -1 for an unknown device or an invalid handle.
KASTREL_EXPORT int TDM_ClearHistory(void* handle, int station, int device);
// The number of items, or -1.
KASTREL_EXPORT int TDM_GetNrHistoryItems(void* handle, int station, int device);
KASTREL_EXPORT int TDM_HistoryItemGetActionName(void* handle, int station, int device, int index,
                                                char const** actionName);
KASTREL_EXPORT int TDM_HistoryItemGetLinearizationInfo(void* handle, int station, int device, int index,
                                                       void const** linearizationInfo);
KASTREL_EXPORT int TDM_HistoryItemGetInkLimitName(void* handle, int station, int device, int index,
                                                  char const** inkLimitName);
KASTREL_EXPORT int TDM_HistoryItemGetRefineStatistics(void* handle, int station, int device, int index,
                                                      void const** refineStatistics);
KASTREL_EXPORT int TDM_HistoryItemGetRefineThresholds(void* handle, int station, int device, int index,
                                                      void const** refineThresholds);
KASTREL_EXPORT int TDM_HistoryItemGetDeviceInfo(void* handle, int station, int device, int index,
                                                char const** deviceInfo, char const** profileInfo,
                                                char const** refinementInfo);
// As TDM_HistoryItemGetDate; a restore item gives its restore date.
KASTREL_EXPORT int TDM_HistoryItemGetRestoreDate(void* handle, int station, int device, int index, int* minute,
                                                 int* hour, int* day, int* weekday, int* month, int* year);
// Minute, hour, day of the month, day of the week (0 Sunday), month (0 January), year in full.
KASTREL_EXPORT int TDM_HistoryItemGetDate(void* handle, int station, int device, int index, int* minute, int* hour,
                                          int* day, int* weekday, int* month, int* year);
KASTREL_EXPORT int TDM_HistoryItemGetComments(void* handle, int station, int device, int index,
                                              char const** comments);
KASTREL_EXPORT int TDM_HistoryItemSetComments(void* handle, int station, int device, int index,
                                              const char* comments);

// The 11 action names in the order of the TDM_REFINEACTION_* constants; kept for the process.
KASTREL_EXPORT const char* const* TDM_GetActionListGUI(int* count);

// ---- Records (no handle) ----
KASTREL_EXPORT void* TDM_LinearizationInfoNew(const char* deviceType, const char* mediaSet, const char* eplName);
KASTREL_EXPORT void TDM_LinearizationInfoKill(void* record);
KASTREL_EXPORT int TDM_LinearizationInfoGetInfo(void const* record, char const** deviceType, char const** mediaSet,
                                                char const** eplName);

KASTREL_EXPORT void* TDM_RefineStatisticsNew(int nrCycles, double average, double maximum, double substrate,
                                             double primaries, double grey, const char* formula);
KASTREL_EXPORT void* TDM_RefineStatisticsCopy(void const* record);
KASTREL_EXPORT void TDM_RefineStatisticsKill(void* record);
KASTREL_EXPORT int TDM_RefineStatisticsGetInfo(void const* record, int* nrCycles, double* average, double* maximum,
                                               double* substrate, double* primaries, double* grey,
                                               char const** formula);
// 1 when the records differ; 0 when equal or when either is missing or faulty.
KASTREL_EXPORT int TDM_RefineStatisticsCompare(void const* first, void const* second);
KASTREL_EXPORT const char* TDM_RefineStatisticsGetDifferenceFunction(void const* record);

KASTREL_EXPORT void* TDM_RefineThresholdsNew(int maxNrCycles, bool useAverage, bool useMaximum, bool useSubstrate,
                                             bool usePrimaries, bool useGrey, double average, double maximum,
                                             double substrate, double primaries, double grey, const char* formula);
KASTREL_EXPORT void* TDM_RefineThresholdsCopy(void const* record);
KASTREL_EXPORT void TDM_RefineThresholdsKill(void* record);
KASTREL_EXPORT int TDM_RefineThresholdsGetInfo(void const* record, int* maxNrCycles, bool* useAverage,
                                               bool* useMaximum, bool* useSubstrate, bool* usePrimaries,
                                               bool* useGrey, double* average, double* maximum, double* substrate,
                                               double* primaries, double* grey, char const** formula);
KASTREL_EXPORT int TDM_RefineThresholdsCompare(void const* first, void const* second);
