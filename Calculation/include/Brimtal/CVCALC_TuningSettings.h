// Tuning settings of the calculation read from the environment on every call, and the order of
// tone channel identifiers.
#pragma once

#include <string>

#include <Brimtal/Brimtal_export.h>

namespace CorvaneCalculator {

// Each smoothing reader fills the minimum point count, the smoothing value used for curves with
// at least that many points (smoothMin) and the value for shorter curves (smoothMax).
BRIMTAL_EXPORT void cvcalc_getSmoothing_MeasuredCurve_GrayDeltas(int& minPoints, double& smoothMin,
                                                                 double& smoothMax);
BRIMTAL_EXPORT void cvcalc_getSmoothing_MeasuredCurve_Tones(int& minPoints, double& smoothMin,
                                                            double& smoothMax);
BRIMTAL_EXPORT void cvcalc_getSmoothing_RefCurveFromProfile(int& minPoints, double& smoothMin,
                                                            double& smoothMax);
BRIMTAL_EXPORT void cvcalc_getSmoothing_RefCurveFromGRACoL(int& minPoints, double& smoothMin,
                                                           double& smoothMax);
BRIMTAL_EXPORT void cvcalc_getSmoothing_RefCurveFromUserPoints(int& minPoints, double& smoothMin,
                                                               double& smoothMax);
// CVCALC_TONERESOLUTION, else -1.
BRIMTAL_EXPORT int cvcalc_getToneResolution();
// CVCALC_DEFNUMESAMPLES, else 20.
BRIMTAL_EXPORT int cvcalc_getDefaultNumberOfSamples();

// Whether tone channel a comes before b: the composed CMY channel, the process inks, orange, red,
// green, blue, violet, every other identifier in byte order, the other-inks pseudo-ink last.
BRIMTAL_EXPORT bool cvcalc_isInkBefore(const std::string& a, const std::string& b);

} // namespace CorvaneCalculator
