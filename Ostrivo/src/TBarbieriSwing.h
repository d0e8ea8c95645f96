// The Barbieri Swing driver: fills the job record from the target, prepares the device for a
// target and turns the job's results into spectra.
#pragma once

#include <cstdint>

#include "TBarbieri.h"

class OSTRIVO_EXPORT TBarbieriSwing : public TBarbieri {
public:
    TBarbieriSwing();

    int SetTarget(int patchesPerStrip, int strips, double d1, double d2, double d3, double d4, double d5, double d6,
                  double d7, double d8, double d9, double d10, double d11, double d12) override;
    int MeasureSpectrum(bool spot, bool rearm) override;
    int GetCurrGeometry(int* a, int* b, int* c, int* d, int* geometry) override;
    int SetHeadAndUVFilter() override;
    int GetHeadAndUVFilter() override;
    bool NeedsCalibration() override;
    bool CanDoAutomaticCalibration() override;
    bool CanSelectGeometry() override;
    bool IsHandHeld() override;
    bool CanReadSinglePatch() override;
    int GetTargetStripCount() override;
    int Reconnect() override;
    const char* GetInstrumentName() override;
    int PrepareTarget() override;
    int MoveHome() override;
    virtual int ReservedQuery();

    // The presence probe: the connected model's name holds "Swing".
    static bool IsPresent();
    // The name detection gives the instrument it found.
    static const char* DetectedName();

private:
    // Sends "GL=PR<value>,0\r"; the SDK's answer.
    int SendPosition(BarbieriLibrary* library, int value);

    std::int32_t m_geometry = 0;
    std::int32_t m_stripCount = 0;
    std::int32_t m_prepared = 0;
};
