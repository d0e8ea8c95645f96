// The reader's one error channel: the caller's error and message callbacks.
#include "ReaderState.h"

#include <NumberText/NumberText.h>

#include <cstdarg>

namespace Reader {
namespace {

constexpr size_t kMessageSize = 1024;

}  // namespace

TIFFRD_Reader*& currentReader()
{
    static thread_local TIFFRD_Reader* reader = nullptr;
    return reader;
}

void reportError(TIFFRD_Reader& r, int line, const char* format, ...)
{
    char text[kMessageSize];
    va_list args;
    va_start(args, format);
    NumberText::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    r.error = true;
    if (r.errorCallback)
        r.errorCallback(r.userData, &r, kReaderModule, line, text);
}

void reportMessage(TIFFRD_Reader& r, const char* format, ...)
{
    char text[kMessageSize];
    va_list args;
    va_start(args, format);
    NumberText::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (r.messageCallback)
        r.messageCallback(r.userData, &r, text);
}

bool refuseInError(TIFFRD_Reader& r, int line)
{
    if (!r.error)
        return false;
    reportError(r, line, "Unable to proceed");
    return true;
}

bool enterCall(TIFFRD_Reader* reader, int line)
{
    if (!reader)
        return false;
    currentReader() = reader;
    return !refuseInError(*reader, line);
}

}  // namespace Reader
