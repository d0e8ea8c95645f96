// The measurement: construction and binding to a setup, strategies, tone channel values,
// gray balance values and the calculation.
#include "CVCALC_CMeasurement_i.h"

#include <Brimtal/CErrorHandler.h>

#include "CVCALC_CSetup_i.h"
#include "CVCALC_StoredForm.h"
#include "Diagnostics.h"

namespace CorvaneCalculator {

namespace {

const char* const kClass = "CorvaneCalculator::CVCALC_CMeasurement_i::";

std::string measurementFunction(const char* operation)
{
    return std::string(kClass) + operation;
}

CVCALC_CGraySetup* graySetupOf(CVCALC_CSetup* setup)
{
    return setup ? &setup->GetGraySetup() : nullptr;
}

} // namespace

CVCALC_CMeasurement_i::CVCALC_CMeasurement_i(CErrorHandler* errorHandler, CVCALC_TimeStamp id, EMeasurementType type,
                                             const CVCALC_CCorvaneStrategy& strategy, CVCALC_CSetup* setup,
                                             const CVCALC_CCVCalcOptions& options)
    : mErrorHandler(errorHandler), mUsedStrategy(strategy), mAdjustmentStrategy(strategy),
      mGrayMeasurement(errorHandler, nullptr, type), mCalculator(errorHandler)
{
    // Binding and the first calculation (which only stores the options, as nothing is measured
    // yet) record what they meet about the still empty values; all of it is taken back, so that
    // the caller's pending event, or its having none, is as before.
    const CErrorHandler before(*mErrorHandler);
    mErrorHandler->SetLogging(false);
    InitMeasurement(id, type, strategy, setup);
    mCalculator.CalculateCorvaneCurves(this, options);
    *mErrorHandler = before;
}

CVCALC_CMeasurement_i::CVCALC_CMeasurement_i(const CVCALC_CMeasurement_i& source, CErrorHandler* errorHandler,
                                             CVCALC_TimeStamp id)
    : CVCALC_CMeasurement(), mErrorHandler(errorHandler), mUsedStrategy(source.mUsedStrategy),
      mAdjustmentStrategy(source.mUsedStrategy), mGrayMeasurement(errorHandler, nullptr, source.mMeasurementType),
      mCalculator(errorHandler)
{
    *this = source;
    if (id.count() != 0)
        mID = id;
}

CVCALC_CMeasurement_i& CVCALC_CMeasurement_i::operator=(const CVCALC_CMeasurement_i& other)
{
    if (this == &other)
        return *this;
    mID = other.mID;
    mSetup = other.mSetup;
    mMeasurementType = other.mMeasurementType;
    mUserName = other.mUserName;
    mUserInfo = other.mUserInfo;
    mUsedStrategy = other.mUsedStrategy;
    mAdjustmentStrategy = other.mAdjustmentStrategy;
    mToneChannelMeasurements = other.mToneChannelMeasurements;
    for (auto& entry : mToneChannelMeasurements)
        entry.second.SetErrorHandler(mErrorHandler);
    mGrayMeasurement = other.mGrayMeasurement;
    mGrayMeasurement.SetErrorHandler(mErrorHandler);
    mCalculator = other.mCalculator;
    mCalculator.mErrorHandler = mErrorHandler;
    // The copy's calculator reports on the copy, not on the source.
    if (mCalculator.mMeasurement == &other)
        mCalculator.mMeasurement = this;
    mInkSolidsMeasurements = other.mInkSolidsMeasurements;
    mRecalculate = other.mRecalculate;
    mRecalculateOptions = other.mRecalculateOptions;
    return *this;
}

CVCALC_CMeasurement_i::~CVCALC_CMeasurement_i() = default;

CVCALC_CSetup* CVCALC_CMeasurement_i::GetSetup() const
{
    return mSetup;
}

int CVCALC_CMeasurement_i::InitMeasurement(CVCALC_TimeStamp id, EMeasurementType type,
                                           const CVCALC_CCorvaneStrategy& strategy, CVCALC_CSetup* setup)
{
    mID = id;
    mMeasurementType = type;
    mUsedStrategy = strategy;
    mAdjustmentStrategy = strategy;
    mUserName.clear();
    mUserInfo.clear();
    mSetup = static_cast<CVCALC_CSetup_i*>(setup);
    mGrayMeasurement = CVCALC_CGrayMeasurement_i(mErrorHandler, graySetupOf(setup), type);
    if (mSetup)
        for (const std::string& channelID : mSetup->GetToneSetupChannelIDs())
            mToneChannelMeasurements.emplace(
                channelID,
                CVCALC_CToneChannelMeasurement_i(mErrorHandler, mSetup->GetToneSetupChannel(channelID), type));
    return 0;
}

int CVCALC_CMeasurement_i::ReconnectSetup(CVCALC_CSetup* setup)
{
    const std::string function = measurementFunction("ReconnectSetup");
    if (!setup) {
        brimtalDiagnostic(mErrorHandler, "%s: Cannot reconnect measurement (setup empty)\n",
                          function.c_str());
        return -512;
    }
    mSetup = static_cast<CVCALC_CSetup_i*>(setup);
    int r = mGrayMeasurement.ReconnectSetup(&mSetup->GetGraySetup_i());
    if (r != 0) {
        brimtalDiagnostic(mErrorHandler, "%s: Error in mGrayMeasurement.ReconnectSetup()\n",
                          function.c_str());
        return r;
    }
    for (auto& entry : mToneChannelMeasurements) {
        r = entry.second.ReconnectSetup(mSetup->GetToneSetupChannel(entry.first));
        if (r != 0) {
            brimtalDiagnostic(mErrorHandler, "%s: Error in itt_tc->second.ReconnectSetup()\n",
                              function.c_str());
            return r;
        }
    }
    return 0;
}

void CVCALC_CMeasurement_i::GetUserInfo(std::string& userName, std::string& userInfo) const
{
    userName = mUserName;
    userInfo = mUserInfo;
}

void CVCALC_CMeasurement_i::SetUserInfo(const std::string& userName, const std::string& userInfo)
{
    mUserName = userName;
    mUserInfo = userInfo;
}

int CVCALC_CMeasurement_i::ChangeUsedCorvaneStrategy(const CVCALC_CCorvaneStrategy& strategy)
{
    if (!mUsedStrategy.HasSameInkNodes(strategy.GetInks(), nullptr, nullptr)) {
        brimtalDiagnostic(
            mErrorHandler,
            "%s: Used Corvane Strategy cannot be changed: different ink nodes in new strategy.\n",
            measurementFunction("ChangeUsedCorvaneStrategy").c_str());
        return -503;
    }
    mUsedStrategy = strategy;
    mAdjustmentStrategy = strategy;
    return 0;
}

int CVCALC_CMeasurement_i::ChangeAdjustmentCorvaneStrategy(const CVCALC_CCorvaneStrategy& strategy)
{
    if (!mAdjustmentStrategy.HasSameInkNodes(strategy.GetInks(), nullptr, nullptr)) {
        brimtalDiagnostic(
            mErrorHandler,
            "%s: Adjustment Corvane Strategy cannot be changed: different ink nodes in new strategy.\n",
            measurementFunction("ChangeAdjustmentCorvaneStrategy").c_str());
        return -503;
    }
    mAdjustmentStrategy = strategy;
    return 0;
}

bool CVCALC_CMeasurement_i::IsMaximumAdjusted(const CVCALC_CInk& ink) const
{
    return mUsedStrategy.GetCorvaneCurve(ink).GetCVMaximum() != mAdjustmentStrategy.GetCorvaneCurve(ink).GetCVMaximum();
}

// ---- Tone channels

const CVCALC_CToneChannelMeasurement_i* CVCALC_CMeasurement_i::GetToneChannelMeasurement(
    const std::string& channelID) const
{
    const auto found = mToneChannelMeasurements.find(channelID);
    return found == mToneChannelMeasurements.end() ? nullptr : &found->second;
}

CVCALC_CToneChannelMeasurement_i* CVCALC_CMeasurement_i::GetToneChannelMeasurement(const std::string& channelID)
{
    const auto found = mToneChannelMeasurements.find(channelID);
    return found == mToneChannelMeasurements.end() ? nullptr : &found->second;
}

const CVCALC_CToneChannelMeasurement_i* CVCALC_CMeasurement_i::toneChannel(const char* function,
                                                                          const std::string& channelID,
                                                                          int& code) const
{
    code = 0;
    if (!mSetup || !mSetup->HasToneSetupChannel(channelID)) {
        brimtalDiagnostic(mErrorHandler, "%s: Channel %s not setup.\n", measurementFunction(function).c_str(),
                          channelID.c_str());
        code = -203;
        return nullptr;
    }
    const CVCALC_CToneChannelMeasurement_i* tone = GetToneChannelMeasurement(channelID);
    if (!tone) {
        brimtalDiagnostic(mErrorHandler, "%s: Channel %s does not exist.\n",
                          measurementFunction(function).c_str(), channelID.c_str());
        code = -203;
    }
    return tone;
}

int CVCALC_CMeasurement_i::GetNumTonePatches(const std::string& channelID) const
{
    if (!mSetup || !mSetup->HasToneSetupChannel(channelID)) {
        brimtalDiagnostic(mErrorHandler, "%s: Channel %s not setup.\n",
                          measurementFunction("GetNumTonePatches").c_str(), channelID.c_str());
        return -203;
    }
    return mSetup->GetToneSetupChannel(channelID)->GetNumTonePatches(mMeasurementType);
}

void CVCALC_CMeasurement_i::desiredRange(const CVCALC_CToneChannelMeasurement_i& tone, double& paper,
                                         double& maximum) const
{
    paper = tone.GetPaperValue();
    maximum = tone.GetMaximumValue();
    const CVCALC_CToneSetupChannel_i* channel = tone.GetSetupChannel();
    if (!channel || channel->GetInks().empty() || !IsMaximumAdjusted(channel->GetInk(0)))
        maximum = tone.GetSolidValue();
}

int CVCALC_CMeasurement_i::GetToneDesiredValues(const std::string& channelID,
                                                std::vector<SarnithPoint>& records) const
{
    int code = 0;
    const CVCALC_CToneChannelMeasurement_i* tone = toneChannel("GetToneDesiredValues", channelID, code);
    if (!tone)
        return code;
    double paper = 0.0;
    double maximum = 0.0;
    desiredRange(*tone, paper, maximum);
    records.insert(records.end(), tone->GetRecords().begin(), tone->GetRecords().end());
    const int r = mSetup->GetToneSetupChannel(channelID)->GetToneDesiredValues(mMeasurementType, 0.0,
                                                                               maximum - paper, records);
    if (r != 0) {
        brimtalDiagnostic(mErrorHandler, "%s: Error %d in mSetup->GetToneSetupChannel()\n",
                          measurementFunction("GetToneDesiredValues").c_str(), r);
        return r;
    }
    return 0;
}

int CVCALC_CMeasurement_i::GetToneDesiredValue(const std::string& channelID, double tone, SarnithPoint& record) const
{
    int code = 0;
    const CVCALC_CToneChannelMeasurement_i* measured = toneChannel("GetToneDesiredValue", channelID, code);
    if (!measured)
        return code;
    double paper = 0.0;
    double maximum = 0.0;
    desiredRange(*measured, paper, maximum);
    double value = 0.0;
    const int r = mSetup->GetToneSetupChannel(channelID)->GetToneDesiredValue(tone, 0.0, maximum - paper, value);
    if (r != 0) {
        brimtalDiagnostic(mErrorHandler, "%s: Error %d in mSetup->GetToneDesiredValue()\n",
                          measurementFunction("GetToneDesiredValue").c_str(), r);
        return r;
    }
    record = SarnithPoint(tone, value, 0.0);
    return 0;
}

int CVCALC_CMeasurement_i::GetToneMeasurements(const std::string& channelID, double& paper, double& solid,
                                               double& maximum, double& maximumTone,
                                               CVCALC_ToneRecords& records) const
{
    int code = 0;
    const CVCALC_CToneChannelMeasurement_i* tone = toneChannel("GetToneMeasurements", channelID, code);
    if (!tone)
        return code;
    paper = tone->GetPaperValue();
    solid = tone->GetSolidValue();
    maximum = tone->GetMaximumValue();
    maximumTone = tone->GetMaximumTone();
    const int r = tone->GetMeasuredValues(records);
    if (r != 0) {
        brimtalDiagnostic(mErrorHandler, "%s: Error %d in theTMC(%s).GetMeasuredValues()\n",
                          measurementFunction("GetToneMeasurements").c_str(), r, channelID.c_str());
        return r;
    }
    return 0;
}

int CVCALC_CMeasurement_i::SetToneMeasuredPaperAndSolidValue(const std::string& channelID, double paper,
                                                             double solid, double maximum, double maximumTone)
{
    int code = 0;
    if (!toneChannel("SetToneMeasuredPaperAndSolidValue", channelID, code))
        return code;
    // The values as the curve-set document keeps them, so that a reloaded measurement
    // calculates as this one does.
    return GetToneChannelMeasurement(channelID)->SetMeasuredPaperAndSolid(
        StoredValue(paper), StoredValue(solid), StoredValue(maximum), StoredValue(maximumTone));
}

int CVCALC_CMeasurement_i::SetToneMeasuredValues(const std::string& channelID,
                                                 const std::vector<SarnithPoint>& records)
{
    int code = 0;
    if (!toneChannel("SetToneMeasuredValues", channelID, code))
        return code;
    return GetToneChannelMeasurement(channelID)->SetMeasuredValues(StoredRecords(records));
}

int CVCALC_CMeasurement_i::FirstRefusedToneRecord(const std::string& channelID,
                                                  const std::vector<SarnithPoint>& records,
                                                  CVCALC_CToneChannelMeasurement_i::ERecordPart& part,
                                                  double& top) const
{
    const CVCALC_CToneChannelMeasurement_i* tone = GetToneChannelMeasurement(channelID);
    if (!tone)
        return -1;
    const std::vector<SarnithPoint> stored = StoredRecords(records);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        part = tone->RefusedPart(stored[i], &top);
        if (part != CVCALC_CToneChannelMeasurement_i::kRecordTaken)
            return static_cast<int>(i);
    }
    return -1;
}

bool CVCALC_CMeasurement_i::HasToneChannelMeasurement(const std::string& channelID) const
{
    const CVCALC_CToneChannelMeasurement_i* tone = GetToneChannelMeasurement(channelID);
    return tone && tone->IsComplete();
}

const CVCALC_ToneSamples* CVCALC_CMeasurement_i::GetInkToneMeasurements(const CVCALC_CInk& ink) const
{
    const auto found = mInkToneMeasurements.find(ink);
    return found == mInkToneMeasurements.end() ? nullptr : &found->second;
}

int CVCALC_CMeasurement_i::SetInkSolidsMeasurements(CVCALC_InkSamples samples)
{
    for (auto& entry : samples)
        entry.second = StoredSample(entry.second, EStoredSample::InkSolid);
    mInkSolidsMeasurements = std::move(samples);
    return 0;
}

// ---- Calculation

int CVCALC_CMeasurement_i::CalculateCorvaneCurves(const CVCALC_CCVCalcOptions& options)
{
    return mCalculator.CalculateCorvaneCurves(this, options);
}

int CVCALC_CMeasurement_i::CalculateCorvaneCurves(const CVCALC_CCVCalcOptions& options, const std::string& name,
                                                  bool save, bool overwrite, std::vector<std::string>& files)
{
    const std::string function = measurementFunction("CalculateCorvaneCurves");
    files.clear();
    CVCALC_CCalculatedCurves& curves = mCalculator.GetCalculatedCurves();
    const std::vector<CVCALC_CInk> inks = mSetup ? mSetup->GetInks(false) : std::vector<CVCALC_CInk>();
    const int opened = curves.Init(save, overwrite, name, inks);
    if (opened != 0)
        return mErrorHandler->SetFormattedEvent(function.c_str(), opened, CErrorHandler::eError,
                                                "Invalid name for the calculated curves: %s", name.c_str());
    const int r = mCalculator.CalculateCorvaneCurves(this, options);
    if (r != 0)
        return r;
    std::vector<std::string> scratch;
    const int stored = curves.GetCurves(files, scratch);
    if (stored != 0)
        return mErrorHandler->SetFormattedEvent(function.c_str(), stored, CErrorHandler::eError,
                                                "Calculated curves could not be stored (error %d)", stored);
    curves.SetCalculated(false);
    return 0;
}

void CVCALC_CMeasurement_i::RecalculateWhenAsked(const CVCALC_CCVCalcOptions& options)
{
    mRecalculate = true;
    mRecalculateOptions = options;
}

void CVCALC_CMeasurement_i::recalculateIfAsked() const
{
    if (!mRecalculate)
        return;
    // The stored values are the same; only the derived results are built again.
    auto* self = const_cast<CVCALC_CMeasurement_i*>(this);
    self->mRecalculate = false;
    const CErrorHandler before(*mErrorHandler);
    mErrorHandler->SetLogging(false);
    self->mCalculator.CalculateCorvaneCurves(self, mRecalculateOptions);
    *mErrorHandler = before;
}

CVCALC_CCorvaneStrategy CVCALC_CMeasurement_i::GetCalculatedCorvaneStrategy() const
{
    recalculateIfAsked();
    return mCalculator.GetCalculatedCorvaneStrategy();
}

int CVCALC_CMeasurement_i::GetCalculatedResults(std::vector<CVCALC_CCVCalcResults>& results)
{
    recalculateIfAsked();
    return mCalculator.GetCalculatedResults(results);
}

CVCALC_CCVCalcResults CVCALC_CMeasurement_i::GetCalculatedResult(const CVCALC_CInk& ink) const
{
    recalculateIfAsked();
    return mCalculator.GetCalculatedResult(ink);
}

std::string CVCALC_CMeasurement_i::GetMeasurementReport(int /*level*/) const
{
    return toString(2, "Measurement Report");
}

} // namespace CorvaneCalculator
