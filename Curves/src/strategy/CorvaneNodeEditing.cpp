// Editing the curve-set strategy tree by node path IDs: insertion, value change, removal.
#include "strategy/CorvaneStrategy.h"

#include "Log.h"
#include "XmlDom.h"
#include "strategy/CorvaneCurveNames.h"
#include "strategy/CorvanePathId.h"
#include "strategy/CorvaneVocabulary.h"
#include "strategy/InkOrder.h"
#include "strategy/TextCompare.h"

namespace Sarnith {

using namespace corvane;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

bool IsInk(const DOMElement* element)
{
    return TagName(element) == kInk;
}

bool IsPlainCurve(const std::string& name)
{
    return name == kCurve || name == kCurveAdv || name == kNone;
}

bool IsNoCurveName(const std::string& name)
{
    return name.empty() || name == kNoneName;
}

void LogNoMatch(const std::string& path)
{
    LogError("No matching node found for path ID: \"" + path + "\"");
}

std::string PathOf(const DOMElement* inkNode)
{
    return MakeInkPathId(GetAttribute(inkNode, kInkBookName), GetAttribute(inkNode, kInkName),
                         GetAttribute(inkNode, kName));
}

bool IsFallback(const DOMElement* inkNode)
{
    return EqualsNoCase(GetAttribute(inkNode, kInkName), kOtherInks);
}

} // namespace

DOMElement* DGC_TCorvaneStrategy::ResolvePath(const std::string& path)
{
    DOMElement* node = strategyElement;
    std::string rest = path;
    InkPathSegment segment;
    std::string after;
    while (node && TakePathSegment(rest, segment, after)) {
        DOMElement* first = GetFirstChildElement(node);
        if (!first || !IsInk(first))
            return nullptr;
        node = FindChildByAttributes(node, kInkBookName, segment.inkBook.c_str(), kInkName,
                                     segment.ink.c_str(), kName, segment.genericName.c_str());
        rest = after;
    }
    return node;
}

void DGC_TCorvaneStrategy::InsertInInkOrder(DOMElement* parent, DOMElement* node)
{
    InkOrderKey key{GetAttribute(node, kInkBookName), GetAttribute(node, kInkName)};
    for (DOMElement* child = GetFirstChildElement(parent); child; child = GetNextSiblingElement(child)) {
        if (child == node || !IsInk(child))
            continue;
        InkOrderKey existing{GetAttribute(child, kInkBookName), GetAttribute(child, kInkName)};
        if (GoesBeforeInInkOrder(key, existing, *this)) {
            parent->insertBefore(node, child);
            return;
        }
    }
    parent->appendChild(node);
}

void DGC_TCorvaneStrategy::EnsureFallbackNode(DOMElement* parent)
{
    for (DOMElement* child = GetFirstChildElement(parent); child; child = GetNextSiblingElement(child))
        if (IsInk(child) && GetAttribute(child, kInkBookName).empty() &&
            EqualsNoCase(GetAttribute(child, kInkName), kOtherInks) &&
            EqualsNoCase(GetAttribute(child, kName), kOtherInks))
            return;
    DOMElement* fallback = NewInkNode("", kOtherInks, kOtherInks);
    SetAttribute(fallback, kIsExpanded, "true");
    fallback->appendChild(NewElement(kNone));
    parent->appendChild(fallback);
}

int DGC_TCorvaneStrategy::InsertNode(const std::string& parentPath, const std::string& elementType,
                                     const std::string& value1, const std::string& value2,
                                     const std::string& value3, std::string& newPath)
{
    DOMElement* resolved = ResolvePath(parentPath);
    if (!resolved) {
        LogNoMatch(parentPath);
        return -1;
    }
    changed = 1;
    char type = elementType.empty() ? '\0' : elementType[0];
    DOMElement* reference = nullptr;
    if (IsInk(resolved) && type == 'I')
        reference = resolved;
    else if (IsInk(GetFirstChildElement(resolved)))
        reference = GetFirstChildElement(resolved);

    std::string book = value1;
    std::string ink = value2;
    std::string generic = value3;
    if (book.empty() && ink.empty() && generic.empty())
        ink = generic = "undefined";

    if (reference) {
        auto* parent = static_cast<DOMElement*>(reference->getParentNode());
        if (FindChildByAttributes(parent, kInkBookName, book.c_str(), kInkName, ink.c_str(), kName,
                                  generic.c_str())) {
            LogError("No insertion of duplicate node allowed");
            return type == 'I' ? -200 : -1;
        }
        bool copy = reference == resolved;
        auto* node = copy ? static_cast<DOMElement*>(resolved->cloneNode(true)) : NewElement(kInk);
        SetAttribute(node, kInkBookName, book);
        SetAttribute(node, kInkName, ink);
        SetAttribute(node, kName, generic);
        SetAttribute(node, kIsExpanded, "true");
        if (!copy)
            node->appendChild(NewElement(kNone));
        InsertInInkOrder(parent, node);
        newPath = PathOf(node);
        return RebuildCurveMap();
    }

    // Ink nodes live directly below the strategy element; one inside another would break the
    // document type.
    if (resolved != strategyElement) {
        LogError("Ink nodes can only be inserted below the strategy root");
        return -1;
    }
    DOMElement* node = NewElement(kInk);
    SetAttribute(node, kInkBookName, book);
    // The first ink takes over the curve the strategy held directly, or gets none.
    DOMElement* held = GetFirstChildElement(strategyElement);
    if (held && IsPlainCurve(TagName(held)))
        node->appendChild(strategyElement->removeChild(held));
    else
        node->appendChild(NewElement(kNone));
    SetAttribute(node, kInkName, ink);
    SetAttribute(node, kName, generic);
    SetAttribute(node, kIsExpanded, "true");
    ClearDirectCurve();
    strategyElement->appendChild(node);
    newPath = PathOf(node);
    if (type == 'I' && !EqualsNoCase(ink, kOtherInks)) {
        auto* fallback = static_cast<DOMElement*>(node->cloneNode(true));
        SetAttribute(fallback, kInkBookName, "");
        SetAttribute(fallback, kInkName, kOtherInks);
        SetAttribute(fallback, kName, kOtherInks);
        SetAttribute(fallback, kIsExpanded, "true");
        InsertInInkOrder(strategyElement, fallback);
    }
    RegisterCurves(strategyElement);
    return 0;
}

DOMElement* DGC_TCorvaneStrategy::EnsureCurveElement(DOMElement* owner, DOMElement* curve, const char* name)
{
    if (curve && TagName(curve) == name)
        return curve;
    if (curve)
        owner->removeChild(curve)->release();
    DOMElement* made = NewElement(name);
    owner->appendChild(made);
    return made;
}

int DGC_TCorvaneStrategy::SetCurveFromName(DOMElement* owner, DOMElement* curve, const std::string& name)
{
    if (IsNoCurveName(name)) {
        EnsureCurveElement(owner, curve, kNone);
        return 0;
    }
    CurveNameParts parts;
    int code = SplitCurveNameAdv(name, parts);
    if (code < 0) {
        LogError("Invalid Corvane curve attributes");
        return code;
    }
    DOMElement* target = EnsureCurveElement(owner, curve, code == 0 ? kCurve : kCurveAdv);
    SetAttribute(target, kSeries, parts.letter);
    SetAttribute(target, kMidpoint, parts.number);
    SetAttribute(target, kMinimum, parts.minimum);
    SetAttribute(target, kMaximum, parts.maximum);
    if (code == 1) {
        SetAttribute(target, kKeep0, parts.keep0);
        SetAttribute(target, kShapeHL, parts.highlightShape);
        SetAttribute(target, kKeep100, parts.keep100);
        SetAttribute(target, kShapeSH, parts.shadowShape);
    }
    return code;
}

int DGC_TCorvaneStrategy::ChangeValuesOfNode(const std::string& path, const std::string& value1,
                                             const std::string& value2, const std::string& value3,
                                             const std::string& value4, std::string& newPath)
{
    DOMElement* node = ResolvePath(path);
    if (!node) {
        LogNoMatch(path);
        return -1;
    }
    changed = 1;
    if (node == strategyElement) {
        newPath.clear();
        DOMElement* first = GetFirstChildElement(node);
        if (!first) {
            LogError("Corrupt strategy tree structure");
            return -1;
        }
        if (!IsPlainCurve(TagName(first)))
            return 0;
        // The strategy element may hold no correction only; curves belong to ink nodes.
        if (!IsNoCurveName(value4)) {
            LogError("Only ink nodes can have Corvane curves");
            return -1;
        }
        SetCurveFromName(node, first, value4);
        return RebuildCurveMap();
    }
    if (!IsInk(node)) {
        LogError("A node of element type: \"" + TagName(node) + "\" not supported for Corvane curves");
        return -1;
    }
    auto* parent = static_cast<DOMElement*>(node->getParentNode());
    DOMElement* same = FindChildByAttributes(parent, kInkBookName, value1.c_str(), kInkName, value2.c_str(),
                                             kName, value3.c_str());
    if (same && same != node) {
        LogError("A node with these values already exists");
        return -200;
    }
    // Checked before the node leaves its parent, so that a failure leaves the tree as it was.
    if (!node->hasAttributes()) {
        LogError("Corrupt file - Node has no attributes");
        return -1;
    }
    for (const char* attribute : {kInkBookName, kInkName, kName})
        if (!HasAttribute(node, attribute)) {
            LogError("Corrupt file - could not replace 1st attribute");
            return -1;
        }
    parent->removeChild(node);
    ChangeAttribute(node, kInkBookName, value1);
    ChangeAttribute(node, kInkName, value2);
    ChangeAttribute(node, kName, value3);
    InsertInInkOrder(parent, node);
    newPath = PathOf(node);

    DOMElement* curve = GetFirstChildElement(node);
    if (!curve) {
        LogError("Corrupt strategy tree structure");
        return -1;
    }
    int result = 0;
    if (IsPlainCurve(TagName(curve))) {
        int code = SetCurveFromName(node, curve, value4);
        if (code < 0)
            return code;
    }
    result = RebuildCurveMap();
    EnsureFallbackNode(parent);
    RegisterCurves(strategyElement);
    return result;
}

int DGC_TCorvaneStrategy::RemoveNode(const std::string& path)
{
    DOMElement* node = ResolvePath(path);
    if (node == strategyElement && node) {
        LogError("The root node cannot be removed");
        return -1;
    }
    if (!node) {
        LogNoMatch(path);
        return -1;
    }
    auto* parent = static_cast<DOMElement*>(node->getParentNode());
    if (GetFirstChildElement(parent) == node && !GetNextSiblingElement(node)) {
        // The last ink's curve moves up to the strategy element. The document type lets that
        // element hold no correction only, so a press curve cannot move up: rather than lose it,
        // the removal is refused and nothing changes.
        DOMElement* curve = GetFirstChildElement(node);
        if (curve && TagName(curve) != kNone) {
            LogError("The last ink node holds a press curve that the strategy cannot hold without it: "
                     "the node is not removed");
            return -1;
        }
        changed = 1;
        parent->appendChild(curve ? node->removeChild(curve) : NewElement(kNone));
        parent->removeChild(node)->release();
        return RebuildCurveMap();
    }
    changed = 1;
    if (!IsInk(node))
        return -1;
    if (IsFallback(node))
        return -204;
    parent->removeChild(node)->release();
    return RebuildCurveMap();
}

int DGC_TCorvaneStrategy::SetExpandedStateOfNode(const std::string& path, int expanded)
{
    DOMElement* node = ResolvePath(path);
    if (!node) {
        LogNoMatch(path);
        return -1;
    }
    changed = 1;
    SetAttribute(node, kIsExpanded, expanded ? "true" : "false");
    return 0;
}

std::string DGC_TCorvaneStrategy::GetAllowedElementTypesForInsertion(const std::string&)
{
    return "I";
}

} // namespace Sarnith
