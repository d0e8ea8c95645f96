// The manual, strip-reader and XY strip-reader sequencers, and the factory over all kinds.
#include "SequencerVariants.h"

#include <cmath>

#include <Ostrivo/TMTDb.h>
#include <Ostrivo/TSpectrophotometer.h>

#include "SequencerStep.h"

using namespace Ostrivo;

TMeasureInterFace* TMeasureInterFace::Create(const char* layoutName, bool manual, const TCgats* simulated)
{
    const auto meter = Meter();
    if (!meter)
        return nullptr;
    TMeasureInterFace* sequencer = nullptr;
    if (manual) {
        sequencer = new TMeasureInterFaceManual(layoutName);
    } else {
        switch (meter->GetClass()) {
        case MeterClassStripReader: sequencer = new TMeasureInterFaceStripReader(layoutName); break;
        case MeterClassXYStripReader: sequencer = new TMeasureInterFaceXYStripReader(layoutName); break;
        case MeterClassTable: sequencer = new TMeasureInterFaceTable(layoutName); break;
        default: return nullptr;
        }
    }
    if (meter->IsSimulated())
        sequencer->LoadSimulatedMeasurements(simulated);
    return sequencer;
}

namespace Ostrivo {

int StepToNextSample(TMTDb* tables)
{
    if (!tables)
        return TMeasureInterFace::kMoveFailed;
    const int n = tables->GetNrSamples();
    if (n < 0)
        return TMeasureInterFace::kMoveFailed;
    const int c = tables->GetCurrentSample();
    if (c >= n)
        return TMeasureInterFace::kMoveEnd;
    if (tables->SetCurrentSample(c + 1) != 0)
        return TMeasureInterFace::kMoveFailed;
    return c;
}

bool IsKnownSample(TMTDb* tables, int sample)
{
    return tables && sample >= 0 && sample < tables->GetNrSamples();
}

int ReadPlaceGeometryOf(TMTDb& tables, int first, PlaceGeometry& g)
{
    // The geometry is the current sample's place: read it with the first sample current.
    if (tables.SetCurrentSample(first + 1) != 0)
        return -1;
    return tables.GetPlaceGeometry(&g.nx, &g.ny, &g.w, &g.h, &g.gx, &g.gy);
}

} // namespace Ostrivo

// ---- Manual

int TMeasureInterFaceManual::MoveToNextSample() { return StepToNextSample(m_tables.get()); }

int TMeasureInterFaceManual::MoveToSample(int sample, bool current)
{
    if (!IsKnownSample(m_tables.get(), sample))
        return -1;
    if (m_tables->SetCurrentSample(current ? sample + 1 : sample) != 0)
        return -1;
    return sample;
}

// ---- Strip reader

int TMeasureInterFaceStripReader::MoveToNextSample()
{
    const int c = StepToNextSample(m_tables.get());
    if (c < 0 || m_tables->IsFirstInRow() != 1)
        return c;
    PlaceGeometry g;
    const auto meter = Meter();
    if (m_tables->GetPlaceGeometry(&g.nx, &g.ny, &g.w, &g.h, &g.gx, &g.gy) != 0 || !meter)
        return kMoveFailed;
    meter->SetTarget(g.nx, g.ny, std::fabs(g.w) - g.gx, std::fabs(g.h) - g.gy, g.gx, g.gy, 0, 0, 0, 0, 0, 0, 0, 0);
    return c;
}

int TMeasureInterFaceStripReader::MoveToSample(int sample, bool current)
{
    if (!IsKnownSample(m_tables.get(), sample))
        return -1;
    const int f = m_tables->GetRowStartSample(sample + 1) - 1;
    if (f < 0)
        return -1;
    PlaceGeometry g;
    if (ReadPlaceGeometryOf(*m_tables, f, g) != 0)
        return -1;
    if (m_tables->SetCurrentSample(current ? f + 1 : f) != 0)
        return -1;
    const auto meter = Meter();
    if (!meter)
        return -1;
    meter->SetTarget(g.nx, g.ny, g.w, g.h, g.gx, g.gy, 0, 0, 0, 0, 0, 0, 0, 0);
    return f;
}

// ---- XY strip reader

TMeasureInterFaceXYStripReader::TMeasureInterFaceXYStripReader(const char* layoutName)
    : TMeasureInterFace(layoutName)
{
    if (const auto meter = Meter())
        meter->ClearBufferedMeasurements();
}

int TMeasureInterFaceXYStripReader::PercentOfRows(int row, int strips)
{
    if (strips < 1)
        return 0;
    return static_cast<int>(std::floor(100.0 * row / strips + 0.5));
}

int TMeasureInterFaceXYStripReader::GetCurrentPercentConsumed()
{
    const auto meter = Meter();
    const int strips = meter ? meter->GetTargetStripCount() : 0;
    if (strips < 1)
        return 0;
    TMTDb::Indices indices;
    if (!m_tables || m_tables->GetCurrentIndices(&indices) != 0)
        return -1;
    return PercentOfRows(indices.row, strips);
}

int TMeasureInterFaceXYStripReader::MeterMeasureStarted()
{
    const auto meter = Meter();
    return meter ? meter->MeasureStarted() : 0;
}

int TMeasureInterFaceXYStripReader::MeterTargetLoaded()
{
    const auto meter = Meter();
    return meter ? meter->TargetLoaded() : 0;
}

int TMeasureInterFaceXYStripReader::MeterPageInserted()
{
    const auto meter = Meter();
    return meter ? meter->PageInserted() : 0;
}

int TMeasureInterFaceXYStripReader::DefinePlace(bool net)
{
    PlaceGeometry g;
    double ox = 0, oy = 0, pw = 0, ph = 0;
    const auto meter = Meter();
    if (m_tables->GetPlaceGeometry(&g.nx, &g.ny, &g.w, &g.h, &g.gx, &g.gy) != 0 ||
        m_tables->GetPlaceOrigin(&ox, &oy) != 0 || m_tables->GetPageSize(&pw, &ph) != 0 || !meter)
        return -1;
    const double w = net ? std::fabs(g.w) - g.gx : g.w;
    const double h = net ? std::fabs(g.h) - g.gy : g.h;
    meter->SetTarget(g.nx, g.ny, w, h, g.gx, g.gy, ox, oy, pw, ph, 0, 0, 0, 0);
    return 0;
}

int TMeasureInterFaceXYStripReader::MoveToNextSample()
{
    const int c = StepToNextSample(m_tables.get());
    if (c < 0 || m_tables->IsFirstInPlace() != 1)
        return c;
    return DefinePlace(true) == 0 ? c : kMoveFailed;
}

int TMeasureInterFaceXYStripReader::MoveToSample(int sample, bool current)
{
    if (!IsKnownSample(m_tables.get(), sample))
        return -1;
    const int f = m_tables->GetPlaceStartSample(sample + 1) - 1;
    if (f < 0)
        return -1;
    // The place is read with its first sample current, then the walk is put where asked.
    if (m_tables->SetCurrentSample(f + 1) != 0 || DefinePlace(false) != 0)
        return -1;
    if (m_tables->SetCurrentSample(current ? f + 1 : f) != 0)
        return -1;
    return f;
}
