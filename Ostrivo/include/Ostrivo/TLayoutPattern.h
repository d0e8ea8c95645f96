// One place (block of patches) of a measuring chart as the chart tables report it, in the
// length unit of the chart description.
#pragma once

#include <vector>

namespace Ostrivo {

struct TLayoutPattern {
    double x = 0.0;            // origin
    int nx = 0;                // columns
    double patternWidth = 0.0;
    double gapWidth = 0.0;
    double y = 0.0;
    int ny = 0;                // rows
    double patternHeight = 0.0;
    double gapHeight = 0.0;
};

// Tables, each a list of pages, each a list of places.
using TLayoutPatternList = std::vector<std::vector<std::vector<TLayoutPattern>>>;

} // namespace Ostrivo
