// The curve-set document: the frame of loading and saving, the administration block, the log
// lines of the curve library, the history and strategy elements, a full round trip checked by
// xmllint, hostile documents and failed saves.
#include <gtest/gtest.h>

#include <optional>

#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithCorvaneStrat.h>
#include <Sarnith/SarnithDGC.h>
#include <TestSupport/Files.h>

#include "CVCALC_CXmlParser.h"
#include "CurveSetXmlSupport.h"
#include "TestEnvironment.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

// A curve set saved once without history, the base of the hand-made documents.
class BrimtalCurveSetDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        NoneCurveSet base(processInks(), {pressCurve("<D50>0.03|0.97")});
        base.curveSet.GetCurveSetInfoForChange().mAnnotation = "base";
        ASSERT_EQ(base.curveSet.SaveToXmlFile("base", root.root(), true), 0) << base.handler.GetEventString();
        saved = root.text("base");
    }

    // Writes a document of the saved prologue (relaxed when asked) with body after the strategy.
    void write(const std::string& name, const std::string& body, bool relaxed = true)
    {
        const std::string full = withTail(saved, body);
        const size_t prologueEnd = full.find("]>\n") + 3;
        TestSupport::writeFile(root.file(name + ".corvx"),
                               (relaxed ? relaxedPrologue(saved) : full.substr(0, prologueEnd)) +
                                   full.substr(prologueEnd));
    }

    // Loads name into loaded; the load's result.
    int load(const std::string& name)
    {
        loaded = std::make_unique<NoneCurveSet>();
        return loaded->curveSet.LoadFromXmlFile(name + ".corvx", root.root());
    }
    std::string events() const { return loaded->handler.GetEventString(); }

    CurveRoot root;
    std::string saved;
    std::unique_ptr<NoneCurveSet> loaded;
};

std::string historyOf(const std::string& records)
{
    return "<history>" + records + "</history>";
}

// A record element with one action; attrs are the action's attributes after dateTime.
std::string recordXml(const char* tag, const std::string& dateTime, const std::string& attrs,
                      const std::string& strategy = "<strategy><NONE/></strategy>")
{
    return std::string("<") + tag + " dateTime=\"" + dateTime + "\"><action dateTime=\"" + dateTime + "\" " + attrs +
           "/>" + strategy + "</" + tag + ">";
}

const char* const kPlain = "type=\"CurveChanges\" graybalanceAim=\"NONE\" status=\"0\"";
const std::string kDate1 = "2023-11-14T22:13:20+0.000001";

// ---- Frame and administration ---------------------------------------------------------------------

TEST_F(BrimtalCurveSetDocument, SavedBaseLoadsCleanAndValidates)
{
    EXPECT_TRUE(xmllintValid(root.file("base.corvx")));
    // No history records: no history element, and no warning for it when reading.
    EXPECT_FALSE(contains(saved, "<history"));
    EXPECT_EQ(load("base"), 0) << events();
    EXPECT_FALSE(loaded->curveSet.IsDirty());
    EXPECT_EQ(loaded->curveSet.GetLogic(), eLogicNone);
    EXPECT_EQ(loaded->curveSet.GetCurveSetInfo().mAnnotation, "base");
    EXPECT_EQ(loaded->curveSet.GetCorvaneStrategy().GetCorvaneCurve(CVCALC_CInk::CyanInk()).toString(0),
              pressCurve("<D50>0.03|0.97").toString(0));
    EXPECT_EQ(loaded->curveSet.GetProcessInks(), processInks());
    EXPECT_EQ(loaded->curveSet.GetXmlParser().GetInkList(),
              (std::vector<CVCALC_CInk>{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()}));
}

TEST_F(BrimtalCurveSetDocument, AdministrationRules)
{
    struct Case {
        const char* what;
        std::string administration;
        int result;
        std::string annotation;
        std::vector<std::string> names, values;
        const char* message;
    };
    const std::string dates = "<creationDate>2020-01-02T03:04:05+0</creationDate>"
                              "<modificationDate>2020-01-02T03:04:06+0</modificationDate>";
    const Case cases[] = {
        {"no annotation, no tags", dates, 0, "", {}, {}, nullptr},
        {"empty creation date", "<creationDate/><modificationDate>x</modificationDate>", -516, "", {}, {},
         "required attribute 'creationDate' not available"},
        {"empty modification date", "<creationDate>x</creationDate><modificationDate/>", -516, "", {}, {},
         "required attribute 'modification' not available"},
        {"tags up to NONE", dates + "<annotation>a &amp; b</annotation><tags><tag name=\"n1\" value=\"v1\"/>"
                                     "<tag value=\"skipped\"/><tag name=\"n2\"/><NONE/><tag name=\"n3\" value=\"v3\"/></tags>",
         0, "a & b", {"n1", "n2"}, {"v1", ""}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string document = withTail(saved, "");
        const size_t from = document.find("<administration>") + std::string("<administration>").size();
        const size_t to = document.find("</administration>");
        document.replace(from, to - from, c.administration);
        const size_t prologueEnd = document.find("]>\n") + 3;
        TestSupport::writeFile(root.file("admin.corvx"), relaxedPrologue(saved) + document.substr(prologueEnd));
        EXPECT_EQ(load("admin"), c.result) << events();
        if (c.message) {
            EXPECT_TRUE(contains(events(), c.message)) << events();
            EXPECT_TRUE(contains(events(), "Error in toXML_StreamXMLtoInfo()")) << events();
            continue;
        }
        const CVCALC_CCurveSetInfo& info = loaded->curveSet.GetCurveSetInfo();
        EXPECT_EQ(info.mCreationDate, "2020-01-02T03:04:05+0");
        EXPECT_EQ(info.mAnnotation, c.annotation);
        EXPECT_EQ(info.mTagNames, c.names);
        EXPECT_EQ(info.mTagValues, c.values);
    }
}

TEST_F(BrimtalCurveSetDocument, OtherResourceKindAndMissingFile)
{
    // A DGC curve under a curve-set name.
    SarnithLib* lib = SarnithInitByRootDir(root.root().c_str(), 0);
    ASSERT_NE(lib, nullptr);
    SarnithSetLogFunction(lib, nullptr);
    SarnithRes* curve = SarnithDGCNew(lib, "other");
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(SarnithDGCSaveAs(lib, curve, "other.dgc"), 0);
    SarnithResourceClose(lib, curve);
    SarnithExit(lib);
    std::filesystem::copy_file(root.file("other.dgc"), root.file("other.corvx"));

    EXPECT_EQ(load("other"), -602) << events();
    EXPECT_TRUE(contains(events(), "Error in LoadCurveSetResource()")) << events();
    // Opened under its own name it is a curve, not a curve set.
    loaded = std::make_unique<NoneCurveSet>();
    EXPECT_EQ(loaded->curveSet.LoadFromXmlFile("other.dgc", root.root()), -602) << events();
    EXPECT_TRUE(contains(events(), "Files other.dgc not a Corvane CurveSet")) << events();
    EXPECT_EQ(load("missing"), -602) << events();
    EXPECT_TRUE(contains(events(), "in SarnithResourceOpen(missing.corvx)")) << events();
}

TEST_F(BrimtalCurveSetDocument, CleanCurveSetWritesNothing)
{
    NoneCurveSet set;
    set.curveSet.SetDirty(false);
    EXPECT_EQ(set.curveSet.SaveToXmlFile("clean", root.root(), false), 0);
    EXPECT_FALSE(std::filesystem::exists(root.file("clean.corvx")));
    EXPECT_FALSE(set.handler.hasEvent());
    // Without a curve set nothing is written either.
    CErrorHandler handler;
    CVCALC_CXmlParser parser(&handler);
    EXPECT_EQ(parser.StreamClassesToXML(nullptr, "none", set.curveSet.GetCorvaneStrategy(), root.root()), -515);
    ELogic logic = eLogicNone;
    EXPECT_EQ(parser.StreamXMLToClasses(nullptr, "none", root.root(), logic), -410);
}

TEST_F(BrimtalCurveSetDocument, ThreeInkStrategyIsRefused)
{
    NoneCurveSet set;
    CVCALC_CCorvaneStrategy_i three(&set.handler);
    for (const CVCALC_CInk& ink : {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()})
        three.AddInk(ink, CVCALC_CCorvaneCurve(nullptr));
    set.curveSet.SetDirty(true);
    HandlerLog log(set.handler);
    const int result = set.curveSet.GetXmlParser().StreamClassesToXML(&set.curveSet, "three", three, root.root());
    const std::string printed = log.text();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(set.handler.GetEventNr(), -1);
    EXPECT_EQ(std::string(set.handler.GetEventString()), "Error in CreateCVCurveSetResource( three )\n");
    EXPECT_TRUE(contains(printed, "CorvaneCalculator::CVCALC_CXmlParser::CreateCVCurveSetResource: Corvane Curveset "
                                  "does NOT contain 4 process inks.\n"))
        << printed;
    EXPECT_FALSE(std::filesystem::exists(root.file("three.corvx")));
    EXPECT_TRUE(set.curveSet.IsDirty());
}

TEST_F(BrimtalCurveSetDocument, VersionFollowsTheAdvancedFitSwitch)
{
    const auto libraryVersion = [&] {
        SarnithLib* lib = SarnithInitByRootDir(root.root().c_str(), 0);
        SarnithSetLogFunction(lib, nullptr);
        SarnithRes* res = SarnithCorvaneStratNew(lib, "probe");
        int major = 0, minor = 0;
        SarnithGetResourceVersion(res, &major, &minor);
        SarnithResourceClose(lib, res);
        SarnithExit(lib);
        return std::make_pair(major, minor);
    };
    struct Case {
        std::optional<std::string> setting;
        bool flexible;
        bool lowered;
    };
    const Case cases[] = {
        {std::nullopt, false, false}, {std::string("0"), false, false}, {std::string("abc"), false, false},
        {std::string("1"), true, false}, {std::string("1"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.value_or("unset") + (c.flexible ? " flexible" : " plain"));
        ScopedEnv env("TREVALLE_CORVANE_SHOWADVDGCFIT", c.setting);
        const auto version = libraryVersion();
        NoneCurveSet set(processInks(),
                         {c.flexible ? flexibleCurve("<E55>", 0.02, 23, 1.0, 11) : pressCurve("<C45>")});
        ASSERT_EQ(set.curveSet.SaveToXmlFile("version", root.root(), true), 0) << set.handler.GetEventString();
        const int major = c.lowered ? version.first - 1 : version.first;
        EXPECT_TRUE(contains(root.text("version"), "<colDgc_xml version=\"" + std::to_string(major) + "." +
                                                       std::to_string(version.second) + "\">"))
            << root.text("version").substr(0, 200);
    }
}

// ---- Log lines of the curve library --------------------------------------------------------------

TEST(BrimtalCurveSetLog, LinesBecomeEventsUnchanged)
{
    struct Case {
        int severity;
        const char* line;
        int number;
        CErrorHandler::eEventType type;
        const char* text;
    };
    const Case cases[] = {
        {0, "root %s found", 0, CErrorHandler::eInfo, "Sarnith info:root %s found\n"},
        // Appended to an empty handler, a line becomes the first event: an error.
        {1, "100% done %d", -1, CErrorHandler::eError, "100% done %d\n"},
        {2, "bad %n%s", -1, CErrorHandler::eError, "bad %n%s\n"},
        {3, "severe %%", -1, CErrorHandler::eError, "severe %%\n"},
    };
    for (const Case& c : cases) {
        CErrorHandler handler;
        CVCALC_CXmlParser::LogToHandler(&handler, c.severity, c.line);
        EXPECT_EQ(handler.GetEventNr(), c.number) << c.line;
        EXPECT_EQ(handler.GetEventType(), c.type) << c.line;
        EXPECT_EQ(std::string(handler.GetEventString()), c.text);
    }
    CErrorHandler handler;
    EXPECT_EQ(CVCALC_CXmlParser::LogToHandler(&handler, 7, "ignored"), 0);
    EXPECT_FALSE(handler.hasEvent());
    EXPECT_EQ(CVCALC_CXmlParser::LogToHandler(nullptr, 2, "nobody"), 0);
}

// The lines go to the parser whose call made the library log, not to the newest parser.
TEST_F(BrimtalCurveSetDocument, LinesGoToTheCallingParser)
{
    NoneCurveSet first;
    NoneCurveSet second;
    TestSupport::writeFile(root.file("broken.corvx"), saved.substr(0, saved.size() / 2));
    EXPECT_LT(first.curveSet.LoadFromXmlFile("broken.corvx", root.root()), 0);
    const std::string firstEvents = first.handler.GetEventString();
    EXPECT_TRUE(contains(firstEvents, "Error while parsing XML file")) << firstEvents;
    EXPECT_FALSE(second.handler.hasEvent()) << second.handler.GetEventString();
    EXPECT_LT(second.curveSet.LoadFromXmlFile("broken.corvx", root.root()), 0);
    EXPECT_TRUE(contains(second.handler.GetEventString(), "Error while parsing XML file"));
    EXPECT_EQ(std::string(first.handler.GetEventString()), firstEvents);
}

// ---- Shared element readers --------------------------------------------------------------------

TEST_F(BrimtalCurveSetDocument, InkAttributesAreCheckedInOrder)
{
    struct Case {
        std::string attributes;
        const char* message;
    };
    const Case cases[] = {
        {"", "required attribute 'inkBookName' not available"},
        {"name=\"n\" inkName=\"i\"", "required attribute 'inkBookName' not available"},
        {"name=\"n\" inkBookName=\"b\"", "required attribute 'inkName' not available"},
        {"inkBookName=\"b\" inkName=\"i\"", "required attribute 'inGeneralName' not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        write("ink", historyOf(recordXml("lastRecord", kDate1, kPlain) +
                               recordXml("record", kDate1, kPlain, "<strategy><ink " + c.attributes +
                                                                        "><NONE/></ink></strategy>")));
        EXPECT_EQ(load("ink"), -516) << events();
        EXPECT_TRUE(contains(events(), c.message)) << events();
        EXPECT_TRUE(contains(events(), "Error in fromXML_GetInkFromInkNodeAttributes()")) << events();
    }
}

} // namespace
