// The table of units: symbol, other spellings, dimension and size in metres to that power.
#pragma once

#include <cstddef>
#include <string>

namespace Babblor {

struct UnitEntry {
    const char* symbol;
    const char* spellings[3];  // other accepted spellings, nullptr when fewer
    int dimension;
    double factor;
};

const UnitEntry* unitTable();
std::size_t unitCount();
// Index of the unit written exactly with text, -1 when none.
int findUnit(const std::string& text);
// Length in bytes of the longest spelling of a unit that starts text at pos, with its index;
// 0 when none fits.
std::size_t matchUnit(const std::string& text, std::size_t pos, int& index);

}  // namespace Babblor
