// The implementation behind the curve-set facade: the history, the curve strategy, the setup
// and measurement being edited, the dirty flag and the logic.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Brimtal/CVCALC_CCVCalcOptions.h>
#include <Brimtal/CVCALC_CCVCalcResults.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_CCorvaneStrategy.h>
#include <Brimtal/CVCALC_CCurveSetInfo.h>
#include <Brimtal/CVCALC_CHistory_element.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_Constants.h>

#include "CVCALC_CCorvaneStrategy_i.h"
#include "CVCALC_CHistory_i.h"

namespace CorvaneCalculator {

class CErrorHandler;
class CVCALC_CMeasurement_i;
class CVCALC_CSetup_i;
class CVCALC_CXmlParser;

class CVCALC_CCVCurveSet_i {
public:
    explicit CVCALC_CCVCurveSet_i(CErrorHandler& errorHandler);
    CVCALC_CCVCurveSet_i(const CVCALC_CCVCurveSet_i&) = delete;
    CVCALC_CCVCurveSet_i& operator=(const CVCALC_CCVCurveSet_i&) = delete;
    virtual ~CVCALC_CCVCurveSet_i();

    virtual const CVCALC_CCurveSetInfo& GetCurveSetInfo() const { return mInfo; }
    virtual bool IsDirty() const { return mDirty; }
    virtual bool SetDirty(bool dirty) { return mDirty = dirty; }
    virtual void SetDebugLevel(int level);
    virtual std::string toString(int level, const char* title, const char* unused) const;

    // The record for change: marks the curve set dirty first.
    CVCALC_CCurveSetInfo& GetCurveSetInfoForChange();
    ELogic GetLogic() const { return mLogic; }
    CErrorHandler& GetErrorHandler() const { return mErrorHandler; }
    CVCALC_CHistory_i& GetHistory() { return mHistory; }
    const CVCALC_CHistory_i& GetHistory() const { return mHistory; }
    CVCALC_CSetup_i* GetNewSetup() const { return mNewSetup.get(); }
    CVCALC_CMeasurement_i* GetNewMeasurement() const { return mNewMeasurement.get(); }
    const CVCALC_CSetup_i* GetActiveSetup() const;
    // The measurement being edited, or a new copy of the active record's measurement when that
    // record is an incomplete measurement action; else null.
    CVCALC_CMeasurement_i* GetIncompleteMeasurement();
    const CVCALC_CCorvaneStrategy_i& GetCorvaneStrategy() const { return mStrategy; }
    const std::vector<CVCALC_CInk>& GetProcessInks() const { return mProcessInks; }

    void CloseCurveSet();
    // Hands each given folder to the file locations; stops at the first refusal.
    int SetFilePaths(const char* templates, const char* curveSets, const char* toneTargets,
                     const char* grayTargets, const char* characterisationData);

    // The first step of every create and of the reader: empty info with the present dates, no
    // setup or measurement being edited, the inks, the strategy (a copy of the given one, else
    // the inks with default curves) and an empty history.
    int InitCurveSet(const std::vector<CVCALC_CInk>& inks, const CVCALC_CCorvaneStrategy_i* strategy);

    // Used by the reader to fill a loaded curve set.
    void SetLogic(ELogic logic) { mLogic = logic; }
    CVCALC_CCurveSetInfo& Info() { return mInfo; }

    // The reader and writer of the curve-set document.
    CVCALC_CXmlParser& GetXmlParser() { return *mXmlParser; }
    // Loads the curve set from a curve-set strategy file under the curve root folder; a load
    // without warnings leaves the curve set unmodified. The parser's event number.
    int LoadFromXmlFile(const std::string& file, const std::string& rootFolder);
    // Saves a modified curve set (force: also an unmodified one) with its own strategy; a
    // successful save clears the modified mark, a failed one keeps it and the old file.
    int SaveToXmlFile(const std::string& file, const std::string& rootFolder, bool force);

    // ---- Creating, loading and saving ---------------------------------------------------------
    // The name completed with the curve-set folder and ".corvx"; whether that file exists.
    static bool curveSetExists(const std::string& name, std::string& fullPath);
    int CreateCurveSet(ELogic logic, const std::vector<CVCALC_CInk>& processInks,
                       const std::vector<CVCALC_CInk>& grayInks);
    int CreateCurveSet(const CVCALC_CCVCurveSet_i& other);
    int CreateCurveSet(const std::string& templateName, const char* folder);
    // Loads name from folder with extension: the file name exactly, else in any case.
    int LoadCurveSet(const std::string& name, const std::string& folder, const std::string& extension);
    int SaveCurveSet(const std::string& name, bool apply, bool force, const char* folder);

    // ---- The curve strategy -------------------------------------------------------------------
    CVCALC_CCorvaneStrategy GetCurveSetCVStrategy() const { return CVCALC_CCorvaneStrategy(mStrategy); }
    int ChangeCorvaneStrategyCurves(const CVCALC_CCorvaneStrategy& strategy, const std::string& userName,
                                    const std::string& userInfo);
    int AddInkInCorvaneStrategy(const CVCALC_CInk& ink);
    int RemoveInkFromCorvaneStrategy(const CVCALC_CInk& ink);

    // ---- Setups and measurements --------------------------------------------------------------
    CVCALC_CSetup_i* StartNewSetup(const CVCALC_CCorvaneStrategy* strategy,
                                   const CVCALC_CHistory_element* record);
    int CloseSetup(bool keep, const CVCALC_CCVCalcOptions* options);
    CVCALC_CMeasurement_i* StartNewMeasurement(EMeasurementType type,
                                               const CVCALC_CCorvaneStrategy* strategy);
    int CloseMeasurement(bool keep, bool apply);

    // ---- History ------------------------------------------------------------------------------
    // Checks the record before anything changes: a refused restore leaves the curve set as it was.
    int RestoreCurveSetFromHistory(const CVCALC_CHistory_element& record, bool dirty);
    int RemoveHistoryRecord(const CVCALC_CHistory_element& record);
    int RemoveHistoryRecords(const std::vector<CVCALC_TimeStamp>& ids);
    int CalculateCorvaneCurves(const CVCALC_CHistory_element& record, CVCALC_CCorvaneStrategy& strategy,
                               std::vector<CVCALC_CCVCalcResults>& results) const;

    // ---- The one-call workflows and the setup report ------------------------------------------
    // The active setup's description, print profile and desired tone curves as HTML.
    std::string GetSetupInfo(const std::string& title) const;
    // Imports the measured files into a new measurement, bends the ink's highlights towards its
    // transition point, calculates, reports and closes the measurement with its curves applied.
    int createMeasurementForModifiedTarget(const CVCALC_CCVCurveSet::CSetupModifiedTargetData& data,
                                           const CVCALC_CCorvaneStrategy& strategy,
                                           std::vector<std::string>* curveFiles, std::string* report);
    // Records a new setup version with the ink's screen and, above a target of 0.0038, its
    // transition point.
    int createSetupForModifiedCurve(const CVCALC_CCVCurveSet::CSetupModifiedTargetData& data);

protected:
    // Discards the measurement being edited together with the setup it uses.
    void DiscardNewMeasurement();
    // Records the measurement setup when the caller changed it, else drops it and attaches the
    // new measurement to the active setup.
    int CloseMeasurementSetup(const CVCALC_CCVCalcOptions& options);
    // A new setup of the logic from defaults over the strategy's inks; null when it could not be
    // made.
    std::unique_ptr<CVCALC_CSetup_i> DefaultSetup(const std::vector<CVCALC_CInk>& grayInks);
    // Whether the history holds a setup that a save writes (a "Setup" record with its setup).
    bool HasStoredSetup() const;
    // Exchanges everything a load fills (history, record, strategy, logic, inks, the setup and
    // measurement being edited, the dirty flag) with other's.
    void SwapContents(CVCALC_CCVCurveSet_i& other);

    CErrorHandler& mErrorHandler;
    CVCALC_CHistory_i mHistory;
    bool mDirty;
    ELogic mLogic;
    CVCALC_CCurveSetInfo mInfo;
    CVCALC_CCorvaneStrategy_i mStrategy;
    std::unique_ptr<CVCALC_CSetup_i> mNewSetup;
    // The strategy's inks when StartNewSetup opened the setup being edited: discarding that
    // setup puts back the inks that its ink edits added or removed. Empty for other setups.
    std::optional<std::vector<CVCALC_CInk>> mInksAtSetupStart;
    std::unique_ptr<CVCALC_CSetup_i> mMeasurementSetup;
    std::unique_ptr<CVCALC_CMeasurement_i> mNewMeasurement;
    std::vector<CVCALC_CInk> mProcessInks;
    std::unique_ptr<CVCALC_CXmlParser> mXmlParser;
};

} // namespace CorvaneCalculator
