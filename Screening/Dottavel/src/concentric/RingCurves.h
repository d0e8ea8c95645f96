// CompoundScreen::RingCurveGenerator: for a dot of a given area in a square cell, the white and
// the black area inside each concentric ring, as piecewise linear curves over the dot area, and
// the function from the black pixel fraction of a ringed dot back to its dot area.
#pragma once

#include <Dottavel/TransferFunction.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

struct RingCurveRequest {
    double ringThickness = 1.2;  // pixels
    double spaceThickness = 1.0; // pixels
    int32_t grade = 0;
};

struct RingCurveSet {
    static constexpr int kWhite = 1;
    static constexpr int kBlack = 2;
    // White and black curves alternating, ring 0 first.
    std::vector<std::pair<std::unique_ptr<CompoundScreen::PiecewiseLinearFunction>, int>> curves;
    std::unique_ptr<CompoundScreen::PiecewiseLinearFunction> pixelArea;
};

namespace CompoundScreen {

class DOTTAVEL_EXPORT RingCurveGenerator {
public:
    RingCurveGenerator(const RingCurveRequest& request, double resolution, double ruling);

    // CONCENTRIC_EXPORTCURVES_PATH names a text file that receives every curve of the call.
    RingCurveSet Generate(bool orthogonal, int pixelAreaSamples, int curveSamples);

    std::unique_ptr<PiecewiseLinearFunction> MakePixelAreaFunction(bool orthogonal, int samples);
    void MakeRingCurves(bool orthogonal, RingCurveSet& result, int samples);
    std::unique_ptr<PiecewiseLinearFunction> MakeBlackRingCurve(bool orthogonal, int ring, int samples,
                                                                bool& anyPositive);

    // The model: areas are fractions of the cell.
    struct Model {
        double C = 0;  // cell area in square pixels
        double r = 0;  // ring width
        double s = 0;  // space width
        double aB = 0; // break area
        double H = 0;  // hole area
        double aL = 0; // low area
        double aH = 0; // high area
    };
    Model MakeModel(bool orthogonal) const;
    static double WhiteArea(const Model& m, double x);
    static double RingWhiteArea(const Model& m, int ring, double x);
    static double RingBlackArea(const Model& m, int ring, double x);

private:
    std::unique_ptr<PiecewiseLinearFunction> sampleCurve(const Model& m, int ring, bool black, int samples,
                                                         bool& anyPositive);
    void exportLine(const char* format, ...) __attribute__((format(printf, 2, 3)));

    double m_ring;
    double m_space;
    int32_t m_grade;
    double m_resolution;
    double m_ruling;
    std::FILE* m_export = nullptr; // open only during Generate
};

} // namespace CompoundScreen
