// The ".dgcx" file: the written document, validation by xmllint, read-back and refused documents.
#include "FilesTestSupport.h"

#include "dgc/DGC_TDGC.h"
#include "files/DgcFiles.h"

#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithDGC.h>

#include <TestSupport/Files.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace Sarnith;

std::string WriteXml(DGC_TDGC& curve)
{
    char* buffer = nullptr;
    const int size = WriteXML(curve, &buffer);
    std::string text = FilesTest::Bytes(buffer, size);
    std::free(buffer);
    return text;
}

std::unique_ptr<DGC_TDGC> ReadXml(const std::string& text, Sarnith_TResourceMgr* lib)
{
    return std::unique_ptr<DGC_TDGC>(ReadDgcFromBytes(text.data(), text.size(), lib));
}

int Xmllint(const std::string& path)
{
    return std::system(("xmllint --valid --noout --nonet '" + path + "' 2>/dev/null").c_str());
}

TEST(SarnithFilesXml, NewRecordDocument)
{
    DGC_TDGC curve;
    const std::string text = WriteXml(curve);
    EXPECT_EQ(text.compare(0, 39, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"), 0);
    EXPECT_EQ(text.compare(39, std::string(DgcxDoctype()).size(), DgcxDoctype()), 0);
    EXPECT_NE(text.find("GUIFlags=\"106,0,0,0,0,0,0,0\""), std::string::npos);
    EXPECT_NE(text.find("keep0=\"true\""), std::string::npos);
    EXPECT_NE(text.find("isReferenceUsed=\"false\""), std::string::npos);
    EXPECT_EQ(text.find("referenceDGC", 39 + std::string(DgcxDoctype()).size()), std::string::npos);
    EXPECT_NE(text.find("compensationValsFlag=\"derivedFormBezier\""), std::string::npos);
    EXPECT_NE(text.find("<value x=\"254\""), std::string::npos);
    EXPECT_EQ(text.find("<value x=\"255\""), std::string::npos);
    EXPECT_EQ(curve.NrOfCompensationValues, 255);
    EXPECT_NE(text.find("<dgcx version=\"1\">"), std::string::npos);
}

struct XmlCase {
    const char* what;
    int optimize, bump, external;
    const char* annotation;
    int leftType;
};

TEST(SarnithFilesXml, WrittenFilesValidateAndReadBackTable)
{
    const XmlCase cases[] = {
        {"new record", 0, 0, 0, "", 1},
        {"optimised with bump", 1, 1, 0, "Kurve f\xc3\xbcr Cyan & <Test>", 2},
        {"external table", 0, 0, 1, "", 1},
        {"long annotation", 0, 0, 0, nullptr, 1},
    };
    FilesTest::CurveRoot root;
    const std::string longText(600, 'w');
    for (const XmlCase& c : cases) {
        const double x[] = {10, 50, 90};
        const double y[] = {14.125, 61.0000001, 93.3};
        DGC_TDGC curve(x, y, 3, 0);
        curve.SetOptimize(c.optimize);
        curve.SetBumpLeft(c.bump);
        curve.SetLeftDerivativeValue(1.2345678901234);
        curve.SetLeftMeasuredType(c.leftType);
        curve.SetAnnotation(c.annotation ? c.annotation : longText.c_str());
        curve.GUIFlags[5] = 7;
        if (c.external) {
            const double values[] = {0, 12.5, 50.25, 80, 100};
            curve.SetCompensationValues(5, values);
        }
        const std::string text = WriteXml(curve);
        ASSERT_FALSE(text.empty()) << c.what;
        const std::string path = root.path(std::string("case.dgcx"));
        TestSupport::writeFile(path, text);
        EXPECT_EQ(Xmllint(path), 0) << c.what << "\n" << text.substr(0, 3000);

        auto read = ReadXml(text, root.lib());
        ASSERT_EQ(read->GetStatus(), 0) << c.what;
        EXPECT_EQ(read->VersionMajor, 1);
        EXPECT_EQ(read->VersionMinor, 0);
        EXPECT_EQ(read->MeasuredX, curve.MeasuredX) << c.what;
        EXPECT_EQ(read->MeasuredY, curve.MeasuredY) << c.what;
        EXPECT_EQ(read->Annotation, curve.Annotation) << c.what;
        EXPECT_EQ(read->Keep0, 64);
        EXPECT_EQ(read->Keep100, 32);
        EXPECT_EQ(read->LeftMeasuredType, c.leftType);
        EXPECT_EQ(read->Optimize, c.optimize);
        EXPECT_EQ(read->BumpLeft, c.bump);
        EXPECT_EQ(read->LeftDerivativeValue, c.bump ? curve.LeftDerivativeValue : 1.0);
        EXPECT_EQ(read->SmoothingFactor, curve.SmoothingFactor);
        EXPECT_EQ(read->MaxDensity, curve.MaxDensity);
        EXPECT_EQ(read->GUIFlags[5], 7);
        EXPECT_EQ(read->NrOfSegments, curve.NrOfSegments) << c.what;
        for (const _dgc_tcurve_segment *a = read->Segments, *b = curve.Segments; a && b;
             a = a->next, b = b->next) {
            EXPECT_EQ(a->a, b->a);
            EXPECT_EQ(a->d, b->d);
            EXPECT_EQ(a->Xe, b->Xe);
        }
        if (c.external) {
            EXPECT_EQ(read->CompensationValsFlag, externalData);
            EXPECT_EQ(read->NrOfCompensationValues, 5);
            EXPECT_EQ(read->CompensationValues, curve.CompensationValues);
        } else {
            EXPECT_TRUE(read->CompensationValues.empty());
            EXPECT_EQ(read->NrOfCompensationValues, 256);
        }
        // Written again, the read curve gives the same document (the bump values are read only
        // when the bump is on).
        if (!c.bump)
            read->LeftDerivativeValue = curve.LeftDerivativeValue;
        EXPECT_EQ(FilesTest::FirstDifference(WriteXml(*read), text), "equal") << c.what;
    }
}

TEST(SarnithFilesXml, RefusedDocumentsTable)
{
    FilesTest::CurveRoot root;
    DGC_TDGC curve;
    const std::string good = WriteXml(curve);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Refused {
        const char* what;
        std::string text;
        int status;
    } cases[] = {
        {"version 1.5", replaced("<dgcx version=\"1\">", "<dgcx version=\"1.5\">"), -55},
        {"no GUIFlags", replaced("GUIFlags=\"106,0,0,0,0,0,0,0\"", ""), -56},
        {"cut short", good.substr(0, good.size() / 2), -56},
        {"unknown element", replaced("<Polynoms>", "<Polynoms><extra/>"), -56},
        {"a DTD of its own that allows more",
         [&] {
             std::string text =
                 replaced("<!ELEMENT Polynoms (segment*)>", "<!ELEMENT Polynoms ANY><!ELEMENT extra EMPTY>");
             text.replace(text.find("<Polynoms>"), 10, "<Polynoms><extra/>");
             return text;
         }(),
         -56},
        {"external entity",
         replaced("<!DOCTYPE dgcx_xml [", "<!DOCTYPE dgcx_xml SYSTEM \"http://example.invalid/x.dtd\" ["), 0},
        {"no DTD at all", good.substr(0, 39) + good.substr(39 + std::string(DgcxDoctype()).size()), 0},
    };
    for (const Refused& c : cases) {
        FilesTest::LogLines log;
        root.lib()->ClearLastError();
        auto read = ReadXml(c.text, root.lib());
        EXPECT_EQ(read->GetStatus(), c.status) << c.what;
        if (c.status == -56) {
            EXPECT_TRUE(log.contains("Error while parsing XML file: ")) << c.what;
        }
        if (c.status < 0) {
            EXPECT_EQ(root.lib()->GetLastError(), c.status) << c.what;
        }
    }
    // A version of 1 is accepted, as the written files carry.
    EXPECT_EQ(ReadXml(good, root.lib())->GetStatus(), 0);
}

TEST(SarnithFilesXml, GUIFlagsDecideTheParameters)
{
    FilesTest::CurveRoot root;
    DGC_TDGC reference;
    char* buffer = nullptr;
    const int size = WriteBinary(reference, &buffer);
    TestSupport::writeFile(root.path("refdgc/base.dgc"), FilesTest::Bytes(buffer, size));
    std::free(buffer);

    DGC_TDGC curve;
    std::string text = WriteXml(curve);
    text.replace(text.find("106,0,0,0,0,0,0,0"), 17, "194,17,0,0,0,0,0,0");
    text.replace(text.find("isReferenceUsed=\"false\""), 23,
                 "isReferenceUsed=\"true\" referenceDGC=\"base\"");
    text.replace(text.find("leftBumpRange=\"10\""), 18, "leftBumpRange=\"22.5\"");
    auto read = ReadXml(text, root.lib());
    ASSERT_EQ(read->GetStatus(), 0);
    EXPECT_EQ(read->Reference, "base");
    EXPECT_NE(read->ReferenceResource, nullptr);
    EXPECT_EQ(read->Keep0, 64);
    EXPECT_EQ(read->Keep100, 0);
    EXPECT_EQ(read->LeftMeasuredType, 0);
    EXPECT_EQ(read->RightMeasuredType, 1);
    EXPECT_EQ(read->Optimize, 1);
    EXPECT_EQ(read->BumpLeft, 1);
    EXPECT_EQ(read->LeftBumpRange, 22.5);

    text.replace(text.find("referenceDGC=\"base\""), 19, "referenceDGC=\"gone\"");
    EXPECT_EQ(ReadXml(text, root.lib())->GetStatus(), -51);
}

// The text with the value of the attribute of the nth element of that tag (0 the first, -1 the
// last) replaced.
std::string WithAttribute(std::string text, const std::string& tag, int nth, const std::string& attribute,
                          const std::string& value)
{
    size_t at = nth < 0 ? text.rfind("<" + tag + " ") : 0;
    for (int i = 0; i <= nth; ++i)
        at = text.find("<" + tag + " ", at + 1);
    const size_t start = text.find(" " + attribute + "=\"", at) + attribute.size() + 3;
    text.replace(start, text.find('"', start) - start, value);
    return text;
}

// Every number of a ".dgcx" file passes the check of the setter that takes it: a text that is not
// one finite number refuses the file (-56, the line naming the file, the attribute and its text),
// a percentage beyond 0..100 is clamped as its setter clamps, an empty attribute reads 0. Opened
// as a user opens a curve, from a file a save of the library wrote and an editor changed.
TEST(SarnithFilesXml, NumbersPassTheirSettersChecksTable)
{
    FilesTest::CurveRoot root;
    Sarnith_TResourceMgr* lib = root.lib();
    SarnithRes* saved = SarnithDGCNew(lib, "measured.dgc");
    const double x[] = {20, 50, 80}, y[] = {28.5, 61.35, 88};
    ASSERT_EQ(SarnithDGCAddMeasuredValues(lib, saved, 3, x, y, 0), 0);
    SarnithDGCSetSaveFormat(saved, 1);
    ASSERT_EQ(SarnithDGCSaveAs(lib, saved, "measured.dgcx"), 0);
    SarnithResourceClose(lib, saved);
    const std::string good = TestSupport::readFile(root.path("measured.dgcx"));
    ASSERT_NE(good.find("y=\"61.35\""), std::string::npos) << good.substr(0, 4000);

    struct Case {
        const char* what;
        const char* tag;
        int nth; // which element of the tag
        const char* attribute;
        const char* text;
        const char* refusal; // the refusing line's text after the file name; null: opened
        double pairY = 61.35; // opened: y of the pair at 50 %
        double minimum = 0;   // opened: the minimum value
    } cases[] = {
        // The pair (50, 61.35) is the third of five: (0, 0) and (100, 100) stand around them.
        {"NaN", "value", 257, "y", "NaN", "attribute y of value 3 of MeasuredVals holds \"NaN\""},
        {"infinity", "value", 257, "y", "inf", "attribute y of value 3 of MeasuredVals holds \"inf\""},
        {"minus infinity", "value", 257, "y", "-INF", "attribute y of value 3 of MeasuredVals holds \"-INF\""},
        {"1e400", "value", 257, "y", "1e400", "attribute y of value 3 of MeasuredVals holds \"1e400\""},
        {"decimal comma", "value", 257, "y", "61,35", "attribute y of value 3 of MeasuredVals holds \"61,35\""},
        {"junk after the number", "value", 257, "y", "61.35abc",
         "attribute y of value 3 of MeasuredVals holds \"61.35abc\""},
        {"hexadecimal", "value", 257, "y", "0x3d", "attribute y of value 3 of MeasuredVals holds \"0x3d\""},
        {"two numbers", "value", 257, "y", "61.3.5", "attribute y of value 3 of MeasuredVals holds \"61.3.5\""},
        {"empty value reads 0", "value", 257, "y", "", nullptr, 0.0},
        {"exponent form", "value", 257, "y", "6.135e1", nullptr, 61.35},
        {"above 100 clamped", "value", 257, "y", "150", nullptr, 100.0},
        {"below 0 clamped", "value", 257, "y", "-5", nullptr, 0.0},
        {"smoothing NaN", "Parameters", 0, "smoothingFactor", "NaN",
         "attribute smoothingFactor of Parameters holds \"NaN\""},
        {"minimum 1e400", "Parameters", 0, "min", "1e400", "attribute min of Parameters holds \"1e400\""},
        {"minimum empty reads 0", "Parameters", 0, "min", "", nullptr},
        {"minimum 120 clamped", "Parameters", 0, "min", "120", nullptr, 61.35, 100.0},
        {"density with a comma", "Parameters", 0, "maxDensity", "2,1", "attribute maxDensity of Parameters holds \"2,1\""},
        {"segment coefficient", "segment", 1, "d", "inf", "attribute d of segment 2 of Polynoms holds \"inf\""},
        {"segment end", "segment", 0, "xe", "1e400", "attribute xe of segment 1 of Polynoms holds \"1e400\""},
        {"GUIFlags with a word", "Parameters", 0, "GUIFlags", "106,0,x,0,0,0,0,0",
         "attribute GUIFlags of Parameters holds \"106,0,x,0,0,0,0,0\""},
        {"version with junk", "dgcx", 0, "version", "1.0x", "attribute version of dgcx holds \"1.0x\""},
        // Finite, but too large to give a value near 100 %.
        {"a curve without values", "segment", -1, "a", "1e306", "the curve gives no value for "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::writeFile(root.path("case.dgcx"), WithAttribute(good, c.tag, c.nth, c.attribute, c.text));
        FilesTest::LogLines log;
        SarnithRes* res = SarnithDGCOpen(lib, "case.dgcx", 0);
        if (c.refusal) {
            EXPECT_EQ(res, nullptr);
            EXPECT_EQ(SarnithGetLastError(lib), -56);
            EXPECT_TRUE(log.contains("Error while parsing XML file: \"case.dgcx\": " + std::string(c.refusal)))
                << ::testing::PrintToString(log.lines());
            SarnithResourceClose(lib, res);
            continue;
        }
        ASSERT_NE(res, nullptr) << ::testing::PrintToString(log.lines());
        ASSERT_EQ(SarnithDGCGetNrOfMeasuredValues(lib, res), 5);
        double xs[5], ys[5];
        ASSERT_EQ(SarnithDGCGetMeasuredValues(lib, res, xs, ys, 0), 0);
        EXPECT_EQ(xs[2], 50.0);
        EXPECT_EQ(ys[2], c.pairY);
        double minimum = -1;
        ASSERT_EQ(SarnithDGCGetMinValue(lib, res, &minimum), 0);
        EXPECT_EQ(minimum, c.minimum);
        double value = -1;
        EXPECT_EQ(SarnithResourceGetCompensationValue(lib, res, 50, &value, "", "", "", -1, -1, 1), 0);
        EXPECT_TRUE(value >= 0 && value <= 100) << value;
        SarnithResourceClose(lib, res);
    }

    // A byte-order mark in front: not told apart as a DGC file, with the cause named.
    TestSupport::writeFile(root.path("case.dgcx"), "\xEF\xBB\xBF" + good);
    FilesTest::LogLines log;
    EXPECT_EQ(SarnithDGCOpen(lib, "case.dgcx", 0), nullptr);
    EXPECT_TRUE(log.contains("Unable to derive curve type from filename \"case.dgcx\""));
    EXPECT_TRUE(log.contains("The file \"case.dgcx\" starts with a UTF-8 byte-order mark"));
}

} // namespace
