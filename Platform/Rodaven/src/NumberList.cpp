// Lists of numbers held in one item value ("12.5, 30 7").
#include "ItemList.h"

#include <NumberText/NumberText.h>

#include <string_view>

extern "C" int str_double_from_itemstr(const char* text, double* values, int count)
{
    return Rodaven::readItemList(text, values, count, [](std::string_view field, double& value) {
        return NumberText::parseDouble(field, value);
    });
}
