// The library's initialisation export.
#include <Plorvex/PlorvexInit.h>

#include <Kindovar/Kindovar.h>

namespace {
bool initialised = false;
}

extern "C" bool __XJ_INITIALIZATION_FUNCTION_Plorvex__()
{
    if (initialised)
        return true;
    initialised = __XJ_INITIALIZATION_FUNCTION_Kindovar__() != 0;
    return initialised;
}
