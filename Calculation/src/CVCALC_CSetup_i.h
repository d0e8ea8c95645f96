// One setup version: inks and tone channels by logic, the target print profile, the gray
// balance setup and the user texts; chart layouts and desired-value files through the CGATS
// worker.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <Brimtal/CVCALC_CSetup.h>
#include <Brimtal/CVCALC_TuningSettings.h>

#include "CVCALC_CGraySetup_i.h"
#include "CVCALC_CProfile_i.h"
#include "CVCALC_CToneSetupChannel_i.h"

namespace CorvaneCalculator {

class CErrorHandler;

// Channel identifiers in the ink order of the setup.
struct CVCALC_ChannelOrder {
    bool operator()(const std::string& a, const std::string& b) const { return cvcalc_isInkBefore(a, b); }
};
using CVCALC_ToneChannels = std::map<std::string, CVCALC_CToneSetupChannel_i, CVCALC_ChannelOrder>;

class CVCALC_CSetup_i : public CVCALC_CSetup {
public:
    CVCALC_CSetup_i(CErrorHandler* errorHandler, const std::vector<CVCALC_CInk>& grayInks);
    CVCALC_CSetup_i(CErrorHandler* errorHandler, const ELogic& logic, long long id,
                    const std::vector<CVCALC_CInk>& grayInks);
    // A copy bound to errorHandler; id 0 keeps the source's identifier.
    CVCALC_CSetup_i(const CVCALC_CSetup_i& source, CErrorHandler* errorHandler, long long id);
    CVCALC_CSetup_i(const CVCALC_CSetup_i& other);
    CVCALC_CSetup_i& operator=(const CVCALC_CSetup_i& other);
    ~CVCALC_CSetup_i() override;

    CVCALC_TimeStamp GetID() const override { return mID; }
    void GetUserInfo(std::string& userName, std::string& userInfo) const override;
    void SetUserInfo(const std::string& userName, const std::string& userInfo) override;
    std::string toString(int level, const char* title) const override;
    std::vector<CVCALC_CInk> GetInks(bool withOtherInks) const override;
    ELogic GetLogic() const override { return mLogic; }
    int SetTargetProfileName(const std::string& name) override;
    bool IsTargetProfileNameEmpty() const override { return mTargetProfileName.empty(); }
    const char* GetTargetProfileName() const override { return mTargetProfileName.c_str(); }
    int GetTargetProfileDescription(int unused, std::string& description) const override;
    const CVCALC_CProfile_i& GetTargetProfile() const override { return mTargetProfile; }
    int GetListOfToneTargetCurves(std::vector<std::string>& names, std::string& folder,
                                  std::string& extension) const override;
    int GetListOfGrayTargets(std::vector<std::string>& names, std::string& folder,
                             std::string& extension) const override;
    int GetListOfTargetProfiles(std::vector<std::string>& names, std::string& folder,
                                std::string& extension) const override;
    std::vector<std::string> GetToneSetupChannelIDs() const override;
    bool HasToneSetupChannel(const std::string& id) const override { return mChannels.count(id) > 0; }
    CVCALC_CToneSetupChannel* GetToneSetupChannel(const std::string& id) override;
    const CVCALC_CToneSetupChannel* GetToneSetupChannel(const std::string& id) const override;
    CVCALC_CGraySetup& GetGraySetup() override { return mGraySetup; }
    const CVCALC_CGraySetup& GetGraySetup() const override { return mGraySetup; }
    int SetCGATSDesiredValues(const CVCALC_TCGats& layout, int flags, CVCALC_TCGats** desired,
                              std::vector<CVCALC_CInk>& mappedInks) const override;
    int CreateCGATSLayoutAndDesiredFromMeasurement(const char* path, int flags, CVCALC_TCGats** desired,
                                                   CVCALC_TCGats** layout,
                                                   std::vector<CVCALC_CInk>& mappedInks) const override;
    int CreateCGATSLayout(int unused, CVCALC_TCGats** layout) const override;
    int GetDesiredSampleForComposition(const CVCALC_CInk& ink, double tone, CVCALC_CColorSample& sample,
                                       bool adjust, bool useColorManagement) const override;
    int GetDesiredGraySampleForComposition(bool adjust, const CVCALC_CColorComposition& composition,
                                           CVCALC_CColorSample& sample) const override;
    bool GetUserFlag() const override { return mUserFlag; }
    void SetUserFlag(bool flag) override { mUserFlag = flag; }

    // grayInks null: cyan, magenta and yellow. Always 0.
    int CreateDefaultSetup(const ELogic& logic, const std::vector<CVCALC_CInk>& inks,
                           const std::vector<CVCALC_CInk>* grayInks);
    int InitSetup(const ELogic& logic, long long id, const std::string& targetProfileName);
    // 0, or -51 when the ink has a channel already.
    int AddToneSetupChannel(const CVCALC_CInk& ink);
    int RemoveToneSetupChannel(const CVCALC_CInk& ink);
    // 0, -609 for an identifier that is no ink, -611 for the composed channel outside "3C_K".
    int InitToneSetupChannel(const std::string& id, const std::vector<CVCALC_CInk>& grayInks);

    CErrorHandler* GetErrorHandler() const { return mErrorHandler; }
    CVCALC_CGraySetup_i& GetGraySetup_i() { return mGraySetup; }
    const CVCALC_CGraySetup_i& GetGraySetup_i() const { return mGraySetup; }
    CVCALC_CToneSetupChannel_i* GetToneSetupChannel_i(const std::string& id);
    const CVCALC_CToneSetupChannel_i* GetToneSetupChannel_i(const std::string& id) const;

private:
    void copyFrom(const CVCALC_CSetup_i& other);
    // Sets the solid density of the ink's Density or %DotArea channel into sample.
    // failure receives the event of channel values that are not valid.
    bool ApplyChannelSolidDensity(const CVCALC_CInk& ink, const CVCALC_CColorSample& paper,
                                  CVCALC_CColorSample& sample, int* failure) const;
    void reloadTargetProfile();

    CErrorHandler* mErrorHandler;
    std::string mUserName;
    std::string mUserInfo;
    CVCALC_TimeStamp mID{0};
    ELogic mLogic = eLogicNone;
    std::string mTargetProfileName;
    CVCALC_CProfile_i mTargetProfile;
    CVCALC_ToneChannels mChannels;
    CVCALC_CGraySetup_i mGraySetup;
    bool mUserFlag = false;
};

} // namespace CorvaneCalculator
