// CIE standard observers, standard illuminants and the pair of both that tristimulus values
// are computed with. Tables at 10 nm from 380 nm to 730 nm (the kernel grid).
#pragma once

#include <string>
#include <vector>

#include <Nucleorin/Nucleorin_export.h>
#include <Nucleorin/TSpectrum.h>

// Observer codes.
enum TObserverCode { kObserver2Degree = 0, kObserver10Degree = 1 };

// Illuminant codes.
enum TIlluminantCode {
    kIlluminantA = 0,
    kIlluminantC,
    kIlluminantD50,
    kIlluminantD55,
    kIlluminantD65,
    kIlluminantD75,
    kIlluminantF2,
    kIlluminantF7,
    kIlluminantF11,
    kIlluminantE,
    kIlluminantCount
};

// A CIE standard observer: colour-matching functions on the kernel grid.
class NUCLEORIN_EXPORT TObserver {
public:
    // code: TObserverCode; unknown codes give the 2 degree observer with IsValid() false.
    explicit TObserver(int code = kObserver2Degree);
    bool IsValid() const { return m_valid; }
    int GetCode() const { return m_code; }
    const char* GetName() const;
    // x, y and z bar at grid band i (0 to 35); 0 outside.
    double X(int band) const;
    double Y(int band) const;
    double Z(int band) const;
    // Component (0 x, 1 y, 2 z bar) at wavelength nm of the CIE 1 nm tables behind the grid,
    // 360 to 780 nm; 0 outside.
    double Fine(int nm, int component) const;

private:
    int m_code;
    bool m_valid;
};

// A standard illuminant: relative spectral power on the kernel grid (560 nm = 100 for the
// tabulated ones).
class NUCLEORIN_EXPORT TIlluminant {
public:
    // code: TIlluminantCode; unknown codes give D50 with IsValid() false.
    explicit TIlluminant(int code = kIlluminantD50);
    // By name ("A", "C", "D50", "D55", "D65", "D75", "F2", "F7", "F11", "E"; ASCII case
    // ignored); an unknown name gives D50 with IsValid() false.
    explicit TIlluminant(const char* name);
    // A measured or custom light source, resampled onto the grid.
    TIlluminant(const char* name, const TSpectrum& power);

    bool IsValid() const { return m_valid; }
    int GetCode() const { return m_code; } // -1 for a custom source
    const std::string& GetName() const { return m_name; }
    // Relative power at grid band i (0 to 35).
    double Power(int band) const;
    // The power on the kernel grid.
    std::vector<double> GetUniformSpectrum(double* start = nullptr, double* interval = nullptr,
                                           int* count = nullptr) const;
    // The power at 1 nm from 360 nm to 780 nm (421 values), which tristimulus weights use.
    const std::vector<double>& GetFinePower() const { return m_fine; }

private:
    int m_code;
    bool m_valid;
    std::string m_name;
    std::vector<double> m_power;
    std::vector<double> m_fine;
};

// An illuminant with an observer: weighting tables for tristimulus integration over nrBands
// bands of the grid, the white point (Y = 100) and spectrum reconstruction from XYZ. The
// weights integrate the 1 nm tables against the spectrum interpolated between the grid bands
// (third-order Lagrange, as ASTM E308; held constant outside 380 to 730 nm), so the white
// point is that of the 1 nm tables.
class NUCLEORIN_EXPORT TIlluminantAndObserver {
public:
    // Null illuminant: D50; null observer: 2 degree. nrBands is 36 (the whole grid); any
    // other value leaves the object invalid (GetError non-zero).
    TIlluminantAndObserver(const TIlluminant* illuminant, const TObserver* observer, int nrBands = 36);

    int GetError() const { return m_error; }
    // The white point X, Y, Z (Y = 100). 0 on success.
    int GetXYZWhite(double xyz[3]) const;
    // Tristimulus values (Y of the perfect reflector = 100) of a reflectance spectrum. 0 on success.
    int SpectrumToXYZ(const TSpectrum& reflectance, double xyz[3]) const;
    // The same for values already on the grid (36 values).
    int GridToXYZ(const double* values, double xyz[3]) const;
    // Weights of band i for X, Y, Z (normalised so that the white has Y = 100).
    const std::vector<double>& WeightsX() const { return m_wx; }
    const std::vector<double>& WeightsY() const { return m_wy; }
    const std::vector<double>& WeightsZ() const { return m_wz; }

    // A smooth reflectance spectrum on the grid (values 0 to 1) whose XYZ under this pair is
    // xyz. white: the white point the xyz refer to (null: this pair's); illuminantSpectrum:
    // the light's uniform spectrum, accepted for the callers (the pair's weights already hold
    // it); method: 0 (the only one, smooth minimum-norm). 0 on
    // success, -1 when no spectrum within 0 to 1 reproduces the colour (the closest one is
    // still returned).
    int CalculateMatchingSpectrum(const double xyz[3], const double* white,
                                  const std::vector<double>* illuminantSpectrum, int method,
                                  std::vector<double>& spectrum) const;

private:
    int m_error = 0;
    std::vector<double> m_wx, m_wy, m_wz;
    double m_white[3] = {0, 0, 0};
};
