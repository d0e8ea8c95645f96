// Text helpers of the widgets: the host's translation hook, locale number and date texts, combo
// box entry flags, proxy index mapping and the scrambling of short texts.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QList>
#include <QModelIndex>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QAbstractItemModel;
class QComboBox;
class QDateTime;

namespace Widgets {

enum Truncation { Round = 0, Truncate = 1 };
enum DateTimeFormat { ShortFormat = 0, LongFormat = 1 };

// Installs (or, with an empty function, removes) the host's translation of text keys.
LEMBRAC_EXPORT void setLocalizationFunction(std::function<QString(const std::string&)> function);
// The installed translation of the key, else the key itself.
LEMBRAC_EXPORT QString localize(const std::string& key);

// Fixed notation with the default locale; a value showing only zeros never shows a minus sign.
LEMBRAC_EXPORT QString doubleToQString(double value, unsigned int digits, Truncation truncation);
LEMBRAC_EXPORT std::string doubleToString(double value, unsigned int digits, Truncation truncation);
LEMBRAC_EXPORT QString dateTimeToQString(const QDateTime& dateTime, bool withTime, DateTimeFormat format);

LEMBRAC_EXPORT void setComboBoxItemEnabled(QComboBox* box, int index, bool enabled);
LEMBRAC_EXPORT bool getComboBoxItemEnabled(QComboBox* box, int index);

LEMBRAC_EXPORT QModelIndex mapToProxy(QAbstractItemModel* model, const QModelIndex& index);
LEMBRAC_EXPORT QModelIndex mapToSource(const QModelIndex& index);
LEMBRAC_EXPORT QModelIndex getLowestRowIndex(const QList<QModelIndex>& indexes);

// Scrambling of short texts ("0#" and the scrambled text). This is obfuscation, not encryption:
// anyone holding the library can read the texts back. Never store secrets with it.
// The error, when given, receives 0 on success and -1 on failure.
LEMBRAC_EXPORT QString simpleEncrypt(const QString& text, int* error);
LEMBRAC_EXPORT QString simpleDecrypt(const QString& text, int* error);
// The key of the pair; by default the library's built-in value.
LEMBRAC_EXPORT void setScrambleKey(std::uint64_t key);
LEMBRAC_EXPORT std::uint64_t scrambleKey();

}  // namespace Widgets
