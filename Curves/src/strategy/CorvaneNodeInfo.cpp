// Node information and the annotation text of the curve-set strategy.
#include "strategy/CorvaneStrategy.h"

#include <cstring>

#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMText.hpp>

#include "Log.h"
#include "XmlDom.h"
#include "strategy/CorvanePathId.h"
#include "strategy/CorvaneVocabulary.h"

namespace Sarnith {

using namespace corvane;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

bool Expanded(const DOMElement* element)
{
    return !HasAttribute(element, kIsExpanded) || GetAttribute(element, kIsExpanded) != "false";
}

// Copies text with its NUL into a fixed field; false when it does not fit (nothing is cut).
bool CopyField(char* field, size_t size, const std::string& text)
{
    if (text.size() + 1 > size) {
        field[0] = '\0';
        return false;
    }
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

int ToRecord(const CorvaneNodeTexts& texts, StrategyNodeInfo* info)
{
    std::memset(info, 0, sizeof *info);
    info->elementType = texts.elementType;
    info->childCount = texts.childCount;
    bool fits = CopyField(info->pathID, sizeof info->pathID, texts.path) &&
                CopyField(info->value1, sizeof info->value1, texts.inkBook) &&
                CopyField(info->value2, sizeof info->value2, texts.ink) &&
                CopyField(info->value3, sizeof info->value3, texts.genericName) &&
                CopyField(info->curveName, sizeof info->curveName, texts.curveName);
    CopyField(info->expanded, sizeof info->expanded, texts.expanded ? "true" : "false");
    CopyField(info->curveLoaded, sizeof info->curveLoaded, texts.curveLoaded ? "true" : "false");
    if (!fits) {
        LogError("The node information does not fit into the node information record");
        return -1;
    }
    return 0;
}

// A UTF-8 text cut to at most limit bytes without splitting a character.
std::string CutAtCharacter(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

int DGC_TCorvaneStrategy::FillTexts(DOMElement* node, CorvaneNodeTexts& texts)
{
    texts = CorvaneNodeTexts();
    texts.expanded = Expanded(node);
    if (node != strategyElement) {
        if (TagName(node) != kInk || !node->hasAttributes())
            return -1;
        texts.elementType = 'I';
        texts.inkBook = GetAttribute(node, kInkBookName);
        texts.ink = GetAttribute(node, kInkName);
        texts.genericName = GetAttribute(node, kName);
        texts.path = MakeInkPathId(texts.inkBook, texts.ink, texts.genericName);
    }
    DOMElement* first = GetFirstChildElement(node);
    std::string kind = TagName(first);
    if (kind == kNone || kind == kCurve || kind == kCurveAdv || kind == kDgc) {
        texts.curveName = CanonicalNameOf(first);
        texts.curveLoaded = !texts.curveName.empty() && IsCurveLoaded(texts.curveName);
    } else {
        texts.childCount = CountChildElements(node);
    }
    return 0;
}

int DGC_TCorvaneStrategy::GetRootTexts(CorvaneNodeTexts& texts)
{
    if (!strategyElement)
        return -1;
    return FillTexts(strategyElement, texts);
}

int DGC_TCorvaneStrategy::GetChildTexts(const std::string& parentPath, int index, CorvaneNodeTexts& texts)
{
    DOMElement* parent = ResolvePath(parentPath);
    if (!parent || index < 0)
        return -1;
    DOMElement* child = GetFirstChildElement(parent);
    for (int i = 0; child && i < index; ++i)
        child = GetNextSiblingElement(child);
    if (!child || child == strategyElement)
        return -1;
    return FillTexts(child, texts);
}

int DGC_TCorvaneStrategy::GetInfoOfRoot(StrategyNodeInfo* info)
{
    CorvaneNodeTexts texts;
    if (!info || GetRootTexts(texts) != 0)
        return -1;
    return ToRecord(texts, info);
}

int DGC_TCorvaneStrategy::GetInfoOfChild(const std::string& parentPath, int index, StrategyNodeInfo* info)
{
    CorvaneNodeTexts texts;
    if (!info || GetChildTexts(parentPath, index, texts) != 0)
        return -1;
    return ToRecord(texts, info);
}

DOMElement* DGC_TCorvaneStrategy::AnnotationElement() const
{
    return GetElementByTagName(rootElement, kAnnotation);
}

std::string DGC_TCorvaneStrategy::GetAnnotationText() const
{
    DOMElement* annotation = AnnotationElement();
    DOMNode* first = annotation ? annotation->getFirstChild() : nullptr;
    if (!first || first->getNodeType() != DOMNode::TEXT_NODE)
        return std::string();
    return FromXMLText(first->getNodeValue());
}

int DGC_TCorvaneStrategy::GetAnnotation(char* buffer, int size)
{
    DOMElement* annotation = AnnotationElement();
    DOMNode* first = annotation ? annotation->getFirstChild() : nullptr;
    if (first && first->getNodeType() == DOMNode::TEXT_NODE && buffer && size > 0) {
        std::string text = CutAtCharacter(FromXMLText(first->getNodeValue()), static_cast<size_t>(size) - 1);
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return 0;
    }
    if (size < 1 || !buffer)
        return 1;
    buffer[0] = '\0';
    return 0;
}

int DGC_TCorvaneStrategy::SetAnnotation(const std::string& text)
{
    DOMElement* annotation = AnnotationElement();
    if (!annotation) {
        LogError("Unable to set the annotation text (XML element does not exist)");
        return -1;
    }
    changed = 1;
    if (text.size() > 255) {
        LogError("Unable to set the annotation text (too long)");
        return -1;
    }
    std::u16string value = ToXMLText(text);
    for (DOMNode* child = annotation->getFirstChild(); child; child = child->getNextSibling())
        if (child->getNodeType() == DOMNode::TEXT_NODE) {
            child->setNodeValue(value.c_str());
            return 0;
        }
    annotation->appendChild(document->createTextNode(value.c_str()));
    return 0;
}

} // namespace Sarnith
