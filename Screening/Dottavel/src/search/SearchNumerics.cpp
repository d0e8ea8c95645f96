// Override readers of the screen parameter searches.
#include "SearchNumerics.h"

#include <Cadrillo/Cadrillo.h>
#include <NumberText/NumberText.h>

#include <cstdarg>

#include <cstdio>
#include <cstdlib>

namespace SearchNumerics {

bool sizeOverride(const char* text, const char* lowText, const char* highText, int& size)
{
    if (text == nullptr)
        return false;
    const long value = std::strtol(text, nullptr, 10);
    size = static_cast<int>(value);
    if (value < 30) {
        std::fputs(lowText, stdout);
        size = 512;
    } else if (value > 20000) {
        std::fputs(highText, stdout);
        size = 512;
    }
    return true;
}

bool realOverride(const char* text, double& value)
{
    if (text == nullptr)
        return false;
    value = NumberText::strtod(text, nullptr);
    return true;
}

void printC(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = NumberText::vformat(format, args);
    va_end(args);
    std::fputs(text.c_str(), stdout);
}

const char* logicalName(const char* name, char* buffer)
{
    return lognam(name, buffer) != 0 ? buffer : nullptr;
}

} // namespace SearchNumerics
