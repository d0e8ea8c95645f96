// Lists of integers held in one item value ("5 30 14 3 5 118 0 153 1").
#include "ItemList.h"

#include <NumberText/NumberText.h>

#include <climits>
#include <string_view>

extern "C" int str_int_from_itemstr(const char* text, int count, int* values)
{
    return Rodaven::readItemList(text, values, count, [](std::string_view field, int& value) {
        long parsed = 0;
        if (!NumberText::parseInt(field, parsed) || parsed < INT_MIN || parsed > INT_MAX)
            return false;
        value = static_cast<int>(parsed);
        return true;
    });
}
