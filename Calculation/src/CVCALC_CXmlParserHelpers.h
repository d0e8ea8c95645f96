// Small helpers the curve-set document's reader and writer files share: XML texts, elements,
// fixed-point numbers, identifiers, channel names and colour-sample attributes.
#pragma once

#include <cstdio>
#include <string>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CLab.h>
#include <Brimtal/CVCALC_Utilities.h>
#include <NumberText/NumberText.h>

#include "CVCALC_CXmlParser.h"
#include "Diagnostics.h"

namespace CorvaneCalculator {
namespace XmlParserHelpers {

// The reader's code for an attribute that is present but not a value of its kind.
const int kBadAttribute = CVCALC_CXmlParser::kErrorBadAttribute;

inline const XMLCh* X(const std::u16string& text)
{
    return reinterpret_cast<const XMLCh*>(text.c_str());
}

inline xercesc::DOMElement* Append(xercesc::DOMDocument* document, xercesc::DOMElement* parent, const char* tag)
{
    xercesc::DOMElement* element = document->createElement(X(CVCALC_CXmlParser::ToUTF16Text(tag)));
    parent->appendChild(element);
    return element;
}

inline std::string Fixed5(double value)
{
    return NumberText::format("%.5f", value);
}

// The XML identifier of a setup or measurement version.
inline std::string IdText(CVCALC_TimeStamp id)
{
    return NumberText::format("d%lld", static_cast<long long>(id.count()));
}

// Ink identifiers join book and name with 0x0B, which XML cannot hold: the file has '|'.
inline std::string ChannelNameToXml(std::string id)
{
    if (id.find('|') == std::string::npos)
        for (char& c : id)
            if (c == '\x0B')
                c = '|';
    return id;
}

inline std::string ChannelNameFromXml(std::string name)
{
    if (name.find('\x0B') == std::string::npos)
        for (char& c : name)
            if (c == '|')
                c = '\x0B';
    return name;
}

inline void SetSampleAttributes(xercesc::DOMElement* element, const char* lab, const char* xyz, const char* density,
                                const CVCALC_CColorSample& sample, int densityMode)
{
    CVCALC_CXmlParser::SetAttribute(element, lab, sample.getLab().toString());
    CVCALC_CXmlParser::SetAttribute(element, xyz, sample.getXYZString());
    CVCALC_CXmlParser::SetAttribute(element, density, sample.getDensityString(densityMode));
}

} // namespace XmlParserHelpers
} // namespace CorvaneCalculator
