// The numbers of the Velmora tree: which attributes hold them, their check, their reading.
#include "VelmoraNumbers.h"

#include <limits>

#include <xercesc/dom/DOMNode.hpp>

#include "FileNumber.h"
#include "XmlDom.h"

namespace Sarnith {
namespace velmora {

namespace {

using xercesc::DOMElement;
using xercesc::DOMNode;

struct NumberAttribute {
    const char* tag;
    const char* name;
    bool whole;
};

const NumberAttribute kNumberAttributes[] = {
    {"screenRuling", "lpi", false}, {"screenAngle", "degrees", false}, {"screenAngle", "modulo", false},
    {"CVCurve", "midpoint", true},  {"CVCurve", "minimum", false},     {"CVCurve", "maximum", false},
    {"CVCurve", "keep0", false},    {"CVCurve", "shapeHL", true},      {"CVCurve", "keep100", false},
    {"CVCurve", "shapeSH", true},
};

// A press-curve leaf's values in the order the editing operations give them.
const char* const kPressCurveValueNames[] = {"series", "midpoint", "minimum", "maximum",
                                             "keep0",  "shapeHL",  "keep100", "shapeSH"};

const NumberAttribute* FindNumberAttribute(const std::string& tag, const std::string& name)
{
    for (const NumberAttribute& attribute : kNumberAttributes)
        if (tag == attribute.tag && name == attribute.name)
            return &attribute;
    return nullptr;
}

bool HoldsNumber(const NumberAttribute& attribute, const std::string& text)
{
    double fraction = 0.0;
    int whole = 0;
    return attribute.whole ? ReadFileInteger(text, whole) : ReadFileNumber(text, fraction);
}

const char* KindText(const NumberAttribute& attribute)
{
    return attribute.whole ? "not one whole number" : "not one finite number";
}

// The selector nodes above the element, from the top: " below ink \"process\" \"Cyan\" /
// screenRuling \"133\"", empty directly below the strategy root.
std::string PlaceOf(const DOMElement* element)
{
    static const char* const keys[][3] = {{"ink", "inkBookName", "inkName"},
                                          {"dotshape", "name", nullptr},
                                          {"screenRuling", "lpi", nullptr},
                                          {"screenAngle", "degrees", nullptr},
                                          {"ct_lw", "value", nullptr}};
    std::string place;
    for (const DOMNode* node = element->getParentNode(); node && node->getNodeType() == DOMNode::ELEMENT_NODE;
         node = node->getParentNode()) {
        const std::string tag = TagName(static_cast<const DOMElement*>(node));
        for (const auto& key : keys) {
            if (tag != key[0])
                continue;
            std::string level = tag + " " + QuotedFileText(GetAttributeText(node, key[1]));
            if (key[2])
                level += " " + QuotedFileText(GetAttributeText(node, key[2]));
            place = place.empty() ? level : level + " / " + place;
        }
    }
    return place.empty() ? place : " below " + place;
}

// The refusal of the element's own first number that breaks the rule, or empty.
std::string RefusedNumberOf(const DOMElement* element)
{
    const std::string tag = TagName(element);
    for (const NumberAttribute& attribute : kNumberAttributes) {
        if (tag != attribute.tag || !HasAttribute(element, attribute.name))
            continue;
        const std::string text = GetAttributeText(element, attribute.name);
        if (!HoldsNumber(attribute, text))
            return "attribute " + std::string(attribute.name) + " of " + tag + PlaceOf(element) + " holds " +
                   QuotedFileText(text) + ", " + KindText(attribute);
    }
    return std::string();
}

const DOMElement* NextElement(const DOMNode* node)
{
    for (; node; node = node->getNextSibling())
        if (node->getNodeType() == DOMNode::ELEMENT_NODE)
            return static_cast<const DOMElement*>(node);
    return nullptr;
}

} // namespace

std::string FirstRefusedNumber(const DOMElement* element)
{
    // Walked without recursion: a valid tree may nest its selectors without bound.
    const DOMElement* current = element;
    while (current) {
        const std::string refusal = RefusedNumberOf(current);
        if (!refusal.empty())
            return refusal;
        const DOMElement* next = NextElement(current->getFirstChild());
        for (const DOMElement* up = current; !next && up && up != element;) {
            next = NextElement(up->getNextSibling());
            const DOMNode* parent = up->getParentNode();
            up = parent && parent->getNodeType() == DOMNode::ELEMENT_NODE
                     ? static_cast<const DOMElement*>(parent)
                     : nullptr;
        }
        current = next;
    }
    return std::string();
}

bool TakesNumberText(const std::string& tag, const std::string& attribute, const std::string& value,
                     std::string& refusal)
{
    const NumberAttribute* number = FindNumberAttribute(tag, attribute);
    if (!number || HoldsNumber(*number, value))
        return true;
    refusal = "A node of element type: \"" + tag + "\" cannot take the value " + QuotedFileText(value) +
              " for " + attribute + ": " + KindText(*number);
    return false;
}

bool TakesPressCurveValues(const std::vector<std::string>& values, std::string& refusal)
{
    const size_t count = values.size() >= 8 ? 8 : values.size() < 4 ? values.size() : 4;
    for (size_t i = 0; i < count; ++i)
        if (!TakesNumberText("CVCurve", kPressCurveValueNames[i], values[i], refusal))
            return false;
    return true;
}

std::string PressCurveValueText(const std::string& text)
{
    const char* const blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    return first == std::string::npos ? "0" : text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

double ReadNumber(const std::string& text)
{
    double value = 0.0;
    return ReadFileNumber(text, value) ? value : std::numeric_limits<double>::quiet_NaN();
}

} // namespace velmora
} // namespace Sarnith
