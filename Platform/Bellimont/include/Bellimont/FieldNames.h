// Field names of a printing-condition record: the keys of the field catalogue, of the
// stored record body and of the overview columns. Per-ink fields name the matching member of
// every print unit.
#pragma once

#include <Bellimont/Bellimont_export.h>

namespace Halvic {

BELLIMONT_EXPORT extern const char* const kFieldName_PrintingConditionName;
BELLIMONT_EXPORT extern const char* const kFieldName_PrintingConditionDescription;
BELLIMONT_EXPORT extern const char* const kFieldName_PrintingConditionCompletenessState;
BELLIMONT_EXPORT extern const char* const kFieldName_PrintingConditionCreationDate;
BELLIMONT_EXPORT extern const char* const kFieldName_Application;
BELLIMONT_EXPORT extern const char* const kFieldName_CurveSetName;
BELLIMONT_EXPORT extern const char* const kFieldName_CurveSetTemplateName;
BELLIMONT_EXPORT extern const char* const kFieldName_InkSetName;
BELLIMONT_EXPORT extern const char* const kFieldName_PressBrand;
BELLIMONT_EXPORT extern const char* const kFieldName_PressType;
BELLIMONT_EXPORT extern const char* const kFieldName_PrintingSpeed;
BELLIMONT_EXPORT extern const char* const kFieldName_SizeWidth;
BELLIMONT_EXPORT extern const char* const kFieldName_AniloxToPlateImpression;
BELLIMONT_EXPORT extern const char* const kFieldName_PlateToSubstrateImpression;
BELLIMONT_EXPORT extern const char* const kFieldName_ConsumableMaterial;
BELLIMONT_EXPORT extern const char* const kFieldName_ConsumableName;
BELLIMONT_EXPORT extern const char* const kFieldName_ConsumableOpacity;
BELLIMONT_EXPORT extern const char* const kFieldName_ConsumableThickness;
BELLIMONT_EXPORT extern const char* const kFieldName_ImagingDevice;
BELLIMONT_EXPORT extern const char* const kFieldName_ImagingOpticsType;
BELLIMONT_EXPORT extern const char* const kFieldName_ImagingOpticsFoldType;
BELLIMONT_EXPORT extern const char* const kFieldName_ImagingResolution;
BELLIMONT_EXPORT extern const char* const kFieldName_ImagingTamriskParam;
BELLIMONT_EXPORT extern const char* const kFieldName_PlateMakingResolution;
BELLIMONT_EXPORT extern const char* const kFieldName_UVExposure;
BELLIMONT_EXPORT extern const char* const kFieldName_UVExposureDescription;
BELLIMONT_EXPORT extern const char* const kFieldName_UVExposureKVBParam1;
BELLIMONT_EXPORT extern const char* const kFieldName_PlateMakingPlateType;
BELLIMONT_EXPORT extern const char* const kFieldName_PlateMakingPlateThickness;
BELLIMONT_EXPORT extern const char* const kFieldName_PlateMakingPlateRelief;
BELLIMONT_EXPORT extern const char* const kFieldName_PlateMakingPlateHardness;
BELLIMONT_EXPORT extern const char* const kFieldName_PlateMakingPlateDeveloper;
BELLIMONT_EXPORT extern const char* const kFieldName_MinDotMeasurementFiles;
// Per-ink fields.
BELLIMONT_EXPORT extern const char* const kFieldName_InkName;
BELLIMONT_EXPORT extern const char* const kFieldName_InkBrand;
BELLIMONT_EXPORT extern const char* const kFieldName_InkType;
BELLIMONT_EXPORT extern const char* const kFieldName_InkViscosity;
BELLIMONT_EXPORT extern const char* const kFieldName_AniloxBrand;
BELLIMONT_EXPORT extern const char* const kFieldName_AniloxType;
BELLIMONT_EXPORT extern const char* const kFieldName_AniloxLineScreen;
BELLIMONT_EXPORT extern const char* const kFieldName_AniloxAngleOfCells;
BELLIMONT_EXPORT extern const char* const kFieldName_AniloxCellVolume;
BELLIMONT_EXPORT extern const char* const kFieldName_TapeBrand;
BELLIMONT_EXPORT extern const char* const kFieldName_TapeHardness;
BELLIMONT_EXPORT extern const char* const kFieldName_ScreenType;
BELLIMONT_EXPORT extern const char* const kFieldName_ScreenAngle;
BELLIMONT_EXPORT extern const char* const kFieldName_ScreenRuling;
BELLIMONT_EXPORT extern const char* const kFieldName_ScreenName;

// Another name of a field that the key queries (key values and key properties) answer: the
// inks table asks for the allowed rulings of kFieldName_ScreenRuling as "Screen_Ruling".
BELLIMONT_EXPORT extern const char* const kKeyName_ScreenRuling;

} // namespace Halvic
