// Element names, case-blind texts and node removal of the Velmora strategy tree.
#include "VelmoraDom.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

#include "XmlDom.h"
#include "strategy/XMLStrategyBase.h"

namespace Sarnith {
namespace velmora {

std::string TagName(const DOMNode* node)
{
    return node ? FromXMLText(node->getNodeName()) : std::string();
}

bool HasTag(const DOMNode* node, const char* tag)
{
    return node && node->getNodeType() == DOMNode::ELEMENT_NODE && TagName(node) == tag;
}

DOMElement* ChildElementAt(const DOMNode* node, int index)
{
    if (index < 0)
        return nullptr;
    DOMElement* child = TXMLStrategyBase::GetFirstChildElement(node);
    for (int i = 0; child && i < index; ++i)
        child = TXMLStrategyBase::GetNextSiblingElement(child);
    return child;
}

bool HasAttributes(const DOMNode* node)
{
    return node && node->hasAttributes();
}

bool IsCurveLeafTag(const std::string& tag)
{
    return tag == "dgc" || tag == "CVCurve" || tag == "CVCurveSet" || tag == "NONE";
}

void RemoveChildren(DOMNode* node)
{
    while (DOMNode* child = node->getFirstChild())
        node->removeChild(child)->release();
}

void RemoveAndRelease(DOMNode* node)
{
    if (DOMNode* parent = node->getParentNode())
        parent->removeChild(node);
    node->release();
}

DOMElement* CreateElement(DOMNode* anyNode, const char* tag)
{
    xercesc::DOMDocument* owner = anyNode->getNodeType() == DOMNode::DOCUMENT_NODE
                                      ? static_cast<xercesc::DOMDocument*>(anyNode)
                                      : anyNode->getOwnerDocument();
    return owner->createElement(ToXMLText(tag).c_str());
}

} // namespace velmora
} // namespace Sarnith
