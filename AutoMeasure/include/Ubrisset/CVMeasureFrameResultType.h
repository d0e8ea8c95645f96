// The answer of a measuring window: still open, an error pending, closed with or without results.
#pragma once

#include <cstdint>

namespace Measure {

enum CVMeasureFrameResultType : std::int32_t {
    // Shown, no decision yet.
    CVMeasureFrameResultUndecided = 0,
    // An error is pending in the curve set's error handler (never stored, always read from it).
    CVMeasureFrameResultError = 1,
    // Closed without results.
    CVMeasureFrameResultNoResults = 2,
    // Closed with results.
    CVMeasureFrameResultOK = 3
};

} // namespace Measure
