// Numbers in files, protocols and reports are written and read in the "C" locale, whatever
// the process locale is (Qt sets it from the environment). This is the one helper for it.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace NumberText {

// printf-style formatting with the "C" locale ("%f", "%.4f", "%g", "%d", ...).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* fmt, va_list args);
// snprintf with the "C" locale; same result and truncation rules as snprintf.
int snprintf(char* buffer, std::size_t size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
int vsnprintf(char* buffer, std::size_t size, const char* fmt, va_list args);

// strtod and atof with the "C" locale (a decimal point, never a comma).
double strtod(const char* text, char** end);
double atof(const char* text);
// strtof with the "C" locale: the float read directly, not a double narrowed.
float strtof(const char* text, char** end);

// The whole text (blanks around it allowed) must be one number; false leaves value untouched.
bool parseDouble(std::string_view text, double& value);
// A number as files give it: the whole text (blanks around it allowed) is one finite number in the
// "C" decimal form (sign, digits, a point, an exponent), so that "nan", "inf", hexadecimal forms,
// a decimal comma and trailing text are refused; a number too small to hold reads as the nearest
// one held. false leaves value untouched.
bool parseFiniteDecimal(std::string_view text, double& value);
bool parseInt(std::string_view text, long& value);

// The shortest text that reads back to exactly the same double ("0.5", "1e-07").
std::string toString(double value);

}  // namespace NumberText
