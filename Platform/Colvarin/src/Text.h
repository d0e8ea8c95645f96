// Small text helpers: ASCII case-blind comparison, trimming, number lists in the "C" locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Colvarin {

bool equalsIgnoreCase(std::string_view a, std::string_view b);
std::string toLower(std::string_view text);
std::string trim(std::string_view text);
// Null becomes the empty text.
inline std::string_view view(const char* text)
{
    return text ? std::string_view(text) : std::string_view();
}

// Numbers separated by blanks or commas; false when any part is not a number.
bool parseNumberList(std::string_view text, std::vector<double>& values);
// The numbers joined by ", " in their shortest exact form.
std::string formatNumberList(const double* values, std::size_t count);

// Copies text into a caller's buffer; false (and an empty buffer when size allows) when it does
// not fit.
bool copyOut(const std::string& text, char* buffer, std::size_t size);

// The characters TCMS_EncodeName escapes where a name becomes a file name.
inline constexpr const char* kFileNameCharacters = "$% ./\\*[]@?:|#<>\";";

} // namespace Colvarin
