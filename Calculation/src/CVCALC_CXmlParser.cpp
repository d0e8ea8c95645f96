// The curve-set document parser: its life cycle, the routing of the curve library's log lines,
// DOM and text helpers, number reading, the ink element and the sample attributes.
#include "CVCALC_CXmlParser.h"
#include "CVCALC_CXmlParserHelpers.h"
#include "Diagnostics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <vector>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CLab.h>
#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>
#include <Sarnith/Sarnith.h>

namespace CorvaneCalculator {

using namespace XmlParserHelpers;

namespace {

const char* const kReadSample = "CorvaneCalculator::CVCALC_CXmlParser::ReadSample";
const char* const kGetInk = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_GetInkFromInkNodeAttributes";
const char* const kLogFunction = "CorvaneCalculator::CVCALC_CXmlParser::SarnithLogFunction";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The start of the number: leading blanks skipped.
const char* NumberStart(const std::string& text)
{
    const char* p = text.c_str();
    while (*p && IsBlank(*p))
        ++p;
    return p;
}

template <typename T> bool ParseInteger(const std::string& text, T& value)
{
    const char* p = NumberStart(text);
    const char* end = text.c_str() + text.size();
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (p == end || *p < '0' || *p > '9')
        return false;
    // Digits read as the magnitude's negative so that the lowest value fits.
    T result = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        const T digit = static_cast<T>(*p - '0');
        if (result < (std::numeric_limits<T>::min() + digit) / 10)
            return false;
        result = static_cast<T>(result * 10 - digit);
    }
    // Nothing but blanks after the digits: "50.5" or "45abc" is no whole number.
    while (p != end && IsBlank(*p))
        ++p;
    if (p != end)
        return false;
    if (!negative) {
        if (result == std::numeric_limits<T>::min())
            return false;
        result = static_cast<T>(-result);
    }
    value = result;
    return true;
}

// The most components a composition text holds.
const std::size_t kMostCompositionComponents = 10;

// Up to three numbers of a Lab text into lab; those not there stay as they are.
bool ParseLab(const std::string& text, double lab[3])
{
    std::vector<double> values;
    if (!CVCALC_CXmlParser::ParseReals(text, 3, values))
        return false;
    for (std::size_t i = 0; i < values.size(); ++i)
        lab[i] = values[i];
    return true;
}

} // namespace

// ---- Life cycle and log routing -----------------------------------------------------------------

LibraryCall::LibraryCall(const CVCALC_CXmlParser& parser) : mPrevious(threadLogTarget())
{
    threadLogTarget() = parser.mErrorHandler;
}

LibraryCall::~LibraryCall()
{
    threadLogTarget() = mPrevious;
}

CVCALC_CXmlParser::CVCALC_CXmlParser(CErrorHandler* errorHandler)
    : mErrorHandler(errorHandler), mLibrary(nullptr), mResource(nullptr), mDocument(nullptr), mRoot(nullptr),
      mStrategyRoot(nullptr), mCurveSet(nullptr)
{
}

CVCALC_CXmlParser::~CVCALC_CXmlParser()
{
    LibraryCall call(*this);
    if (mResource)
        SarnithResourceClose(mLibrary, mResource);
    mResource = nullptr;
    if (mLibrary)
        SarnithExit(mLibrary);
    mLibrary = nullptr;
}

SarnithLib* CVCALC_CXmlParser::InitLibrary(const char* rootFolder)
{
    static std::once_flag routed;
    std::call_once(routed, [] { SarnithSetLogFunction(nullptr, &CVCALC_CXmlParser::SarnithLogFunction); });
    CErrorHandler* const receiver = threadLogTarget();
    threadLogTarget() = nullptr;
    SarnithLib* library = rootFolder ? SarnithInitByRootDir(rootFolder, 0) : SarnithInit();
    threadLogTarget() = receiver;
    return library;
}

void CVCALC_CXmlParser::SarnithLogFunction(int severity, const char* text)
{
    LogToHandler(threadLogTarget(), severity, text);
}

int CVCALC_CXmlParser::LogToHandler(CErrorHandler* handler, int severity, const char* text)
{
    if (!handler)
        return 0;
    const char* line = text ? text : "";
    switch (severity) {
    case 0:
        return handler->SetFormattedEvent(kLogFunction, 0, CErrorHandler::eInfo, "Sarnith info:%s", line);
    case 1:
        return handler->AppendEvent(kLogFunction, 0, CErrorHandler::eWarning, true, line);
    case 2:
    case 3:
        return handler->AppendEvent(kLogFunction, 0, CErrorHandler::eError, true, line);
    default:
        return 0;
    }
}

int CVCALC_CXmlParser::CloseResource()
{
    if (mResource) {
        LibraryCall call(*this);
        SarnithResourceClose(mLibrary, mResource);
    }
    mResource = nullptr;
    mDocument = nullptr;
    mRoot = nullptr;
    mStrategyRoot = nullptr;
    return 0;
}

int CVCALC_CXmlParser::AppendContext(const char* function, const char* text)
{
    return mErrorHandler->AppendEvent(function, 0, CErrorHandler::eInfo, false, text);
}

int CVCALC_CXmlParser::EventNumber() const
{
    return mErrorHandler->GetEventNr();
}

// ---- DOM and text helpers -----------------------------------------------------------------------

std::u16string CVCALC_CXmlParser::ToUTF16Text(const std::string& text)
{
    bool ok = false;
    std::u16string converted = Fylgrin::toUtf16(text, &ok);
    return ok ? converted : std::u16string();
}

std::string CVCALC_CXmlParser::ToUTF8Text(const char16_t* text)
{
    if (!text)
        return std::string();
    bool ok = false;
    std::string converted = Fylgrin::toUtf8(text, &ok);
    return ok ? converted : std::string();
}

std::vector<xercesc::DOMElement*> CVCALC_CXmlParser::GetElementsByName(xercesc::DOMDocument* document,
                                                                       const char* tag)
{
    std::vector<xercesc::DOMElement*> elements;
    if (!document || !tag)
        return elements;
    const xercesc::DOMNodeList* list = document->getElementsByTagName(X(ToUTF16Text(tag)));
    if (!list)
        return elements;
    const XMLSize_t count = list->getLength();
    elements.reserve(count);
    for (XMLSize_t i = 0; i < count; ++i) {
        xercesc::DOMNode* node = list->item(i);
        if (node && node->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
            elements.push_back(static_cast<xercesc::DOMElement*>(node));
    }
    return elements;
}

std::string CVCALC_CXmlParser::GetNodeName(const xercesc::DOMNode* node)
{
    return node ? ToUTF8Text(node->getNodeName()) : std::string();
}

std::string CVCALC_CXmlParser::GetAttributeText(const xercesc::DOMElement* element, const char* name, bool& found)
{
    found = false;
    if (!element || !name)
        return std::string();
    const xercesc::DOMAttr* attribute = element->getAttributeNode(X(ToUTF16Text(name)));
    if (!attribute)
        return std::string();
    found = true;
    return ToUTF8Text(element->getAttribute(X(ToUTF16Text(name))));
}

std::string CVCALC_CXmlParser::GetChildText(const xercesc::DOMElement* element, int index, bool& found)
{
    found = false;
    if (!element || index < 0)
        return std::string();
    const xercesc::DOMNode* child = element->getFirstChild();
    for (int i = 0; child && i < index; ++i)
        child = child->getNextSibling();
    if (!child || child->getNodeType() != xercesc::DOMNode::TEXT_NODE)
        return std::string();
    found = true;
    return ToUTF8Text(static_cast<const xercesc::DOMText*>(child)->getData());
}

xercesc::DOMElement* CVCALC_CXmlParser::GetFirstElementChild(const xercesc::DOMNode* node)
{
    if (!node)
        return nullptr;
    for (xercesc::DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling())
        if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
            return static_cast<xercesc::DOMElement*>(child);
    return nullptr;
}

xercesc::DOMElement* CVCALC_CXmlParser::GetNextElementSibling(const xercesc::DOMNode* node)
{
    if (!node)
        return nullptr;
    for (xercesc::DOMNode* next = node->getNextSibling(); next; next = next->getNextSibling())
        if (next->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
            return static_cast<xercesc::DOMElement*>(next);
    return nullptr;
}

void CVCALC_CXmlParser::SetAttribute(xercesc::DOMElement* element, const char* name, const std::string& value)
{
    element->setAttribute(X(ToUTF16Text(name)), X(ToUTF16Text(value)));
}

std::string CVCALC_CXmlParser::FormatShortReal(double value)
{
    std::string text = NumberText::format("%f", value);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// ---- Numbers --------------------------------------------------------------------------------------

bool CVCALC_CXmlParser::ParseReal(const std::string& text, double& value)
{
    return NumberText::parseFiniteDecimal(text, value);
}

bool CVCALC_CXmlParser::ParseInt(const std::string& text, int& value)
{
    return ParseInteger<int>(text, value);
}

bool CVCALC_CXmlParser::ParseInt64(const std::string& text, long long& value)
{
    return ParseInteger<long long>(text, value);
}

bool CVCALC_CXmlParser::ParseReals(const std::string& text, std::size_t most, std::vector<double>& values)
{
    values.clear();
    const char* const blanks = " \t\n\r\f\v";
    for (size_t at = text.find_first_not_of(blanks); at != std::string::npos;
         at = text.find_first_not_of(blanks, at)) {
        const size_t end = text.find_first_of(blanks, at);
        double value = 0.0;
        if (values.size() == most ||
            !ParseReal(text.substr(at, end == std::string::npos ? end : end - at), value))
            return false;
        values.push_back(value);
        at = end;
    }
    return true;
}

int CVCALC_CXmlParser::BadNumber(const char* function, const char* name, const std::string& text)
{
    return mErrorHandler->SetFormattedEvent(function, kErrorBadAttribute, CErrorHandler::eError,
                                            "attribute '%s' holds no valid number ('%s')", name, text.c_str());
}

int CVCALC_CXmlParser::ReadAttribute(const char* function, const xercesc::DOMElement* element,
                                     const char* name, const std::function<bool(const std::string&)>& parse)
{
    bool found = false;
    const std::string text = GetAttributeText(element, name, found);
    if (!found)
        return 1;
    return parse(text) ? 0 : BadNumber(function, name, text);
}

int CVCALC_CXmlParser::ReadRealAttribute(const char* function, const xercesc::DOMElement* element,
                                         const char* name, double& value)
{
    return ReadAttribute(function, element, name,
                         [&](const std::string& text) { return ParseReal(text, value); });
}

int CVCALC_CXmlParser::ReadToneAttribute(const char* function, const xercesc::DOMElement* element,
                                         const char* name, double& value, const double* absent)
{
    double read = value;
    const int r = ReadRealAttribute(function, element, name, read);
    if (r != 0)
        return r;
    if (!(read >= 0.0 && read <= 1.0) && !(absent && read == *absent))
        return mErrorHandler->SetFormattedEvent(
            function, kErrorBadAttribute, CErrorHandler::eError,
            "attribute '%s' of element '%s' holds the tone %g outside 0 to 1", name,
            GetNodeName(element).c_str(), read);
    value = read;
    return 0;
}

int CVCALC_CXmlParser::ReadIntAttribute(const char* function, const xercesc::DOMElement* element, const char* name,
                                        int& value)
{
    return ReadAttribute(function, element, name,
                         [&](const std::string& text) { return ParseInt(text, value); });
}

int CVCALC_CXmlParser::ReadCompositionAttribute(const char* function, const xercesc::DOMElement* element,
                                                const char* name, CVCALC_CColorComposition& value)
{
    return ReadAttribute(function, element, name, [&](const std::string& text) {
        std::vector<double> components;
        if (!ParseReals(text, kMostCompositionComponents, components))
            return false;
        value = CVCALC_CColorComposition(components);
        return true;
    });
}

int CVCALC_CXmlParser::ReadLabAttribute(const char* function, const xercesc::DOMElement* element,
                                        const char* name, CVCALC_CLab& value)
{
    return ReadAttribute(function, element, name, [&](const std::string& text) {
        double lab[3] = {0.0, 0.0, 0.0};
        if (!ParseLab(text, lab))
            return false;
        value = CVCALC_CLab(lab[0], lab[1], lab[2]);
        return true;
    });
}

int CVCALC_CXmlParser::ReadIdAttribute(const char* function, const xercesc::DOMElement* element, const char* name,
                                       long long& value)
{
    // The identifier follows its leading letter.
    return ReadAttribute(function, element, name, [&](const std::string& text) {
        return !text.empty() && ParseInt64(text.substr(1), value);
    });
}

// ---- Ink element ----------------------------------------------------------------------------------

xercesc::DOMElement* CVCALC_CXmlParser::toXML_StreamInkToXML(xercesc::DOMDocument* document,
                                                             xercesc::DOMElement* parent, const char* tag,
                                                             const CVCALC_CInk& ink)
{
    if (!document || !parent || !tag)
        return nullptr;
    xercesc::DOMElement* element = document->createElement(X(ToUTF16Text(tag)));
    SetAttribute(element, kXML_name, ink.GetInkGenName());
    SetAttribute(element, kXML_inkBookName, ink.GetInkBookName());
    SetAttribute(element, kXML_inkName, ink.GetInkName());
    parent->appendChild(element);
    return element;
}

int CVCALC_CXmlParser::fromXML_GetInkFromInkNodeAttributes(const xercesc::DOMElement* element, CVCALC_CInk& ink)
{
    if (!element)
        return mErrorHandler->SetEvent(kGetInk, -513, CErrorHandler::eError, "Ink node empty");
    bool found = false;
    const std::string book = GetAttributeText(element, kXML_inkBookName, found);
    if (!found)
        return mErrorHandler->SetEvent(kGetInk, kErrorBadAttribute, CErrorHandler::eError,
                                       "required attribute 'inkBookName' not available");
    const std::string name = GetAttributeText(element, kXML_inkName, found);
    if (!found)
        return mErrorHandler->SetEvent(kGetInk, kErrorBadAttribute, CErrorHandler::eError,
                                       "required attribute 'inkName' not available");
    const std::string generic = GetAttributeText(element, kXML_name, found);
    if (!found)
        return mErrorHandler->SetEvent(kGetInk, kErrorBadAttribute, CErrorHandler::eError,
                                       "required attribute 'inGeneralName' not available");
    ink = CVCALC_CInk(book, name, generic);
    return 0;
}

// ---- Sample attributes ----------------------------------------------------------------------------

namespace {

double LabToXYZ(double f, double white)
{
    if (f >= 6.0 / 29.0)
        return white * f * f * f;
    return white * 0.12841854934601665 * (f - 0.13793103448275862);
}

} // namespace

int CVCALC_CXmlParser::ParseSampleTexts(int defaultDensityIndex, const std::string& labText,
                                        const std::string* xyzText, const std::string* densityText,
                                        const std::string* filterText, CVCALC_CColorSample& sample,
                                        std::string& badText)
{
    sample.resetSample();
    double lab[3] = {0.0, 0.0, 0.0};
    if (!ParseLab(labText, lab)) {
        badText = labText;
        return kSampleBadLab;
    }

    double xyz[3] = {0.0, 0.0, 0.0};
    std::vector<double> xyzValues;
    if (!xyzText) {
        const double fy = (lab[0] + 16.0) / 116.0;
        const double fx = fy + lab[1] / 500.0;
        const double fz = fy - lab[2] / 200.0;
        xyz[0] = LabToXYZ(fx, 96.422);
        xyz[1] = LabToXYZ(fy, 100.0);
        xyz[2] = LabToXYZ(fz, 82.52);
    } else if (!ParseReals(*xyzText, 3, xyzValues) || xyzValues.size() != 3) {
        badText = *xyzText;
        return kSampleBadXYZ;
    } else {
        std::copy(xyzValues.begin(), xyzValues.end(), xyz);
    }

    double densities[4] = {-1.0, -1.0, -1.0, -1.0};
    int index = defaultDensityIndex;
    bool filter = false;
    if (densityText) {
        // The density filter "[R]..." selects the channel of a single density.
        const auto applyFilter = [&] {
            if (!filterText || filterText->size() <= 3 || (*filterText)[0] != '[' || (*filterText)[2] != ']')
                return;
            switch ((*filterText)[1]) {
            case 'R': index = 0; filter = true; break;
            case 'G': index = 1; filter = true; break;
            case 'B': index = 2; filter = true; break;
            case 'K': index = 3; filter = true; break;
            case 'X': index = 0; filter = false; break;
            case 'Y': index = 1; filter = false; break;
            case 'Z': index = 2; filter = false; break;
            default: break;
            }
        };
        const std::string& text = *densityText;
        if (text.size() > 3 && text[0] == '[') {
            const size_t first = text.find_first_not_of("[]");
            const size_t last = text.find_last_not_of("[]");
            const std::string inner = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
            std::vector<std::string> parts;
            size_t from = 0;
            while (parts.size() < 4) {
                const size_t bar = inner.find('|', from);
                if (bar == std::string::npos || parts.size() == 3) {
                    parts.push_back(inner.substr(from));
                    break;
                }
                parts.push_back(inner.substr(from, bar - from));
                from = bar + 1;
            }
            if (parts.size() != 4)
                return kSampleDensityCount;
            for (int i = 0; i < 4; ++i)
                if (!ParseReal(parts[i], densities[i])) {
                    badText = text;
                    return kSampleBadDensity;
                }
            index = -1;
            applyFilter();
        } else {
            applyFilter();
            double value = 0.0;
            if (!ParseReal(text, value)) {
                badText = text;
                return kSampleBadDensity;
            }
            if (index >= 0 && index < 4)
                densities[index] = value;
        }
    }
    sample.setSampleWithNoPaperInfo(CVCALC_CLab(lab[0], lab[1], lab[2]), xyz, index, densities, filter, 1);
    return 0;
}

int CVCALC_CXmlParser::ReadSample(int defaultDensityIndex, const xercesc::DOMElement* element, const char* labName,
                                  const char* xyzName, const char* densityName, CVCALC_CColorSample& sample)
{
    sample.resetSample();
    bool found = false;
    const std::string labText = GetAttributeText(element, labName, found);
    if (!found)
        return mErrorHandler->SetEvent(kReadSample, kErrorBadAttribute, CErrorHandler::eError,
                                       "Required attribute 'Lab' not available");
    const std::string xyzText = GetAttributeText(element, xyzName, found);
    const bool hasXYZ = found;
    const std::string densityText = densityName ? GetAttributeText(element, densityName, found) : std::string();
    const bool hasDensity = densityName && found;
    const std::string filterText = GetAttributeText(element, kXML_DensityFilter, found);
    const bool hasFilter = found;
    std::string bad;
    switch (ParseSampleTexts(defaultDensityIndex, labText, hasXYZ ? &xyzText : nullptr,
                             hasDensity ? &densityText : nullptr, hasFilter ? &filterText : nullptr, sample, bad)) {
    case 0:
        return 0;
    case kSampleBadXYZ:
        return mErrorHandler->SetFormattedEvent(kReadSample, kErrorBadAttribute, CErrorHandler::eError,
                                                "invalid XYZ value %s", bad.c_str());
    case kSampleDensityCount:
        return mErrorHandler->SetEvent(kReadSample, kErrorBadAttribute, CErrorHandler::eError,
                                       "File corrupt - Not all densities (RGBK) parsed");
    case kSampleBadLab:
        return BadNumber(kReadSample, labName, bad);
    default:
        return BadNumber(kReadSample, densityName, bad);
    }
}

} // namespace CorvaneCalculator
