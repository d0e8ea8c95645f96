// The numbers curve files give. Every number a file holds passes the check of the setter that
// takes the same value: its text is one number in the "C" form and nothing besides it (blanks
// around it aside: no decimal comma, no text after it, no "nan" or "inf", no hexadecimal form),
// the number is finite, and it is clamped where that setter clamps and refused where that setter
// refuses. A missing or empty text reads as 0, as stored files always had it. A reader that finds
// a number refused reports it with the status it gives for a bad file, naming the file, the
// attribute or line and the text.
#pragma once

#include <string>

namespace Sarnith {

// value = the number the text holds (0 for an empty text); false, value untouched, when the text
// holds anything besides one finite number.
bool ReadFileNumber(const std::string& text, double& value);
// As ReadFileNumber for whole numbers (decimal digits, an optional sign) within the int range.
bool ReadFileInteger(const std::string& text, int& value);

// The quoted text of a refused number for a log line: "\"0,05\"".
std::string QuotedFileText(const std::string& text);
// The line that refuses an XML curve file: "Error while parsing XML file: ", the file name in double
// quotes and ": " when it is known, then what.
std::string XmlFileRefusal(const std::string& fileName, const std::string& what);

} // namespace Sarnith
