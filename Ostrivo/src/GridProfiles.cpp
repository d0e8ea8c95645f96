// Uniform grids over the device space of an ink or ICC process, and the Lab grid walked through
// an ICC process's Lab-to-device table.
#include "Profile.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <Colvarin/Illuminants.h>
#include <Colvarin/ProcessServices.h>
#include <Nucleorin/TLabSpace.h>

namespace Ostrivo {

namespace {
int GridIntPower(int base, int exponent)
{
    return static_cast<int>(std::pow(static_cast<double>(base), exponent));
}
} // namespace

UniformGridProfile::UniformGridProfile(const char* name) : Profile(name)
{
    process = TCMS_ProcDBNew(library, name);
    if (!process)
        failed = 1;
}

void UniformGridProfile::SetupGrid(int dims, int steps)
{
    nDims = dims;
    nSteps = steps;
    counters.reset(new int[dims > 0 ? dims : 1]());
    nSamples = 1;
    nColumns = 1;
    nRows = 1;
    for (int d = 0; d < dims; ++d) {
        nSamples *= steps;
        (d % 2 == 0 ? nColumns : nRows) *= steps;
    }
}

void UniformGridProfile::ResetGrid()
{
    for (int d = 0; d < nDims; ++d)
        counters[d] = 0;
}

int UniformGridProfile::NextSample()
{
    if (!counters)
        return 0;
    for (int d = 0; d < nDims; ++d) {
        if (++counters[d] < nSteps)
            return 1;
        counters[d] = 0;
    }
    return 0;
}

int UniformGridProfile::GetXYZ(double xyz[3])
{
    if (!counters)
        return 0;
    std::vector<double> device(static_cast<std::size_t>(nChannels));
    for (int k = 0; k < nChannels && k < nDims; ++k)
        device[k] = 1.0 - static_cast<double>(counters[k]) / (nSteps - 1);
    return TCMS_ProcToXYZ(process, device.data(), xyz, nullptr, 1) == 0 ? 1 : 0;
}

int UniformGridProfile::GetDeviceCoordinates(double* values)
{
    for (int k = 0; k < nChannels && k < nDims; ++k)
        values[k] = counters[k] * 100.0 / (nSteps - 1);
    return 1;
}

int UniformGridProfile::GetPosition(int* column, int* row)
{
    *column = 0;
    *row = 0;
    for (int d = 0; d < nDims; ++d) {
        if (d % 2 == 0)
            *column += counters[d] * GridIntPower(nSteps, d / 2);
        else
            *row += counters[d] * GridIntPower(nSteps, (d - 1) / 2);
    }
    return 1;
}

InkProfile::InkProfile(const char* name) : UniformGridProfile(name)
{
    nChannels = 0;
    if (failed)
        return;
    const char* subType = TCMSDB_ProcGetSubType(library, name);
    if (!subType || std::strcmp(subType, "inkproc") != 0) {
        failed = 1;
        return;
    }
    nChannels = TCMS_ProcGetNrInks(process);
    if (nChannels <= 0) {
        failed = 1;
        return;
    }
    const int steps = nChannels <= 4 ? 10 : nChannels == 5 ? 8 : 5;
    SetupGrid(nChannels, steps);
    ResetGrid();
}

IccProfile::IccProfile(const char* name, bool b2aWalk) : UniformGridProfile(name), b2a(b2aWalk ? 1 : 0)
{
    if (failed)
        return;
    if (TCMS_ProcIsICCProc(process) == 0) {
        failed = 1;
        return;
    }
    nChannels = TCMS_ProcGetNrInks(process);
    if (nChannels <= 0) {
        failed = 1;
        return;
    }
    if (!b2a) {
        const int n = TCMS_ProcICCGetNrOfGridPointsA2B(process);
        if (n <= 1) { // one point gives no step to divide by
            failed = 1;
            return;
        }
        SetupGrid(nChannels, n);
        ResetGrid();
        return;
    }
    TCMS_ProcICCSetForceB2A(process, true);
    const int n = TCMS_ProcICCGetNrOfGridPointsB2A(process);
    if (n <= 1) {
        failed = 1;
        return;
    }
    double illuminantXYZ[3] = {};
    TCMS_IllumGetXYZ(TCMS_GetDefaultIlluminant(library), illuminantXYZ);
    std::vector<double> paper(static_cast<std::size_t>(nChannels), 1.0);
    double paperXYZ[3] = {};
    TCMS_ProcToXYZ(process, paper.data(), paperXYZ, nullptr, 1);
    paperSpace = std::make_unique<TLabSpace>(paperXYZ);
    illuminantSpace = std::make_unique<TLabSpace>(illuminantXYZ);
    SetupGrid(3, n);
    ResetGrid();
}

IccProfile::~IccProfile()
{
    if (process)
        TCMS_ProcICCSetForceB2A(process, false);
}

int IccProfile::GetB2ASample(double* device, double* xyz, double* xyzBack, double* lab, double* labBack,
                             int* column, int* row)
{
    if (!b2a || !counters)
        return 0;
    const double span = nSteps - 1;
    double point[3];
    point[0] = counters[2] / span * 100.390625;
    point[1] = counters[0] / span * 255.996 - 128.0;
    point[2] = 127.996 - counters[1] / span * 255.996;
    paperSpace->LabToXYZ(point, xyz);
    if (TCMS_ProcFromXYZ(process, xyz, device, nullptr, nullptr, 0, 1, nullptr) != 0)
        return 0;
    if (TCMS_ProcToXYZ(process, device, xyzBack, nullptr, 1) != 0)
        return 0;
    illuminantSpace->XYZToLab(xyz, lab);
    illuminantSpace->XYZToLab(xyzBack, labBack);
    for (int c = 0; c < nChannels; ++c)
        device[c] = (1.0 - device[c]) * 100.0;
    GetPosition(column, row);
    return 1;
}

} // namespace Ostrivo
