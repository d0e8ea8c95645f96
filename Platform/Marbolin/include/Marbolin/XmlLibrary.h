// The process's one start of the XML library (Xerces-C), shared by every library of ours that
// uses it. The library is started on first use and never ended: its end would pull the library
// from under a parse or a document of another library or thread, and its own start and end take
// no lock. Callers start it through here only, never XMLPlatformUtils::Initialize or Terminate.
#pragma once

#include <string>

#include <Marbolin/Marbolin_export.h>

namespace Marbolin {

// Starts the XML library unless it is started already, safely from any thread. true when it is
// usable. false when it could not be started: error (when given) then holds the library's own
// message, or is empty for a failure of another kind; a later call tries again.
MARBOLIN_EXPORT bool StartXmlLibrary(std::string* error = nullptr);

} // namespace Marbolin
