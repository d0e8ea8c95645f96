// UTF-8 to XML-library strings and back, with invalid input on either side.
#include <gtest/gtest.h>

#include <Marbolin/XmlLibrary.h>
#include <Marbolin/XmlString.h>

#include <xercesc/util/XMLString.hpp>

#include <string>

namespace {

std::u16string units(const XMLCh* text)
{
    return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

TEST(MarbolinXmlString, RoundTripsUtf8)
{
    ASSERT_TRUE(Marbolin::StartXmlLibrary());
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"Devicemanager-Archive", u"Devicemanager-Archive"},
        {"Gr\xC3\xBCn \xE2\x82\xAC", u"Gr\u00FCn \u20AC"},
        {"\xF0\x9D\x84\x9E clef", u"\U0001D11E clef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        XMLCh* xml = XMLFromUtf8String(c.utf8);
        ASSERT_NE(xml, nullptr);
        EXPECT_EQ(units(xml), c.utf16);
        EXPECT_EQ(XMLToUtf8String(xml), c.utf8);
        xercesc::XMLString::release(&xml);
        EXPECT_EQ(xml, nullptr);
    }
}

TEST(MarbolinXmlString, MemoryManagerOfTheCaller)
{
    ASSERT_TRUE(Marbolin::StartXmlLibrary());
    xercesc::MemoryManager* manager = xercesc::XMLPlatformUtils::fgMemoryManager;
    XMLCh* xml = XMLFromUtf8String("value", manager);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(XMLToUtf8String(xml, manager), "value");
    xercesc::XMLString::release(&xml, manager);
}

TEST(MarbolinXmlString, InvalidInput)
{
    ASSERT_TRUE(Marbolin::StartXmlLibrary());
    for (const char* bad : {"\xC3", "\xFF\xFE", "a\xC0\xAF", "\xED\xA0\x80"}) {
        XMLCh* xml = XMLFromUtf8String(bad);
        EXPECT_EQ(xml, nullptr) << "accepted invalid UTF-8";
        xercesc::XMLString::release(&xml);
    }
    EXPECT_EQ(XMLToUtf8String(nullptr), "");
    const XMLCh lone[] = {u'a', 0xD800, u'b', 0};
    const std::string out = XMLToUtf8String(lone);
    EXPECT_TRUE(out.empty()) << "an unpaired surrogate gave " << out.size() << " bytes";
}

} // namespace
