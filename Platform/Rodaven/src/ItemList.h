// Reading a list held in one item value: fields split at spaces, tabs, commas and line ends.
#pragma once

#include "Error.h"

#include <cstddef>
#include <string_view>

namespace Rodaven {

// Reads up to count fields of text into values through parse(field, value), which says whether
// the field is one; the list ends at the first field that is not. The number read, or 0 with
// RDB_E_ARGUMENT for a null text or values or a negative count.
template <typename T, typename Parse>
int readItemList(const char* text, T* values, int count, Parse&& parse)
{
    if (!text || !values || count < 0)
        return report(RDB_E_ARGUMENT);
    return guarded(0, [&] {
        const auto isSeparator = [](char c) {
            return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
        };
        std::string_view rest(text);
        int read = 0;
        while (read < count) {
            while (!rest.empty() && isSeparator(rest.front()))
                rest.remove_prefix(1);
            if (rest.empty())
                break;
            std::size_t end = 0;
            while (end < rest.size() && !isSeparator(rest[end]))
                ++end;
            T value{};
            if (!parse(rest.substr(0, end), value))
                break;
            values[read++] = value;
            rest.remove_prefix(end);
        }
        rdb_err = RDB_OK;
        return read;
    });
}

} // namespace Rodaven
