// One setup version of a curve set: its inks grouped into tone channels, the tone and gray
// balance targets, the print profile of the desired printing condition and who made it; chart
// layouts and desired-value files are built from it. An abstract interface; the curve set and
// its history own the implementations.
#pragma once

#include <string>
#include <vector>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CGraySetup.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CToneSetupChannel.h>
#include <Brimtal/CVCALC_Constants.h>
#include <Brimtal/CVCALC_Utilities.h>

namespace CorvaneCalculator {

class CVCALC_CProfile_i;
class CVCALC_TCGats;

class BRIMTAL_EXPORT CVCALC_CSetup {
public:
    CVCALC_CSetup();
    CVCALC_CSetup(const CVCALC_CSetup& other);
    // Copies nothing: the interface has no data.
    CVCALC_CSetup& operator=(const CVCALC_CSetup& other);

    virtual CVCALC_TimeStamp GetID() const = 0;
    virtual void GetUserInfo(std::string& userName, std::string& userInfo) const = 0;
    virtual void SetUserInfo(const std::string& userName, const std::string& userInfo) = 0;
    virtual std::string toString(int level, const char* title) const = 0;
    // Cyan, magenta, yellow, black, then the other inks of the channels in channel order; the
    // other-inks pseudo-ink only when withOtherInks is set.
    virtual std::vector<CVCALC_CInk> GetInks(bool withOtherInks) const = 0;
    virtual ELogic GetLogic() const = 0;
    // Stores the name (empty: the default print process) and reloads the target profile.
    virtual int SetTargetProfileName(const std::string& name) = 0;
    virtual bool IsTargetProfileNameEmpty() const = 0;
    virtual const char* GetTargetProfileName() const = 0;
    virtual int GetTargetProfileDescription(int unused, std::string& description) const = 0;
    virtual const CVCALC_CProfile_i& GetTargetProfile() const = 0;
    virtual int GetListOfToneTargetCurves(std::vector<std::string>& names, std::string& folder,
                                          std::string& extension) const = 0;
    virtual int GetListOfGrayTargets(std::vector<std::string>& names, std::string& folder,
                                     std::string& extension) const = 0;
    virtual int GetListOfTargetProfiles(std::vector<std::string>& names, std::string& folder,
                                        std::string& extension) const = 0;
    virtual std::vector<std::string> GetToneSetupChannelIDs() const = 0;
    virtual bool HasToneSetupChannel(const std::string& id) const = 0;
    // Null when the setup has no channel of that identifier.
    virtual CVCALC_CToneSetupChannel* GetToneSetupChannel(const std::string& id) = 0;
    virtual const CVCALC_CToneSetupChannel* GetToneSetupChannel(const std::string& id) const = 0;
    virtual CVCALC_CGraySetup& GetGraySetup() = 0;
    virtual const CVCALC_CGraySetup& GetGraySetup() const = 0;
    // The "_Desired" file of a layout: bit 0 of flags takes the profile sample wherever it has
    // one, bit 1 for patches of no recognised kind. The caller owns *desired.
    virtual int SetCGATSDesiredValues(const CVCALC_TCGats& layout, int flags, CVCALC_TCGats** desired,
                                      std::vector<CVCALC_CInk>& mappedInks) const = 0;
    // A measured file as the layout and its desired-value file; the caller owns both.
    virtual int CreateCGATSLayoutAndDesiredFromMeasurement(const char* path, int flags, CVCALC_TCGats** desired,
                                                           CVCALC_TCGats** layout,
                                                           std::vector<CVCALC_CInk>& mappedInks) const = 0;
    // The chart layout of the setup's desired values; the caller owns *layout.
    virtual int CreateCGATSLayout(int unused, CVCALC_TCGats** layout) const = 0;
    virtual int GetDesiredSampleForComposition(const CVCALC_CInk& ink, double tone, CVCALC_CColorSample& sample,
                                               bool adjust, bool useColorManagement) const = 0;
    virtual int GetDesiredGraySampleForComposition(bool adjust, const CVCALC_CColorComposition& composition,
                                                   CVCALC_CColorSample& sample) const = 0;
    virtual bool GetUserFlag() const = 0;
    virtual void SetUserFlag(bool flag) = 0;

protected:
    // Setups are owned by their curve set and its history.
    virtual ~CVCALC_CSetup();
};

} // namespace CorvaneCalculator
