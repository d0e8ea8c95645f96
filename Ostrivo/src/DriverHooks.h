// The drivers' fixed pauses and polls, and the acknowledgement tone, through replaceable hooks
// (tests count them and keep them short).
#pragma once

#include <functional>

#include <Ostrivo/Ostrivo_export.h>

namespace Ostrivo {

// (milliseconds, interruptible). The default sleeps; an interruptible sleep is a Boost.Thread
// interruption point.
using PauseHook = std::function<void(int, bool)>;
// (frequency in Hz, milliseconds). The default does nothing.
using BeepHook = std::function<void(int, int)>;

// Install a hook (an empty one restores the default); answer the previous one.
OSTRIVO_EXPORT PauseHook SetPauseHook(PauseHook hook);
OSTRIVO_EXPORT BeepHook SetBeepHook(BeepHook hook);

// A pause through the hook. Interruptible: true when the thread was interrupted during it (the
// interruption is consumed). Otherwise interruption is held off for the pause.
bool Pause(int milliseconds, bool interruptible);
void Beep(int frequency, int milliseconds);

} // namespace Ostrivo
