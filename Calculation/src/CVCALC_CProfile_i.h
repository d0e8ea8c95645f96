// A print profile: inks and patches (tint composition to colour sample) of one printing
// condition, from a colour process of the colour-management library, from CGATS
// characterisation data or from the caller; samples, compositions and their regression.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <Colvarin/Types.h>

#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CLab.h>
#include <Brimtal/SarnithPoint.h>

class TIlluminant;
class TObserver;
class TMeasGeom;

namespace CorvaneCalculator {

class CErrorHandler;

using CVCALC_ProfilePatches = std::map<CVCALC_CColorComposition, CVCALC_CColorSample>;
// One ink's tone ramp: curve point (x the tint) to sample.
using CVCALC_ToneRamp = std::map<SarnithPoint, CVCALC_CColorSample>;

class CVCALC_CProfile_i {
public:
    explicit CVCALC_CProfile_i(CErrorHandler* errorHandler);
    CVCALC_CProfile_i(const CVCALC_CProfile_i& other);
    // Profiles are members or locals of their users; none is deleted through a base.
    virtual ~CVCALC_CProfile_i();

    virtual CVCALC_CProfile_i& operator=(const CVCALC_CProfile_i& other);
    virtual void CopyFrom(const CVCALC_CProfile_i& other);
    // From the process of that name, or from the characterisation file when the name ends in
    // ".txt". The event number: negative after a failure (the profile is then empty).
    virtual int LoadProfile(const std::string& name, const std::vector<CVCALC_CInk>& inks, int patchSetMode,
                            CVCALC_CColorSample& paper, std::vector<CVCALC_CColorSample>& solids,
                            std::vector<CVCALC_ToneRamp>& ramps, CVCALC_CColorSample& cmySolid,
                            CVCALC_ProfilePatches& grays, std::string* conditions, std::string* source,
                            std::string* sourceDetail);
    // name: a file of folder (no separators). The loader's pending event number.
    virtual int LoadProfile_FromCGATS(const std::string& name, const std::string& folder,
                                      const std::vector<CVCALC_CInk>& inks, int patchSetMode,
                                      CVCALC_CColorSample& paper, std::vector<CVCALC_CColorSample>& solids,
                                      std::vector<CVCALC_ToneRamp>& ramps, CVCALC_CColorSample& cmySolid,
                                      CVCALC_ProfilePatches& grays, std::string* conditions, std::string* source,
                                      std::string* sourceDetail);
    // An earlier patch of an equal composition is kept.
    virtual void AddProfilePatch(const CVCALC_CColorComposition& composition, const CVCALC_CColorSample& sample);
    virtual std::string toString(int level, const char* title, const char* prefix) const;

    void Reset(const std::vector<CVCALC_CInk>* inks);
    static int GetListOfProfiles(std::vector<std::string>& names);
    const CVCALC_ProfilePatches* GetGrayFinderPatches() const { return &mGrayFinderPatches; }
    void GetZandorProfileInfoHtml(TProcPtr process, std::string& out) const;
    void GetICCProfileHeaderInfoHtml(TProcPtr process, std::string& out) const;

    // ---- Binding to a colour process and samples from it
    int setExternalProfile(const std::string& name, std::vector<int> channels);
    TProcPtr GetExternalProc() const;
    int LoadSamplesFromProc(const std::set<CVCALC_CColorComposition>& compositions, int toneResolution,
                            bool& spectral, CVCALC_ProfilePatches& samples);
    int LoadGrayFinderPatches(int grayTints);

    // ---- Samples and compositions
    bool GetSample(const CVCALC_CColorComposition& composition, CVCALC_CColorSample& sample) const;
    bool GetPaperSample(CVCALC_CColorSample& sample) const;
    int GetSampleSingleInk(const CVCALC_CInk& ink, double tint, CVCALC_CColorSample& sample) const;
    int GetInkIndex(const CVCALC_CInk& ink) const;
    int ConvertColorComposition(const std::vector<CVCALC_CInk>& inks, const CVCALC_CColorComposition& source,
                                CVCALC_CColorComposition& result) const;
    int GetProfileElement(int index, CVCALC_CColorComposition& composition, CVCALC_CColorSample& sample) const;
    int ChangeProfilePatches(const std::vector<CVCALC_CInk>& inks,
                             const std::vector<CVCALC_CColorComposition>& compositions,
                             const std::vector<CVCALC_CColorSample>& samples);
    int ChangeProfilePatchValues(const std::vector<CVCALC_CColorComposition>& compositions,
                                 const std::vector<CVCALC_CColorSample>& samples);
    void RemoveProfilePatch(const CVCALC_CColorComposition& composition);
    static int GetProfileColorants(const std::string& name, const std::vector<CVCALC_CInk>& wanted,
                                   std::vector<CVCALC_CInk>& processInks, std::vector<int>& channels,
                                   CErrorHandler* errorHandler);
    int CalculateDesiredComposition(const CVCALC_CLab& reference, const CVCALC_CLab& target,
                                    const std::vector<CVCALC_CColorComposition>& compositions,
                                    const std::vector<CVCALC_CLab>& labs, CVCALC_CColorComposition& result,
                                    int order, double weightFactor) const;

    CErrorHandler* mErrorHandler;
    std::vector<CVCALC_CInk> mInks;
    CVCALC_ProfilePatches mProfilePatches;
    CVCALC_ProfilePatches mGrayFinderPatches;
    std::string mProfileName;
    TIlluminant* mIlluminant;
    TObserver* mObserver;
    TMeasGeom* mGeometry;
    // The library the illuminant, observer and geometry belong to, kept open while they are
    // used: the colour-management wrapper may open its library again meanwhile.
    TCMSLibraryPtr mCMSLibrary;
    int mNumProcessChannels;
    std::vector<int> mInkIndexes;
    bool mHasSpectralData;
    bool mOwnSamples;
    std::string mProfileInfoHtml;
    std::string mInkInfoHtml;
    std::string mLoaderReportHtml;
    CVCALC_CColorSample mOverprintMY;
    CVCALC_CColorSample mOverprintCY;
    CVCALC_CColorSample mOverprintCM;

private:
    bool isExternal() const { return !mOwnSamples && !mProfileName.empty(); }
    // The process of mExternalProcName, opened once: opening parses the whole ICC profile, which
    // per sample made a chart's desired values take seconds.
    mutable TProcPtr mExternalProc;
    mutable std::string mExternalProcName;
    // The sample of a composition through the process: 0, or non-zero when it gave no values.
    int sampleFromProcess(const TProcPtr& process, const CVCALC_CColorComposition& composition,
                          int toneResolution, CVCALC_CColorSample& sample, bool& skipped) const;
    // Steps 11 to 19 of a process load; the event number of a failure or of the samples.
    int loadFromProcess(const std::string& name, int patchSetMode, CVCALC_CColorSample& paper,
                        std::vector<CVCALC_CColorSample>& solids, std::vector<CVCALC_ToneRamp>& ramps,
                        CVCALC_CColorSample& cmySolid, CVCALC_ProfilePatches& grays);
};

} // namespace CorvaneCalculator
