// A test eXact SDK module: connection, wavelengths, spectral sets, commands, samples, scans and
// calibration as the tests script them (XactTest_State).
#include <cstdio>
#include <cstring>

#include "EXactSdk.h"
#include "TestSdkState.h"

using TestSdk::XactState;

namespace {

XactState gState;

using Lock = std::lock_guard<std::mutex>;

} // namespace

OSTRIVO_SDK_ENTRY XactState* XactTest_State() { return &gState; }

OSTRIVO_SDK_ENTRY int Connect(void)
{
    Lock lock(gState.mutex);
    ++gState.data.connects;
    return gState.data.connectResult;
}

OSTRIVO_SDK_ENTRY int IsConnected(void)
{
    Lock lock(gState.mutex);
    return gState.data.connected;
}

OSTRIVO_SDK_ENTRY void Disconnect(void)
{
    Lock lock(gState.mutex);
    ++gState.data.disconnects;
}

OSTRIVO_SDK_ENTRY int GetWavelengthCount(void)
{
    Lock lock(gState.mutex);
    return static_cast<int>(gState.data.wavelengths.size());
}

OSTRIVO_SDK_ENTRY int GetWavelengthValue(int index)
{
    Lock lock(gState.mutex);
    return index >= 0 && index < static_cast<int>(gState.data.wavelengths.size())
               ? gState.data.wavelengths[static_cast<std::size_t>(index)]
               : 0;
}

OSTRIVO_SDK_ENTRY int Measure(void) { return 0; }

OSTRIVO_SDK_ENTRY double GetSpectralData(int set, int index)
{
    Lock lock(gState.mutex);
    return index >= 0 && index < static_cast<int>(gState.data.spectral.size())
               ? gState.data.spectral[static_cast<std::size_t>(index)] + set * 1000.0
               : 0.0;
}

OSTRIVO_SDK_ENTRY int IsDataReady(void)
{
    Lock lock(gState.mutex);
    return TestSdk::Next(gState.data.dataReadyScript, gState.data.dataReadyDefault);
}

OSTRIVO_SDK_ENTRY int GetCalSteps(void) { return 1; }

OSTRIVO_SDK_ENTRY int CalibrateStep(const char* step)
{
    Lock lock(gState.mutex);
    gState.data.commands.push_back(std::string("CalibrateStep ") + step);
    return gState.data.calibrateStepResult;
}

OSTRIVO_SDK_ENTRY const char* GetLastErrorString(void)
{
    Lock lock(gState.mutex);
    return gState.data.lastError.c_str();
}

OSTRIVO_SDK_ENTRY int GetCalStatus(void)
{
    Lock lock(gState.mutex);
    return gState.data.calStatus;
}

OSTRIVO_SDK_ENTRY void AbortCalibration(void)
{
    Lock lock(gState.mutex);
    ++gState.data.aborts;
}

OSTRIVO_SDK_ENTRY const char* GetOption(const char* key)
{
    Lock lock(gState.mutex);
    if (std::strcmp(key, "Measurement_Area") != 0 || !gState.data.hasArea)
        return nullptr;
    return gState.data.area.c_str();
}

OSTRIVO_SDK_ENTRY int ScanIsSupported(void)
{
    Lock lock(gState.mutex);
    return gState.data.scanSupported;
}

OSTRIVO_SDK_ENTRY int ScanConfig(int patchCount, float patchPitch)
{
    Lock lock(gState.mutex);
    gState.data.scanConfigs.emplace_back(patchCount, patchPitch);
    return gState.data.scanConfigResult;
}

OSTRIVO_SDK_ENTRY int ScanStart(void)
{
    Lock lock(gState.mutex);
    return gState.data.scanStartResult;
}

OSTRIVO_SDK_ENTRY void ScanAbort(void)
{
    Lock lock(gState.mutex);
    ++gState.data.scanAborts;
}

OSTRIVO_SDK_ENTRY int ScanGetStatus(void)
{
    Lock lock(gState.mutex);
    return TestSdk::Next(gState.data.scanStatusScript, gState.data.scanStatusDefault);
}

OSTRIVO_SDK_ENTRY int ScanGetCount(void)
{
    Lock lock(gState.mutex);
    return TestSdk::Next(gState.data.scanCounts, static_cast<int>(gState.data.scanData.size()));
}

OSTRIVO_SDK_ENTRY const char* ScanGetData(int patch, int)
{
    Lock lock(gState.mutex);
    if (patch < 0 || patch >= static_cast<int>(gState.data.scanData.size()))
        return nullptr;
    const std::string& text = gState.data.scanData[static_cast<std::size_t>(patch)];
    return text == "<null>" ? nullptr : text.c_str();
}

OSTRIVO_SDK_ENTRY const char* Execute(const char* command)
{
    Lock lock(gState.mutex);
    gState.data.commands.push_back(command);
    gState.data.answer = std::strcmp(command, "Meas Get FilterPosition") == 0 ? gState.data.filter : "OK";
    return gState.data.answer.c_str();
}

OSTRIVO_SDK_ENTRY void ClearSamples(void)
{
    Lock lock(gState.mutex);
    ++gState.data.clearSamples;
}

OSTRIVO_SDK_ENTRY int GetSpectralSetCount(void)
{
    Lock lock(gState.mutex);
    return static_cast<int>(gState.data.setNames.size());
}

OSTRIVO_SDK_ENTRY const char* GetSpectralSetName(int set)
{
    Lock lock(gState.mutex);
    return set >= 0 && set < static_cast<int>(gState.data.setNames.size())
               ? gState.data.setNames[static_cast<std::size_t>(set)].c_str()
               : nullptr;
}
