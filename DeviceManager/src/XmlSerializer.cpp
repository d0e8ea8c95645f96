// Serialising archives ourselves gives stable bytes: the XML library's pretty printer puts
// blank lines between the root's children and a line break before the root.
#include "XmlSerializer.h"

#include <Marbolin/XmlString.h>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <vector>

namespace Kastrel {

namespace {

void escape(std::string& out, const std::string& text, bool attribute)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        // Line breaks and tabs in attributes would read back as blanks: written as references.
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        default: out += c;
        }
    }
}

bool onlySpace(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

void attributes(std::string& out, const xercesc::DOMElement* element)
{
    const xercesc::DOMNamedNodeMap* map = element->getAttributes();
    if (!map)
        return;
    std::vector<std::pair<std::string, std::string>> list;
    for (XMLSize_t i = 0; i < map->getLength(); ++i) {
        const xercesc::DOMNode* a = map->item(i);
        list.emplace_back(XMLToUtf8String(a->getNodeName()), XMLToUtf8String(a->getNodeValue()));
    }
    for (const char* first : {"value", "comment", ""}) {
        for (const auto& a : list) {
            const bool named = a.first == "value" || a.first == "comment";
            if ((*first && a.first == first) || (!*first && !named)) {
                out += ' ';
                out += a.first;
                out += "=\"";
                escape(out, a.second, true);
                out += '"';
            }
        }
    }
}

// Whether an element holds text that is more than white space (it is then written inline).
bool mixed(const xercesc::DOMElement* element)
{
    for (const xercesc::DOMNode* n = element->getFirstChild(); n; n = n->getNextSibling()) {
        const auto type = n->getNodeType();
        if ((type == xercesc::DOMNode::TEXT_NODE || type == xercesc::DOMNode::CDATA_SECTION_NODE) &&
            !onlySpace(XMLToUtf8String(n->getNodeValue())))
            return true;
    }
    return false;
}

void inlineContent(std::string& out, const xercesc::DOMNode* node)
{
    for (const xercesc::DOMNode* n = node->getFirstChild(); n; n = n->getNextSibling()) {
        const auto type = n->getNodeType();
        if (type == xercesc::DOMNode::TEXT_NODE || type == xercesc::DOMNode::CDATA_SECTION_NODE) {
            escape(out, XMLToUtf8String(n->getNodeValue()), false);
        } else if (type == xercesc::DOMNode::ELEMENT_NODE) {
            const auto* e = static_cast<const xercesc::DOMElement*>(n);
            const std::string tag = XMLToUtf8String(e->getTagName());
            out += '<' + tag;
            attributes(out, e);
            if (!e->getFirstChild()) {
                out += "/>";
            } else {
                out += '>';
                inlineContent(out, e);
                out += "</" + tag + '>';
            }
        }
    }
}

bool hasElementChild(const xercesc::DOMElement* element)
{
    for (const xercesc::DOMNode* n = element->getFirstChild(); n; n = n->getNextSibling()) {
        if (n->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
            return true;
    }
    return false;
}

// Iterative, so that depth costs no stack.
void element(std::string& out, const xercesc::DOMElement* root)
{
    struct Open {
        const xercesc::DOMElement* element;
        const xercesc::DOMNode* next; // the next child to write
        std::string tag;
    };
    std::vector<Open> stack;
    const auto start = [&](const xercesc::DOMElement* e) {
        const std::string indent(2 * stack.size(), ' ');
        const std::string tag = XMLToUtf8String(e->getTagName());
        out += indent + '<' + tag;
        attributes(out, e);
        if (mixed(e)) {
            out += '>';
            inlineContent(out, e);
            out += "</" + tag + ">\n";
        } else if (!hasElementChild(e)) {
            out += "/>\n";
        } else {
            out += ">\n";
            stack.push_back({e, e->getFirstChild(), tag});
        }
    };
    start(root);
    while (!stack.empty()) {
        Open& top = stack.back();
        while (top.next && top.next->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
            top.next = top.next->getNextSibling();
        if (!top.next) {
            const std::string tag = top.tag;
            stack.pop_back();
            out += std::string(2 * stack.size(), ' ') + "</" + tag + ">\n";
            continue;
        }
        const auto* child = static_cast<const xercesc::DOMElement*>(top.next);
        top.next = top.next->getNextSibling();
        start(child);
    }
}

} // namespace

std::string SerializeElement(const xercesc::DOMElement* root)
{
    std::string out;
    if (root)
        element(out, root);
    return out;
}

bool IsXmlText(const std::string& utf8)
{
    for (const char c : utf8) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F)
            return false;
    }
    return true;
}

} // namespace Kastrel
