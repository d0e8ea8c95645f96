// The library's initialisation export.
#pragma once

#include <Plorvex/Plorvex_export.h>

// Initialises the base types library until that has succeeded once; true when it has.
extern "C" PLORVEX_EXPORT bool __XJ_INITIALIZATION_FUNCTION_Plorvex__();
