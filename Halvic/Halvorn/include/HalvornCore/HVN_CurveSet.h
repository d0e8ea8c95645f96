// The program's curve set: the calculation library's curve-set facade with the loading, saving,
// ink-set and linearisation operations of the printing-condition wizard. Every failure is raised
// as HVN_Exception.
#pragma once

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_CCorvaneStrategy.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CScreenInfo.h>

#include <Lumidra/Types.h>

#include <string>
#include <vector>

namespace Halvic {

// Prefixes of the history texts that name an ink: prefix, "<ink name> (<book>)", "]".
extern const std::string kHistoryLinearizing;            // "Linearizing ["
extern const std::string kHistorySetDefaultCurve;        // "Set default curve for ["
extern const std::string kHistoryMeasurementToneScale;   // "Measurement Tone Scale Linearizing ["
extern const std::string kHistoryScreenAndTransition;    // "Screen and transition selected Linearizing ["

class HVN_CurveSet : public CorvaneCalculator::CVCALC_CCVCurveSet {
public:
    using CErrorHandler = CorvaneCalculator::CErrorHandler;
    using CVCALC_CInk = CorvaneCalculator::CVCALC_CInk;
    using CVCALC_CCorvaneStrategy = CorvaneCalculator::CVCALC_CCorvaneStrategy;
    using CVCALC_CScreenInfo = CorvaneCalculator::CVCALC_CScreenInfo;

    // A null handler reports into the shared handler.
    explicit HVN_CurveSet(std::string name, CErrorHandler* errorHandler = nullptr);
    ~HVN_CurveSet() override;

    // The caller owns the curve sets returned (delete).
    // "curveset_does_not_exist" (nothing allocated) or "failed_to_load_curveset".
    static HVN_CurveSet* load(std::string name, CErrorHandler* errorHandler);
    // From the template curve set of that name, with or without ".corvx";
    // "failed_to_create_curveset".
    static HVN_CurveSet* create(std::string name, std::string templateName, CErrorHandler* errorHandler);
    static bool exists(std::string name);
    // The handler of every curve set made without one: detail level 0, logging into the
    // temporary folder. Made once, also when two threads ask first; never freed.
    static CErrorHandler* getSharedErrorHandler();

    const std::string& getName() const { return name; }

    // The strategy ink of that name, letter case ignored (the book takes no part); else the
    // empty ink.
    CVCALC_CInk findInk(std::string inkName) const;
    // The inks of an ink set of the ink database; books "other" give the other-inks pseudo ink.
    static std::vector<CVCALC_CInk> inksOfInkSet(std::string inkSetName);
    // Adds and removes strategy inks (never process or other inks) to match the ink set, then
    // closes the setup; "failed_to_update_inkset".
    void updateCurveSetFromInkset(std::string inkSetName);
    // By the tone metric of the ink's channel in the active setup; "failed_to_copy_curveset"
    // when it has none.
    Lumidra::ToneValueFormula getToneValueFormula(const std::string& inkName);
    const std::vector<std::string>& getMeasurementFiles() const { return targetData.measuredFiles; }
    // Saved under the name; a warning is accepted. "failed_to_save_curveset_file".
    void save();
    // Removes the result files of the last measurement for a modified target from the curve-set
    // folder; missing files and failures are passed over.
    void deleteResultFiles() const;
    // The strategy's inks whose curve is not linear; whether there are any.
    static bool getNonLinearInks(const CVCALC_CCorvaneStrategy& strategy, std::vector<CVCALC_CInk>& inks);

    // Linearisation edits.
    // The ink named after prefix in the active history record's user information.
    CVCALC_CInk getInkFromHistory(const std::string& prefix) const;
    // "<name> (<book>)"; the empty ink without "(" after the name and ")" after it.
    static CVCALC_CInk inkFromText(const std::string& text);
    CVCALC_CInk getLinearizedInk() const;
    CVCALC_CInk getDefaultCurveInk() const;
    // An empty curve text gives the linear curve. "selected_ink_not_available",
    // "failed_to_change_CorvaneCurves_in_curveset".
    void setDefaultCurve(std::string inkName, std::string curveText);
    // A failure is logged, not raised.
    void copyCurve(std::string sourceInkName, std::string targetInkName);
    // 0 done; 1 when an ink name matches no ink (no setup started). "failed_to_copy_curveset".
    int copyModifiedCurve(const CVCALC_CScreenInfo& screenInfo, float dotPopulation, double toneValue,
                          const std::string& sourceInkName, const std::vector<std::string>& targetInkNames);
    // "failed_to_set_default_curve" for the empty ink.
    CVCALC_CCorvaneStrategy strategyWithCurve(const CVCALC_CInk& ink, std::string curveText) const;
    // "failed_to_start_measurement" when no measurement could be started.
    void addMeasurementHistory(const std::string& inkName);
    // The measurement for a modified target from the measured files: "Morrowick" as user, the
    // curve set's name as base of the result files. "failed_to_make_measurement_from_data".
    void makeMeasurementFromData(const std::string& inkName, const std::vector<std::string>& measuredFiles,
                                 std::string curveText);
    // Whether the modified target is the ink's, made from measured files by
    // makeMeasurementFromData since the curve set was opened.
    bool hasMeasurementOf(const std::string& inkName) const;
    // The setup of the ink for the chosen screen and transition, then its measurement from the
    // files of the ink's last makeMeasurementFromData (its report kept). "failed_to_create_setup"
    // also when the ink has no measurement, "failed_to_create_curveset_after_setup".
    void createSetup(const std::string& inkName, const CVCALC_CScreenInfo& screenInfo, double dotPopulation,
                     double toneValue, std::string curveText);
    const std::string& getReport() const { return report; }
    // The result files of the last measurement for a modified target.
    const std::vector<std::string>& getResultFiles() const { return resultFiles; }

private:
    // The record with the defaults the workflows expect (population 1, base name "Morrowick_").
    static CSetupModifiedTargetData defaultTargetData();
    // Empties the handler's pending event, keeping its detail level.
    void clearEvent() const;
    // The pending event's text, else "error <result>".
    std::string eventDetail(int result) const;

    std::string name;
    CSetupModifiedTargetData targetData;
    std::vector<std::string> resultFiles;
    std::string report;
};

}  // namespace Halvic
