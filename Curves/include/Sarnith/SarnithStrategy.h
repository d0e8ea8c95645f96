// The Velmora strategy family of the curve library's flat interface (".velmora" files).
//
// Every function catches what goes wrong inside and reports it through the last error and the
// log; none throws, and a selection error never crosses the interface. Out buffers without a
// size argument hold SARNITH_NAME_MAX (256) bytes (element type lists: 6): a text that does not
// fit is never cut, the buffer gets "" and the function gives -1. Path IDs name a node: one
// "<" letter 0x0B key ">" segment per level below the root (an ink segment has book 0x0B name).
#pragma once

#include <Sarnith/SarnithTypes.h>
#include <Sarnith/Sarnith_export.h>

// Shared by the strategy kinds; guarded so that every strategy header may carry it.
#ifndef SARNITH_STRATEGY_NODE_INFO_DEFINED
#define SARNITH_STRATEGY_NODE_INFO_DEFINED

// Texts are UTF-8 and NUL-terminated. The root has type 'T' and an empty path ID.
struct StrategyNodeInfo {
    char elementType;    // 'T' root, 'I' ink, 'D' dot shape, 'L' ruling, 'A' angle, 'C' CT/LW
    char pathID[256];    // the node's path ID
    int childCount;      // child elements that are nodes; 0 when the node holds a curve
    char value1[256];    // first key value (ink book, dot shape, ruling, angle, "CT"/"LW")
    char value2[256];    // ink name
    char value3[256];    // unused here
    char curveName[256]; // the node's curve file name, "<none>" for no correction
    char expanded[6];    // "true" or "false"
    char curveLoaded[6]; // "true" when the strategy holds a usable resource for the curve
};
typedef struct StrategyNodeInfo StrategyNodeInfo;

#endif

#ifdef __cplusplus
extern "C" {
#endif

// Results: 0 success, -1 a handle, kind or buffer failure, else the strategy's status: -200 to
// -203 duplicate ink, dot shape, ruling or angle, -204 and -205 the catch-all ink or dot shape
// cannot be removed, -51 and -52 curves that could not be loaded.

// A new strategy resource (root with "NONE"), unchanged, not written; null on failure.
SARNITH_EXPORT SarnithRes* SarnithStrategyNew(SarnithLib* lib, const char* name);
// A strategy with one ink node per entry (its DGC curve) and the catch-all "Other Inks" node,
// which gets otherDGC when that is given and not empty.
SARNITH_EXPORT SarnithRes*
SarnithStrategyNewColorBased(SarnithLib* lib, const char* name, int count,
                             const char* const* inkBookNames, const char* const* inkNames,
                             const char* const* dgcNames, const char* otherDGC);
SARNITH_EXPORT int SarnithStrategySaveAs(SarnithLib* lib, SarnithRes* res,
                                         const char* fileName);

SARNITH_EXPORT int SarnithStrategyGetAnnotation(SarnithLib* lib, SarnithRes* res,
                                                char* buffer, int size);
// At most 255 bytes.
SARNITH_EXPORT int SarnithStrategySetAnnotation(SarnithLib* lib, SarnithRes* res,
                                                const char* text);

// The node gets new key values and a "dgc" leaf naming the file; outPathID its new path ID.
SARNITH_EXPORT int SarnithStrategySetDGCNode(SarnithLib* lib, SarnithRes* res,
                                             const char* pathID, const char* value1, const char* value2,
                                             const char* dgcFileName, char* outPathID);
// The same as SarnithStrategySetDGCNode.
SARNITH_EXPORT int SarnithStrategyChangeValuesOfNode(SarnithLib* lib,
                                                     SarnithRes* res, const char* pathID,
                                                     const char* value1, const char* value2,
                                                     const char* dgcFileName, char* outPathID);
SARNITH_EXPORT int SarnithStrategySetCVCurveSetNode(SarnithLib* lib,
                                                    SarnithRes* res, const char* pathID,
                                                    const char* value1, const char* value2,
                                                    const char* curveSetFileName, char* outPathID);
// A parametric press curve leaf; minimum and maximum are fractions 0..1 (others give -1).
SARNITH_EXPORT int SarnithStrategySetCVCurveNode(SarnithLib* lib,
                                                 SarnithRes* res, const char* pathID,
                                                 const char* value1, const char* value2, char series,
                                                 int midpoint, double minimum, double maximum,
                                                 char* outPathID);
SARNITH_EXPORT int SarnithStrategyRemoveNode(SarnithLib* lib, SarnithRes* res,
                                             const char* pathID);
// elementType one of 'I', 'D', 'L', 'A', 'C'; empty values are made up.
SARNITH_EXPORT int SarnithStrategyInsertNode(SarnithLib* lib, SarnithRes* res,
                                             const char* pathID, char elementType, const char* value1,
                                             const char* value2, char* outPathID);
SARNITH_EXPORT int SarnithStrategyGetInfoOfRoot(SarnithLib* lib, SarnithRes* res,
                                                StrategyNodeInfo* info);
// 0 once the request reached the strategy; a child that does not exist leaves info untouched.
SARNITH_EXPORT int SarnithStrategyGetInfoOfChild(SarnithLib* lib,
                                                 SarnithRes* res, const char* parentPathID,
                                                 int index, StrategyNodeInfo* info);
SARNITH_EXPORT int SarnithStrategySetExpandedStateOfNode(SarnithLib* lib,
                                                         SarnithRes* res, const char* pathID,
                                                         int expanded);
// The letters that may be inserted at the node (at most "IDLAC"), into a buffer of 6 bytes.
SARNITH_EXPORT int SarnithStrategyGetAllowedElementTypesForInsertion(SarnithLib* lib,
                                                                     SarnithRes* res,
                                                                     const char* pathID, char* outTypes);
// 1 "dgc", 2 "CVCurveSet", 3 "CVCurve", 4 "NONE", 0 none or failure. The last error is kept.
SARNITH_EXPORT int SarnithStrategyGetCurveNodeType(SarnithRes* res, const char* pathID);

#ifdef __cplusplus
} // extern "C"
#endif
