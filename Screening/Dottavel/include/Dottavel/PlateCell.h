// The PlateCell pattern tiles: their folder, their listing, and the conversion between a pattern
// name and its position in the sorted listing (the form in which screen records store a pattern).
#pragma once

#include <Dottavel/Dottavel_export.h>

#include <string>
#include <vector>

class DOTTAVEL_EXPORT CPlateCell {
public:
    // Empties names and fills it with the file names (with extension) matching "PlateCell*.csb",
    // without regard to case, in the pattern folder, in file-search order; returns their number.
    static unsigned ListPlateCellPatterns(std::vector<std::string>& names);
};

// KOVATERM_PLATECELLPATTERNS when set, else the screens folder; when not empty, followed by '/'
// (a second one when it already ends with a separator).
DOTTAVEL_EXPORT std::string GetPlateCellPatternFolder();
// The position of name (without regard to case) in the listing sorted in byte order; -1 if absent.
DOTTAVEL_EXPORT int FindPlateCellPatternIndex(const std::string& name);
// The name at position of the sorted listing; "" when the position is outside it.
DOTTAVEL_EXPORT std::string GetPlateCellPatternName(int position);
