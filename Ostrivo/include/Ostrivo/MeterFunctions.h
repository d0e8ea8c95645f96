// The flat functions over the one current instrument of the process: detection, abilities,
// calibration, geometry, measurement condition, measurements, errors and the preferences that
// steer detection. The value in brackets is the answer when no instrument can be detected.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <Nucleorin/MeasurementCondition.h>
#include <Ostrivo/Ostrivo_export.h>
#include <Ostrivo/Vocabulary.h>

class TOneMeasurement;

OSTRIVO_EXPORT int TCMS_MeterDetect(); // 1 already current, 0 found [-1]
OSTRIVO_EXPORT void TCMS_MeterDelete();
OSTRIVO_EXPORT bool TCMS_MeterIsCalibrated();      // never detects [false]
OSTRIVO_EXPORT bool TCMS_MeterIsPaperCalibrated(); // never detects [false]
OSTRIVO_EXPORT int TCMS_MeterCalibrate();          // [-1]
OSTRIVO_EXPORT int TCMS_MeterCalibratePaper();     // [-1]
OSTRIVO_EXPORT void TCMS_MeterResetPaperCalibration();
// A copy of the next measurement owned by the caller [empty].
OSTRIVO_EXPORT std::shared_ptr<TOneMeasurement> TCMS_MeterMakeNewMeasurement(bool rearm);
// Never detects: cancelling without an instrument does nothing.
OSTRIVO_EXPORT void TCMS_MeterCancelMeasurement();
OSTRIVO_EXPORT int TCMS_MeterGetDefaultSettings(int* geometry); // [-1]
// The per-instrument settings of "cmn/spectrophotometer.res" (topic: the instrument name):
// the custom geometry, and which settings were used last ("Default" or the custom ones).
OSTRIVO_EXPORT int TCMS_MeterGetCustomSettings(int* geometry);          // [-1]
OSTRIVO_EXPORT int TCMS_MeterGetSettings(int* geometry, char* which);   // which: 51 bytes [-1]
OSTRIVO_EXPORT int TCMS_MeterSaveSettings(int geometry, const char* which); // [-1]
OSTRIVO_EXPORT const char* TCMS_MeterGetName();                // never detects [""]
OSTRIVO_EXPORT Ostrivo::MeterClass TCMS_MeterGetClass();       // [MeterClassNone]
OSTRIVO_EXPORT bool TCMS_MeterCanDoAutomaticCalibration();     // [false]
OSTRIVO_EXPORT bool TCMS_MeterCanSelectGeometry();             // [false]
OSTRIVO_EXPORT bool TCMS_MeterCanReadSinglePatch();            // never detects [true]
OSTRIVO_EXPORT bool TCMS_MeterNeedsCalibration();              // [false]
OSTRIVO_EXPORT bool TCMS_MeterNeedsPaperCalibration();         // [false]
OSTRIVO_EXPORT bool TCMS_MeterIsScanModeRecommended();         // [false]
OSTRIVO_EXPORT int TCMS_MeterSetHeadAndUVFilter();             // [-1]
OSTRIVO_EXPORT int TCMS_MeterGetHeadAndUVFilter();             // [-1]
OSTRIVO_EXPORT int TCMS_MeterGetCurrGeometry(int* geometry);   // [-1]
OSTRIVO_EXPORT int TCMS_MeterSetGeometry(int geometry);        // [-1]
OSTRIVO_EXPORT std::string TCMS_MeterGetCurrGeometryName();     // [""]
OSTRIVO_EXPORT const int* TCMS_MeterGetSupportedGeometries();  // [null]
OSTRIVO_EXPORT int TCMS_MeterGetWavelengths(const double** wavelengths); // count [-1]
OSTRIVO_EXPORT TCMS::MeasurementCondition TCMS_MeterGetMeasurementCondition(); // [-1]
OSTRIVO_EXPORT int TCMS_MeterSetMeasurementCondition(TCMS::MeasurementCondition condition); // 1 unsupported [-1]
OSTRIVO_EXPORT std::set<TCMS::MeasurementCondition> TCMS_MeterGetSupportedMeasurementConditions(); // [{}]
OSTRIVO_EXPORT bool TCMS_MeterGetRequiresDualMeasurement(); // never detects [false]
OSTRIVO_EXPORT void TCMS_MeterSetDummy(std::string name);
OSTRIVO_EXPORT std::string TCMS_MeterGetDummy();
// The instrument's error text; number is left untouched without instrument.
OSTRIVO_EXPORT std::string TCMS_MeterGetError(int* number);
OSTRIVO_EXPORT void TCMS_SetPreferredSpectro(const char* name); // null or "" clears it
OSTRIVO_EXPORT const char* TCMS_GetPreferredSpectro();          // null when none
OSTRIVO_EXPORT void TCMS_SetPreferredMeasurementCondition(TCMS::MeasurementCondition condition);
// The instrument names of the instrument list "cmn/spectros.res" of the started library; empty
// when the library is stopped or the list is missing.
OSTRIVO_EXPORT std::vector<std::string> TCMS_GetListOfMeters();
