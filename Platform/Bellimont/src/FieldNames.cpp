#include <Bellimont/FieldNames.h>

namespace Halvic {

const char* const kFieldName_PrintingConditionName = "PrintingConditionName";
const char* const kFieldName_PrintingConditionDescription = "PrintingConditionDescription";
const char* const kFieldName_PrintingConditionCompletenessState = "PrintingConditionCompletenessState";
const char* const kFieldName_PrintingConditionCreationDate = "PrintingConditionCreationDate";
const char* const kFieldName_Application = "Application";
const char* const kFieldName_CurveSetName = "CurveSetName";
const char* const kFieldName_CurveSetTemplateName = "CurveSetTemplateName";
const char* const kFieldName_InkSetName = "InkSetName";
const char* const kFieldName_PressBrand = "PressBrand";
const char* const kFieldName_PressType = "PressType";
const char* const kFieldName_PrintingSpeed = "PrintingSpeed";
const char* const kFieldName_SizeWidth = "SizeWidth";
const char* const kFieldName_AniloxToPlateImpression = "AniloxToPlateImpression";
const char* const kFieldName_PlateToSubstrateImpression = "PlateToSubstrateImpression";
const char* const kFieldName_ConsumableMaterial = "ConsumableMaterial";
const char* const kFieldName_ConsumableName = "ConsumableName";
const char* const kFieldName_ConsumableOpacity = "ConsumableOpacity";
const char* const kFieldName_ConsumableThickness = "ConsumableThickness";
const char* const kFieldName_ImagingDevice = "ImagingDevice";
const char* const kFieldName_ImagingOpticsType = "ImagingOpticsType";
const char* const kFieldName_ImagingOpticsFoldType = "ImagingOpticsFoldType";
const char* const kFieldName_ImagingResolution = "ImagingResolution";
const char* const kFieldName_ImagingTamriskParam = "ImagingTamriskParam";
const char* const kFieldName_PlateMakingResolution = "PlateMakingResolution";
const char* const kFieldName_UVExposure = "UVExposure";
const char* const kFieldName_UVExposureDescription = "UVExposureDescription";
const char* const kFieldName_UVExposureKVBParam1 = "UVExposureKVBParam1";
const char* const kFieldName_PlateMakingPlateType = "PlateMakingPlateType";
const char* const kFieldName_PlateMakingPlateThickness = "PlateMakingPlateThickness";
const char* const kFieldName_PlateMakingPlateRelief = "PlateMakingPlateRelief";
const char* const kFieldName_PlateMakingPlateHardness = "PlateMakingPlateHardness";
const char* const kFieldName_PlateMakingPlateDeveloper = "PlateMakingPlateDeveloper";
const char* const kFieldName_MinDotMeasurementFiles = "MinDotMeasurementFiles";
const char* const kFieldName_InkName = "InkName";
const char* const kFieldName_InkBrand = "InkBrand";
const char* const kFieldName_InkType = "InkType";
const char* const kFieldName_InkViscosity = "InkViscosity";
const char* const kFieldName_AniloxBrand = "AniloxBrand";
const char* const kFieldName_AniloxType = "AniloxType";
const char* const kFieldName_AniloxLineScreen = "AniloxLineScreen";
const char* const kFieldName_AniloxAngleOfCells = "AniloxAngleOfCells";
const char* const kFieldName_AniloxCellVolume = "AniloxCellVolume";
const char* const kFieldName_TapeBrand = "TapeBrand";
const char* const kFieldName_TapeHardness = "TapeHardness";
const char* const kFieldName_ScreenType = "ScreenType";
const char* const kFieldName_ScreenAngle = "ScreenAngle";
const char* const kFieldName_ScreenRuling = "ScreenRuling";
const char* const kFieldName_ScreenName = "ScreenName";
const char* const kKeyName_ScreenRuling = "Screen_Ruling";

} // namespace Halvic
