// A history record: its fields, copies, comparisons and HTML text.
#include "CVCALC_CHistory_element_i.h"

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_Constants.h>

namespace CorvaneCalculator {

namespace {
const CVCALC_TimeStamp kNoID(-1);
}

CVCALC_CHistory_element_i::CVCALC_CHistory_element_i(CErrorHandler& errorHandler)
    : mErrorHandler(errorHandler), mID(kNoID), mActionType(eCurveChanges), mStrategy(&errorHandler),
      mSetupID(kNoID), mMeasurementID(kNoID), mCompleted(false), mNewRecord(false)
{
    mCalcOptions.SetDefaults();
}

CVCALC_CHistory_element_i::CVCALC_CHistory_element_i(const CVCALC_CHistory_element_i& other)
    : CVCALC_CHistory_element(other), mErrorHandler(other.mErrorHandler), mID(other.mID),
      mActionType(other.mActionType), mStrategy(other.mStrategy), mSetupID(other.mSetupID),
      mMeasurementID(other.mMeasurementID), mCompleted(other.mCompleted), mCalcOptions(other.mCalcOptions),
      mUserName(other.mUserName), mUserInfo(other.mUserInfo), mNewRecord(other.mNewRecord)
{
}

CVCALC_CHistory_element_i& CVCALC_CHistory_element_i::operator=(const CVCALC_CHistory_element_i& other)
{
    if (this != &other) {
        Assign(other);
        mNewRecord = other.mNewRecord;
    }
    return *this;
}

CVCALC_CHistory_element_i::~CVCALC_CHistory_element_i() = default;

CVCALC_CHistory_element* CVCALC_CHistory_element_i::Clone() const
{
    return new CVCALC_CHistory_element_i(*this);
}

void CVCALC_CHistory_element_i::Release()
{
    delete this;
}

bool CVCALC_CHistory_element_i::IsSameRecord(const CVCALC_CHistory_element& other) const
{
    return mID == other.GetID();
}

bool CVCALC_CHistory_element_i::IsOlderThan(const CVCALC_CHistory_element& other) const
{
    return mID < other.GetID();
}

void CVCALC_CHistory_element_i::GetUserInfo(std::string& userName, std::string& userInfo) const
{
    userName = mUserName;
    userInfo = mUserInfo;
}

void CVCALC_CHistory_element_i::SetUserInfo(const std::string& userName, const std::string& userInfo)
{
    mUserName = userName;
    mUserInfo = userInfo;
}

void CVCALC_CHistory_element_i::Reset()
{
    mID = kNoID;
    mActionType = eCurveChanges;
    mStrategy.SetAllCVCurvesLinear();
    mSetupID = kNoID;
    mMeasurementID = kNoID;
    mCompleted = false;
    mCalcOptions.SetDefaults();
    mUserName.clear();
    mUserInfo.clear();
    mNewRecord = false;
}

void CVCALC_CHistory_element_i::Assign(const CVCALC_CHistory_element& other)
{
    if (this == &other)
        return;
    mID = other.GetID();
    mActionType = other.GetActionType();
    mSetupID = other.GetSetupID();
    mMeasurementID = other.GetMeasurementID();
    mStrategy = other.GetCorvaneStrategy();
    mCompleted = other.IsCompleted();
    mCalcOptions = other.GetCalcOptions();
    other.GetUserInfo(mUserName, mUserInfo);
}

bool CVCALC_CHistory_element_i::IsEqual(const CVCALC_CHistory_element& other) const
{
    return mID == other.GetID() && mActionType == other.GetActionType() && mSetupID == other.GetSetupID() &&
           mMeasurementID == other.GetMeasurementID() && mStrategy == other.GetCorvaneStrategy() &&
           mCompleted == other.IsCompleted() && mCalcOptions == other.GetCalcOptions();
}

const char* CVCALC_CHistory_element_i::ActionTypeName(int type)
{
    return type >= 0 && type < 3 ? kHistoryActionTypeNames[type] : "";
}

std::string CVCALC_CHistory_element_i::toString(int level, const char* title) const
{
    std::string text;
    if (level <= 0)
        return text;
    CErrorHandler::Format(text, "<u><b>%s</b></u><br/>\n", title ? title : "");
    CErrorHandler::AppendFormat(text, "Date: %s<br/>", GetDateTimeFromTID(mID, false).c_str());
    CErrorHandler::AppendFormat(text, "Record ID: %lld<br/>", static_cast<long long>(mID.count()));
    CErrorHandler::AppendFormat(text, "UserName: %s<br/>", mUserName.c_str());
    CErrorHandler::AppendFormat(text, "UserInfo: %s<br/>", mUserInfo.c_str());
    CErrorHandler::AppendFormat(text, "Action Type: %s<br/>", ActionTypeName(mActionType));
    CErrorHandler::AppendFormat(text, "Setup ID: %lld<br/>", static_cast<long long>(mSetupID.count()));
    CErrorHandler::AppendFormat(text, "Measurement ID: %lld<br/>", static_cast<long long>(mMeasurementID.count()));
    CErrorHandler::AppendFormat(text, "Is Completed: %d<br/>", mCompleted ? 1 : 0);
    text += mStrategy.toString(level, "Corvane strategy for record:", nullptr);
    text += "<br/>";
    return text;
}

} // namespace CorvaneCalculator
