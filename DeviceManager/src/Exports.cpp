// The exported TDM_* functions: each checks its handle, forwards to the handle's device
// manager and turns every exception into its failure value.
#include <Kastrel/Kastrel.h>

#include "InstanceTable.h"

#include <cstdio>
#include <exception>

using namespace Kastrel;

const int TDM_REFINEACTION_CHECK = 0;
const int TDM_REFINEACTION_RECALIBRATE = 1;
const int TDM_REFINEACTION_RESTORE = 2;
const int TDM_REFINEACTION_PROFILECHANGE = 3;
const int TDM_REFINEACTION_DUPLICATE = 4;
const int TDM_REFINEACTION_INKLIMIT = 5;
const int TDM_REFINEACTION_CREATE = 6;
const int TDM_REFINEACTION_CALIBRATE = 7;
const int TDM_REFINEACTION_SETTINGSCHANGE = 8;
const int TDM_REFINEACTION_RELINEARIZE = 9;
const int TDM_REFINEACTION_RESETRECALIBRATION = 10;

namespace {

// Runs body, giving failure when it throws: nothing leaves the library as an exception.
template <class Result, class Body>
Result Guarded(Result failure, Body body)
{
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

// The handle's manager runs body; an invalid handle gives invalid.
template <class Body>
int WithManager(void* handle, int invalid, Body body)
{
    return Guarded(invalid, [&]() -> int {
        TDeviceManager* manager = CheckHandle(handle);
        return manager ? body(*manager) : invalid;
    });
}

const char* StationName(const char* name) { return name && *name ? name : ComputerName().c_str(); }

const TLinearizationInfo* Linearization(void const* record) { return static_cast<const TLinearizationInfo*>(record); }
const TRefineStatistics* Statistics(void const* record)
{
    auto statistics = static_cast<const TRefineStatistics*>(record);
    return statistics && !statistics->Error() ? statistics : nullptr;
}
const TRefineThresholds* Thresholds(void const* record)
{
    auto thresholds = static_cast<const TRefineThresholds*>(record);
    return thresholds && !thresholds->Error() ? thresholds : nullptr;
}

template <class T>
void Set(T* output, T value)
{
    if (output) *output = value;
}

} // namespace

void* TDM_Init(const std::shared_ptr<TCMSLibrary>& library, TDM::IOMode ioMode)
{
    return Guarded<void*>(nullptr, [&] { return OpenInstance(library, ioMode); });
}

void TDM_End(void* handle)
{
    Guarded(0, [&] {
        CloseInstance(handle);
        return 0;
    });
}

void TDM_ReloadFromFile(void* handle)
{
    Guarded(0, [&] {
        ReloadInstance(handle);
        return 0;
    });
}

int TDM_Save(void* handle, TDM::IOMode ioMode)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) { return m.Save(ioMode); });
}

int TDM_StationPresent(void* handle, const char* name)
{
    return WithManager(handle, -1, [&](TDeviceManager& m) { return m.StationPresent(StationName(name)); });
}

int TDM_GetStationID(void* handle, const char* name)
{
    return WithManager(handle, -1, [&](TDeviceManager& m) { return m.GetStationID(StationName(name)); });
}

int TDM_AddStation(void* handle, const char* name)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) { return m.AddStation(StationName(name)); });
}

int TDM_GetUniqueDeviceID(void* handle, int station)
{
    return WithManager(handle, -1, [&](TDeviceManager& m) { return m.GetUniqueDeviceID(station); });
}

int TDM_AddDevice(void* handle, int station, int device)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) { return m.AddDevice(station, device); });
}

int TDM_RemoveDevice(void* handle, int station, int device)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) { return m.RemoveDevice(station, device); });
}

int TDM_CopyDevice(void* handle, int station, int fromDevice, int toDevice)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) { return m.CopyDevice(station, fromDevice, toDevice); });
}

int TDM_LockDevice(void* handle, int station, int device)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) { return m.LockDevice(station, device); });
}

int TDM_UnlockDevice(void* handle, int station, int device)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) { return m.UnlockDevice(station, device); });
}

int TDM_DevicePresent(void* handle, int station, int device)
{
    // An invalid handle answers "absent": a caller must not take it for a device.
    return WithManager(handle, 0, [&](TDeviceManager& m) { return m.DevicePresent(station, device) ? 1 : 0; });
}

int TDM_DeviceIsLocked(void* handle, int station, int device)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) { return m.DeviceIsLocked(station, device) ? 1 : 0; });
}

int TDM_AddHistoryItem(void* handle, int station, int device, const char* actionName, const char* deviceInfo,
                       const char* profileInfo, const char* refinementInfo, void const* linearizationInfo,
                       const char* inkLimitName, const char* comments)
{
    return Guarded(1, [&] {
        std::unique_ptr<TInkLimitInfo> inkLimit;
        if (inkLimitName) {
            inkLimit = std::make_unique<TInkLimitInfo>(inkLimitName);
            if (inkLimit->Error()) return 1;
        }
        return WithManager(handle, 1, [&](TDeviceManager& m) {
            return m.AddHistoryItem(station, device, actionName, deviceInfo, profileInfo, refinementInfo,
                                    Linearization(linearizationInfo), inkLimit.get(), comments);
        });
    });
}

int TDM_AddHistoryItemRefine(void* handle, int station, int device, const char* actionName, const char* deviceInfo,
                             const char* profileInfo, const char* refinementInfo, void const* linearizationInfo,
                             const char* inkLimitName, void const* refineStatistics, void const* refineThresholds,
                             const char* comments)
{
    return Guarded(1, [&] {
        std::unique_ptr<TInkLimitInfo> inkLimit;
        if (inkLimitName) {
            inkLimit = std::make_unique<TInkLimitInfo>(inkLimitName);
            if (inkLimit->Error()) return 1;
        }
        return WithManager(handle, 1, [&](TDeviceManager& m) {
            return m.AddHistoryItemRefine(station, device, actionName, deviceInfo, profileInfo, refinementInfo,
                                          Linearization(linearizationInfo), inkLimit.get(),
                                          static_cast<const TRefineStatistics*>(refineStatistics),
                                          static_cast<const TRefineThresholds*>(refineThresholds), comments);
        });
    });
}

int TDM_RestoreHistoryItem(void* handle, int station, int sourceDevice, int index, int destinationDevice)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) {
        return m.RestoreHistoryItem(station, sourceDevice, index, destinationDevice);
    });
}

int TDM_ClearHistory(void* handle, int station, int device)
{
    return WithManager(handle, -1, [&](TDeviceManager& m) { return m.ClearHistory(station, device); });
}

int TDM_GetNrHistoryItems(void* handle, int station, int device)
{
    return WithManager(handle, -1, [&](TDeviceManager& m) { return m.GetNrHistoryItems(station, device); });
}

int TDM_HistoryItemGetActionName(void* handle, int station, int device, int index, char const** actionName)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) {
        return m.HistoryItemGetActionName(station, device, index, actionName);
    });
}

int TDM_HistoryItemGetLinearizationInfo(void* handle, int station, int device, int index,
                                        void const** linearizationInfo)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) {
        const TLinearizationInfo* info = nullptr;
        const int result = m.HistoryItemGetLinearizationInfo(station, device, index, &info);
        if (result == 0) Set<void const*>(linearizationInfo, info);
        return result;
    });
}

int TDM_HistoryItemGetInkLimitName(void* handle, int station, int device, int index, char const** inkLimitName)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) {
        const TInkLimitInfo* info = nullptr;
        const int result = m.HistoryItemGetInkLimitName(station, device, index, &info);
        if (result == 0) Set<char const*>(inkLimitName, info ? info->InkLimitName() : nullptr);
        return result;
    });
}

int TDM_HistoryItemGetRefineStatistics(void* handle, int station, int device, int index,
                                       void const** refineStatistics)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) {
        const TRefineStatistics* statistics = nullptr;
        const int result = m.HistoryItemGetRefineStatistics(station, device, index, &statistics);
        if (result == 0) Set<void const*>(refineStatistics, statistics);
        return result;
    });
}

int TDM_HistoryItemGetRefineThresholds(void* handle, int station, int device, int index,
                                       void const** refineThresholds)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) {
        const TRefineThresholds* thresholds = nullptr;
        const int result = m.HistoryItemGetRefineThresholds(station, device, index, &thresholds);
        if (result == 0) Set<void const*>(refineThresholds, thresholds);
        return result;
    });
}

int TDM_HistoryItemGetDeviceInfo(void* handle, int station, int device, int index, char const** deviceInfo,
                                 char const** profileInfo, char const** refinementInfo)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) {
        return m.HistoryItemGetDeviceInfo(station, device, index, deviceInfo, profileInfo, refinementInfo);
    });
}

int TDM_HistoryItemGetRestoreDate(void* handle, int station, int device, int index, int* minute, int* hour,
                                  int* day, int* weekday, int* month, int* year)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) {
        return m.HistoryItemGetRestoreDate(station, device, index, minute, hour, day, weekday, month, year);
    });
}

int TDM_HistoryItemGetDate(void* handle, int station, int device, int index, int* minute, int* hour, int* day,
                           int* weekday, int* month, int* year)
{
    return WithManager(handle, 1, [&](TDeviceManager& m) {
        return m.HistoryItemGetDate(station, device, index, minute, hour, day, weekday, month, year);
    });
}

int TDM_HistoryItemGetComments(void* handle, int station, int device, int index, char const** comments)
{
    return WithManager(handle, 1,
                       [&](TDeviceManager& m) { return m.HistoryItemGetComments(station, device, index, comments); });
}

int TDM_HistoryItemSetComments(void* handle, int station, int device, int index, const char* comments)
{
    return WithManager(handle, 1,
                       [&](TDeviceManager& m) { return m.HistoryItemSetComments(station, device, index, comments); });
}

const char* const* TDM_GetActionListGUI(int* count)
{
    return THistoryItem::GetActionList(count);
}

void* TDM_LinearizationInfoNew(const char* deviceType, const char* mediaSet, const char* eplName)
{
    return Guarded<void*>(nullptr, [&]() -> void* {
        auto record = std::make_unique<TLinearizationInfo>(deviceType, mediaSet, eplName);
        return record->Error() ? nullptr : record.release();
    });
}

void TDM_LinearizationInfoKill(void* record) { delete static_cast<TLinearizationInfo*>(record); }

int TDM_LinearizationInfoGetInfo(void const* record, char const** deviceType, char const** mediaSet,
                                 char const** eplName)
{
    auto info = Linearization(record);
    if (!info || info->Error()) return 1;
    Set(deviceType, info->DeviceType());
    Set(mediaSet, info->MediaSet());
    Set(eplName, info->EplName());
    return 0;
}

void* TDM_RefineStatisticsNew(int nrCycles, double average, double maximum, double substrate, double primaries,
                              double grey, const char* formula)
{
    return Guarded<void*>(nullptr, [&]() -> void* {
        auto record =
            std::make_unique<TRefineStatistics>(nrCycles, average, maximum, substrate, primaries, grey, formula);
        return record->Error() ? nullptr : record.release();
    });
}

void* TDM_RefineStatisticsCopy(void const* record)
{
    return Guarded<void*>(nullptr, [&]() -> void* {
        auto copy = std::make_unique<TRefineStatistics>(static_cast<const TRefineStatistics*>(record));
        return copy->Error() ? nullptr : copy.release();
    });
}

void TDM_RefineStatisticsKill(void* record) { delete static_cast<TRefineStatistics*>(record); }

int TDM_RefineStatisticsGetInfo(void const* record, int* nrCycles, double* average, double* maximum,
                                double* substrate, double* primaries, double* grey, char const** formula)
{
    const TRefineStatistics* statistics = Statistics(record);
    if (!statistics) return 1;
    Set(nrCycles, statistics->NrCycles());
    Set(average, statistics->Average());
    Set(maximum, statistics->Maximum());
    Set(substrate, statistics->Substrate());
    Set(primaries, statistics->Primaries());
    Set(grey, statistics->Grey());
    Set(formula, statistics->Formula());
    return 0;
}

int TDM_RefineStatisticsCompare(void const* first, void const* second)
{
    const TRefineStatistics* a = Statistics(first);
    const TRefineStatistics* b = Statistics(second);
    if (!a || !b) return 0;
    return a->Compare(*b) ? 0 : 1;
}

const char* TDM_RefineStatisticsGetDifferenceFunction(void const* record)
{
    const TRefineStatistics* statistics = Statistics(record);
    return statistics ? statistics->Formula() : nullptr;
}

void* TDM_RefineThresholdsNew(int maxNrCycles, bool useAverage, bool useMaximum, bool useSubstrate,
                              bool usePrimaries, bool useGrey, double average, double maximum, double substrate,
                              double primaries, double grey, const char* formula)
{
    return Guarded<void*>(nullptr, [&]() -> void* {
        auto record = std::make_unique<TRefineThresholds>(maxNrCycles, useAverage, useMaximum, useSubstrate,
                                                          usePrimaries, useGrey, average, maximum, substrate,
                                                          primaries, grey, formula);
        return record->Error() ? nullptr : record.release();
    });
}

void* TDM_RefineThresholdsCopy(void const* record)
{
    return Guarded<void*>(nullptr, [&]() -> void* {
        auto copy = std::make_unique<TRefineThresholds>(static_cast<const TRefineThresholds*>(record));
        return copy->Error() ? nullptr : copy.release();
    });
}

void TDM_RefineThresholdsKill(void* record) { delete static_cast<TRefineThresholds*>(record); }

int TDM_RefineThresholdsGetInfo(void const* record, int* maxNrCycles, bool* useAverage, bool* useMaximum,
                                bool* useSubstrate, bool* usePrimaries, bool* useGrey, double* average,
                                double* maximum, double* substrate, double* primaries, double* grey,
                                char const** formula)
{
    const TRefineThresholds* thresholds = Thresholds(record);
    if (!thresholds) return 1;
    Set(maxNrCycles, thresholds->MaxNrCycles());
    Set(useAverage, thresholds->UseAverage());
    Set(useMaximum, thresholds->UseMaximum());
    Set(useSubstrate, thresholds->UseSubstrate());
    Set(usePrimaries, thresholds->UsePrimaries());
    Set(useGrey, thresholds->UseGrey());
    Set(average, thresholds->Average());
    Set(maximum, thresholds->Maximum());
    Set(substrate, thresholds->Substrate());
    Set(primaries, thresholds->Primaries());
    Set(grey, thresholds->Grey());
    Set(formula, thresholds->Formula());
    return 0;
}

int TDM_RefineThresholdsCompare(void const* first, void const* second)
{
    const TRefineThresholds* a = Thresholds(first);
    const TRefineThresholds* b = Thresholds(second);
    if (!a || !b) return 0;
    return a->Compare(*b) ? 0 : 1;
}
