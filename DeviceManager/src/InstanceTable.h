// The process-wide table of open device-manager instances behind the exported handles: one
// instance per (database root, IO mode), shared by reference count.
#pragma once

#include "DeviceManager.h"

#include <string>

namespace Kastrel {

// The handle of the database and mode (an existing one gains a reference), or null.
void* OpenInstance(const TCMSLibraryPtr& library, int ioMode);
// Drops one reference; the last one ends the instance without saving. Unknown handles are ignored.
void CloseInstance(void* handle);
// The manager of the handle; null for an unknown handle (reported on standard output) or a
// manager with its error flag.
TDeviceManager* CheckHandle(void* handle);
// Rebuilds the handle's manager from the files; the old one stays when that fails.
void ReloadInstance(void* handle);
// COMPUTERNAME, or the host name when it is unset or empty; read when the first instance opens.
const std::string& ComputerName();

} // namespace Kastrel
