// The history actions of a curve set: restoring a record as the present state, removing
// records and calculating the curves of a recorded measurement.
#include "CVCALC_CCVCurveSet_i.h"

#include <memory>
#include <new>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_Utilities.h>

#include "CVCALC_CCalculator_i.h"
#include "CVCALC_CHistory_element_i.h"
#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"

namespace CorvaneCalculator {

namespace {
const char* const kRestore = "CorvaneCalculator::CVCALC_CCVCurveSet_i::RestoreCurveSetFromHistory";
const char* const kCalculate = "CorvaneCalculator::CVCALC_CCVCurveSet_i::CalculateCorvaneCurves";
} // namespace

int CVCALC_CCVCurveSet_i::RestoreCurveSetFromHistory(const CVCALC_CHistory_element& record, bool dirty)
{
    // The strategy as it will be once its inks follow the record's strategy.
    CVCALC_CCorvaneStrategy_i adapted = mStrategy;
    adapted.UpdateInkNodes(record.GetCorvaneStrategy().GetInks());
    const CVCALC_CCorvaneStrategy_i* restored = &adapted;
    CVCALC_CCorvaneStrategy_i fromRecord(&mErrorHandler);
    switch (record.GetActionType()) {
    case CVCALC_CHistory_element_i::eSetup: {
        const CVCALC_CSetup_i* setup = mHistory.GetSetup_i(record);
        if (!setup)
            return mErrorHandler.SetFormattedEvent(kRestore, -804, CErrorHandler::eError,
                                                   "Invalid history record %s (no setup connected)",
                                                   GetDateTimeFromTID(record.GetID(), true).c_str());
        if (setup->GetLogic() != mLogic)
            return mErrorHandler.SetEvent(kRestore, -711, CErrorHandler::eError,
                                          "Not all setup version have the same logic");
        if (!adapted.HasSameInkNodes(setup->GetInks(true), nullptr, nullptr))
            return mErrorHandler.SetEvent(
                kRestore, -706, CErrorHandler::eError,
                "Not all ink nodes in current CurveSet Strategy are defined in requested "
                "setup");
        break;
    }
    case CVCALC_CHistory_element_i::eMeasurement:
    case CVCALC_CHistory_element_i::eCurveChanges: {
        // The active setup once the open edits are discarded.
        const CVCALC_CSetup_i* active = mHistory.GetSetup_i(mHistory.GetActiveRecord());
        if (active && active->GetLogic() != eLogicNone &&
            !adapted.HasSameInkNodes(record.GetCorvaneStrategy().GetInks(), nullptr, nullptr))
            return mErrorHandler.SetEvent(
                kRestore, -706, CErrorHandler::eError,
                "The CV Strategy of the history record has different ink nodes than the "
                "active CV Strategy");
        if (record.GetActionType() == CVCALC_CHistory_element_i::eCurveChanges || record.IsCompleted()) {
            fromRecord = record.GetCorvaneStrategy().GetImplementation();
            restored = &fromRecord;
        } else if (const CVCALC_CMeasurement_i* measurement = mHistory.GetMeasurement_i(record)) {
            fromRecord = measurement->GetUsedCorvaneStrategy().GetImplementation();
            restored = &fromRecord;
        }
        break;
    }
    default:
        break;
    }
    // The record may belong to the history that the open edits refer to: copy it first.
    const auto release = [](CVCALC_CHistory_element* r) {
        if (r)
            r->Release();
    };
    const std::unique_ptr<CVCALC_CHistory_element, decltype(release)> copy(record.Clone(), release);
    const CVCALC_CCorvaneStrategy_i strategy = *restored;
    mNewSetup.reset();
    mInksAtSetupStart.reset();
    DiscardNewMeasurement();
    mDirty = dirty;
    mStrategy = strategy;
    CVCALC_CHistory_element_i& active = mHistory.GetActiveRecord_i();
    active.Assign(copy ? *copy : record);
    active.SetNewRecord(true);
    return mErrorHandler.GetEventNr();
}

int CVCALC_CCVCurveSet_i::RemoveHistoryRecord(const CVCALC_CHistory_element& record)
{
    mDirty = true;
    return mHistory.RemoveHistoryRecord(record);
}

int CVCALC_CCVCurveSet_i::RemoveHistoryRecords(const std::vector<CVCALC_TimeStamp>& ids)
{
    mDirty = true;
    return mHistory.RemoveHistoryRecords(ids);
}

int CVCALC_CCVCurveSet_i::CalculateCorvaneCurves(const CVCALC_CHistory_element& record,
                                                 CVCALC_CCorvaneStrategy& strategy,
                                                 std::vector<CVCALC_CCVCalcResults>& results) const
{
    CVCALC_CMeasurement_i* measurement = mHistory.GetMeasurement_i(record);
    if (!measurement)
        return mErrorHandler.SetEvent(kCalculate, -407, CErrorHandler::eError,
                                      "No valid measurement in history record to do calculation");
    std::unique_ptr<CVCALC_CCalculator_i> calculator(new (std::nothrow) CVCALC_CCalculator_i(&mErrorHandler));
    if (!calculator)
        return mErrorHandler.SetEvent(kCalculate, -54, CErrorHandler::eError,
                                      "No memory to allocate CVCALC_CCalculator_i()");
    if (calculator->CalculateCorvaneCurves(measurement, record.GetCalcOptions()) < 0)
        return mErrorHandler.AppendEvent(kCalculate, 0, CErrorHandler::eInfo, false,
                                         "Error in theCVCalculator.CalculateCorvaneCurves()");
    if (calculator->GetCalculatedResults(results) < 0)
        return mErrorHandler.AppendEvent(kCalculate, 0, CErrorHandler::eInfo, false,
                                         "Error in theCVCalculator.GetCalculatedResults()");
    strategy = calculator->GetCalculatedCorvaneStrategy();
    return mErrorHandler.GetEventNr();
}

} // namespace CorvaneCalculator
