// The simulated measuring table.
#include "TDummyTable.h"

#include <Rebbelon/Rebbelon.h>

using namespace Ostrivo;

TDummyTable::TDummyTable()
{
    m_class = MeterClassTable;
    SetName("Gretag EyeOne IO");
    double wavelengths[36];
    for (int i = 0; i < 36; ++i)
        wavelengths[i] = 380.0 + 10.0 * i;
    SetWavelengths(wavelengths, 36);
    for (int& geometry : m_geometries)
        geometry = -1;
    m_geometries[0] = 0;
    m_tableScale[0] = m_tableScale[1] = 1.0;
    m_capacity[0] = 310;
    m_capacity[1] = 230;
    m_tableExtent[0] = 334;
    m_tableExtent[1] = 249;
    m_patchMode = 0;
}

TDummyTable::~TDummyTable() = default;

int TDummyTable::MeasureSpectrum(bool spot, bool)
{
    dbg("MeasureSpectrum Dummy Table ");
    if (spot && WaitForUser(MIFMessageMeasureRow, std::string(), 2) != 0) {
        m_buffer.clear();
        return 0;
    }
    if (m_simulated.empty())
        return SetError(51, nullptr);
    m_buffer.clear();
    for (int i = 0; i < m_targetCounts[0] && m_current < m_simulated.size(); ++i)
        m_buffer.push_back(m_simulated[m_current++]);
    return 0;
}

int TDummyTable::Calibrate()
{
    m_calibrated = true;
    return 0;
}

bool TDummyTable::IsCalibrated() { return m_calibrated; }
int TDummyTable::SetGeometry(int, int, int, int, int) { return 0; }

int TDummyTable::GetCurrGeometry(int* a, int* b, int* c, int* d, int* geometry)
{
    // Constant settings of the simulated head, answered as the table driver answers them.
    if (a)
        *a = 0;
    if (b)
        *b = 41;
    if (c)
        *c = 10;
    if (d)
        *d = 20;
    const int index = FindSupportedGeometry(0);
    if (index < 0)
        return SetError(65, nullptr);
    m_geometryIndex = index;
    if (geometry)
        *geometry = 0;
    return 0;
}

int TDummyTable::SetTarget(int patchesPerStrip, int strips, double d1, double d2, double d3, double, double d5,
                           double d6, double d7, double d8, double d9, double d10, double d11, double d12)
{
    m_targetCounts[0] = patchesPerStrip;
    m_targetCounts[1] = strips;
    const double target[8] = {d1, d2, d3, m_target[3], d5, d6, d7, d8};
    for (int i = 0; i < 8; ++i)
        m_target[i] = target[i];
    m_rowEnds[0] = d9;
    m_rowEnds[1] = d10;
    m_rowEnds[2] = d11;
    m_rowEnds[3] = d12;
    return 0;
}

bool TDummyTable::NeedsCalibration() { return true; }

int TDummyTable::MoveVisorToPosition(double x, double y)
{
    m_visor[0] = x;
    m_visor[1] = y;
    return 0;
}

int TDummyTable::GetVisorPosition(double*, double*) { return 0; }

std::set<TCMS::MeasurementCondition> TDummyTable::GetSupportedMeasurementConditions()
{
    return {TCMS::MeasurementConditionM0, TCMS::MeasurementConditionM1, TCMS::MeasurementConditionM2,
            TCMS::MeasurementConditionM3};
}

bool TDummyTable::CanDoAutomaticCalibration() { return true; }
bool TDummyTable::IsSimulated() { return true; }

void TDummyTable::SetSimulatedMeasurements(std::vector<TSpectrumRecord>& records)
{
    m_simulated = records;
    m_current = 0;
}

void TDummyTable::SelectSimulatedMeasurement(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_simulated.size())
        m_current = static_cast<std::size_t>(index);
}
