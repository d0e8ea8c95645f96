// Reading item values of a resource database as texts and numbers ("C" locale).
#pragma once

#include <Rodaven/Rodaven.h>

#include <cstddef>
#include <string>

namespace Nestovar {

// The item's text cut to at most maxChars characters; false when absent.
bool readText(rdb_db* db, const char* topic, const char* item, std::string& text,
              std::size_t maxChars = std::string::npos);
// Copies the item's text into buffer (at most size - 1 characters, terminated); false when absent.
bool readInto(rdb_db* db, const char* topic, const char* item, char* buffer, std::size_t size);
// The item read as atoi reads it (leading number, 0 when none, clamped to the int range); false
// when absent.
bool readInt(rdb_db* db, const char* topic, const char* item, int& value);
// The item read as atof reads it (0.0 when no number); false when absent or not finite.
bool readDouble(rdb_db* db, const char* topic, const char* item, double& value);

int toInt(const char* text);

// Bounded copy that always terminates (size > 0).
void copyText(char* buffer, std::size_t size, const std::string& text);

} // namespace Nestovar
