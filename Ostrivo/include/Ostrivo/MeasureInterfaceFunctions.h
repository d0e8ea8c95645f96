// The flat functions over a patch sequencer: TCMS_MIFNew makes one for a layout, the others
// forward to its member of the same name. With an empty pointer each gives the value in
// brackets and does nothing.
#pragma once

#include <memory>
#include <vector>

#include <Ostrivo/Ostrivo_export.h>
#include <Ostrivo/TMeasureInterFace.h>
#include <Ostrivo/Vocabulary.h>

class TCgats;
class TOneMeasurement;

using TMIFPtr = std::shared_ptr<TMeasureInterFace>;

// The sequencer for the current instrument; empty when none is made or it is not usable.
// simulated: measurements a simulated instrument hands out (may be null).
OSTRIVO_EXPORT TMIFPtr TCMS_MIFNew(const char* layoutName, bool manual, const TCgats* simulated);
OSTRIVO_EXPORT int TCMS_MIFGetTotalNumberOfMeas(TMIFPtr mif);              // [0]
OSTRIVO_EXPORT int TCMS_MIFGetNrPages(TMIFPtr mif);                        // tables [0]
OSTRIVO_EXPORT int TCMS_MIFGetNrDeviceCoord(TMIFPtr mif);                  // [0]
OSTRIVO_EXPORT std::vector<double> TCMS_MIFGetDeviceCoord(TMIFPtr mif, int sample); // [{}]
OSTRIVO_EXPORT int TCMS_MIFGetCurrentSample(TMIFPtr mif);                  // [0]
OSTRIVO_EXPORT std::vector<double> TCMS_MIFGetCurrentCoord(TMIFPtr mif);   // [{}]
OSTRIVO_EXPORT int TCMS_MIFGetCurrentLab(TMIFPtr mif, double* lab);        // [-1]
OSTRIVO_EXPORT int TCMS_MIFGetCurrentPageNr(TMIFPtr mif);                  // [0]
OSTRIVO_EXPORT int TCMS_MIFGetCurrentPercentConsumed(TMIFPtr mif);         // [0]
OSTRIVO_EXPORT int TCMS_MIFMeterMeasureStarted(TMIFPtr mif);               // [0]
OSTRIVO_EXPORT int TCMS_MIFMeterTargetLoaded(TMIFPtr mif);                 // [0]
OSTRIVO_EXPORT int TCMS_MIFMeterPageInserted(TMIFPtr mif);                 // [0]
OSTRIVO_EXPORT int TCMS_MIFGetSampleNr(TMIFPtr mif, double* values, int count); // [-1]
OSTRIVO_EXPORT int TCMS_MIFMoveToNextSample(TMIFPtr mif);                  // [-1]
OSTRIVO_EXPORT int TCMS_MIFMoveToSample(TMIFPtr mif, int sample, bool current); // [-1]
OSTRIVO_EXPORT int TCMS_MIFMoveToTableStart(TMIFPtr mif, int table, bool replace); // [-1]
OSTRIVO_EXPORT void TCMS_MIFStop(TMIFPtr mif);
OSTRIVO_EXPORT int TCMS_MIFIsLastPatchOfRow(TMIFPtr mif);                  // [0]
OSTRIVO_EXPORT int TCMS_MIFIsLastPatchOfPattern(TMIFPtr mif);              // [0]
OSTRIVO_EXPORT int TCMS_MIFIsLastPatchOfTable(TMIFPtr mif);                // [0]
OSTRIVO_EXPORT int TCMS_MIFIsFirstPatchOfPattern(TMIFPtr mif);             // [0]
OSTRIVO_EXPORT void TCMS_MIFContinue(TMIFPtr mif);
OSTRIVO_EXPORT void TCMS_MIFCancel(TMIFPtr mif);
// A copy of the instrument's next measurement, owned by the caller [empty].
OSTRIVO_EXPORT std::shared_ptr<TOneMeasurement> TCMS_MIFMeasCurrentNew(TMIFPtr mif, bool spot);
OSTRIVO_EXPORT int TCMS_MIFGetColorModel(TMIFPtr mif);                     // [0]
OSTRIVO_EXPORT int TCMS_MIFSetParam(TMIFPtr mif, int columns);             // [-1]
OSTRIVO_EXPORT int TCMS_MIFMeterSetMeasurementMode(TMIFPtr mif, Ostrivo::MIFMeasurementMode mode); // [-1]
OSTRIVO_EXPORT int TCMS_MIFMeterSetHomePositionOnErrorPolicy(TMIFPtr mif, bool home); // [-1]
