// Velmora selection: walking the tree for a context down to a curve leaf and its resource.
#include <cmath>

#include <Sarnith/Exception.h>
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

[[noreturn]] void RefuseSelection(int code, const char* message)
{
    throw Exception{message, code};
}

double Reduce(double value, double period)
{
    double r = std::fmod(value, period);
    if (r < 0)
        r += period;
    return r;
}

} // namespace

bool DGC_TVelmoraStrategy::EqualsIgnoreCase(const std::string& a, const std::string& b)
{
    return EqualsNoCase(a, b);
}

bool DGC_TVelmoraStrategy::IsElongatedDot(const std::string& dot)
{
    if (dot.empty())
        return false;
    if (EqualsIgnoreCase(dot, "ParEll35") || EqualsIgnoreCase(dot, "ParDia35") || EqualsIgnoreCase(dot, "L"))
        return true;
    if (EqualsIgnoreCase(dot, "X") || EqualsIgnoreCase(dot, "X8"))
        return false;
    return dot[0] == 'X' || dot[0] == 'x';
}

DGC_TVelmoraStrategy::Element* DGC_TVelmoraStrategy::SearchNodeForContext(Element* node,
                                                                          const Sarnith_TContext& context)
{
    Element* first = GetFirstChildElement(node);
    if (!first)
        return nullptr;
    const std::string tag = TagName(first);
    if (tag == "ink")
        return SearchInkNodes(node, context);
    if (tag == "dotshape")
        return SearchDotshapeNodes(node, context);
    if (tag == "screenRuling")
        return SearchScreenRulingNodes(node, context);
    if (tag == "screenAngle")
        return SearchScreenAngleNodes(node, context);
    if (tag == "ct_lw")
        return SearchCtLwNodes(node, context);
    return IsCurveLeafTag(tag) ? first : nullptr;
}

DGC_TVelmoraStrategy::Element* DGC_TVelmoraStrategy::SearchInkNodes(const Element* parent,
                                                                    const Sarnith_TContext& context)
{
    if (!context.HasValidInk())
        RefuseSelection(3, "Invalid ink name specified in search context");
    const std::string& ink = context.GetInk();
    const std::string& book = context.GetInkBook();
    Element* child = FindChildByAttributes(parent, "inkName", ink.c_str(), "inkBookName", book.c_str());
    if (!child && book.empty())
        child = FindChildByAttributes(parent, "inkName", ink.c_str(), "inkBookName", "designer");
    if (!child)
        child = FindChildByAttribute(parent, "inkName", "Other Inks");
    return child ? SearchNodeForContext(child, context) : nullptr;
}

DGC_TVelmoraStrategy::Element* DGC_TVelmoraStrategy::SearchDotshapeNodes(const Element* parent,
                                                                         const Sarnith_TContext& context)
{
    if (!context.HasValidDot())
        RefuseSelection(4, "Invalid dot specified in search context");
    Element* child = FindChildByAttribute(parent, "name", context.GetDot().c_str());
    if (!child)
        child = FindChildByAttribute(parent, "name", "Other Dotshapes");
    return child ? SearchNodeForContext(child, context) : nullptr;
}

DGC_TVelmoraStrategy::Element* DGC_TVelmoraStrategy::SearchScreenRulingNodes(const Element* parent,
                                                                             const Sarnith_TContext& context)
{
    if (!context.HasValidLpi())
        RefuseSelection(2, "Invalid LPI specified in search context");
    Element* kept = nullptr;
    double best = 10000;
    for (Element* child = GetFirstChildElement(parent); child; child = GetNextSiblingElement(child)) {
        if (!HasAttributes(child) || !HasAttribute(child, "lpi"))
            continue;
        const double distance = std::fabs(ReadNumber(GetAttribute(child, "lpi")) - context.GetLpi());
        if (distance < best) {
            best = distance;
            kept = child;
        }
    }
    return kept ? SearchNodeForContext(kept, context) : nullptr;
}

DGC_TVelmoraStrategy::Element* DGC_TVelmoraStrategy::SearchScreenAngleNodes(const Element* parent,
                                                                            const Sarnith_TContext& context)
{
    // Angles converted from a screen DGC carry that screen's period ("modulo"); they are chosen
    // as the screen DGC chose them: any angle wraps onto the period, the dot shape is not needed
    // for the period, and above the highest angle a tie goes to the lowest.
    const double screenPeriod = ScreenAnglePeriod(parent);
    const bool fromScreen = screenPeriod > 0;
    if (!fromScreen && !context.HasValidDot())
        RefuseSelection(4, "Invalid dot specified in search context");
    const double period = fromScreen ? screenPeriod : IsElongatedDot(context.GetDot()) ? 180 : 90;
    if (!fromScreen && !context.HasValidAngle())
        RefuseSelection(1, "Invalid angle specified in search context");
    const double r = Reduce(context.GetAngle(), period);
    Element* nearest = nullptr;
    Element* lowest = nullptr;
    Element* highest = nullptr;
    double nearestDistance = 0;
    double low = 1000;
    double high = -1;
    for (Element* child = GetFirstChildElement(parent); child; child = GetNextSiblingElement(child)) {
        if (!HasAttributes(child) || !HasAttribute(child, "degrees"))
            continue;
        const double v = Reduce(ReadNumber(GetAttribute(child, "degrees")), period);
        const double distance = std::fabs(v - r);
        if (!nearest || distance < nearestDistance) {
            nearest = child;
            nearestDistance = distance;
        }
        if (v < low || (fromScreen && !lowest)) {
            low = v;
            lowest = child;
        }
        if (v > high || (fromScreen && !highest)) {
            high = v;
            highest = child;
        }
    }
    if (!nearest)
        return nullptr;
    Element* chosen = nearest;
    if (lowest && highest && r < low && low - r > period + r - high)
        chosen = highest;
    else if (lowest && highest && r > high &&
             (fromScreen ? r - high >= period + low - r : r - high > period + low - r))
        chosen = lowest;
    return SearchNodeForContext(chosen, context);
}

double DGC_TVelmoraStrategy::ScreenAnglePeriod(const Element* parent)
{
    for (Element* child = GetFirstChildElement(parent); child; child = GetNextSiblingElement(child)) {
        if (!HasAttributes(child) || !HasAttribute(child, "degrees"))
            continue;
        if (!HasAttribute(child, "modulo"))
            return 0;
        const double modulo = ReadNumber(GetAttribute(child, "modulo"));
        return std::isfinite(modulo) && modulo >= 1 ? modulo : 0;
    }
    return 0;
}

DGC_TVelmoraStrategy::Element* DGC_TVelmoraStrategy::SearchCtLwNodes(const Element* parent,
                                                                     const Sarnith_TContext& context)
{
    if (!context.HasValidGraphicDataType())
        RefuseSelection(5, "Invalid graphic data type specified in search context");
    Element* child = FindChildByAttribute(parent, "value", context.GetGraphicDataTypeStr().c_str());
    return child ? SearchNodeForContext(child, context) : nullptr;
}

Sarnith_TResource* DGC_TVelmoraStrategy::GetResourceOfNode(Element* leaf, const Sarnith_TContext& context)
{
    if (!leaf)
        return defaultResource.get();
    const std::string tag = TagName(leaf);
    if (tag == "NONE")
        return defaultResource.get();
    const ResourceTable* table = nullptr;
    std::string name;
    if (tag == "dgc") {
        table = &dgcResources;
        name = GetLeafFileName(leaf);
    } else if (tag == "CVCurve") {
        table = &cvCurveResources;
        name = GetCVCurveName(leaf);
    } else if (tag == "CVCurveSet") {
        table = &cvCurveSetResources;
        name = GetLeafFileName(leaf);
    } else {
        return nullptr;
    }
    if (name.empty()) {
        LogError("The dgc resource \"\" was not properly loaded!");
        if (resourceManager)
            resourceManager->SetLastError(-52);
        return nullptr;
    }
    auto found = table->find(name);
    if (found == table->end() || !found->second)
        return nullptr;
    if (tag == "CVCurveSet")
        return found->second->SearchForContext(context);
    return found->second.get();
}

} // namespace Sarnith
