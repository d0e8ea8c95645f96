// UTF-8 conversions through the XML library's own transcoders.
#include <Marbolin/XmlString.h>

#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstring>

namespace {

// The XML library's UTF-8 output writes a lone surrogate as three bytes of its own; such text
// is not UTF-16 and gives no UTF-8.
bool validUtf16(const XMLCh* text)
{
    for (; *text; ++text) {
        if (*text >= 0xD800 && *text <= 0xDBFF) {
            if (text[1] < 0xDC00 || text[1] > 0xDFFF)
                return false;
            ++text;
        } else if (*text >= 0xDC00 && *text <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

} // namespace

XMLCh* XMLFromUtf8String(const std::string& text, xercesc::MemoryManager* manager)
{
    xercesc::MemoryManager* memory = manager ? manager : xercesc::XMLPlatformUtils::fgMemoryManager;
    try {
        const std::size_t length = std::strlen(text.c_str());
        xercesc::TranscodeFromStr converted(reinterpret_cast<const XMLByte*>(text.c_str()), length, "UTF-8",
                                            memory);
        return converted.adopt();
    } catch (const xercesc::XMLException&) {
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

std::string XMLToUtf8String(const XMLCh* text, xercesc::MemoryManager* manager)
{
    if (!text || !validUtf16(text))
        return std::string();
    xercesc::MemoryManager* memory = manager ? manager : xercesc::XMLPlatformUtils::fgMemoryManager;
    try {
        xercesc::TranscodeToStr converted(text, "UTF-8", memory);
        return std::string(reinterpret_cast<const char*>(converted.str()), converted.length());
    } catch (const xercesc::XMLException&) {
        return std::string();
    } catch (...) {
        return std::string();
    }
}
