// Measurements: kernel ownership on copy and assignment, CIELAB and screen colour from a
// kernel measurement, and the spectral upgrade.
#include "Ivrolek/Measurement.h"

#include <Colvarin/Illuminants.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TOneMeasurement.h>

#include "Ivrolek/Library.h"
#include "Ivrolek/Model.h"
#include "MonitorProcess.h"

namespace Measure {

const Measurement Measurement::sEmptyMeasurement;

const Measurement& Measurement::emptyMeasurement()
{
    return sEmptyMeasurement;
}

Measurement::Measurement(std::shared_ptr<TOneMeasurement> measurement, std::string monitorProfile)
{
    setMeasurement(std::move(measurement), std::move(monitorProfile));
}

Measurement::Measurement(const Measurement& other) : m_lab(other.m_lab), m_rgb(other.m_rgb)
{
    if (other.m_measurement)
        m_measurement.reset(other.m_measurement->Copy());
}

Measurement& Measurement::operator=(const Measurement& other)
{
    m_measurement = other.m_measurement;
    m_lab = other.m_lab;
    m_rgb = other.m_rgb;
    return *this;
}

Measurement::~Measurement() = default;

void Measurement::setMeasurement(std::shared_ptr<TOneMeasurement> measurement, std::string monitorProfile)
{
    if (!measurement || measurement->GetStatus() != 0)
        return;
    m_measurement = std::move(measurement);
    m_lab = LabValue();
    m_rgb = RGBValue();

    const std::shared_ptr<TCMSLibrary> library = GetCMSLib();
    const TIlluminant* illuminant = TCMS_GetDefaultIlluminant(library);
    const TObserver* observer = TCMS_GetDefaultObserver(library);
    double white[3] = {0.0, 0.0, 0.0};
    {
        const TIlluminantAndObserver pair(illuminant, observer, 36);
        pair.GetXYZWhite(white);
    }
    double lab[3];
    if (m_measurement->GetLAB(illuminant, observer, white, lab) != 0)
        return;
    m_lab.set(lab);

    const std::string profile = monitorProfile.empty() ? Model::monitorProfile() : monitorProfile;
    double device[15];
    if (monitorColour(library, profile, lab, device))
        m_rgb.set(device);
}

void Measurement::upgradeToSpectralMeasurement(std::shared_ptr<TCMSLibrary> library,
                                               const Measurement& reference)
{
    if (m_measurement && m_measurement->GetSpectrum())
        return;
    if (!reference.m_measurement || !reference.m_measurement->GetSpectrum())
        return;
    std::shared_ptr<TOneMeasurement> source = m_measurement;
    if (!source) {
        const TIlluminant* illuminant = TCMS_GetDefaultIlluminant(library);
        double white[3] = {0.0, 0.0, 0.0};
        TCMS_IllumGetXYZ(illuminant, white);
        source = std::make_shared<TLABMeasurement>(m_lab.L(), m_lab.a(), m_lab.b(), white,
                                                   TCMS_GetDefaultGeometry(library), illuminant,
                                                   TCMS_GetDefaultObserver(library));
    }
    std::shared_ptr<TOneMeasurement> spectral(
        source->CreateSpectralMeasurement(reference.m_measurement.get()));
    if (spectral && spectral->GetStatus() == 0)
        m_measurement = std::move(spectral);
}

} // namespace Measure
