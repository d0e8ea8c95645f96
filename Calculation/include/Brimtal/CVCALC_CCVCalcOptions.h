// Options of a curve calculation: the gray balance aim and control, and how press curves are fit.
// The extra-options word is the packed form stored with the history records of a curve set.
#pragma once

#include <string>

#include <Brimtal/Brimtal_export.h>

namespace CorvaneCalculator {

// 0: curves from tone measurements only; 1: tone and gray balance; 2: mainly gray balance.
enum EGreyBalanceAim { eGreyBalanceAimNone = 0, eGreyBalanceAimHalf = 1, eGreyBalanceAimFull = 2 };
// How the a*, b* aims and the gray correction fade over the tone range.
enum EGreyControlMode { eGreyControlLinearToSolid = 0, eGreyControlNeutralUntilStart = 1 };
// Weighting of the press-curve fit: 0 robust, 1 standard.
enum ECorvaneMatchWeightingOption { eCorvaneMatchRobust = 0, eCorvaneMatchStandard = 1 };

class BRIMTAL_EXPORT CVCALC_CCVCalcOptions {
public:
    // "NONE", "HALF", "FULL" by EGreyBalanceAim.
    static const char* const scGrayBalanceAims[3];
    static constexpr int kMinNumMeasurementsPerInk_CGATS = 4;

    CVCALC_CCVCalcOptions();
    // The defaults, then the aim and the fields packed in extraCalcOptions (negative: none; the
    // fit mode then comes from CVCALC_FITPOWERMODE, else 2).
    CVCALC_CCVCalcOptions(const EGreyBalanceAim& aim, int extraCalcOptions);
    CVCALC_CCVCalcOptions(const CVCALC_CCVCalcOptions& other);
    CVCALC_CCVCalcOptions& operator=(const CVCALC_CCVCalcOptions& other);

    // Equal when the gray balance control texts at detail level 1 are equal.
    bool operator==(const CVCALC_CCVCalcOptions& other) const;
    bool operator!=(const CVCALC_CCVCalcOptions& other) const { return !(*this == other); }

    void SetDefaults();
    // The gray balance control settings as HTML text; empty at detail level 0 or below. The
    // title is not used.
    std::string toString(int detailLevel, const char* title = nullptr) const;
    int calculateExtraCalcOptionsFlag() const;
    int GetExtraCalcOptions() const { return calculateExtraCalcOptionsFlag(); }

    EGreyBalanceAim GetGrayBalanceAim() const { return grayBalanceAim; }
    double getGrayControllFeatherOffStart() const { return grayFeatherOffStart; }
    double getGrayControllFeatherOffEnd() const { return grayFeatherOffEnd; }
    int GetGrayFinderMode() const { return grayFinderMode; }
    EGreyControlMode GetGrayFeatherMode() const { return grayFeatherMode; }
    int GetCurveFitPowerMode() const { return fitPowerMode; }
    bool GetCVMatchUseAdvancedCorvaneCurves() const { return fitPowerMode >= 100; }
    ECorvaneMatchWeightingOption GetCVMatchWeighting() const;
    // fromMeasuredSolids and fromProfile receive the two gray-target delta settings.
    void GetGrayShiftCalcuationOptions(int& fromMeasuredSolids, int& fromProfile) const;

private:
    EGreyBalanceAim grayBalanceAim = eGreyBalanceAimNone;
    double smoothFactorMin = 0.03;
    double smoothFactorMax = 0.05;
    double grayFeatherOffStart = 0.5;
    double grayFeatherOffEnd = 1.0;
    int grayFinderMode = 1;
    EGreyControlMode grayFeatherMode = eGreyControlLinearToSolid;
    int fitPowerMode = 1;
    int grayTargetDeltasFromProfile = 0;
    int grayTargetDeltasFromMeasuredSolids = 1;
};

} // namespace CorvaneCalculator
