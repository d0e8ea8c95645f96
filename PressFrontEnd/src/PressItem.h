// One item of the press database as read back: name, type, value text and its numbers.
#pragma once

#include <string>

namespace Quentic {

enum ItemType {
    None = -1, // no "type" attribute, or a text none of the four
    String = 0, // "string"
    Int = 1,    // "int"
    Double = 2, // "double"
    Group = 3   // "group"
};

// The characters escaped in names and values that may hold them: $ % space . / \ * [ ] @ ? : | # < > " ;
extern const char kIllegalCharacters[];

// The "type" text of a type; "" for a number outside the enumeration.
const char* ItemTypeText(int type);

struct PressItem {
    std::string name;
    ItemType type = None;
    std::string value; // UTF-8; empty when the item has no "value"
    int intValue = 0;       // for Int items
    double doubleValue = 0.0; // for Double items

    // The value with the escaping of the illegal characters undone (for strings written escaped).
    std::string DecodedValue() const;
};

} // namespace Quentic
