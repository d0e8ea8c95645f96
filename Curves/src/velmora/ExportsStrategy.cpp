// The flat Velmora strategy functions: handle and kind checks around the strategy's editing operations.
#include <Sarnith/SarnithStrategy.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <NumberText/NumberText.h>
#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>

#include "ExportGuard.h"
#include "Log.h"
#include "VelmoraStrategy.h"
#include "strategy/CorvaneStrategy.h"

using Sarnith::DGC_TVelmoraStrategy;
using Sarnith::Sarnith_TResource;
using Sarnith::Sarnith_TResourceMgr;

namespace {

const char* const ChangeFirst = "Could not change the node: resourceHandle was not properly initialized ";
const char* const ChangeSecond = "Impossible to change a node for a non-dgcstrategy resourceHandle";
const char* const InsertFirst =
    "Could retrieve the insertion types for the node: resourceHandle was not properly "
    "initialized ";

// The common protocol: clear the last error, check the resource, its curve and its kind.
template <class Body>
int WithStrategy(const char* exportName, Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* first,
                 const char* second, Body&& body)
{
    return Sarnith::Guarded(exportName, lib, -1, [&]() -> int {
        if (lib)
            lib->ClearLastError();
        if (!res) {
            Sarnith::LogError(first);
            return -1;
        }
        Sarnith::TCurve* curve = res->GetCurve();
        if (!curve)
            return -1;
        auto* strategy = curve->GetCurveType() == SARNITH_TYPE_VELMORA
                             ? dynamic_cast<DGC_TVelmoraStrategy*>(curve)
                             : nullptr;
        if (!strategy) {
            Sarnith::LogError(second);
            return -1;
        }
        return body(*strategy);
    });
}

// Copies a path ID into a caller buffer of SARNITH_NAME_MAX bytes; one that does not fit is
// refused: the buffer gets "" and the result is -1.
int CopyOut(char* out, const std::string& text, int status, size_t size = SARNITH_NAME_MAX)
{
    if (!out)
        return status;
    if (text.size() + 1 > size) {
        // The edit has happened: its status stands, the buffer stays empty and a warning says why.
        out[0] = '\0';
        if (status >= 0)
            Sarnith::LogMessage(Sarnith::LOG_FAILURE, SARNITH_SEVERITY_WARNING,
                                "The node was changed, but its path ID does not fit the caller's buffer");
        return status;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return status;
}

int ChangeNode(const char* exportName, Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* pathID,
               const char* value1, const char* value2, const char* curveName,
               const std::vector<std::string>& values, char* outPathID)
{
    return WithStrategy(exportName, lib, res, ChangeFirst, ChangeSecond, [&](DGC_TVelmoraStrategy& s) {
        std::string out;
        const int status = s.ChangeValuesOfNode(Sarnith::ExportText(pathID), Sarnith::ExportText(value1),
                                                Sarnith::ExportText(value2), "", curveName, values, out, lib);
        return CopyOut(outPathID, out, status);
    });
}

void DeleteResource(Sarnith_TResource* resource)
{
    delete resource;
}

} // namespace

extern "C" {

Sarnith_TResource* SarnithStrategyNew(Sarnith_TResourceMgr* lib, const char* name)
{
    const std::string text = Sarnith::ExportText(name);
    const std::string failure = "Could not make a new dgc strategy resource with name \"" + text + "\"";
    if (!lib) {
        Sarnith::LogAtBoundary(failure);
        Sarnith::LogAtBoundary("Curve library was not properly initialized");
        return nullptr;
    }
    return Sarnith::Guarded("SarnithStrategyNew", lib, static_cast<Sarnith_TResource*>(nullptr), [&] {
        lib->ClearLastError();
        std::unique_ptr<Sarnith_TResource> resource;
        {
            const DGC_TVelmoraStrategy strategy(lib);
            resource = std::make_unique<Sarnith_TResource>(lib, text, strategy);
        }
        if (!resource->GetCurve() || resource->GetError() < 0 || resource->GetCurve()->GetStatus() < 0) {
            Sarnith::LogError(failure);
            return static_cast<Sarnith_TResource*>(nullptr);
        }
        resource->GetCurve()->SetChanged(0);
        return resource.release();
    });
}

Sarnith_TResource* SarnithStrategyNewColorBased(Sarnith_TResourceMgr* lib, const char* name, int count,
                                                const char* const* inkBookNames, const char* const* inkNames,
                                                const char* const* dgcNames, const char* otherDGC)
{
    Sarnith_TResource* resource = SarnithStrategyNew(lib, name);
    if (!resource)
        return nullptr;
    return Sarnith::Guarded(
        "SarnithStrategyNewColorBased", lib, static_cast<Sarnith_TResource*>(nullptr), [&] {
            std::unique_ptr<Sarnith_TResource, void (*)(Sarnith_TResource*)> owned(resource, &DeleteResource);
            auto* s = dynamic_cast<DGC_TVelmoraStrategy*>(owned->GetCurve());
            if (!s) {
                Sarnith::LogError("Impossible to add ink nodes to a non-strategy resourceHandle");
                return static_cast<Sarnith_TResource*>(nullptr);
            }
            if (count > 0 && (!inkBookNames || !inkNames || !dgcNames)) {
                Sarnith::LogError("Error adding ink nodes");
                return static_cast<Sarnith_TResource*>(nullptr);
            }
            for (int i = 0; i < count; ++i) {
                const std::string book = Sarnith::ExportText(inkBookNames[i]);
                const std::string ink = Sarnith::ExportText(inkNames[i]);
                std::string out;
                if (s->InsertNode("", 'I', book, ink, "", out, lib) < 0) {
                    Sarnith::LogError("Error adding ink nodes");
                    return static_cast<Sarnith_TResource*>(nullptr);
                }
                const std::string path = "<I\v" + book + "\v" + ink + ">";
                if (s->SetDGCNode(path, book, ink, "", Sarnith::ExportText(dgcNames[i]), out, lib) < 0) {
                    Sarnith::LogError("Error while setting dgc name for ink nodes");
                    return static_cast<Sarnith_TResource*>(nullptr);
                }
            }
            if (otherDGC && *otherDGC) {
                std::string out;
                if (s->SetDGCNode("<I\v\vOther Inks>", "", "Other Inks", "", otherDGC, out, lib) < 0) {
                    Sarnith::LogError("Error while setting default dgc for \"Other Inks\" node");
                    return static_cast<Sarnith_TResource*>(nullptr);
                }
            }
            return owned.release();
        });
}

int SarnithStrategySaveAs(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* fileName)
{
    return Sarnith::Guarded("SarnithStrategySaveAs", lib, -1, [&] {
        if (lib)
            lib->ClearLastError();
        if (!res) {
            Sarnith::LogError("Could not save the resource: resourceHandle was not properly initialized ");
            return -1;
        }
        return res->SaveAs(Sarnith::ExportText(fileName));
    });
}

int SarnithStrategyGetAnnotation(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, char* buffer, int size)
{
    if (buffer && size >= 1)
        buffer[0] = '\0';
    return WithStrategy(
        "SarnithStrategyGetAnnotation", lib, res,
        "Could not retrieve the annotation text: resourceHandle was not properly initialized ",
        "Could not retrieve the annotation text: wrong curve type", [&](DGC_TVelmoraStrategy& s) {
            const int result = s.GetAnnotation(buffer, size);
            if (result != 0)
                Sarnith::LogError("Could not retrieve the annotation text: could not copy string");
            return result;
        });
}

int SarnithStrategySetAnnotation(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* text)
{
    return WithStrategy("SarnithStrategySetAnnotation", lib, res,
                        "Could not set the annotation text: resourceHandle was not properly initialized ",
                        "Could not set the annotation text: wrong curve type",
                        [&](DGC_TVelmoraStrategy& s) { return s.SetAnnotation(text); });
}

int SarnithStrategySetDGCNode(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* pathID,
                              const char* value1, const char* value2, const char* dgcFileName,
                              char* outPathID)
{
    return ChangeNode("SarnithStrategySetDGCNode", lib, res, pathID, value1, value2, "dgc",
                      {Sarnith::ExportText(dgcFileName)}, outPathID);
}

int SarnithStrategyChangeValuesOfNode(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* pathID,
                                      const char* value1, const char* value2, const char* dgcFileName,
                                      char* outPathID)
{
    return ChangeNode("SarnithStrategyChangeValuesOfNode", lib, res, pathID, value1, value2, "dgc",
                      {Sarnith::ExportText(dgcFileName)}, outPathID);
}

int SarnithStrategySetCVCurveSetNode(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* pathID,
                                     const char* value1, const char* value2, const char* curveSetFileName,
                                     char* outPathID)
{
    return ChangeNode("SarnithStrategySetCVCurveSetNode", lib, res, pathID, value1, value2, "CVCurveSet",
                      {Sarnith::ExportText(curveSetFileName)}, outPathID);
}

int SarnithStrategySetCVCurveNode(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* pathID,
                                  const char* value1, const char* value2, char series, int midpoint,
                                  double minimum, double maximum, char* outPathID)
{
    // The values are passed through as texts; each must be a number whose seven-decimal text
    // fits the 16-byte field it is formatted into.
    if (!(std::fabs(minimum) < 1e7 && std::fabs(maximum) < 1e7)) {
        if (lib)
            lib->ClearLastError();
        Sarnith::LogAtBoundary("Could not change the node: minimum and maximum must be numbers below 10000000");
        return -1;
    }
    const std::vector<std::string> values = {
        NumberText::format("%c", series), NumberText::format("%02d", midpoint),
        NumberText::format("%.7f", minimum), NumberText::format("%.7f", maximum)};
    return ChangeNode("SarnithStrategySetCVCurveNode", lib, res, pathID, value1, value2, "CVCurve", values,
                      outPathID);
}

int SarnithStrategyRemoveNode(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* pathID)
{
    return WithStrategy(
        "SarnithStrategyRemoveNode", lib, res, ChangeFirst,
        "Impossible to remove a node for a non-dgcstrategy resourceHandle",
        [&](DGC_TVelmoraStrategy& s) { return s.RemoveNode(Sarnith::ExportText(pathID), lib); });
}

int SarnithStrategyInsertNode(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* pathID,
                              char elementType, const char* value1, const char* value2, char* outPathID)
{
    return WithStrategy("SarnithStrategyInsertNode", lib, res, InsertFirst,
                        "Impossible to insert a node for a non-dgcstrategy resourceHandle",
                        [&](DGC_TVelmoraStrategy& s) {
                            std::string out;
                            const int status = s.InsertNode(Sarnith::ExportText(pathID), elementType,
                                                            Sarnith::ExportText(value1),
                                                            Sarnith::ExportText(value2), "", out, lib);
                            return CopyOut(outPathID, out, status);
                        });
}

int SarnithStrategyGetInfoOfRoot(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, StrategyNodeInfo* info)
{
    return WithStrategy(
        "SarnithStrategyGetInfoOfRoot", lib, res,
        "Could not retrieve the root info: resourceHandle was not properly initialized",
        "Impossible to retrieve info about the root node for a non-dgcstrategy resourceHandle",
        [&](DGC_TVelmoraStrategy& s) {
            s.GetInfoOfRoot(info);
            return 0;
        });
}

int SarnithStrategyGetInfoOfChild(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* parentPathID,
                                  int index, StrategyNodeInfo* info)
{
    return WithStrategy(
        "SarnithStrategyGetInfoOfChild", lib, res,
        "Could not retrieve the child node info: resourceHandle was not properly initialized ",
        "Impossible to retrieve info about a child node for a non-dgcstrategy resourceHandle",
        [&](DGC_TVelmoraStrategy& s) {
            s.GetInfoOfChild(Sarnith::ExportText(parentPathID), index, info);
            return 0;
        });
}

int SarnithStrategySetExpandedStateOfNode(Sarnith_TResourceMgr* lib, Sarnith_TResource* res,
                                          const char* pathID, int expanded)
{
    return WithStrategy(
        "SarnithStrategySetExpandedStateOfNode", lib, res,
        "Could not set the expanded state of the node: resourceHandle was not properly initialized ",
        "Impossible to set the expanded state of a node for a non-dgcstrategy resourceHandle",
        [&](DGC_TVelmoraStrategy& s) {
            return s.SetExpandedStateOfNode(Sarnith::ExportText(pathID), expanded);
        });
}

int SarnithStrategyGetAllowedElementTypesForInsertion(Sarnith_TResourceMgr* lib, Sarnith_TResource* res,
                                                      const char* pathID, char* outTypes)
{
    return Sarnith::Guarded("SarnithStrategyGetAllowedElementTypesForInsertion", lib, -1, [&]() -> int {
        if (lib)
            lib->ClearLastError();
        if (!res) {
            Sarnith::LogError(InsertFirst);
            return -1;
        }
        Sarnith::TCurve* curve = res->GetCurve();
        if (!curve)
            return -1;
        if (auto* velmora = dynamic_cast<DGC_TVelmoraStrategy*>(curve))
            return CopyOut(outTypes, velmora->GetAllowedElementTypesForInsertion(Sarnith::ExportText(pathID)),
                           0, 6);
        if (auto* corvane = dynamic_cast<Sarnith::DGC_TCorvaneStrategy*>(curve))
            return CopyOut(outTypes, corvane->GetAllowedElementTypesForInsertion(Sarnith::ExportText(pathID)),
                           0, 6);
        Sarnith::LogError("Impossible to remove a node for a non-strategy resourceHandle");
        return -1;
    });
}

int SarnithStrategyGetCurveNodeType(Sarnith_TResource* res, const char* pathID)
{
    return Sarnith::Guarded("SarnithStrategyGetCurveNodeType", nullptr, 0, [&] {
        if (!res) {
            Sarnith::LogError(ChangeFirst);
            return 0;
        }
        Sarnith::TCurve* curve = res->GetCurve();
        if (!curve)
            return 0;
        auto* s = curve->GetCurveType() == SARNITH_TYPE_VELMORA ? dynamic_cast<DGC_TVelmoraStrategy*>(curve)
                                                                : nullptr;
        if (!s) {
            Sarnith::LogError(ChangeSecond);
            return 0;
        }
        return s->GetCurveNodeType(Sarnith::ExportText(pathID));
    });
}

} // extern "C"
