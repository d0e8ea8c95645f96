// The initialisation export, with the counters the callers' tests observe.
#include <Kindovar/Kindovar.h>

namespace {
int calls = 0;
int fails = 0;
} // namespace

extern "C" int __XJ_INITIALIZATION_FUNCTION_Kindovar__()
{
    ++calls;
    return fails ? 0 : 1;
}

extern "C" int KindovarInitializationCalls() { return calls; }
extern "C" void KindovarSetInitializationFails(int value) { fails = value; }
