// Ink nodes of the curve-set strategy by ink identity, and the selection of a curve by context.
#include "strategy/CorvaneStrategy.h"

#include <cmath>
#include <cstring>

#include <NumberText/NumberText.h>
#include <Sarnith/Exception.h>

#include "Log.h"
#include "PressCurveNames.h"
#include "XmlDom.h"
#include "strategy/CorvaneVocabulary.h"
#include "strategy/TextCompare.h"

namespace Sarnith {

using namespace corvane;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

bool IsCurveElement(const std::string& name)
{
    return name == kCurve || name == kCurveAdv || name == kNone || name == kDgc;
}

std::string Fraction(double value)
{
    return NumberText::format("%.7f", value);
}

void SetBaseParameters(DOMElement* curve, char letter, int number, double minimum, double maximum,
                       bool create)
{
    SetOrChangeAttribute(curve, kSeries, std::string(1, letter), create);
    SetOrChangeAttribute(curve, kMidpoint, NumberText::format("%02d", number), create);
    SetOrChangeAttribute(curve, kMinimum, Fraction(minimum), create);
    SetOrChangeAttribute(curve, kMaximum, Fraction(maximum), create);
}

void SetFlexibleParameters(DOMElement* curve, double keep0, int highlightShape, double keep100,
                           int shadowShape, bool create)
{
    SetOrChangeAttribute(curve, kKeep0, Fraction(keep0), create);
    SetOrChangeAttribute(curve, kShapeHL, std::to_string(highlightShape), create);
    SetOrChangeAttribute(curve, kKeep100, Fraction(keep100), create);
    SetOrChangeAttribute(curve, kShapeSH, std::to_string(shadowShape), create);
}

// The press-curve record's code for the parameters; a definition it refuses would be written
// into the document and make the saved file fail to open, so it is refused before anything
// changes. Without the press-curve library nothing can be checked and nothing is refused.
int RefusedDefinition(int code, const std::string& ink)
{
    if (code == 0 || code == PRESS_CURVE_UNAVAILABLE)
        return 0;
    LogError("Invalid Corvane parameters for ink \"" + ink + "\": the ink node is not changed");
    return code < 0 ? code : -1;
}

} // namespace

void DGC_TCorvaneStrategy::RecheckRefusedNodes()
{
    if (status == -101)
        status = RebuildCurveMap();
}

DOMElement* DGC_TCorvaneStrategy::FindChildByAttributes(const DOMNode* parent, const char* name1,
                                                        const char* value1, const char* name2,
                                                        const char* value2, const char* name3,
                                                        const char* value3) const
{
    bool useSecond = name2 && name2[0];
    bool useThird = useSecond && name3 && name3[0];
    const char* names[3] = {name1, name2, name3};
    const char* values[3] = {value1, value2, value3};
    int count = useThird ? 3 : useSecond ? 2 : 1;
    for (DOMElement* child = GetFirstChildElement(parent); child; child = GetNextSiblingElement(child)) {
        if (!child->hasAttributes())
            continue;
        bool match = true;
        for (int i = 0; i < count; ++i) {
            if (!HasAttribute(child, names[i]))
                return nullptr;
            match = match && EqualsNoCase(GetAttribute(child, names[i]), values[i] ? values[i] : "");
        }
        if (match)
            return child;
    }
    return nullptr;
}

DOMElement* DGC_TCorvaneStrategy::FindInkNode(DOMNode* parent, const std::string& inkBook,
                                              const std::string& ink, const std::string& genericName)
{
    return FindChildByAttributes(parent, kInkName, ink.c_str(), kInkBookName, inkBook.c_str(), kName,
                                 genericName.c_str());
}

DOMElement* DGC_TCorvaneStrategy::FindInkNodeForContext(DOMElement* parent, const Sarnith_TContext& context)
{
    if (!context.HasValidInk() || !context.HasValidInkGen())
        throw Exception{"Invalid ink specified in search context", 3};
    DOMElement* node = FindInkNode(parent, context.GetInkBook(), context.GetInk(), context.GetInkGen());
    if (!node && context.GetInkBook().empty())
        node = FindInkNode(parent, "designer", context.GetInk(), context.GetInkGen());
    if (!node)
        node = FindChildByAttribute(parent, kInkName, kOtherInks);
    return node;
}

DOMElement* DGC_TCorvaneStrategy::SearchNodeForContext(DOMElement* parent, const Sarnith_TContext& context)
{
    DOMElement* first = GetFirstChildElement(parent);
    std::string name = TagName(first);
    if (name == kInk) {
        DOMElement* inkNode = FindInkNodeForContext(parent, context);
        return inkNode ? SearchNodeForContext(inkNode, context) : nullptr;
    }
    return IsCurveElement(name) ? first : nullptr;
}

int DGC_TCorvaneStrategy::GetCompensationName(char* buffer, const Sarnith_TContext& context)
{
    std::string name = kNoneName;
    DOMElement* curve = SearchNodeForContext(strategyElement, context);
    if (curve && TagName(curve) != kNone)
        name = CanonicalNameOf(curve);
    if (!buffer || name.size() + 1 > SARNITH_NAME_MAX)
        return -1;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return 0;
}

void DGC_TCorvaneStrategy::ClearDirectCurve()
{
    DOMElement* first = GetFirstChildElement(strategyElement);
    while (first && TagName(first) != kInk) {
        DOMElement* next = GetNextSiblingElement(first);
        strategyElement->removeChild(first)->release();
        first = next;
    }
}

DOMElement* DGC_TCorvaneStrategy::NewInkNode(const std::string& inkBook, const std::string& ink,
                                             const std::string& genericName)
{
    DOMElement* node = NewElement(kInk);
    SetAttribute(node, kInkName, ink);
    SetAttribute(node, kInkBookName, inkBook);
    SetAttribute(node, kName, genericName);
    return node;
}

int DGC_TCorvaneStrategy::DefineInkNode(const std::string& inkBook, const std::string& ink,
                                        const std::string& genericName, char letter, int number,
                                        double minimum, double maximum)
{
    if (!strategyElement)
        return -1;
    std::string canonical;
    const bool finite = std::isfinite(minimum) && std::isfinite(maximum);
    if (const int refused =
            RefusedDefinition(finite ? MakePressCurveName(letter, number, minimum, maximum, canonical) : -1, ink))
        return refused;
    if (DOMElement* node = FindInkNode(strategyElement, inkBook, ink, genericName)) {
        // Existing parameters are replaced; a NONE curve has none and stays NONE.
        if (DOMElement* curve = GetFirstChildElement(node))
            SetBaseParameters(curve, letter, number, minimum, maximum, false);
    } else {
        ClearDirectCurve();
        DOMElement* inkNode = NewInkNode(inkBook, ink, genericName);
        strategyElement->appendChild(inkNode);
        DOMElement* curve = NewElement(kCurve);
        SetBaseParameters(curve, letter, number, minimum, maximum, true);
        inkNode->appendChild(curve);
    }
    RegisterCurves(strategyElement);
    RecheckRefusedNodes();
    changed = 1;
    return 0;
}

int DGC_TCorvaneStrategy::DefineInkNodeAdv(const std::string& inkBook, const std::string& ink,
                                           const std::string& genericName, char letter, int number,
                                           double minimum, double maximum, double keep0, int highlightShape,
                                           double keep100, int shadowShape)
{
    if (!strategyElement)
        return -1;
    std::string canonical;
    const bool finite =
        std::isfinite(minimum) && std::isfinite(maximum) && std::isfinite(keep0) && std::isfinite(keep100);
    const int code = finite ? MakePressCurveNameAdv(letter, number, minimum, maximum, keep0, highlightShape,
                                                    keep100, shadowShape, canonical)
                            : -1;
    if (const int refused = RefusedDefinition(code, ink))
        return refused;
    if (DOMElement* node = FindInkNode(strategyElement, inkBook, ink, genericName)) {
        // The element keeps its kind and its base parameters: a plain curve gets the flexible
        // attributes but stays selected as the plain curve, a NONE curve stays NONE.
        DOMElement* curve = GetFirstChildElement(node);
        const std::string kind = TagName(curve);
        if (kind == kCurve || kind == kCurveAdv)
            SetFlexibleParameters(curve, keep0, highlightShape, keep100, shadowShape,
                                  !HasAttribute(curve, kKeep0));
    } else {
        ClearDirectCurve();
        DOMElement* inkNode = NewInkNode(inkBook, ink, genericName);
        strategyElement->appendChild(inkNode);
        DOMElement* curve = NewElement(kCurveAdv);
        SetBaseParameters(curve, letter, number, minimum, maximum, true);
        SetFlexibleParameters(curve, keep0, highlightShape, keep100, shadowShape, true);
        inkNode->appendChild(curve);
    }
    RegisterCurves(strategyElement);
    RecheckRefusedNodes();
    changed = 1;
    return 0;
}

int DGC_TCorvaneStrategy::SetNONECurveToInkNode(const std::string& inkBook, const std::string& ink,
                                                const std::string& genericName)
{
    if (!strategyElement)
        return -1;
    DOMElement* node = FindInkNode(strategyElement, inkBook, ink, genericName);
    if (node) {
        while (DOMElement* curve = GetFirstChildElement(node))
            node->removeChild(curve)->release();
    } else {
        ClearDirectCurve();
        node = NewInkNode(inkBook, ink, genericName);
        strategyElement->appendChild(node);
    }
    node->appendChild(NewElement(kNone));
    // Keeps the node information's "curve loaded" true to what a reload gives.
    RegisterCurves(strategyElement);
    RecheckRefusedNodes();
    changed = 1;
    return 0;
}

int DGC_TCorvaneStrategy::DeleteInkNode(const std::string& inkBook, const std::string& ink,
                                        const std::string& genericName)
{
    DOMElement* node = strategyElement ? FindInkNode(strategyElement, inkBook, ink, genericName) : nullptr;
    if (!node)
        return -1;
    strategyElement->removeChild(node)->release();
    RegisterCurves(strategyElement);
    RecheckRefusedNodes();
    changed = 1;
    return 0;
}

} // namespace Sarnith
