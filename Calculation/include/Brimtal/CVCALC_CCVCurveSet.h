// The curve set: a curve strategy (one press curve per ink), setups, measurements and a history,
// stored in a curve-set strategy file (".corvx"). A thin shell over one implementation object
// that it creates and owns; every operation forwards to it.
#pragma once

#include <string>
#include <vector>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCalcResults.h>
#include <Brimtal/CVCALC_CCorvaneStrategy.h>
#include <Brimtal/CVCALC_CCurveSetInfo.h>
#include <Brimtal/CVCALC_CHistory.h>
#include <Brimtal/CVCALC_CHistory_element.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CMeasurement.h>
#include <Brimtal/CVCALC_CScreenInfo.h>
#include <Brimtal/CVCALC_CSetup.h>
#include <Brimtal/CVCALC_Constants.h>

namespace CorvaneCalculator {

class CVCALC_CCVCurveSet_i;

class BRIMTAL_EXPORT CVCALC_CCVCurveSet {
public:
    // What the modified-target and modified-curve workflows work on.
    struct CSetupModifiedTargetData {
        std::string userName;
        std::string measurementInfo;
        std::string setupInfo;
        CVCALC_CInk ink;
        std::vector<std::string> measuredFiles;
        CVCALC_CScreenInfo screen;
        double transitionScale = 0.0;
        double transitionTarget = 0.0;
        std::string furtherText;
        int calcParameters = 0;
        std::string outputText;
    };

    // The handler receives every event of the curve set and must outlive it.
    explicit CVCALC_CCVCurveSet(CErrorHandler& errorHandler);
    // Copies would share one implementation: refused.
    CVCALC_CCVCurveSet(const CVCALC_CCVCurveSet&) = delete;
    CVCALC_CCVCurveSet& operator=(const CVCALC_CCVCurveSet&) = delete;
    virtual ~CVCALC_CCVCurveSet();

    virtual void GetCGATSLayouts_Spec(std::string& folder, std::string& extension) const;
    virtual int GetListOfCGATSLayouts(std::vector<std::string>& names, std::string& folder,
                                      std::string& extension);
    virtual int LoadCurveSet(const std::string& name);
    // Loads the curve-set file at a full path given by the caller (a template of the
    // installation, say), its file name taken as it stands; the event number as LoadCurveSet.
    int LoadCurveSetFile(const std::string& path);
    // Marks the curve set dirty: the caller may change the record.
    virtual CVCALC_CCurveSetInfo& GetCurveSetInfo();
    virtual const CVCALC_CCurveSetInfo& GetCurveSetInfo() const;
    // The active setup as an HTML fragment titled title: description, print profile and the
    // desired tone curve of each channel; without a setup only the description.
    virtual std::string GetSetupInfo(const std::string& title) const;
    virtual const CVCALC_CSetup* GetActiveSetup() const;
    // folder null: the template folder; "<defaultDGCRoot>": the curve-set folder; else that
    // folder, the name used as given.
    virtual int CreateCurveSet(const std::string& templateName, const char* folder);
    virtual int CreateCurveSet(const CVCALC_CCVCurveSet& other);
    virtual int CreateCurveSet(ELogic logic, const std::vector<CVCALC_CInk>& processInks,
                               const std::vector<CVCALC_CInk>& grayInks);
    virtual CVCALC_CCorvaneStrategy GetCurveSetCVStrategy() const;
    virtual int ChangeCorvaneStrategyCurves(const CVCALC_CCorvaneStrategy& strategy,
                                            const std::string& userName, const std::string& userInfo);
    virtual int AddInkInCorvaneStrategy(const CVCALC_CInk& ink);
    virtual int RemoveInkFromCorvaneStrategy(const CVCALC_CInk& ink);
    virtual CVCALC_CSetup* StartNewSetup(const CVCALC_CCorvaneStrategy* strategy,
                                         const CVCALC_CHistory_element* record);
    virtual int CloseSetup(bool keep);
    virtual CVCALC_CMeasurement* StartNewMeasurement(EMeasurementType type,
                                                     const CVCALC_CCorvaneStrategy* strategy);
    virtual int CloseMeasurement(bool keep, bool apply);
    virtual CVCALC_CSetup* GetNewSetup();
    virtual CVCALC_CMeasurement* GetNewMeasurement();
    virtual CVCALC_CMeasurement* GetIncompleteMeasurement();
    virtual bool IsDirty() const;
    virtual void CloseCurveSet();
    // folder null: the curve-set folder.
    virtual int SaveCurveSet(const std::string& name, bool apply, bool force, const char* folder);
    virtual const CVCALC_CHistory& GetHistory() const;
    // A refused restore changes nothing.
    virtual int RestoreCurveSetFromHistory(const CVCALC_CHistory_element& record, bool dirty);
    virtual int RemoveHistoryRecord(const CVCALC_CHistory_element& record);
    virtual int RemoveHistoryRecords(const std::vector<CVCALC_TimeStamp>& ids);
    // Recalculates the curves of the record's measurement; the curve set does not change.
    virtual int CalculateCorvaneCurves(const CVCALC_CHistory_element& record,
                                       const CVCALC_CMeasurement* unused, CVCALC_CCorvaneStrategy& strategy,
                                       std::vector<CVCALC_CCVCalcResults>& results) const;
    virtual ELogic GetLogic() const;
    // One call of the linearisation step: a measurement of the measured files (the ink's
    // highlights bent towards its transition point when the break value is valid), calculated
    // with the calculation parameters, closed with its curves applied. curveFiles (may be null)
    // receives the curve files written; report (may be null) the HTML measurement report.
    virtual int createMeasurementForModifiedTarget(const CSetupModifiedTargetData& data,
                                                   const CVCALC_CCorvaneStrategy& strategy,
                                                   std::vector<std::string>* curveFiles, std::string* report);
    // A new setup version with the ink's screen and transition target; the vector is not used.
    virtual int createSetupForModifiedCurve(const CSetupModifiedTargetData& data,
                                            const std::vector<std::string>& unused);
    virtual void SetDebugLevel(int level);
    virtual std::string toString(int level, const char* title, const char* unused) const;

    static int GetListOfCVCurveSetTemplates(std::vector<std::string>& names, std::string& folder,
                                            std::string& extension);
    static int GetListOfCVCurveSets(std::vector<std::string>& names, std::string& folder,
                                    std::string& extension);
    void getCurveSetSpec(std::string& folder, std::string& extension) const;
    // The name completed with the curve-set folder and ".corvx"; whether that file exists.
    static bool curveSetExists(const std::string& name, std::string& fullPath);
    int SetFilePaths(const char* templates, const char* curveSets, const char* toneTargets,
                     const char* grayTargets, const char* characterisationData) const;
    static void setDensityFilterStandard(int standard);
    static int getDensityFilterStandard();
    CErrorHandler& GetErrorHandler() const;
    // The pending Error (or Warning) event's number and text or arguments, else 0 with the out
    // value untouched; clear removes the event.
    int GetLastError(bool clear, std::string& text);
    int GetLastErrorArguments(bool clear, std::vector<std::string>& arguments);
    int GetLastWarning(bool clear, std::string& text);
    int GetLastWarningArguments(bool clear, std::vector<std::string>& arguments);

    // The implementation, for the library's own use.
    CVCALC_CCVCurveSet_i* GetImplementation() const { return m_impl; }

private:
    CVCALC_CCVCurveSet_i* m_impl;
};

} // namespace CorvaneCalculator
