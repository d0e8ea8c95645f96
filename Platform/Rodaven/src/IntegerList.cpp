// Lists of integers held in one item value ("5 30 14 3 5 118 0 153 1").
#include "Error.h"

#include <NumberText/NumberText.h>

#include <climits>
#include <string_view>

extern "C" int str_int_from_itemstr(const char* text, int count, int* values)
{
    if (!text || !values || count < 0)
        return Rodaven::report(RDB_E_ARGUMENT);
    return Rodaven::guarded(0, [&] {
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
            size_t end = 0;
            while (end < rest.size() && !isSeparator(rest[end]))
                ++end;
            long value = 0;
            if (!NumberText::parseInt(rest.substr(0, end), value) || value < INT_MIN || value > INT_MAX)
                break; // the list ends at the first field that is not an integer
            values[read++] = static_cast<int>(value);
            rest.remove_prefix(end);
        }
        rdb_err = RDB_OK;
        return read;
    });
}
