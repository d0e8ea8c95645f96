// A test Barbieri SDK module: instrument, positions, commands, the tray, the job with its
// callbacks and results, and the SDK variables, as the tests script them (SpeclibTest_State).
#include <cstdint>
#include <cstring>

#include "SpeclibSdk.h"
#include "TestSdkState.h"

using TestSdk::SpeclibState;

namespace {

SpeclibState gState;
char gModel[128];
SpectroProgressor gProgressor = nullptr;
SpectroDoEventsHandler gDoEvents = nullptr;
SpectroErrorHandler gErrorHandler = nullptr;

using Lock = std::lock_guard<std::mutex>;

} // namespace

// The SDK's variables, exported by name.
#define SDK_VARIABLE __attribute__((visibility("default")))
extern "C" {
SDK_VARIABLE char* s_pModel = nullptr;
SDK_VARIABLE int s_bT_Mode = 0;
SDK_VARIABLE int s_bR_Mode = 1;
SDK_VARIABLE int s_nXYTableHomeX = 250;
SDK_VARIABLE int s_nXYTableHomeY = 40;
SDK_VARIABLE int s_nXYTableMaxX = 3000;
#ifndef TEST_SDK_PARTIAL
SDK_VARIABLE int s_nXYTableMaxY = 2000;
#endif
SDK_VARIABLE int s_bCancel = 0;
SDK_VARIABLE unsigned char s_SpectroData[16] = {};
}


namespace {

bool Cancelled() { return __atomic_load_n(&s_bCancel, __ATOMIC_SEQ_CST) != 0; }

} // namespace

OSTRIVO_SDK_ENTRY SpeclibState* SpeclibTest_State() { return &gState; }

OSTRIVO_SDK_ENTRY int Spectro_GetInstrument(int, int)
{
    Lock lock(gState.mutex);
    std::strncpy(gModel, gState.data.model.c_str(), sizeof gModel - 1);
    s_pModel = gModel;
    return gState.data.instrumentAnswer;
}

OSTRIVO_SDK_ENTRY int Spectro_Init(int, int)
{
    Lock lock(gState.mutex);
    ++gState.data.inits;
    return gState.data.initResult;
}

OSTRIVO_SDK_ENTRY int Spectro_Close(void)
{
    Lock lock(gState.mutex);
    ++gState.data.closes;
    return gState.data.closeResult;
}

OSTRIVO_SDK_ENTRY int Spectro_Calibrate(void)
{
    Lock lock(gState.mutex);
    return gState.data.calibrateResult;
}

OSTRIVO_SDK_ENTRY int Spectro_SetReflection(int)
{
    Lock lock(gState.mutex);
    return gState.data.reflectionResult;
}

OSTRIVO_SDK_ENTRY int Spectro_get_xpos(void)
{
    Lock lock(gState.mutex);
    return gState.data.x;
}

OSTRIVO_SDK_ENTRY int Spectro_get_ypos(void)
{
    Lock lock(gState.mutex);
    return gState.data.y;
}

OSTRIVO_SDK_ENTRY int Spectro_SendCommand(const char* command)
{
    Lock lock(gState.mutex);
    gState.data.commands.push_back(command);
    return TestSdk::Next(gState.data.sendResults, 1);
}

OSTRIVO_SDK_ENTRY int Spectro_InsertTarget(int)
{
    std::unique_lock<std::mutex> lock(gState.mutex);
    gState.Pass(lock, gState.data.insert, Cancelled);
    if (Cancelled())
        return 0;
    const int taken = TestSdk::Next(gState.data.insertResults, 1);
    if (taken)
        gState.data.targetIn = true;
    return taken;
}

OSTRIVO_SDK_ENTRY int Spectro_AutoPositioning(unsigned char*, int)
{
    Lock lock(gState.mutex);
    return gState.data.autoPositionResult;
}

OSTRIVO_SDK_ENTRY int Spectro_MeasureTarget(unsigned char* job)
{
    std::unique_lock<std::mutex> lock(gState.mutex);
    gState.data.measuredRecord.assign(job, job + kSpectroJobSize);
    gState.Pass(lock, gState.data.measure, Cancelled);
    std::int32_t total;
    std::memcpy(&total, job + kJobTotalPatches, sizeof total);
    const int calls = gState.data.progressCalls >= 0 ? gState.data.progressCalls : total;
    const std::string error = gState.data.raiseError;
    // The callbacks run without the lock: they call back into the module.
    lock.unlock();
    for (int i = 0; i < calls && gProgressor; ++i)
        gProgressor();
    int errorAnswer = 0;
    if (!error.empty() && gErrorHandler)
        errorAnswer = gErrorHandler(error.c_str());
    lock.lock();
    gState.data.errorAnswer = errorAnswer;
    gState.data.columnPointers.clear();
    for (std::vector<double>& column : gState.data.columnData)
        gState.data.columnPointers.push_back(column.data());
    double** columns = gState.data.nullColumns || gState.data.columnPointers.empty()
                           ? nullptr
                           : gState.data.columnPointers.data();
    std::memcpy(job + kJobColumnsPointer, &columns, sizeof columns);
    const std::int32_t counts[3] = {gState.data.rows, gState.data.columns, gState.data.measured};
    std::memcpy(job + kJobRows, &counts[0], 4);
    std::memcpy(job + kJobColumns, &counts[1], 4);
    std::memcpy(job + kJobMeasured, &counts[2], 4);
    return gState.data.measureResult;
}

OSTRIVO_SDK_ENTRY int Spectro_ParseFile(unsigned char* job, const char*)
{
    Lock lock(gState.mutex);
    // A recognisable filling shows which bytes the driver writes.
    std::memset(job, 0xCD, kSpectroJobSize);
    return gState.data.parseResult;
}

OSTRIVO_SDK_ENTRY int Spectro_GetKey(void)
{
    Lock lock(gState.mutex);
    return TestSdk::Next(gState.data.keyScript, gState.data.targetIn ? 1 : 0);
}

OSTRIVO_SDK_ENTRY int Spectro_moverelxy(int dx, int dy)
{
    Lock lock(gState.mutex);
    gState.data.relativeMoves.emplace_back(dx, dy);
    gState.data.targetIn = false;
    return 1;
}

OSTRIVO_SDK_ENTRY int Spectro_moveabsxy(int x, int y)
{
    Lock lock(gState.mutex);
    gState.data.absoluteMoves.emplace_back(x, y);
    return 1;
}

OSTRIVO_SDK_ENTRY int Spectro_SaveTarget(unsigned char*, const char*) { return 1; }
OSTRIVO_SDK_ENTRY int GetPatchPosition(unsigned char*, int, int, double*, double*) { return 1; }
OSTRIVO_SDK_ENTRY int Spectro_Measure(double*) { return 1; }

OSTRIVO_SDK_ENTRY int Spectro_SetProgressor(SpectroProgressor callback)
{
    gProgressor = callback;
    return 1;
}

OSTRIVO_SDK_ENTRY int Spectro_SetDoEventsHandler(SpectroDoEventsHandler callback)
{
    gDoEvents = callback;
    return 1;
}

OSTRIVO_SDK_ENTRY int Spectro_SetErrorHandler(SpectroErrorHandler callback)
{
    gErrorHandler = callback;
    return 1;
}
