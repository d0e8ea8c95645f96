// Natural-order text comparison, QString and UTF-8 conversion, key sequences of key presses.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QKeySequence>
#include <QString>

#include <string>

class QKeyEvent;

namespace Tessary {

// -1, 0 or 1: digit runs compare by value (file9 before file10), everything else byte by byte.
PELLIX_EXPORT int NumericCompare(const std::string& a, const std::string& b);
// NumericCompare after lowering the ASCII letters A-Z of both texts; no locale is consulted.
PELLIX_EXPORT int CaseInsensitiveNumericCompare(const std::string& a, const std::string& b);

// The text in normalisation form C as UTF-8, cut at the first U+0000.
PELLIX_EXPORT std::string ToStd(const QString& text);
PELLIX_EXPORT QString FromStd(const std::string& text);

// The key sequence of a key press, modifiers in the order Shift, Ctrl, Alt, Meta.
PELLIX_EXPORT QKeySequence ToQKeySequence(const QKeyEvent* event);
// The sequence as menus show it.
PELLIX_EXPORT QString ToShortcutString(const QKeySequence& sequence);

}  // namespace Tessary
