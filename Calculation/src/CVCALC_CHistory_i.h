// The history of a curve set. It owns every setup and measurement it files: replaced and
// removed entries are destroyed (unless the replacement is the same object), and everything
// left goes with Clear or with the history itself.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <Brimtal/CVCALC_CHistory.h>

#include "CVCALC_CHistory_element_i.h"

namespace CorvaneCalculator {

class CErrorHandler;
class CVCALC_CMeasurement_i;
class CVCALC_CSetup_i;

class CVCALC_CHistory_i : public CVCALC_CHistory {
public:
    static const int kActiveRecordNotRemovable = -808;
    static const int kSetupInUse = -809;
    static const int kDuplicateRecordID = -810;
    static const int kNoValidMeasurement = -803;
    static const int kNoValidSetup = -804;

    explicit CVCALC_CHistory_i(CErrorHandler& errorHandler);
    CVCALC_CHistory_i(const CVCALC_CHistory_i&) = delete;
    CVCALC_CHistory_i& operator=(const CVCALC_CHistory_i&) = delete;
    ~CVCALC_CHistory_i() override;

    bool IsActiveRecord(const CVCALC_CHistory_element& record) const override;
    const CVCALC_CHistory_element& GetActiveRecord() const override { return mActiveRecord; }
    unsigned int GetNumRecords() const override;
    const CVCALC_CHistory_element* GetRecord(unsigned int index) const override;
    const CVCALC_CHistory_element* GetRecord(CVCALC_TimeStamp id) const override;
    const CVCALC_CHistory_element* GetRecord(const std::string& dateTime) const override;
    const CVCALC_CMeasurement* GetMeasurement(const CVCALC_CHistory_element& record) const override;
    const CVCALC_CSetup* GetSetup(const CVCALC_CHistory_element& record) const override;
    std::string toString(int level, const char* title) const override;

    CVCALC_CMeasurement_i* GetMeasurement_i(const CVCALC_CHistory_element& record) const;
    CVCALC_CSetup_i* GetSetup_i(const CVCALC_CHistory_element& record) const;
    CVCALC_CHistory_element_i& GetActiveRecord_i() { return mActiveRecord; }

    // Destroys every filed setup and measurement and every record; the active record is reset.
    void Clear();
    // Exchanges the whole history (setups, measurements, records) with other's; both keep
    // their error handler.
    void Swap(CVCALC_CHistory_i& other);
    // File an object under its identifier (loading); null does nothing, a negative identifier
    // gives -1 and the object stays the caller's.
    int AddSetup(CVCALC_CSetup_i* setup);
    int AddMeasurement(CVCALC_CMeasurement_i* measurement);
    // Moves the identifier on by one microsecond while a stored record has it.
    void MakeRecordIDUnique(CVCALC_CHistory_element_i& record) const;
    int AddRecord(const CVCALC_CHistory_element_i& record);
    // Records one action; on failure nothing the call filed stays filed.
    int AddHistoryAction(const CVCALC_CHistory_element& templ, CVCALC_CSetup_i* setup,
                         CVCALC_CMeasurement_i* measurement);
    int RemoveHistoryRecord(const CVCALC_CHistory_element& record);
    // Removes by identifier with the same refusals; returns the first refusal, else 0.
    int RemoveHistoryRecords(const std::vector<CVCALC_TimeStamp>& ids);

protected:
    // The identifier of an action's new record: the present time.
    virtual CVCALC_TimeStamp NewRecordID() const;

private:
    using Setups = std::map<CVCALC_TimeStamp, CVCALC_CSetup_i*>;
    using Measurements = std::map<CVCALC_TimeStamp, CVCALC_CMeasurement_i*>;
    using Records = std::map<CVCALC_TimeStamp, CVCALC_CHistory_element_i>;

    // Files object under id; the object it replaces is destroyed unless it is the same one.
    // Returns what was filed there before when keepReplaced is set (the caller's to restore).
    template <typename Map, typename T> typename Map::mapped_type File(Map& map, CVCALC_TimeStamp id, T* object,
                                                                       bool keepReplaced);
    bool SetupInUse(CVCALC_TimeStamp setupID, CVCALC_TimeStamp exceptRecord) const;
    void DestroySetup(CVCALC_TimeStamp setupID);
    void DestroyAll();

    CErrorHandler& mErrorHandler;
    Setups mSetups;
    Measurements mMeasurements;
    CVCALC_CHistory_element_i mActiveRecord;
    Records mRecords;
};

} // namespace CorvaneCalculator
