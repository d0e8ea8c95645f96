// Text helpers of the test sheet library: printf-style formatting that keeps the whole result,
// and the text of a system error number.
#pragma once

#include <string>

namespace Gantrel {

// printf-style in the "C" locale, however long the result.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "Win System error %u: %s" with the number and the system's message (at most 255 characters),
// in one shared buffer that the next call overwrites.
const char* SystemErrorText(unsigned int error);

// The system's text of an errno value; "no bytes transferred" for 0 (a short write without one).
std::string SystemCauseText(int cause);
// A failed write of a file as every writer of the library reports it: "<text>: <the system's
// cause> (<path>)", so that a log tells why and which file.
std::string WriteFailureText(const std::string& text, int cause, const std::string& path);

} // namespace Gantrel
