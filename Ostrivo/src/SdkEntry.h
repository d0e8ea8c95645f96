// Declares an entry point of a vendor SDK module: C linkage, visible when a module defines it.
#pragma once

#define OSTRIVO_SDK_ENTRY extern "C" __attribute__((visibility("default")))
