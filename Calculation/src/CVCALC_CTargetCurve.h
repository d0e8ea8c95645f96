// The desired tone curve of one tone channel: for a tone (0 to 1) the value the print should
// reach, and for a value the tone that reaches it. Seven kinds: linear, user points, target print
// profile, DGC file, the two neutral print density curves and the colour-management ink profile.
// The DGC-based kinds keep their curve in mDGCCurve. Setters record their events in the error
// handler and return the event number.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <Brimtal/CVCALC_Constants.h>

#include "CVCALC_CDGCCurve.h"

namespace CorvaneCalculator {

class CErrorHandler;
class CVCALC_CColorSample;
class CVCALC_CInk;
class CVCALC_CProfile_i;

// The relative form of a metric: % DeltaE to paper for both DeltaE metrics, SCTV relative for
// both SCTV metrics, %DotArea for every other one (Density and unknown codes included).
EMetric cvcalc_getRelativeMetric(int metric);
// A value in an absolute metric brought to its relative form between paper p and solid s; -1
// when s is not above p. Relative metrics pass the value unchanged.
double ConvertToRelativeMetricValue(int metric, double value, double paper, double solid);

// A colour-management ink profile's sample of an ink at a tint: 0 or negative, as
// CMSWrapper::GetCMSSpotColorSample answers.
using CVCALC_SpotSampleSource =
    std::function<int(const CVCALC_CInk& ink, double tint, CVCALC_CColorSample& sample, CErrorHandler* handler)>;

class CVCALC_CTargetCurve {
public:
    enum {
        eLinear = 0,
        eUserDefined = 1,
        eTargetProfile = 2,
        eDGCFile = 3,
        eNPDBlack = 4,
        eNPDCMY = 5,
        eCMSInkProfile = 6
    };
    // Smoothing factor, transition x, transition y.
    enum { kParamSmoothing = 0, kParamTransitionX = 1, kParamTransitionY = 2 };

    explicit CVCALC_CTargetCurve(CErrorHandler* errorHandler);
    CVCALC_CTargetCurve(const CVCALC_CTargetCurve& other);
    virtual ~CVCALC_CTargetCurve();
    CVCALC_CTargetCurve& operator=(const CVCALC_CTargetCurve& other);

    int Reset();
    const int& GetTargetCurveType() const { return mType; }
    EMetric GetValueMetric() const { return mValueMetric; }
    int GetNPDMode() const { return mNPDMode; }

    int SetTargetCurve_Linear(int channelMetric, const double* parameters);
    int SetTargetCurve_Points(const CVCALC_PointSet& points, int channelMetric, double maxDensity,
                              const double* parameters);
    int SetTargetCurve_Profile(const std::string& profileName, const CVCALC_CProfile_i* profile,
                               const std::vector<CVCALC_CInk>& inks, int channelMetric, const double* parameters);
    int SetTargetCurve_DGC(int channelMetric, const std::string& fileName, const double* parameters);
    int SetTargetCurve_NPD(int kind, const double* parameters);
    int SetTargetCurve_CMSInkProfile(const CVCALC_CInk& ink, int channelMetric, const double* parameters);

    double GetMaxDensity() const { return mDGCCurve.GetMaxDensity(); }
    int GetDesiredValue(double tone, double paper, double solid, double& value) const;
    int GetDesiredValue_Inverse(double value, double paper, double solid, double& tone) const;
    std::string GetTargetCurveTypeString(bool key) const;
    std::string GetTargetCurveName() const;
    virtual std::string toString(int level, const char* title, const char* prefix) const;
    // Where the ink profile kind takes its samples; empty (the default): the colour-management
    // wrapper. Not copied.
    void SetSpotSampleSource(CVCALC_SpotSampleSource source) { mSpotSamples = std::move(source); }
    // Where the curve records its events from now on.
    void SetErrorHandler(CErrorHandler* errorHandler) { mErrorHandler = errorHandler; }

    CVCALC_CDGCCurve mDGCCurve;

private:
    int getTargetCurveFromCMSInkProfile(const CVCALC_CInk& ink, EMetric metric, CVCALC_PointSet& points,
                                        double& maxDensity);
    // densityTones: the channel measures densities, which come back from the curve's tones by
    // Murray-Davies; the tones are then the Murray-Davies tones of the samples' densities.
    int getTargetCurveFromProfile(const CVCALC_CProfile_i& profile, const std::vector<CVCALC_CInk>& inks,
                                  EMetric metric, bool densityTones, CVCALC_PointSet& points,
                                  double& maxDensity);
    // The ink profile curve of the ink under the caller's function name.
    int setFromCMSInkProfile(const CVCALC_CInk& ink, EMetric metric, const double* parameters,
                             const char* function);
    int applyTransitionPoint(const double* parameters);
    // Appends a caller line: fallback number when no event is pending, else 0 (number kept).
    int appendFailure(const char* function, int fallback, const std::string& text);
    // The dot-gain points of the ink from samples by tint; the maximum density is the range.
    int dotGainPoints(const CVCALC_CInk& ink, const CVCALC_CColorSample& paper, const CVCALC_CColorSample& solid,
                      EMetric metric, const std::map<double, CVCALC_CColorSample>& tints, CVCALC_PointSet& points,
                      double& maxDensity, const char* function, int fallback);

    CErrorHandler* mErrorHandler;
    std::string mName;
    int mType = eLinear;
    EMetric mValueMetric = eMetricDotArea;
    int mNPDMode = 0;
    CVCALC_SpotSampleSource mSpotSamples;
};

} // namespace CorvaneCalculator
