// The library's small helpers, built here from their sources: natural order, log writer and
// level rule, ASCII case, file status, text conversion, DOM helpers and the XML parser set-up.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>

#include <Marbolin/XmlLibrary.h>
#include <Sarnith/TextConversion.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "AsciiCase.h"
#include "FileStatus.h"
#include "Log.h"
#include "NaturalOrder.h"
#include "XmlDom.h"
#include "XmlParser.h"

using namespace Sarnith;

TEST(SarnithNaturalOrder, Examples)
{
    const struct {
        const char* a;
        const char* b;
        bool less;
    } cases[] = {
        {"DGC2", "dgc10", true},
        {"dgc10", "DGC2", false},
        {"a05", "A5", true},
        {"A5", "a05", false},
        {"ab", "AC", true},
        {"AC", "ab", false},
        {"a01", "a1", true},
        {"a0", "a", true},
        {"a", "a0", false},
        {"f1.dgc", "F09.dgc", true},
        {"F09.dgc", "f9.dgc", true},
        {"f9.dgc", "f10.dgc", true},
        {"f10.dgc", "f9.dgc", false},
        {"x", "x", false},
        {"", "", false},
        {"", "a", true},
        {"a", "", false},
        {"\x80", "", true},
        {"", "\x80", false},
        {"a\xC3\xA9", "ab", true},
        {"105", "15", false},
        {"15", "105", true},
        {"abc", "abd", true},
        {nullptr, "a", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.less, NaturalLess(c.a, c.b)) << (c.a ? c.a : "null") << " < " << c.b;
    EXPECT_FALSE(NaturalLess("same", "same"));
}

TEST(SarnithLogWriter, DefaultLines)
{
    const struct {
        int severity;
        const char* expected;
    } cases[] = {{0, "Info: text\n"},   {1, "Warning: text\n"}, {2, "Error: text\n"},
                 {3, "Severe: text\n"}, {7, ": text\n"},        {-1, ": text\n"}};
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        WriteLogLine(c.severity, "text");
        EXPECT_EQ(c.expected, testing::internal::GetCapturedStdout()) << c.severity;
    }
}

TEST(SarnithLogWriter, LevelAndCallback)
{
    int previous = SetLogLevel(0);
    testing::internal::CaptureStdout();
    LogMessage(1, 0, "hidden at level 0");
    LogMessage(0, 1, "shown");
    SetLogFunction(nullptr);
    LogMessage(0, 2, "silenced");
    EXPECT_FALSE(IsLogWanted(0));
    SetLogFunction(&WriteLogLine);
    EXPECT_EQ("Warning: shown\n", testing::internal::GetCapturedStdout());
    EXPECT_TRUE(IsLogWanted(0));
    EXPECT_FALSE(IsLogWanted(1));
    SetLogLevel(previous);
}

TEST(SarnithLogWriter, LevelFromEnvironmentText)
{
    const struct {
        const char* text;
        int level;
    } cases[] = {{"2", 2}, {"1", 1},  {"4", 4}, {" 3 ", 3}, {"7", 0}, {"5", 0},
                 {"0", 0}, {"-1", 0}, {"x", 0}, {"2x", 0},  {"", 0},  {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.level, LogLevelFromText(c.text)) << (c.text ? c.text : "null");
}

TEST(SarnithAsciiCase, OnlyAsciiLettersChange)
{
    char text[] = "aZ\xC3\xA9m-9";
    ToUpperASCII(text);
    EXPECT_STREQ("AZ\xC3\xA9M-9", text);
    ToLowerASCII(text);
    EXPECT_STREQ("az\xC3\xA9m-9", text);
    EXPECT_EQ(".dgcx", ToLowerASCII(std::string(".DgCX")));
    ToUpperASCII(nullptr);
}

TEST(SarnithFileStatus, FoldersAndFiles)
{
    TestSupport::TempDir dir;
    TestSupport::writeFile(dir / "file.dgc", "x");
    EXPECT_EQ(0, IsDirectory(dir.path().c_str()));
    EXPECT_EQ(0, IsDirectory(dir.str().c_str()));
    EXPECT_EQ(0, IsDirectory("/"));
    EXPECT_EQ(-1, IsDirectory((dir / "file.dgc").c_str()));
    EXPECT_EQ(-1, IsDirectory((dir / "none").c_str()));
    EXPECT_EQ(-1, IsDirectory(""));
    EXPECT_EQ(-1, IsDirectory(nullptr));
    EXPECT_EQ(0, FileExists((dir / "file.dgc").c_str()));
    EXPECT_EQ(0, FileExists(dir.path().c_str()));
    EXPECT_EQ(-1, FileExists((dir / "none").c_str()));
    EXPECT_EQ(-1, FileExists(nullptr));
}

TEST(SarnithTextConversion, BoundedBuffers)
{
    char utf8[8];
    EXPECT_EQ(utf8, UncToUTF8(utf8, u"h\u00e9", sizeof utf8));
    EXPECT_STREQ("h\xC3\xA9", utf8);
    const char16_t unpaired[] = {0xD800, 0};
    EXPECT_EQ(utf8, UncToUTF8(utf8, unpaired, sizeof utf8));
    EXPECT_STREQ("", utf8);
    EXPECT_STREQ("", UncToUTF8(utf8, u"too long text", 4)) << "a text that does not fit is refused";
    char16_t wide[8];
    EXPECT_EQ(wide, UTF8ToUnc(wide, "h\xC3\xA9", 8));
    EXPECT_EQ(std::u16string(u"h\u00e9"), std::u16string(wide));
    EXPECT_EQ(std::u16string(), std::u16string(UTF8ToUnc(wide, "\xC3", 8)));
    // Long texts convert whole in the DOM helpers: not cut at 255 units.
    std::string longText(1000, 'a');
    longText += "\xC3\xA9";
    EXPECT_EQ(longText, FromXMLText(ToXMLText(longText).c_str()));
}

class SarnithXml : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Marbolin::StartXmlLibrary()); }
    void SetUp() override
    {
        SetLogFunction(&Collect);
        SetLogLevel(4);
        Lines().clear();
    }
    void TearDown() override
    {
        SetLogFunction(&WriteLogLine);
        SetLogLevel(0);
    }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Collect(int severity, const char* text)
    {
        Lines().push_back(std::to_string(severity) + " " + text);
    }

    // Parses text; null when the parse ended by an exception.
    xercesc::DOMDocument* Parse(const std::string& text, bool validate)
    {
        parser = CreateXMLParser(validate, reporter);
        try {
            ParseXMLBuffer(*parser, text.data(), text.size());
        } catch (...) {
            return nullptr;
        }
        return parser->getDocument();
    }

    DOMTreeErrorReporter reporter;
    std::unique_ptr<xercesc::XercesDOMParser> parser;
};

TEST_F(SarnithXml, AttributeHelpersLocale)
{
    xercesc::DOMDocument* document = Parse("<root a=\"0.1234567891\" e=\"\" w=\"abc\"><child "
                                           "k=\"v\">te<![CDATA[xt]]></child><!-- c --><x/></root>",
                                           false);
    ASSERT_NE(nullptr, document);
    xercesc::DOMElement* root = document->getDocumentElement();
    double number = -1;
    EXPECT_TRUE(GetAttributeAsDouble(root, "a", number));
    EXPECT_EQ(0.12345679104328156, number);
    EXPECT_TRUE(GetAttributeAsDouble(root, "e", number));
    EXPECT_EQ(0.0, number);
    number = -1;
    EXPECT_TRUE(GetAttributeAsDouble(root, "missing", number));
    EXPECT_EQ(0.0, number);
    // A text that is not one number is refused, not read as 0.
    number = -1;
    EXPECT_FALSE(GetAttributeAsDouble(root, "w", number));
    EXPECT_EQ(-1.0, number);
    EXPECT_EQ("", GetAttribute(root, "missing"));
    EXPECT_EQ(2, CountChildElements(root));
    xercesc::DOMElement* child = GetElementByTagName(root, "child");
    ASSERT_NE(nullptr, child);
    EXPECT_EQ("v", GetAttributeText(child, "k"));
    // The element's text is its first child's, when that is text.
    EXPECT_EQ("te", GetElementText(child));
    EXPECT_EQ(nullptr, FindElement(root, "absent"));

    const struct {
        double value;
        const char* text;
    } numbers[] = {{1.0, "1"},
                   {0.1, "0.1"},
                   {2.5, "2.5"},
                   {0.000012345, "1.2345e-05"},
                   {1.23456789e11, "1.23456789e+11"},
                   {10000, "10000"},
                   {-0.5, "-0.5"}};
    for (const auto& n : numbers) {
        SetAttributeAsDouble(child, "n", n.value);
        EXPECT_EQ(n.text, GetAttribute(child, "n"));
    }
    EXPECT_FALSE(ChangeAttribute(child, "new", "1"));
    EXPECT_FALSE(HasAttribute(child, "new"));
    SetOrChangeAttribute(child, "new", "2", false);
    EXPECT_FALSE(HasAttribute(child, "new"));
    SetOrChangeAttribute(child, "new", "3", true);
    EXPECT_EQ("3", GetAttribute(child, "new"));
    EXPECT_TRUE(ReplaceAttributeText(child, "new", "\xC3\xA9"));
    EXPECT_EQ("\xC3\xA9", GetAttribute(child, "new"));
    // A new parse releases the document above: its elements are not used from here on.
    xercesc::DOMDocument* mixed = Parse("<root><x/>after<y>in</y></root>", false);
    ASSERT_NE(nullptr, mixed);
    EXPECT_EQ("", GetElementText(mixed->getDocumentElement()));
    EXPECT_EQ("in", GetElementText(GetElementByTagName(mixed->getDocumentElement(), "y")));
    EXPECT_EQ("", GetElementText(GetElementByTagName(mixed->getDocumentElement(), "x")));
}

TEST_F(SarnithXml, ErrorsAreLoggedWithLineAndColumn)
{
    EXPECT_EQ(nullptr, Parse("<root>\n<open></root>", false));
    EXPECT_TRUE(reporter.getSawErrors());
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(0u, Lines()[0].find("2 XML parse exception, line 2, column ")) << Lines()[0];
    EXPECT_NE(std::string::npos, Lines()[0].find(", message: "));
}

TEST_F(SarnithXml, ValidatesAgainstTheInternalDtd)
{
    const std::string dtd = "<!DOCTYPE root [<!ELEMENT root (item*)><!ELEMENT item EMPTY>]>";
    EXPECT_NE(nullptr, Parse("<?xml version=\"1.0\"?>" + dtd + "<root><item/></root>", true));
    EXPECT_EQ(nullptr, Parse("<?xml version=\"1.0\"?>" + dtd + "<root><other/></root>", true));
}

TEST_F(SarnithXml, NoExternalEntityOrDtdIsRead)
{
    TestSupport::TempDir dir;
    TestSupport::writeFile(dir / "secret.txt", "SECRET");
    TestSupport::writeFile(dir / "ext.dtd", "<!ELEMENT root (#PCDATA)><!ENTITY leak SYSTEM \"secret.txt\">");
    const std::string file = "file://" + (dir / "secret.txt").string();
    const std::string entity =
        "<?xml version=\"1.0\"?><!DOCTYPE root [<!ENTITY x SYSTEM \"" + file + "\">]><root>&x;</root>";
    for (bool validate : {false, true}) {
        xercesc::DOMDocument* document = Parse(entity, validate);
        if (document) {
            EXPECT_EQ(std::string::npos, GetElementText(document->getDocumentElement()).find("SECRET"));
        }
    }
    const std::string external = "<?xml version=\"1.0\"?><!DOCTYPE root SYSTEM \"file://" +
                                 (dir / "ext.dtd").string() + "\"><root>&leak;</root>";
    xercesc::DOMDocument* document = Parse(external, false);
    if (document) {
        EXPECT_EQ(std::string::npos, GetElementText(document->getDocumentElement()).find("SECRET"));
    }
    const std::string network =
        "<?xml version=\"1.0\"?><!DOCTYPE root SYSTEM \"http://127.0.0.1:9/x.dtd\"><root/>";
    // A document naming an external subset is refused whether it is validated or not.
    for (bool validate : {false, true}) {
        EXPECT_EQ(nullptr, Parse(network, validate)) << validate;
        EXPECT_EQ(nullptr, Parse(external, validate)) << validate;
    }
}

// The first error ends the parse for the caller, logged once, whether the scanner meets it in
// the document type declaration or in the content, while validating or not.
TEST_F(SarnithXml, TheFirstErrorIsLoggedOnceAndReachesTheCaller)
{
    const std::string dtd = "<!DOCTYPE root [<!ELEMENT root (item*)><!ELEMENT item EMPTY>";
    const struct {
        std::string text;
        bool validate;
        int line;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n" + dtd + "\n<!ATTLIST item a CDATA>]><root/>", true, 3},
        {"<?xml version=\"1.0\"?>\n" + dtd + "\n<!ENTITY x>]><root/>", false, 3},
        {"<?xml version=\"1.0\"?>\n" + dtd + "]>\n<root><other/>\n<more/></root>", true, 3},
        {"<?xml version=\"1.0\"?>\n" + dtd + "]>\n<root>\n<item></root>", false, 4},
    };
    for (const auto& c : cases) {
        Lines().clear();
        EXPECT_EQ(nullptr, Parse(c.text, c.validate)) << c.text;
        EXPECT_TRUE(reporter.getSawErrors());
        int errors = 0;
        for (const std::string& line : Lines())
            errors += line.find("XML parse exception") != std::string::npos ? 1 : 0;
        EXPECT_EQ(1, errors) << c.text;
        ASSERT_FALSE(Lines().empty());
        EXPECT_NE(std::string::npos, Lines().back().find(", line " + std::to_string(c.line) + ","))
            << Lines().back();
    }
    // The handler starts afresh for the next document.
    Lines().clear();
    EXPECT_NE(nullptr, Parse("<?xml version=\"1.0\"?>" + dtd + "]><root><item/></root>", true));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(SarnithXml, EntityExpansionIsBounded)
{
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
    const char* names = "abcdefghij";
    for (int i = 1; i < 10; ++i) {
        bomb += std::string("<!ENTITY ") + names[i] + " \"";
        for (int j = 0; j < 10; ++j)
            bomb += std::string("&") + names[i - 1] + ";";
        bomb += "\">";
    }
    bomb += "]><r>&j;</r>";
    EXPECT_EQ(nullptr, Parse(bomb, false));
}
