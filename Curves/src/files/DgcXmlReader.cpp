// Reading a ".dgcx" file into a DGC record, validated against the library's own DTD.
#include "files/DgcFiles.h"

#include "Log.h"
#include "XmlDom.h"
#include "XmlInit.h"
#include "XmlParser.h"
#include "dgc/DGC_TDGC.h"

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

// A number attribute in double precision; 0 when missing, empty or no number.
double NumberAttribute(const DOMNode* node, const char* name)
{
    const std::string text = GetAttributeText(node, name);
    if (text.empty())
        return 0.0;
    char* end = nullptr;
    const double value = NumberText::strtod(text.c_str(), &end);
    return end == text.c_str() ? 0.0 : value;
}

// An integer scale from a number attribute; a missing or non-positive one keeps the initial scale.
void ReadRange(const DOMNode* node, int& range)
{
    const double value = NumberAttribute(node, "range");
    if (value >= 1.0 && value <= 2147483647.0)
        range = static_cast<int>(value);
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

bool ParseFailed(DGC_TDGC& curve, Sarnith_TResourceMgr* manager, const std::string& text)
{
    LogError(text);
    curve.SetStatus(-56);
    if (manager)
        manager->SetLastError(-56);
    return false;
}

bool Missing(DGC_TDGC& curve, Sarnith_TResourceMgr* manager, const char* what)
{
    return ParseFailed(curve, manager,
                       std::string("Error while parsing XML file: element ") + what + " missing");
}

// The eight GUIFlags numbers; missing or unreadable ones are 0.
void ReadGUIFlags(const std::string& text, uint8_t flags[8])
{
    size_t at = 0;
    for (int i = 0; i < 8; ++i) {
        flags[i] = 0;
        if (at > text.size())
            continue;
        const size_t comma = text.find(',', at);
        const std::string item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        long value = 0;
        if (NumberText::parseInt(item, value))
            flags[i] = static_cast<uint8_t>(static_cast<unsigned long>(value) & 0xFF);
        at = comma == std::string::npos ? text.size() + 1 : comma + 1;
    }
}

bool Fill(DGC_TDGC& curve, const DOMDocument* document, Sarnith_TResourceMgr* manager)
{
    const DOMElement* root = document ? document->getDocumentElement() : nullptr;
    const DOMElement* dgcx = root ? FindElement(root, "dgcx") : nullptr;
    if (!dgcx)
        return Missing(curve, manager, "dgcx");
    const DOMElement* measured = FindElement(dgcx, "MeasuredVals");
    const DOMElement* parameters = FindElement(root, "Parameters");
    const DOMElement* compensation = FindElement(root, "CompensationVals");
    const DOMElement* polynoms = FindElement(root, "Polynoms");
    const DOMElement* administration = FindElement(root, "administration");
    const DOMElement* annotation = administration ? FindElement(administration, "annotation") : nullptr;
    if (!measured || !parameters || !compensation || !polynoms || !annotation)
        return Missing(curve, manager, "of the curve");

    const double version = NumberAttribute(dgcx, "version");
    if (version > 1.0) {
        LogError("Version of the DGC XML file (version " + NumberText::toString(version) +
                 ") is higher than the version this software can handle (version 1.0).");
        curve.SetStatus(-55);
        if (manager)
            manager->SetLastError(-55);
        return false;
    }

    ReadRange(measured, curve.MeasuredRange);
    const int pairs = CountChildElements(measured);
    curve.NrOfMeasuredValues = pairs;
    curve.MeasuredX.clear();
    curve.MeasuredY.clear();
    for (const DOMElement* value = measured->getFirstElementChild(); value;
         value = value->getNextElementSibling()) {
        curve.MeasuredX.push_back(NumberAttribute(value, "x"));
        curve.MeasuredY.push_back(NumberAttribute(value, "y"));
    }

    curve.MinValue = NumberAttribute(parameters, "min");
    curve.MaxValue = NumberAttribute(parameters, "max");
    curve.Keep0Range = NumberAttribute(parameters, "zeroRange");
    curve.MaxDensity = NumberAttribute(parameters, "maxDensity");
    curve.SmoothingFactor = NumberAttribute(parameters, "smoothingFactor");
    ReadGUIFlags(GetAttributeText(parameters, "GUIFlags"), curve.GUIFlags);
    ApplyFlagBytes(curve, curve.GUIFlags[0], curve.GUIFlags[1]);

    const std::string reference = GetAttributeText(parameters, "referenceDGC");
    if ((curve.GUIFlags[0] & 0x80) != 0 && !reference.empty()) {
        curve.Reference = reference;
        if (!LoadReferenceCurve(curve, manager))
            return false;
    }
    if (curve.BumpLeft != 0) {
        curve.LeftDerivativeValue = NumberAttribute(parameters, "leftDerivative");
        curve.LeftBumpRange = NumberAttribute(parameters, "leftBumpRange");
    }

    const std::string flag = GetAttributeText(parameters, "compensationValsFlag");
    curve.CompensationValsFlag = flag == "externalData"         ? externalData
                                 : flag == "needsRecalculation" ? needsRecalculation
                                                                : derivedFormBezier;
    ReadRange(compensation, curve.CompensationRange);
    if (curve.CompensationValsFlag == externalData) {
        curve.NrOfCompensationValues = CountChildElements(compensation);
        curve.CompensationValues.clear();
        for (const DOMElement* value = compensation->getFirstElementChild(); value;
             value = value->getNextElementSibling())
            curve.CompensationValues.push_back(NumberAttribute(value, "y"));
    }

    const int segments = CountChildElements(polynoms);
    if (segments > 0) {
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
            segment.a = NumberAttribute(s, "a");
            segment.b = NumberAttribute(s, "b");
            segment.c = NumberAttribute(s, "c");
            segment.d = NumberAttribute(s, "d");
            segment.Xb = start;
            segment.Xe = i + 1 < segments ? NumberAttribute(s, "xe") : 100.0;
            segment.next = i + 1 < segments ? &block[i + 1] : nullptr;
            start = segment.Xe;
        }
    }

    const std::u16string text = ToXMLText(GetElementText(annotation));
    curve.Annotation.clear();
    for (char16_t unit : text) {
        curve.Annotation.push_back(static_cast<uint8_t>(unit >> 8));
        curve.Annotation.push_back(static_cast<uint8_t>(unit & 0xFF));
    }
    return true;
}

} // namespace

bool ReadXML(DGC_TDGC& curve, const char* text, size_t size, Sarnith_TResourceMgr* manager)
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
        return Fill(curve, parser->getDocument(), manager);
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
