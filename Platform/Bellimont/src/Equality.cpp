#include <Bellimont/PrintingConditionRecord.h>

#include <tuple>

namespace Halvic {

bool operator==(const InkData& a, const InkData& b)
{
    return std::tie(a.inkName, a.brand, a.type, a.viscosity) == std::tie(b.inkName, b.brand, b.type, b.viscosity);
}

bool operator==(const AniloxData& a, const AniloxData& b)
{
    return std::tie(a.brand, a.type, a.lineScreen, a.angleOfCells, a.cellVolume) ==
           std::tie(b.brand, b.type, b.lineScreen, b.angleOfCells, b.cellVolume);
}

bool operator==(const TapeData& a, const TapeData& b)
{
    return std::tie(a.brand, a.hardness) == std::tie(b.brand, b.hardness);
}

bool operator==(const ScreenTechnologyData& a, const ScreenTechnologyData& b)
{
    return std::tie(a.screenType, a.screenAngle, a.screenRuling) ==
           std::tie(b.screenType, b.screenAngle, b.screenRuling);
}

bool operator==(const PrintingConditionPrintUnit& a, const PrintingConditionPrintUnit& b)
{
    return a.inkData == b.inkData && a.aniloxData == b.aniloxData && a.tapeData == b.tapeData &&
           a.screenTechnologyData == b.screenTechnologyData && a.screenName == b.screenName;
}

bool operator==(const PrintingConditionRecord& a, const PrintingConditionRecord& b)
{
    auto fields = [](const PrintingConditionRecord& r) {
        return std::tie(r.key, r.completenessData, r.creationDate, r.name, r.description, r.application,
                        r.curveSetName, r.curveSetTemplateName, r.inkSetName, r.pressBrand, r.pressType,
                        r.printingSpeed, r.sizeWidth, r.aniloxToPlateImpression, r.plateToSubstrateImpression,
                        r.substrateMaterial, r.consumableName, r.consumableOpacity, r.consumableThickness,
                        r.imagingDevice, r.imagingOpticsType, r.opticsFoldType, r.imagingResolution,
                        r.imagingTamriskParam, r.outputResolution, r.uvExposure, r.uvExposureDescription,
                        r.uvExposureKVBParam1, r.plateType, r.plateThickness, r.plateRelief, r.plateHardness,
                        r.plateDeveloper, r.printUnits, r.minDotMeasurementFiles);
    };
    return fields(a) == fields(b);
}

} // namespace Halvic
