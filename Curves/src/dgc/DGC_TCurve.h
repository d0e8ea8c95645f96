// The spline curve of the DGC calculation: sorted points in the unit square, one cubic piece
// between neighbours, the fitting pipeline, evaluation, inversion and the segment array.
#pragma once

#include "dgc/DGC_TCurvePoint.h"
#include "dgc/DgcConstants.h"
#include "dgc/PairedDivision.h"

#include <Sarnith/Sarnith_export.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Sarnith {

class IntervalShapeMemory;

constexpr int MaxNrOfPoints = 1024;

class SARNITH_EXPORT DGC_TCurve {
public:
    DGC_TCurve();
    // Points (x[i] / 100, y[i] / 100) in the given order, then Calculate.
    DGC_TCurve(const double* x, const double* y, int n, double smoothing);
    DGC_TCurve(const DGC_TCurve&) = delete;
    DGC_TCurve& operator=(const DGC_TCurve&) = delete;
    virtual ~DGC_TCurve();

    // Minimum, maximum, keep 0 % and keep 100 % applied to the points (percent arguments).
    virtual void ApplyLimits(double min, double max, double zeroRange, int keep0, int keep100);
    // One heap block (free with std::free) of count records Xb, Xe, a, b, c, d in percent.
    virtual void GetSegments(double** array, int* count);
    // The number of records GetSegments gives, and the records written to out (6 per record).
    virtual int GetSegmentCount();
    virtual void WriteSegments(double* out);
    virtual double GetValue(double x);
    virtual double GetInverseValue(double y);
    virtual void PrintPoints(const char* title);
    virtual void PrintSegments(const char* title);
    virtual int GetNrOfPoints();
    virtual void GetPoints(double* x, double* y);
    virtual DGC_TCurvePoint* GetPoint(int index);
    virtual void Reset(double smoothing);
    virtual void SetPoints(const double* x, const double* y, int n);
    virtual void SetPoints(const std::vector<double>& x, const std::vector<double>& y);
    virtual void DeletePoint(int index);
    virtual void AddPointAndRefit(double x, double y);
    virtual void AddPoint(double x, double y);
    virtual void AddPointWithDerivatives(double x, double y, double y1l, double y1r, double y2l, double y2r);
    virtual void DeleteAllPoints();
    virtual void Calculate();
    virtual void Prescan(int densify);
    virtual void Smooth(double amount);
    virtual void SortPointList(DGC_TCurvePoint** list, int n);
    virtual void SortPoints();
    virtual void FitNaturalSpline(int mode);
    virtual void MakePositiveDerivative();
    virtual void MakePositiveDerivativeSimple();
    // 0, or -1 / -2 (a point with a negative right / left slope), -3 (a falling interval);
    // message receives the description of the first problem found.
    virtual int CheckNegativeSlopes(std::string& message);
    virtual void FirstDerivativesFromSecond();
    virtual void UpdateIntervalSecondDerivatives(int i);
    virtual void SecondDerivativesFromFirst();
    virtual double GetFirstDerivative(double x);
    virtual double GetSecondDerivative(double x);
    // Piece i..j as one polynomial in the global input; true when the curve falls in it.
    virtual bool GetIntervalPolynomial(int i, int j, double* a, double* b, double* c, double* d, int* degree);
    virtual int GetInverseInInterval(int i, int j, double y, double* x);
    // x[k] = DGC_TCurve::GetInverseValue(y[k]) for k < n, each interval's polynomial made once
    // for the run (the points do not change meanwhile).
    void GetInverseValues(int n, const double* y, double* x);

    // Minimum cut with a rounded knee (fractions); part of ApplyLimits.
    void ApplyMinValue(double mn, double r);
    // Adds points between x0 and x1 until this composed curve follows a(b(x)) there.
    void RefineComposition(double x0, double x1, DGC_TCurve& a, DGC_TCurve& b);

    double GetSmoothingFactor() const { return SmoothingFactor; }
    // True when a bounded loop of the calculation ran out of iterations; the fitted curve is then
    // not to be trusted and the DGC recalculation reports failure.
    bool IterationLimitReached() const { return LimitReached; }

protected:
    // Second derivatives at either end of the interval p..q from the slopes there (Hermite
    // relations); a zero-width interval carries no curvature.
    static void HermiteSecondDerivatives(DGC_TCurvePoint& p, DGC_TCurvePoint& q)
    {
        HermiteSecondDerivatives(p.X, p.Y, q.X, q.Y, p.Y1R, q.Y1L, p.Y2R, q.Y2L);
    }
    // The same of an interval from (x0, y0) with slope s0 to (x1, y1) with slope s1.
    static void HermiteSecondDerivatives(double x0, double y0, double x1, double y1, double s0, double s1,
                                         double& y2r0, double& y2l1)
    {
        const double h = x1 - x0;
        if (std::fabs(h) < 1e-12) {
            y2r0 = 0.0;
            y2l1 = 0.0;
            return;
        }
        const double t = 3.0 * (y1 - y0) / h;
        const QuotientPair y2 = DividePair(-2.0 * (2.0 * s0 + s1 - t), h, 2.0 * (2.0 * s1 + s0 - t), h);
        y2r0 = y2.first;
        y2l1 = y2.second;
    }
    // The slopes at either end of the interval p..q from the second derivatives there; returns
    // the secant they were made from (NaN for an interval without width, which takes the steep
    // slope of its rise). Inline: the fit and the repairs call it for every interval.
    static double IntervalFirstDerivatives(DGC_TCurvePoint& p, DGC_TCurvePoint& q)
    {
        const double h = q.X - p.X;
        if (std::fabs(h) >= kDgcSplineTolerance) {
            const double s = (q.Y - p.Y) / h;
            const QuotientPair terms =
                DividePair((2.0 * p.Y2R + q.Y2L) * h, 6.0, (2.0 * q.Y2L + p.Y2R) * h, 6.0);
            p.Y1R = s - terms.first;
            q.Y1L = s + terms.second;
            return s;
        }
        const double v = q.Y - p.Y > 0.0 ? 1000.0 : -1000.0;
        p.Y1R = v;
        q.Y1L = v;
        return std::numeric_limits<double>::quiet_NaN();
    }
    // FitNaturalSpline(1), then MakePositiveDerivative().
    void RefitRising();
    // The same for this class's own fit and repair: after a change at a few points of the curve
    // fitted last, only what the change reaches is made anew.
    void FitRisingSpline();
    // MakePositiveDerivative's walk over the pieces, which may stop at piece settledFrom when no
    // point from there on was changed. False when it gave way to MakePositiveDerivativeSimple;
    // touched receives the last point the walk changed (-1: none).
    bool RepairFallingPieces(int settledFrom, int& touched);
    // What MakePositiveDerivative starts its repairs from (at least two points): the slopes from
    // the second derivatives, every point whose left slope falls below 0 made flat on both sides,
    // the end points' outer slopes from their secants, and the second derivatives from these
    // slopes. secants[i] receives the secant of interval i where the slopes were made from it,
    // NaN elsewhere.
    void RisingSlopes(std::vector<double>& secants);
    // Segment record of interval i (percent); a falling piece becomes flat at its mean output.
    // The piece's shape is the one the fit made when shapes (the memory, when it holds this
    // curve's pieces) has it, else made here.
    void IntervalSegment(int i, double* record, IntervalShapeMemory* shapes);
    // The memory of shapes when it holds this curve's pieces (the fit's repair walk made them),
    // else null: a curve fitted otherwise makes every shape as its segment is written.
    IntervalShapeMemory* KeptShapes();
    // Points come from chunks the curve owns (one allocation per chunk instead of one per point)
    // and go back to them; they live as long as the curve.
    DGC_TCurvePoint* NewPoint(double x, double y, double y1l = 0.0, double y1r = 0.0, double y2l = 0.0,
                              double y2r = 0.0);
    void DropPoint(DGC_TCurvePoint* point) { FreePoints.push_back(point); }
    // Room for count more points in one chunk.
    void ReservePoints(int count);
    // The highlight bump adds and removes points many times over a list that stays in order:
    // for such a list (ascending by input, then by output, no NaN: PointsInOrder), and finite x
    // and y, the same as AddPointWithDerivatives and as a walk for the first point equal to
    // (x, y), found by bisection instead of a pass over every point.
    // The order SortPointList leaves: a point moves left past every point that sorts after it.
    static bool SortsAfter(const DGC_TCurvePoint& p, double x, double y)
    {
        return p.X > x || (p.X == x && p.Y > y);
    }
    bool PointsInOrder() const { return ListInOrder(Points, NrOfPoints); }
    static bool ListInOrder(const DGC_TCurvePoint* const* list, int n);
    // SortPointList of a list whose first n - 1 points are as SortPointList leaves them (no point
    // sorts after the one behind it, NaN or not): there only the last point moves, to the same
    // place, found by bisection when inOrder (ListInOrder of the first n - 1 points).
    static void SortLastIntoList(DGC_TCurvePoint** list, int n, bool inOrder);
    void AddPointWithDerivativesInOrder(double x, double y, double y1l, double y1r, double y2l, double y2r);
    int IndexOfInOrder(double x, double y) const;
    double X(int i) const { return Points[i]->X; }
    double Y(int i) const { return Points[i]->Y; }
    void DeleteRange(int first, int last);
    // Prescan's clean-up of the inputs (points outside the unit square, duplicates, three
    // points of one input, clusters) and of the outputs (falling pairs, points between equal
    // outputs).
    void CleanUpInputs();
    void CleanUpOutputs();
    // GetInverseInInterval with the interval's polynomial given.
    struct IntervalPolynomial {
        double a, b, c, d;
        int degree;
        bool falls;
    };
    int InverseInInterval(int i, int j, double y, const IntervalPolynomial* polynomial, double* x);

    double SmoothingFactor = 0.03;
    int NrOfPoints = 0;
    DGC_TCurvePoint* Points[MaxNrOfPoints] = {};
    double XMin = 0.0;
    double YMin = 0.0;
    double XMax = 1.0;
    double YMax = 1.0;
    bool LimitReached = false;

public:
    // Storage of count points.
    struct PointChunk {
        std::unique_ptr<unsigned char[]> bytes;
        int count = 0;
    };

private:
    std::vector<PointChunk> PointChunks;
    std::vector<DGC_TCurvePoint*> FreePoints;
    int ChunkedPoints = 0;
};

} // namespace Sarnith
