// The record of a printing condition as the printing-condition server stores it: the
// administrative data, press, substrate, imager, exposure and plate settings, the wizard's
// completeness and one print unit per ink.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <Bellimont/Bellimont_export.h>

namespace Halvic {

struct BELLIMONT_EXPORT InkData {
    std::string inkName;
    std::string brand;
    std::string type;
    int viscosity = 0; // seconds
};

struct BELLIMONT_EXPORT AniloxData {
    std::string brand;
    std::string type;
    float lineScreen = 0.0f;  // lines per inch
    int angleOfCells = 0;     // degrees
    float cellVolume = 0.0f;  // BCM
};

struct BELLIMONT_EXPORT TapeData {
    std::string brand;
    std::string hardness;
};

struct BELLIMONT_EXPORT ScreenTechnologyData {
    std::string screenType;
    float screenAngle = 0.0f;     // degrees
    std::int32_t screenRuling = 0; // lines per inch
};

struct BELLIMONT_EXPORT PrintingConditionPrintUnit {
    InkData inkData;
    AniloxData aniloxData;
    TapeData tapeData;
    ScreenTechnologyData screenTechnologyData;
    // Mnemonic name of the screen made for the ink; empty while the ink has none.
    std::string screenName;
};

// How far the wizard has come: the stage step (0 to 19, 19 = complete), the stage whose
// header the step's page shows (0 for none) and the step kind. Both follow from the step.
class BELLIMONT_EXPORT CompletenessData {
public:
    enum WizardStageStep {
        NameAndDescription = 0, PressAndSubstrate = 1, ImagerAndPlate = 2, CurvesAndTolerances = 3,
        SelectInkSet = 4, SelectInkData = 5, SelectAnilox = 6, SelectTape = 7,
        SelectInksToLinearize = 8, SaveSeparationChart = 9, CreatePlate = 10, CreatePrint = 11,
        MeasureTone = 12, MeasureMindot = 13, ScreenTechnology = 14, SelectMindot = 15,
        ScreenCreation = 16, LinearizationDone = 17, CopyLinearization = 18, Completed = 19
    };
    // Step kinds: 0 settings, 1 linearisation loop, 2 finishing.
    CompletenessData();
    // Throws std::invalid_argument for a step outside 0 to 19.
    explicit CompletenessData(int stageStep);
    // The text form "step,stage,kind" (as toString writes it) or a bare step number; throws
    // std::invalid_argument when it does not parse or does not match the step's table row.
    explicit CompletenessData(const std::string& text);

    int stageStep() const { return m_step; }
    int stage() const { return m_stage; }
    int stepKind() const { return m_kind; }
    bool isCompleted() const { return m_step == Completed; }
    std::string toString() const;

    bool operator==(const CompletenessData& other) const;
    bool operator!=(const CompletenessData& other) const { return !(*this == other); }

private:
    int m_step;
    int m_stage;
    int m_kind;
};

class BELLIMONT_EXPORT PrintingConditionRecord {
public:
    // One overview row: the record's key and the value texts of the asked fields.
    struct RecordOverview {
        std::string key;
        std::map<std::string, std::string> values;
    };

    // The server's key of the record; empty until it has been added.
    std::string key;
    CompletenessData completenessData;
    std::string creationDate; // ISO 8601, set by the server when the record is added

    std::string name;
    std::string description;
    std::string application;
    std::string curveSetName;
    std::string curveSetTemplateName;
    std::string inkSetName;

    std::string pressBrand;
    std::string pressType;
    float printingSpeed = 0.0f;             // m/min
    float sizeWidth = 0.0f;                 // mm
    float aniloxToPlateImpression = 0.0f;   // psi
    float plateToSubstrateImpression = 0.0f; // psi

    std::string substrateMaterial;
    std::string consumableName;
    std::string consumableOpacity;
    int consumableThickness = 0; // um

    std::string imagingDevice;
    std::string imagingOpticsType; // the screen-condition filter "RWMOpticsType"
    std::string opticsFoldType;
    int imagingResolution = 0;     // ppi
    int imagingTamriskParam = 0;
    // Output (plate-making) resolution in ppi; 0 or less means not set.
    int outputResolution = 0;

    std::string uvExposure; // the screen-condition filter "Exposure"
    std::string uvExposureDescription;
    float uvExposureKVBParam1 = 0.0f; // Watt

    std::string plateType;
    float plateThickness = 0.0f; // mm
    float plateRelief = 0.0f;    // mm
    int plateHardness = 0;       // Shore A
    std::string plateDeveloper;

    std::vector<PrintingConditionPrintUnit> printUnits;
    // Print-unit index to the paths of that ink's minimum-dot measurement files, latest last.
    std::map<int, std::vector<std::string>> minDotMeasurementFiles;
};

// Field-by-field equality.
BELLIMONT_EXPORT bool operator==(const InkData& a, const InkData& b);
BELLIMONT_EXPORT bool operator==(const AniloxData& a, const AniloxData& b);
BELLIMONT_EXPORT bool operator==(const TapeData& a, const TapeData& b);
BELLIMONT_EXPORT bool operator==(const ScreenTechnologyData& a, const ScreenTechnologyData& b);
BELLIMONT_EXPORT bool operator==(const PrintingConditionPrintUnit& a, const PrintingConditionPrintUnit& b);
BELLIMONT_EXPORT bool operator==(const PrintingConditionRecord& a, const PrintingConditionRecord& b);

// The catalogue's defaults for a new record (the built-in values where the catalogue has
// none); the second form makes a new record with the settings of another: a copy without
// key and creation date, at stage step 0.
BELLIMONT_EXPORT void makePrintingConditionRecordDefaults(PrintingConditionRecord& record);
BELLIMONT_EXPORT void makePrintingConditionRecordDefaults(PrintingConditionRecord& record,
                                                          const PrintingConditionRecord& from);
// The catalogue's defaults for one print unit.
BELLIMONT_EXPORT void makePrintUnitDefaults(PrintingConditionPrintUnit& unit);

} // namespace Halvic
