// The process-wide table of open front-end instances behind the exported handles: one instance
// (press factory and session) per database root and storage mode, shared by reference count.
#pragma once

#include "PressFactory.h"

#include <functional>

namespace Quentic {

// The handle of the library's root and mode (an existing one gains a reference), or null.
void* OpenInstance(const PressFactory::Library& library, TDM::IOMode ioMode);
// Drops one reference; the last one ends the instance. Unknown handles are ignored silently.
void CloseInstance(void* handle);
// The press factory of the handle; null for a handle not in the table (reported on standard
// output) or a factory in its error state.
PressFactory* CheckHandle(void* handle);
// The session key of the handle, -1 for a handle not in the table.
int SessionKeyOf(void* handle);
// The handle as the number that log lines print.
int HandleNumber(void* handle);
// For every instance in handle order: "Emergency cleanup", the factory's emergency clean-up
// (its press database lock goes) and the end of its session. The instances stay usable.
void EmergencyCleanupAll();
// Number of instances in the table (tests).
std::size_t InstanceCount();

// Called with the export's name just before a framed export forwards to its press factory;
// tests make it throw to see the frame's exception path. Empty: nothing is called.
void SetForwardHook(std::function<void(const char* exportName)> hook);
void CallForwardHook(const char* exportName);

} // namespace Quentic
