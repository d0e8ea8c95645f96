// One history record of a curve set: when an action happened, what it was, the setup and
// measurement it refers to, and the press curves and calculation options after it. An abstract
// interface; records handed out stay owned by the history, a Clone is freed with Release.
#pragma once

#include <string>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CVCALC_CCVCalcOptions.h>
#include <Brimtal/CVCALC_CCorvaneStrategy.h>
#include <Brimtal/CVCALC_Utilities.h>

namespace CorvaneCalculator {

class BRIMTAL_EXPORT CVCALC_CHistory_element {
public:
    CVCALC_CHistory_element();
    CVCALC_CHistory_element(const CVCALC_CHistory_element& other);
    CVCALC_CHistory_element& operator=(const CVCALC_CHistory_element& other);

    virtual CVCALC_CHistory_element* Clone() const = 0;
    virtual void Release() = 0;
    virtual bool IsSameRecord(const CVCALC_CHistory_element& other) const = 0;
    virtual bool IsOlderThan(const CVCALC_CHistory_element& other) const = 0;
    virtual CVCALC_TimeStamp GetID() const = 0;
    virtual int GetActionType() const = 0;
    virtual const CVCALC_CCorvaneStrategy& GetCorvaneStrategy() const = 0;
    virtual CVCALC_TimeStamp GetSetupID() const = 0;
    virtual CVCALC_TimeStamp GetMeasurementID() const = 0;
    virtual bool IsCompleted() const = 0;
    virtual const CVCALC_CCVCalcOptions& GetCalcOptions() const = 0;
    virtual void GetUserInfo(std::string& userName, std::string& userInfo) const = 0;
    virtual bool IsNewRecord() const = 0;
    virtual std::string toString(int level, const char* title) const = 0;

protected:
    virtual ~CVCALC_CHistory_element();
};

} // namespace CorvaneCalculator
