// Reading a ".dgcx" file into a DGC record, validated against the library's own DTD.
#include "files/DgcFiles.h"

#include "FileNumber.h"
#include "Log.h"
#include "XmlDom.h"
#include "XmlInit.h"
#include "XmlParser.h"
#include "dgc/DGC_TDGC.h"
#include "dgc/DgcConstants.h"

#include <Sarnith/ResourceMgr.h>

#include <NumberText/NumberText.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstdlib>
#include <cstring>
#include <new>

namespace Sarnith {

using namespace xercesc;

namespace {

bool ParseFailed(DGC_TDGC& curve, Sarnith_TResourceMgr* manager, const std::string& text)
{
    LogError(text);
    curve.SetStatus(-56);
    if (manager)
        manager->SetLastError(-56);
    return false;
}

// The document with the library's DTD in place of whatever prolog it carries, so that it is
// validated against that DTD only; empty when the text has no recognisable prolog.
std::string WithOwnDoctype(const char* text, size_t size)
{
    const std::string document(text, size);
    const size_t declarationEnd = document.find("?>");
    if (declarationEnd == std::string::npos)
        return {};
    size_t bodyStart = declarationEnd + 2;
    const size_t doctype = document.find("<!DOCTYPE", bodyStart);
    const size_t firstElement = document.find_first_of('<', bodyStart);
    if (doctype != std::string::npos && doctype == firstElement) {
        const size_t subset = document.find_first_of("[>", doctype);
        if (subset == std::string::npos)
            return {};
        size_t end = subset;
        if (document[subset] == '[') {
            end = document.find("]", subset);
            while (end != std::string::npos) {
                size_t after = document.find_first_not_of(" \t\r\n", end + 1);
                if (after != std::string::npos && document[after] == '>') {
                    end = after;
                    break;
                }
                end = document.find("]", end + 1);
            }
            if (end == std::string::npos)
                return {};
        }
        bodyStart = end + 1;
    }
    return document.substr(0, declarationEnd + 2) + "\n" + DgcxDoctype() + document.substr(bodyStart);
}

// Fills a record from a parsed document. Every number passes the check its setter makes
// (FileNumber.h): percentages are clamped to 0..100, a text that holds anything besides one
// finite number refuses the file (status -56) with a line naming the file, the attribute and the
// text.
class DocumentReader {
public:
    DocumentReader(DGC_TDGC& curve_, Sarnith_TResourceMgr* manager_, const std::string& fileName_)
        : curve(curve_), manager(manager_), fileName(fileName_)
    {
    }

    bool Fill(const DOMDocument* document);

private:
    bool Failed(const std::string& text)
    {
        return ParseFailed(curve, manager, XmlFileRefusal(fileName, text));
    }
    bool Missing(const char* what) { return Failed(std::string("element ") + what + " missing"); }
    bool Refused(const DOMElement* element, const char* name, const std::string& text, const std::string& where)
    {
        return Failed("attribute " + std::string(name) + " of " + TagName(element) + where + " holds " +
                      QuotedFileText(text) + ", not one finite number");
    }

    // The number of the attribute (0 when missing or empty); false after the refusal. where
    // tells which of several equal elements it is (" 3 of MeasuredVals").
    bool Number(const DOMElement* element, const char* name, double& value, const std::string& where = "")
    {
        const std::string text = GetAttributeText(element, name);
        return ReadFileNumber(text, value) || Refused(element, name, text, where);
    }
    bool Percent(const DOMElement* element, const char* name, double& value, const std::string& where = "")
    {
        if (!Number(element, name, value, where))
            return false;
        value = ClampPercent(value);
        return true;
    }
    // An integer scale from the "range" attribute; a missing or non-positive one keeps the
    // initial scale.
    bool Range(const DOMElement* element, int& range)
    {
        double value = 0.0;
        if (!Number(element, "range", value))
            return false;
        if (value >= 1.0 && value <= 2147483647.0)
            range = static_cast<int>(value);
        return true;
    }
    // The eight GUIFlags numbers, each kept to its low 8 bits; missing ones are 0.
    bool GUIFlags(const DOMElement* parameters, uint8_t flags[8])
    {
        const std::string text = GetAttributeText(parameters, "GUIFlags");
        size_t at = 0;
        for (int i = 0; i < 8; ++i) {
            flags[i] = 0;
            if (at > text.size())
                continue;
            const size_t comma = text.find(',', at);
            const std::string item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            int value = 0;
            if (!ReadFileInteger(item, value))
                return Failed("attribute GUIFlags of Parameters holds " + QuotedFileText(text) +
                              ", not eight whole numbers");
            flags[i] = static_cast<uint8_t>(static_cast<unsigned int>(value) & 0xFF);
            at = comma == std::string::npos ? text.size() + 1 : comma + 1;
        }
        return true;
    }
    static std::string Ordinal(int index, const char* parent)
    {
        return " " + std::to_string(index + 1) + " of " + parent;
    }

    bool ReadMeasuredValues(const DOMElement* measured);
    bool ReadParameters(const DOMElement* parameters);
    bool ReadCompensationValues(const DOMElement* compensation);
    bool ReadSegments(const DOMElement* polynoms);

    DGC_TDGC& curve;
    Sarnith_TResourceMgr* manager;
    const std::string& fileName;
};

bool DocumentReader::Fill(const DOMDocument* document)
{
    const DOMElement* root = document ? document->getDocumentElement() : nullptr;
    const DOMElement* dgcx = root ? FindElement(root, "dgcx") : nullptr;
    if (!dgcx)
        return Missing("dgcx");
    const DOMElement* measured = FindElement(dgcx, "MeasuredVals");
    const DOMElement* parameters = FindElement(root, "Parameters");
    const DOMElement* compensation = FindElement(root, "CompensationVals");
    const DOMElement* polynoms = FindElement(root, "Polynoms");
    const DOMElement* administration = FindElement(root, "administration");
    const DOMElement* annotation = administration ? FindElement(administration, "annotation") : nullptr;
    if (!measured || !parameters || !compensation || !polynoms || !annotation)
        return Missing("of the curve");

    double version = 0.0;
    if (!Number(dgcx, "version", version))
        return false;
    if (version > 1.0) {
        LogError("Version of the DGC XML file (version " + NumberText::toString(version) +
                 ") is higher than the version this software can handle (version 1.0).");
        curve.SetStatus(-55);
        if (manager)
            manager->SetLastError(-55);
        return false;
    }
    if (!ReadMeasuredValues(measured) || !ReadParameters(parameters) || !ReadCompensationValues(compensation) ||
        !ReadSegments(polynoms))
        return false;

    const std::u16string text = ToXMLText(GetElementText(annotation));
    curve.Annotation.clear();
    for (char16_t unit : text) {
        curve.Annotation.push_back(static_cast<uint8_t>(unit >> 8));
        curve.Annotation.push_back(static_cast<uint8_t>(unit & 0xFF));
    }
    return true;
}

bool DocumentReader::ReadMeasuredValues(const DOMElement* measured)
{
    if (!Range(measured, curve.MeasuredRange))
        return false;
    curve.NrOfMeasuredValues = CountChildElements(measured);
    curve.MeasuredX.clear();
    curve.MeasuredY.clear();
    int index = 0;
    for (const DOMElement* value = measured->getFirstElementChild(); value;
         value = value->getNextElementSibling(), ++index) {
        double x = 0.0, y = 0.0;
        if (!Percent(value, "x", x, Ordinal(index, "MeasuredVals")) ||
            !Percent(value, "y", y, Ordinal(index, "MeasuredVals")))
            return false;
        curve.MeasuredX.push_back(x);
        curve.MeasuredY.push_back(y);
    }
    return true;
}

bool DocumentReader::ReadParameters(const DOMElement* parameters)
{
    if (!Percent(parameters, "min", curve.MinValue) || !Percent(parameters, "max", curve.MaxValue) ||
        !Percent(parameters, "zeroRange", curve.Keep0Range) || !Number(parameters, "maxDensity", curve.MaxDensity) ||
        !Number(parameters, "smoothingFactor", curve.SmoothingFactor) || !GUIFlags(parameters, curve.GUIFlags))
        return false;
    ApplyFlagBytes(curve, curve.GUIFlags[0], curve.GUIFlags[1]);

    const std::string reference = GetAttributeText(parameters, "referenceDGC");
    if ((curve.GUIFlags[0] & 0x80) != 0 && !reference.empty()) {
        curve.Reference = reference;
        if (!LoadReferenceCurve(curve, manager))
            return false;
    }
    if (curve.BumpLeft != 0 && (!Percent(parameters, "leftDerivative", curve.LeftDerivativeValue) ||
                                !Percent(parameters, "leftBumpRange", curve.LeftBumpRange)))
        return false;

    const std::string flag = GetAttributeText(parameters, "compensationValsFlag");
    curve.CompensationValsFlag = flag == "externalData"         ? externalData
                                 : flag == "needsRecalculation" ? needsRecalculation
                                                                : derivedFormBezier;
    return true;
}

bool DocumentReader::ReadCompensationValues(const DOMElement* compensation)
{
    if (!Range(compensation, curve.CompensationRange))
        return false;
    if (curve.CompensationValsFlag != externalData)
        return true;
    curve.NrOfCompensationValues = CountChildElements(compensation);
    curve.CompensationValues.clear();
    int index = 0;
    for (const DOMElement* value = compensation->getFirstElementChild(); value;
         value = value->getNextElementSibling(), ++index) {
        double y = 0.0;
        if (!Number(value, "y", y, Ordinal(index, "CompensationVals")))
            return false;
        curve.CompensationValues.push_back(y);
    }
    return true;
}

bool DocumentReader::ReadSegments(const DOMElement* polynoms)
{
    const int segments = CountChildElements(polynoms);
    if (segments <= 0)
        return true;
    auto* block = static_cast<_dgc_tcurve_segment*>(std::calloc(segments, sizeof(_dgc_tcurve_segment)));
    if (!block) {
        curve.SetStatus(-1);
        return false;
    }
    curve.Segments = block;
    curve.SegmentsInOneBlock = true;
    curve.NrOfSegments = segments;
    int i = 0;
    double start = 0.0;
    for (const DOMElement* s = polynoms->getFirstElementChild(); s && i < segments;
         s = s->getNextElementSibling(), ++i) {
        _dgc_tcurve_segment& segment = block[i];
        const std::string where = Ordinal(i, "Polynoms");
        segment.Xb = start;
        segment.Xe = 100.0;
        segment.next = i + 1 < segments ? &block[i + 1] : nullptr;
        if (!Number(s, "a", segment.a, where) || !Number(s, "b", segment.b, where) ||
            !Number(s, "c", segment.c, where) || !Number(s, "d", segment.d, where) ||
            (i + 1 < segments && !Number(s, "xe", segment.Xe, where)))
            return false;
        start = segment.Xe;
    }
    return true;
}

} // namespace

bool ReadXML(DGC_TDGC& curve, const char* text, size_t size, Sarnith_TResourceMgr* manager,
             const std::string& fileName)
{
    curve.VersionMajor = 1;
    curve.VersionMinor = 0;
    if (InitializeXML() != 0)
        return ParseFailed(curve, manager, "Unknown error while parsing XML file");
    // The text ends at its terminator when it has one.
    const size_t length = text ? strnlen(text, size) : 0;
    const std::string document = WithOwnDoctype(text ? text : "", length);
    if (document.empty())
        return ParseFailed(curve, manager, "Error while parsing XML file: no XML declaration");
    try {
        DOMTreeErrorReporter reporter;
        auto parser = CreateXMLParser(true, reporter);
        ParseXMLBuffer(*parser, document.data(), document.size());
        return DocumentReader(curve, manager, fileName).Fill(parser->getDocument());
    } catch (const XMLException& exception) {
        return ParseFailed(curve, manager,
                           "Error while parsing XML file: " + FromXMLText(exception.getMessage()));
    } catch (const DOMException& exception) {
        return ParseFailed(curve, manager,
                           "Error while parsing XML file: " + FromXMLText(exception.getMessage()));
    } catch (const SAXParseException& exception) {
        return ParseFailed(curve, manager,
                           "Error while parsing XML file: " + FromXMLText(exception.getMessage()));
    } catch (const std::bad_alloc&) {
        curve.SetStatus(-1);
        return false;
    } catch (...) {
        return ParseFailed(curve, manager, "Unknown error while parsing XML file");
    }
}

} // namespace Sarnith
