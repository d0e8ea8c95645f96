// The gray balance aim of a setup: for every gray tone (the cyan value of a CMY gray) the
// composition that should print gray and the colour that gray should have. Set from user gray
// patches, a linear gray relative to paper, the G7 aim of GRACoL, an outside print profile or a
// gray target preset file; kept as a print profile of its own (the CMY profile) and a map from
// gray tone to composition. Setters record their events and return the event number.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <Brimtal/CVCALC_CGraySetup.h>

#include "CVCALC_CProfile_i.h"

namespace CorvaneLib_Calibration {
class Matrix;
}

namespace CorvaneCalculator {

class CErrorHandler;

class CVCALC_CGrayTarget_i {
public:
    enum {
        kGray_User = 0,
        kGray_Linear = 1,
        kGray_GRAColG7 = 2,
        kGray_ExtProfile = 3,
        kGray_Preset = 4
    };

    explicit CVCALC_CGrayTarget_i(CErrorHandler* errorHandler);
    CVCALC_CGrayTarget_i(const CVCALC_CGrayTarget_i& other);
    virtual ~CVCALC_CGrayTarget_i();
    virtual CVCALC_CGrayTarget_i& operator=(const CVCALC_CGrayTarget_i& other);
    // The CMY profile, the composition map, the kind and the four texts.
    virtual void Assign(const CVCALC_CGrayTarget_i& other);

    // Kind 0, empty texts and map, the CMY profile reset to the inks (none: no inks).
    void Reset(const std::vector<CVCALC_CInk>* inks);

    // Every setter starts with Reset, so a failed one leaves an empty target of kind 0.
    int SetGrayProfileToUserDefined(const std::vector<CVCALC_CInk>& inks, const CVCALC_CColorSample& paper,
                                    const CVCALC_CColorSample& graySolid,
                                    const std::vector<CVCALC_CColorComposition>& compositions,
                                    const std::vector<CVCALC_CColorSample>& samples,
                                    const std::string& measurementCondition, const std::string& standard,
                                    const std::string& paperText);
    // The linear kind keeps its own standard and measurement condition; unused is ignored.
    int SetGrayProfileToLinear(double neutralGray, const std::vector<CVCALC_CInk>& inks,
                               const CVCALC_CLab& paper, const CVCALC_CLab& solid,
                               const std::vector<CVCALC_CColorComposition>& compositions,
                               const std::vector<CVCALC_CColorSample>& samples, const std::string& unused,
                               const std::string& paperText);
    int SetGrayProfileToGRACOLSpec(const std::vector<CVCALC_CInk>& inks);
    int SetGrayProfileFromExtProfile(const std::string& profileName, const std::vector<CVCALC_CInk>& inks);
    // A preset of the gray target preset folder, looked up by the name part of fileName.
    int SetGrayProfileFromPRESET(const std::string& fileName, const std::vector<CVCALC_CInk>& inks);

    // Kind 0 only (other kinds: 0, nothing changes).
    int SetUserDefinedGrayPatches(const CVCALC_GrayDesiredValues& patches);
    int UpdateGrayTargetWithUserDefinedGrayPatches(const CVCALC_GrayDesiredValues& patches,
                                                   const CVCALC_CColorSample* paper,
                                                   const CVCALC_CColorSample* solid);

    void GetGrayTargetInfo(std::vector<CVCALC_CInk>& inks, int& kind, std::string& sourceName,
                           std::string& measurementCondition, std::string& standard, std::string& paper) const;
    int GetGrayTargetType() const { return mKind; }
    const std::string& GetSourceName() const { return mSourceName; }

    // The composition of a tone between the bracketing keys of the map; an empty map gives
    // zeros, one per gray ink (at least three).
    CVCALC_CColorComposition GetGrayComposition(double grayTone) const;
    std::vector<CVCALC_CColorComposition> GetGrayCompositions() const;
    const std::map<double, CVCALC_CColorComposition>& GetGrayCompositionMap() const { return mGrayCompositions; }
    bool GetPaperSample(CVCALC_CColorSample& sample) const;
    bool GetGraySolidSample(CVCALC_CColorSample& sample) const;

    // Keeps the tones of values and fills their elements and desired samples; a measured paper
    // and solid (both not empty) carry the aim over to them.
    int GetGrayPatches(double neutralGray, const CVCALC_CColorSample& paper, const CVCALC_CColorSample& solid,
                       CVCALC_GrayDesiredValues& values) const;
    int GetGrayDesiredValue(double neutralGray, double grayTone, const CVCALC_CColorSample* paper,
                            const CVCALC_CColorSample* solid, CVCALC_CGray_element& element,
                            CVCALC_CColorSample& sample) const;
    CVCALC_CColorSample GetGrayDesiredSample(double neutralGray, double grayTone, const CVCALC_CColorSample& aim,
                                             const CVCALC_CColorSample* paper,
                                             const CVCALC_CColorSample* solid) const;
    CVCALC_CColorSample GetDesiredSampleFromProfile(double neutralGray, double grayTone,
                                                    const CVCALC_CColorSample* paper,
                                                    const CVCALC_CColorSample* solid) const;

    int GetSolidsGreyInks(const std::vector<CVCALC_CInk>& inks, std::vector<CVCALC_CColorSample>& samples) const;
    int ChangeCMYInkSolids(const std::vector<CVCALC_CInk>& inks, const std::vector<CVCALC_CColorSample>& samples);

    // Solid minus paper per L*, a*, b* (rows) and profile ink (columns); inverted, rows per ink.
    // No inks, too few solids or a singular matrix give the empty matrix.
    int GetSolidLabDifferences(const CVCALC_CLab& paper, const std::vector<CVCALC_CLab>& solids,
                               CorvaneLib_Calibration::Matrix& matrix) const;
    int GetLabToCompositionMatrix(const CVCALC_CLab& paper, const std::vector<CVCALC_CLab>& solids,
                                  CorvaneLib_Calibration::Matrix& matrix) const;
    int GetCompositionChange(const CorvaneLib_Calibration::Matrix& matrix, const double deltaLab[3],
                             CVCALC_CColorComposition& composition) const;

    std::string toString(int level, const char* title) const;

    CVCALC_CProfile_i& GetCMYProfile() { return mCMYProfile; }
    const CVCALC_CProfile_i& GetCMYProfile() const { return mCMYProfile; }
    // Where the target and its profile record their events from now on.
    void SetErrorHandler(CErrorHandler* errorHandler)
    {
        mErrorHandler = errorHandler;
        mCMYProfile.mErrorHandler = errorHandler;
    }

private:
    struct Bracket {
        const CVCALC_CColorComposition* lower = nullptr;
        const CVCALC_CColorComposition* upper = nullptr;
        double weight = 1.0;
    };
    // The keys around a tone; both null on an empty map.
    Bracket bracket(double grayTone) const;
    CVCALC_CColorComposition zeroComposition() const;
    int applyPreset(const std::string& fileName, const std::string& path, const std::vector<CVCALC_CInk>& inks);

    CErrorHandler* mErrorHandler;
    int mKind = kGray_User;
    std::string mSourceName;
    std::string mMeasurementCondition;
    std::string mStandard;
    std::string mPaper;
    CVCALC_CProfile_i mCMYProfile;
    std::map<double, CVCALC_CColorComposition> mGrayCompositions;
};

} // namespace CorvaneCalculator
