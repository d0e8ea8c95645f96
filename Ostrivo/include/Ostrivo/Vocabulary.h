// The instrument library's shared vocabulary: device-layer message kinds, instrument classes,
// measuring modes, layout types and marker types, and the instrument names.
#pragma once

#include <Ostrivo/Ostrivo_export.h>

namespace Ostrivo {

// Kinds of device-layer messages; the user-interface layer continues the numbering from 8.
enum MIFMessage : int {
    MIFMessageError = 0,                // a message for the user, normally an error text
    MIFMessagePositioning = 1,          // the instrument positions itself
    MIFMessageMeasuring = 2,            // measuring has begun
    MIFMessagePlacePage = 3,            // place the chart, page or calibration set
    MIFMessageFirstReferencePoint = 4,  // move the meter to the first reference point
    MIFMessageSecondReferencePoint = 5, // ... to the second
    MIFMessageThirdReferencePoint = 6,  // ... to the third
    MIFMessageMeasureRow = 7            // put the meter on the row and press its button
};

// What kind of instrument a driver serves.
enum MeterClass : int {
    MeterClassNone = 0,
    MeterClassSpot = 1,          // spot instrument
    MeterClassStripReader = 2,   // hand-held strip reader
    MeterClassXYStripReader = 3, // strip reader that transports the target itself
    MeterClassTable = 4          // XY table with reference-point registration
};

// How the sequencer measures: patch by patch or by scanning rows.
enum MIFMeasurementMode : int { MIFMeasurementModePatch = 0, MIFMeasurementModeScan = 1 };

// Kinds of chart. -1 stands for a text that names none of them and, in filters, for any type.
enum LayoutType : int {
    LayoutTypeNone = -1,
    Overprints1 = 0,
    Overprints = 1,
    Check = 2,
    InkProfilingLw = 3,
    InkProfiling = 4,
    Gradation = 5,
    Verification = 6,
    Reference = 7,
    StrategyCheck = 8
};
constexpr int kLayoutTypeCount = 9;

// The text of a type as layout files and the CGATS target-type keyword hold it; null for a
// value outside 0 to 8.
OSTRIVO_EXPORT const char* LayoutTypeText(int type);
// The type a text names (ASCII case ignored), LayoutTypeNone for any other text or null.
OSTRIVO_EXPORT LayoutType LayoutTypeFromText(const char* text);

// How an instrument finds the patches of a chart.
enum LayoutMarkerType : int { MarkerNone = 0, MarkerTableFixed = 1, MarkerTable = 2, MarkerStrip = 3 };

// Instrument names; a probed instrument carries one of these.
OSTRIVO_EXPORT extern const char gGretagNameI1[];      // "Gretag EyeOne"
OSTRIVO_EXPORT extern const char gGretagNameIO[];      // "Gretag EyeOne IO"
OSTRIVO_EXPORT extern const char gEXactName[];         // "X-Rite eXact"
OSTRIVO_EXPORT extern const char gBarbieriNameSwing[]; // "Barbieri Swing"

} // namespace Ostrivo
