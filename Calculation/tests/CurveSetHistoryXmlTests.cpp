// The history and strategy elements of the curve-set document, the sample attributes, a full
// round trip checked by xmllint, hostile documents and a failed save.
#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <regex>
#include <sys/resource.h>
#include <sys/stat.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>

#include <Brimtal/CVCALC_CColorSample.h>
#include <Marbolin/XmlLibrary.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>

#include "CVCALC_CXmlParser.h"
#include "CurveSetXmlSupport.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

class BrimtalCurveSetHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        NoneCurveSet base;
        ASSERT_EQ(base.curveSet.SaveToXmlFile("base", root.root(), true), 0) << base.handler.GetEventString();
        saved = root.text("base");
    }

    void write(const std::string& name, const std::string& body)
    {
        const std::string full = withTail(saved, body);
        const size_t prologueEnd = full.find("]>\n") + 3;
        TestSupport::writeFile(root.file(name + ".corvx"), relaxedPrologue(saved) + full.substr(prologueEnd));
    }
    int load(const std::string& name)
    {
        loaded = std::make_unique<NoneCurveSet>();
        HandlerLog log(loaded->handler);
        const int result = loaded->curveSet.LoadFromXmlFile(name + ".corvx", root.root());
        printed = log.text();
        return result;
    }
    std::string events() const { return loaded->handler.GetEventString(); }
    CVCALC_CHistory_i& history() { return loaded->curveSet.GetHistory(); }

    CurveRoot root;
    std::string saved;
    std::unique_ptr<NoneCurveSet> loaded;
    std::string printed;
};

std::string cyanStrategy(const std::string& curve)
{
    const CVCALC_CInk& cyan = CVCALC_CInk::CyanInk();
    return std::string("<strategy><ink name=\"") + cyan.GetInkGenName() + "\" inkBookName=\"" +
           cyan.GetInkBookName() + "\" inkName=\"" + cyan.GetInkName() + "\">" + curve + "</ink></strategy>";
}

std::string historyRecordXml(const char* tag, const std::string& dateTime, const std::string& attrs,
                      const std::string& strategy = cyanStrategy("<NONE/>"),
                      const std::string& actionDate = "")
{
    return std::string("<") + tag + " dateTime=\"" + dateTime + "\"><action dateTime=\"" +
           (actionDate.empty() ? dateTime : actionDate) + "\" " + attrs + "/>" + strategy + "</" + tag + ">";
}

std::string historyXml(const std::string& records)
{
    return "<history>" + records + "</history>";
}

const char* const kPlainAction = "type=\"CurveChanges\" graybalanceAim=\"NONE\" status=\"0\"";
const std::string kHistoryDate1 = "2023-11-14T22:13:20+0.000001";
const std::string kHistoryDate2 = "2023-11-14T22:13:21+0.000000";
const std::string kHistoryDate3 = "2023-11-14T22:13:22+0.000500";

long long idOf(const std::string& dateTime)
{
    return SetTIDFromDateTime(dateTime).count();
}

// ---- Records ---------------------------------------------------------------------------------------

TEST_F(BrimtalCurveSetHistory, RecordFieldsAndFailures)
{
    struct Case {
        const char* what;
        std::string attrs;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {"status 2 is completed", "type=\"Measurement\" graybalanceAim=\"HALF\" status=\"2\" calcParamsExtra=\"5\" "
                                  "setupVersion=\"d-7\" measVersion=\"d12\" userName=\"u &amp; v\" userInfo=\"&lt;i&gt;\"",
         0, nullptr},
        {"lower-case aim", "type=\"Setup\" graybalanceAim=\"half\" status=\"0\"", -802,
         "Invalid history record graybalance aim half"},
        {"unknown type", "type=\"setup\" graybalanceAim=\"NONE\" status=\"0\"", -801,
         "Invalid history record action type setup"},
        {"no type", "graybalanceAim=\"NONE\" status=\"0\"", -516, "required attribute 'action' not available"},
        {"no aim", "type=\"Setup\" status=\"0\"", -516, "required attribute 'grayBalanceAim' not available"},
        {"no status", "type=\"Setup\" graybalanceAim=\"FULL\"", -516, "required attribute 'status' not available"},
        {"status x", "type=\"Setup\" graybalanceAim=\"FULL\" status=\"x\"", -516, "'status'"},
        {"huge status", "type=\"Setup\" graybalanceAim=\"FULL\" status=\"99999999999\"", -516, "'status'"},
        {"huge extra", "type=\"Setup\" graybalanceAim=\"FULL\" status=\"0\" calcParamsExtra=\"4294967296\"", -516,
         "'calcParamsExtra'"},
        {"identifier without number", "type=\"Setup\" graybalanceAim=\"FULL\" status=\"0\" setupVersion=\"dx\"", -516,
         "'setupVersion'"},
        {"huge identifier", "type=\"Setup\" graybalanceAim=\"FULL\" status=\"0\" measVersion=\"d99999999999999999999\"",
         -516, "'measVersion'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("record", historyXml(historyRecordXml("lastRecord", kHistoryDate1, c.attrs) + historyRecordXml("record", kHistoryDate1, c.attrs)));
        EXPECT_EQ(load("record"), c.result) << events();
        if (c.message) {
            EXPECT_TRUE(contains(events(), c.message)) << events();
            EXPECT_TRUE(contains(events(), "Error in fromXML_HistoryRecord()")) << events();
            EXPECT_EQ(history().GetNumRecords(), 0u);
            continue;
        }
        ASSERT_EQ(history().GetNumRecords(), 1u);
        const CVCALC_CHistory_element* record = history().GetRecord(0u);
        EXPECT_EQ(record->GetID().count(), idOf(kHistoryDate1));
        EXPECT_EQ(record->GetActionType(), 2);
        EXPECT_TRUE(record->IsCompleted());
        EXPECT_EQ(record->GetSetupID().count(), -7);
        EXPECT_EQ(record->GetMeasurementID().count(), 12);
        EXPECT_EQ(record->GetCalcOptions(), CVCALC_CCVCalcOptions(eGreyBalanceAimHalf, 5));
        std::string name, info;
        record->GetUserInfo(name, info);
        EXPECT_EQ(name, "u & v");
        EXPECT_EQ(info, "<i>");
        EXPECT_TRUE(history().IsActiveRecord(*record));
    }
}

TEST_F(BrimtalCurveSetHistory, MissingDateTimes)
{
    write("dates", historyXml("<record><action " + std::string(kPlainAction) + " dateTime=\"" + kHistoryDate1 + "\"/></record>"));
    EXPECT_EQ(load("dates"), -516);
    EXPECT_TRUE(contains(events(), "required attribute 'datTime' not available")) << events();
    write("dates", historyXml("<record dateTime=\"" + kHistoryDate1 + "\"><action " + kPlainAction + "/></record>"));
    EXPECT_EQ(load("dates"), -516);
    EXPECT_TRUE(contains(events(), "required attribute 'dateTime' not available")) << events();
}

TEST_F(BrimtalCurveSetHistory, IdentifiersAndActiveRecord)
{
    struct Case {
        const char* what;
        std::string records;
        std::vector<long long> ids;
        long long active;
        bool invalidActiveLine;
    };
    const Case cases[] = {
        {"the action's date wins", historyRecordXml("lastRecord", kHistoryDate1, kPlainAction, "", kHistoryDate2) +
                                       historyRecordXml("record", kHistoryDate1, kPlainAction, "", kHistoryDate2),
         {idOf(kHistoryDate2)}, idOf(kHistoryDate2), false},
        {"duplicates renumbered", historyRecordXml("lastRecord", kHistoryDate1, kPlainAction) + historyRecordXml("record", kHistoryDate1, kPlainAction) +
                                      historyRecordXml("record", kHistoryDate1, kPlainAction) + historyRecordXml("record", kHistoryDate2, kPlainAction),
         {idOf(kHistoryDate1), idOf(kHistoryDate1) + 1, idOf(kHistoryDate2)}, idOf(kHistoryDate1) + 1, false},
        {"last record of unknown identifier", historyRecordXml("lastRecord", kHistoryDate3, kPlainAction) +
                                                  historyRecordXml("record", kHistoryDate2, kPlainAction) + historyRecordXml("record", kHistoryDate1, kPlainAction),
         {idOf(kHistoryDate1), idOf(kHistoryDate2)}, idOf(kHistoryDate1), true},
        {"no last record", historyRecordXml("record", kHistoryDate1, kPlainAction) + historyRecordXml("record", kHistoryDate2, kPlainAction),
         {idOf(kHistoryDate1), idOf(kHistoryDate2)}, idOf(kHistoryDate2), true},
        {"the last of two lastRecords wins", historyRecordXml("lastRecord", kHistoryDate2, kPlainAction) +
                                                 historyRecordXml("lastRecord", kHistoryDate1, kPlainAction) +
                                                 historyRecordXml("record", kHistoryDate1, kPlainAction) + historyRecordXml("record", kHistoryDate2, kPlainAction),
         {idOf(kHistoryDate1), idOf(kHistoryDate2)}, idOf(kHistoryDate1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("ids", historyXml(c.records));
        EXPECT_EQ(load("ids"), 0) << events();
        std::vector<long long> ids;
        for (unsigned int i = 0; i < history().GetNumRecords(); ++i)
            ids.push_back(history().GetRecord(i)->GetID().count());
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(history().GetActiveRecord().GetID().count(), c.active);
        EXPECT_EQ(contains(printed, "Active History record in the curveset has an invalid history record ID"),
                  c.invalidActiveLine)
            << printed;
    }
    write("ids", historyXml(historyRecordXml("lastRecord", kHistoryDate1, kPlainAction) + historyRecordXml("record", kHistoryDate1, kPlainAction) +
                         historyRecordXml("record", kHistoryDate1, kPlainAction)));
    load("ids");
    EXPECT_TRUE(contains(printed, "Curveset contains none-unique history record ID's" + kHistoryDate1 + "\n")) << printed;
}

TEST_F(BrimtalCurveSetHistory, NoHistory)
{
    // Without setups and measurements a missing history is what a save of an empty history gives.
    write("none", "");
    EXPECT_EQ(load("none"), 0) << events();
    // With a setup it is a warning (the setup itself is read by the setup reader).
    write("none", "<setup setupVersion=\"d5\" logic=\"NONE\"/>");
    load("none");
    EXPECT_TRUE(contains(events(), "WARNING: No history found in CV CurveSet()")) << events();
    EXPECT_EQ(history().GetNumRecords(), 0u);
}

// ---- Strategy elements -------------------------------------------------------------------------------

TEST_F(BrimtalCurveSetHistory, StrategyElements)
{
    const CVCALC_CInk& cyan = CVCALC_CInk::CyanInk();
    struct Case {
        const char* what;
        std::string strategy;
        int result;
        const char* message;
        std::string cyanCurve; // short name, "" linear
    };
    const Case cases[] = {
        {"linear curve", cyanStrategy("<NONE/>"), 0, nullptr, ""},
        {"plain press curve",
         cyanStrategy("<CVCurve series=\"C\" midpoint=\"45\" minimum=\"0.0300000\" maximum=\"0.9700000\"/>"), 0,
         nullptr, "<C45>0.0300000|0.9700000"},
        {"flexible curve without its parameters",
         cyanStrategy("<CVCurveAdv series=\"E\" midpoint=\"55\" minimum=\"0\" maximum=\"1\"/>"), 0, nullptr, "adv"},
        {"midpoint x", cyanStrategy("<CVCurve series=\"C\" midpoint=\"x\" minimum=\"0\" maximum=\"1\"/>"), -516,
         "'midpoint'", ""},
        {"minimum out of range", cyanStrategy("<CVCurve series=\"C\" midpoint=\"45\" minimum=\"1e400\" maximum=\"1\"/>"),
         -516, "'minimum'", ""},
        {"huge shape", cyanStrategy("<CVCurveAdv series=\"E\" midpoint=\"55\" minimum=\"0\" maximum=\"1\" "
                                    "shapeHL=\"99999999999\"/>"),
         -516, "'shapeHL'", ""},
        {"no series", cyanStrategy("<CVCurve midpoint=\"45\" minimum=\"0\" maximum=\"1\"/>"), -516,
         "required attribute 'series' not available", ""},
        {"no maximum", cyanStrategy("<CVCurve series=\"C\" midpoint=\"45\" minimum=\"0\"/>"), -516,
         "required attribute 'maximum' not available", ""},
        {"invalid parameters", cyanStrategy("<CVCurve series=\"I\" midpoint=\"45\" minimum=\"0\" maximum=\"1\"/>"),
         -704, "in loading CV Parameters from ink node", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("strategy", historyXml(historyRecordXml("lastRecord", kHistoryDate1, kPlainAction, c.strategy) +
                                  historyRecordXml("record", kHistoryDate1, kPlainAction, c.strategy)));
        EXPECT_EQ(load("strategy"), c.result) << events();
        if (c.message) {
            EXPECT_TRUE(contains(events(), c.message)) << events();
            EXPECT_TRUE(contains(events(), "Error in fromXML_StreamXMLtoCorvaneStrategy()")) << events();
            continue;
        }
        ASSERT_EQ(history().GetNumRecords(), 1u);
        const CVCALC_CCorvaneStrategy& strategy = history().GetRecord(0u)->GetCorvaneStrategy();
        EXPECT_EQ(strategy.GetInks(), std::vector<CVCALC_CInk>{cyan});
        const CVCALC_CCorvaneCurve& curve = strategy.GetCorvaneCurve(cyan);
        if (c.cyanCurve.empty()) {
            EXPECT_TRUE(curve.IsLinear());
        } else if (c.cyanCurve == "adv") {
            double keep0 = -1, keep100 = -1;
            int highlight = -1, shadow = -1;
            curve.GetCVAdvancedParameters(keep0, highlight, keep100, shadow);
            EXPECT_EQ(keep0, 0.0);
            EXPECT_EQ(highlight, 0);
            EXPECT_EQ(keep100, 0.0);
            EXPECT_EQ(shadow, 0);
            EXPECT_EQ(curve.GetCVFamily(), 'E');
        } else {
            EXPECT_EQ(curve.toShortName(), c.cyanCurve);
        }
    }
}

TEST_F(BrimtalCurveSetHistory, NoneStrategyGetsTheCurveSetInks)
{
    const std::string none = "<strategy><NONE/></strategy>";
    write("none", historyXml(historyRecordXml("lastRecord", kHistoryDate1, kPlainAction, none) + historyRecordXml("record", kHistoryDate1, kPlainAction, none)));
    EXPECT_EQ(load("none"), 7) << events();
    EXPECT_TRUE(contains(events(), "WARING! found a Corvane strategy with no ink nodes.")) << events();
    EXPECT_TRUE(loaded->curveSet.IsDirty()); // a load with warnings stays modified
    std::vector<CVCALC_CInk> expected = processInks();
    expected.push_back(CVCALC_CInk::OtherInks());
    const CVCALC_CCorvaneStrategy& strategy = history().GetRecord(0u)->GetCorvaneStrategy();
    EXPECT_EQ(strategy.GetInks().size(), expected.size());
    for (const CVCALC_CInk& ink : expected) {
        EXPECT_TRUE(strategy.HasInk(ink)) << ink.toString();
        EXPECT_TRUE(strategy.GetCorvaneCurve(ink).IsLinear());
    }
}

// ---- Sample attributes ---------------------------------------------------------------------------

class BrimtalCurveSetSamples : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Marbolin::StartXmlLibrary()); }

    BrimtalCurveSetSamples() : parser(&handler)
    {
        xercesc::DOMImplementation* implementation =
            xercesc::DOMImplementationRegistry::getDOMImplementation(u"Core");
        document = implementation->createDocument(nullptr, u"root", nullptr);
    }
    ~BrimtalCurveSetSamples() override { document->release(); }

    xercesc::DOMElement* element(const std::vector<std::pair<const char*, const char*>>& attributes)
    {
        xercesc::DOMElement* e = document->createElement(u"sample");
        for (const auto& a : attributes)
            CVCALC_CXmlParser::SetAttribute(e, a.first, a.second);
        return e;
    }

    CErrorHandler handler;
    CVCALC_CXmlParser parser;
    xercesc::DOMDocument* document;
};

TEST_F(BrimtalCurveSetSamples, ReadSampleTable)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> attributes;
        int result;
        const char* message;
        double densities[4];
        int index;
        bool filter;
    };
    const Case cases[] = {
        {"four densities", {{"Lab", "50 20 -30"}, {"XYZ", "1 2 3"}, {"Density", "[0.1|0.2|0.3|0.4]"}}, 0, nullptr,
         {0.1, 0.2, 0.3, 0.4}, -1, false},
        {"three densities", {{"Lab", "50 20 -30"}, {"Density", "[0.1|0.2|0.3]"}}, -516,
         "File corrupt - Not all densities (RGBK) parsed", {}, 0, false},
        {"filtered single density", {{"Lab", "50 20 -30"}, {"Density", "0.5"}, {"DensityFilter", "[R](Status T)"}}, 0,
         nullptr, {0.5, -1, -1, -1}, 0, true},
        {"X filter", {{"Lab", "50 20 -30"}, {"Density", "0.5"}, {"DensityFilter", "[Y]x"}}, 0, nullptr,
         {-1, 0.5, -1, -1}, 1, false},
        {"single density is K", {{"Lab", "50 20 -30"}, {"Density", "0.5"}}, 0, nullptr, {-1, -1, -1, 0.5}, 3, false},
        {"three-character filter ignored", {{"Lab", "50 20 -30"}, {"Density", "0.5"}, {"DensityFilter", "[R]"}}, 0,
         nullptr, {-1, -1, -1, 0.5}, 3, false},
        {"no Lab", {{"XYZ", "1 2 3"}}, -516, "Required attribute 'Lab' not available", {}, 0, false},
        {"short XYZ", {{"Lab", "50 20 -30"}, {"XYZ", "1 2"}}, -516, "invalid XYZ value 1 2", {}, 0, false},
        {"density x", {{"Lab", "50 20 -30"}, {"Density", "x"}}, -516, "'Density'", {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handler.ClearEvent();
        CVCALC_CColorSample sample;
        EXPECT_EQ(parser.ReadSample(3, element(c.attributes), "Lab", "XYZ", "Density", sample), c.result);
        if (c.message) {
            EXPECT_TRUE(contains(handler.GetEventString(), c.message)) << handler.GetEventString();
            continue;
        }
        EXPECT_DOUBLE_EQ(sample.getLab().L, 50.0);
        EXPECT_DOUBLE_EQ(sample.getLab().b, -30.0);
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(sample.getDensity(i), c.densities[i]) << i;
        EXPECT_EQ(sample.getDensityFilterIndex(), c.index);
        EXPECT_EQ(sample.hasSpectralData(), c.filter);
    }
}

TEST_F(BrimtalCurveSetSamples, MissingXYZComesFromLab)
{
    // CIE L*a*b* to XYZ with the white 96.422, 100, 82.52, worked out with Python.
    struct Case {
        const char* lab;
        double x, y, z;
    };
    const Case cases[] = {
        {"50 20 -30", 21.774803245828537, 18.418651851244416, 30.66785516400837},
        {"5 0 0", 0.5337229898724836, 0.553528229939727, 0.4567714953462627},
    };
    for (const Case& c : cases) {
        CVCALC_CColorSample sample;
        ASSERT_EQ(parser.ReadSample(3, element({{"Lab", c.lab}}), "Lab", "XYZ", "Density", sample), 0);
        EXPECT_NEAR(sample.getXYZ()[0], c.x, 1e-9) << c.lab;
        EXPECT_NEAR(sample.getXYZ()[1], c.y, 1e-9) << c.lab;
        EXPECT_NEAR(sample.getXYZ()[2], c.z, 1e-9) << c.lab;
    }
}

TEST(BrimtalCurveSetXmlText, ShortRealsAndNumbers)
{
    EXPECT_EQ(CVCALC_CXmlParser::FormatShortReal(0.5), "0.5");
    EXPECT_EQ(CVCALC_CXmlParser::FormatShortReal(2.0), "2");
    EXPECT_EQ(CVCALC_CXmlParser::FormatShortReal(0.0), "0");
    EXPECT_EQ(CVCALC_CXmlParser::FormatShortReal(-12.25), "-12.25");
    double d = 0;
    // One number and nothing else but blanks, as the setters take it.
    EXPECT_TRUE(CVCALC_CXmlParser::ParseReal("  1.5 ", d));
    EXPECT_EQ(d, 1.5);
    for (const char* bad : {"", "x", "nan", "inf", "1e400", " -", "  1.5abc", "1,5", "0x1p3"})
        EXPECT_FALSE(CVCALC_CXmlParser::ParseReal(bad, d)) << bad;
    int i = 0;
    EXPECT_TRUE(CVCALC_CXmlParser::ParseInt(" -2147483648", i));
    EXPECT_EQ(i, -2147483648);
    EXPECT_TRUE(CVCALC_CXmlParser::ParseInt("+12 ", i));
    EXPECT_EQ(i, 12);
    for (const char* bad : {"2147483648", "", "x1", "- 1", "+12x", "45.5"})
        EXPECT_FALSE(CVCALC_CXmlParser::ParseInt(bad, i)) << bad;
    long long l = 0;
    EXPECT_TRUE(CVCALC_CXmlParser::ParseInt64("9223372036854775807", l));
    EXPECT_EQ(l, 9223372036854775807LL);
    EXPECT_FALSE(CVCALC_CXmlParser::ParseInt64("9223372036854775808", l));
    // Whole texts, far beyond 256 units, survive both conversions.
    const std::string longText = std::string(600, 'x') + "\xC3\xA9\xF0\x9F\x98\x80";
    EXPECT_EQ(CVCALC_CXmlParser::ToUTF8Text(CVCALC_CXmlParser::ToUTF16Text(longText).c_str()), longText);
    EXPECT_TRUE(CVCALC_CXmlParser::ToUTF16Text("\xC3").empty());
}

// ---- Round trip ------------------------------------------------------------------------------------

// A 300-character annotation of non-ASCII text with markup characters.
std::string annotation()
{
    const std::string piece = "Grüße & <Kurven> \"Zylinder\" 'x' — ñ ";
    std::string text;
    size_t characters = 0;
    while (characters < 300) {
        for (size_t i = 0; i < piece.size() && characters < 300;) {
            const unsigned char c = static_cast<unsigned char>(piece[i]);
            const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            text += piece.substr(i, length);
            i += length;
            ++characters;
        }
    }
    return text;
}

std::vector<CVCALC_CCorvaneCurve> curvesFor(size_t count, int shift)
{
    std::vector<CVCALC_CCorvaneCurve> curves;
    const char* names[] = {"<D50>0.03|0.97", "<C45>", "<F60>0.01|0.99"};
    for (size_t i = 0; i < count; ++i) {
        const size_t kind = (i + shift) % 4;
        if (kind == 0)
            curves.emplace_back(nullptr);
        else if (kind == 3)
            curves.push_back(flexibleCurve("<E55>", 0.02, 23, 1.0, 11));
        else
            curves.push_back(pressCurve(names[(i + shift) % 3]));
    }
    return curves;
}

struct RoundTripSet : NoneCurveSet {
    RoundTripSet() : NoneCurveSet(sixteenInks(), curvesFor(16, 0))
    {
        CVCALC_CCurveSetInfo& info = curveSet.GetCurveSetInfoForChange();
        info.mAnnotation = annotation();
        info.mTagNames = {"Presse", "Kunde & Co", "leer"};
        info.mTagValues = {"Müller <7>", "\"A\"", ""};
        const CVCALC_CCorvaneStrategy_i base = curveSet.GetCorvaneStrategy();
        for (int i = 0; i < 50; ++i) {
            CVCALC_CHistory_element_i r = record(1700000000000000LL + i * 1000003LL, i % 3 == 0);
            r.SetCorvaneStrategy(CVCALC_CCorvaneStrategy(CVCALC_CCorvaneStrategy_i(&handler, sixteenInks(),
                                                                                   curvesFor(16, i))));
            r.SetCalcOptions(CVCALC_CCVCalcOptions(static_cast<EGreyBalanceAim>(i % 3), i % 2 ? 0 : 3));
            if (i % 5 == 0)
                r.SetUserInfo("Bediener " + std::to_string(i), "Änderung & <Prüfung>");
            addRecord(r);
        }
        curveSet.GetHistory().GetActiveRecord_i() =
            static_cast<const CVCALC_CHistory_element_i&>(*curveSet.GetHistory().GetRecord(37u));
    }
};

void expectSameCurveSet(const CVCALC_CCVCurveSet_i& a, const CVCALC_CCVCurveSet_i& b)
{
    EXPECT_EQ(a.GetCurveSetInfo().mCreationDate, b.GetCurveSetInfo().mCreationDate);
    EXPECT_EQ(a.GetCurveSetInfo().mAnnotation, b.GetCurveSetInfo().mAnnotation);
    EXPECT_EQ(a.GetCurveSetInfo().mTagNames, b.GetCurveSetInfo().mTagNames);
    EXPECT_EQ(a.GetCurveSetInfo().mTagValues, b.GetCurveSetInfo().mTagValues);
    EXPECT_EQ(CVCALC_CCorvaneStrategy(a.GetCorvaneStrategy()), CVCALC_CCorvaneStrategy(b.GetCorvaneStrategy()));
    ASSERT_EQ(a.GetHistory().GetNumRecords(), b.GetHistory().GetNumRecords());
    for (unsigned int i = 0; i < a.GetHistory().GetNumRecords(); ++i) {
        const auto& ra = static_cast<const CVCALC_CHistory_element_i&>(*a.GetHistory().GetRecord(i));
        const CVCALC_CHistory_element& rb = *b.GetHistory().GetRecord(i);
        EXPECT_TRUE(ra.IsEqual(rb)) << i << ra.toString(1, "a") << rb.toString(1, "b");
        std::string na, ia, nb, ib;
        ra.GetUserInfo(na, ia);
        rb.GetUserInfo(nb, ib);
        EXPECT_EQ(na, nb);
        EXPECT_EQ(ia, ib);
    }
    EXPECT_TRUE(static_cast<const CVCALC_CHistory_element_i&>(a.GetHistory().GetActiveRecord())
                    .IsEqual(b.GetHistory().GetActiveRecord()));
}

TEST(BrimtalCurveSetRoundTrip, SavesValidatesLoadsAndSavesTheSameBytes)
{
    CurveRoot root;
    RoundTripSet original;
    ASSERT_EQ(original.curveSet.SaveToXmlFile("first", root.root(), false), 0) << original.handler.GetEventString();
    EXPECT_FALSE(original.curveSet.IsDirty());
    std::string lint;
    EXPECT_TRUE(xmllintValid(root.file("first.corvx"), &lint)) << lint;
    const std::string first = root.text("first");
    // The ink element carries the generic name, the ink book and the ink name (the serializer
    // writes attributes in name order).
    const std::string historyText = first.substr(first.find("<history"));
    EXPECT_TRUE(contains(historyText, "<ink inkBookName=\"process\" inkName=\"cyan\" name=\"cyan\">"))
        << historyText.substr(0, 1200);
    EXPECT_TRUE(contains(historyText, "<ink inkBookName=\"PANTONE+ Solid Coated\" inkName=\"PANTONE 191 C\" "
                                      "name=\"PANTONE 191 C\">"));
    EXPECT_TRUE(contains(first, "Grüße &amp; &lt;Kurven&gt;")) << first.substr(0, 3000);
    // Linear curves are NONE children; identifiers of -1 are left out.
    EXPECT_TRUE(std::regex_search(historyText, std::regex("name=\"black\">\\s*<NONE/>\\s*</ink>")));
    EXPECT_FALSE(contains(first, "setupVersion=") || contains(first, "measVersion="));

    NoneCurveSet loaded;
    ASSERT_EQ(loaded.curveSet.LoadFromXmlFile("first.corvx", root.root()), 0) << loaded.handler.GetEventString();
    EXPECT_FALSE(loaded.curveSet.IsDirty());
    EXPECT_EQ(loaded.curveSet.GetCurveSetInfo().mAnnotation, annotation());
    expectSameCurveSet(original.curveSet, loaded.curveSet);

    ASSERT_EQ(loaded.curveSet.SaveToXmlFile("second", root.root(), true), 0) << loaded.handler.GetEventString();
    EXPECT_EQ(withoutModificationDate(root.text("second")), withoutModificationDate(first));

    // The same bytes under a locale with a decimal comma.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        ASSERT_EQ(loaded.curveSet.SaveToXmlFile("third", root.root(), true), 0);
        NoneCurveSet again;
        EXPECT_EQ(again.curveSet.LoadFromXmlFile("third.corvx", root.root()), 0) << again.handler.GetEventString();
        std::setlocale(LC_ALL, previous.c_str());
        EXPECT_EQ(withoutModificationDate(root.text("third")), withoutModificationDate(first));
        expectSameCurveSet(original.curveSet, again.curveSet);
    }
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(BrimtalCurveSetRoundTrip, InvalidCurveFailsTheSaveAndKeepsTheOldFile)
{
    CurveRoot root;
    NoneCurveSet set;
    set.addRecord(set.record(1700000000000000LL, false));
    ASSERT_EQ(set.curveSet.SaveToXmlFile("kept", root.root(), true), 0) << set.handler.GetEventString();
    const std::string old = root.text("kept");
    CVCALC_CHistory_element_i bad = set.record(1700000000000100LL, false);
    CVCALC_CCorvaneCurve invalid(nullptr);
    invalid.SetCorvaneParameters("<I50>");
    bad.SetCorvaneStrategy(
        CVCALC_CCorvaneStrategy(CVCALC_CCorvaneStrategy_i(&set.handler, processInks(), {invalid})));
    set.addRecord(bad);
    HandlerLog log(set.handler);
    EXPECT_LT(set.curveSet.SaveToXmlFile("kept", root.root(), true), 0);
    const std::string printed = log.text();
    EXPECT_TRUE(contains(printed, "Parameters are invalid")) << printed;
    EXPECT_TRUE(contains(set.handler.GetEventString(), "Error in toXML_StreamHistoryToXML( kept )"))
        << set.handler.GetEventString();
    EXPECT_TRUE(set.curveSet.IsDirty());
    EXPECT_EQ(root.text("kept"), old);
}

// A strategy without inks is one NONE child and reads back as the curve set's inks, linear.
TEST(BrimtalCurveSetRoundTrip, EmptyStrategyIsWrittenAsNone)
{
    CurveRoot root;
    NoneCurveSet set;
    CVCALC_CHistory_element_i r = set.record(1700000000000000LL, false);
    r.SetCorvaneStrategy(CVCALC_CCorvaneStrategy(&set.handler));
    set.addRecord(r);
    set.curveSet.GetHistory().GetActiveRecord_i() = r;
    ASSERT_EQ(set.curveSet.SaveToXmlFile("empty", root.root(), true), 0) << set.handler.GetEventString();
    EXPECT_TRUE(xmllintValid(root.file("empty.corvx")));
    EXPECT_TRUE(std::regex_search(root.text("empty"), std::regex("<record [^>]*>\\s*<action [^>]*/>\\s*<strategy>"
                                                                 "\\s*<NONE/>\\s*</strategy>")))
        << root.text("empty");
    NoneCurveSet loaded;
    EXPECT_EQ(loaded.curveSet.LoadFromXmlFile("empty.corvx", root.root()), 7) << loaded.handler.GetEventString();
    const CVCALC_CCorvaneStrategy& strategy = loaded.curveSet.GetHistory().GetRecord(0u)->GetCorvaneStrategy();
    EXPECT_EQ(strategy.GetInks().size(), processInks().size() + 1);
    EXPECT_TRUE(strategy.HasInk(CVCALC_CInk::OtherInks()));
}

// Setup and measurement records whose objects are not filed fail the save before anything is written.
TEST(BrimtalCurveSetRoundTrip, RecordsWithoutTheirObjects)
{
    struct Case {
        int action;
        int result;
        const char* message;
        const char* context;
    };
    const Case cases[] = {
        {CVCALC_CHistory_element_i::eSetup, -515, "Setup Handle Empty", "Error in toXML_StreamSetupVersionToXML( lost )"},
        {CVCALC_CHistory_element_i::eMeasurement, -407, "No Measurement Handle",
         "Error in toXML_StreamMeasurementVersionToXML( lost )"},
    };
    for (const Case& c : cases) {
        CurveRoot root;
        NoneCurveSet set;
        CVCALC_CHistory_element_i r = set.record(1700000000000000LL, false);
        r.SetActionType(c.action);
        r.SetSetupID(CVCALC_TimeStamp(5));
        r.SetMeasurementID(CVCALC_TimeStamp(6));
        set.addRecord(r);
        EXPECT_EQ(set.curveSet.SaveToXmlFile("lost", root.root(), true), c.result);
        EXPECT_TRUE(contains(set.handler.GetEventString(), c.message)) << set.handler.GetEventString();
        EXPECT_TRUE(contains(set.handler.GetEventString(), c.context)) << set.handler.GetEventString();
        EXPECT_FALSE(std::filesystem::exists(root.file("lost.corvx")));
        EXPECT_TRUE(set.curveSet.IsDirty());
    }
}

// A record naming a setup the document would not hold gives a file its document type rejects.
TEST(BrimtalCurveSetRoundTrip, UnresolvedReferenceFailsTheSave)
{
    CurveRoot root;
    NoneCurveSet set;
    CVCALC_CHistory_element_i r = set.record(1700000000000000LL, false);
    r.SetSetupID(CVCALC_TimeStamp(5));
    set.addRecord(r);
    testing::internal::CaptureStdout();
    EXPECT_EQ(set.curveSet.SaveToXmlFile("dangling", root.root(), true), -515);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(contains(set.handler.GetEventString(), "refers to setup d5, which is not stored"))
        << set.handler.GetEventString();
    EXPECT_TRUE(contains(set.handler.GetEventString(), "Error in toXML_StreamHistoryToXML( dangling )"));
    EXPECT_FALSE(std::filesystem::exists(root.file("dangling.corvx")));
    EXPECT_TRUE(set.curveSet.IsDirty());
}

// ---- Hostile documents ---------------------------------------------------------------------------

TEST_F(BrimtalCurveSetHistory, HostileDocumentsGiveErrors)
{
    TestSupport::writeFile(root.file("secret.txt"), "SECRET-MARKER");
    const std::string secret = root.file("secret.txt").string();
    const size_t prologueEnd = saved.find("]>\n");
    const std::string body = saved.substr(prologueEnd + 3);
    const std::string declaration = saved.substr(0, saved.find("<!DOCTYPE"));
    struct Case {
        const char* what;
        std::string text;
    };
    std::string withEntity = saved.substr(0, prologueEnd) + "<!ENTITY x SYSTEM \"file://" + secret + "\">\n]>\n" + body;
    const size_t at = withEntity.find("<annotation>");
    withEntity.insert(at + std::string("<annotation>").size(), "&x;");
    const Case cases[] = {
        {"external entity", withEntity},
        {"external DTD", declaration + "<!DOCTYPE colDgc_xml SYSTEM \"file://" + secret + "\">\n" + body},
        {"network DTD", declaration + "<!DOCTYPE colDgc_xml SYSTEM \"http://192.0.2.1/x.dtd\">\n" + body},
        {"truncated", saved.substr(0, saved.size() * 2 / 3)},
        {"empty", ""},
        {"not XML", "\x01\x02garbage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::writeFile(root.file("hostile.corvx"), c.text);
        EXPECT_LT(load("hostile"), 0) << events();
        EXPECT_TRUE(loaded->handler.hasError());
        EXPECT_FALSE(contains(events(), "SECRET-MARKER"));
        EXPECT_FALSE(contains(loaded->curveSet.GetCurveSetInfo().mAnnotation, "SECRET"));
    }
}

// ---- Failed save -----------------------------------------------------------------------------------

// A save into a folder that cannot take the new file. Tests may run as root, whom a read-only
// folder does not stop: the child also may not write files beyond 64 bytes.
TEST(BrimtalCurveSetRoundTrip, FailedSaveKeepsOldFileAndModifiedMark)
{
    CurveRoot root;
    NoneCurveSet set;
    set.addRecord(set.record(1700000000000000LL, true));
    ASSERT_EQ(set.curveSet.SaveToXmlFile("locked", root.root(), true), 0) << set.handler.GetEventString();
    const std::string old = root.text("locked");
    set.curveSet.GetCurveSetInfoForChange().mAnnotation = "changed";
    ASSERT_EQ(chmod(root.root().c_str(), 0555), 0);
    TestSupport::ChildProcess child = TestSupport::ChildProcess::fork([&](int) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64, 64};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        const int result = set.curveSet.SaveToXmlFile("locked", root.root(), false);
        if (result >= 0)
            return 4;
        if (!set.curveSet.IsDirty() || !set.handler.hasError())
            return 5;
        if (!contains(set.handler.GetEventString(), "Error in SaveCVCurveSetResource( locked )"))
            return 6;
        return 0;
    });
    const TestSupport::ChildExit result = child.wait();
    chmod(root.root().c_str(), 0755);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(root.text("locked"), old);
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root.root()))
        entries += entry.path().filename() != "refdgc" ? 1 : 0;
    EXPECT_EQ(entries, 1u) << "a temporary file was left";
}

} // namespace
