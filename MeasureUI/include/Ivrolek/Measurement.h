// One measurement of one patch: the colour kernel's instrument measurement (may be absent), the
// CIELAB value computed from it and the screen colour the chart view paints.
#pragma once

#include <memory>
#include <string>

#include <QMetaType>

#include <Colvarin/Types.h>
#include <Ivrolek/Ivrolek_export.h>
#include <Ivrolek/Values.h>

class TOneMeasurement;

namespace Measure {

class IVROLEK_EXPORT Measurement {
public:
    Measurement() = default;
    Measurement(RGBValue rgb, LabValue lab) : m_lab(lab), m_rgb(rgb) {}
    Measurement(std::shared_ptr<TOneMeasurement> measurement, std::string monitorProfile);
    // A copy holds a kernel measurement of its own (the source's Copy).
    Measurement(const Measurement& other);
    // Assignment shares the source's kernel measurement.
    Measurement& operator=(const Measurement& other);
    ~Measurement();

    // True when both the CIELAB value and the colour are empty.
    bool empty() const { return m_lab.empty() && m_rgb.empty(); }
    const LabValue& lab() const { return m_lab; }
    const RGBValue& rgb() const { return m_rgb; }
    const std::shared_ptr<TOneMeasurement> measurement() const { return m_measurement; }

    void setLab(double L, double a, double b) { m_lab.set(L, a, b); }
    void setLab(const LabValue& lab) { m_lab = lab; }
    void setRGB(unsigned char R, unsigned char G, unsigned char B) { m_rgb.set(R, G, B); }
    void setRGB(double r, double g, double b) { m_rgb.set(r, g, b); }
    void setRGB(const RGBValue& rgb) { m_rgb = rgb; }

    // Takes a usable kernel measurement (status 0) and computes its CIELAB value under the
    // library's default illuminant and observer and its colour through the monitor profile
    // (empty: the model's). A null or unusable measurement changes nothing.
    void setMeasurement(std::shared_ptr<TOneMeasurement> measurement, std::string monitorProfile);
    // Makes this a spectral measurement shaped like the reference's spectrum, keeping CIELAB
    // value and colour; nothing happens when this already has a spectrum or the reference has none.
    void upgradeToSpectralMeasurement(std::shared_ptr<TCMSLibrary> library, const Measurement& reference);

    static const Measurement& emptyMeasurement();
    static const Measurement sEmptyMeasurement;

private:
    std::shared_ptr<TOneMeasurement> m_measurement;
    LabValue m_lab;
    RGBValue m_rgb;
};

} // namespace Measure

Q_DECLARE_METATYPE(Measure::Measurement)
