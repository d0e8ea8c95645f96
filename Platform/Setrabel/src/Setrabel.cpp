// The environment set-up: nothing to prepare on this platform.
#include <Setrabel/Setrabel.h>

extern "C" int XJ_EnvironmentSetupEx(int /*flags*/)
{
    return 0;
}
