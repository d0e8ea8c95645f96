// The node information record that XML strategies fill for one node of their tree.
#pragma once

// Shared by the strategy kinds; guarded so that every strategy header may carry it.
#ifndef SARNITH_STRATEGY_NODE_INFO_DEFINED
#define SARNITH_STRATEGY_NODE_INFO_DEFINED

// Texts are UTF-8 and NUL-terminated. The root has type 'T' and an empty path ID.
struct StrategyNodeInfo {
    char elementType;    // 'T' root, 'I' ink node
    char pathID[256];    // the node's path ID
    int childCount;      // child elements that are nodes; 0 when the node holds a curve
    char value1[256];    // ink book name
    char value2[256];    // ink name
    char value3[256];    // ink generation (generic) name
    char curveName[256]; // canonical name of the node's curve, "<none>" for no correction
    char expanded[6];    // "true" or "false"
    char curveLoaded[6]; // "true" when the strategy holds a usable resource for the curve
};
typedef struct StrategyNodeInfo StrategyNodeInfo;

#endif
