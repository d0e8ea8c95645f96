// The spectra a simulated instrument hands out: one per sample of the layout, from a CGATS file
// of simulated measurements (its spectra, or spectra matched to its colours), predicted by an
// ink process, or matched to the reference Lab.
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

// Matches spectra to colours under the library's default illuminant and observer, so that the
// instrument's reading of each spectrum is that colour.
class ColourMatcher {
public:
    ColourMatcher(TIlluminant* illuminant, TObserver* observer)
        : m_pair(illuminant, observer, kGridValues),
          m_light(illuminant ? illuminant->GetUniformSpectrum() : TIlluminant().GetUniformSpectrum())
    {
        m_valid = m_pair.GetError() == 0 && m_pair.GetXYZWhite(m_white) == 0;
        if (m_valid)
            m_space = TLabSpace(m_white);
    }
    bool valid() const { return m_valid; }
    // Appends the spectrum of a Lab colour; false when the colour has no XYZ.
    bool AppendLab(const double lab[3], std::vector<TSpectrumRecord>& records)
    {
        double xyz[3];
        if (!m_valid || m_space.LabToXYZ(lab, xyz) != 0)
            return false;
        // A colour no reflectance reproduces still gets the closest spectrum.
        m_pair.CalculateMatchingSpectrum(xyz, m_white, &m_light, 0, m_spectrum);
        return AppendRecord(m_spectrum, records);
    }

private:
    TIlluminantAndObserver m_pair;
    std::vector<double> m_light;
    double m_white[3] = {};
    TLabSpace m_space;
    std::vector<double> m_spectrum;
    bool m_valid = false;
};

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
        // Colours without spectra are the values the instrument is to read: a spectrum matched
        // to each one reproduces it, where the ink process's prediction only comes near it.
        const bool colours = used && !spectral && simulated->ContainsLab(0);
        TMeasGeom* geometry = TCMS_GetDefaultGeometry(library);
        ColourMatcher matcher(illuminant, observer);
        if (colours && !matcher.valid())
            return;
        std::vector<double> device(static_cast<std::size_t>(k));
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<TOneMeasurement> measurement;
            if (colours) {
                double lab[3];
                if (simulated->GetLab(0, i, lab) != 0 || !matcher.AppendLab(lab, records))
                    return;
                continue;
            }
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
        // Without ink set, simulated colours of every sample are what the table reads (a
        // simulated print of the chart); without them, the layout's reference Lab.
        const bool colours = simulated && simulated->ContainsLab(0) && simulated->GetNrSamples(0) >= count;
        if (!colours && !m_layout->HasReferenceLab())
            return;
        ColourMatcher matcher(illuminant, observer);
        if (!matcher.valid())
            return;
        for (int i = 0; i < count; ++i) {
            double lab[3];
            const int read = colours ? simulated->GetLab(0, i, lab) : m_layout->GetReferenceLab(i, lab);
            if (read != 0 || !matcher.AppendLab(lab, records))
                return;
        }
    }
    meter->SetSimulatedMeasurements(records);
    if (m_tables)
        m_simulatedFeed = m_tables->signalCurrentSample.connect([this](int sample) { SelectSimulatedForSample(sample); });
}
