// Helpers shared by the readers and writers of the test sheet files: value texts in the "C"
// locale, item look-ups, the message raised inside one operation, and the clock of the captions.
#pragma once

#include <ctime>
#include <stdexcept>
#include <string>

struct rdb_db;

namespace Gantrel {

// A message raised inside one operation and caught at its end.
struct Stop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "%d", "%f" and "%c" in the "C" locale.
std::string IntText(int value);
std::string RealText(double value);
// The C library's conversions in the "C" locale: a text that is no number reads as 0.
int IntOf(const char* text);
double RealOf(const char* text);

// The item's text into value; false when the topic or the item is absent.
bool FindItem(rdb_db* db, const char* topic, const char* item, std::string& value);
bool FindInt(rdb_db* db, const char* topic, const char* item, int& value);
bool FindReal(rdb_db* db, const char* topic, const char* item, double& value);

// True when the item was added; rdb_err holds the database error otherwise.
bool AddItem(rdb_db* db, const char* topic, const char* item, const std::string& value);

// The time captions expand "{DATE_TIME}" with; tests replace the clock.
using ClockFunction = std::time_t (*)();
std::time_t Now();
ClockFunction SetClock(ClockFunction clock);
// "%d %B %Y, %X" of the local time in the "C" locale, at most 80 characters.
std::string DateTimeText(std::time_t when);

// Sheet geometry in pixels: value times resolution / 25.4, rounded half away from zero.
int MmToPixels(double mm, double resolution);

} // namespace Gantrel
