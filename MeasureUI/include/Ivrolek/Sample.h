// One patch of a measurement model: its device coordinates (percent per ink channel) and at
// most one measurement per measurement type, besides measurements under free names.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <Ivrolek/Ivrolek_export.h>
#include <Ivrolek/Measurement.h>

namespace Measure {

enum MeasurementType : int {
    AnyMeasurementType = 0, // not storable; a lookup gives the lowest type present
    ProfileReference = 1,
    LayoutReference = 2,
    Measured = 4
};

class IVROLEK_EXPORT Sample {
public:
    Sample();
    explicit Sample(std::vector<double> deviceCoordinates);
    Sample(std::vector<double> deviceCoordinates, MeasurementType type, const Measurement& measurement);
    Sample(const Sample& other);
    // Copies the coordinates and the measurements per type; keeps this sample's named ones.
    Sample& operator=(const Sample& other);
    ~Sample();

    const std::vector<double>& deviceCoordinates() const { return m_deviceCoordinates; }
    void setDeviceCoordinates(const std::vector<double>& coordinates);
    // The coordinates as the colour library encodes them: 1 - c * 0.01 (0 % is 1.0).
    const std::vector<double>& deviceCoordinatesCMSEncoded() const;
    // Same number of coordinates, each within 0.09 percentage points (inclusive).
    bool deviceCoordinatesMatch(const Sample& other) const;
    bool valid() const { return !m_deviceCoordinates.empty(); }

    // 0 when stored, -1 when refused (type 0 or -1, or an empty measurement).
    int addMeasurement(MeasurementType type, const Measurement& measurement);
    // 0 when stored, -1 for an empty name or measurement.
    int addMeasurement(std::string name, const Measurement& measurement);
    const Measurement& measurement(MeasurementType type) const;
    const Measurement& measurement(const std::string& name) const;
    void clearMeasurement(MeasurementType type);
    void clearMeasurement(std::string name);
    // Null removes every measurement per type; named ones are never touched.
    void clearMeasurements(const std::set<MeasurementType>* types);

    static unsigned int invalidNr() { return sInvalidNr; }
    static const Sample& invalidSample();

    static const unsigned int sInvalidNr = 123456;
    static const Sample sInvalidSample;

private:
    std::vector<double> m_deviceCoordinates;
    mutable std::vector<double> m_encoded;
    std::map<MeasurementType, Measurement> m_byType;
    std::map<std::string, Measurement> m_byName;
};

} // namespace Measure
