// The simulated measuring table: behaves like an i1iO table and hands out spectra prepared
// before the run, one per patch, in the order the sequencer visits the patches.
#pragma once

#include <Ostrivo/TSpectrophotometer.h>

class OSTRIVO_EXPORT TDummyTable : public TSpectrophotometer {
public:
    TDummyTable();
    ~TDummyTable() override;

    int MeasureSpectrum(bool spot, bool rearm) override;
    int Calibrate() override;
    bool IsCalibrated() override;
    int SetGeometry(int, int, int, int, int geometry) override;
    int GetCurrGeometry(int* a, int* b, int* c, int* d, int* geometry) override;
    int SetTarget(int patchesPerStrip, int strips, double d1, double d2, double d3, double d4, double d5, double d6,
                  double d7, double d8, double d9, double d10, double d11, double d12) override;
    bool NeedsCalibration() override;
    int MoveVisorToPosition(double x, double y) override;
    int GetVisorPosition(double* x, double* y) override;
    std::set<TCMS::MeasurementCondition> GetSupportedMeasurementConditions() override;
    bool CanDoAutomaticCalibration() override;
    bool IsSimulated() override;
    void SetSimulatedMeasurements(std::vector<Ostrivo::TSpectrumRecord>& records) override;
    void SelectSimulatedMeasurement(int index) override;

    double VisorX() const { return m_visor[0]; }
    double VisorY() const { return m_visor[1]; }

private:
    std::vector<Ostrivo::TSpectrumRecord> m_simulated;
    std::size_t m_current = 0;
    bool m_calibrated = false;
    double m_visor[2] = {};
};
