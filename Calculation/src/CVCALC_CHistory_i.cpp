// The history of a curve set: its tables, records, actions and removals.
#include "CVCALC_CHistory_i.h"
#include "Diagnostics.h"

#include <cstdio>
#include <iterator>

#include <Brimtal/CErrorHandler.h>

#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"

namespace CorvaneCalculator {

namespace {
const char* const kAddRecord = "CorvaneCalculator::CVCALC_CHistory_i::AddRecord";
const char* const kAddHistoryAction = "CorvaneCalculator::CVCALC_CHistory_i::AddHistoryAction";
const char* const kRemoveHistoryRecord = "CorvaneCalculator::CVCALC_CHistory_i::RemoveHistoryRecord";

template <typename Map> typename Map::mapped_type lookup(const Map& map, CVCALC_TimeStamp id)
{
    if (id.count() < 0)
        return nullptr;
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}
} // namespace

CVCALC_CHistory_i::CVCALC_CHistory_i(CErrorHandler& errorHandler)
    : mErrorHandler(errorHandler), mActiveRecord(errorHandler)
{
}

CVCALC_CHistory_i::~CVCALC_CHistory_i()
{
    DestroyAll();
}

void CVCALC_CHistory_i::DestroyAll()
{
    mRecords.clear();
    for (auto& entry : mMeasurements)
        delete entry.second;
    mMeasurements.clear();
    for (auto& entry : mSetups)
        delete entry.second;
    mSetups.clear();
}

void CVCALC_CHistory_i::Swap(CVCALC_CHistory_i& other)
{
    mSetups.swap(other.mSetups);
    mMeasurements.swap(other.mMeasurements);
    mRecords.swap(other.mRecords);
    const CVCALC_CHistory_element_i active = mActiveRecord;
    mActiveRecord = other.mActiveRecord;
    other.mActiveRecord = active;
}

void CVCALC_CHistory_i::Clear()
{
    mActiveRecord.Reset();
    mActiveRecord.SetNewRecord(false);
    DestroyAll();
}

bool CVCALC_CHistory_i::IsActiveRecord(const CVCALC_CHistory_element& record) const
{
    return mActiveRecord.IsSameRecord(record);
}

unsigned int CVCALC_CHistory_i::GetNumRecords() const
{
    return static_cast<unsigned int>(mRecords.size());
}

const CVCALC_CHistory_element* CVCALC_CHistory_i::GetRecord(unsigned int index) const
{
    if (index >= mRecords.size())
        return nullptr;
    return &std::next(mRecords.begin(), index)->second;
}

const CVCALC_CHistory_element* CVCALC_CHistory_i::GetRecord(CVCALC_TimeStamp id) const
{
    const auto it = mRecords.find(id);
    return it == mRecords.end() ? nullptr : &it->second;
}

const CVCALC_CHistory_element* CVCALC_CHistory_i::GetRecord(const std::string& dateTime) const
{
    return GetRecord(SetTIDFromDateTime(dateTime));
}

CVCALC_CMeasurement_i* CVCALC_CHistory_i::GetMeasurement_i(const CVCALC_CHistory_element& record) const
{
    return lookup(mMeasurements, record.GetMeasurementID());
}

CVCALC_CSetup_i* CVCALC_CHistory_i::GetSetup_i(const CVCALC_CHistory_element& record) const
{
    return lookup(mSetups, record.GetSetupID());
}

const CVCALC_CMeasurement* CVCALC_CHistory_i::GetMeasurement(const CVCALC_CHistory_element& record) const
{
    return GetMeasurement_i(record);
}

const CVCALC_CSetup* CVCALC_CHistory_i::GetSetup(const CVCALC_CHistory_element& record) const
{
    return GetSetup_i(record);
}

template <typename Map, typename T>
typename Map::mapped_type CVCALC_CHistory_i::File(Map& map, CVCALC_TimeStamp id, T* object, bool keepReplaced)
{
    typename Map::mapped_type replaced = nullptr;
    auto it = map.find(id);
    if (it != map.end()) {
        if (it->second != object)
            replaced = it->second;
        it->second = object;
    } else {
        map.emplace(id, object);
    }
    if (!keepReplaced) {
        delete replaced;
        replaced = nullptr;
    }
    return replaced;
}

int CVCALC_CHistory_i::AddSetup(CVCALC_CSetup_i* setup)
{
    if (!setup)
        return 0;
    if (setup->GetID().count() < 0)
        return -1;
    File(mSetups, setup->GetID(), setup, false);
    return 0;
}

int CVCALC_CHistory_i::AddMeasurement(CVCALC_CMeasurement_i* measurement)
{
    if (!measurement)
        return 0;
    if (measurement->GetID().count() < 0)
        return -1;
    File(mMeasurements, measurement->GetID(), measurement, false);
    return 0;
}

void CVCALC_CHistory_i::MakeRecordIDUnique(CVCALC_CHistory_element_i& record) const
{
    while (mRecords.count(record.GetID()) != 0)
        record.SetID(record.GetID() + CVCALC_TimeStamp(1));
}

int CVCALC_CHistory_i::AddRecord(const CVCALC_CHistory_element_i& record)
{
    if (mRecords.count(record.GetID()) != 0) {
        return mErrorHandler.SetFormattedEvent(kAddRecord, kDuplicateRecordID, CErrorHandler::eError,
                                               "Duplicate History Record ID (%s).",
                                               GetDateTimeFromTID(record.GetID(), true).c_str());
    }
    mRecords.emplace(record.GetID(), record);
    return 0;
}

int CVCALC_CHistory_i::AddHistoryAction(const CVCALC_CHistory_element& templ, CVCALC_CSetup_i* setup,
                                        CVCALC_CMeasurement_i* measurement)
{
    const CVCALC_TimeStamp setupID = setup ? setup->GetID() : CVCALC_TimeStamp(-1);
    CVCALC_CHistory_element_i record(mErrorHandler);
    record.Assign(templ);
    const CVCALC_TimeStamp measurementID = measurement ? measurement->GetID() : CVCALC_TimeStamp(-1);

    // What this call changes, kept so that a failed store can undo it.
    bool filedSetup = false, filedMeasurement = false;
    CVCALC_CSetup_i* replacedSetup = nullptr;
    CVCALC_CMeasurement_i* replacedMeasurement = nullptr;
    std::vector<CVCALC_CHistory_element_i> removed;
    const auto removeRecordsOf = [&](int action, bool bySetup, CVCALC_TimeStamp id) {
        for (auto it = mRecords.begin(); it != mRecords.end();) {
            const CVCALC_TimeStamp key = bySetup ? it->second.GetSetupID() : it->second.GetMeasurementID();
            if (it->second.GetActionType() == action && key == id) {
                removed.push_back(it->second);
                it = mRecords.erase(it);
            } else {
                ++it;
            }
        }
    };

    std::string userName, userInfo;
    switch (templ.GetActionType()) {
    case CVCALC_CHistory_element_i::eMeasurement:
        if (!measurement)
            return mErrorHandler.SetEvent(kAddHistoryAction, kNoValidMeasurement, CErrorHandler::eError,
                                          "No Valid Measurement");
        measurement->GetUserInfo(userName, userInfo);
        record.SetUserInfo(userName, userInfo);
        if (measurementID.count() >= 0) {
            filedMeasurement = mMeasurements.count(measurementID) == 0 || mMeasurements[measurementID] != measurement;
            replacedMeasurement = File(mMeasurements, measurementID, measurement, true);
        }
        removeRecordsOf(CVCALC_CHistory_element_i::eMeasurement, false, measurementID);
        break;
    case CVCALC_CHistory_element_i::eSetup:
        if (!setup)
            return mErrorHandler.SetEvent(kAddHistoryAction, kNoValidSetup, CErrorHandler::eError, "No Valid Setup");
        setup->GetUserInfo(userName, userInfo);
        record.SetUserInfo(userName, userInfo);
        if (setupID.count() < 0)
            return mErrorHandler.GetEventNr();
        filedSetup = mSetups.count(setupID) == 0 || mSetups[setupID] != setup;
        replacedSetup = File(mSetups, setupID, setup, true);
        removeRecordsOf(CVCALC_CHistory_element_i::eSetup, true, setupID);
        break;
    default:
        break;
    }

    record.SetSetupID(setupID);
    record.SetMeasurementID(measurementID);
    record.SetID(NewRecordID());
    if (AddRecord(record) != 0) {
        // Put back what was there before: the caller still owns what it handed over.
        for (const CVCALC_CHistory_element_i& r : removed)
            mRecords.emplace(r.GetID(), r);
        if (filedSetup) {
            if (replacedSetup)
                mSetups[setupID] = replacedSetup;
            else
                mSetups.erase(setupID);
        }
        if (filedMeasurement) {
            if (replacedMeasurement)
                mMeasurements[measurementID] = replacedMeasurement;
            else
                mMeasurements.erase(measurementID);
        }
        return mErrorHandler.GetEventNr();
    }
    delete replacedSetup;
    delete replacedMeasurement;

    mActiveRecord = record;
    mActiveRecord.SetNewRecord(true);
    return 0;
}

CVCALC_TimeStamp CVCALC_CHistory_i::NewRecordID() const
{
    return GetCurrentTimeStamp();
}

bool CVCALC_CHistory_i::SetupInUse(CVCALC_TimeStamp setupID, CVCALC_TimeStamp exceptRecord) const
{
    for (const auto& entry : mRecords)
        if (entry.first != exceptRecord && entry.second.GetSetupID() == setupID)
            return true;
    // A filed measurement keeps a pointer to its setup, so the setup must outlive it.
    const CVCALC_CSetup_i* setup = lookup(mSetups, setupID);
    if (!setup)
        return false;
    for (const auto& entry : mMeasurements)
        if (entry.second->GetSetup() == setup)
            return true;
    return false;
}

void CVCALC_CHistory_i::DestroySetup(CVCALC_TimeStamp setupID)
{
    const auto it = mSetups.find(setupID);
    if (it != mSetups.end()) {
        delete it->second;
        mSetups.erase(it);
    }
}

int CVCALC_CHistory_i::RemoveHistoryRecord(const CVCALC_CHistory_element& record)
{
    if (IsActiveRecord(record)) {
        brimtalDiagnostic(&mErrorHandler, "%s: Active record cannot be removed.\n", kRemoveHistoryRecord);
        return kActiveRecordNotRemovable;
    }
    const auto stored = mRecords.find(record.GetID());
    // A stored record is removed by what it is, whatever action the caller's copy names.
    const int action = stored != mRecords.end() ? stored->second.GetActionType() : record.GetActionType();
    if (action == CVCALC_CHistory_element_i::eSetup) {
        const CVCALC_TimeStamp setupID =
            stored != mRecords.end() ? stored->second.GetSetupID() : record.GetSetupID();
        if (SetupInUse(setupID, record.GetID())) {
            brimtalDiagnostic(
                &mErrorHandler,
                "%s: Setup to remove is in use by other measurements. Please remove the other items "
                "first\n",
                kRemoveHistoryRecord);
            return kSetupInUse;
        }
        DestroySetup(setupID);
    }
    if (stored != mRecords.end())
        mRecords.erase(stored);
    return 0;
}

int CVCALC_CHistory_i::RemoveHistoryRecords(const std::vector<CVCALC_TimeStamp>& ids)
{
    int first = 0;
    for (const CVCALC_TimeStamp id : ids) {
        CVCALC_CHistory_element_i record(mErrorHandler);
        record.SetID(id);
        const int result = RemoveHistoryRecord(record);
        if (result != 0 && first == 0)
            first = result;
    }
    return first;
}

std::string CVCALC_CHistory_i::toString(int level, const char* title) const
{
    std::string text;
    if (level <= 0)
        return text;
    CErrorHandler::Format(text, "<u><b>%s</b></u><br/>\n", title ? title : "");
    text += mActiveRecord.toString(level, "Active record:");
    text += "<br/>Records:<ul>";
    for (const auto& entry : mRecords) {
        const CVCALC_CHistory_element_i& record = entry.second;
        text += "<li>";
        if (level == 1) {
            CErrorHandler::AppendFormat(text, "Record: %s Date:%s",
                                        CVCALC_CHistory_element_i::ActionTypeName(record.GetActionType()),
                                        GetDateTimeFromTID(record.GetID(), true).c_str());
        } else {
            text += record.toString(level - 1, "Record:");
            if (const CVCALC_CMeasurement_i* measurement = GetMeasurement_i(record))
                text += measurement->toString(level - 1, "Measurement version:");
            else if (const CVCALC_CSetup_i* setup = GetSetup_i(record))
                text += setup->toString(level - 1, "Setup version:");
        }
        text += "</li>\n";
    }
    text += "</ul>\n<br/>\n";
    return text;
}

} // namespace CorvaneCalculator
