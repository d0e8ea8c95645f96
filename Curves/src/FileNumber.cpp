// Reading the numbers of curve files strictly, in the "C" locale.
#include "FileNumber.h"

#include <NumberText/NumberText.h>

#include <climits>

namespace Sarnith {

namespace {

bool IsEmptyText(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

bool ReadFileNumber(const std::string& text, double& value)
{
    if (IsEmptyText(text)) {
        value = 0.0;
        return true;
    }
    return NumberText::parseFiniteDecimal(text, value);
}

bool ReadFileInteger(const std::string& text, int& value)
{
    if (IsEmptyText(text)) {
        value = 0;
        return true;
    }
    long read = 0;
    if (!NumberText::parseInt(text, read) || read < INT_MIN || read > INT_MAX)
        return false;
    value = static_cast<int>(read);
    return true;
}

std::string QuotedFileText(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string XmlFileRefusal(const std::string& fileName, const std::string& what)
{
    return "Error while parsing XML file: " + (fileName.empty() ? std::string() : "\"" + fileName + "\": ") +
           what;
}

} // namespace Sarnith
