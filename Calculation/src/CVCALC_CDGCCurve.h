// One tone curve held as a DGC curve of the curve library. Values at this interface are
// fractions 0 to 1; the curve library is called in percent. Each object owns its curve library
// instance, the DGC resource and, when a transition point is set, the advanced reference curve
// built over it, and keeps the defining points so that exact values at them can be read back.
//
// Failures come back as integer results (-1 on a closed object); three of them also print a
// line to standard output. Nothing is recorded in an error handler.
#pragma once

#include <set>
#include <string>

#include <Brimtal/SarnithPoint.h>

namespace Sarnith {
class Sarnith_TResourceMgr;
class Sarnith_TResource;
} // namespace Sarnith

namespace CorvaneCalculator {

// Curve points ordered by x; points whose x differ by at most 0.0001 are one point.
using CVCALC_PointSet = std::set<SarnithPoint>;

class CVCALC_CDGCCurve {
public:
    CVCALC_CDGCCurve();
    CVCALC_CDGCCurve(const CVCALC_CDGCCurve& other);
    ~CVCALC_CDGCCurve();
    CVCALC_CDGCCurve& operator=(const CVCALC_CDGCCurve& other);

    // 0; -1 library instance, -2 file not opened.
    int FromDGCFile(const std::string& fileName, const std::string& rootFolder);
    // 0; -1 no handles, -2 maximum density or optimisation, -3 smoothing, -4 library
    // instance, -5 new curve, -8 adding the points.
    int FromCurvePoints(const CVCALC_PointSet& points, double maxDensity, double smoothingFactor,
                        bool exactAtPoints, int addFlag, bool swap);
    // 0; -1 library instance, -2 new curve or density.
    int SetToLinear(double maxDensity);

    int SaveAs(const std::string& fileName, const std::string& annotation, bool asReference);
    int SetReference(const std::string& referenceName);
    std::string GetRootDir() const;
    int SetMinMaxValue(double minimum, double maximum);
    int SetSmoothing(int optimise, double smoothingFactor);
    int GetOptimize() const;
    double GetSmoothingFactor() const;
    // 0; -1 outside 0..50, -2 the advanced reference could not be built.
    int SetTransitionPoint(double x, double y);
    int RefreshTransitionPoint();
    int SetMaxDensity(double density);
    double GetMaxDensity() const;
    double GetValue(double x) const;
    double GetInverseValue(double y) const;
    void Reset();

    bool IsOpen() const { return mLibrary != nullptr && mResource != nullptr; }
    double GetTransitionX() const { return mTransitionX; }
    double GetTransitionY() const { return mTransitionY; }
    bool HasAdvancedReference() const { return mAdvancedReference != nullptr; }
    const std::string& GetFileName() const { return mFileName; }
    const CVCALC_PointSet& GetPoints() const { return mPoints; }
    bool IsLinear() const { return mLinear; }
    bool IsExactAtPoints() const { return mExactAtPoints; }

private:
    Sarnith::Sarnith_TResource* activeCurve() const;
    // Builds the advanced reference again from the stored transition point.
    int reapplyTransitionPoint();

    Sarnith::Sarnith_TResourceMgr* mLibrary = nullptr;
    Sarnith::Sarnith_TResource* mResource = nullptr;
    Sarnith::Sarnith_TResource* mAdvancedReference = nullptr;
    double mTransitionX = 0.0;
    double mTransitionY = 0.0;
    std::string mFileName;
    CVCALC_PointSet mPoints;
    // The points the curve was built from (as passed to the library), kept through a transition
    // point so that a copy can build the same curve.
    CVCALC_PointSet mSourcePoints;
    bool mLinear = false;
    bool mExactAtPoints = false;
};

} // namespace CorvaneCalculator
