// The hardened parser: documents parse from their own bytes; external entities and DTDs from
// files or the network resolve to nothing and open nothing; entity bombs, deep nesting and
// oversized input are refused with a message.
#include <gtest/gtest.h>

#include <Marbolin/SafeDOMParser.h>
#include <Marbolin/XmlLibrary.h>
#include <Marbolin/XmlString.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <xercesc/dom/DOM.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

using Marbolin::ParseLimits;
using Marbolin::SafeDOMParser;

std::string rootText(const SafeDOMParser& parser)
{
    const xercesc::DOMDocument* doc = parser.document();
    return doc ? XMLToUtf8String(doc->getDocumentElement()->getTextContent()) : std::string("<none>");
}

std::string nested(unsigned depth)
{
    std::string text;
    for (unsigned i = 0; i < depth; ++i)
        text += "<a>";
    for (unsigned i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// A TCP socket listening on the loopback interface; pending() tells whether anyone connected.
class Listener {
public:
    Listener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t length = sizeof addr;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_fd, 4) != 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            return;
        m_port = ntohs(addr.sin_port);
    }
    ~Listener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int port() const { return m_port; }
    bool pending() const
    {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

class MarbolinParser : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Marbolin::StartXmlLibrary()); }
};

TEST_F(MarbolinParser, ParsesPlainDocumentsAndTakesItOver)
{
    SafeDOMParser parser;
    ASSERT_TRUE(parser.parse(std::string("<Devicemanager-Archive><a value=\"1\"/>text &amp; more</Devicemanager-Archive>")))
        << parser.errorMessage();
    EXPECT_EQ(rootText(parser), "text & more");
    EXPECT_TRUE(parser.errorMessage().empty());
    xercesc::DOMDocument* doc = parser.adoptDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(parser.document(), nullptr);
    EXPECT_EQ(XMLToUtf8String(doc->getDocumentElement()->getTagName()), "Devicemanager-Archive");
    doc->release();
}

TEST_F(MarbolinParser, MalformedInputFailsWithMessageAndTheParserStaysUsable)
{
    SafeDOMParser parser;
    const std::string bad[] = {"", "<a>", "<a></b>", "garbage", std::string("<a>\0</a>", 8), "<a b='1' b='2'/>"};
    for (const std::string& text : bad) {
        EXPECT_FALSE(parser.parse(text)) << text;
        EXPECT_EQ(parser.document(), nullptr);
        EXPECT_FALSE(parser.errorMessage().empty());
    }
    EXPECT_FALSE(parser.parse(nullptr, 0));
    ASSERT_TRUE(parser.parse(std::string("<ok>1</ok>"))) << parser.errorMessage();
    EXPECT_EQ(rootText(parser), "1");
}

TEST_F(MarbolinParser, ExternalEntitiesAndDtdsFromFilesResolveNothing)
{
    TestSupport::TempDir dir;
    const auto secret = dir / "secret.txt";
    TestSupport::writeFile(secret, "SECRET");
    const auto dtd = dir / "external.dtd";
    TestSupport::writeFile(dtd, "<!ENTITY leak SYSTEM \"file://" + secret.string() + "\">");
    const std::string doc = "<!DOCTYPE r SYSTEM \"file://" + dtd.string() + "\" [\n"
                            "<!ENTITY e SYSTEM \"file://" + secret.string() + "\">\n"
                            "<!ENTITY % p SYSTEM \"file://" + dtd.string() + "\"> %p;\n"
                            "]><r>[&e;]</r>";
    SafeDOMParser parser;
    ASSERT_TRUE(parser.parse(doc)) << parser.errorMessage();
    EXPECT_EQ(rootText(parser), "[]");
    // The same with the external subset's entity used: never declared, so never expanded.
    const std::string useLeak = "<!DOCTYPE r SYSTEM \"" + dtd.string() + "\"><r>&leak;</r>";
    if (parser.parse(useLeak)) {
        EXPECT_EQ(rootText(parser).find("SECRET"), std::string::npos);
    }
}

TEST_F(MarbolinParser, NetworkEntitiesOpenNoConnection)
{
    Listener listener;
    ASSERT_NE(listener.port(), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.port());
    const std::string doc = "<!DOCTYPE r SYSTEM \"" + url + "/archive.dtd\" [\n"
                            "<!ENTITY e SYSTEM \"" + url + "/entity\">\n"
                            "<!ENTITY % p SYSTEM \"" + url + "/param\"> %p;\n"
                            "]><r>&e;</r>";
    SafeDOMParser parser;
    parser.parse(doc);
    EXPECT_FALSE(listener.pending()) << "the parser connected to " << url;
    ParseLimits validating;
    validating.validateInternalDtd = true;
    SafeDOMParser validator(validating);
    validator.parse(doc);
    EXPECT_FALSE(listener.pending()) << "the validating parser connected to " << url;
}

TEST_F(MarbolinParser, EntityBombIsRefused)
{
    std::string doc = "<!DOCTYPE r [\n<!ENTITY l0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        doc += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            doc += "&l" + std::to_string(i - 1) + ";";
        doc += "\">\n";
    }
    doc += "]><r>&l9;</r>";
    SafeDOMParser parser;
    EXPECT_FALSE(parser.parse(doc));
    EXPECT_FALSE(parser.errorMessage().empty());
    // A few internal entities stay within the bound.
    ASSERT_TRUE(parser.parse(std::string("<!DOCTYPE r [<!ENTITY n \"name\">]><r>&n;&n;</r>")))
        << parser.errorMessage();
    EXPECT_EQ(rootText(parser), "namename");
}

TEST_F(MarbolinParser, NestingAndSizeLimits)
{
    ParseLimits limits;
    limits.maxDepth = 50;
    limits.maxBytes = 4096;
    SafeDOMParser parser(limits);
    EXPECT_TRUE(parser.parse(nested(50))) << parser.errorMessage();
    EXPECT_FALSE(parser.parse(nested(51)));
    EXPECT_NE(parser.errorMessage().find("nested"), std::string::npos) << parser.errorMessage();
    // Empty elements count as a level too.
    EXPECT_FALSE(parser.parse(nested(50).insert(50 * 3, "<e/>")));
    EXPECT_TRUE(parser.parse(nested(49).insert(49 * 3, "<e/>"))) << parser.errorMessage();

    const std::string big = "<r>" + std::string(4096, 'x') + "</r>";
    EXPECT_FALSE(parser.parse(big));
    EXPECT_NE(parser.errorMessage().find("larger"), std::string::npos);

    // The default depth refuses a document nested a hundred thousand levels without trouble.
    SafeDOMParser defaults;
    EXPECT_FALSE(defaults.parse(nested(100000)));
    EXPECT_TRUE(defaults.parse(nested(200))) << defaults.errorMessage();
}

TEST_F(MarbolinParser, ValidatesAgainstTheInternalDocumentType)
{
    ParseLimits limits;
    limits.validateInternalDtd = true;
    SafeDOMParser parser(limits);
    const std::string dtd = "<!DOCTYPE r [<!ELEMENT r (a)><!ELEMENT a EMPTY>]>";
    EXPECT_TRUE(parser.parse(dtd + "<r><a/></r>")) << parser.errorMessage();
    EXPECT_FALSE(parser.parse(dtd + "<r><b/></r>"));
    SafeDOMParser lenient;
    EXPECT_TRUE(lenient.parse(dtd + "<r><b/></r>")) << lenient.errorMessage();
}

} // namespace
