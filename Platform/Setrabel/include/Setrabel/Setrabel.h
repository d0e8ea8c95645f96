/* The environment set-up of the installation, called once at start before anything else. */
#pragma once

#include <Setrabel/Setrabel_export.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Prepares the process environment; flags are reserved (pass 0). Nothing needs preparing
   here: the call does nothing and returns 0, any number of times. */
SETRABEL_EXPORT int XJ_EnvironmentSetupEx(int flags);

#ifdef __cplusplus
}
#endif
