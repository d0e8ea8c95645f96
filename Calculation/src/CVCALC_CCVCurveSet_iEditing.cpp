// Editing a curve set: its strategy's curves and inks, opening and closing setups and
// measurements.
#include "CVCALC_CCVCurveSet_i.h"

#include <algorithm>
#include <memory>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_Utilities.h>

#include "CVCALC_CHistory_element_i.h"
#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"

namespace CorvaneCalculator {

namespace {
const char* const kChangeCurves = "CorvaneCalculator::CVCALC_CCVCurveSet_i::ChangeCorvaneStrategyCurves";
const char* const kAddInk = "CorvaneCalculator::CVCALC_CCVCurveSet_i::AddInkInCorvaneStrategy";
const char* const kRemoveInk = "CorvaneCalculator::CVCALC_CCVCurveSet_i::RemoveInkFromCorvaneStrategy";
const char* const kStartNewSetup = "CorvaneCalculator::CVCALC_CCVCurveSet_i::StartNewSetup";
const char* const kCloseSetup = "CorvaneCalculator::CVCALC_CCVCurveSet_i::CloseSetup";
const char* const kStartNewMeasurement = "CorvaneCalculator::CVCALC_CCVCurveSet_i::StartNewMeasurement";
const char* const kCloseMeasurement = "CorvaneCalculator::CVCALC_CCVCurveSet_i::CloseMeasurement";
const char* const kCloseMeasurementSetup = "CorvaneCalculator::CVCALC_CCVCurveSet_i::CloseMeasurementSetup";
} // namespace

int CVCALC_CCVCurveSet_i::ChangeCorvaneStrategyCurves(const CVCALC_CCorvaneStrategy& strategy,
                                                      const std::string& userName,
                                                      const std::string& userInfo)
{
    mDirty = true;
    if (!mStrategy.HasSameInkNodes(strategy.GetInks(), nullptr, nullptr))
        return mErrorHandler.SetEvent(kChangeCurves, -503, CErrorHandler::eError,
                                      "Strategy to change has different inks");
    mStrategy = strategy.GetImplementation();
    CVCALC_CHistory_element_i record(mErrorHandler);
    record.SetActionType(CVCALC_CHistory_element_i::eCurveChanges);
    record.SetCompleted(false);
    record.SetCalcOptions(mHistory.GetActiveRecord().GetCalcOptions());
    record.SetCorvaneStrategy(CVCALC_CCorvaneStrategy(mStrategy));
    record.SetUserInfo(userName, userInfo);
    // The active setup: a setup being edited has not been recorded and may still be discarded,
    // so the record names the setup of the active record.
    CVCALC_CSetup_i* setup = mHistory.GetSetup_i(mHistory.GetActiveRecord());
    if (mHistory.AddHistoryAction(record, setup, nullptr) < 0)
        return mErrorHandler.AppendEvent(kChangeCurves, 0, CErrorHandler::eInfo, false,
                                         "Error in mHistory.AddHistoryAction()");
    return mErrorHandler.GetEventNr();
}

int CVCALC_CCVCurveSet_i::AddInkInCorvaneStrategy(const CVCALC_CInk& ink)
{
    mDirty = true;
    if (mLogic != eLogicNone) {
        if (!mNewSetup) {
            const CVCALC_CCorvaneStrategy copy(mStrategy);
            StartNewSetup(&copy, nullptr);
        }
        if (!mNewSetup)
            return mErrorHandler.SetEvent(kAddInk, -410, CErrorHandler::eError, "No setup");
        if (mNewSetup->AddToneSetupChannel(ink) < 0)
            return mErrorHandler.AppendFormattedEvent(kAddInk, 0, CErrorHandler::eInfo, false,
                                                      "Error in mSetup->AddToneSetupChannel(%s)",
                                                      ink.toString().c_str());
    }
    if (mStrategy.AddInk(ink, CVCALC_CCorvaneCurve(&mErrorHandler)) < 0)
        return mErrorHandler.AppendFormattedEvent(kAddInk, 0, CErrorHandler::eInfo, false,
                                                  "Error in mCurveSetCVStrategy.AddCorvaneNode(%s)",
                                                  ink.toString().c_str());
    return mErrorHandler.GetEventNr();
}

int CVCALC_CCVCurveSet_i::RemoveInkFromCorvaneStrategy(const CVCALC_CInk& ink)
{
    mDirty = true;
    if (mLogic != eLogicNone) {
        if (!mNewSetup) {
            const CVCALC_CCorvaneStrategy copy(mStrategy);
            StartNewSetup(&copy, nullptr);
        }
        if (!mNewSetup)
            return mErrorHandler.SetEvent(kRemoveInk, -410, CErrorHandler::eError, "No setup");
        if (mNewSetup->RemoveToneSetupChannel(ink) < 0)
            return mErrorHandler.AppendFormattedEvent(kRemoveInk, 0, CErrorHandler::eInfo, false,
                                                      "Error in mSetup->RemoveToneSetupChannel(%s)",
                                                      ink.toString().c_str());
    }
    if (mStrategy.RemoveInk(ink) < 0)
        return mErrorHandler.AppendFormattedEvent(kRemoveInk, 0, CErrorHandler::eInfo, false,
                                                  "Error in mCurveSetCVStrategy.RemoveCorvaneNode(%s)",
                                                  ink.toString().c_str());
    return mErrorHandler.GetEventNr();
}

CVCALC_CSetup_i* CVCALC_CCVCurveSet_i::StartNewSetup(const CVCALC_CCorvaneStrategy* strategy,
                                                     const CVCALC_CHistory_element* record)
{
    mDirty = true;
    if (mLogic == eLogicNone) {
        if (mNewSetup) {
            mErrorHandler.SetEvent(kStartNewSetup, -1, CErrorHandler::eError,
                                   "CurveSet with NO LOGIC, but a setup is detected.");
            return nullptr;
        }
        if (strategy)
            mStrategy = strategy->GetImplementation();
        return nullptr;
    }
    if (mNewSetup)
        return mNewSetup.get();
    mInksAtSetupStart = mStrategy.GetInks();
    const CVCALC_CSetup_i* base = record ? mHistory.GetSetup_i(*record) : GetActiveSetup();
    if (base) {
        if (!mStrategy.HasSameInkNodes(base->GetInks(true), nullptr, nullptr)) {
            mErrorHandler.SetEvent(
                kStartNewSetup, -1, CErrorHandler::eError,
                "The requested setup does not match the current CurveSet CV Strategy ink nodes");
            return nullptr;
        }
        mNewSetup = std::make_unique<CVCALC_CSetup_i>(*base, &mErrorHandler, GetCurrentTimeStamp().count());
        return mNewSetup.get();
    }
    const std::vector<CVCALC_CInk> grayInks = {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                               CVCALC_CInk::YellowInk()};
    mNewSetup = DefaultSetup(grayInks);
    mNewSetup->CreateDefaultSetup(mLogic, mStrategy.GetInks(), nullptr);
    return mNewSetup.get();
}

int CVCALC_CCVCurveSet_i::CloseSetup(bool keep, const CVCALC_CCVCalcOptions* options)
{
    if (!mNewSetup)
        return 0;
    if (!keep) {
        mNewSetup.reset();
        // The ink edits made with the setup go with it: inks it added leave the strategy, inks it
        // removed come back with linear curves.
        if (mInksAtSetupStart) {
            const std::vector<CVCALC_CInk> start = *mInksAtSetupStart;
            for (const CVCALC_CInk& ink : mStrategy.GetInks())
                if (std::find(start.begin(), start.end(), ink) == start.end())
                    mStrategy.RemoveInk(ink);
            for (const CVCALC_CInk& ink : start)
                if (!mStrategy.HasInk(ink))
                    mStrategy.AddInk(ink, CVCALC_CCorvaneCurve(&mErrorHandler));
        }
        mInksAtSetupStart.reset();
        return 0;
    }
    mInksAtSetupStart.reset();
    CVCALC_CHistory_element_i record(mErrorHandler);
    record.SetActionType(CVCALC_CHistory_element_i::eSetup);
    record.SetCompleted(false);
    record.SetCalcOptions(options ? *options : mHistory.GetActiveRecord().GetCalcOptions());
    record.SetCorvaneStrategy(CVCALC_CCorvaneStrategy(mStrategy));
    // On success the history owns the setup; on failure nothing of it stays filed.
    CVCALC_CSetup_i* setup = mNewSetup.get();
    const int result = mHistory.AddHistoryAction(record, setup, nullptr);
    if (result < 0) {
        mNewSetup.reset();
        return mErrorHandler.AppendEvent(kCloseSetup, 0, CErrorHandler::eInfo, false,
                                         "Error in mHistory.AddHistoryAction()");
    }
    mNewSetup.release();
    return mErrorHandler.GetEventNr();
}

CVCALC_CMeasurement_i* CVCALC_CCVCurveSet_i::StartNewMeasurement(EMeasurementType type,
                                                                 const CVCALC_CCorvaneStrategy* strategy)
{
    mDirty = true;
    DiscardNewMeasurement();
    const CVCALC_CSetup_i* active = GetActiveSetup();
    if (!active) {
        mErrorHandler.SetEvent(kStartNewMeasurement, -1, CErrorHandler::eError,
                               "No valid setup version attached to the measurement");
        return nullptr;
    }
    mMeasurementSetup =
        std::make_unique<CVCALC_CSetup_i>(*active, &mErrorHandler, GetCurrentTimeStamp().count());
    CVCALC_CCorvaneStrategy used(mStrategy);
    if (strategy) {
        if (!mStrategy.HasSameInkNodes(strategy->GetInks(), nullptr, nullptr)) {
            mErrorHandler.SetEvent(kStartNewMeasurement, -1, CErrorHandler::eError,
                                   "Used Strategy has different ink nodes than active setup.");
            mMeasurementSetup.reset();
            return nullptr;
        }
        used = *strategy;
    }
    mNewMeasurement = std::make_unique<CVCALC_CMeasurement_i>(&mErrorHandler, GetCurrentTimeStamp(), type,
                                                              used, mMeasurementSetup.get(),
                                                              mHistory.GetActiveRecord().GetCalcOptions());
    return mNewMeasurement.get();
}

int CVCALC_CCVCurveSet_i::CloseMeasurementSetup(const CVCALC_CCVCalcOptions& options)
{
    if (!mMeasurementSetup)
        return 0;
    if (!mMeasurementSetup->GetUserFlag()) {
        mMeasurementSetup.reset();
        const CVCALC_CSetup_i* active = GetActiveSetup();
        if (mNewMeasurement)
            mNewMeasurement->ReconnectSetup(const_cast<CVCALC_CSetup_i*>(active));
        return 0;
    }
    CVCALC_CHistory_element_i record(mErrorHandler);
    record.SetActionType(CVCALC_CHistory_element_i::eSetup);
    record.SetCompleted(false);
    record.SetCalcOptions(options);
    record.SetCorvaneStrategy(CVCALC_CCorvaneStrategy(mStrategy));
    const int result = mHistory.AddHistoryAction(record, mMeasurementSetup.get(), nullptr);
    if (result < 0) {
        mMeasurementSetup.reset();
        return mErrorHandler.AppendEvent(kCloseMeasurementSetup, 0, CErrorHandler::eInfo, false,
                                         "Error in mHistory.AddHistoryAction()");
    }
    mMeasurementSetup.release();
    return mErrorHandler.GetEventNr();
}

int CVCALC_CCVCurveSet_i::CloseMeasurement(bool keep, bool apply)
{
    if (mNewSetup)
        return mErrorHandler.SetEvent(kCloseMeasurement, -806, CErrorHandler::eError,
                                      "Measurement cannot be closed because of incomplete setup");
    if (!mNewMeasurement)
        return 0;
    if (!keep) {
        DiscardNewMeasurement();
        return 0;
    }
    const auto discard = [this](int number) {
        DiscardNewMeasurement();
        mDirty = true;
        return number;
    };
    const CVCALC_CSetup* measured = mNewMeasurement->GetSetup();
    if (!measured)
        return discard(mErrorHandler.SetEvent(kCloseMeasurement, -601, CErrorHandler::eError,
                                              "No setup attached to measurement"));
    // Only a measurement with at least one complete tone channel is kept: it can be saved.
    bool anyChannel = false;
    for (const std::string& id : measured->GetToneSetupChannelIDs())
        anyChannel = anyChannel || mNewMeasurement->HasToneChannelMeasurement(id);
    if (!anyChannel)
        return discard(
            mErrorHandler.SetEvent(kCloseMeasurement, -707, CErrorHandler::eError, "No measurements"));

    CVCALC_CCorvaneStrategy strategy(mStrategy);
    bool takenOver = false;
    CVCALC_CCVCalcOptions options = mHistory.GetActiveRecord().GetCalcOptions();
    const bool calculated = mNewMeasurement->IsCalculated();
    if (calculated) {
        strategy = mNewMeasurement->GetCalculatedCorvaneStrategy();
        options = mNewMeasurement->GetCalcOptions();
    } else if (apply) {
        return discard(
            mErrorHandler.SetEvent(kCloseMeasurement, -707, CErrorHandler::eError, "No measurements"));
    }
    // The measurement setup is closed before the record is made, so that the measurement stays
    // attached to a setup that lives as long as it does.
    if (CloseMeasurementSetup(options) < 0)
        return discard(mErrorHandler.GetEventNr());
    if (calculated && apply) {
        mStrategy = strategy.GetImplementation();
        takenOver = true;
    }
    CVCALC_CSetup_i* setup = const_cast<CVCALC_CSetup_i*>(GetActiveSetup());
    CVCALC_CHistory_element_i record(mErrorHandler);
    record.SetActionType(CVCALC_CHistory_element_i::eMeasurement);
    record.SetCompleted(takenOver);
    record.SetCalcOptions(options);
    record.SetCorvaneStrategy(strategy);
    const int result = mHistory.AddHistoryAction(record, setup, mNewMeasurement.get());
    if (result < 0) {
        mErrorHandler.AppendEvent(kCloseMeasurement, 0, CErrorHandler::eInfo, false,
                                  "Error in mHistory.AddHistoryAction()");
        return discard(mErrorHandler.GetEventNr());
    }
    mNewMeasurement.release();
    mDirty = true;
    return result;
}

} // namespace CorvaneCalculator
