// Formatting into strings, system error texts and the texts of failed writes.
#include "TestSheetText.h"

#include <NumberText/NumberText.h>

#include <cstdarg>
#include <cstring>
#include <string.h>

namespace Gantrel {

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = NumberText::vformat(format, args);
    va_end(args);
    return text;
}

namespace {

// The GNU strerror_r returns its text; the POSIX one fills the buffer.
[[maybe_unused]] const char* ErrorMessage(int result, const char* buffer)
{
    return result == 0 ? buffer : "Unknown error";
}
[[maybe_unused]] const char* ErrorMessage(const char* result, const char*)
{
    return result != nullptr ? result : "Unknown error";
}

} // namespace

const char* SystemErrorText(unsigned int error)
{
    static char text[512];
    char message[256] = {};
    const char* m = ErrorMessage(strerror_r(static_cast<int>(error), message, sizeof message), message);
    char shortened[256] = {};
    std::strncpy(shortened, m, sizeof shortened - 1);
    NumberText::snprintf(text, sizeof text, "Win System error %u: %s", error, shortened);
    return text;
}

std::string SystemCauseText(int cause)
{
    if (cause == 0)
        return "no bytes transferred";
    char message[256] = {};
    return ErrorMessage(strerror_r(cause, message, sizeof message), message);
}

std::string WriteFailureText(const std::string& text, int cause, const std::string& path)
{
    return text + ": " + SystemCauseText(cause) + " (" + path + ")";
}

} // namespace Gantrel
