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

std::int32_t CGATSFile::positiveTag(const char* keyword) const
{
    const char* value = getCustomTagValue(keyword);
    if (!value || !*value)
        throw WardolinException(std::string("Tag '") + keyword + "' is missing in the mindot CGATS file");
    const std::int32_t number = parseInteger(value, keyword);
    if (number <= 0)
        throw WardolinException(std::string("Tag '") + keyword + "' is invalid in the mindot CGATS file");
    return number;
}

std::int32_t CGATSFile::getOutputResolution() const { return positiveTag("OUTPUT_RESOLUTION"); }
std::int32_t CGATSFile::getScreenRuling() const { return positiveTag("SCREEN_RULING"); }

} // namespace Wardolin
