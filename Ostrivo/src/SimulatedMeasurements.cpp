// The spectra a simulated instrument hands out: one per sample of the layout, from a CGATS file
// of simulated measurements, predicted by an ink process, or matched to the reference Lab.
#include <Ostrivo/TMeasureInterFace.h>

#include <Colvarin/Cgats.h>
#include <Colvarin/Illuminants.h>
#include <Colvarin/InkDatabase.h>
#include <Colvarin/InkSets.h>
#include <Colvarin/Processes.h>
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TLabSpace.h>
#include <Nucleorin/TOneMeasurement.h>
#include <Ostrivo/TMTDb.h>
#include <Ostrivo/TSpectrophotometer.h>

#include "LayoutState.h"

using namespace Ostrivo;

namespace {

constexpr int kGridValues = 36;

// Copies a spectrum on the 380 to 730 nm grid into a record; false when there is none.
bool AppendRecord(const std::vector<double>& grid, std::vector<TSpectrumRecord>& records)
{
    if (grid.size() != static_cast<std::size_t>(kGridValues))
        return false;
    TSpectrumRecord record;
    for (int i = 0; i < kGridValues; ++i)
        record.values[i] = grid[static_cast<std::size_t>(i)];
    records.push_back(record);
    return true;
}

// The measurement's spectrum resampled onto the grid; empty without spectrum.
std::vector<double> GridOf(const TOneMeasurement* measurement)
{
    if (!measurement || !measurement->GetSpectrum() || !measurement->GetSpectrum()->IsValid())
        return {};
    return measurement->GetSpectrum()->GetUniformSpectrum();
}

} // namespace

void TMeasureInterFace::LoadSimulatedMeasurements(const TCgats* simulated)
{
    const auto meter = Meter();
    if (!meter || !m_layout)
        return;
    int count = m_layout->GetNrSamples();
    if (count == -1)
        count = m_tables ? m_tables->GetNrSamples() : -1;
    if (count < 0)
        return;
    const TCMSLibraryPtr library = LayoutStateLibrary();
    TIlluminant* illuminant = TCMS_GetDefaultIlluminant(library);
    TObserver* observer = TCMS_GetDefaultObserver(library);
    std::vector<TSpectrumRecord> records;
    records.reserve(static_cast<std::size_t>(count));

    // An ink set serves only when its inks are the layout's channels.
    const int inkSet = m_layout->GetInkSet();
    std::vector<TCMS::InkInfo> inkInfo;
    if (inkSet != -1)
        inkInfo = TIDB_GetInksInInkSet(library, inkSet);
    const int k = static_cast<int>(inkInfo.size());
    if (inkSet != -1 && k > 0 && k == m_layout->GetNrInks()) {
        std::vector<TInkPtr> inks;
        for (const TCMS::InkInfo& info : inkInfo)
            inks.push_back(TIDB_GetInk(library, info.GetBookNamePtr(), info.GetInkNamePtr()));
        char message[256] = {};
        const TProcPtr process =
            TCMS_ProcNew(library, inks, k > 3 ? 3 : 0, nullptr, message, sizeof message, illuminant, true);
        if (!process)
            return;
        const bool used = simulated && simulated->ContainsProcessColors(0) &&
                          simulated->GetNrProcessColors(0) == k && simulated->GetNrSamples(0) >= count;
        const bool spectral = used && simulated->ContainsWaveLengths(0);
        TMeasGeom* geometry = TCMS_GetDefaultGeometry(library);
        std::vector<double> device(static_cast<std::size_t>(k));
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<TOneMeasurement> measurement;
            if (spectral) {
                measurement = simulated->GetMeasurement(0, i, illuminant, observer, geometry);
            } else {
                if (used) {
                    if (simulated->GetCoordinates(0, i, device.data()) != 0)
                        return;
                    for (double& v : device)
                        v = 1.0 - v / 100.0;
                } else {
                    device = GetDeviceCoord(i);
                    if (device.size() != static_cast<std::size_t>(k))
                        return;
                }
                measurement = TCMS_ProcToMeasurement(process, device.data(), false);
            }
            if (!AppendRecord(GridOf(measurement.get()), records))
                return;
        }
    } else {
        if (!m_layout->HasReferenceLab())
            return;
        const TIlluminantAndObserver pair(illuminant, observer, kGridValues);
        double white[3];
        if (pair.GetError() != 0 || pair.GetXYZWhite(white) != 0)
            return;
        const TLabSpace space(white);
        const std::vector<double> light = illuminant ? illuminant->GetUniformSpectrum() : TIlluminant().GetUniformSpectrum();
        std::vector<double> spectrum;
        for (int i = 0; i < count; ++i) {
            double lab[3], xyz[3];
            if (m_layout->GetReferenceLab(i, lab) != 0 || space.LabToXYZ(lab, xyz) != 0)
                return;
            // A colour no reflectance reproduces still gets the closest spectrum.
            pair.CalculateMatchingSpectrum(xyz, white, &light, 0, spectrum);
            if (!AppendRecord(spectrum, records))
                return;
        }
    }
    meter->SetSimulatedMeasurements(records);
    if (m_tables)
        m_simulatedFeed = m_tables->signalCurrentSample.connect([this](int sample) { SelectSimulatedForSample(sample); });
}
