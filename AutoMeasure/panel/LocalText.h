// The measuring windows' texts in the program's language.
#pragma once

#include <QString>

namespace Measure {
namespace Panel {

// The string table of the measuring windows' texts: each English text is its own key, so a host
// that ships no table shows English.
extern const char* const kStringTable;

// The text of english in the language in use, from the string table; english itself where no
// table or entry has it. Placeholders (%1) and blanks at the ends stay as in the English text.
QString localText(const char* english);

} // namespace Panel
} // namespace Measure
