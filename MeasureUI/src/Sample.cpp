// Samples: coordinate matching, the encoded coordinate cache and the measurement maps.
#include "Ivrolek/Sample.h"

#include <Nucleorin/TOneMeasurement.h>

namespace Measure {

const unsigned int Sample::sInvalidNr;
const Sample Sample::sInvalidSample;

const Sample& Sample::invalidSample()
{
    return sInvalidSample;
}

Sample::Sample() = default;
Sample::Sample(std::vector<double> deviceCoordinates) : m_deviceCoordinates(std::move(deviceCoordinates))
{
}
Sample::Sample(std::vector<double> deviceCoordinates, MeasurementType type, const Measurement& measurement)
    : m_deviceCoordinates(std::move(deviceCoordinates))
{
    addMeasurement(type, measurement);
}
Sample::Sample(const Sample& other) = default;
Sample::~Sample() = default;

Sample& Sample::operator=(const Sample& other)
{
    if (this == &other)
        return *this;
    m_deviceCoordinates = other.m_deviceCoordinates;
    m_encoded.clear();
    m_byType.clear();
    for (const auto& entry : other.m_byType)
        m_byType.emplace(entry.first, Measurement(entry.second));
    return *this;
}

void Sample::setDeviceCoordinates(const std::vector<double>& coordinates)
{
    m_deviceCoordinates = coordinates;
    m_encoded.clear();
}

const std::vector<double>& Sample::deviceCoordinatesCMSEncoded() const
{
    if (m_encoded.empty()) {
        m_encoded.reserve(m_deviceCoordinates.size());
        for (double c : m_deviceCoordinates)
            m_encoded.push_back(1.0 - c * 0.01);
    }
    return m_encoded;
}

bool Sample::deviceCoordinatesMatch(const Sample& other) const
{
    if (m_deviceCoordinates.size() != other.m_deviceCoordinates.size())
        return false;
    for (std::size_t i = 0; i < m_deviceCoordinates.size(); ++i) {
        const double d = m_deviceCoordinates[i] - other.m_deviceCoordinates[i];
        if (!(d >= -0.09 && d <= 0.09))
            return false;
    }
    return true;
}

int Sample::addMeasurement(MeasurementType type, const Measurement& measurement)
{
    if (type == AnyMeasurementType || static_cast<int>(type) == -1 || measurement.empty())
        return -1;
    const auto stored = m_byType.find(type);
    const std::shared_ptr<TOneMeasurement> kernel = measurement.measurement();
    if (kernel && kernel->GetCoord().empty()) {
        // The stored copy gets the sample's coordinates; the caller's kernel stays as it was.
        Measurement withCoordinates(measurement);
        withCoordinates.measurement()->SetCoord(m_deviceCoordinates);
        if (stored == m_byType.end())
            m_byType.emplace(type, withCoordinates);
        else
            stored->second = withCoordinates;
        return 0;
    }
    if (stored == m_byType.end())
        m_byType.emplace(type, Measurement(measurement));
    else
        stored->second = measurement;
    return 0;
}

int Sample::addMeasurement(std::string name, const Measurement& measurement)
{
    if (name.empty() || measurement.empty())
        return -1;
    m_byName[name] = measurement;
    return 0;
}

const Measurement& Sample::measurement(MeasurementType type) const
{
    if (type == AnyMeasurementType)
        return m_byType.empty() ? Measurement::emptyMeasurement() : m_byType.begin()->second;
    const auto found = m_byType.find(type);
    return found == m_byType.end() ? Measurement::emptyMeasurement() : found->second;
}

const Measurement& Sample::measurement(const std::string& name) const
{
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? Measurement::emptyMeasurement() : found->second;
}

void Sample::clearMeasurement(MeasurementType type)
{
    m_byType.erase(type);
}
void Sample::clearMeasurement(std::string name)
{
    m_byName.erase(name);
}

void Sample::clearMeasurements(const std::set<MeasurementType>* types)
{
    if (!types) {
        m_byType.clear();
        return;
    }
    for (MeasurementType type : *types)
        m_byType.erase(type);
}

} // namespace Measure
