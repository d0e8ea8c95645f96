// Screening::CStringFormatter: printf-style formatting into strings ("C" locale), trimming,
// case-blind comparison and replacing, shared by the screening libraries.
#pragma once

#include <Dottavel/Dottavel_export.h>

#include <cstdarg>
#include <string>

namespace Screening {

class DOTTAVEL_EXPORT CStringFormatter {
public:
    CStringFormatter& operator=(const CStringFormatter&) { return *this; }

    // Replace out with (or append to it) the formatted text; the number of characters plus one,
    // or 0 when formatting fails (out then unchanged).
    static int Format(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static int vFormat(std::string& out, const char* format, va_list args);
    static int AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Removes every trailing character that occurs in characters; the new length, -1 when empty.
    static int TrimRight(std::string& s, const char* characters);
    // ASCII case-blind; a prefix compares lower (-1 / 1).
    static int CompareIgnoreCase(const std::string& a, const std::string& b);
    static bool EqualIgnoreCase(const std::string& a, const std::string& b);
    // Replaces the first occurrence of what (an empty what: inserts with at the start).
    static void Replace(std::string& s, const std::string& what, const std::string& with);
};

} // namespace Screening
