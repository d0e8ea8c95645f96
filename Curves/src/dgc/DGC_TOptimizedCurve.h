// The curve of the optimised DGC algorithm: limits applied before fitting, a rotated natural
// spline with one-pass slope repair, an optional highlight bump and a densified copy.
#pragma once

#include "dgc/DGC_TCurve.h"

#include <Sarnith/Sarnith_export.h>

namespace Sarnith {

class SARNITH_EXPORT DGC_TOptimizedCurve : public DGC_TCurve {
public:
    // Points (x / 100, y / 100); no bump, minimum 0, maximum 1, zero range 0.
    DGC_TOptimizedCurve(const double* x, const double* y, int n, double smoothing);
    // The same; without extendedPoints the densified copy is left out (for a curve whose
    // extended points nothing reads), unless the log wants level 4, where making it reports.
    DGC_TOptimizedCurve(const double* x, const double* y, int n, double smoothing, bool extendedPoints);
    // Percent arguments except leftDerivative (a slope).
    DGC_TOptimizedCurve(const double* x, const double* y, int n, double smoothing, int bumpLeft,
                        double leftDerivative, double leftBumpRange, double min, double max, double zeroRange,
                        int keep0, int keep100);
    // Compensation a combined with a plain (dot gain oriented) reference b.
    DGC_TOptimizedCurve(DGC_TOptimizedCurve& a, DGC_TCurve& b, int bumpLeft, double leftDerivative,
                        double leftBumpRange, double min, double max, double zeroRange, int keep0,
                        int keep100);
    // Compensation a combined with an optimised (compensation oriented) reference b.
    DGC_TOptimizedCurve(DGC_TOptimizedCurve& a, DGC_TOptimizedCurve& b, int bumpLeft, double leftDerivative,
                        double leftBumpRange, double min, double max, double zeroRange, int keep0,
                        int keep100);
    ~DGC_TOptimizedCurve() override;

    int GetSegmentCount() override;
    void WriteSegments(double* out) override;
    void Reset(double smoothing) override;
    void Calculate() override;
    void MakePositiveDerivative() override;
    virtual void PrescanOptimized();

    void ApplyLeftLimits();
    void ApplyRightLimits();
    void AddLeftBump();
    void BuildExtendedPoints();

    int GetNrOfExtendedPoints() const { return NrOfExtendedPoints; }
    const DGC_TCurvePoint& GetExtendedPoint(int i) const { return *ExtendedPoints[i]; }
    // x[i] = 100 X, y[i] = 100 Y of every extended point.
    void GetExtendedPoints(double* x, double* y) const;
    // out[k] = 100 * BumpParams[k], k = 0..5.
    void CopyBumpParams(double* out) const;
    double GetLeftDerivativeValue() const { return LeftDerivativeValue; }
    // True when the parameters given to the constructor changed nothing of the fit (no bump,
    // minimum 0, maximum 1, zero range 0): the points, extended points, limits and bump values
    // are then those of the plain constructor over the same points.
    bool FittedAsPlain() const { return PlainParameters; }
    // Takes the plain constructor's parameters; with FittedAsPlain the curve is then in every
    // respect the plain curve of its points.
    void TakePlainParameters();

private:
    void SetParameters(int bumpLeft, double leftDerivative, double leftBumpRange, double min, double max,
                       double zeroRange, int keep0, int keep100);
    void DeleteExtendedPoints();
    // Whether adding the highlight bump's two inner points and taking them out again leaves the
    // point list as it was.
    bool InnerPointsLeaveTheList(double q1x, double q1y, double q2x, double q2y) const;
    int IndexOf(double x, double y) const;
    // BuildExtendedPoints' densification from point j on while it can be made in one pass (only
    // when inOrder: ListInOrder of the extended points); the point to go on from point by
    // point, or -1 when done.
    template <typename FarApart, typename ValueAt>
    int DensifyInOrder(int j, bool inOrder, FarApart farApart, ValueAt valueAt);

    int NrOfExtendedPoints = 0;
    DGC_TCurvePoint* ExtendedPoints[MaxNrOfPoints] = {};
    int BumpLeft = 0;
    double LeftDerivativeValue = -1.0;
    double LeftBumpRange = -1.0;
    int Keep0 = 1;
    int Keep100 = 1;
    double BumpParams[6] = {};
    bool PlainParameters = true;
    bool MakeExtendedPoints = true;
};

} // namespace Sarnith
