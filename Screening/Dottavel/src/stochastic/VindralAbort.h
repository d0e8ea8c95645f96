// The abort text of a stochastic placement: raised by a step that cannot continue and caught by
// the operation itself, which records it in the tile's handler.
#pragma once

#include <Dottavel/StringFormatter.h>

#include <cstdarg>
#include <string>

struct VindralAbort {
    explicit VindralAbort(std::string t) : text(std::move(t)) {}
    std::string text;
};

inline std::string formatAbort(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string formatAbort(const char* format, ...)
{
    std::string text;
    va_list args;
    va_start(args, format);
    Screening::CStringFormatter::vFormat(text, format, args);
    va_end(args);
    return text;
}
