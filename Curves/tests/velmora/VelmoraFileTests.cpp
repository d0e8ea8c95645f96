// Velmora strategy file: declaration, versions, resource loading, writing and reading back.
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>

#include "VelmoraTestSupport.h"
#include "velmora/VelmoraDTD.h"
#include "velmora/VelmoraStrategy.h"

using namespace VelmoraTest;
using Sarnith::DGC_TVelmoraStrategy;

namespace {

std::string Document(const std::string& tree, const std::string& versionAttribute = " version=\"1.0\"")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + Sarnith::VelmoraReadingDTD() + "<colDgc_xml" + versionAttribute +
           "><administration><creationDate>01Jan2020</creationDate><modificationDate/><annotation/>"
           "</administration>" +
           tree + "</colDgc_xml>\n";
}

std::unique_ptr<DGC_TVelmoraStrategy> Read(const std::string& text, Sarnith::Sarnith_TResourceMgr* lib)
{
    return std::make_unique<DGC_TVelmoraStrategy>(text.c_str(), lib);
}

std::string Written(DGC_TVelmoraStrategy& strategy)
{
    char* bytes = nullptr;
    const int size = strategy.WriteByteStream(&bytes);
    std::string text(bytes ? bytes : "", size > 0 ? size_t(size) : 0);
    std::free(bytes);
    return text;
}

TEST(SarnithVelmoraFile, DeclarationLengthAndCopy)
{
    CurveRoot root;
    const DGC_TVelmoraStrategy strategy(root.Lib());
    const int size = strategy.GetDTDLength();
    std::vector<char> buffer(size + 2, 'x');
    EXPECT_EQ(1, strategy.GetDTD(buffer.data()));
    EXPECT_EQ(size_t(size), std::strlen(buffer.data()));
    EXPECT_EQ('x', buffer[size + 1]);
    const std::string dtd(buffer.data());
    EXPECT_EQ(0u, dtd.find("<!DOCTYPE colDgc_xml [\n"));
    EXPECT_EQ(dtd.size() - 3, dtd.rfind("]>\n"));
}

struct VersionCase {
    const char* attribute;
    int status;
    int major;
    int minor;
    const char* logged;
};

TEST(SarnithVelmoraFile, Versions)
{
    CurveRoot root;
    const VersionCase cases[] = {
        {" version=\"1.0\"", 0, 1, 0, nullptr},
        {" version=\"1.3\"", -54, 1, 3,
         "Minor version of the DGC strategy file (version 1.3) is higher than the current version of the "
         "software (version 1.0)."},
        {" version=\"0.7\"", -54, 0, 7, "This higher version is compatible and should give correct output."},
        {" version=\"2.0\"", -55, 2, 0,
         "Version of the strategy file (version 2.0) is higher than the version this software can handle "
         "(version 1.0)."},
        {"", 0, 1, 0, nullptr},
        // A version is read as a number, one separator character and a number; what follows them
        // is not read, and a text that starts with no number is no version: the file is read
        // without a version check (stored files of other tools keep loading).
        {" version=\" 1.0 \"", 0, 1, 0, nullptr},
        {" version=\"1\"", 0, 1, 0, nullptr},
        {" version=\"\"", 0, 1, 0, nullptr},
        {" version=\"1.0abc\"", 0, 1, 0, nullptr},
        {" version=\"1.\"", 0, 1, 0, nullptr},
        {" version=\"NaN\"", 0, 1, 0, nullptr},
        {" version=\"2,0\"", -55, 2, 0, "(version 2.0) is higher"},
    };
    for (const VersionCase& c : cases) {
        LogCapture log;
        auto strategy =
            Read(Document("<colDgc isExpanded=\"true\"><NONE/></colDgc>", c.attribute), root.Lib());
        EXPECT_EQ(c.status, strategy->GetStatus()) << c.attribute;
        int major = -1, minor = -1;
        strategy->GetVersion(&major, &minor);
        EXPECT_EQ(c.major, major);
        EXPECT_EQ(c.minor, minor);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.attribute;
        }
        EXPECT_EQ(c.status == -55, strategy->GetStrategyElement() == nullptr);
        // A newer minor version is written back as the version the written declaration fixes.
        if (c.status == -54) {
            EXPECT_NE(std::string::npos, Written(*strategy).find("<colDgc_xml version=\"1.0\">"))
                << c.attribute;
        }
    }
}

TEST(SarnithVelmoraFile, RefusesWhatTheDeclarationDoesNotAllow)
{
    CurveRoot root;
    LogCapture log;
    const std::string cases[] = {
        Document("<colDgc isExpanded=\"maybe\"><NONE/></colDgc>"),
        Document("<colDgc isExpanded=\"true\"><dgc/></colDgc>"),
        Document("<colDgc isExpanded=\"true\"><NONE/><NONE/></colDgc>"),
        Document("<colDgc isExpanded=\"true\"><ink inkBookName=\"\" inkName=\"a\" isExpanded=\"true\"><NONE/>"
                 "</ink><dotshape name=\"x\" isExpanded=\"true\"><NONE/></dotshape></colDgc>"),
        // A file's own declaration is replaced: its entities do not exist.
        "<?xml version=\"1.0\"?>\n<!DOCTYPE colDgc_xml [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"
        "<colDgc_xml><administration><creationDate>&e;</creationDate><modificationDate/><annotation/>"
        "</administration><colDgc isExpanded=\"true\"><NONE/></colDgc></colDgc_xml>",
        "<other/>",
        "not xml",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(-1, Read(text, root.Lib())->GetStatus()) << text;
}

// Documents valid against their own declaration but not against the Velmora one: another file
// kind with the same root, and a declaration widened by an element. Taking them would write a
// file that the reader then refuses.
TEST(SarnithVelmoraFile, RefusesDocumentsOfAnotherDeclaration)
{
    CurveRoot root;
    const std::string administration =
        "<administration><creationDate>01Jan2020</creationDate><modificationDate/><annotation/></administration>";
    const std::string curveSetKind =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE colDgc_xml [\n"
        "<!ELEMENT colDgc_xml (administration,strategy)>\n"
        "<!ELEMENT administration (creationDate,modificationDate,annotation)>\n"
        "<!ELEMENT creationDate (#PCDATA)> <!ELEMENT modificationDate (#PCDATA)>\n"
        "<!ELEMENT annotation (#PCDATA)> <!ELEMENT strategy (NONE)> <!ELEMENT NONE EMPTY>\n"
        "]>\n<colDgc_xml>" + administration + "<strategy><NONE/></strategy></colDgc_xml>\n";
    std::string widened = Sarnith::VelmoraReadingDTD();
    widened.replace(widened.find("(administration,colDgc)"), 23, "(administration,colDgc,note?)");
    widened.insert(widened.rfind("]>"), "<!ELEMENT note (#PCDATA)>\n");
    const std::string widenedKind = "<?xml version=\"1.0\"?>\n" + widened + "<colDgc_xml>" + administration +
                                    "<colDgc isExpanded=\"true\"><NONE/></colDgc><note>x</note></colDgc_xml>\n";
    for (const std::string& text : {curveSetKind, widenedKind}) {
        LogCapture log;
        EXPECT_EQ(-1, Read(text, root.Lib())->GetStatus()) << text;
        EXPECT_TRUE(log.Contains("does not follow the \"colDgc_xml\" document type")) << text;
    }
    // The same tree under the Velmora declaration itself reads, and what it writes reads back.
    auto plain = Read(Document("<colDgc isExpanded=\"true\"><NONE/></colDgc>"), root.Lib());
    ASSERT_EQ(0, plain->GetStatus());
    EXPECT_EQ(0, Read(Written(*plain), root.Lib())->GetStatus());
}

// A tree of alternating ink and dot-shape nodes, levels deep, with no correction at its end.
std::string NestedTree(int levels)
{
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        const bool ink = i % 2 == 0;
        open += ink ? "<ink inkBookName=\"b\" inkName=\"i\" isExpanded=\"true\">"
                    : "<dotshape name=\"d\" isExpanded=\"true\">";
        close.insert(0, ink ? "</ink>" : "</dotshape>");
    }
    return "<colDgc isExpanded=\"true\">" + open + "<NONE/>" + close + "</colDgc>";
}

TEST(SarnithVelmoraFile, DeeplyNestedDocumentsAreRefused)
{
    CurveRoot root;
    LogCapture log;
    EXPECT_EQ(-1, Read(Document(NestedTree(300)), root.Lib())->GetStatus());
    bool said = false;
    for (const std::string& line : log.Lines())
        said = said || line.find("the document nests elements deeper than 256 levels") != std::string::npos;
    EXPECT_TRUE(said);
    // A tree within the limit reads; one deep enough to overflow a recursive walk is refused.
    EXPECT_EQ(0, Read(Document(NestedTree(200)), root.Lib())->GetStatus());
    {
        std::ofstream file(root.Path() / "deep.velmora", std::ios::binary);
        file << Document(NestedTree(30000));
    }
    EXPECT_EQ(nullptr, SarnithResourceOpen(root.Lib(), "deep.velmora", 0));
}

TEST(SarnithVelmoraFile, MissingCurveGivesMinus52)
{
    CurveRoot root;
    root.WriteDgc("a.dgc", 10);
    LogCapture log;
    auto strategy = Read(
        Document(
            "<colDgc isExpanded=\"true\">"
            "<ink inkBookName=\"process\" inkName=\"Cyan\" isExpanded=\"true\"><dgc "
            "fileName=\"a.dgc\"/></ink>"
            "<ink inkBookName=\"process\" inkName=\"Black\" isExpanded=\"true\"><dgc "
            "fileName=\"b.dgc\"/></ink>"
            "<ink inkBookName=\"\" inkName=\"Other Inks\" isExpanded=\"true\"><dgc fileName=\"a.dgc\"/></ink>"
            "<ink inkBookName=\"\" inkName=\"Up\" isExpanded=\"true\"><dgc fileName=\"../a.dgc\"/></ink>"
            "</colDgc>"),
        root.Lib());
    EXPECT_EQ(-52, strategy->GetStatus());
    EXPECT_EQ(-52, root.Lib()->GetLastError());
    EXPECT_TRUE(log.Contains("Not all resources for the strategy could be loaded"));
    const auto& table = strategy->DgcResources();
    ASSERT_EQ(3u, table.size());
    EXPECT_TRUE(table.at("a.dgc"));
    EXPECT_FALSE(table.at("b.dgc"));
    EXPECT_FALSE(table.at("../a.dgc"));
    std::vector<std::string> files;
    EXPECT_EQ(0, strategy->GetDependentResources(files));
    EXPECT_EQ(1, std::count(files.begin(), files.end(), "b.dgc"));
    EXPECT_EQ(1, std::count(files.begin(), files.end(), "a.dgc"));

    DGC_TVelmoraStrategy copy(*strategy);
    EXPECT_EQ(1, copy.IsChanged());
    ASSERT_TRUE(copy.DgcResources().at("a.dgc"));
    EXPECT_NE(table.at("a.dgc").get(), copy.DgcResources().at("a.dgc").get());
}

TEST(SarnithVelmoraFile, PressCurveNames)
{
    CurveRoot root;
    const std::string tree =
        "<colDgc isExpanded=\"true\">"
        "<ink inkBookName=\"\" inkName=\"a\" isExpanded=\"true\"><CVCurve series=\"A\" midpoint=\"50\" "
        "minimum=\"0.1\" maximum=\"0.9\"/></ink>"
        "<ink inkBookName=\"\" inkName=\"b\" isExpanded=\"true\"><CVCurve series=\"A\" midpoint=\"50\" "
        "minimum=\"0.1\" maximum=\"0.9\" keep0=\"1\" shapeHL=\"2\" keep100=\"3\" shapeSH=\"4\"/></ink>"
        "<ink inkBookName=\"\" inkName=\"c\" isExpanded=\"true\"><CVCurve series=\"A\" midpoint=\"50\" "
        "minimum=\"0.1\" maximum=\"0.9\" keep0=\"1\"/></ink>"
        "<ink inkBookName=\"\" inkName=\"d\" isExpanded=\"true\"><NONE/></ink>"
        "<ink inkBookName=\"\" inkName=\"Other Inks\" isExpanded=\"true\"><NONE/></ink>"
        "</colDgc>";
    auto strategy = Read(Document(tree), root.Lib());
    ASSERT_NE(-1, strategy->GetStatus());
    const auto& table = strategy->CVCurveResources();
    ASSERT_EQ(2u, table.size());
    EXPECT_EQ(1u, table.count("<A50>0.1|0.9"));
    EXPECT_EQ(1u, table.count("<A50>0.1|0.9|1|2|3|4"));
    EXPECT_EQ(1u, strategy->DgcResources().size());
    ASSERT_TRUE(strategy->DgcResources().at("<none>"));
    EXPECT_EQ("", strategy->DgcResources().at("<none>")->GetName());
}

TEST(SarnithVelmoraFile, WrittenFilesAreValidAndReadBack)
{
    CurveRoot root;
    root.WriteDgc("a.dgc", 10);
    const std::string tree = "<colDgc isExpanded=\"false\">"
                             "<ink inkBookName=\"pro&gt;cess\" inkName=\"Cy&lt;an &amp; &#xE9;\" "
                             "isExpanded=\"true\"><dgc fileName=\"a.dgc\"/></ink>"
                             "<ink inkBookName=\"\" inkName=\"Other Inks\" isExpanded=\"true\"><CVCurve "
                             "series=\"A\" midpoint=\"50\" minimum=\"0.1\" maximum=\"0.9\" keep0=\"1\" "
                             "shapeHL=\"2\" keep100=\"3\" shapeSH=\"4\"/></ink>"
                             "</colDgc>";
    auto strategy = Read(Document(tree), root.Lib());
    // The shape values make no valid press curve: that curve is missing, the file still reads.
    ASSERT_EQ(-52, strategy->GetStatus());
    const std::string text = Written(*strategy);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE colDgc_xml ["));
    root.Write("w.velmora", text);
    EXPECT_TRUE(PassesXmllint(root.Path() / "w.velmora"));
    auto again = Read(text, root.Lib());
    ASSERT_EQ(-52, again->GetStatus());
    EXPECT_EQ(text.substr(text.find("<colDgc ")), Written(*again).substr(Written(*again).find("<colDgc ")));

    DGC_TVelmoraStrategy fresh(root.Lib());
    EXPECT_EQ(0, fresh.GetStatus());
    EXPECT_EQ(0, fresh.IsChanged());
    root.Write("new.velmora", Written(fresh));
    EXPECT_TRUE(PassesXmllint(root.Path() / "new.velmora"));
}

// Every number of a Velmora file holds one number by the rule of curve files: a text that holds
// anything besides one finite number (a whole one for midpoints and shapes) refuses the file at
// load with the status of a bad file (-1) and a line naming the file, the node, the attribute and
// the text; an empty text reads 0. The tree is opened as users open it, by name from the curve
// root, and read by the strategy itself for its status.
TEST(SarnithVelmoraFile, NumbersHoldOneNumberTable)
{
    CurveRoot root;
    const std::string curve = "<CVCurve series=\"D\" midpoint=\"50\" minimum=\"0.03\" maximum=\"0.97\"/>";
    const std::string tree = "<colDgc isExpanded=\"true\">"
                             "<ink inkBookName=\"process\" inkName=\"Cyan\" isExpanded=\"true\">"
                             "<screenRuling lpi=\"133\" isExpanded=\"true\">"
                             "<screenAngle degrees=\"45\" isExpanded=\"true\">" +
                             curve +
                             "</screenAngle></screenRuling></ink>"
                             "<ink inkBookName=\"\" inkName=\"Other Inks\" isExpanded=\"true\"><NONE/></ink>"
                             "</colDgc>";
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = Document(tree);
        const size_t at = text.find(from, text.find("<colDgc "));
        EXPECT_NE(std::string::npos, at) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const auto withCurve = [&](const std::string& attributes) {
        return replaced(curve, "<CVCurve series=\"D\" " + attributes + "/>");
    };
    const std::string below = " below ink \"process\" \"Cyan\" / screenRuling \"133\" / screenAngle \"45\"";
    struct Case {
        const char* name;
        std::string text;
        int status;
        std::string line; // after "Error while parsing XML file: \"numbers.velmora\": "
        const char* selected; // the press curve selected for cyan, 133 lpi, 45 degrees, by its name
    } cases[] = {
        {"as written", Document(tree), 0, "", "<D50>0.03|0.97"},
        {"minimum with a decimal comma", withCurve("midpoint=\"50\" minimum=\"0,05\" maximum=\"0.97\""), -1,
         "attribute minimum of CVCurve" + below + " holds \"0,05\", not one finite number", nullptr},
        {"minimum with junk", withCurve("midpoint=\"50\" minimum=\"0.05abc\" maximum=\"0.97\""), -1,
         "attribute minimum of CVCurve" + below + " holds \"0.05abc\", not one finite number", nullptr},
        {"maximum NaN", withCurve("midpoint=\"50\" minimum=\"0.03\" maximum=\"NaN\""), -1,
         "attribute maximum of CVCurve" + below + " holds \"NaN\"", nullptr},
        {"maximum inf", withCurve("midpoint=\"50\" minimum=\"0.03\" maximum=\"inf\""), -1, "holds \"inf\"", nullptr},
        {"minimum -INF", withCurve("midpoint=\"50\" minimum=\"-INF\" maximum=\"0.97\""), -1, "holds \"-INF\"",
         nullptr},
        {"minimum 1e400", withCurve("midpoint=\"50\" minimum=\"1e400\" maximum=\"0.97\""), -1, "holds \"1e400\"",
         nullptr},
        {"midpoint with a fraction", withCurve("midpoint=\"50.5\" minimum=\"0.03\" maximum=\"0.97\""), -1,
         "attribute midpoint of CVCurve" + below + " holds \"50.5\", not one whole number", nullptr},
        {"midpoint with junk", withCurve("midpoint=\"5O\" minimum=\"0.03\" maximum=\"0.97\""), -1,
         "holds \"5O\", not one whole number", nullptr},
        {"keep0 with a decimal comma",
         withCurve("midpoint=\"50\" minimum=\"0.03\" maximum=\"0.97\" keep0=\"0,1\" shapeHL=\"0\" keep100=\"1\" "
                   "shapeSH=\"0\""),
         -1, "attribute keep0 of CVCurve" + below + " holds \"0,1\"", nullptr},
        {"shadow shape 1e400",
         withCurve("midpoint=\"50\" minimum=\"0.03\" maximum=\"0.97\" keep0=\"0\" shapeHL=\"0\" keep100=\"1\" "
                   "shapeSH=\"1e400\""),
         -1, "attribute shapeSH of CVCurve" + below + " holds \"1e400\", not one whole number", nullptr},
        {"ruling with a decimal comma", replaced("lpi=\"133\"", "lpi=\"133,3\""), -1,
         "attribute lpi of screenRuling below ink \"process\" \"Cyan\" holds \"133,3\", not one finite number",
         nullptr},
        {"ruling NaN", replaced("lpi=\"133\"", "lpi=\"nan\""), -1, "attribute lpi of screenRuling", nullptr},
        {"angle with junk", replaced("degrees=\"45\"", "degrees=\"45abc\""), -1,
         "attribute degrees of screenAngle below ink \"process\" \"Cyan\" / screenRuling \"133\" holds \"45abc\"",
         nullptr},
        {"angle inf", replaced("degrees=\"45\"", "degrees=\"inf\""), -1, "holds \"inf\"", nullptr},
        {"period with a decimal comma", replaced("degrees=\"45\"", "degrees=\"45\" modulo=\"90,0\""), -1,
         "attribute modulo of screenAngle", nullptr},
        // What reads.
        {"blanks around the numbers",
         withCurve("midpoint=\" 50\" minimum=\"0.03 \" maximum=\"\t0.97 \""), 0, "", "<D50>0.03|0.97"},
        {"exponent form", withCurve("midpoint=\"+50\" minimum=\"3e-2\" maximum=\".97\""), 0, "", "<D50>0.03|0.97"},
        {"empty minimum reads 0", withCurve("midpoint=\"50\" minimum=\"\" maximum=\"0.97\""), 0, "",
         "<D50>0|0.97"},
        {"ruling and angle within 0.0001", replaced("lpi=\"133\"", "lpi=\"133.00001\""), 0, "", "<D50>0.03|0.97"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root.Write("numbers.velmora", c.text);
        const DGC_TVelmoraStrategy read(c.text.c_str(), root.Lib(), "numbers.velmora");
        EXPECT_EQ(c.status, read.GetStatus());
        LogCapture log;
        SarnithRes* resource = SarnithResourceOpen(root.Lib(), "numbers.velmora", 0);
        EXPECT_EQ(c.status == 0, resource != nullptr);
        const std::string first = log.Lines().empty() ? std::string() : log.Lines().front();
        if (!c.line.empty()) {
            EXPECT_TRUE(log.Contains("Error while parsing XML file: \"numbers.velmora\": ")) << first;
            EXPECT_TRUE(log.Contains(c.line)) << first;
        }
        if (resource && c.selected) {
            SarnithRes* named = SarnithResourceOpen(root.Lib(), c.selected, 0);
            ASSERT_NE(nullptr, named);
            for (double tone : {0.0, 10.0, 30.0, 50.0, 70.0, 90.0, 100.0}) {
                double value = -1, expected = -2;
                EXPECT_EQ(0, SarnithResourceGetCompensationValue(root.Lib(), resource, tone, &value, "Cyan",
                                                                 "process", "Round", 133, 45, 0));
                EXPECT_EQ(0, SarnithResourceGetCompensationValue(root.Lib(), named, tone, &expected, "Cyan",
                                                                 "process", "Round", 133, 45, 0));
                EXPECT_EQ(expected, value) << tone;
            }
            SarnithResourceClose(root.Lib(), named);
        }
        SarnithResourceClose(root.Lib(), resource);
    }
}

} // namespace
