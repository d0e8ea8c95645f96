// The history of a curve set: its setups and measurements, its records in ascending identifier
// order and the active record, the curve set's present state. An abstract interface; the curve
// set owns the implementation.
#pragma once

#include <string>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CVCALC_CHistory_element.h>
#include <Brimtal/CVCALC_Utilities.h>

namespace CorvaneCalculator {

class CVCALC_CMeasurement;
class CVCALC_CSetup;

class BRIMTAL_EXPORT CVCALC_CHistory {
public:
    CVCALC_CHistory();
    CVCALC_CHistory(const CVCALC_CHistory& other);
    CVCALC_CHistory& operator=(const CVCALC_CHistory& other);

    virtual bool IsActiveRecord(const CVCALC_CHistory_element& record) const = 0;
    virtual const CVCALC_CHistory_element& GetActiveRecord() const = 0;
    virtual unsigned int GetNumRecords() const = 0;
    // Null when index is not below the number of records; 0 is the oldest.
    virtual const CVCALC_CHistory_element* GetRecord(unsigned int index) const = 0;
    virtual const CVCALC_CHistory_element* GetRecord(CVCALC_TimeStamp id) const = 0;
    virtual const CVCALC_CHistory_element* GetRecord(const std::string& dateTime) const = 0;
    virtual const CVCALC_CMeasurement* GetMeasurement(const CVCALC_CHistory_element& record) const = 0;
    virtual const CVCALC_CSetup* GetSetup(const CVCALC_CHistory_element& record) const = 0;
    virtual std::string toString(int level, const char* title) const = 0;

protected:
    virtual ~CVCALC_CHistory();
};

} // namespace CorvaneCalculator
