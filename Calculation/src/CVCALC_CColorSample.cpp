// Colour samples: setting, averaging and the tone values relative to paper and solid.
#include <Brimtal/CVCALC_CColorSample.h>

#include <cmath>

#include <Brimtal/CMSWrapper.h>

#include "MetricValues.h"
#include "ToneReadings.h"

namespace CorvaneCalculator {

namespace {

double weighted(double v, double w, int n, int m)
{
    return (n * v + m * w) / (n + m);
}

// The weighted mean of two relative values or densities; unknown when either side is exactly
// unknown.
double weightedRelative(double v, double w, int n, int m)
{
    if (v == -1.0 || w == -1.0)
        return -1.0;
    return weighted(v, w, n, m);
}

} // namespace

CVCALC_CColorSample::CVCALC_CColorSample()
{
    resetSample();
}

void CVCALC_CColorSample::resetSample()
{
    lab = CVCALC_CLab();
    xyz[0] = xyz[1] = xyz[2] = 0.0;
    densityFilterIndex = -1;
    for (double& d : densities)
        d = UnknownValue;
    dotArea = deltaE_P = deltaE_PS = CTV_P = CTV_PS = UnknownValue;
    spectralData = false;
    numMeasurements = 0;
    densityMeasurements = 0;
}

void CVCALC_CColorSample::setSampleWithNoPaperInfo(const CVCALC_CLab& newLab, const double* newXYZ,
                                                   int densityIndex, const double* newDensities,
                                                   bool spectral, int count)
{
    if (count < 1) {
        lab = CVCALC_CLab();
        xyz[0] = xyz[1] = xyz[2] = 0.0;
        densityFilterIndex = -1;
        for (double& d : densities)
            d = UnknownValue;
        spectralData = false;
        numMeasurements = 0;
        densityMeasurements = 0;
    } else {
        lab = newLab;
        for (int i = 0; i < 3; ++i)
            xyz[i] = newXYZ ? newXYZ[i] : 0.0;
        densityFilterIndex = densityIndex;
        if (newDensities) {
            for (int i = 0; i < 4; ++i)
                densities[i] = newDensities[i];
        }
        spectralData = spectral;
        numMeasurements = count;
        densityMeasurements = count;
    }
    dotArea = deltaE_P = deltaE_PS = CTV_P = CTV_PS = UnknownValue;
}

void CVCALC_CColorSample::setFullSample(const CVCALC_CLab& newLab, const double* newXYZ, int densityIndex,
                                        const double* newDensities, double newDotArea, double newDeltaE_P,
                                        double newDeltaE_PS, double newCTV_P, double newCTV_PS, bool spectral,
                                        int count)
{
    setSampleWithNoPaperInfo(newLab, newXYZ, densityIndex, newDensities, spectral, count);
    dotArea = newDotArea;
    deltaE_P = newDeltaE_P;
    deltaE_PS = newDeltaE_PS;
    CTV_P = newCTV_P;
    CTV_PS = newCTV_PS;
}

void CVCALC_CColorSample::addSample(const CVCALC_CColorSample& other)
{
    addFullSample(other.lab, other.xyz, other.densityFilterIndex, other.densities, other.dotArea,
                  other.deltaE_P, other.deltaE_PS, other.CTV_P, other.CTV_PS, other.spectralData,
                  other.numMeasurements, other.densityMeasurements);
}

int CVCALC_CColorSample::addFullSample(const CVCALC_CLab& otherLab, const double* otherXYZ, int densityIndex,
                                       const double* otherDensities, double otherDotArea,
                                       double otherDeltaE_P, double otherDeltaE_PS, double otherCTV_P,
                                       double otherCTV_PS, bool spectral, int m, int densityCount)
{
    if (m < 1)
        return 0;
    const int n = numMeasurements;
    if (n == 0) {
        setFullSample(otherLab, otherXYZ, densityIndex, otherDensities, otherDotArea, otherDeltaE_P,
                      otherDeltaE_PS, otherCTV_P, otherCTV_PS, spectral, m);
        densityMeasurements = densityCount;
        return 0;
    }
    lab.L = weighted(lab.L, otherLab.L, n, m);
    lab.a = weighted(lab.a, otherLab.a, n, m);
    lab.b = weighted(lab.b, otherLab.b, n, m);
    for (int i = 0; i < 3; ++i)
        xyz[i] = weighted(xyz[i], otherXYZ[i], n, m);
    // Densities of one kind only (ToneReadings.h): the better kind of the two sides is kept,
    // averaged over the readings of that kind.
    const DensityKind own = densityKind(densityFilterIndex, spectralData);
    const DensityKind theirs = densityKind(densityIndex, spectral);
    if (own == theirs && own != DensityKind::None) {
        for (int i = 0; i < 4; ++i)
            densities[i] =
                weightedRelative(densities[i], otherDensities[i], densityMeasurements, densityCount);
        densityMeasurements += densityCount;
    } else if (theirs > own) {
        densityFilterIndex = densityIndex;
        for (int i = 0; i < 4; ++i)
            densities[i] = otherDensities[i];
        spectralData = spectral;
        densityMeasurements = densityCount;
    } else if (own == DensityKind::None) {
        densityFilterIndex = -1;
        for (double& d : densities)
            d = UnknownValue;
        spectralData = spectral;
        densityMeasurements = n + m;
    }
    dotArea = weightedRelative(dotArea, otherDotArea, n, m);
    deltaE_P = weightedRelative(deltaE_P, otherDeltaE_P, n, m);
    deltaE_PS = weightedRelative(deltaE_PS, otherDeltaE_PS, n, m);
    CTV_P = weightedRelative(CTV_P, otherCTV_P, n, m);
    CTV_PS = weightedRelative(CTV_PS, otherCTV_PS, n, m);
    numMeasurements = n + m;
    return 0;
}

double CVCALC_CColorSample::getDensity(int index) const
{
    const int channel = index < 0 ? densityFilterIndex : index;
    if (channel < 0 || channel > 3)
        return UnknownValue;
    return densities[channel];
}

int CVCALC_CColorSample::calculateRelativeToPaperAndSolid(const CVCALC_CInk& ink,
                                                          const CVCALC_CColorSample* paper,
                                                          const CVCALC_CColorSample* solid)
{
    dotArea = deltaE_P = deltaE_PS = CTV_P = CTV_PS = UnknownValue;
    if (numMeasurements == 0)
        return -1;
    if (!paper)
        return 0;
    bool toPaper = false;
    if (lab.L > 0.0 && paper->lab.L > 0.0) {
        deltaE_P = CMSWrapper::calcDeltaE(CMSWrapper::eDeltaE_CIELAB, lab, paper->lab);
        CTV_P = CMSWrapper::calcCTV(lab, paper->lab);
        toPaper = true;
    }
    if (!solid)
        return 0;
    if (spectralData == paper->spectralData && spectralData == solid->spectralData) {
        const int i = solid->densityFilterIndex;
        densityFilterIndex = i;
        if (!spectralData && ink == CVCALC_CInk::CyanInk()) {
            // Cyan without a spectrum: X - 0.55 Z follows the red-filter density more closely than X.
            const double k = CMSWrapper::kZ_Corr_For_XDensityConversion;
            const double qp = paper->xyz[0] - k * paper->xyz[2];
            const double qs = solid->xyz[0] - k * solid->xyz[2];
            const double qt = xyz[0] - k * xyz[2];
            if (std::fabs(qs - qp) > 0.001)
                dotArea = (qt - qp) / (qs - qp);
        } else if (i >= 0 && i <= 3) {
            const double dp = paper->getDensity(i);
            const double dt = getDensity(i);
            const double ds = solid->getDensity(i);
            // Unknown densities (-1) give no dot area rather than a number made of markers.
            if (isKnownValue(dp) && isKnownValue(dt) && isKnownValue(ds) && ds > dp) {
                const double area = (1.0 - std::pow(10.0, dp - dt)) / (1.0 - std::pow(10.0, dp - ds));
                if (std::isfinite(area))
                    dotArea = area;
            }
        }
    }
    if (solid->lab.L > 0.0 && toPaper) {
        const double e = CMSWrapper::calcDeltaE(CMSWrapper::eDeltaE_CIELAB, solid->lab, paper->lab);
        deltaE_PS = e > 0.0 ? deltaE_P / e : UnknownValue;
        const double c = CMSWrapper::calcCTV(solid->lab, paper->lab);
        CTV_PS = c > 0.0 ? CTV_P / c : UnknownValue;
    }
    return 0;
}

} // namespace CorvaneCalculator
