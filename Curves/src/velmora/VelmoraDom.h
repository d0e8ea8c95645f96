// Element names, case-blind texts and node removal of the Velmora strategy tree.
#pragma once

#include <string>

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

namespace Sarnith {
namespace velmora {

using xercesc::DOMElement;
using xercesc::DOMNode;

// The element's name in UTF-8.
std::string TagName(const DOMNode* node);
bool HasTag(const DOMNode* node, const char* tag);
DOMElement* ChildElementAt(const DOMNode* node, int index);
bool HasAttributes(const DOMNode* node);
bool IsCurveLeafTag(const std::string& tag);
// Removes and releases every child of the node.
void RemoveChildren(DOMNode* node);
// Removes the child from its parent and releases it with its subtree.
void RemoveAndRelease(DOMNode* node);
DOMElement* CreateElement(DOMNode* anyNode, const char* tag);

} // namespace velmora
} // namespace Sarnith
