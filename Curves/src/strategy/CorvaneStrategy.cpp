// The curve-set strategy: construction, skeleton, version checks, old-form upgrade, curve map.
#include "strategy/CorvaneStrategy.h"

#include <cstdlib>
#include <cstring>

#include <xercesc/dom/DOMText.hpp>

#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>

#include "Log.h"
#include "PressCurveNames.h"
#include "XmlDom.h"
#include "strategy/CorvaneCurveNames.h"
#include "strategy/CorvaneDTD.h"
#include "strategy/CorvaneVocabulary.h"
#include "strategy/DocumentDate.h"
#include "strategy/NoCorrection.h"

namespace Sarnith {

using namespace corvane;
using xercesc::DOMElement;

DGC_TCorvaneStrategy::DGC_TCorvaneStrategy(Sarnith_TResourceMgr* manager) : TXMLStrategyBase(manager, kRoot)
{
    if (manager && manager->GetLastError() != 0) {
        // A strategy without document can serve nothing.
        status = -1;
        return;
    }
    strategyTagName = kStrategy;
    defaultResource = MakeNoCorrectionResource(manager);
    if (status != 0)
        return;
    SetVersionFromEnvironment();
    BuildSkeleton();
    int result = RebuildCurveMap();
    if (result < 0) {
        status = result;
        if (manager)
            manager->SetLastError(result);
    }
}

DGC_TCorvaneStrategy::DGC_TCorvaneStrategy(const char* bytes, Sarnith_TResourceMgr* manager)
    : TXMLStrategyBase(bytes, manager, kRoot, true, CorvaneReadingDTD())
{
    if (status != 0)
        return;
    if (manager && manager->GetLastError() != 0) {
        status = -1;
        return;
    }
    SetVersionFromEnvironment();
    if (!CheckFileVersion({"Corvane curve set", "Corvane curve set", 2, "1.0", "1.0"}))
        return;
    if (!SetStrategyElement(kStrategy) && GetElementByTagName(rootElement, kOldStrategy)) {
        UpgradeOldForm();
        SetStrategyElement(kStrategy);
    }
    defaultResource = MakeNoCorrectionResource(manager);
    int result = RebuildCurveMap();
    if (result < 0) {
        status = result;
        if (manager)
            manager->SetLastError(result);
    }
}

DGC_TCorvaneStrategy::DGC_TCorvaneStrategy(const DGC_TCorvaneStrategy& other) : TXMLStrategyBase(other)
{
    SetVersionFromEnvironment();
    if (!SetStrategyElement(kStrategy))
        SetStrategyElement(kOldStrategy);
    if (other.defaultResource)
        defaultResource = std::make_unique<Sarnith_TResource>(*other.defaultResource);
    for (const auto& entry : other.curveMap)
        curveMap[entry.first] = entry.second ? std::make_unique<Sarnith_TResource>(*entry.second) : nullptr;
    changed = 1;
}

DGC_TCorvaneStrategy::~DGC_TCorvaneStrategy() = default;

int DGC_TCorvaneStrategy::GetCurveType() const
{
    return SARNITH_TYPE_CORVANE;
}

int DGC_TCorvaneStrategy::GetDTDLength() const
{
    return static_cast<int>(CorvaneDTD().size());
}

int DGC_TCorvaneStrategy::GetDTD(char* buffer) const
{
    if (buffer)
        std::memcpy(buffer, CorvaneDTD().c_str(), CorvaneDTD().size() + 1);
    return 1;
}

void DGC_TCorvaneStrategy::SetVersionFromEnvironment()
{
    majorVersion = 1;
    minorVersion = 0;
    const char* value = std::getenv("TREVALLE_CORVANE_SHOWADVDGCFIT");
    if (value && TextToInt(value) > 0)
        majorVersion = 2;
}

void DGC_TCorvaneStrategy::BuildSkeleton()
{
    if (!CreateOwnDocument())
        return;
    DOMElement* administration = AppendAdministration();
    // Required by the document type declaration: without it the file would not load again.
    administration->appendChild(NewElement("tags"));

    DOMElement* strategy = NewElement(kStrategy);
    SetAttribute(strategy, kIsExpanded, "true");
    rootElement->appendChild(strategy);
    strategyElement = strategy;
}

void DGC_TCorvaneStrategy::UpgradeOldForm()
{
    // Only the root and the strategy subtrees (the strategy and the history's copies) are renamed:
    // "dgc" elsewhere is the setup's reference curve and keeps its name.
    struct Renamer {
        xercesc::DOMDocument* doc;
        DOMElement* Rename(DOMElement* element, const char* name)
        {
            return static_cast<DOMElement*>(doc->renameNode(element, nullptr, ToXMLText(name).c_str()));
        }
        void Walk(DOMElement* element, bool inStrategy)
        {
            std::string name = TagName(element);
            if (name == kOldRoot) {
                element = Rename(element, kRoot);
            } else if (name == kOldStrategy) {
                element = Rename(element, kStrategy);
                inStrategy = true;
            } else if (inStrategy && name == kDgc) {
                element = Rename(element, kCurve);
            }
            for (DOMElement* child = GetFirstChildElement(element); child;
                 child = GetNextSiblingElement(child))
                Walk(child, inStrategy);
        }
    };
    Renamer renamer{document};
    renamer.Walk(rootElement, false);
    rootElement = document->getDocumentElement();
}

bool DGC_TCorvaneStrategy::ReadPressCurveAttributes(const DOMElement* curve, PressCurveAttributes& values,
                                                   std::string& refused)
{
    refused.clear();
    const std::string series = GetAttribute(curve, kSeries);
    if (series.empty())
        return false;
    values = PressCurveAttributes();
    values.letter = series[0];
    const bool advanced = TagName(curve) == kCurveAdv;
    const struct {
        const char* name;
        double* number;
        int* whole;
        bool used;
    } attributes[] = {{kMidpoint, nullptr, &values.number, true},
                      {kMinimum, &values.minimum, nullptr, true},
                      {kMaximum, &values.maximum, nullptr, true},
                      {kKeep0, &values.keep0, nullptr, advanced},
                      {kShapeHL, nullptr, &values.highlightShape, advanced},
                      {kKeep100, &values.keep100, nullptr, advanced},
                      {kShapeSH, nullptr, &values.shadowShape, advanced}};
    for (const auto& attribute : attributes) {
        if (!attribute.used)
            continue;
        const bool read = attribute.number ? GetAttributeAsDouble(curve, attribute.name, *attribute.number)
                                           : GetAttributeAsInt(curve, attribute.name, *attribute.whole);
        if (!read) {
            refused = std::string(attribute.name) + " \"" + GetAttribute(curve, attribute.name) + "\"";
            return false;
        }
    }
    return true;
}

std::string DGC_TCorvaneStrategy::CanonicalNameOf(const DOMElement* curve, std::string* judged) const
{
    if (judged)
        judged->clear();
    std::string name = TagName(curve);
    if (name == kNone)
        return kNoneName;
    PressCurveAttributes values;
    std::string refused;
    if ((name != kCurve && name != kCurveAdv) || !ReadPressCurveAttributes(curve, values, refused))
        return std::string();
    std::string canonical;
    if (name == kCurve)
        MakePressCurveName(values.letter, values.number, values.minimum, values.maximum, canonical, judged);
    else
        MakePressCurveNameAdv(values.letter, values.number, values.minimum, values.maximum, values.keep0,
                              values.highlightShape, values.keep100, values.shadowShape, canonical, judged);
    return canonical;
}

std::unique_ptr<Sarnith_TResource> DGC_TCorvaneStrategy::MakeResource(const DOMElement* curve) const
{
    std::string name = TagName(curve);
    if (name == kNone)
        return defaultResource ? std::make_unique<Sarnith_TResource>(*defaultResource) : nullptr;
    PressCurveAttributes values;
    std::string refused;
    if (!ReadPressCurveAttributes(curve, values, refused))
        return nullptr;
    const float minimum = static_cast<float>(values.minimum);
    const float maximum = static_cast<float>(values.maximum);
    if (name == kCurve)
        return std::make_unique<Sarnith_TResource>(resourceManager, values.letter, values.number, minimum, maximum);
    return std::make_unique<Sarnith_TResource>(resourceManager, values.letter, values.number, minimum, maximum,
                                               static_cast<float>(values.keep0), values.highlightShape,
                                               values.keep100, values.shadowShape);
}

int DGC_TCorvaneStrategy::RegisterCurves(DOMElement* node)
{
    int refusedCurves = 0;
    for (DOMElement* child = GetFirstChildElement(node); child; child = GetNextSiblingElement(child)) {
        std::string name = TagName(child);
        if (name != kCurve && name != kCurveAdv && name != kNone) {
            refusedCurves += RegisterCurves(child);
            continue;
        }
        PressCurveAttributes values;
        std::string refused;
        if (name != kNone && !ReadPressCurveAttributes(child, values, refused) && !refused.empty()) {
            // Not read as 0 or as the number it starts with: that would select another curve.
            LogError("The press curve of the ink node \"" + GetAttribute(node, kInkName) + "\" holds " + refused +
                     ", which is not one finite number");
            ++refusedCurves;
            continue;
        }
        std::string judged;
        std::string canonical = CanonicalNameOf(child, &judged);
        auto& entry = curveMap[canonical];
        if (!entry && !canonical.empty()) {
            // The value judged first, before the press curve's own text (which names the last
            // check that failed).
            if (!judged.empty())
                LogError("The press curve of the ink node \"" + GetAttribute(node, kInkName) + "\" holds " + judged);
            entry = MakeResource(child);
        }
    }
    return refusedCurves;
}

int DGC_TCorvaneStrategy::RebuildCurveMap()
{
    curveMap.clear();
    int result = 0;
    if (RegisterCurves(strategyElement) > 0) {
        LogError("Node with invalid Corvane parameters");
        result = -101;
        if (resourceManager)
            resourceManager->SetLastError(result);
    }
    for (auto& entry : curveMap) {
        int code = 0;
        Sarnith_TResource* resource = entry.second.get();
        if (!resource) {
            LogError("Not all resources for the strategy could be loaded");
            code = -52;
        } else if (resource->GetError() == -51) {
            LogMessage(LOG_FAILURE, SARNITH_SEVERITY_WARNING,
                       "Not all ref resources for the dgc resources in the strategy exist");
            code = -51;
        } else if (resource->GetError() == -101 || resource->GetError() == -57) {
            // The press curve refused its parameters (-57 from the curve itself).
            LogError("Node with invalid Corvane parameters");
            code = -101;
        } else if (resource->GetError() < 0 || !resource->GetCurve()) {
            LogError("Not all resources for the strategy could be loaded");
            entry.second.reset();
            code = -52;
        }
        if (code != 0) {
            result = code;
            if (resourceManager)
                resourceManager->SetLastError(code);
        }
    }
    return result;
}

bool DGC_TCorvaneStrategy::IsCurveLoaded(const std::string& name) const
{
    auto it = curveMap.find(name);
    return it != curveMap.end() && it->second && it->second->GetCurve();
}

Sarnith_TResource* DGC_TCorvaneStrategy::GetResourceOfNode(DOMElement* node, const Sarnith_TContext&)
{
    if (!node)
        return defaultResource.get();
    std::string name = TagName(node);
    if (name == kNone)
        return defaultResource.get();
    if (name != kCurve && name != kCurveAdv && name != kDgc)
        return nullptr;
    std::string canonical = CanonicalNameOf(node);
    if (canonical.empty()) {
        LogError("The dgc resource \"" + canonical + "\" was not properly loaded!");
        if (resourceManager)
            resourceManager->SetLastError(-52);
        return nullptr;
    }
    auto it = curveMap.find(canonical);
    return it != curveMap.end() ? it->second.get() : nullptr;
}

} // namespace Sarnith
