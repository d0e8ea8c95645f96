// The base types library's initialisation export.
#pragma once

#include <Kindovar/Kindovar_export.h>

// Non-zero once the library is ready (it has no state to set up; the class registry is made on
// first use). Tests can make the next calls fail with KindovarSetInitializationFails.
extern "C" KINDOVAR_EXPORT int __XJ_INITIALIZATION_FUNCTION_Kindovar__();
// The number of times the initialisation export has been called.
extern "C" KINDOVAR_EXPORT int KindovarInitializationCalls();
extern "C" KINDOVAR_EXPORT void KindovarSetInitializationFails(int fails);
