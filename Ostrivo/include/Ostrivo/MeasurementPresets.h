// Measurement presets: named sets of settings for judging measurements, read from the resource
// files "<name>.txt" of the colour library's area "reference\presets". A preset is valid when its
// "General" "Version" is present and at most 1.0; invalid or missing presets give the defaults.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <Ostrivo/Ostrivo_export.h>

namespace Ostrivo {

// The kinds of tolerance; the item names of the topic "Tolerances" are the enumerator names.
enum Tolerance : int {
    AverageAll = 0,
    MaxAll = 1,
    OuterGamut = 2,
    Peak95Pro = 3,
    PaperWhite = 4,
    AverageCMYK = 5,
    Cyan = 6,
    Magenta = 7,
    Yellow = 8,
    Black = 9,
    HueAverageAll = 10,
    HueAverageCMYRGBK = 11,
    HueAverageGray = 12,
    DeltaT = 13,
    DeltaEc = 14
};

// The colour difference formula stored in a preset (passed through unchanged).
enum DifferenceFunction : int { DifferenceDefault = 0 };

// The check-strip setting stored in a preset (passed through unchanged); -1: none.
enum CheckStrip : int { CheckStripNone = -1 };

} // namespace Ostrivo

// Names of the valid presets, those of the read-only folders first, then of the writable area
// (a preset in both is listed twice); "template" is never listed.
OSTRIVO_EXPORT std::vector<std::string> TCMS_GetPresetList();
OSTRIVO_EXPORT std::map<Ostrivo::Tolerance, double> TCMS_GetPresetTolerances(std::string name); // [empty]
OSTRIVO_EXPORT Ostrivo::DifferenceFunction TCMS_GetPresetDifferenceFunction(std::string name); // [0]
OSTRIVO_EXPORT Ostrivo::CheckStrip TCMS_GetPresetCheckStrip(std::string name);                 // [-1]
OSTRIVO_EXPORT int TCMS_GetPresetApplyCMS(std::string name);                                    // [-1]
// "Reference"; empty unless the preset has a check-strip setting.
OSTRIVO_EXPORT std::string TCMS_GetPresetReference(std::string name);
