// The drivers' pause and tone hooks.
#include "DriverHooks.h"

#include <mutex>

#include <boost/thread/thread.hpp>

namespace Ostrivo {
namespace {

std::mutex gHookMutex;
PauseHook gPauseHook;
BeepHook gBeepHook;

void DefaultPause(int milliseconds, bool)
{
    boost::this_thread::sleep(boost::posix_time::milliseconds(milliseconds));
}

} // namespace

PauseHook SetPauseHook(PauseHook hook)
{
    std::lock_guard<std::mutex> lock(gHookMutex);
    PauseHook previous = std::move(gPauseHook);
    gPauseHook = std::move(hook);
    return previous;
}

BeepHook SetBeepHook(BeepHook hook)
{
    std::lock_guard<std::mutex> lock(gHookMutex);
    BeepHook previous = std::move(gBeepHook);
    gBeepHook = std::move(hook);
    return previous;
}

bool Pause(int milliseconds, bool interruptible)
{
    PauseHook hook;
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        hook = gPauseHook;
    }
    if (!hook)
        hook = DefaultPause;
    if (!interruptible) {
        boost::this_thread::disable_interruption hold;
        hook(milliseconds, false);
        return false;
    }
    try {
        hook(milliseconds, true);
        boost::this_thread::interruption_point();
    } catch (const boost::thread_interrupted&) {
        return true;
    }
    return false;
}

void Beep(int frequency, int milliseconds)
{
    BeepHook hook;
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        hook = gBeepHook;
    }
    if (hook)
        hook(frequency, milliseconds);
}

} // namespace Ostrivo
