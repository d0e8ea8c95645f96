// DOM attribute and text helpers over whole-text UTF-8/UTF-16 conversion.
#include "XmlDom.h"

#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>

#include <cmath>
#include <limits>

#include "FileNumber.h"

namespace Sarnith {

using xercesc::DOMElement;
using xercesc::DOMNode;

std::u16string ToXMLText(const std::string& utf8)
{
    return Fylgrin::toUtf16(utf8);
}

std::string FromXMLText(const XMLCh* text)
{
    return text ? Fylgrin::toUtf8(std::u16string_view(text)) : std::string();
}

DOMElement* GetElementByTagName(const DOMElement* element, const char* tagName)
{
    if (!element || !tagName)
        return nullptr;
    xercesc::DOMNodeList* list = element->getElementsByTagName(ToXMLText(tagName).c_str());
    return list && list->getLength() > 0 ? static_cast<DOMElement*>(list->item(0)) : nullptr;
}

int CountChildElements(const DOMNode* node)
{
    int count = 0;
    for (DOMNode* child = node ? node->getFirstChild() : nullptr; child; child = child->getNextSibling())
        if (child->getNodeType() == DOMNode::ELEMENT_NODE)
            ++count;
    return count;
}

std::string GetAttribute(const DOMNode* node, const char* name)
{
    xercesc::DOMNamedNodeMap* attributes = node && name ? node->getAttributes() : nullptr;
    DOMNode* attribute = attributes ? attributes->getNamedItem(ToXMLText(name).c_str()) : nullptr;
    return attribute ? FromXMLText(attribute->getNodeValue()) : std::string();
}

void SetAttribute(DOMElement* element, const char* name, const std::string& value)
{
    if (element && name)
        element->setAttribute(ToXMLText(name).c_str(), ToXMLText(value).c_str());
}

bool ChangeAttribute(DOMElement* element, const char* name, const std::string& value)
{
    if (!HasAttribute(element, name))
        return false;
    SetAttribute(element, name, value);
    return true;
}

void SetOrChangeAttribute(DOMElement* element, const char* name, const std::string& value, bool create)
{
    if (create)
        SetAttribute(element, name, value);
    else
        ChangeAttribute(element, name, value);
}

bool GetAttributeAsDouble(const DOMNode* node, const char* name, double& value)
{
    double read = 0.0;
    if (!ReadFileNumber(GetAttribute(node, name), read) || std::fabs(read) > std::numeric_limits<float>::max())
        return false;
    // Stored files were read in single precision; values keep that rounding.
    value = static_cast<double>(static_cast<float>(read));
    return true;
}

bool GetAttributeAsInt(const DOMNode* node, const char* name, int& value)
{
    return ReadFileInteger(GetAttribute(node, name), value);
}

void SetAttributeAsDouble(DOMElement* element, const char* name, double value)
{
    SetAttribute(element, name, NumberText::format("%.10g", value));
}

bool HasAttribute(const DOMElement* element, const char* name)
{
    return element && name && element->hasAttributes() && element->hasAttribute(ToXMLText(name).c_str());
}

std::string GetElementText(const DOMNode* node)
{
    // Only a text first child is the element's text; text after a child element is not.
    const DOMNode* first = node ? node->getFirstChild() : nullptr;
    if (!first ||
        (first->getNodeType() != DOMNode::TEXT_NODE && first->getNodeType() != DOMNode::CDATA_SECTION_NODE))
        return std::string();
    return FromXMLText(first->getNodeValue());
}

} // namespace Sarnith
