// The gray balance setup of one setup version: the gray inks, the gray target and, per
// measurement type, the gray tones that are measured with the colour each should have.
#pragma once

#include <string>
#include <vector>

#include <Brimtal/CVCALC_CGraySetup.h>

#include "CVCALC_CGrayTarget_i.h"

namespace CorvaneCalculator {

class CErrorHandler;

class CVCALC_CGraySetup_i : public CVCALC_CGraySetup {
public:
    // Sample spread 0.25, the inks copied, a gray target on the same handler, no desired values.
    CVCALC_CGraySetup_i(CErrorHandler* errorHandler, const std::vector<CVCALC_CInk>& grayInks);
    CVCALC_CGraySetup_i(const CVCALC_CGraySetup_i& other);
    ~CVCALC_CGraySetup_i() override;
    CVCALC_CGraySetup_i& operator=(const CVCALC_CGraySetup_i& other);

    int GetGrayTargetInfo(std::vector<CVCALC_CInk>& inks, int& kind, std::string& sourceName,
                          std::string& measurementCondition, std::string& standard,
                          std::string& paper) const override;
    int GetGrayTargetType() const override;
    int SetGrayTarget(const std::vector<CVCALC_CInk>& inks, int& kind, const std::string& sourceName,
                      const CVCALC_CColorSample& paper, const CVCALC_CColorSample& solid,
                      const std::vector<CVCALC_CColorComposition>& compositions,
                      const std::vector<CVCALC_CColorSample>& samples, const std::string& measurementCondition,
                      const std::string& standard, const std::string& paperText) override;
    int ChangeGrayTarget(const std::vector<CVCALC_CInk>& inks, int& kind, const std::string& sourceName,
                         const std::string& measurementCondition, const std::string& standard,
                         const std::string& paperText) override;
    void GetGrayTargetColorSpace(std::string& text, double& minL, double& maxL, double& minA, double& maxA,
                                 double& minB, double& maxB, int& code) const override;
    const std::vector<CVCALC_CInk>& GetGrayInks() const override { return mGrayInks; }
    int SetSolidsGreyInks(const std::vector<CVCALC_CColorSample>& solids) override;
    int GetSolidsGreyInks(std::vector<CVCALC_CColorSample>& solids) const override;
    int GetPaperSolid(CVCALC_CColorSample& paper, CVCALC_CColorSample& solid) const override;
    int SetPaperSolid(double neutralGray, const CVCALC_CColorSample& paper, const CVCALC_CColorSample& solid) override;
    int GetGrayDesiredValues(double neutralGray, const EMeasurementType& type,
                             CVCALC_GrayDesiredValues& values) const override;
    int SetGrayDesiredValues(const EMeasurementType& type, const CVCALC_GrayDesiredValues& values) override;
    int GetNumGrayDesiredValues(const EMeasurementType& type) const override;
    bool HasGrayDesiredValue(const EMeasurementType& type, double grayTone) const override;
    CVCALC_CColorComposition GetGrayComposition(double grayTone) const override;
    int GetGrayDesiredValue(double neutralGray, double grayTone, CVCALC_CGray_element& element,
                            CVCALC_CColorSample& sample) const override;
    std::string toString(int level, const char* title) const override;

    // The G7 target of GRACoL with nTest test chart and nCtrl control strip tones; inks null or
    // empty: cyan, magenta, yellow.
    int InitGraySetupToGracolDefaults(const std::vector<CVCALC_CInk>* inks, int nTest, int nCtrl);
    // Recomputes the desired values of a type (-1: all) from the target; the user kind keeps them.
    int RefreshDesiredGrayValues(double neutralGray, int type);
    // The full forms, with a measured paper and solid (either may be null).
    int GetGrayDesiredValues(double neutralGray, int type, const CVCALC_CColorSample* paper,
                             const CVCALC_CColorSample* solid, CVCALC_GrayDesiredValues& values) const;
    int GetGrayDesiredValue(double neutralGray, double grayTone, const CVCALC_CColorSample* paper,
                            const CVCALC_CColorSample* solid, CVCALC_CGray_element& element,
                            CVCALC_CColorSample& sample) const;
    // The ink's index in the target's CMY profile when it is a gray ink; -1 otherwise.
    int GetGrayInkProfileIndex(const CVCALC_CInk& ink) const;
    double GetSampleSpread() const { return mSampleSpread; }
    // Where the gray setup and its target record their events from now on.
    void SetErrorHandler(CErrorHandler* errorHandler)
    {
        mErrorHandler = errorHandler;
        mGrayTarget.SetErrorHandler(errorHandler);
    }

    // The desired values of a type; null for a type outside the three.
    const CVCALC_GrayDesiredValues* GetDesiredValues(int type) const;

    CErrorHandler* mErrorHandler;
    double mSampleSpread = 0.25;
    std::vector<CVCALC_CInk> mGrayInks;
    CVCALC_CGrayTarget_i mGrayTarget;
    // By EMeasurementType: test chart, control strip, values from CGATS files.
    CVCALC_GrayDesiredValues mDesiredGrayValues[3];

private:
    CVCALC_GrayDesiredValues* desiredValues(int type);
    int invalidType(const char* function, int type) const;
    // The solid of every gray ink of inks from the current target, with one-ink compositions.
    int currentSolids(const std::vector<CVCALC_CInk>& inks, std::vector<CVCALC_CColorComposition>& compositions,
                      std::vector<CVCALC_CColorSample>& solids, const char* function);
};

} // namespace CorvaneCalculator
