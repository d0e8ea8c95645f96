// C exports of the curve-set strategy: tree editing by path ID, annotation, curve names.
#include <Sarnith/SarnithCorvaneStrat.h>

#include "ExportGuard.h"
#include "strategy/ExportsCorvaneCommon.h"

using Sarnith::DGC_TCorvaneStrategy;
using Sarnith::Guarded;
using Sarnith::LogError;
using Sarnith::Sarnith_TResource;
using Sarnith::Sarnith_TResourceMgr;
using namespace Sarnith::exports;

namespace {

// The out path of an edit: copied whatever the status. A path that does not fit leaves the
// buffer empty; the edit has happened, so its status stands and a warning says why the path is
// missing (a failure here would report an edit as undone that is in the tree).
int WithPath(int status, const std::string& path, char* out)
{
    if (out && !CopyOut(out, SARNITH_NAME_MAX, path) && status >= 0)
        Sarnith::LogMessage(Sarnith::LOG_FAILURE, SARNITH_SEVERITY_WARNING,
                            "The node was changed, but its path ID does not fit the caller's buffer");
    return status;
}

} // namespace

extern "C" {

int SarnithCorvaneStratGetAnnotation(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, char* buffer,
                                     int size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    return Guarded("SarnithCorvaneStratGetAnnotation", lib, -1, [&] {
        DGC_TCorvaneStrategy* strategy = StrategyForEditing(
            lib, res, "Could not retrieve the annotation text: resourceHandle was not properly initialized ",
            "Could not retrieve the annotation text: wrong curve type");
        if (!strategy)
            return -1;
        int result = strategy->GetAnnotation(buffer, size);
        if (result != 0)
            LogError("Could not retrieve the annotation text: could not copy string");
        return result;
    });
}

int SarnithCorvaneStratSetAnnotation(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* text)
{
    return Guarded("SarnithCorvaneStratSetAnnotation", lib, -1, [&] {
        DGC_TCorvaneStrategy* strategy = StrategyForEditing(
            lib, res, "Could not set the annotation text: resourceHandle was not properly initialized ",
            "Could not set the annotation text: wrong curve type");
        return strategy ? strategy->SetAnnotation(Text(text)) : -1;
    });
}

int SarnithCorvaneStratInsertNode(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* parentPathID,
                                  char elementType, const char* value1, const char* value2,
                                  const char* value3, char* pathID)
{
    return Guarded("SarnithCorvaneStratInsertNode", lib, -1, [&] {
        DGC_TCorvaneStrategy* strategy = StrategyForEditing(
            lib, res,
            "Could retrieve the insertion types for the node: resourceHandle was not properly initialized ",
            "Impossible to insert a node for a non-Corvane strategy resourceHandle");
        if (!strategy)
            return -1;
        std::string path;
        int result = strategy->InsertNode(Text(parentPathID), std::string(1, elementType), Text(value1),
                                          Text(value2), Text(value3), path);
        return WithPath(result, path, pathID);
    });
}

int SarnithCorvaneStratChangeValuesOfNode(Sarnith_TResourceMgr* lib, Sarnith_TResource* res,
                                          const char* pathID, const char* value1, const char* value2,
                                          const char* value3, const char* value4, char* newPathID)
{
    return Guarded("SarnithCorvaneStratChangeValuesOfNode", lib, -1, [&] {
        DGC_TCorvaneStrategy* strategy = StrategyForEditing(
            lib, res, "Could not change the node: resourceHandle was not properly initialized ",
            "Impossible to change a node for a non-Corvane strategy resourceHandle");
        if (!strategy)
            return -1;
        std::string path;
        int result = strategy->ChangeValuesOfNode(Text(pathID), Text(value1), Text(value2), Text(value3),
                                                  Text(value4), path);
        return WithPath(result, path, newPathID);
    });
}

int SarnithCorvaneStratRemoveNode(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* pathID)
{
    return Guarded("SarnithCorvaneStratRemoveNode", lib, -1, [&] {
        DGC_TCorvaneStrategy* strategy = StrategyForEditing(
            lib, res, "Could not change the node: resourceHandle was not properly initialized ",
            "Impossible to remove a node for a non-Corvane strategy resourceHandle");
        return strategy ? strategy->RemoveNode(Text(pathID)) : -1;
    });
}

int SarnithCorvaneStratSetExpandedStateOfNode(Sarnith_TResourceMgr* lib, Sarnith_TResource* res,
                                              const char* pathID, int expanded)
{
    return Guarded("SarnithCorvaneStratSetExpandedStateOfNode", lib, -1, [&] {
        DGC_TCorvaneStrategy* strategy = StrategyForEditing(
            lib, res,
            "Could not set the expanded state of the node: resourceHandle was not properly initialized ",
            "Impossible to set the expanded state of a node for a non-dgcstrategy resourceHandle");
        return strategy ? strategy->SetExpandedStateOfNode(Text(pathID), expanded) : -1;
    });
}

int SarnithCorvaneStratGetAllowedElementTypesForInsertion(Sarnith_TResourceMgr* lib, Sarnith_TResource* res,
                                                          const char* pathID, char* types)
{
    return Guarded("SarnithCorvaneStratGetAllowedElementTypesForInsertion", lib, -1, [&] {
        DGC_TCorvaneStrategy* strategy = StrategyForEditing(
            lib, res,
            "Could retrieve the insertion types for the node: resourceHandle was not properly initialized ",
            "Impossible to remove a node for a non-Corvane strategy resourceHandle");
        if (!strategy)
            return -1;
        return CopyOut(types, SARNITH_NAME_MAX, strategy->GetAllowedElementTypesForInsertion(Text(pathID)))
                   ? 0
                   : -1;
    });
}

int SarnithCorvaneStratGetInfoOfRoot(Sarnith_TResourceMgr* lib, Sarnith_TResource* res,
                                     StrategyNodeInfo* info)
{
    return Guarded("SarnithCorvaneStratGetInfoOfRoot", lib, -1, [&] {
        DGC_TCorvaneStrategy* strategy = StrategyForEditing(
            lib, res, "Could not retrieve the root info: resourceHandle was not properly initialized",
            "Impossible to retrieve info about the root node for a non-Corvane strategy resourceHandle");
        if (!strategy)
            return -1;
        strategy->GetInfoOfRoot(info);
        return 0;
    });
}

int SarnithCorvaneStratGetInfoOfChild(Sarnith_TResourceMgr* lib, Sarnith_TResource* res,
                                      const char* parentPathID, int index, StrategyNodeInfo* info)
{
    return Guarded("SarnithCorvaneStratGetInfoOfChild", lib, -1, [&] {
        DGC_TCorvaneStrategy* strategy = StrategyForEditing(
            lib, res, "Could not retrieve the child node info: resourceHandle was not properly initialized ",
            "Impossible to retrieve info about a child node for a non-Corvane strategy resourceHandle");
        if (!strategy)
            return -1;
        strategy->GetInfoOfChild(Text(parentPathID), index, info);
        return 0;
    });
}

int SarnithCorvaneStratGetAttributes(const char* name, char* letter, int* number, double* minimum,
                                     double* maximum)
{
    return Guarded("SarnithCorvaneStratGetAttributes", nullptr, -1, [&] {
        std::string letterText;
        int numberValue = 0;
        double minimumValue = 0.0;
        double maximumValue = 0.0;
        int result = DGC_TCorvaneStrategy::GetAttributes(Text(name), letterText, numberValue, minimumValue,
                                                         maximumValue);
        if (result < 0)
            return result;
        if (letter && !CopyOut(letter, 2, letterText))
            return -1;
        if (number)
            *number = numberValue;
        if (minimum)
            *minimum = minimumValue;
        if (maximum)
            *maximum = maximumValue;
        return 0;
    });
}

int SarnithCorvaneStratGetAttributesChar(const char* name, char* letter, char* number, char* minimum,
                                         char* maximum)
{
    return Guarded("SarnithCorvaneStratGetAttributesChar", nullptr, -1, [&] {
        std::string texts[4];
        int result =
            DGC_TCorvaneStrategy::GetAttributesChar(Text(name), texts[0], texts[1], texts[2], texts[3]);
        if (result < 0)
            return result;
        bool fits = (!letter || CopyOut(letter, 2, texts[0])) &&
                    (!number || CopyOut(number, SARNITH_NAME_MAX, texts[1])) &&
                    (!minimum || CopyOut(minimum, SARNITH_NAME_MAX, texts[2])) &&
                    (!maximum || CopyOut(maximum, SARNITH_NAME_MAX, texts[3]));
        return fits ? 0 : -1;
    });
}

int SarnithCorvaneStratGetName(const char* letter, int number, double minimum, double maximum, char* name)
{
    return Guarded("SarnithCorvaneStratGetName", nullptr, -1, [&] {
        std::string canonical;
        int result = DGC_TCorvaneStrategy::GetName(Text(letter), number, minimum, maximum, canonical);
        if (result >= 0 && name && !CopyOut(name, SARNITH_NAME_MAX, canonical))
            return -1;
        return result;
    });
}

int SarnithCorvaneStratGetNameChar(const char* letter, const char* number, const char* minimum,
                                   const char* maximum, char* name)
{
    return Guarded("SarnithCorvaneStratGetNameChar", nullptr, -1, [&] {
        std::string canonical;
        int result = DGC_TCorvaneStrategy::GetNameChar(Text(letter), Text(number), Text(minimum),
                                                       Text(maximum), canonical);
        if (result >= 0 && name && !CopyOut(name, SARNITH_NAME_MAX, canonical))
            return -1;
        return result;
    });
}

} // extern "C"
