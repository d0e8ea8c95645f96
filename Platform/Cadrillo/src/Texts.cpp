// Text splitting in place and number texts in the "C" locale.
#include "Status.h"

#include <NumberText/NumberText.h>

namespace {

// The default separators: resource files join name lists with blanks or with commas.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

// Runs of blanks, tabs and commas separate; leading and trailing ones give no field.
int splitAtBlanks(char* text, char** fields, int maximum)
{
    int count = 0;
    char* p = text;
    while (count < maximum) {
        while (isBlank(*p))
            ++p;
        if (*p == '\0')
            break;
        fields[count++] = p;
        while (*p != '\0' && !isBlank(*p))
            ++p;
        if (*p == '\0')
            break;
        *p++ = '\0'; // text after the last stored field stays untouched
    }
    return count;
}

// Every separator ends a field, so "a,,b" has three fields and "" has one.
int splitAtEvery(char* text, char separator, char** fields, int maximum)
{
    int count = 0;
    char* p = text;
    while (count < maximum) {
        fields[count++] = p;
        while (*p != '\0' && *p != separator)
            ++p;
        if (*p == '\0')
            break;
        *p++ = '\0';
    }
    return count;
}

} // namespace

extern "C" {

int sepstr(char* text, int separator, char** fields, int maximum)
{
    using namespace Cadrillo;
    if (text == nullptr || fields == nullptr || maximum <= 0 || separator < 0 || separator > 255)
        return fail(CDL_E_ARGUMENT, 0);
    succeed();
    if (separator == 0)
        return splitAtBlanks(text, fields, maximum);
    return splitAtEvery(text, static_cast<char>(separator), fields, maximum);
}

void convda(const double* value, char* buffer)
{
    using namespace Cadrillo;
    if (buffer == nullptr)
        return (void)fail(CDL_E_ARGUMENT);
    if (value == nullptr) {
        buffer[0] = '\0';
        return (void)fail(CDL_E_ARGUMENT);
    }
    NumberText::snprintf(buffer, 32, "%.15g", *value);
    succeed();
}

void convia(const int* value, char* buffer)
{
    using namespace Cadrillo;
    if (buffer == nullptr)
        return (void)fail(CDL_E_ARGUMENT);
    if (value == nullptr) {
        buffer[0] = '\0';
        return (void)fail(CDL_E_ARGUMENT);
    }
    NumberText::snprintf(buffer, 32, "%d", *value);
    succeed();
}

} // extern "C"
