#include <Wardolin/CGATSFile.h>

#include "Numbers.h"

#include <Wardolin/WardolinException.h>

#include <string>

namespace Wardolin {

CGATSFile::CGATSFile(const char* path) : TCgats(path) {}
CGATSFile::~CGATSFile() = default;

const char* CGATSFile::getCustomTagValue(const char* keyword) const
{
    const TCgatsTag* tag = keyword ? GetTag(keyword) : nullptr;
    return tag ? tag->value.c_str() : nullptr;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True when the text after the whole number goes on as a number would (a fraction or an
// exponent: "2.54e3", "1e308"), so that the integer read is not the value the file means.
bool numberContinues(const char* value)
{
    const char* p = value;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    while (isDigit(*p))
        ++p;
    return (*p == '.' || *p == 'e' || *p == 'E') && isDigit(p[1]);
}

} // namespace

std::int32_t CGATSFile::positiveTag(const char* keyword) const
{
    const char* value = getCustomTagValue(keyword);
    if (!value || !*value)
        throw WardolinException(std::string("Tag '") + keyword + "' is missing in the mindot CGATS file");
    const std::int32_t number = parseInteger(value, keyword);
    if (number <= 0 || numberContinues(value))
        throw WardolinException(std::string("Tag '") + keyword + "' is invalid in the mindot CGATS file");
    return number;
}

std::int32_t CGATSFile::getOutputResolution() const { return positiveTag("OUTPUT_RESOLUTION"); }
std::int32_t CGATSFile::getScreenRuling() const { return positiveTag("SCREEN_RULING"); }

} // namespace Wardolin
