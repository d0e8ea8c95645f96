// What a model's layouts are called and how large they draw a patch.
#pragma once

namespace Measure {

enum LayoutType : int {
    DefaultLayout = 0, // not a layout: the model's default arrangement
    GridLayout = 1,    // grid positions of a sample listing
    ChartLayout = 2    // the physical chart of a stored layout's pattern list
};

// The positioning markers of a chart (the instrument library's marker types, unchanged).
enum MarkerType : int { MarkerNone = 0, MarkerTableFixed = 1, MarkerTable = 2, MarkerStrip = 3 };

// The drawing size of one patch in scene units; the gaps lie right of and below each patch.
struct PatchDimensions {
    double width = 14.0;
    double height = 14.0;
    double gapWidth = 0.0;
    double gapHeight = 0.0;
};

} // namespace Measure
