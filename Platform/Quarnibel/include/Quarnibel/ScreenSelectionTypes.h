// The values that the screen selection takes and answers with.
#pragma once

#include <string>
#include <tuple>

namespace Halvic {

// One condition of a printing condition: a column of the condition table and the value it
// must hold.
struct PrintingConditionFilterItem {
    std::string key;
    std::string value;
};

// The screen condition that matches a printing condition; an empty screen set means none.
struct PrintingCondition {
    std::string screenSet;
    std::string calibrationJob;
    std::string defaultCurve;  // the press-curve text the ink starts from
};

// A patch of a calibration chart, 1-based.
struct PatchPosition {
    unsigned row = 0;
    unsigned column = 0;
};

inline bool operator==(const PatchPosition& a, const PatchPosition& b)
{
    return a.row == b.row && a.column == b.column;
}
inline bool operator!=(const PatchPosition& a, const PatchPosition& b) { return !(a == b); }
inline bool operator<(const PatchPosition& a, const PatchPosition& b)
{
    return std::tie(a.row, a.column) < std::tie(b.row, b.column);
}

// How a screen of a screen set is generated: the dot shape it becomes, the classic dot it is
// derived from, the generation parameters in their "DB:[" text form and the output filter.
struct ScreenGenerationParams {
    std::string longName;         // long dot-shape name of the screen
    std::string screenTechnology; // the technology the screen serves
    std::string originalDot;      // mnemonic of the classic dot it is derived from
    unsigned screenID = 0;        // its number in the screen set
    unsigned minRuling = 0;       // output filter, lines per inch at 4000 ppi
    unsigned maxRuling = 0;
    bool flexoAngles = false;     // flexo angles allowed
    bool offsetAngles = false;    // offset angles allowed
    std::string parameters;       // "DB:[n; v1;...;]"
};

}  // namespace Halvic
