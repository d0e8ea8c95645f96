// The tone setup channel of a setup: metric, target curve, paper and solid, the tone patches of
// each chart kind with their desired values, and the screen of the ink.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <Brimtal/CVCALC_CToneSetupChannel.h>

#include "CVCALC_CCgats_i.h"
#include "CVCALC_CTargetCurve.h"

namespace CorvaneCalculator {

class CErrorHandler;

// Tone to desired value; tones within 0.0001 are one patch.
using CVCALC_TonePatchMap = std::map<double, double, CVCALC_ToneLess>;

class CVCALC_CToneSetupChannel_i : public CVCALC_CToneSetupChannel {
public:
    explicit CVCALC_CToneSetupChannel_i(CErrorHandler* errorHandler);
    // A copy of the template's settings (without: the defaults) for the one ink.
    CVCALC_CToneSetupChannel_i(CErrorHandler* errorHandler, const CVCALC_CInk& ink,
                               const CVCALC_CToneSetupChannel_i* templateChannel);
    // A composed channel over the gray inks.
    CVCALC_CToneSetupChannel_i(CErrorHandler* errorHandler, const std::string& id,
                               const std::vector<CVCALC_CInk>& grayInks);
    CVCALC_CToneSetupChannel_i(const CVCALC_CToneSetupChannel_i& other);
    // Keeps its own error handler.
    CVCALC_CToneSetupChannel_i& operator=(const CVCALC_CToneSetupChannel_i& other);
    ~CVCALC_CToneSetupChannel_i() override;

    bool IsSameChannel(const CVCALC_CToneSetupChannel& other) const override;
    const std::string& GetChannelID() const override { return mChannelID; }
    bool IsComposedChannel() const override { return mInks.size() > 1; }
    const std::vector<CVCALC_CInk>& GetInks() const override { return mInks; }
    const CVCALC_CInk& GetInk(int index) const override;
    std::string GetMetricDescription(const EMetric& metric, double& minimum, double& maximum,
                                     int& decimals) const override;
    const EMetric& GetMetric() const override { return mMetric; }
    int SetMetric(const EMetric& metric) override;
    int ChangeMetric(const CVCALC_CSetup& setup, const EMetric& metric) override;
    void SetMeasurementCondition(const std::string& text) override { mMeasurementCondition = text; }
    bool IsTargetCurveTypeAvailable(int type, const void* unused, const CVCALC_CSetup* setup) const override;
    int SetTargetCurve(int type, const char* name, const CVCALC_CSetup* setup) override;
    int SetTargetCurve(int type, const char* name, const CVCALC_TargetCurveSettings& settings,
                       const CVCALC_CProfile_i* profile) override;
    int SetTargetCurveSmoothing(double smoothing) override;
    int SetTargetCurveTransition(double transitionX, double transitionY) override;
    void GetTargetCurveTransition(double& transitionX, double& transitionY) const override;
    int SetScreenInfo(const CVCALC_CScreenInfo& info) override;
    const CVCALC_CScreenInfo& GetScreenInfo() const override { return mScreenInfo; }
    int GetTargetCurve(int& type, std::string& name, CVCALC_TargetCurveSettings& settings) const override;
    bool HasValidPaperAndSolid() const override;
    int GetPaperAndSolidValues(double& paper, double& solid) const override;
    int SetPaperAndSolidValues(double paper, double solid) override;
    // The paper and solid values a channel takes (the setter's rule, also the file reader's):
    // finite, paper 0 or more, solid 0.01 or more. refused and value (when given) receive the
    // first that is not, "paper" or "solid", and its value.
    static bool IsValidPaperAndSolid(double paper, double solid, const char** refused = nullptr,
                                     double* value = nullptr);
    // That rule in words, for the messages that refuse a value.
    static const char* const kPaperAndSolidRange;
    int GetNumTonePatches(const EMeasurementType& type) const override;
    int GetToneDesiredValue(double tone, double paper, double solid, double& value) const override;
    int GetTargetDesiredValue(double tone, double& value) const override;
    int GetTargetCurvePoints(std::vector<SarnithPoint>& points) const override;
    int GetToneDesiredValues(const EMeasurementType& type, double paper, double solid,
                             std::vector<CVCALC_TonePatch>& patches) override;
    int SetTonePatches(const EMeasurementType& type, const std::vector<CVCALC_TonePatch>& patches) override;
    std::string toString(int level, const char* title) const override;

    int InitDefaultPatches(int testChartCount, int controlStripCount);
    int InitPatches(const EMetric& metric, const std::string& condition, double paper, double solid,
                    const EMeasurementType& type, const std::vector<CVCALC_TonePatch>& patches);
    int CalculateDesiredValuesTonePatches();
    int GetToneDesiredValue_Inverse(double value, double paper, double solid, double& tone) const;
    bool HasTonePatch(const EMeasurementType& type, double tone) const;
    std::string GetMetricName() const;
    int GetDefaultPaperAndSolid(double& paper, double& solid) const;

    const std::string& GetMeasurementCondition() const { return mMeasurementCondition; }
    bool AreDesiredValuesValid() const { return mDesiredValuesValid; }
    // The stored patches of a kind; null outside the three kinds.
    const CVCALC_TonePatchMap* GetTonePatches(int type) const;
    const CVCALC_CTargetCurve& GetTargetCurveObject() const { return mTargetCurve; }
    // Binds the channel and its target curve to another handler (a copied setup's).
    void SetErrorHandler(CErrorHandler* errorHandler);

private:
    // Appends a line under function: number kept when an event is pending.
    int appendLine(const char* function, const std::string& text, bool flag) const;

    CErrorHandler* mErrorHandler;
    std::string mMeasurementCondition;
    std::string mChannelID;
    std::vector<CVCALC_CInk> mInks;
    EMetric mMetric = eMetricDotArea;
    CVCALC_CTargetCurve mTargetCurve;
    double mPaperValue = 0.0;
    double mSolidValue = 0.0;
    bool mDesiredValuesValid = false;
    CVCALC_TonePatchMap mTonePatches[3];
    CVCALC_CScreenInfo mScreenInfo;
};

} // namespace CorvaneCalculator
