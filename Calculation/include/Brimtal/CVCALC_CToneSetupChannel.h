// One tone channel of a setup: the ink (or the gray inks of the composed CMY channel), the tone
// metric, the target curve that gives each tone its desired value, the paper and solid values
// of the metric, the tone patches of each chart kind and the screen of the ink. An abstract
// interface; the setup owns the implementation and destroys it.
#pragma once

#include <string>
#include <vector>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CScreenInfo.h>
#include <Brimtal/CVCALC_Constants.h>
#include <Brimtal/SarnithPoint.h>

namespace CorvaneCalculator {

class CVCALC_CSetup;
class CVCALC_CProfile_i;

// A tone patch record: x the tone (fraction), y the value, z unused (0).
using CVCALC_TonePatch = SarnithPoint;

// Settings of a target curve: a negative smoothing asks for the default of the curve kind; two
// transition values 0 to 50 (both 0: none) build an advanced reference curve.
struct BRIMTAL_EXPORT CVCALC_TargetCurveSettings {
    double smoothingFactor = 0.0;
    double transitionX = 0.0;
    double transitionY = 0.0;
};

class BRIMTAL_EXPORT CVCALC_CToneSetupChannel {
public:
    CVCALC_CToneSetupChannel();
    CVCALC_CToneSetupChannel(const CVCALC_CToneSetupChannel& other);
    // Copies nothing: the interface has no data.
    CVCALC_CToneSetupChannel& operator=(const CVCALC_CToneSetupChannel& other);

    // The channel identifiers are equal byte for byte.
    virtual bool IsSameChannel(const CVCALC_CToneSetupChannel& other) const = 0;
    virtual const std::string& GetChannelID() const = 0;
    // More than one ink.
    virtual bool IsComposedChannel() const = 0;
    virtual const std::vector<CVCALC_CInk>& GetInks() const = 0;
    // index must be below the number of inks.
    virtual const CVCALC_CInk& GetInk(int index) const = 0;
    // Range and decimals of metric; the text names what the channel's own metric measures by.
    virtual std::string GetMetricDescription(const EMetric& metric, double& minimum, double& maximum,
                                             int& decimals) const = 0;
    virtual const EMetric& GetMetric() const = 0;
    // Only the metric; target, paper, solid and desired values stay.
    virtual int SetMetric(const EMetric& metric) = 0;
    // The metric with the target curve, paper and solid brought along.
    virtual int ChangeMetric(const CVCALC_CSetup& setup, const EMetric& metric) = 0;
    virtual void SetMeasurementCondition(const std::string& text) = 0;
    virtual bool IsTargetCurveTypeAvailable(int type, const void* unused, const CVCALC_CSetup* setup) const = 0;
    // Type 2 takes the setup's target profile; the other types need no setup.
    virtual int SetTargetCurve(int type, const char* name, const CVCALC_CSetup* setup) = 0;
    virtual int SetTargetCurve(int type, const char* name, const CVCALC_TargetCurveSettings& settings,
                               const CVCALC_CProfile_i* profile) = 0;
    virtual int SetTargetCurveSmoothing(double smoothing) = 0;
    // 0; -1 a value cvcalc_isTransitionValue refuses (outside 0 to 50, not finite: nothing is
    // stored); -2 the curve cannot be built.
    virtual int SetTargetCurveTransition(double transitionX, double transitionY) = 0;
    virtual void GetTargetCurveTransition(double& transitionX, double& transitionY) const = 0;
    virtual int SetScreenInfo(const CVCALC_CScreenInfo& info) = 0;
    virtual const CVCALC_CScreenInfo& GetScreenInfo() const = 0;
    virtual int GetTargetCurve(int& type, std::string& name, CVCALC_TargetCurveSettings& settings) const = 0;
    // Paper at least 0 and solid above 0.001.
    virtual bool HasValidPaperAndSolid() const = 0;
    // 0, or the Error -510 with the outputs set to -1.
    virtual int GetPaperAndSolidValues(double& paper, double& solid) const = 0;
    // Invalid values install the defaults of the metric.
    virtual int SetPaperAndSolidValues(double paper, double solid) = 0;
    virtual int GetNumTonePatches(const EMeasurementType& type) const = 0;
    // The desired value of a tone in the channel's metric between paper and solid.
    virtual int GetToneDesiredValue(double tone, double paper, double solid, double& value) const = 0;
    // The target curve's own value with the channel's paper and solid; always 0.
    virtual int GetTargetDesiredValue(double tone, double& value) const = 0;
    virtual int GetTargetCurvePoints(std::vector<SarnithPoint>& points) const = 0;
    // The desired values of the patches of a kind; for "FromCGATS" of the tones in patches.
    virtual int GetToneDesiredValues(const EMeasurementType& type, double paper, double solid,
                                     std::vector<CVCALC_TonePatch>& patches) = 0;
    virtual int SetTonePatches(const EMeasurementType& type, const std::vector<CVCALC_TonePatch>& patches) = 0;
    virtual std::string toString(int level, const char* title) const = 0;

protected:
    // The channel lives inside its setup and is destroyed with it.
    virtual ~CVCALC_CToneSetupChannel();
};

// Whether value (percent) is a transition value a target curve takes, as either coordinate of
// SetTargetCurveTransition: a finite number from 0 to 50. The one rule for whoever proposes a
// transition.
BRIMTAL_EXPORT bool cvcalc_isTransitionValue(double value);

} // namespace CorvaneCalculator
