// The front end's session log: every instance writes its operations and errors under its
// session key into "pressinfo.log" in the work folder of its database root.
#pragma once

#include <string>

namespace Quentic {

// A new session key for the database root, or -1 (no work folder, or the file cannot be opened).
int OpenSession(const std::string& root);
void CloseSession(int key);
// A log line is written only when the debug level (QNB_DEBUG) is at least level; error lines
// always, and they are echoed on standard output. category names the caller ("PressIO", ...).
void LogLine(int key, int level, const char* category, const char* format, ...) __attribute__((format(printf, 4, 5)));
void ErrorLine(int key, const char* category, const char* format, ...) __attribute__((format(printf, 3, 4)));
// "HH:MM:SS", with the date "HH:MM:SS on DD-MM-YYYY".
std::string TimeStamp(bool withDate);
// Forgets the debug level so that QNB_DEBUG is read again (tests).
void ResetDebugLevel();

} // namespace Quentic
