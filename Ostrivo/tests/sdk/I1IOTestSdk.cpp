// A test i1iO table extension module: the registration that the presence probe calls.
#include "I1ProSdk.h"
#include "TestSdkState.h"

namespace {
TestSdk::I1IOState gState;
}

OSTRIVO_SDK_ENTRY TestSdk::I1IOState* I1IOTest_State() { return &gState; }

OSTRIVO_SDK_ENTRY int I1_RegisterTableExtensions(void) { return gState.registerResult; }
