// A measurement with given densities, dominant channel and XYZ, for building small tables.
#pragma once

#include <Nucleorin/TOneMeasurement.h>

#include <array>
#include <memory>

class FakeMeasurement : public TOneMeasurement {
public:
    FakeMeasurement(std::array<double, 4> densities, int channel, std::array<double, 3> xyz);
    TOneMeasurement* Copy() const override { return new FakeMeasurement(*this); }
    int GetDensity(int standard, double* densities, int* channel) const override;
    int GetXYZ(const TIlluminant* illuminant, const TObserver* observer, double* xyz) const override;

    bool failDensity = false;
    bool failXYZ = false;

private:
    std::array<double, 4> m_densities;
    int m_channel;
    std::array<double, 3> m_xyz;
};

// A measurement whose density is d in channel 3 (visual) and whose XYZ is xyz.
std::shared_ptr<FakeMeasurement> fakeReading(double density, std::array<double, 3> xyz = {50.0, 50.0, 50.0},
                                             int channel = 3);
