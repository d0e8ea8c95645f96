// Localisation by key: string tables "<resources>/localized/<language>/<table>.res" in the
// resources folders of the registered packages, and the conversion of their UTF-16 texts.
//
// A string table is a resource database with one topic "Strings" whose items are the keys and
// whose values are the UTF-8 texts. A key is looked up in the current language's table of each
// package in turn (Packages::GetResourceFolders), then in the English one; a key found nowhere
// comes back unchanged.
#pragma once

#include <Pendra/Pendra_export.h>

#include <cstddef>
#include <string>

namespace Pendra {

// The text of key in string table table (without ".res"), as UTF-16. comment is a note for
// translators and changes nothing. Null key or table count as empty texts.
PENDRA_EXPORT std::u16string GetString(const char* key, const char* table, const char* comment);

// Sets the language ("de", "en", ...; a locale name such as "de_DE.UTF-8" is reduced to its
// language); an empty text goes back to the environment: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG, where "C", "POSIX" and nothing mean English.
PENDRA_EXPORT void SetLanguage(const std::string& language);
// The language in use: lower-case letters, "en" when nothing else is set.
PENDRA_EXPORT std::string GetLanguage();

// Converts units 16-bit units of UTF-16 to UTF-8 into buffer (size bytes, the terminating
// zero included; 3 bytes per unit and 1 always suffice). An unpaired surrogate becomes U+FFFD;
// conversion stops at a zero unit. Returns the bytes written without the zero, or -1 when the
// text does not fit (buffer then holds the characters that fit whole, terminated).
PENDRA_EXPORT int Uni16CharToUTF8(const char16_t* text, std::size_t units, char* buffer, std::size_t size);

}  // namespace Pendra
