// Setups: construction and copying, the default setup, tone channels, the target profile, file
// lists, the CGATS operations through the worker and the setup's text.
#include "CVCALC_CSetup_i.h"
#include "Diagnostics.h"

#include <cstdio>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CFileSpecs.h>

#include "CVCALC_CCgats_i.h"

namespace CorvaneCalculator {

namespace {

const char* const kCromOffs = "crom_offs";
const char* const kAddChannel = "CorvaneCalculator::CVCALC_CSetup_i::AddToneSetupChannel";
const char* const kInitChannel = "CorvaneCalculator::CVCALC_CSetup_i::InitToneSetupChannel";

} // namespace

CVCALC_CSetup_i::CVCALC_CSetup_i(CErrorHandler* errorHandler, const std::vector<CVCALC_CInk>& grayInks)
    : mErrorHandler(errorHandler), mTargetProfile(errorHandler), mGraySetup(errorHandler, grayInks)
{
}

CVCALC_CSetup_i::CVCALC_CSetup_i(CErrorHandler* errorHandler, const ELogic& logic, long long id,
                                 const std::vector<CVCALC_CInk>& grayInks)
    : mErrorHandler(errorHandler), mID(id), mLogic(logic), mTargetProfile(errorHandler),
      mGraySetup(errorHandler, grayInks)
{
}

CVCALC_CSetup_i::CVCALC_CSetup_i(const CVCALC_CSetup_i& source, CErrorHandler* errorHandler, long long id)
    : CVCALC_CSetup(source), mErrorHandler(errorHandler), mTargetProfile(source.mTargetProfile),
      mGraySetup(source.mGraySetup)
{
    copyFrom(source);
    mErrorHandler = errorHandler;
    mTargetProfile.mErrorHandler = errorHandler;
    mGraySetup.SetErrorHandler(errorHandler);
    for (auto& channel : mChannels)
        channel.second.SetErrorHandler(errorHandler);
    if (id != 0)
        mID = CVCALC_TimeStamp(id);
}

CVCALC_CSetup_i::CVCALC_CSetup_i(const CVCALC_CSetup_i& other)
    : CVCALC_CSetup(other), mErrorHandler(other.mErrorHandler), mTargetProfile(other.mTargetProfile),
      mGraySetup(other.mGraySetup)
{
    copyFrom(other);
}

CVCALC_CSetup_i& CVCALC_CSetup_i::operator=(const CVCALC_CSetup_i& other)
{
    if (this == &other)
        return *this;
    mErrorHandler = other.mErrorHandler;
    mTargetProfile = other.mTargetProfile;
    mGraySetup = other.mGraySetup;
    copyFrom(other);
    return *this;
}

CVCALC_CSetup_i::~CVCALC_CSetup_i() = default;

void CVCALC_CSetup_i::copyFrom(const CVCALC_CSetup_i& other)
{
    mID = other.mID;
    mUserName = other.mUserName;
    mUserInfo = other.mUserInfo;
    mLogic = other.mLogic;
    mChannels = other.mChannels;
    mTargetProfileName = other.mTargetProfileName;
    mUserFlag = other.mUserFlag;
}

void CVCALC_CSetup_i::GetUserInfo(std::string& userName, std::string& userInfo) const
{
    userName = mUserName;
    userInfo = mUserInfo;
}

void CVCALC_CSetup_i::SetUserInfo(const std::string& userName, const std::string& userInfo)
{
    mUserName = userName;
    mUserInfo = userInfo;
}

std::vector<CVCALC_CInk> CVCALC_CSetup_i::GetInks(bool withOtherInks) const
{
    std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                  CVCALC_CInk::BlackInk()};
    for (const auto& channel : mChannels) {
        const CVCALC_CInk& ink = channel.second.GetInk(0);
        if (ink.isProcessInk() || (ink.isOtherInk() && !withOtherInks))
            continue;
        inks.push_back(ink);
    }
    return inks;
}

// ---- Target profile ----------------------------------------------------------------------------

int CVCALC_CSetup_i::SetTargetProfileName(const std::string& name)
{
    mTargetProfileName = name;
    CVCALC_CColorSample paper;
    std::vector<CVCALC_CColorSample> solids;
    std::vector<CVCALC_ToneRamp> ramps;
    CVCALC_CColorSample cmySolid;
    CVCALC_ProfilePatches grays;
    const int r = mTargetProfile.LoadProfile(name.empty() ? std::string(kCromOffs) : name, GetInks(false), 1, paper,
                                             solids, ramps, cmySolid, grays, nullptr, nullptr, nullptr);
    if (r < 0) {
        // A failed load leaves no event behind; the result tells the caller.
        mErrorHandler->ClearEvent();
    }
    return r;
}

void CVCALC_CSetup_i::reloadTargetProfile()
{
    SetTargetProfileName(mTargetProfileName);
}

int CVCALC_CSetup_i::GetTargetProfileDescription(int /*unused*/, std::string& description) const
{
    description = mTargetProfile.mProfileInfoHtml + "<br/>" + mTargetProfile.mInkInfoHtml + "<br/>" +
                  mTargetProfile.mLoaderReportHtml;
    return mErrorHandler->GetEventNr();
}

// ---- File lists ----------------------------------------------------------------------------------

int CVCALC_CSetup_i::GetListOfToneTargetCurves(std::vector<std::string>& names, std::string& folder,
                                               std::string& extension) const
{
    const int r = CVCALC_CFileSpecs::GetInstance()->GetListOfToneTargetCurves(names, folder, extension);
    if (r != 0) {
        brimtalDiagnostic(mErrorHandler, "Error in %s: Error %d in kFileSpecs.GetListOfToneTargetCurves()\n",
                          "CorvaneCalculator::CVCALC_CSetup_i::GetListOfToneTargetCurves", r);
        return r;
    }
    return 0;
}

int CVCALC_CSetup_i::GetListOfGrayTargets(std::vector<std::string>& names, std::string& folder,
                                          std::string& extension) const
{
    const int r = CVCALC_CFileSpecs::GetInstance()->GetListOfGrayTargets(names, folder, extension);
    if (r != 0) {
        brimtalDiagnostic(mErrorHandler, "Error in %s: Error %d in kFileSpecs.GetListOfGrayTargets()\n",
                          "CorvaneCalculator::CVCALC_CSetup_i::GetListOfGrayTargets", r);
        return r;
    }
    return 0;
}

int CVCALC_CSetup_i::GetListOfTargetProfiles(std::vector<std::string>& names, std::string& folder,
                                             std::string& extension) const
{
    const int r = CVCALC_CFileSpecs::GetInstance()->GetListOfCharsetTargets(names, folder, extension);
    if (r != 0) {
        brimtalDiagnostic(mErrorHandler, "Error in %s: Error %d in kFileSpecs.GetListOfCharsetTargets()\n",
                          "CorvaneCalculator::CVCALC_CSetup_i::GetListOfTargetProfiles", r);
        return r;
    }
    std::vector<std::string> processes;
    CVCALC_CProfile_i::GetListOfProfiles(processes);
    names.insert(names.end(), processes.begin(), processes.end());
    folder.clear();
    extension.clear();
    return 0;
}

// ---- Tone channels -------------------------------------------------------------------------------

std::vector<std::string> CVCALC_CSetup_i::GetToneSetupChannelIDs() const
{
    std::vector<std::string> ids;
    for (const auto& channel : mChannels)
        ids.push_back(channel.first);
    return ids;
}

CVCALC_CToneSetupChannel* CVCALC_CSetup_i::GetToneSetupChannel(const std::string& id)
{
    return GetToneSetupChannel_i(id);
}

const CVCALC_CToneSetupChannel* CVCALC_CSetup_i::GetToneSetupChannel(const std::string& id) const
{
    return GetToneSetupChannel_i(id);
}

CVCALC_CToneSetupChannel_i* CVCALC_CSetup_i::GetToneSetupChannel_i(const std::string& id)
{
    auto found = mChannels.find(id);
    return found == mChannels.end() ? nullptr : &found->second;
}

const CVCALC_CToneSetupChannel_i* CVCALC_CSetup_i::GetToneSetupChannel_i(const std::string& id) const
{
    auto found = mChannels.find(id);
    return found == mChannels.end() ? nullptr : &found->second;
}

int CVCALC_CSetup_i::CreateDefaultSetup(const ELogic& logic, const std::vector<CVCALC_CInk>& inks,
                                        const std::vector<CVCALC_CInk>* grayInks)
{
    mLogic = logic;
    mChannels.clear();
    mUserName.clear();
    mUserInfo.clear();
    if (logic == eLogicNone)
        return 0;
    SetTargetProfileName(std::string());
    mGraySetup.InitGraySetupToGracolDefaults(grayInks, 2, 3);
    const std::vector<CVCALC_CInk> gray = mGraySetup.GetGrayInks();
    const auto addSingle = [this](const CVCALC_CInk& ink) {
        CVCALC_CToneSetupChannel_i channel(mErrorHandler, ink, nullptr);
        channel.InitDefaultPatches(3, 3);
        mChannels.emplace(ink.GetID(), channel);
    };
    if (logic != eLogic3C_K) {
        for (const CVCALC_CInk& ink : inks)
            addSingle(ink);
        return 0;
    }
    CVCALC_CToneSetupChannel_i composed(mErrorHandler, kComposedChannelCMY, gray);
    composed.InitDefaultPatches(3, 3);
    mChannels.emplace(kComposedChannelCMY, composed);
    for (const CVCALC_CInk& ink : inks)
        if (mGraySetup.GetGrayInkProfileIndex(ink) < 0)
            addSingle(ink);
    return 0;
}

int CVCALC_CSetup_i::InitSetup(const ELogic& logic, long long id, const std::string& targetProfileName)
{
    mID = CVCALC_TimeStamp(id);
    mLogic = logic;
    mUserName.clear();
    mUserInfo.clear();
    mChannels.clear();
    mTargetProfileName = targetProfileName;
    mTargetProfile.Reset(nullptr);
    return 0;
}

int CVCALC_CSetup_i::AddToneSetupChannel(const CVCALC_CInk& ink)
{
    if (HasToneSetupChannel(ink.GetID())) {
        brimtalDiagnostic(mErrorHandler, "%s: A channel with ink %s already exists.\n", kAddChannel,
                          ink.toString().c_str());
        return -51;
    }
    const CVCALC_CToneSetupChannel_i* templateChannel = nullptr;
    for (const auto& channel : mChannels) {
        if (!channel.second.GetInk(0).isProcessInk())
            templateChannel = &channel.second;
        else if (!templateChannel && !channel.second.IsComposedChannel())
            templateChannel = &channel.second;
    }
    CVCALC_CToneSetupChannel_i channel(mErrorHandler, ink, templateChannel);
    mChannels.emplace(ink.GetID(), channel);
    reloadTargetProfile();
    return 0;
}

int CVCALC_CSetup_i::RemoveToneSetupChannel(const CVCALC_CInk& ink)
{
    mChannels.erase(ink.GetID());
    reloadTargetProfile();
    return 0;
}

int CVCALC_CSetup_i::InitToneSetupChannel(const std::string& id, const std::vector<CVCALC_CInk>& grayInks)
{
    if (id != kComposedChannelCMY) {
        CVCALC_CInk ink;
        if (ink.SetInkFromID(id) != 0) {
            brimtalDiagnostic(mErrorHandler, "%s: Channel name %s is invalid.\n", kInitChannel, id.c_str());
            return -609;
        }
        mChannels.emplace(id, CVCALC_CToneSetupChannel_i(mErrorHandler, ink, nullptr));
        return 0;
    }
    if (mLogic != eLogic3C_K) {
        brimtalDiagnostic(mErrorHandler, "%s: Composed channel [%s] must have 3C+K logic.\n", kInitChannel,
                          id.c_str());
        return -611;
    }
    mChannels.emplace(id, CVCALC_CToneSetupChannel_i(mErrorHandler, id, grayInks));
    return 0;
}

// ---- CGATS operations through a worker made for the one call ----------------------------------

int CVCALC_CSetup_i::SetCGATSDesiredValues(const CVCALC_TCGats& layout, int flags, CVCALC_TCGats** desired,
                                           std::vector<CVCALC_CInk>& mappedInks) const
{
    CVCALC_CCgats_i worker(mErrorHandler);
    return worker.setCGATSDesiredValues(this, layout, flags, desired, mappedInks);
}

int CVCALC_CSetup_i::CreateCGATSLayoutAndDesiredFromMeasurement(const char* path, int flags,
                                                                CVCALC_TCGats** desired, CVCALC_TCGats** layout,
                                                                std::vector<CVCALC_CInk>& mappedInks) const
{
    CVCALC_CCgats_i worker(mErrorHandler);
    return worker.createCGATSLayoutAndDesiredFromMeasurement(this, std::string(path ? path : ""), flags, desired,
                                                             layout, mappedInks);
}

int CVCALC_CSetup_i::CreateCGATSLayout(int unused, CVCALC_TCGats** layout) const
{
    CVCALC_CCgats_i worker(mErrorHandler);
    return worker.createCGATSLayout(this, unused, layout);
}

// ---- Text ------------------------------------------------------------------------------------------

std::string CVCALC_CSetup_i::toString(int level, const char* /*title*/) const
{
    if (level <= 0)
        return std::string();
    std::string text;
    if (level >= 3) {
        text += "<p>";
        CErrorHandler::AppendFormat(text, "Setup ID: %s<br/>\n", GetDateTimeFromTID(mID, true).c_str());
        const char* logic = mLogic >= 0 && mLogic <= eLogic3C_K ? kLogicNames[mLogic] : "";
        CErrorHandler::AppendFormat(text, "Logic: %s<br/>\n", logic);
        CErrorHandler::AppendFormat(text, "User: %s<br/>\n", mUserName.c_str());
        CErrorHandler::AppendFormat(text, "Description: %s\n", mUserInfo.c_str());
        text += "</p>\n";
    }
    text += "<br/>";
    if (level >= 3) {
        text += "<p>Desired Printing Condition : \n";
        text += mTargetProfile.mProfileInfoHtml;
        text += mTargetProfile.mInkInfoHtml;
        text += "</p>";
    }
    if (level >= 10) {
        text += "\n<h3>Tone Targets</h3>\n<ul>\n";
        for (const auto& channel : mChannels)
            CErrorHandler::AppendFormat(text, "<li>%s</li>\n", channel.second.toString(level, "Channel").c_str());
        text += "</ul>\n\n<h3>Gray Balance Target</h3>\n";
        text += mGraySetup.mGrayTarget.toString(level, "Gray Target:");
    }
    return text;
}

} // namespace CorvaneCalculator
