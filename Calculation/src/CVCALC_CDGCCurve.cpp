// The DGC curve wrapper over the curve library's flat interface.
#include "CVCALC_CDGCCurve.h"
#include "Diagnostics.h"

#include <cstdio>
#include <vector>

#include <Sarnith/Resource.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithDGC.h>

#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_CToneSetupChannel.h>

#include "CVCALC_CXmlParser.h"

namespace CorvaneCalculator {

namespace {

const char* const kPointsCurveName = "tempTargetCurve_XYPoints.dgc";
const char* const kLinearCurveName = "tempTargetCurve_Lin.dgc";
const unsigned int kDgcRootBuffer = 512;

// A curve file is named by its name alone: a folder part or ".." would leave the curve folder.
bool isPlainFileName(const std::string& name)
{
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string curveSetFolder()
{
    std::string folder;
    std::string extension;
    CVCALC_CFileSpecs::GetInstance()->GetCVCurveSet_Spec(folder, extension);
    return folder;
}

} // namespace

CVCALC_CDGCCurve::CVCALC_CDGCCurve() = default;

CVCALC_CDGCCurve::CVCALC_CDGCCurve(const CVCALC_CDGCCurve& other) : CVCALC_CDGCCurve()
{
    *this = other;
}

CVCALC_CDGCCurve::~CVCALC_CDGCCurve()
{
    Reset();
}

void CVCALC_CDGCCurve::Reset()
{
    if (mAdvancedReference)
        SarnithResourceClose(mLibrary, mAdvancedReference);
    if (mResource)
        SarnithResourceClose(mLibrary, mResource);
    if (mLibrary)
        SarnithExit(mLibrary);
    mAdvancedReference = nullptr;
    mResource = nullptr;
    mLibrary = nullptr;
    mFileName.clear();
    mPoints.clear();
    mSourcePoints.clear();
    mLinear = false;
    mExactAtPoints = false;
}

Sarnith::Sarnith_TResource* CVCALC_CDGCCurve::activeCurve() const
{
    return mAdvancedReference ? mAdvancedReference : mResource;
}

int CVCALC_CDGCCurve::reapplyTransitionPoint()
{
    const double x = mTransitionX;
    const double y = mTransitionY;
    mTransitionX = 0.0;
    mTransitionY = 0.0;
    return SetTransitionPoint(x, y);
}

CVCALC_CDGCCurve& CVCALC_CDGCCurve::operator=(const CVCALC_CDGCCurve& other)
{
    if (this == &other)
        return *this;
    if (mAdvancedReference) {
        SarnithResourceClose(mLibrary, mAdvancedReference);
        mAdvancedReference = nullptr;
    }
    mTransitionX = 0.0;
    mTransitionY = 0.0;
    if (!other.mFileName.empty()) {
        FromDGCFile(other.mFileName, other.GetRootDir());
    } else if (!other.mPoints.empty() || !other.mSourcePoints.empty()) {
        // A transition point clears the stored points; the curve is built again from the
        // points it came from.
        const double factor = other.GetSmoothingFactor();
        const double density = other.GetMaxDensity();
        FromCurvePoints(other.mPoints.empty() ? other.mSourcePoints : other.mPoints, density, factor,
                        other.mExactAtPoints, 0, false);
    } else if (other.mLinear) {
        SetToLinear(other.GetMaxDensity());
    } else {
        Reset();
    }
    SetTransitionPoint(other.mTransitionX, other.mTransitionY);
    return *this;
}

int CVCALC_CDGCCurve::FromDGCFile(const std::string& fileName, const std::string& rootFolder)
{
    static const char* const kFunction = "CorvaneCalculator::CVCALC_CDGCCurve::FromDGCFile";
    const bool hadReference = mAdvancedReference != nullptr;
    Reset();
    mLibrary = CVCALC_CXmlParser::InitLibrary(rootFolder);
    if (!mLibrary) {
        brimtalDiagnostic(nullptr, "Error in %s: could not init Sarnith\n", kFunction);
        return -1;
    }
    mResource = isPlainFileName(fileName) ? SarnithDGCOpen(mLibrary, fileName.c_str(), 1) : nullptr;
    if (!mResource) {
        Reset();
        brimtalDiagnostic(nullptr, "Error in %s: could not open %s\n", kFunction, fileName.c_str());
        return -2;
    }
    mFileName = fileName;
    if (hadReference) {
        const int r = reapplyTransitionPoint();
        if (r != 0)
            Reset();
        return r;
    }
    const int count = SarnithDGCGetNrOfMeasuredValues(mLibrary, mResource);
    bool read = count >= 0;
    if (count > 0) {
        std::vector<double> in(static_cast<size_t>(count));
        std::vector<double> out(static_cast<size_t>(count));
        read = SarnithDGCGetMeasuredValues(mLibrary, mResource, in.data(), out.data(), 0) == 0;
        for (int i = 0; read && i < count; ++i)
            mPoints.insert(SarnithPoint(in[i] / 100.0, out[i] / 100.0, 0.0));
    }
    if (!read) {
        mPoints.clear();
        brimtalDiagnostic(nullptr, "Error in %s: could not retrieve measurements from %s\n", kFunction,
                          fileName.c_str());
    }
    return 0;
}

int CVCALC_CDGCCurve::FromCurvePoints(const CVCALC_PointSet& givenPoints, double maxDensity,
                                      double smoothingFactor, bool exactAtPoints, int addFlag, bool swap)
{
    // A copy: the caller may pass this object's own points, which closing empties.
    const CVCALC_PointSet points = givenPoints;
    const bool hadReference = mAdvancedReference != nullptr;
    Reset();
    mLibrary = CVCALC_CXmlParser::InitLibrary(curveSetFolder());
    if (!mLibrary)
        return -4;
    mResource = SarnithDGCNew(mLibrary, kPointsCurveName);
    if (!mResource) {
        Reset();
        return -5;
    }
    std::vector<double> in;
    std::vector<double> out;
    in.reserve(points.size());
    out.reserve(points.size());
    for (const SarnithPoint& p : points) {
        in.push_back((swap ? p.y : p.x) * 100.0);
        out.push_back((swap ? p.x : p.y) * 100.0);
    }
    // A failed build leaves the object closed, so no half-built curve is evaluated.
    if (SarnithDGCSetMaxDensity(mLibrary, mResource, maxDensity) != 0) {
        Reset();
        return -2;
    }
    if (SarnithDGCSetOptimize(mLibrary, activeCurve(), 1) != 0) {
        Reset();
        return -2;
    }
    if (SarnithDGCSetSmoothingFactor(mLibrary, activeCurve(), smoothingFactor) != 0) {
        Reset();
        return -3;
    }
    if (SarnithDGCAddMeasuredValues(mLibrary, mResource, static_cast<int>(in.size()), in.data(), out.data(),
                                    addFlag) != 0) {
        Reset();
        return -8;
    }
    mExactAtPoints = exactAtPoints;
    for (std::size_t i = 0; i < in.size(); ++i)
        mSourcePoints.insert(SarnithPoint(in[i] / 100.0, out[i] / 100.0, 0.0));
    if (hadReference) {
        const int r = reapplyTransitionPoint();
        if (r != 0)
            Reset();
        return r;
    }
    mPoints = points;
    return 0;
}

int CVCALC_CDGCCurve::SetToLinear(double maxDensity)
{
    const bool hadReference = mAdvancedReference != nullptr;
    Reset();
    mLibrary = CVCALC_CXmlParser::InitLibrary(curveSetFolder());
    if (!mLibrary)
        return -1;
    mResource = SarnithDGCNew(mLibrary, kLinearCurveName);
    if (!mResource || SarnithDGCSetMaxDensity(mLibrary, mResource, maxDensity) != 0) {
        Reset();
        return -2;
    }
    mLinear = true;
    return hadReference ? reapplyTransitionPoint() : 0;
}

int CVCALC_CDGCCurve::SaveAs(const std::string& fileName, const std::string& annotation, bool asReference)
{
    if (!IsOpen())
        return -1;
    SarnithDGCSetAnnotation(mLibrary, activeCurve(), annotation.c_str());
    if (!asReference && !mAdvancedReference)
        return SarnithDGCSaveAs(mLibrary, activeCurve(), fileName.c_str());
    return SarnithDGCSaveAsRef(mLibrary, activeCurve(), fileName.c_str());
}

int CVCALC_CDGCCurve::SetReference(const std::string& referenceName)
{
    if (!IsOpen())
        return -1;
    return SarnithDGCSetReference(mLibrary, activeCurve(), referenceName.c_str());
}

std::string CVCALC_CDGCCurve::GetRootDir() const
{
    if (!mLibrary)
        return std::string();
    char buffer[kDgcRootBuffer] = {0};
    if (SarnithGetRootDir(mLibrary, buffer, kDgcRootBuffer) != 0)
        return std::string();
    return buffer;
}

int CVCALC_CDGCCurve::SetMinMaxValue(double minimum, double maximum)
{
    if (!IsOpen())
        return -1;
    if (SarnithDGCSetMinValue(mLibrary, mResource, minimum * 100.0) != 0)
        return -2;
    if (SarnithDGCSetMaxValue(mLibrary, mResource, maximum * 100.0) != 0)
        return -3;
    return 0;
}

int CVCALC_CDGCCurve::SetSmoothing(int optimise, double smoothingFactor)
{
    if (!IsOpen())
        return -1;
    if (SarnithDGCSetOptimize(mLibrary, activeCurve(), optimise) != 0) {
        Reset();
        return -2;
    }
    if (SarnithDGCSetSmoothingFactor(mLibrary, activeCurve(), smoothingFactor) != 0) {
        Reset();
        return -3;
    }
    return 0;
}

int CVCALC_CDGCCurve::GetOptimize() const
{
    if (!IsOpen())
        return -1;
    int value = 0;
    if (SarnithDGCGetOptimize(mLibrary, mResource, &value) != 0)
        return -2;
    return value;
}

double CVCALC_CDGCCurve::GetSmoothingFactor() const
{
    if (!IsOpen())
        return -1.0;
    double value = 0.0;
    if (SarnithDGCGetSmoothingFactor(mLibrary, mResource, &value) != 0)
        return -2.0;
    return value;
}

bool cvcalc_isTransitionValue(double value)
{
    // NaN fails both comparisons; the infinities lie outside.
    return value >= 0.0 && value <= 50.0;
}

int CVCALC_CDGCCurve::SetTransitionPoint(double x, double y)
{
    // A closed object keeps its stored point for the next build.
    if (!IsOpen())
        return -1;
    if (x == mTransitionX && y == mTransitionY)
        return 0;
    if (!cvcalc_isTransitionValue(x) || !cvcalc_isTransitionValue(y))
        return -1;
    if (mAdvancedReference) {
        SarnithResourceClose(mLibrary, mAdvancedReference);
        mAdvancedReference = nullptr;
    }
    mPoints.clear();
    mTransitionX = x;
    mTransitionY = y;
    if (x == 0.0 && y == 0.0)
        return 0;
    auto* reference = new Sarnith::Sarnith_TResource(*mResource, x, y);
    if (reference->GetCurve())
        mAdvancedReference = reference;
    else
        delete reference;
    if (!mAdvancedReference) {
        brimtalDiagnostic(nullptr, "Failed to create advanced reference curve %s, %.3f, %.3f\n",
                          mFileName.c_str(), x, y);
        return -2;
    }
    return 0;
}

int CVCALC_CDGCCurve::RefreshTransitionPoint()
{
    if (!IsOpen())
        return -1;
    return reapplyTransitionPoint();
}

int CVCALC_CDGCCurve::SetMaxDensity(double density)
{
    if (!IsOpen())
        return -1;
    return SarnithDGCSetMaxDensity(mLibrary, mResource, density) != 0 ? -2 : 0;
}

double CVCALC_CDGCCurve::GetMaxDensity() const
{
    if (!IsOpen())
        return -1.0;
    double value = 0.0;
    if (SarnithDGCGetMaxDensity(mLibrary, mResource, &value) != 0)
        return -1.0;
    return value;
}

double CVCALC_CDGCCurve::GetValue(double x) const
{
    if (!mLibrary || !activeCurve())
        return -1.0;
    if (mExactAtPoints && !mPoints.empty()) {
        const auto found = mPoints.find(SarnithPoint(x, 0.0, 0.0));
        if (found != mPoints.end())
            return found->y;
    }
    double value = 0.0;
    if (SarnithDGCGetDotGainValue(mLibrary, activeCurve(), x * 100.0, &value) != 0)
        return -1.0;
    return value / 100.0;
}

double CVCALC_CDGCCurve::GetInverseValue(double y) const
{
    if (!mLibrary || !activeCurve())
        return -1.0;
    double value = 0.0;
    if (SarnithResourceGetCompensationValue(mLibrary, activeCurve(), y * 100.0, &value, nullptr, nullptr,
                                            nullptr, 0.0, 0.0, 1) != 0)
        return -1.0;
    return value / 100.0;
}

} // namespace CorvaneCalculator
