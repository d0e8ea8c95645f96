// Velmora strategy construction, copies, its three resource tables and their loading.
#include "VelmoraStrategy.h"

#include <new>

#include <Sarnith/ResourceMgr.h>

#include "CurveRegistry.h"
#include "FileNumber.h"
#include "Log.h"
#include "ScrDGC.h"
#include "StoredName.h"
#include "VelmoraDTD.h"
#include "VelmoraDom.h"
#include "VelmoraNumbers.h"
#include "XmlDom.h"
#include "strategy/NoCorrection.h"

namespace Sarnith {

using namespace velmora;

namespace {

const char* const NoneName = "<none>";

} // namespace

DGC_TVelmoraStrategy::DGC_TVelmoraStrategy(Sarnith_TResourceMgr* manager)
    : TXMLStrategyBase(manager, RootTagName)
{
    CreateDefaultDocument();
    MakeDefaultResource();
    if (status != 0)
        return;
    int result = LoadResources(manager);
    if (result < 0 && manager)
        manager->SetLastError(status = result);
    changed = 0;
}

DGC_TVelmoraStrategy::DGC_TVelmoraStrategy(const char* text, Sarnith_TResourceMgr* manager,
                                           const std::string& fileName)
    : TXMLStrategyBase(text, manager, RootTagName, true, VelmoraReadingDTD())
{
    if (status != 0)
        return;
    if (TagName(rootElement) != RootTagName) {
        LogError("The strategy file has no \"colDgc_xml\" document element");
        status = -1;
        return;
    }
    ResetVersion();
    if (!CheckFileVersion({"strategy", "DGC strategy", 1, "1.0", "1.0"}))
        return;
    // Another file kind with the same root (a curve-set file) validates against its own
    // declaration; taken, it would be written back as a Velmora file that does not read.
    if (status == 0 && !FollowsDeclaration(text, VelmoraReadingDTD()))
        return;
    const std::string refused = FirstRefusedNumber(rootElement);
    if (!refused.empty()) {
        LogError(XmlFileRefusal(fileName, refused));
        status = -1;
        return;
    }
    FindStrategyRoot();
    MakeDefaultResource();
    int result = LoadResources(manager);
    if (result < 0) {
        status = result;
        if (manager)
            manager->SetLastError(result);
    }
    changed = 0;
}

DGC_TVelmoraStrategy::DGC_TVelmoraStrategy(const DGC_TVelmoraStrategy& other) : TXMLStrategyBase(other)
{
    FindStrategyRoot();
    MakeDefaultResource();
    if (rootElement)
        CollectResourceNames(rootElement);
    const ResourceTable* sources[] = {&other.dgcResources, &other.cvCurveResources,
                                      &other.cvCurveSetResources};
    ResourceTable* targets[] = {&dgcResources, &cvCurveResources, &cvCurveSetResources};
    for (int t = 0; t < 3; ++t)
        for (const auto& entry : *sources[t])
            (*targets[t])[entry.first] =
                entry.second ? std::make_unique<Sarnith_TResource>(*entry.second) : nullptr;
    changed = 1;
}

DGC_TVelmoraStrategy::~DGC_TVelmoraStrategy()
{
    defaultResource.reset();
    ReleaseResources();
}

int DGC_TVelmoraStrategy::GetCurveType() const
{
    return SARNITH_TYPE_VELMORA;
}

void DGC_TVelmoraStrategy::ResetVersion()
{
    majorVersion = 1;
    minorVersion = 0;
}

void DGC_TVelmoraStrategy::FindStrategyRoot()
{
    SetStrategyElement(StrategyRootName);
}

void DGC_TVelmoraStrategy::MakeDefaultResource()
{
    defaultResource = MakeNoCorrectionResource(resourceManager);
}

void DGC_TVelmoraStrategy::ReleaseResources()
{
    dgcResources.clear();
    cvCurveResources.clear();
    cvCurveSetResources.clear();
}

void DGC_TVelmoraStrategy::CollectResourceNames(const Element* element)
{
    for (Element* child = GetFirstChildElement(element); child; child = GetNextSiblingElement(child)) {
        const std::string tag = TagName(child);
        if (tag == "dgc")
            dgcResources[GetLeafFileName(child)].reset();
        else if (tag == "CVCurve")
            cvCurveResources[GetCVCurveName(child)].reset();
        else if (tag == "CVCurveSet")
            cvCurveSetResources[GetLeafFileName(child)].reset();
        else if (tag == "NONE")
            dgcResources[NoneName].reset();
        else
            CollectResourceNames(child);
    }
}

int DGC_TVelmoraStrategy::LoadResources(Sarnith_TResourceMgr* manager)
{
    ReleaseResources();
    if (rootElement)
        CollectResourceNames(rootElement);
    int result = 0;
    for (ResourceTable* table : {&dgcResources, &cvCurveResources, &cvCurveSetResources}) {
        const bool pressCurves = table == &cvCurveResources;
        for (auto& entry : *table) {
            const std::string& name = entry.first;
            std::unique_ptr<Sarnith_TResource> resource;
            if (name == NoneName)
                resource = MakeNoCorrectionResource(manager);
            else if (pressCurves || IsPlainStoredName(name))
                resource = std::make_unique<Sarnith_TResource>(manager, name, 0);
            if (!resource || !resource->GetCurve()) {
                result = -52;
                continue;
            }
            const int error = resource->GetError();
            if (error == -51) {
                result = -51;
            } else if (error < 0) {
                result = -52;
                continue;
            }
            entry.second = std::move(resource);
        }
    }
    if (result == -51)
        LogMessage(LOG_FAILURE, SARNITH_SEVERITY_WARNING,
                   "Not all ref resources for the dgc resources in the strategy exist");
    else if (result != 0)
        LogError("Not all resources for the strategy could be loaded");
    if (result != 0 && manager)
        manager->SetLastError(result);
    return result;
}

int DGC_TVelmoraStrategy::SetCurveOfNode(Element* node, const std::string& curveName,
                                         const std::vector<std::string>& values,
                                         Sarnith_TResourceMgr* manager)
{
    Element* leaf = GetFirstChildElement(node);
    if (!leaf) {
        LogError("Corrupt strategy tree structure");
        return -1;
    }
    const std::string leafName = TagName(leaf);
    if (!IsCurveLeafTag(leafName))
        return 0;
    int result = SetCurveLeaf(node, leaf, leafName, curveName, values);
    if (result == 0)
        result = LoadResources(manager);
    if (result != 0 && !values.empty()) {
        auto found = dgcResources.find(values[0]);
        if (found != dgcResources.end() && found->second) {
            result = found->second->GetError();
            if (result == 0 && manager)
                manager->ClearLastError();
        }
    }
    return result;
}

int DGC_TVelmoraStrategy::GetDependentResources(std::vector<std::string>& list) const
{
    // The DGC files and the curve-set files the leaves name; press curves are no files.
    int result = 0;
    for (const ResourceTable* table : {&dgcResources, &cvCurveSetResources}) {
        for (const auto& entry : *table) {
            if (entry.first == NoneName)
                continue;
            if (entry.second) {
                result |= entry.second->Pack(list);
                continue;
            }
            bool present = false;
            for (const std::string& name : list)
                present = present || name == entry.first;
            if (!present)
                list.push_back(entry.first);
        }
    }
    return result;
}

std::string DGC_TVelmoraStrategy::GetLeafFileName(const Element* leaf)
{
    return GetAttribute(leaf, "fileName");
}

std::string DGC_TVelmoraStrategy::GetCVCurveName(const Element* leaf)
{
    // The numbers as the name reads each as its attribute holds it (VelmoraNumbers.h).
    const auto number = [leaf](const char* name) { return PressCurveValueText(GetAttribute(leaf, name)); };
    const std::string head = "<" + GetAttribute(leaf, "series") + number("midpoint") + ">" +
                             number("minimum") + "|" + number("maximum");
    const char* const shape[] = {"keep0", "shapeHL", "keep100", "shapeSH"};
    std::string tail;
    for (const char* name : shape) {
        if (GetAttribute(leaf, name).empty())
            return head;
        tail += "|" + number(name);
    }
    return head + tail;
}

std::string DGC_TVelmoraStrategy::GetInkKey(const Element* ink)
{
    return std::string("I\v") + GetAttribute(ink, "inkBookName") + "\v" + GetAttribute(ink, "inkName");
}

DGC_TVelmoraStrategy::Element* DGC_TVelmoraStrategy::FindInkChild(const Element* parent,
                                                                  const std::string& key) const
{
    const size_t separator = key.find('\v');
    const std::string book = separator == std::string::npos ? key : key.substr(0, separator);
    const std::string name = separator == std::string::npos ? key : key.substr(separator + 1);
    return FindChildByAttributes(parent, "inkBookName", book.c_str(), "inkName", name.c_str());
}

void DGC_TVelmoraStrategy::GetKeyAttributeNames(char letter, std::string& key1, std::string& key2,
                                                std::string& key3)
{
    static const char* const keys[5][2] = {
        {"inkBookName", "inkName"}, {"name", ""}, {"lpi", ""}, {"degrees", ""}, {"value", ""}};
    const int row = LetterToIndex(letter);
    key1 = row < 0 ? "" : keys[row][0];
    key2 = row < 0 ? "" : keys[row][1];
    key3.clear();
}

namespace {

TCurve* ReadVelmora(const char* bytes, size_t size, const std::string& name, Sarnith_TResourceMgr* manager)
{
    // The parser reads up to the first zero byte: the copy ends with one whatever the caller gave.
    const std::string text = bytes ? std::string(bytes, size) : std::string();
    return new (std::nothrow) DGC_TVelmoraStrategy(text.c_str(), manager, name);
}

TCurve* CopyVelmora(const TCurve& source)
{
    return new (std::nothrow) DGC_TVelmoraStrategy(static_cast<const DGC_TVelmoraStrategy&>(source));
}

TCurve* ConvertScreenDGC(const TCurve& source, Sarnith_TResourceMgr* manager, const std::string&)
{
    return new (std::nothrow) DGC_TVelmoraStrategy(static_cast<const DGC_TScrDGC&>(source), manager);
}

const CurveKindRegistrar velmoraKind(SARNITH_TYPE_VELMORA, &ReadVelmora, &CopyVelmora);
const CurveConversionRegistrar screenDgcToVelmora(SARNITH_TYPE_SCRDGC, SARNITH_TYPE_VELMORA,
                                                  &ConvertScreenDGC);

} // namespace

} // namespace Sarnith
