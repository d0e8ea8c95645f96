// The sequencer base: the layout and its chart tables, the answers about where the walk
// stands, and the forwarding of the user's decisions and settings to the instrument.
#include <Ostrivo/TMeasureInterFace.h>

#include <algorithm>

#include <Ostrivo/TLayoutStore.h>
#include <Ostrivo/TMTDb.h>
#include <Ostrivo/TSpectrophotometer.h>

#include "CurrentMeter.h"
#include "LayoutState.h"

using namespace Ostrivo;

TMeasureInterFace::TMeasureInterFace(const char* layoutName)
{
    if (!Meter()) {
        m_status = kStatusNoInstrument;
        return;
    }
    const TLayoutStore* store = CurrentLayoutStore();
    m_layout = store ? store->Find(layoutName) : nullptr;
    if (!m_layout) {
        m_status = kStatusNoLayout;
        return;
    }
    m_tables = OpenChartTables(store, layoutName);
    if (!m_tables || m_tables->GetError() != 0) {
        m_tables.reset();
        m_status = kStatusNoLayout;
    }
    if (const auto meter = Meter())
        meter->SetMirrored(m_layout->IsMirrored());
}

TMeasureInterFace::~TMeasureInterFace() = default;

std::shared_ptr<TSpectrophotometer> TMeasureInterFace::Meter() { return CurrentMeter(); }

int TMeasureInterFace::SampleCount() const { return m_tables ? m_tables->GetNrSamples() : -1; }

int TMeasureInterFace::GetCurrentPercentConsumed() { return 0; }
int TMeasureInterFace::MeterMeasureStarted() { return 0; }
int TMeasureInterFace::MeterTargetLoaded() { return 0; }
int TMeasureInterFace::MeterPageInserted() { return 0; }
void TMeasureInterFace::Stop() {}

int TMeasureInterFace::MoveToTableStart(int table, bool)
{
    if (!m_tables)
        return -1;
    int t = 1;
    if (table >= 0) {
        t = table + 1;
    } else if (m_tables->GetCurrentSample() > 0) {
        TMTDb::Indices indices;
        if (m_tables->GetCurrentIndices(&indices) != 0)
            return -1;
        t = indices.table;
    }
    const int first = m_tables->FindSample(t, 1, 1, 1, 1);
    if (first < 1)
        return -1;
    return m_tables->SetCurrentSample(first - 1) == 0 ? 0 : -1;
}

int TMeasureInterFace::GetTotalNumberOfMeas() const
{
    const int count = m_layout ? m_layout->GetNrSamples() : -1;
    if (count != -1)
        return count;
    return m_tables ? m_tables->GetNrSamples() : -1;
}

int TMeasureInterFace::GetNrPages() const { return m_tables ? m_tables->GetNrTables() : 0; }
int TMeasureInterFace::GetNrDeviceCoord() const { return m_tables ? m_tables->GetNrInks() : 0; }

std::vector<double> TMeasureInterFace::GetDeviceCoord(int sample) const
{
    if (m_layout && m_layout->GetNrSamples() != -1) {
        std::vector<double> values(static_cast<std::size_t>(std::max(m_layout->GetNrInks(), 0)));
        if (m_layout->GetPatchValues(sample, values.data()) == 0)
            return values;
        return {};
    }
    if (!m_tables)
        return {};
    const int inks = m_tables->GetNrInks();
    if (inks < 1)
        return {};
    std::vector<double> values(static_cast<std::size_t>(inks));
    if (m_tables->GetSampleDeviceValues(sample, values.data()) != 0)
        return {};
    for (double& v : values)
        v = (100.0 - v) / 100.0;
    return values;
}

int TMeasureInterFace::GetCurrentSample() const { return m_tables ? m_tables->GetCurrentSample() - 1 : -1; }

std::vector<double> TMeasureInterFace::GetCurrentCoord() const
{
    return GetDeviceCoord(std::max(GetCurrentSample(), 0));
}

int TMeasureInterFace::GetCurrentLab(double* lab) const
{
    if (!m_layout || !lab)
        return -1;
    return m_layout->GetReferenceLab(std::max(GetCurrentSample(), 0), lab);
}

int TMeasureInterFace::GetCurrentPageNr() const
{
    TMTDb::Indices indices;
    if (!m_tables || m_tables->GetCurrentIndices(&indices) != 0)
        return -1;
    return indices.table;
}

int TMeasureInterFace::GetSampleNr(const double* values, int count) const
{
    if (!values || count < 1)
        return -1;
    if (m_layout) {
        // The layout compares all its channels; fewer values than channels cannot match.
        const int channels = m_layout->GetNrInks();
        std::vector<double> padded(values, values + std::min(count, std::max(channels, 0)));
        int found = -1;
        if (count >= channels)
            found = m_layout->FindPatch(padded.data());
        else if (m_layout->GetNrSamples() != -1)
            found = -2;
        if (found >= 0)
            return found;
        if (found == -2)
            return -1;
    }
    if (!m_tables)
        return -1;
    const int inks = m_tables->GetNrInks();
    const int n = std::min(count, inks);
    if (n < 1)
        return -1;
    std::vector<double> percent(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        percent[static_cast<std::size_t>(i)] = 100.0 - 100.0 * values[i];
    int sample = -1;
    return m_tables->FindSampleByDeviceValues(percent.data(), n, &sample) == 0 ? sample : -1;
}

int TMeasureInterFace::IsLastPatchOfRow() const { return m_tables ? m_tables->IsLastInRow() : -1; }
int TMeasureInterFace::IsLastPatchOfPattern() const { return m_tables ? m_tables->IsLastInPlace() : -1; }
int TMeasureInterFace::IsLastPatchOfTable() const { return m_tables ? m_tables->IsLastInTable() : -1; }
int TMeasureInterFace::IsFirstPatchOfPattern() const { return m_tables ? m_tables->IsFirstInPlace() : -1; }

void TMeasureInterFace::Continue()
{
    if (const auto meter = Meter())
        meter->Continue();
}

void TMeasureInterFace::Cancel()
{
    if (const auto meter = Meter())
        meter->CancelMeasurement();
}

TOneMeasurement* TMeasureInterFace::MeasureCurrent(bool spot)
{
    m_status = kStatusUsable;
    const auto meter = Meter();
    if (!meter) {
        m_status = kStatusNoInstrument;
        return nullptr;
    }
    TOneMeasurement* measurement = meter->MakeNewMeasurement(spot, false);
    if (!measurement)
        m_status = kStatusNoMeasurement;
    return measurement;
}

int TMeasureInterFace::GetColorModel() const { return m_tables ? m_tables->GetColorModel() : -1; }

int TMeasureInterFace::SetParam(int columns)
{
    if (m_tables)
        m_tables->SetColumnCount(columns);
    return 0;
}

int TMeasureInterFace::SetMeasurementMode(MIFMeasurementMode mode)
{
    if (const auto meter = Meter())
        meter->SetMeasurementMode(mode);
    return 0;
}

int TMeasureInterFace::SetHomePositionOnErrorPolicy(bool home)
{
    if (const auto meter = Meter())
        meter->SetHomePositionOnErrorPolicy(home);
    return 0;
}

void TMeasureInterFace::SelectSimulatedForSample(int sample)
{
    const auto meter = Meter();
    if (meter && meter->IsSimulated())
        meter->SelectSimulatedMeasurement(sample);
}
