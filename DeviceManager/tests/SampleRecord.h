// A record type of the tests that uses every kind of field: a name (escaped), a count, a
// gain, a date, a comment and a nested group, read and written by the archive protocol.
#pragma once

#include <ctime>
#include <string>

#include "ReaderWriter.h"

namespace KastrelTest {

extern const char kItemMarker[];  // "@ENDITEMFIELD"
extern const char kLimitMarker[]; // "@ENDLININFOFIELD"

struct Limits {
    int low = 0;
    double high = 0;
    bool present = false;
    bool operator==(const Limits& o) const { return low == o.low && high == o.high && present == o.present; }
};

struct SampleRecord {
    std::string name;    // written encoded
    int count = 0;
    double gain = 0;
    std::tm date{};
    std::string comment; // written as it is
    Limits limits;
    bool hasLimits = true;

    int Write(Kastrel::TWriter& writer) const;
    // 0 when read completely; 1 when the record is badly formatted; 2 for a read error.
    int Read(Kastrel::TReader& reader);
};

bool sameDate(const std::tm& a, const std::tm& b);
// 3 June 2018, 14:30:05, a Sunday, day 153 of the year, daylight-saving time.
std::tm juneDate();
SampleRecord sample();

std::string goldenPath(const char* name);

} // namespace KastrelTest
