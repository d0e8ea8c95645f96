// The flat functions over a patch sequencer.
#include <Ostrivo/MeasureInterfaceFunctions.h>

#include <Nucleorin/TOneMeasurement.h>

TMIFPtr TCMS_MIFNew(const char* layoutName, bool manual, const TCgats* simulated)
{
    TMIFPtr mif(TMeasureInterFace::Create(layoutName, manual, simulated));
    if (mif && mif->GetStatus() != TMeasureInterFace::kStatusUsable)
        mif.reset();
    return mif;
}

// Forwards to the sequencer's member, or answers the neutral value of an empty pointer.
#define OSTRIVO_MIF_CALL(neutral, call) return mif ? mif->call : neutral

int TCMS_MIFGetTotalNumberOfMeas(TMIFPtr mif) { OSTRIVO_MIF_CALL(0, GetTotalNumberOfMeas()); }
int TCMS_MIFGetNrPages(TMIFPtr mif) { OSTRIVO_MIF_CALL(0, GetNrPages()); }
int TCMS_MIFGetNrDeviceCoord(TMIFPtr mif) { OSTRIVO_MIF_CALL(0, GetNrDeviceCoord()); }
std::vector<double> TCMS_MIFGetDeviceCoord(TMIFPtr mif, int sample)
{
    OSTRIVO_MIF_CALL(std::vector<double>(), GetDeviceCoord(sample));
}
int TCMS_MIFGetCurrentSample(TMIFPtr mif) { OSTRIVO_MIF_CALL(0, GetCurrentSample()); }
std::vector<double> TCMS_MIFGetCurrentCoord(TMIFPtr mif) { OSTRIVO_MIF_CALL(std::vector<double>(), GetCurrentCoord()); }
int TCMS_MIFGetCurrentLab(TMIFPtr mif, double* lab) { OSTRIVO_MIF_CALL(-1, GetCurrentLab(lab)); }
int TCMS_MIFGetCurrentPageNr(TMIFPtr mif) { OSTRIVO_MIF_CALL(0, GetCurrentPageNr()); }
int TCMS_MIFGetCurrentPercentConsumed(TMIFPtr mif) { OSTRIVO_MIF_CALL(0, GetCurrentPercentConsumed()); }
int TCMS_MIFMeterMeasureStarted(TMIFPtr mif) { OSTRIVO_MIF_CALL(0, MeterMeasureStarted()); }
int TCMS_MIFMeterTargetLoaded(TMIFPtr mif) { OSTRIVO_MIF_CALL(0, MeterTargetLoaded()); }
int TCMS_MIFMeterPageInserted(TMIFPtr mif) { OSTRIVO_MIF_CALL(0, MeterPageInserted()); }
int TCMS_MIFGetSampleNr(TMIFPtr mif, double* values, int count) { OSTRIVO_MIF_CALL(-1, GetSampleNr(values, count)); }
int TCMS_MIFMoveToNextSample(TMIFPtr mif) { OSTRIVO_MIF_CALL(-1, MoveToNextSample()); }
int TCMS_MIFMoveToSample(TMIFPtr mif, int sample, bool current) { OSTRIVO_MIF_CALL(-1, MoveToSample(sample, current)); }
int TCMS_MIFMoveToTableStart(TMIFPtr mif, int table, bool replace)
{
    OSTRIVO_MIF_CALL(-1, MoveToTableStart(table, replace));
}
void TCMS_MIFStop(TMIFPtr mif)
{
    if (mif)
        mif->Stop();
}
int TCMS_MIFIsLastPatchOfRow(TMIFPtr mif) { OSTRIVO_MIF_CALL(0, IsLastPatchOfRow()); }
int TCMS_MIFIsLastPatchOfPattern(TMIFPtr mif) { OSTRIVO_MIF_CALL(0, IsLastPatchOfPattern()); }
int TCMS_MIFIsLastPatchOfTable(TMIFPtr mif) { OSTRIVO_MIF_CALL(0, IsLastPatchOfTable()); }
int TCMS_MIFIsFirstPatchOfPattern(TMIFPtr mif) { OSTRIVO_MIF_CALL(0, IsFirstPatchOfPattern()); }
void TCMS_MIFContinue(TMIFPtr mif)
{
    if (mif)
        mif->Continue();
}
void TCMS_MIFCancel(TMIFPtr mif)
{
    if (mif)
        mif->Cancel();
}
std::shared_ptr<TOneMeasurement> TCMS_MIFMeasCurrentNew(TMIFPtr mif, bool spot)
{
    if (!mif)
        return nullptr;
    const TOneMeasurement* measurement = mif->MeasureCurrent(spot);
    return measurement ? std::shared_ptr<TOneMeasurement>(measurement->Copy()) : nullptr;
}
int TCMS_MIFGetColorModel(TMIFPtr mif) { OSTRIVO_MIF_CALL(0, GetColorModel()); }
int TCMS_MIFSetParam(TMIFPtr mif, int columns) { OSTRIVO_MIF_CALL(-1, SetParam(columns)); }
int TCMS_MIFMeterSetMeasurementMode(TMIFPtr mif, Ostrivo::MIFMeasurementMode mode)
{
    OSTRIVO_MIF_CALL(-1, SetMeasurementMode(mode));
}
int TCMS_MIFMeterSetHomePositionOnErrorPolicy(TMIFPtr mif, bool home)
{
    OSTRIVO_MIF_CALL(-1, SetHomePositionOnErrorPolicy(home));
}
