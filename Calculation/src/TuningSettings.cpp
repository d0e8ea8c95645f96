// Environment tuning settings and the tone channel order.
#include <Brimtal/CVCALC_TuningSettings.h>

#include <cstdlib>

#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_Constants.h>

#include "EnvironmentSettings_i.h"
#include <NumberText/NumberText.h>

namespace CorvaneCalculator {

int readEnvironmentInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

double readEnvironmentDouble(const char* name, double fallback)
{
    const char* value = std::getenv(name);
    // atof with a decimal point under every locale.
    return value ? NumberText::atof(value) : fallback;
}

namespace {

void readSmoothing(const char* minPointsName, const char* minName, const char* maxName,
                   int minPointsDefault, double minDefault, double maxDefault, int& minPoints,
                   double& smoothMin, double& smoothMax)
{
    minPoints = readEnvironmentInt(minPointsName, minPointsDefault);
    smoothMin = readEnvironmentDouble(minName, minDefault);
    smoothMax = readEnvironmentDouble(maxName, maxDefault);
}

} // namespace

void cvcalc_getSmoothing_MeasuredCurve_GrayDeltas(int& minPoints, double& smoothMin, double& smoothMax)
{
    readSmoothing("CVCALC_SMOOTHING_MEASUREDCURVE_GRAYDELTAS_MINPOINTS",
                  "CVCALC_SMOOTHING_MEASUREDCURVE_GRAYDELTAS_MIN",
                  "CVCALC_SMOOTHING_MEASUREDCURVE_GRAYDELTAS_MAX", 6, 0.02, 0.05, minPoints,
                  smoothMin, smoothMax);
}

void cvcalc_getSmoothing_MeasuredCurve_Tones(int& minPoints, double& smoothMin, double& smoothMax)
{
    readSmoothing("CVCALC_SMOOTHING_MEASUREDCURVE_TONES_MINPOINTS",
                  "CVCALC_SMOOTHING_MEASUREDCURVE_TONES_MIN",
                  "CVCALC_SMOOTHING_MEASUREDCURVE_TONES_MAX", 6, 0.02, 0.03, minPoints, smoothMin,
                  smoothMax);
}

void cvcalc_getSmoothing_RefCurveFromProfile(int& minPoints, double& smoothMin, double& smoothMax)
{
    readSmoothing("CVCALC_SMOOTHING_REFCURVE_FROMPROFILE_MINPOINTS",
                  "CVCALC_SMOOTHING_REFCURVE_FROMPROFILE_MIN",
                  "CVCALC_SMOOTHING_REFCURVE_FROMPROFILE_MAX", 6, 0.0, 0.0, minPoints, smoothMin,
                  smoothMax);
}

void cvcalc_getSmoothing_RefCurveFromGRACoL(int& minPoints, double& smoothMin, double& smoothMax)
{
    readSmoothing("CVCALC_SMOOTHING_REFCURVE_FROMGRACOL_MINPOINTS",
                  "CVCALC_SMOOTHING_REFCURVE_FROMGRACOL_MIN",
                  "CVCALC_SMOOTHING_REFCURVE_FROMGRACOL_MAX", 6, 0.0, 0.0, minPoints, smoothMin,
                  smoothMax);
}

void cvcalc_getSmoothing_RefCurveFromUserPoints(int& minPoints, double& smoothMin, double& smoothMax)
{
    // The MIN variable has carried the letter L since it was introduced; stored setups rely on it.
    readSmoothing("CVCALC_SMOOTHING_REFCURVE_FROMUSERPTS_MINPOINTS",
                  "CVCALC_SMOOTHING_REFCURVE_FROMUSERPTSL_MIN",
                  "CVCALC_SMOOTHING_REFCURVE_FROMUSERPTS_MAX", 6, 0.0, 0.03, minPoints, smoothMin,
                  smoothMax);
}

int cvcalc_getToneResolution() { return readEnvironmentInt("CVCALC_TONERESOLUTION", -1); }

int cvcalc_getDefaultNumberOfSamples() { return readEnvironmentInt("CVCALC_DEFNUMESAMPLES", 20); }

bool cvcalc_isInkBefore(const std::string& a, const std::string& b)
{
    if (a == b)
        return false;
    const std::string other = CVCALC_CInk::OtherInks().GetID();
    if (a == other)
        return false;
    if (b == other)
        return true;
    if (a == kComposedChannelCMY)
        return true;
    if (b == kComposedChannelCMY)
        return false;
    const CVCALC_CInk* const ordered[] = {
        &CVCALC_CInk::CyanInk(),  &CVCALC_CInk::MagentaInk(), &CVCALC_CInk::YellowInk(),
        &CVCALC_CInk::BlackInk(), &CVCALC_CInk::OrangeInk(),  &CVCALC_CInk::RedInk(),
        &CVCALC_CInk::GreenInk(), &CVCALC_CInk::BlueInk(),    &CVCALC_CInk::VioletInk()};
    for (const CVCALC_CInk* ink : ordered) {
        const std::string id = ink->GetID();
        if (a == id)
            return true;
        if (b == id)
            return false;
    }
    return a < b;
}

} // namespace CorvaneCalculator
