// A test i1Pro SDK module: devices, options, calibration, triggers, samples and the button as
// the tests script them (I1Test_State).
#include <cstring>

#include "I1ProSdk.h"
#include "TestSdkState.h"

using TestSdk::I1State;

namespace {

I1State gState;

int DeviceIndex(I1_DeviceHandle device)
{
    for (std::size_t i = 0; i < gState.data.handles.size(); ++i)
        if (device == &gState.data.handles[i])
            return static_cast<int>(i);
    return -1;
}

int Answer(const std::string& value, char* buffer, int* size)
{
    if (!buffer || !size || *size <= 0)
        return 1;
    const int length = static_cast<int>(value.size());
    std::strncpy(buffer, value.c_str(), static_cast<std::size_t>(*size));
    buffer[*size - 1] = '\0';
    *size = length + 1;
    return 0;
}

} // namespace

OSTRIVO_SDK_ENTRY I1State* I1Test_State() { return &gState; }

OSTRIVO_SDK_ENTRY int I1_GetDevices(I1_DeviceHandle** devices, int* count)
{
    static I1_DeviceHandle list[8];
    std::lock_guard<std::mutex> lock(gState.mutex);
    const int n = static_cast<int>(gState.data.deviceStatus.size());
    for (int i = 0; i < n && i < 8; ++i)
        list[i] = &gState.data.handles[static_cast<std::size_t>(i)];
    *devices = list;
    *count = n < 8 ? n : 8;
    return 0;
}

OSTRIVO_SDK_ENTRY int I1_GetConnectionStatus(I1_DeviceHandle device)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    const int index = DeviceIndex(device);
    return index >= 0 && index < static_cast<int>(gState.data.deviceStatus.size())
               ? gState.data.deviceStatus[static_cast<std::size_t>(index)]
               : 0;
}

OSTRIVO_SDK_ENTRY int I1_OpenDevice(I1_DeviceHandle device)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    if (gState.data.openResult != 0)
        return gState.data.openResult;
    gState.data.opened = DeviceIndex(device);
    return 0;
}

OSTRIVO_SDK_ENTRY int I1_CloseDevice(I1_DeviceHandle)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    ++gState.data.closeCount;
    gState.data.opened = -1;
    return 0;
}

OSTRIVO_SDK_ENTRY int I1_Calibrate(I1_DeviceHandle)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    ++gState.data.calibrations;
    return TestSdk::Next(gState.data.calibrateResults, 0);
}

OSTRIVO_SDK_ENTRY int I1_SetOption(I1_DeviceHandle, const char* key, const char* value)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    gState.data.setOptions.emplace_back(key, value);
    const auto result = gState.data.setOptionResults.find(key);
    return result == gState.data.setOptionResults.end() ? 0 : result->second;
}

OSTRIVO_SDK_ENTRY int I1_GetOption(I1_DeviceHandle, const char* key, char* buffer, int* size)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    if (std::strcmp(key, "SerialNumber") == 0 && !gState.data.serialResults.empty())
        return TestSdk::Next(gState.data.serialResults, 0);
    const auto result = gState.data.optionResults.find(key);
    if (result != gState.data.optionResults.end())
        return result->second;
    const auto value = gState.data.options.find(key);
    return value == gState.data.options.end() ? 1 : Answer(value->second, buffer, size);
}

OSTRIVO_SDK_ENTRY int I1_SetGlobalOption(const char* key, const char* value)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    gState.data.globalOptions.emplace_back(key, value);
    return 0;
}

OSTRIVO_SDK_ENTRY int I1_GetGlobalOption(const char* key, char* buffer, int* size)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    if (std::strcmp(key, "LastErrorText") == 0)
        return Answer(gState.data.lastErrorText, buffer, size);
    if (std::strcmp(key, "LastErrorNumber") == 0)
        return Answer(gState.data.lastErrorNumber, buffer, size);
    return 1;
}

OSTRIVO_SDK_ENTRY int I1_GetSpectrum(I1_DeviceHandle, float* spectrum, int index)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    if (index == gState.data.spectrumFailAt || index < 0 ||
        index >= static_cast<int>(gState.data.spectra.size()))
        return 1;
    std::memcpy(spectrum, gState.data.spectra[static_cast<std::size_t>(index)].data(), 36 * sizeof(float));
    return 0;
}

OSTRIVO_SDK_ENTRY int I1_GetNumberOfAvailableSamples(I1_DeviceHandle)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    return TestSdk::Next(gState.data.sampleCounts, static_cast<int>(gState.data.spectra.size()));
}

OSTRIVO_SDK_ENTRY int I1_GetButtonStatusD(I1_DeviceHandle)
{
    std::unique_lock<std::mutex> lock(gState.mutex);
    ++gState.data.buttonCalls;
    gState.Pass(lock, gState.data.button, [] { return false; });
    return TestSdk::Next(gState.data.buttonScript, gState.data.buttonDefault);
}

#ifndef TEST_SDK_PARTIAL
OSTRIVO_SDK_ENTRY int I1_TriggerMeasurement(I1_DeviceHandle)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    ++gState.data.triggers;
    return TestSdk::Next(gState.data.triggerResults, 0);
}
#endif
