// The one-line diagnostics of the calculation library's checks that report no event: formatted in
// the "C" locale and written to the log file of an error handler, never to standard output.
#pragma once

#include <string>

namespace CorvaneCalculator {

class CErrorHandler;

// The error handler of whoever is calling into the curve library on this thread (the curve
// library runs on its caller's thread): the receiver of its log lines and of the diagnostics of
// objects that carry no handler of their own. Null when nobody is calling.
CErrorHandler*& threadLogTarget();

// Writes the line as an entry of its own to the log file of the handler, or of the thread's log
// target for a null handler; nothing when there is none or it logs nowhere. The library prints
// nothing.
void brimtalLogLine(CErrorHandler* handler, const std::string& line);
void brimtalDiagnostic(CErrorHandler* handler, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace CorvaneCalculator
