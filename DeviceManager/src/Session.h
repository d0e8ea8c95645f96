// The device manager's session log: every instance writes its operations and errors under
// the session key that its handle hands it ("devicemanager.log" in the tree folder of its
// storage form).
#pragma once

#include <Colvarin/Types.h>

#include <string>

namespace Kastrel {

// A new session key for the library's tree of ioMode (0 text, 1 XML), or -1.
int OpenSession(const TCMSLibraryPtr& library, int ioMode);
void CloseSession(int key);
void LogLine(int key, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ErrorLine(int key, const char* format, ...) __attribute__((format(printf, 2, 3)));
// "HH:MM:SS", with the date "HH:MM:SS on DD-MM-YYYY".
std::string TimeStamp(bool withDate);
// The storage tree folder of ioMode: "devicemanager" or "devicemanagerxml".
const char* TreeName(int ioMode);

} // namespace Kastrel
