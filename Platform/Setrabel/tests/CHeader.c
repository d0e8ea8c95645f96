/* The set-up header compiles as C11; the call succeeds, also when repeated. */
#include <Setrabel/Setrabel.h>

int main(void)
{
    return XJ_EnvironmentSetupEx(0) == 0 && XJ_EnvironmentSetupEx(0) == 0 ? 0 : 1;
}
