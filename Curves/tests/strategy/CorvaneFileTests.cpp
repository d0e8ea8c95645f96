// The curve-set strategy file: new file bytes, versions, the old form, curve map codes.
#include <cstdlib>

#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithCorvaneStrat.h>

#include "StrategyTestSupport.h"
#include "strategy/CorvaneDTD.h"
#include "strategy/CorvaneStrategy.h"
#include "strategy/DocumentDate.h"

using namespace StrategyTest;
using Sarnith::DGC_TCorvaneStrategy;

namespace {

class SarnithStrategyCorvaneFileTest : public StrategyFixture {};

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Sets or clears the version switch for one test.
class VersionSwitch {
public:
    explicit VersionSwitch(const char* value)
    {
        if (value)
            setenv("TREVALLE_CORVANE_SHOWADVDGCFIT", value, 1);
        else
            unsetenv("TREVALLE_CORVANE_SHOWADVDGCFIT");
    }
    ~VersionSwitch() { unsetenv("TREVALLE_CORVANE_SHOWADVDGCFIT"); }
};

TEST_F(SarnithStrategyCorvaneFileTest, DTDIsTheSevenPiecesInTheHouseLayout)
{
    std::string joined;
    for (int i = 0; i < Sarnith::kCorvaneDTDPieces; ++i)
        joined += Sarnith::CorvaneDTDPiece(i);
    EXPECT_EQ(joined, Sarnith::CorvaneDTD());
    const std::string& dtd = Sarnith::CorvaneDTD();
    EXPECT_EQ(dtd.rfind("<!DOCTYPE colDgc_xml [\n", 0), 0u);
    EXPECT_EQ(dtd.substr(dtd.size() - 3), "]>\n");
    // Every line inside: a declaration (3 blanks), an attribute definition (7) or a closing ">".
    size_t begin = dtd.find('\n') + 1;
    while (begin < dtd.size() - 3) {
        size_t end = dtd.find('\n', begin);
        std::string line = dtd.substr(begin, end - begin);
        bool declaration = (line.rfind("   <!ELEMENT ", 0) == 0 && line.back() == '>') ||
                           (line.rfind("   <!ATTLIST ", 0) == 0 && line.find(' ', 13) == std::string::npos);
        bool attribute = line.rfind("       ", 0) == 0 && line[7] != ' ';
        bool closing = line == "   >";
        EXPECT_TRUE(declaration || attribute || closing) << line;
        begin = end + 1;
    }
    EXPECT_NE(
        dtd.find(
            "   <!ELEMENT ink (NONE|CVCurve|CVCurveAdv)>\n   <!ATTLIST ink\n       name CDATA #REQUIRED\n"),
        std::string::npos);
}

struct VersionSwitchCase {
    const char* value;
    const char* version;
};

class SarnithStrategyNewStrategyFileTest : public SarnithStrategyCorvaneFileTest,
                                           public ::testing::WithParamInterface<VersionSwitchCase> {};

TEST_P(SarnithStrategyNewStrategyFileTest, IsByteExactValidAndLoadsAgain)
{
    VersionSwitch versionSwitch(GetParam().value);
    Sarnith::Sarnith_TResource* res = SarnithCorvaneStratNew(lib, "fresh");
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(SarnithResourceIsChanged(lib, res), 0);
    ASSERT_EQ(SarnithCorvaneStratSaveAs(lib, res, "fresh"), 0);
    std::string bytes = Read("fresh.corvx");
    std::string head = kDeclaration + Sarnith::CorvaneDTD();
    auto* strategy = static_cast<DGC_TCorvaneStrategy*>(res->GetCurve());
    ASSERT_EQ(head.size(), 39u + static_cast<size_t>(strategy->GetDTDLength()));
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    std::string body = bytes.substr(head.size());
    std::string today = Sarnith::FormatDocumentDate();
    EXPECT_EQ(body.rfind(std::string("<colDgc_xml version=\"") + GetParam().version + "\">", 0), 0u) << body;
    EXPECT_NE(body.find("<creationDate>" + today + "</creationDate>"), std::string::npos);
    EXPECT_NE(body.find("<modificationDate>" + today + "</modificationDate>"), std::string::npos);
    EXPECT_NE(body.find("<annotation></annotation>"), std::string::npos);
    EXPECT_NE(body.find("<tags/>"), std::string::npos);
    EXPECT_NE(body.find("<strategy isExpanded=\"true\"/>"), std::string::npos);
    std::string lint;
    EXPECT_TRUE(XmlLintValid({Path("fresh.corvx")}, &lint)) << lint;

    Sarnith::Sarnith_TResource* again = SarnithResourceOpen(lib, "fresh.corvx", 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetError(), 0);
    EXPECT_EQ(SarnithResourceGetType(lib, again), SARNITH_TYPE_CORVANE);
    int major = 0;
    int minor = 0;
    again->GetCurve()->GetVersion(&major, &minor);
    EXPECT_EQ(std::to_string(major) + "." + std::to_string(minor), GetParam().version);
    SarnithResourceClose(lib, again);
    SarnithResourceClose(lib, res);
}

const VersionSwitchCase kSwitchCases[] = {
    {nullptr, "1.0"}, {"0", "1.0"}, {"1", "2.0"}, {"7abc", "2.0"}, {"x", "1.0"}};

INSTANTIATE_TEST_SUITE_P(Switch, SarnithStrategyNewStrategyFileTest, ::testing::ValuesIn(kSwitchCases));

struct VersionCase {
    const char* attribute;
    int status;
    int errorLines;
    int infoLines;
};

class SarnithStrategyCorvaneVersionTest : public SarnithStrategyCorvaneFileTest,
                                          public ::testing::WithParamInterface<VersionCase> {};

TEST_P(SarnithStrategyCorvaneVersionTest, ChecksTheFileVersion)
{
    std::string bytes = CorvaneDocument("<NONE/>", GetParam().attribute);
    DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
    EXPECT_EQ(strategy.GetStatus(), GetParam().status);
    EXPECT_EQ(SarnithGetLastError(lib), GetParam().status);
    EXPECT_EQ(CountLines("Version of the Corvane curve set file", SARNITH_SEVERITY_ERROR),
              GetParam().errorLines);
    EXPECT_EQ(CountLines("", SARNITH_SEVERITY_INFO), GetParam().infoLines);
    if (GetParam().infoLines) {
        EXPECT_TRUE(HasLine("This higher version is compatible and should give correct output."));
    }
}

const VersionCase kVersionCases[] = {
    {"version=\"3.0\"", -55, 1, 0}, {"version=\"2.0\"", 0, 0, 0}, {"version=\"1.1\"", -54, 0, 2},
    {"version=\"2.3\"", -54, 0, 2}, {"version=\"1.0\"", 0, 0, 0}, {"version=\"10.0\"", -55, 1, 0},
    // A number, one separator character and a number are read; what follows them is not.
    {"version=\"1.0abc\"", 0, 0, 0}, {"version=\"1,0.5\"", 0, 0, 0}, {"version=\"3.0.1\"", -55, 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Versions, SarnithStrategyCorvaneVersionTest, ::testing::ValuesIn(kVersionCases));

TEST_F(SarnithStrategyCorvaneFileTest, FileWithoutVersionAttributeLoadsWithTheEnvironmentsPair)
{
    for (const char* value : {"0", "1"}) {
        VersionSwitch versionSwitch(value);
        // Such a file declares its version attribute optional.
        std::string bytes = CorvaneDocument("<NONE/>", "");
        const std::string required = "       version CDATA #REQUIRED\n";
        bytes.replace(bytes.find(required), required.size(), "       version CDATA #IMPLIED\n");
        DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
        EXPECT_EQ(strategy.GetStatus(), 0);
        int major = 0;
        int minor = 0;
        strategy.GetVersion(&major, &minor);
        EXPECT_EQ(major, value[0] == '1' ? 2 : 1);
        EXPECT_EQ(minor, 0);
    }
}

// A setup block complete enough for the document type, with a reference curve "dgc".
const char kSetup[] =
    "<setup setupVersion=\"S1\" logic=\"CMYK\"><toneMeasurementChannelSetup name=\"Cyan\">"
    "<toneMeasurementType name=\"Density\" measurementCondition=\"M0\"/><refCurve><dgc fileName=\"ref.dgc\"/>"
    "</refCurve><desiredPaperSolid paper=\"0\" solid=\"1\"/><toneTestChartPatches><tonePatch "
    "targetDotArea=\"50\" "
    "desiredValue=\"60\"/></toneTestChartPatches><toneControlStripPatches><tonePatch targetDotArea=\"50\" "
    "desiredValue=\"60\"/></toneControlStripPatches></toneMeasurementChannelSetup><grayBalanceSetup>"
    "<grayMeasurementType name=\"Lab\" measurementCondition=\"M0\"/><grayChannelInks><grayInk name=\"C\" "
    "inkBookName=\"process\" "
    "inkName=\"Cyan\"/></grayChannelInks><grayTarget><GRAYTARGET_LINEAR/></grayTarget>"
    "<desiredPaperLAB Lab=\"95 0 0\"/><desiredSolidLAB Lab=\"50 0 0\"/><profile_solids><profilePatch "
    "composition=\"1\" Lab=\"50 0 0\"/></profile_solids><profile><profilePatch composition=\"1\" Lab=\"50 0 "
    "0\"/>"
    "</profile><grayTestChartPatches><grayPatch grayTone=\"50\" grayComposition=\"0.5\" grayLab=\"60 0 0\"/>"
    "</grayTestChartPatches><grayControlStripPatches><grayPatch grayTone=\"50\" grayComposition=\"0.5\" "
    "grayLab=\"60 0 0\"/></grayControlStripPatches></grayBalanceSetup></setup>";

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The old form: its own names, and "dgc" curve elements that carry the press curve attributes.
std::string OldFormDocument()
{
    std::string dtd = Sarnith::CorvaneDTD();
    dtd = Replace(dtd, "colDgc_xml", "corvaneStrat_xml");
    dtd = Replace(dtd, "<!ELEMENT strategy ", "<!ELEMENT corvaneStrat ");
    dtd = Replace(dtd, "<!ATTLIST strategy\n", "<!ATTLIST corvaneStrat\n");
    dtd = Replace(dtd, "(NONE|CVCurve|CVCurveAdv)", "(NONE|dgc|CVCurveAdv)");
    dtd = Replace(dtd, "(action, strategy)", "(action, corvaneStrat)");
    dtd = Replace(dtd, "(administration,strategy,", "(administration,corvaneStrat,");
    dtd = Replace(
        dtd, "       fileName CDATA #REQUIRED\n   >\n   <!ELEMENT desiredPaperSolid",
        "       fileName CDATA #IMPLIED\n       series CDATA #IMPLIED\n       midpoint CDATA #IMPLIED\n"
        "       minimum CDATA #IMPLIED\n       maximum CDATA #IMPLIED\n   >\n   <!ELEMENT desiredPaperSolid");
    std::string ink =
        "<ink name=\"Cyan\" inkBookName=\"process\" inkName=\"Cyan\"><dgc series=\"D\" midpoint=\"50\" "
        "minimum=\"0.0500000\" maximum=\"0.9500000\"/></ink>";
    return std::string(kDeclaration) + dtd +
           "<corvaneStrat_xml version=\"1.0\"><administration><creationDate>01Jan2020"
           "</creationDate><modificationDate/><annotation/><tags/></administration><corvaneStrat>" +
           ink + "</corvaneStrat>" + kSetup +
           "<history><lastRecord dateTime=\"t\"><action type=\"Setup\" dateTime=\"t\" "
           "graybalanceAim=\"NONE\" status=\"0\"/><corvaneStrat>" +
           ink + "</corvaneStrat></lastRecord><record dateTime=\"t\"/></history></corvaneStrat_xml>\n";
}

TEST_F(SarnithStrategyCorvaneFileTest, OldFormIsUpgradedInsideStrategySubtreesOnly)
{
    Write("old.corvx", OldFormDocument());
    std::string lint;
    ASSERT_TRUE(XmlLintValid({Path("old.corvx")}, &lint)) << lint;
    Sarnith::Sarnith_TResource* res = SarnithResourceOpen(lib, "old.corvx", 0);
    ASSERT_NE(res, nullptr);
    ASSERT_EQ(res->GetError(), 0);
    auto* strategy = static_cast<DGC_TCorvaneStrategy*>(res->GetCurve());
    EXPECT_EQ(StrategyTest::Narrow(strategy->GetRootElement()->getTagName()), "colDgc_xml");
    ASSERT_NE(strategy->GetStrategyElement(), nullptr);
    EXPECT_EQ(strategy->GetStrategyElement()->getParentNode(), strategy->GetRootElement());
    std::vector<std::string> books, inks, generations, curves;
    ASSERT_EQ(GetCorvaneStrategyContents(res, &books, &inks, &generations, &curves), 0);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0], "<D50>0.0500000|0.9500000");

    ASSERT_EQ(SarnithCorvaneStratSaveAs(lib, res, "upgraded"), 0);
    std::string saved = Read("upgraded.corvx");
    EXPECT_NE(saved.find("<dgc fileName=\"ref.dgc\"/>"), std::string::npos);
    EXPECT_EQ(saved.find("corvaneStrat"), std::string::npos);
    EXPECT_EQ(saved.find("<dgc series"), std::string::npos);
    EXPECT_TRUE(XmlLintValid({Path("upgraded.corvx")}, &lint)) << lint;
    Sarnith::Sarnith_TResource* again = SarnithResourceOpen(lib, "upgraded.corvx", 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetError(), 0);
    SarnithResourceClose(lib, again);
    SarnithResourceClose(lib, res);
}

TEST_F(SarnithStrategyCorvaneFileTest, RefusedPressCurveParametersGiveMinus101)
{
    std::string bytes =
        CorvaneDocument("<ink name=\"Cyan\" inkBookName=\"process\" inkName=\"Cyan\"><CVCurve "
                        "series=\"I\" midpoint=\"50\" minimum=\"0\" maximum=\"1\"/></ink>");
    DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
    EXPECT_EQ(strategy.GetStatus(), -101);
    EXPECT_TRUE(HasLine("Node with invalid Corvane parameters", SARNITH_SEVERITY_ERROR));
}

// The press-curve attributes are read as their setters take them: a text that is not one
// number gives -101 and a line naming the ink, the attribute and the text, and selects no curve
// (never the one its leading digits would name); an empty attribute reads 0.
TEST_F(SarnithStrategyCorvaneFileTest, PressCurveAttributesHoldOneNumberTable)
{
    const struct {
        const char* attributes;
        int status;
        const char* line;       // refused: the line naming the attribute
        const char* canonical;  // read: the canonical name of the cyan curve
    } cases[] = {
        {"midpoint=\"50\" minimum=\"0.05\" maximum=\"1\"", 0, nullptr, "<D50>0.0500000|1.0000000"},
        {"midpoint=\"50\" minimum=\"\" maximum=\"1\"", 0, nullptr, "<D50>"},
        {"midpoint=\"50\" minimum=\"0,05\" maximum=\"1\"", -101, "holds minimum \"0,05\"", nullptr},
        {"midpoint=\"50\" minimum=\"0.05abc\" maximum=\"1\"", -101, "holds minimum \"0.05abc\"", nullptr},
        {"midpoint=\"50\" minimum=\"NaN\" maximum=\"1\"", -101, "holds minimum \"NaN\"", nullptr},
        {"midpoint=\"50\" minimum=\"0\" maximum=\"1e400\"", -101, "holds maximum \"1e400\"", nullptr},
        {"midpoint=\"50\" minimum=\"0\" maximum=\"1e39\"", -101, "holds maximum \"1e39\"", nullptr},
        {"midpoint=\"50x\" minimum=\"0\" maximum=\"1\"", -101, "holds midpoint \"50x\"", nullptr},
        {"midpoint=\"99\" minimum=\"0\" maximum=\"1\"", -101, "holds midpoint 99, outside 20 to 70", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        CapturedLog().clear();
        lib->ClearLastError();
        std::string bytes = CorvaneDocument("<ink name=\"Cyan\" inkBookName=\"process\" inkName=\"Cyan\"><CVCurve "
                                            "series=\"D\" " + std::string(c.attributes) + "/></ink>");
        DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
        EXPECT_EQ(strategy.GetStatus(), c.status);
        char name[SARNITH_NAME_MAX] = {0};
        Sarnith::Sarnith_TContext cyan("Cyan", "process", "", 0, 0, SARNITH_CT, "Cyan");
        if (c.line) {
            EXPECT_TRUE(HasLine(std::string("The press curve of the ink node \"Cyan\" ") + c.line, SARNITH_SEVERITY_ERROR));
            EXPECT_TRUE(HasLine("Node with invalid Corvane parameters", SARNITH_SEVERITY_ERROR));
            continue;
        }
        ASSERT_EQ(strategy.GetCompensationName(name, cyan), 0);
        EXPECT_STREQ(name, c.canonical);
    }
}

TEST_F(SarnithStrategyCorvaneFileTest, EmptyStrategyHasAnEmptyCurveMap)
{
    std::string bytes = CorvaneDocument("");
    DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
    EXPECT_EQ(strategy.GetStatus(), 0);
    EXPECT_TRUE(strategy.GetCurveMap().empty());
    Sarnith::Sarnith_TContext context("Cyan", "process", "", 0, 0, SARNITH_CT, "Cyan");
    EXPECT_EQ(strategy.SearchForContext(context), strategy.GetDefaultResource());
    EXPECT_EQ(strategy.GetResourceOfNode(nullptr, context), strategy.GetDefaultResource());
}

TEST_F(SarnithStrategyCorvaneFileTest, CopyTakesTheEnvironmentsVersion)
{
    VersionSwitch versionSwitch("1");
    std::string bytes = CorvaneDocument("<NONE/>", "version=\"1.1\"");
    DGC_TCorvaneStrategy source(bytes.c_str(), lib);
    DGC_TCorvaneStrategy copy(source);
    int major = 0;
    int minor = 0;
    copy.GetVersion(&major, &minor);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(copy.IsChanged(), 1);
    EXPECT_EQ(copy.GetCurveMap().size(), source.GetCurveMap().size());
}

TEST_F(SarnithStrategyCorvaneFileTest, KindAnswers)
{
    DGC_TCorvaneStrategy strategy(lib);
    EXPECT_EQ(strategy.GetFileExtension(), ".corvx");
    EXPECT_EQ(strategy.GetCurveType(), 64);
    EXPECT_EQ(strategy.IsContextSensitive(), 1);
    EXPECT_EQ(strategy.IsStrategy(), 1);
    std::vector<std::string> list;
    EXPECT_EQ(strategy.GetDependentResources(list), 0);
    EXPECT_TRUE(list.empty());
}

} // namespace
