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

} // namespace Gantrel
