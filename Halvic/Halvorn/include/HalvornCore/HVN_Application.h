// The program's start: the module initialiser and the run from the Qt application to the end
// of the event loop.
#pragma once

#include <functional>

// Initialises the module once: the printing-condition server proxy, then (only when that
// succeeded) the screen server proxy. Only success is remembered.
extern "C" __attribute__((visibility("default"))) bool __XJ_INITIALIZATION_FUNCTION_Halvorn__();

namespace Halvic {

// The program: the Qt application from the command line, the splash screen, the module, the
// process logger, the main window and the event loop, whose result it returns. A service that
// cannot be had ends the process with exit code 1.
int runApplication(int argc, char** argv);

// Replaces the two outside initialisers that the module initialiser calls and forgets an
// earlier success (tests); empty functions restore the real ones.
void setModuleInitializers(std::function<bool()> serverProxy, std::function<bool()> screenServerProxy);

}  // namespace Halvic
