// A test i1iO table extension module: the registration, the head's position, its moves and
// row scans as the tests script them (I1IOTest_State).
#include <locale>
#include <sstream>

#include "I1ProSdk.h"
#include "TestSdkState.h"

namespace {

TestSdk::I1IOState gState;

std::string Numbers(const char* name, std::initializer_list<float> values)
{
    // In the "C" locale whatever the process's locale is.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << name;
    for (float v : values)
        text << ' ' << v;
    return text.str();
}

} // namespace

OSTRIVO_SDK_ENTRY TestSdk::I1IOState* I1IOTest_State() { return &gState; }

OSTRIVO_SDK_ENTRY int I1_RegisterTableExtensions(void)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    return gState.data.registerResult;
}

OSTRIVO_SDK_ENTRY int I1_GetPosition(I1_DeviceHandle, float* x, float* y)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    const int result = TestSdk::Next(gState.data.getPositionResults, 0);
    if (result == 0) {
        *x = gState.data.x;
        *y = gState.data.y;
    }
    return result;
}

OSTRIVO_SDK_ENTRY int I1_SetPosition(I1_DeviceHandle, float x, float y)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    gState.data.calls.push_back(Numbers("set", {x, y}));
    const int result = TestSdk::Next(gState.data.setPositionResults, 0);
    if (result == 0) {
        gState.data.x = x;
        gState.data.y = y;
    }
    return result;
}

OSTRIVO_SDK_ENTRY int I1_MoveToHomePosition(I1_DeviceHandle)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    gState.data.calls.push_back("home");
    ++gState.data.homes;
    gState.data.x = 0;
    gState.data.y = 0;
    return 0;
}

OSTRIVO_SDK_ENTRY int I1_Scan(I1_DeviceHandle, float x1, float y1, float x2, float y2)
{
    std::lock_guard<std::mutex> lock(gState.mutex);
    gState.data.calls.push_back(Numbers("scan", {x1, y1, x2, y2}));
    return TestSdk::Next(gState.data.scanResults, 0);
}
