// Reading and writing attributes and texts of DOM nodes in UTF-8; texts are converted whole.
#pragma once

#include <string>

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

namespace Sarnith {

// UTF-16 (XMLCh) <-> UTF-8 for whole texts; an invalid text gives "".
std::u16string ToXMLText(const std::string& utf8);
std::string FromXMLText(const XMLCh* text);

// The first element of that tag name below the element in document order, or null.
xercesc::DOMElement* GetElementByTagName(const xercesc::DOMElement* element, const char* tagName);
// The number of direct children that are elements.
int CountChildElements(const xercesc::DOMNode* node);
// The attribute's value, "" when the node has no such attribute.
std::string GetAttribute(const xercesc::DOMNode* node, const char* name);
void SetAttribute(xercesc::DOMElement* element, const char* name, const std::string& value);
// Replaces an existing attribute's value; false (nothing changed) when it is missing.
bool ChangeAttribute(xercesc::DOMElement* element, const char* name, const std::string& value);
// create: SetAttribute; otherwise ChangeAttribute.
void SetOrChangeAttribute(xercesc::DOMElement* element, const char* name, const std::string& value,
                          bool create);
// Read in single precision as stored files expect ("%g" into a float): true with the value, 0.0
// when the attribute is missing or empty; false, value untouched, when its text holds anything
// besides one number that is finite in single precision (FileNumber.h).
bool GetAttributeAsDouble(const xercesc::DOMNode* node, const char* name, double& value);
// A whole number (FileNumber.h): true with the value, 0 when missing or empty; false, value
// untouched, for any other text.
bool GetAttributeAsInt(const xercesc::DOMNode* node, const char* name, int& value);
// Written with up to 10 significant figures ("1", "0.1", "1.2345e-05"), "C" locale.
void SetAttributeAsDouble(xercesc::DOMElement* element, const char* name, double value);
bool HasAttribute(const xercesc::DOMElement* element, const char* name);
// The concatenated text-node children of the node; "" when it has none.
std::string GetElementText(const xercesc::DOMNode* node);

// The same helpers under the names the curve file readers use.
// An element's tag name; empty for none.
inline std::string TagName(const xercesc::DOMElement* element)
{
    return element ? FromXMLText(element->getTagName()) : std::string();
}

inline xercesc::DOMElement* FindElement(const xercesc::DOMElement* element, const char* tagName)
{
    return GetElementByTagName(element, tagName);
}
inline std::string GetAttributeText(const xercesc::DOMNode* node, const char* name)
{
    return GetAttribute(node, name);
}
inline void SetAttributeText(xercesc::DOMElement* element, const char* name, const std::string& value)
{
    SetAttribute(element, name, value);
}
inline bool ReplaceAttributeText(xercesc::DOMElement* element, const char* name, const std::string& value)
{
    return ChangeAttribute(element, name, value);
}
inline void WriteAttributeText(xercesc::DOMElement* element, const char* name, const std::string& value,
                               bool add)
{
    SetOrChangeAttribute(element, name, value, add);
}
inline bool GetAttributeNumber(const xercesc::DOMNode* node, const char* name, double& value)
{
    return GetAttributeAsDouble(node, name, value);
}
inline void SetAttributeNumber(xercesc::DOMElement* element, const char* name, double value)
{
    SetAttributeAsDouble(element, name, value);
}

} // namespace Sarnith
