// The one implementation of a history record.
#pragma once

#include <string>

#include <Brimtal/CVCALC_CHistory_element.h>

namespace CorvaneCalculator {

class CErrorHandler;

class CVCALC_CHistory_element_i : public CVCALC_CHistory_element {
public:
    // Action types, indexed like kHistoryActionTypeNames.
    enum EActionType { eCurveChanges = 0, eSetup = 1, eMeasurement = 2 };

    explicit CVCALC_CHistory_element_i(CErrorHandler& errorHandler);
    CVCALC_CHistory_element_i(const CVCALC_CHistory_element_i& other);
    CVCALC_CHistory_element_i& operator=(const CVCALC_CHistory_element_i& other);
    ~CVCALC_CHistory_element_i() override;

    CVCALC_CHistory_element* Clone() const override;
    void Release() override;
    bool IsSameRecord(const CVCALC_CHistory_element& other) const override;
    bool IsOlderThan(const CVCALC_CHistory_element& other) const override;
    CVCALC_TimeStamp GetID() const override { return mID; }
    int GetActionType() const override { return mActionType; }
    const CVCALC_CCorvaneStrategy& GetCorvaneStrategy() const override { return mStrategy; }
    CVCALC_TimeStamp GetSetupID() const override { return mSetupID; }
    CVCALC_TimeStamp GetMeasurementID() const override { return mMeasurementID; }
    bool IsCompleted() const override { return mCompleted; }
    const CVCALC_CCVCalcOptions& GetCalcOptions() const override { return mCalcOptions; }
    void GetUserInfo(std::string& userName, std::string& userInfo) const override;
    bool IsNewRecord() const override { return mNewRecord; }
    std::string toString(int level, const char* title) const override;

    // A new record again, except that the strategy keeps its inks with linear curves.
    void Reset();
    // Copies everything but the new-record flag and the error handler.
    void Assign(const CVCALC_CHistory_element& other);
    // Identifier, action, setup and measurement identifiers, strategy, completed flag and
    // options; the user strings and the new-record flag are not compared.
    bool IsEqual(const CVCALC_CHistory_element& other) const;

    void SetID(CVCALC_TimeStamp id) { mID = id; }
    void SetActionType(int type) { mActionType = type; }
    void SetCorvaneStrategy(const CVCALC_CCorvaneStrategy& strategy) { mStrategy = strategy; }
    void SetSetupID(CVCALC_TimeStamp id) { mSetupID = id; }
    void SetMeasurementID(CVCALC_TimeStamp id) { mMeasurementID = id; }
    void SetCompleted(bool completed) { mCompleted = completed; }
    void SetCalcOptions(const CVCALC_CCVCalcOptions& options) { mCalcOptions = options; }
    void SetUserInfo(const std::string& userName, const std::string& userInfo);
    void SetNewRecord(bool newRecord) { mNewRecord = newRecord; }

    // The name of an action type; an empty text for a value outside the table.
    static const char* ActionTypeName(int type);

private:
    CErrorHandler& mErrorHandler;
    CVCALC_TimeStamp mID;
    int mActionType;
    CVCALC_CCorvaneStrategy mStrategy;
    CVCALC_TimeStamp mSetupID;
    CVCALC_TimeStamp mMeasurementID;
    bool mCompleted;
    CVCALC_CCVCalcOptions mCalcOptions;
    std::string mUserName;
    std::string mUserInfo;
    bool mNewRecord;
};

} // namespace CorvaneCalculator
