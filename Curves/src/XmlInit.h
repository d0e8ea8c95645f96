// The curve library's start of the XML library (Xerces-C): the process's one start, shared with
// every other library of the process and never ended (Marbolin/XmlLibrary.h), so that no handle's
// end and no other library's end disturbs a parse on another thread.
#pragma once

namespace Sarnith {

// Starts the XML library unless it is started; 0, or 1 after logging why it failed (the caller
// goes on). Safe from any thread; call it before the first XML operation of a call.
int InitializeXML();

} // namespace Sarnith
