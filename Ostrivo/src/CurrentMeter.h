// The current instrument of the process, for the library's own users of it (the sequencers).
#pragma once

#include <memory>

#include <Ostrivo/Ostrivo_export.h>

class TSpectrophotometer;

namespace Ostrivo {

// A copy of the current instrument's pointer, null when none is current; never detects.
std::shared_ptr<TSpectrophotometer> CurrentMeter();
// Makes meter the current instrument (null: none), as a detection would, without probing:
// the sequencer tests put scripted instruments of every class in place with it.
OSTRIVO_EXPORT void ReplaceCurrentMeter(std::shared_ptr<TSpectrophotometer> meter);

} // namespace Ostrivo
