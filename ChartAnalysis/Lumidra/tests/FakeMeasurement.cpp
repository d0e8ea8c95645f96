#include "FakeMeasurement.h"

#include <Nucleorin/TMeasGeom.h>

FakeMeasurement::FakeMeasurement(std::array<double, 4> densities, int channel, std::array<double, 3> xyz)
    : TOneMeasurement(nullptr), m_densities(densities), m_channel(channel), m_xyz(xyz)
{
}

int FakeMeasurement::GetDensity(int, double* densities, int* channel) const
{
    if (failDensity)
        return -1;
    for (int i = 0; i < 4; ++i)
        densities[i] = m_densities[static_cast<std::size_t>(i)];
    *channel = m_channel;
    return 0;
}

int FakeMeasurement::GetXYZ(const TIlluminant*, const TObserver*, double* xyz) const
{
    if (failXYZ)
        return -1;
    for (int i = 0; i < 3; ++i)
        xyz[i] = m_xyz[static_cast<std::size_t>(i)];
    return 0;
}

std::shared_ptr<FakeMeasurement> fakeReading(double density, std::array<double, 3> xyz, int channel)
{
    std::array<double, 4> densities{0.0, 0.0, 0.0, 0.0};
    densities[static_cast<std::size_t>(channel)] = density;
    return std::make_shared<FakeMeasurement>(densities, channel, xyz);
}
