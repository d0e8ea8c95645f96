// Import of transfer curve set files.
#include "strategy/QRTStrategy.h"

#include <new>
#include <string>

#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>

#include <Sarnith/Exception.h>
#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>

#include "CurveRegistry.h"
#include "Log.h"
#include "XmlDom.h"
#include "dgc/DGC_TDGC.h"
#include "files/DgcFiles.h"
#include "strategy/NoCorrection.h"

namespace Sarnith {

using xercesc::DOMElement;

namespace {

const char kRoot[] = "TransferCurveSet";
const char kCurveElement[] = "TransferCurve";
const char kSeparation[] = "Separation";
const char kCurve[] = "Curve";

// Whether text other than blanks stands beside elements under node: a transfer curve set holds
// elements only, and such text would not keep its place when the pretty printer lays the file
// out again.
bool HasTextBesideElements(const xercesc::DOMNode* node)
{
    bool hasElement = false, hasText = false;
    for (const xercesc::DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        const auto type = child->getNodeType();
        if (type == xercesc::DOMNode::ELEMENT_NODE) {
            hasElement = true;
            if (HasTextBesideElements(child))
                return true;
        } else if (type == xercesc::DOMNode::TEXT_NODE || type == xercesc::DOMNode::CDATA_SECTION_NODE) {
            hasText = hasText || FromXMLText(child->getNodeValue()).find_first_not_of(" \t\r\n") != std::string::npos;
        }
    }
    return hasElement && hasText;
}

TCurve* ReadQRT(const char* bytes, size_t size, const std::string&, Sarnith_TResourceMgr* manager)
{
    std::string text = bytes ? std::string(bytes, size) : std::string();
    return new (std::nothrow) DGC_TQRTStrategy(text.c_str(), manager);
}

TCurve* CopyQRT(const TCurve& source)
{
    return new (std::nothrow) DGC_TQRTStrategy(static_cast<const DGC_TQRTStrategy&>(source));
}

const CurveKindRegistrar registrar(SARNITH_TYPE_QRT, &ReadQRT, &CopyQRT);

} // namespace

DGC_TQRTStrategy::DGC_TQRTStrategy(Sarnith_TResourceMgr* manager) : TXMLStrategyBase(manager, kRoot)
{
    defaultResource = MakeNoCorrectionResource(manager);
    if (status != 0)
        return;
    ResetVersion();
    CreateDocument();
    int result = LoadResources();
    if (result < 0) {
        status = result;
        if (manager)
            manager->SetLastError(result);
    }
}

DGC_TQRTStrategy::DGC_TQRTStrategy(const char* bytes, Sarnith_TResourceMgr* manager)
    : TXMLStrategyBase(bytes, manager, kRoot, false)
{
    if (status != 0 || (manager && manager->GetLastError() != 0))
        return;
    if (rootElement && HasTextBesideElements(rootElement)) {
        LogError("Invalid QRT format: text between the elements");
        status = -53;
        if (manager)
            manager->SetLastError(-53);
        return;
    }
    ResetVersion();
    if (!CheckFileVersion({"transfer curve set", "transfer curve set", 2, "2.0", ""}))
        return;
    if (!SetStrategyElement(kRoot)) {
        LogError("Invalid QRT format");
        if (manager)
            manager->SetLastError(-53);
    }
    defaultResource = MakeNoCorrectionResource(manager);
    int result = LoadResources();
    if (result < 0) {
        status = result;
        if (manager)
            manager->SetLastError(result);
    }
}

DGC_TQRTStrategy::DGC_TQRTStrategy(const DGC_TQRTStrategy& other) : TXMLStrategyBase(other)
{
    ResetVersion();
    if (!SetStrategyElement(kRoot)) {
        LogError("Invalid QRT format");
        if (resourceManager)
            resourceManager->SetLastError(-53);
    }
    if (other.defaultResource)
        defaultResource = std::make_unique<Sarnith_TResource>(*other.defaultResource);
    for (const auto& entry : other.separations)
        separations[entry.first] =
            entry.second ? std::make_unique<Sarnith_TResource>(*entry.second) : nullptr;
    changed = 1;
}

DGC_TQRTStrategy::~DGC_TQRTStrategy() = default;

int DGC_TQRTStrategy::GetCurveType() const
{
    return SARNITH_TYPE_QRT;
}

void DGC_TQRTStrategy::ResetVersion()
{
    majorVersion = 1;
    minorVersion = 0;
}

void DGC_TQRTStrategy::CreateDocument()
{
    xercesc::DOMImplementation* implementation =
        xercesc::DOMImplementationRegistry::getDOMImplementation(ToXMLText("Core").c_str());
    xercesc::DOMDocument* doc = implementation->createDocument(nullptr, ToXMLText(kRoot).c_str(), nullptr);
    AdoptDocument(doc, doc->getDocumentElement());
    InitDocument(document, nullptr);
    SetStrategyElement(kRoot);
}

std::string DGC_TQRTStrategy::GetSeparationName(const DOMElement* element)
{
    return GetAttribute(element, kSeparation);
}

std::string DGC_TQRTStrategy::GetCurveText(const DOMElement* element)
{
    return GetAttribute(element, kCurve);
}

void DGC_TQRTStrategy::BuildFromNode(DOMElement* node)
{
    for (DOMElement* child = GetFirstChildElement(node); child; child = GetNextSiblingElement(child)) {
        if (TagName(child) != kCurveElement) {
            BuildFromNode(child);
            continue;
        }
        std::string key = GetSeparationName(child);
        auto& entry = separations[key];
        if (entry) {
            LogError("Several nodes for same Separation. ");
            continue;
        }
        // A transfer pair (input, output) becomes the measured pair (output, input) of a DGC curve.
        std::unique_ptr<DGC_TDGC> curve(CreateFromValuePairText(GetCurveText(child).c_str()));
        if (!curve) {
            LogError("No values found for Curve. ");
            continue;
        }
        entry = std::make_unique<Sarnith_TResource>(resourceManager, key, *curve);
    }
}

int DGC_TQRTStrategy::LoadResources()
{
    separations.clear();
    if (strategyElement)
        BuildFromNode(strategyElement);
    int result = 0;
    for (auto& entry : separations) {
        if (entry.second && entry.second->GetError() >= 0 && entry.second->GetCurve())
            continue;
        LogError("Not all resources for the strategy could be loaded");
        entry.second.reset();
        result = -52;
        if (resourceManager)
            resourceManager->SetLastError(-52);
    }
    return result;
}

int DGC_TQRTStrategy::RemoveSeparation(const std::string& separation)
{
    DOMElement* element = FindChildByAttribute(strategyElement, kSeparation, separation.c_str());
    if (!element)
        return -1;
    strategyElement->removeChild(element)->release();
    LoadResources();
    changed = 1;
    return 0;
}

int DGC_TQRTStrategy::SetSeparationCurve(const std::string& separation, const std::string& curveText)
{
    if (!strategyElement)
        return -1;
    if (DOMElement* element = FindChildByAttribute(strategyElement, kSeparation, separation.c_str())) {
        SetAttribute(element, kCurve, curveText);
    } else {
        DOMElement* made = document->createElement(ToXMLText(kCurveElement).c_str());
        SetAttribute(made, kSeparation, separation);
        SetAttribute(made, kCurve, curveText);
        strategyElement->appendChild(made);
    }
    LoadResources();
    changed = 1;
    return 0;
}

DOMElement* DGC_TQRTStrategy::FindSeparationNode(DOMElement* parent, const Sarnith_TContext& context)
{
    if (!context.HasValidInk())
        throw Exception{"Invalid ink specified in search context", 3};
    if (!parent)
        return nullptr;
    DOMElement* node = FindChildByAttribute(parent, kSeparation, context.GetInk().c_str());
    return node ? node : FindChildByAttribute(parent, kSeparation, "All");
}

std::string DGC_TQRTStrategy::GetSeparationForContext(DOMElement* parent, const Sarnith_TContext& context)
{
    DOMElement* node = FindSeparationNode(parent, context);
    return node ? GetSeparationName(node) : std::string();
}

DOMElement* DGC_TQRTStrategy::SearchNodeForContext(DOMElement* parent, const Sarnith_TContext& context)
{
    return FindSeparationNode(parent, context);
}

Sarnith_TResource* DGC_TQRTStrategy::GetResourceOfNode(DOMElement* node, const Sarnith_TContext&)
{
    if (!node || TagName(node) != kCurveElement)
        return defaultResource.get();
    std::string separation = GetSeparationName(node);
    if (separation.empty()) {
        LogError("The curve resource \"" + separation + "\" was not properly loaded!");
        if (resourceManager)
            resourceManager->SetLastError(-52);
        return nullptr;
    }
    auto it = separations.find(separation);
    return it != separations.end() && it->second ? it->second.get() : defaultResource.get();
}

} // namespace Sarnith
