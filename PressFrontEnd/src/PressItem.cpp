#include "PressItem.h"

#include <Nucleorin/IllegalCharacters.h>

namespace Quentic {

const char kIllegalCharacters[] = "$% ./\\*[]@?:|#<>\";";
static_assert(sizeof kIllegalCharacters == 19, "the list holds 18 characters");

const char* ItemTypeText(int type)
{
    switch (type) {
    case String: return "string";
    case Int: return "int";
    case Double: return "double";
    case Group: return "group";
    default: return "";
    }
}

std::string PressItem::DecodedValue() const { return Nucleorin::DecodeIllegalCharacters(value); }

} // namespace Quentic
