// The number token of quantity texts and formulas.
#include "NumberScan.h"

#include <NumberText/NumberText.h>

#include <cmath>

namespace Babblor {
namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

void skipBlanks(const std::string& text, std::size_t& pos)
{
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' ||
                                 text[pos] == '\r' || text[pos] == '\f' || text[pos] == '\v'))
        ++pos;
}

bool scanNumber(const std::string& text, std::size_t& pos, double& value)
{
    std::size_t end = pos;
    std::size_t digits = 0;
    while (end < text.size() && isDigit(text[end])) {
        ++end;
        ++digits;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && isDigit(text[end])) {
            ++end;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exp = end + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-'))
            ++exp;
        if (exp >= text.size() || !isDigit(text[exp]))
            return false;  // an exponent letter without digits
        while (exp < text.size() && isDigit(text[exp]))
            ++exp;
        end = exp;
    }
    const std::string token = text.substr(pos, end - pos);
    const double v = NumberText::strtod(token.c_str(), nullptr);
    if (!std::isfinite(v))
        return false;
    value = v;
    pos = end;
    return true;
}

}  // namespace Babblor
