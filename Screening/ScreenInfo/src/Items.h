// Reading item values of a resource database as texts and numbers ("C" locale).
#pragma once

#include <Rodaven/Rodaven.h>

#include <cstddef>
#include <string>

namespace Nestovar {

// The item's text cut to at most maxChars characters; false when absent.
bool readText(rdb_db* db, const char* topic, const char* item, std::string& text,
              std::size_t maxChars = std::string::npos);

// An item whose length the file format bounds (the name lists at kListTextMax, the angle list and
// each screen row at kRowTextMax, a resource file name at kFileNameMax) holds at most that many
// characters. A longer item is refused, never taken cut: a cut angle list would end in an angle
// the file does not hold, a cut file name would name another file. Each function refuses it with
// the status it gives the item when it is missing (a screen row: one that cannot be read). The
// only cuts the reader makes are those into the caller's buffers (copyText).
enum class BoundedItem { Missing, TooLong, Read };
BoundedItem readBoundedText(rdb_db* db, const char* topic, const char* item, std::string& text,
                            std::size_t maxChars);
bool fitsItemBound(const std::string& text, std::size_t maxChars);
// Copies the item's text into buffer (at most size - 1 characters, terminated); false when absent.
bool readInto(rdb_db* db, const char* topic, const char* item, char* buffer, std::size_t size);
// The item read as atoi reads it (leading number, 0 when none, clamped to the int range); false
// when absent.
bool readInt(rdb_db* db, const char* topic, const char* item, int& value);
// The item read as atof reads it (0.0 when no number); false when absent. A number that is not
// finite (NaN, infinity, a value beyond the double range) raises NotFinite: it is refused, never
// taken as missing, so that the record's reader gives kNotFinite (Handle.h).
bool readDouble(rdb_db* db, const char* topic, const char* item, double& value);
struct NotFinite {};
constexpr int kNotFinite = 20;

int toInt(const char* text);

// Bounded copy that always terminates (size > 0).
void copyText(char* buffer, std::size_t size, const std::string& text);

} // namespace Nestovar
