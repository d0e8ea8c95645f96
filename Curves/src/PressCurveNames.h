// Parametric press curve names, through the press-curve library when it is built in.
#pragma once

#include <string>

namespace Sarnith {

// Result codes of ParsePressCurveName besides the press-curve record's own.
enum {
    PRESS_CURVE_INVALID_NAME = -200, // not a press curve name
    PRESS_CURVE_UNAVAILABLE = -900   // the press-curve library is not part of this build
};

// Whether the press-curve library is built in.
bool PressCurvesAvailable();
// Parses a press curve name (from its first "<"); the record's result code (0, or its negative
// parameter codes, -200 for no name, PRESS_CURVE_UNAVAILABLE) and the canonical name text.
int ParsePressCurveName(const std::string& name, std::string& canonical);
// The canonical name of the parameters (letter upper-cased); the record's result code. judged
// (when given) receives the first value outside its range, named as in curve files ("midpoint
// 99, outside 20 to 70"), or is emptied.
int MakePressCurveName(char letter, int number, double minimum, double maximum, std::string& canonical,
                       std::string* judged = nullptr);
int MakePressCurveNameAdv(char letter, int number, double minimum, double maximum, double keep0,
                          int highlightShape, double keep100, int shadowShape, std::string& canonical,
                          std::string* judged = nullptr);

} // namespace Sarnith
