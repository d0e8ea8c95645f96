// The press-curve model: a parameter record turned into a tone curve y(x) on the unit square,
// a fitted base curve with Bezier end segments, evaluated, inverted and sampled.
#pragma once

#include <atomic>
#include <memory>

#include "PressCurves/BezierCurve.h"
#include "PressCurves/CorvaneCurveParameters.h"
#include "PressCurves/CurveFitTo50PercentValue.h"

class CCorvaneCurve_i {
public:
    // 0, or a negative code (the record's error state, -105, -107, ...).
    virtual int ConstructCurve(const CorvaneCurveParameters& parameters) = 0;
    virtual double GetY(double x) const = 0;
    virtual double GetX(double y) const = 0;
    // values[i] = GetY(i / (n − 1)); n = 1 gives GetY(0). Returns 0 (-1 for a null array).
    virtual int GetCurve(int n, double* values) const = 0;
    virtual double GetHighlightJunction() const = 0;
    virtual double GetShadowJunction() const = 0;
    virtual ~CCorvaneCurve_i() = default;
};

class CCorvaneCurve : public CCorvaneCurve_i {
public:
    CCorvaneCurve();
    CCorvaneCurve(const CCorvaneCurve&) = delete;
    CCorvaneCurve& operator=(const CCorvaneCurve&) = delete;
    ~CCorvaneCurve() override;

    // Rebuilds from scratch. A linear record gives 0 and y = x; a record in error is refused
    // with its code. A failed construction leaves a curve the caller must not use.
    int ConstructCurve(const CorvaneCurveParameters& parameters) override;
    double GetY(double x) const override;
    // The input whose output is y: keep0 at or below the minimum, 1 at or above the maximum;
    // in between the exact inverse (a sampled bracket refined by regula falsi). NaN gives NaN.
    double GetX(double y) const override;
    int GetCurve(int n, double* values) const override;
    double GetHighlightJunction() const override { return mHighlightJunction; }
    double GetShadowJunction() const override { return mShadowJunction; }

    // The base curve alone (0 below 0, 1 above 1) and its inverse.
    double GetBaseY(double x) const;
    double GetBaseX(double y) const;
    // Junction searches alone: store and return the junction x, -1 without a base curve.
    double FindHighlightJunction();
    double FindShadowJunction();
    // (1, y + (1 − y)·t, t) for end 1, (0, y − y·t, t) for end 0, with t = tan(angle).
    static BezierPoint GetEndLinePoint(int end, const BezierPoint& point, double angleDegrees);

    const CorvaneCurveParameters& GetParameters() const { return mParameters; }
    const CBezierCurve& GetHighlightSegment() const { return mHighlight; }
    const CBezierCurve& GetShadowSegment() const { return mShadow; }
    bool IsLinear() const { return !mBase; }

    // Forms under which the curve library calls the same operations.
    int Setup(const CorvaneCurveParameters& parameters) { return ConstructCurve(parameters); }
    double Evaluate(double x) const { return GetY(x); }
    double EvaluateInverse(double y) const { return GetX(y); }

private:
    double BaseForSegment(double x) const;
    double HighlightJunctionFor(double& searchEnd) const;
    double ShadowJunctionFor(double& searchEnd) const;
    int BuildEndSegment(int end);
    int BuildHighlightSegment();
    int BuildShadowSegment();
    struct InverseSamples;
    static constexpr int kInverseSamples = 33;
    const InverseSamples& SamplesFor(std::atomic<InverseSamples*>& slot,
                                     double (CCorvaneCurve::*curve)(double) const, double low) const;
    void ForgetSamples();
    double SearchX(double y, double (CCorvaneCurve::*curve)(double) const, double low,
                   std::atomic<InverseSamples*>& slot) const;
    double SteppingSearchX(double y, double (CCorvaneCurve::*curve)(double) const, double low) const;
    double CurveY(double x) const { return GetY(x); }

    CorvaneCurveParameters mParameters;
    std::unique_ptr<CorvaneLib_Calibration::CurveFitTo50PercentValue> mBase;
    CBezierCurve mHighlight;
    CBezierCurve mShadow;
    double mHighlightJunction = 0.0;
    double mShadowJunction = 1.0;
    // Samples for GetX and GetBaseX, made on first use and dropped when the curve is rebuilt.
    mutable std::atomic<InverseSamples*> mCurveSamples{nullptr};
    mutable std::atomic<InverseSamples*> mBaseSamples{nullptr};
};

// A new curve (linear until constructed), or null when memory runs out; delete it through
// the interface.
CCorvaneCurve* CreateCorvaneCurve();

// Builds the curve of parameters and samples n values with GetCurve; the second argument is not
// used. Returns 0 or the construction's failure code.
int GetCorvaneCurveValues(const CorvaneCurveParameters& parameters, int unused, int n, double* values);
