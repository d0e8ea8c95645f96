// Velmora editing: annotation, inserting, removing and changing nodes, node information.
#include <cmath>
#include <cstring>

#include <xercesc/dom/DOMText.hpp>

#include <Sarnith/ResourceMgr.h>

#include "Log.h"
#include "VelmoraDom.h"
#include "VelmoraNumbers.h"
#include "VelmoraStrategy.h"
#include "XmlDom.h"
#include "strategy/TextCompare.h"

namespace Sarnith {

using namespace velmora;

namespace {

const char* const KindTags[5] = {"ink", "dotshape", "screenRuling", "screenAngle", "ct_lw"};
const char* const KeyNames[5] = {"inkBookName", "name", "lpi", "degrees", "value"};
const int DuplicateCodes[5] = {-200, -201, -202, -203, -1};

void LogNoNode(const std::string& pathID, int severity = SARNITH_SEVERITY_ERROR)
{
    LogMessage(LOG_FAILURE, severity, "No matching node found for path ID: \"" + pathID + "\"");
}

// Control characters cannot be written into an XML 1.0 file; such key values are refused.
bool IsWritableText(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 && c != '\t')
            return false;
    return true;
}

// The child of parent (other than self) whose key equals the values, or null.
DOMElement* FindEqualSibling(const DOMElement* parent, int row, const std::string& value1,
                             const std::string& value2, const DOMElement* self)
{
    for (DOMElement* child = TXMLStrategyBase::GetFirstChildElement(parent); child;
         child = TXMLStrategyBase::GetNextSiblingElement(child)) {
        if (child == self || !HasTag(child, KindTags[row]))
            continue;
        bool equal = false;
        switch (row) {
        case 0:
            equal = CompareNoCase(GetAttribute(child, "inkBookName"), value1) == 0 &&
                    CompareNoCase(GetAttribute(child, "inkName"), value2) == 0;
            break;
        case 2:
        case 3:
            equal = HasAttribute(child, KeyNames[row]) &&
                    std::fabs(ReadNumber(GetAttribute(child, KeyNames[row])) - ReadNumber(value1)) < 0.0001;
            break;
        default:
            equal = CompareNoCase(GetAttribute(child, KeyNames[row]), value1) == 0;
            break;
        }
        if (equal)
            return child;
    }
    return nullptr;
}

void CopyText(char* target, const std::string& text, size_t size = 256)
{
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

std::string ExpandedText(const DOMElement* node)
{
    return HasAttribute(node, "isExpanded") ? GetAttribute(node, "isExpanded") : "true";
}

DOMElement* ParentElement(const DOMNode* node)
{
    DOMNode* parent = node ? node->getParentNode() : nullptr;
    return parent && parent->getNodeType() == DOMNode::ELEMENT_NODE ? static_cast<DOMElement*>(parent)
                                                                    : nullptr;
}

} // namespace

int DGC_TVelmoraStrategy::GetAnnotation(char* buffer, int size) const
{
    const Element* annotation = rootElement ? GetElementByTagName(rootElement, "annotation") : nullptr;
    if (!buffer || size < 1)
        return 1;
    std::string text;
    const DOMNode* first = annotation ? annotation->getFirstChild() : nullptr;
    if (first && first->getNodeType() == DOMNode::TEXT_NODE)
        text = FromXMLText(first->getNodeValue());
    CopyText(buffer, text, static_cast<size_t>(size < 256 ? size : 256));
    return 0;
}

int DGC_TVelmoraStrategy::SetAnnotation(const char* text)
{
    Element* annotation = rootElement ? GetElementByTagName(rootElement, "annotation") : nullptr;
    if (!annotation) {
        LogError("Unable to set the annotation text (XML element does not exist)");
        return -1;
    }
    changed = 1;
    const std::string value = text ? text : "";
    if (value.size() > 255) {
        LogError("Unable to set the annotation text (too long)");
        return -1;
    }
    if (!IsWritableText(value)) {
        LogError("Unable to set the annotation text (control characters)");
        return -1;
    }
    DOMNode* first = annotation->getFirstChild();
    if (first && first->getNodeType() == DOMNode::TEXT_NODE)
        first->setNodeValue(ToXMLText(value).c_str());
    else
        annotation->appendChild(document->createTextNode(ToXMLText(value).c_str()));
    return 0;
}

int DGC_TVelmoraStrategy::InsertNode(const std::string& pathID, char type, std::string value1,
                                     std::string value2, std::string value3, std::string& outPathID,
                                     Sarnith_TResourceMgr* lib)
{
    Element* node = FindNodeByPath(pathID);
    if (!node) {
        LogNoNode(pathID);
        return -1;
    }
    changed = 1;
    const int row = LetterToIndex(type);
    if (row < 0 || (MarkForbiddenTypes(node) & (1u << row))) {
        LogError("No insertion of this type allowed for the selected node");
        return -1;
    }
    if (!IsWritableText(value1) || !IsWritableText(value2))
        return -1;
    const char* tag = KindTags[row];
    std::string refusal;
    if (!TakesNumberText(tag, KeyNames[row], value1, refusal)) {
        LogError(refusal);
        return -1;
    }
    const bool noValues = value1.empty() && value2.empty() && value3.empty();
    Element* parent = nullptr;
    bool sibling = false;
    if (HasTag(node, tag)) {
        parent = ParentElement(node);
        sibling = true;
    } else if (HasTag(GetFirstChildElement(node), tag)) {
        parent = node;
    }
    if (parent) {
        if (noValues)
            MakeUpValues(value1, value2, value3, parent, type);
        if (FindEqualSibling(parent, row, value1, value2, nullptr))
            return DuplicateCodes[row];
        Element* made = sibling ? static_cast<Element*>(node->cloneNode(true)) : NewElement(tag);
        if (!sibling)
            made->appendChild(NewElement("NONE"));
        WriteAttributeText(made, KeyNames[row], value1, true);
        if (row == 0)
            WriteAttributeText(made, "inkName", value2, true);
        WriteAttributeText(made, "isExpanded", "true", true);
        InsertSorted(made, type, parent);
        outPathID = GetPathID(made);
        return LoadResources(lib);
    }

    // A new level between the node and its children.
    if (noValues)
        MakeUpValues(value1, value2, value3, ParentElement(node), type);
    if (row == 4 && value1 != "CT" && value1 != "LW") {
        LogError(std::string("No insertion of '") + type + "'allowed with value\"" + value1 + "\"");
        return -1;
    }
    Element* made = NewElement(tag);
    WriteAttributeText(made, KeyNames[row], value1, true);
    if (row == 0)
        WriteAttributeText(made, "inkName", value2, true);
    WriteAttributeText(made, "isExpanded", "true", true);
    MoveChildren(node, made);
    node->appendChild(made);
    outPathID = GetPathID(made);
    Element* catchAll = nullptr;
    if (row == 0 && value2 != "Other Inks") {
        catchAll = static_cast<Element*>(made->cloneNode(true));
        WriteAttributeText(catchAll, "inkBookName", "", true);
        WriteAttributeText(catchAll, "inkName", "Other Inks", true);
    } else if (row == 1 && value1 != "Other Dotshapes") {
        catchAll = static_cast<Element*>(made->cloneNode(true));
        WriteAttributeText(catchAll, "name", "Other Dotshapes", true);
    } else if (row == 4) {
        catchAll = static_cast<Element*>(made->cloneNode(true));
        WriteAttributeText(catchAll, "value", value1 == "CT" ? "LW" : "CT", true);
    }
    if (catchAll) {
        WriteAttributeText(catchAll, "isExpanded", "true", true);
        InsertSorted(catchAll, type, node);
    }
    return 0;
}

int DGC_TVelmoraStrategy::RemoveNode(const std::string& pathID, Sarnith_TResourceMgr* lib)
{
    Element* node = FindNodeByPath(pathID);
    if (node && node == strategyElement) {
        LogError("The root node cannot be removed");
        return -1;
    }
    if (!node) {
        LogNoNode(pathID);
        return -1;
    }
    changed = 1;
    Element* parent = ParentElement(node);
    if (CountChildElements(parent) == 1) {
        MoveChildren(node, parent);
        RemoveAndRelease(node);
        return LoadResources(lib);
    }
    switch (TagToIndex(TagName(node))) {
    case 0:
        if (!HasAttribute(node, "inkName"))
            return -1;
        if (GetAttribute(node, "inkName") == "Other Inks")
            return -204;
        break;
    case 1:
        if (!HasAttribute(node, "name"))
            return -1;
        if (GetAttribute(node, "name") == "Other Dotshapes")
            return -205;
        break;
    case 2:
    case 3:
        break;
    case 4: {
        if (CountChildElements(parent) != 2)
            return -1;
        Element* first = GetFirstChildElement(parent);
        Element* other = first == node ? GetNextSiblingElement(first) : first;
        auto* a = static_cast<Element*>(node->cloneNode(true));
        auto* b = static_cast<Element*>(other->cloneNode(true));
        SetAttribute(b, "value", GetAttribute(a, "value"));
        const bool same = a->isEqualNode(b);
        a->release();
        b->release();
        MoveChildren(same ? first : other, parent);
        RemoveAndRelease(node);
        RemoveAndRelease(other);
        return same ? 0 : LoadResources(lib);
    }
    default:
        return -1;
    }
    RemoveAndRelease(node);
    return LoadResources(lib);
}

int DGC_TVelmoraStrategy::SetDGCNode(const std::string& pathID, const std::string& value1,
                                     const std::string& value2, const std::string& value3,
                                     const std::string& fileName, std::string& outPathID,
                                     Sarnith_TResourceMgr* lib)
{
    return ChangeValuesOfNode(pathID, value1, value2, value3, "dgc", {fileName}, outPathID, lib);
}

int DGC_TVelmoraStrategy::ChangeValuesOfNode(const std::string& pathID, const std::string& value1,
                                             const std::string& value2, const std::string&,
                                             const std::string& curveName,
                                             const std::vector<std::string>& curveValues,
                                             std::string& outPathID, Sarnith_TResourceMgr* lib)
{
    Element* node = FindNodeByPath(pathID);
    if (!node) {
        LogNoNode(pathID);
        return -1;
    }
    status = 0;
    changed = 1;
    for (const std::string& value : curveValues)
        if (!IsWritableText(value))
            return -1;
    std::string refusal;
    if (curveName == "CVCurve" && !TakesPressCurveValues(curveValues, refusal)) {
        LogError(refusal);
        return -1;
    }
    if (node == strategyElement) {
        // The file declares only a DGC curve or no correction directly below the root.
        if (curveName == "CVCurve" || curveName == "CVCurveSet") {
            LogError("The strategy root cannot hold a \"" + curveName + "\" curve");
            return -1;
        }
        return SetCurveOfNode(node, curveName, curveValues, lib);
    }
    const int row = TagToIndex(TagName(node));
    if (row < 0) {
        LogError("A node of element type: \"" + TagName(node) + "\" cannot be changed");
        return -1;
    }
    if (!TakesNumberText(TagName(node), KeyNames[row], value1, refusal)) {
        LogError(refusal);
        return -1;
    }
    Element* parent = ParentElement(node);
    if (FindEqualSibling(parent, row, value1, value2, node)) {
        LogError("A node with these values already exists");
        return DuplicateCodes[row];
    }
    if (!HasAttributes(node) || !IsWritableText(value1) || !IsWritableText(value2))
        return -1;
    // The file declares only these two values for a CT/LW node.
    if (row == 4 && value1 != "CT" && value1 != "LW") {
        LogError("A node of element type: \"ct_lw\" cannot take the value \"" + value1 + "\"");
        return -1;
    }
    parent->removeChild(node);
    ReplaceAttributeText(node, KeyNames[row], value1);
    if (row == 0)
        ReplaceAttributeText(node, "inkName", value2);
    InsertSorted(node, TagToLetter(TagName(node)), parent);
    // The catch-all sibling comes before the reload, so that its curve is loaded with the rest.
    Element* catchAll = nullptr;
    if (row == 0 && !FindChildByAttributes(parent, "inkBookName", "", "inkName", "Other Inks")) {
        catchAll = NewElement("ink");
        SetAttribute(catchAll, "inkBookName", "");
        SetAttribute(catchAll, "inkName", "Other Inks");
    } else if (row == 1 && !FindChildByAttribute(parent, "name", "Other Dotshapes")) {
        catchAll = NewElement("dotshape");
        SetAttribute(catchAll, "name", "Other Dotshapes");
    }
    if (catchAll) {
        SetAttribute(catchAll, "isExpanded", "true");
        catchAll->appendChild(NewElement("NONE"));
        parent->appendChild(catchAll);
    }
    const int result = SetCurveOfNode(node, curveName, curveValues, lib);
    outPathID = GetPathID(node);
    return result;
}

void DGC_TVelmoraStrategy::FillInfo(const Element* node, StrategyNodeInfo* info) const
{
    const Element* first = GetFirstChildElement(node);
    auto loaded = [this](const std::string& name) {
        auto found = dgcResources.find(name);
        return found != dgcResources.end() && found->second ? "true" : "false";
    };
    if (HasTag(first, "dgc")) {
        info->childCount = 0;
        CopyText(info->curveName, GetLeafFileName(first));
        CopyText(info->curveLoaded, loaded(GetLeafFileName(first)), 6);
    } else if (HasTag(first, "NONE")) {
        info->childCount = 0;
        CopyText(info->curveName, "<none>");
        CopyText(info->curveLoaded, loaded("<none>"), 6);
    } else {
        info->childCount = CountChildElements(node);
        info->curveName[0] = '\0';
        CopyText(info->curveLoaded, "false", 6);
    }
    CopyText(info->expanded, ExpandedText(node), 6);
}

int DGC_TVelmoraStrategy::GetInfoOfRoot(StrategyNodeInfo* info) const
{
    if (!info || !strategyElement)
        return -1;
    StrategyNodeInfo record{};
    record.elementType = 'T';
    FillInfo(strategyElement, &record);
    *info = record;
    return 0;
}

int DGC_TVelmoraStrategy::GetInfoOfChild(const std::string& parentPathID, int index,
                                         StrategyNodeInfo* info) const
{
    const Element* node = info ? FindNodeByPath(parentPathID) : nullptr;
    const Element* child = node ? ChildElementAt(node, index) : nullptr;
    const int row = child ? TagToIndex(TagName(child)) : -1;
    if (row < 0 || !HasAttribute(child, KeyNames[row]) || (row == 0 && !HasAttribute(child, "inkName")))
        return -1;
    const std::string path = GetPathID(child);
    // A path ID that does not fit the record is refused rather than cut.
    if (path.size() > 255)
        return -1;
    StrategyNodeInfo record{};
    record.elementType = TagToLetter(TagName(child));
    CopyText(record.pathID, path);
    CopyText(record.value1, GetAttribute(child, KeyNames[row]));
    if (row == 0)
        CopyText(record.value2, GetAttribute(child, "inkName"));
    FillInfo(child, &record);
    *info = record;
    return 0;
}

int DGC_TVelmoraStrategy::SetExpandedStateOfNode(const std::string& pathID, int expanded)
{
    Element* node = FindNodeByPath(pathID);
    if (!node) {
        LogNoNode(pathID);
        return -1;
    }
    changed = 1;
    SetAttribute(node, "isExpanded", expanded ? "true" : "false");
    return 0;
}

std::string DGC_TVelmoraStrategy::GetAllowedElementTypesForInsertion(const std::string& pathID) const
{
    const Element* node = FindNodeByPath(pathID);
    const unsigned forbidden = node ? MarkForbiddenTypes(node) : 0;
    std::string letters;
    for (int row = 0; row < 5; ++row)
        if (!(forbidden & (1u << row)))
            letters += "IDLAC"[row];
    return letters;
}

int DGC_TVelmoraStrategy::GetCurveNodeType(const std::string& pathID) const
{
    const Element* node = FindNodeByPath(pathID);
    if (!node) {
        LogNoNode(pathID, SARNITH_SEVERITY_WARNING);
        return 0;
    }
    for (const Element* child = GetFirstChildElement(node); child; child = GetNextSiblingElement(child)) {
        const std::string tag = TagName(child);
        if (tag == "dgc")
            return 1;
        if (tag == "CVCurveSet")
            return 2;
        if (tag == "CVCurve")
            return 3;
        if (tag == "NONE")
            return 4;
    }
    LogMessage(LOG_FAILURE, SARNITH_SEVERITY_WARNING, "No curve node under: \"" + pathID + "\"");
    return 0;
}

int DGC_TVelmoraStrategy::GetCompensationName(char* buffer, const Sarnith_TContext& context)
{
    if (!buffer)
        return -1;
    CopyText(buffer, "<none>");
    const Element* leaf = strategyElement ? SearchNodeForContext(strategyElement, context) : nullptr;
    if (!leaf)
        return -1;
    if (HasTag(leaf, "NONE"))
        return 0;
    // A press curve is named by its parametric name, and a curve set names what it selects: the
    // resources they give have no file name of their own.
    if (HasTag(leaf, "CVCurveSet")) {
        auto found = cvCurveSetResources.find(GetLeafFileName(leaf));
        if (found != cvCurveSetResources.end() && found->second)
            return found->second->GetCompensationName(buffer, context);
    }
    if (Sarnith_TResource* resource = SearchForContext(context)) {
        if (HasTag(leaf, "CVCurve")) {
            CopyText(buffer, resource->GetName());
            return 0;
        }
        return resource->GetCompensationName(buffer, context);
    }
    CopyText(buffer, GetLeafFileName(leaf));
    return status;
}

int DGC_TVelmoraStrategy::CollectDgcLeaves(std::vector<Element*>& list) const
{
    if (rootElement)
        CollectDgcLeavesBelow(rootElement, list);
    return static_cast<int>(list.size());
}

} // namespace Sarnith
