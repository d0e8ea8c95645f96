// One measured or computed patch: Lab, XYZ, densities and the tone values relative to a paper
// and a solid sample (dot area, DeltaE and SCTV to paper, and their relative forms).
#pragma once

#include <string>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CLab.h>

namespace CorvaneCalculator {

class BRIMTAL_EXPORT CVCALC_CColorSample {
public:
    // Cells of toStringTable and parts of toStringLabel.
    static const unsigned int kFormatMaskLAB = 0x1;
    static const unsigned int kFormatMaskXYZ = 0x2;
    static const unsigned int kFormatMaskDensity = 0x4;
    static const unsigned int kFormatMaskDotArea = 0x8;
    static const unsigned int kFormatMaskDeltaEP = 0x10;
    static const unsigned int kFormatMaskDeltaEPS = 0x20;
    static const unsigned int kFormatMaskSCTVP = 0x40;
    static const unsigned int kFormatMaskSCTVPS = 0x80;
    static const unsigned int kFormatMaskNumSamples = 0x100;
    static const unsigned int kFormatMaskDefaultForGrayPatches = 0x1A7;
    static const unsigned int kFormatMaskDefaultForTonePatches = 0x1AF;
    static const unsigned int kFormatMaskAllMetrics = 0x1FF;
    static const unsigned int kFormatMaskAbsolute = 0x200;
    static const unsigned int kFormatMaskRelative = 0x400;

    // An invalid (empty) sample.
    CVCALC_CColorSample();
    void resetSample();

    // Lab, XYZ, density channel and densities (null keeps the densities) of count measurements;
    // the relative values become unknown. A count below 1 gives an invalid sample.
    void setSampleWithNoPaperInfo(const CVCALC_CLab& lab, const double* xyz, int densityIndex,
                                  const double* densities, bool spectral, int count);
    void setFullSample(const CVCALC_CLab& lab, const double* xyz, int densityIndex, const double* densities,
                       double dotArea, double deltaE_P, double deltaE_PS, double CTV_P, double CTV_PS,
                       bool spectral, int count);
    // Averages the other sample's measurements into this one, weighted by their counts. The
    // densities are averaged only over readings of one kind: spectral densities where either
    // side has them, else tristimulus ones; a side of the other kind, or without a density
    // channel, adds its colour and relative values but no density.
    void addSample(const CVCALC_CColorSample& other);
    void setSampleDensityFilterIndex(int index) { densityFilterIndex = index; }
    // Dot area, DeltaE and SCTV relative to paper and solid (either may be null). 0, or -1 for
    // an invalid sample.
    int calculateRelativeToPaperAndSolid(const CVCALC_CInk& ink, const CVCALC_CColorSample* paper,
                                         const CVCALC_CColorSample* solid);

    const CVCALC_CLab& getLab() const { return lab; }
    const double* getXYZ() const { return xyz; }
    int getDensityFilterIndex() const { return densityFilterIndex; }
    // The density of channel index (0 to 3), of the sample's own channel for a negative index;
    // -1 when there is no such channel.
    double getDensity(int index) const;
    double getDotArea() const { return dotArea; }
    double getDeltaE_P() const { return deltaE_P; }
    double getDeltaE_PS() const { return deltaE_PS; }
    double getCTV_P() const { return CTV_P; }
    double getCTV_PS() const { return CTV_PS; }
    bool hasSpectralData() const { return spectralData; }
    int getNumMeasurements() const { return numMeasurements; }

    std::string getDotAreaString() const;   // "%.2f%%" in percent
    std::string getDeltaE_PString() const;  // "%.2f"
    std::string getDeltaE_PSString() const; // "%.2f%%" in percent
    std::string getXYZString() const;       // "%.2f %.2f %.2f"
    // "[R](name)" with mode 1, "[R]" otherwise; "-" without a channel.
    std::string getDensityFilterString(int mode) const;
    // mode 0 "%.4f"; 1 "%4.3f %s" with the filter name; 10 all four densities; else "%4.3f%s".
    std::string getDensityString(int mode) const;
    // HTML cells of one table row, in the order of the mask bits.
    std::string toStringTable(unsigned int mask) const;
    // One line for chart image labels.
    std::string toStringLabel(unsigned int mask) const;

private:
    static constexpr double UnknownValue = -1.0;

    int addFullSample(const CVCALC_CLab& lab, const double* xyz, int densityIndex, const double* densities,
                      double dotArea, double deltaE_P, double deltaE_PS, double CTV_P, double CTV_PS,
                      bool spectral, int count, int densityCount);

    CVCALC_CLab lab;
    double xyz[3];
    int densityFilterIndex;
    double densities[4];
    double dotArea;
    double deltaE_P;
    double deltaE_PS;
    double CTV_P;
    double CTV_PS;
    bool spectralData;
    int numMeasurements;
    // How many of the measurements the densities are the mean of: those of the densities' kind.
    int densityMeasurements;
};

} // namespace CorvaneCalculator
