// The XML strategy base: parse errors, external references, writing, child searches, ink order.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <Sarnith/ResourceMgr.h>

#include "StrategyTestSupport.h"
#include "strategy/CorvaneDTD.h"
#include "strategy/CorvaneStrategy.h"
#include "strategy/DocumentDate.h"
#include "strategy/QRTStrategy.h"

using namespace StrategyTest;
using Sarnith::DGC_TCorvaneStrategy;
using Sarnith::DGC_TQRTStrategy;

namespace {

class SarnithStrategyXmlStrategyBaseTest : public StrategyFixture {};

std::string Written(Sarnith::TXMLStrategyBase& strategy)
{
    char* buffer = nullptr;
    int length = strategy.WriteByteStream(&buffer);
    std::string text = length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
    std::free(buffer);
    return text;
}

TEST_F(SarnithStrategyXmlStrategyBaseTest, MalformedDocumentGivesStatusMinusOneAndTwoErrorLines)
{
    DGC_TQRTStrategy strategy("<TransferCurveSet><x></TransferCurveSet>", lib);
    EXPECT_EQ(strategy.GetStatus(), -1);
    EXPECT_EQ(strategy.GetRootElement(), nullptr);
    EXPECT_EQ(CountLines("XML parse exception", SARNITH_SEVERITY_ERROR), 1);
    EXPECT_EQ(CountLines("Error while parsing XML file: ", SARNITH_SEVERITY_ERROR), 1);
}

TEST_F(SarnithStrategyXmlStrategyBaseTest, DocumentBreakingTheOwnDTDIsRefused)
{
    // An ink node without its curve element.
    std::string bytes = CorvaneDocument("<ink name=\"C\" inkBookName=\"process\" inkName=\"Cyan\"/>");
    DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
    EXPECT_EQ(strategy.GetStatus(), -1);
    EXPECT_EQ(CountLines("XML parse exception", SARNITH_SEVERITY_ERROR), 1);
    EXPECT_EQ(CountLines("Error while parsing XML file: ", SARNITH_SEVERITY_ERROR), 1);
}

TEST_F(SarnithStrategyXmlStrategyBaseTest, ValidationUsesTheDocumentTypeTheFileCarries)
{
    // A compatible newer file that declares one more optional attribute validates against its own
    // declaration; its version then tells that it is newer.
    std::string dtd = Sarnith::CorvaneDTD();
    const std::string strategyList = "   <!ATTLIST strategy\n";
    dtd.replace(dtd.find(strategyList), strategyList.size(), strategyList + "       colour CDATA #IMPLIED\n");
    const std::string newer = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + dtd +
                              "<colDgc_xml version=\"1.1\"><administration><creationDate>01Jan2020</creationDate>"
                              "<modificationDate/><annotation/><tags><NONE/></tags></administration>"
                              "<strategy colour=\"red\"><NONE/></strategy></colDgc_xml>\n";
    DGC_TCorvaneStrategy compatible(newer.c_str(), lib);
    EXPECT_EQ(compatible.GetStatus(), -54);
    // A file without a document type has nothing to be validated against.
    const std::string bare = "<?xml version=\"1.0\"?>\n<colDgc_xml version=\"1.0\"><administration><creationDate/>"
                             "<modificationDate/><annotation/><tags><NONE/></tags></administration><strategy>"
                             "<NONE/></strategy></colDgc_xml>";
    DGC_TCorvaneStrategy untyped(bare.c_str(), lib);
    EXPECT_EQ(untyped.GetStatus(), -1);
    // Parse errors name the file's own lines: the break is on the line after the declaration.
    std::string broken = CorvaneDocument("<NONE/>");
    const size_t root = broken.find("<colDgc_xml");
    int line = 1;
    for (size_t i = 0; i < root; ++i)
        line += broken[i] == '\n' ? 1 : 0;
    broken.insert(root, "\n<unclosed>");
    DGC_TCorvaneStrategy malformed(broken.c_str(), lib);
    EXPECT_EQ(malformed.GetStatus(), -1);
    EXPECT_TRUE(HasLine("XML parse exception, line " + std::to_string(line + 1) + ","));
}

TEST_F(SarnithStrategyXmlStrategyBaseTest, QrtFilesAreNeverValidated)
{
    DGC_TQRTStrategy strategy("<?xml version=\"1.0\"?><TransferCurveSet><Unknown/></TransferCurveSet>", lib);
    EXPECT_EQ(strategy.GetStatus(), 0);
}

struct ExternalCase {
    const char* label;
    bool corvane;
    // "%s" is replaced by the URL of the secret.
    const char* document;
};

class SarnithStrategyExternalReferenceTest : public SarnithStrategyXmlStrategyBaseTest,
                                             public ::testing::WithParamInterface<ExternalCase> {};

TEST_P(SarnithStrategyExternalReferenceTest, IsRefusedWithoutFileOrNetworkAccess)
{
    Write("secret.txt", "SECRET-CONTENT");
    // A listening socket tells whether the parser tried to connect.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    ASSERT_EQ(listen(listener, 4), 0);
    std::string fileUrl = "file://" + Path("secret.txt");
    std::string netUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/secret.dtd";

    std::string document = GetParam().document;
    for (auto [key, value] : {std::pair<std::string, std::string>{"@FILE@", fileUrl}, {"@NET@", netUrl}})
        for (auto at = document.find(key); at != std::string::npos; at = document.find(key))
            document.replace(at, key.size(), value);

    int status = 0;
    std::string text;
    if (GetParam().corvane) {
        DGC_TCorvaneStrategy strategy(document.c_str(), lib);
        status = strategy.GetStatus();
        if (strategy.GetRootElement())
            text = Written(strategy);
    } else {
        DGC_TQRTStrategy strategy(document.c_str(), lib);
        status = strategy.GetStatus();
        if (strategy.GetRootElement())
            text = Written(strategy);
    }
    EXPECT_EQ(status, -1);
    EXPECT_EQ(text.find("SECRET-CONTENT"), std::string::npos);
    pollfd poller{listener, POLLIN, 0};
    EXPECT_EQ(poll(&poller, 1, 0), 0) << "the parser connected to the network";
    close(listener);
}

const ExternalCase kExternalCases[] = {
    {"CorvaneSystemDTD", true,
     "<?xml version=\"1.0\"?><!DOCTYPE colDgc_xml SYSTEM \"@NET@\"><colDgc_xml version=\"1.0\"/>"},
    {"CorvanePublicDTD", true,
     "<?xml version=\"1.0\"?><!DOCTYPE colDgc_xml PUBLIC \"-//x//y\" \"@FILE@\"><colDgc_xml "
     "version=\"1.0\"/>"},
    {"CorvaneExternalEntity", true,
     "<?xml version=\"1.0\"?><!DOCTYPE colDgc_xml [<!ENTITY s SYSTEM \"@FILE@\">]>"
     "<colDgc_xml version=\"1.0\">&s;</colDgc_xml>"},
    {"QrtSystemDTD", false,
     "<?xml version=\"1.0\"?><!DOCTYPE TransferCurveSet SYSTEM \"@NET@\"><TransferCurveSet/>"},
    {"QrtExternalEntity", false,
     "<?xml version=\"1.0\"?><!DOCTYPE TransferCurveSet [<!ENTITY s SYSTEM \"@FILE@\">]>"
     "<TransferCurveSet><TransferCurve Separation=\"&s;\" Curve=\"0 0 1 1\"/></TransferCurveSet>"},
    {"QrtNetworkEntity", false,
     "<?xml version=\"1.0\"?><!DOCTYPE TransferCurveSet [<!ENTITY s SYSTEM \"@NET@\">]>"
     "<TransferCurveSet>&s;</TransferCurveSet>"},
    {"QrtParameterEntity", false,
     "<?xml version=\"1.0\"?><!DOCTYPE TransferCurveSet [<!ENTITY % p SYSTEM \"@FILE@\"> %p;]>"
     "<TransferCurveSet/>"},
    {"QrtUnusedExternalEntity", false,
     "<?xml version=\"1.0\"?><!DOCTYPE TransferCurveSet [<!ENTITY s SYSTEM \"@FILE@\">]><TransferCurveSet/>"},
};

INSTANTIATE_TEST_SUITE_P(Documents, SarnithStrategyExternalReferenceTest, ::testing::ValuesIn(kExternalCases),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(SarnithStrategyXmlStrategyBaseTest, WrittenBufferIsDeclarationDtdAndRootWithoutZero)
{
    DGC_TCorvaneStrategy strategy(lib);
    char* buffer = nullptr;
    int length = strategy.WriteByteStream(&buffer);
    ASSERT_GT(length, 39 + strategy.GetDTDLength());
    std::string text(buffer, static_cast<size_t>(length));
    std::free(buffer);
    EXPECT_EQ(text.substr(0, 39), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    std::vector<char> dtd(static_cast<size_t>(strategy.GetDTDLength()) + 1);
    EXPECT_EQ(strategy.GetDTD(dtd.data()), 1);
    EXPECT_EQ(text.substr(39, dtd.size() - 1), std::string(dtd.data()));
    EXPECT_EQ(text.compare(39 + dtd.size() - 1, 11, "<colDgc_xml"), 0);
    EXPECT_NE(text.back(), '\0');
    EXPECT_EQ(text.find('\r'), std::string::npos);

    DGC_TQRTStrategy qrt(lib);
    EXPECT_EQ(qrt.GetDTDLength(), 0);
    std::string qrtText = Written(qrt);
    EXPECT_EQ(qrtText.compare(0, 39 + 17, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TransferCurveSet"),
              0);
}

TEST_F(SarnithStrategyXmlStrategyBaseTest, WritingFillsTheModificationDateOnly)
{
    std::string bytes = CorvaneDocument("<NONE/>");
    DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
    ASSERT_EQ(strategy.GetStatus(), 0);
    std::string text = Written(strategy);
    EXPECT_NE(text.find("<modificationDate>" + Sarnith::FormatDocumentDate() + "</modificationDate>"),
              std::string::npos);
    EXPECT_NE(text.find("<creationDate>01Jan2026</creationDate>"), std::string::npos);
    EXPECT_NE(text.find("<annotation>note</annotation>"), std::string::npos);
}

// A curve-set document's owner writes its modification date before saving: a date it holds
// is kept byte for byte, an empty one is filled as in every strategy.
TEST_F(SarnithStrategyXmlStrategyBaseTest, CurveSetDocumentsKeepTheirModificationDate)
{
    const std::string owned = "2026-12-17T09:08:07+0";
    std::string bytes = CorvaneDocument("<NONE/>");
    const std::string empty = "<modificationDate/>";
    bytes.replace(bytes.find(empty), empty.size(), "<modificationDate>" + owned + "</modificationDate>");
    DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
    ASSERT_EQ(strategy.GetStatus(), 0);
    const std::string text = Written(strategy);
    EXPECT_NE(text.find("<modificationDate>" + owned + "</modificationDate>"), std::string::npos) << text;
    EXPECT_EQ(Written(strategy), text);
}

TEST(SarnithStrategyDocumentDateTest, UsesDayMonthAbbreviationAndYear)
{
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 11;
    day.tm_mday = 14;
    day.tm_hour = 12;
    EXPECT_EQ(Sarnith::FormatDocumentDate(std::mktime(&day)), "14Dec2026");
    day.tm_mon = 5;
    day.tm_mday = 9;
    EXPECT_EQ(Sarnith::FormatDocumentDate(std::mktime(&day)), "09Jun2026");
}

struct InkPair {
    const char* a;
    const char* b;
    int expected;
};

TEST_F(SarnithStrategyXmlStrategyBaseTest, CompareInksFollowsTheProcessOrder)
{
    const InkPair cases[] = {
        {"Black", "Yellow", 1},        {"yellow", "Black", -1},       {"YELLOW", "Black", -1},
        {"Pantone 1", "Pantone 2", 1}, {"Pantone 2", "Pantone 1", 1}, {"cyan", "CYAN", 0},
        {"Cyan", "Magenta", -1},       {"Magenta", "Cyan", 1},        {"Magenta", "magenta", 0},
        {"Magenta", "Yellow", -1},     {"Yellow", "Magenta", 1},      {"Yellow", "Cyan", 1},
        {"Black", "black", 0},         {"Black", "Cyan", 1},
    };
    DGC_TQRTStrategy strategy(lib);
    for (const auto& c : cases)
        EXPECT_EQ(strategy.CompareInks(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST_F(SarnithStrategyXmlStrategyBaseTest, FindChildByNumberUsesTheTolerance)
{
    DGC_TQRTStrategy near("<TransferCurveSet><a v=\"150.00005\"/></TransferCurveSet>", lib);
    DGC_TQRTStrategy far("<TransferCurveSet><a v=\"150.0002\"/></TransferCurveSet>", lib);
    EXPECT_NE(near.FindChildByAttribute(near.GetRootElement(), "v", 150.0), nullptr);
    EXPECT_EQ(far.FindChildByAttribute(far.GetRootElement(), "v", 150.0), nullptr);
}

TEST_F(SarnithStrategyXmlStrategyBaseTest, ChildSearchesIgnoreCaseAndStopAtAChildLackingTheAttribute)
{
    DGC_TQRTStrategy strategy("<TransferCurveSet><x/><a k=\"One\" m=\"Two\"/><b q=\"1\"/><c k=\"three\"/>"
                              "</TransferCurveSet>",
                              lib);
    auto* root = strategy.GetRootElement();
    EXPECT_EQ(StrategyTest::Narrow(strategy.FindChildByAttribute(root, "k", "ONE")->getTagName()), "a");
    EXPECT_NE(strategy.FindChildByAttributes(root, "k", "one", "m", "two"), nullptr);
    EXPECT_EQ(strategy.FindChildByAttributes(root, "k", "one", "m", "three"), nullptr);
    EXPECT_NE(strategy.FindChildByAttributes(root, "k", "one", "", "ignored"), nullptr);
    // The base ignores the third pair.
    EXPECT_NE(strategy.FindChildByAttributes(root, "k", "one", "m", "two", "z", "none"), nullptr);
    // b lacks k and ends the search before c.
    EXPECT_EQ(strategy.FindChildByAttribute(root, "k", "three"), nullptr);
}

TEST_F(SarnithStrategyXmlStrategyBaseTest, CopyOwnsItsDocumentAndIsMarkedChanged)
{
    std::string bytes = CorvaneDocument("<NONE/>", "version=\"1.1\"");
    DGC_TCorvaneStrategy source(bytes.c_str(), lib);
    ASSERT_EQ(source.GetStatus(), -54);
    DGC_TCorvaneStrategy copy(source);
    EXPECT_NE(copy.GetDocument(), source.GetDocument());
    EXPECT_EQ(copy.IsChanged(), 1);
    EXPECT_EQ(copy.GetStatus(), -54);
    int major = 0;
    int minor = 0;
    copy.GetVersion(&major, &minor);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(copy.SetAnnotation("copy only"), 0);
    EXPECT_EQ(source.GetAnnotationText(), "note");
    EXPECT_EQ(copy.GetAnnotationText(), "copy only");
}

TEST_F(SarnithStrategyXmlStrategyBaseTest, ReadVersionWithoutAttributeGivesFalse)
{
    DGC_TQRTStrategy strategy("<TransferCurveSet/>", lib);
    unsigned int major = 7;
    unsigned int minor = 8;
    EXPECT_FALSE(strategy.ReadVersion(nullptr, major, minor));
    EXPECT_EQ(major, 7u);
    EXPECT_EQ(minor, 8u);
    int readMajor = 0;
    int readMinor = 0;
    strategy.GetVersion(&readMajor, &readMinor);
    EXPECT_EQ(readMajor, 1);
    EXPECT_EQ(readMinor, 0);
}

} // namespace
