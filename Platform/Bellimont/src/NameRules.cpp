// Which printing-condition names may be used: the form of the name; the store checks that it
// and its file-name form are free.
#include <Bellimont/ServerProxy.h>

namespace Halvic {
namespace {

constexpr std::size_t kMaxNameBytes = 128;

// True when text is well-formed UTF-8 without control characters (C0, DEL, C1).
bool isCleanUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p;
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) { length = 1; code = lead; }
        else if (lead >= 0xC2 && lead <= 0xDF) { length = 2; code = lead & 0x1F; }
        else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; code = lead & 0x0F; }
        else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; code = lead & 0x07; }
        else return false;
        if (static_cast<std::size_t>(end - p) < length)
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            return false;
        p += length;
    }
    return true;
}

} // namespace

std::string sanitizedPrintingConditionName(const std::string& name)
{
    std::string result = name;
    for (char& c : result)
        if (std::string_view("\"\\/ *:><?|").find(c) != std::string_view::npos)
            c = '_';
    return result;
}

bool isWellFormedPrintingConditionName(const std::string& name)
{
    if (name.size() > kMaxNameBytes || name == "." || name == "..")
        return false;
    if (name.find_first_not_of(' ') == std::string::npos)
        return false;
    return isCleanUtf8(name);
}

} // namespace Halvic
