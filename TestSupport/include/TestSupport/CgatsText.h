// The data of a CGATS text as its bytes give it: the value texts of one field, row by row, with
// no number conversion in between (what a reader would round away stays visible).
#pragma once

#include <string>
#include <vector>

namespace TestSupport {

// The texts of field in every data row of the first table; empty when the field is absent.
// Values are blank-separated tokens; a quoted value keeps its quotes.
std::vector<std::string> cgatsFieldTexts(const std::string& text, const std::string& field);

}  // namespace TestSupport
