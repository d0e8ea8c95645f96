// Helpers shared by the readers and writers of the test sheet files: value texts in the "C"
// locale, item look-ups, the message raised inside one operation, and the clock of the captions.
#pragma once

#include <ctime>
#include <stdexcept>
#include <string>

class CQN_ErrorHandler;
struct rdb_db;

namespace Gantrel {

// A message raised inside one operation and caught at its end.
struct Stop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value of a file that the setter taking it would refuse, raised by the readers below and by
// the checks of each reader, and recorded where the read ends (RecordRefusal): the setter's text
// and code with the item as the file holds it, "<why> (<topic> <item> <text>)".
struct RefusedValue : Stop {
    RefusedValue(int code, const std::string& why, const char* topic, const char* item, const std::string& text);
    int code;
};
// Raises RefusedValue(code, why) for the item's text as the file holds it.
[[noreturn]] void RefuseItem(rdb_db* db, const char* topic, const char* item, int code, const char* why);
// SetError(where, refusal's code, its text): the handler's number.
int RecordRefusal(CQN_ErrorHandler& handler, const char* where, const RefusedValue& refusal);

// "%d", "%f" and "%c" in the "C" locale.
std::string IntText(int value);
std::string RealText(double value);
// The C library's conversion in the "C" locale: a text that is no number reads as 0.
int IntOf(const char* text);

// The item's text into value; false when the topic or the item is absent. A real that is not
// finite (NaN, infinity, a number beyond the doubles) is refused: FindReal raises RefusedValue
// ("Not a finite number", -1); a text that is no number reads as 0.
bool FindItem(rdb_db* db, const char* topic, const char* item, std::string& value);
bool FindInt(rdb_db* db, const char* topic, const char* item, int& value);
bool FindReal(rdb_db* db, const char* topic, const char* item, double& value);
// The number as the C library reads it, finite or not, for a reader whose own check refuses what
// is not finite with the setter's text.
bool FindNumber(rdb_db* db, const char* topic, const char* item, double& value);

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
