// One measured version of a curve set: the tone and gray balance values measured on a chart
// printed with a given press-curve strategy, the setup they belong to and the press curves
// calculated from them. An abstract interface; the curve set and its history own the
// implementations.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CVCALC_CCVCalcOptions.h>
#include <Brimtal/CVCALC_CCVCalcResults.h>
#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CCorvaneStrategy.h>
#include <Brimtal/CVCALC_CGraySetup.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CLab.h>
#include <Brimtal/CVCALC_Constants.h>
#include <Brimtal/CVCALC_Utilities.h>
#include <Brimtal/SarnithPoint.h>

namespace CorvaneCalculator {

class CVCALC_CSetup;

// Tints, tones and gray values within 0.0001 are one key.
struct CVCALC_TintLess {
    bool operator()(double a, double b) const { return b - a > 0.0001; }
};

// Measured tone records (x the tone, y the value in the channel's metric), ordered by tone.
using CVCALC_ToneRecords = std::set<SarnithPoint>;
// A measured gray tint: the composition that prints it and the measured sample.
using CVCALC_GrayMeasurementMap =
    std::map<double, std::pair<CVCALC_CColorComposition, CVCALC_CColorSample>, CVCALC_TintLess>;
using CVCALC_InkSamples = std::map<CVCALC_CInk, CVCALC_CColorSample>;
// Tone (fraction) to measured sample of one ink.
using CVCALC_ToneSamples = std::map<double, CVCALC_CColorSample, CVCALC_TintLess>;

class BRIMTAL_EXPORT CVCALC_CMeasurement {
public:
    CVCALC_CMeasurement();
    CVCALC_CMeasurement(const CVCALC_CMeasurement& other);
    // Copies nothing: the interface has no data.
    CVCALC_CMeasurement& operator=(const CVCALC_CMeasurement& other);

    virtual CVCALC_TimeStamp GetID() const = 0;
    virtual CVCALC_CSetup* GetSetup() const = 0;
    virtual const CVCALC_CCorvaneStrategy& GetUsedCorvaneStrategy() const = 0;
    // 0, or -503 when the strategy's inks differ; both strategies change.
    virtual int ChangeUsedCorvaneStrategy(const CVCALC_CCorvaneStrategy& strategy) = 0;
    virtual const CVCALC_CCorvaneStrategy& GetAdjustmentCorvaneStrategy() const = 0;
    // 0, or -503 when the strategy's inks differ.
    virtual int ChangeAdjustmentCorvaneStrategy(const CVCALC_CCorvaneStrategy& strategy) = 0;
    virtual EMeasurementType GetMeasurementType() const = 0;
    virtual void GetUserInfo(std::string& userName, std::string& userInfo) const = 0;
    // The measurement as an HTML fragment; empty at level 0 or below.
    virtual std::string toString(int level, const char* title) const = 0;
    virtual void SetUserInfo(const std::string& userName, const std::string& userInfo) = 0;
    // Loads measured files of the given kinds (EMeasurementSource) into the measurement; inks
    // null: the setup's inks. report receives an HTML summary, fileTexts one text per file.
    virtual int ImportMeasuredDataFiles(const std::vector<std::string>& files, const std::vector<int>& kinds,
                                        const std::vector<CVCALC_CInk>* inks, std::string& report,
                                        std::vector<std::string>& fileTexts) = 0;

    // Tone channels by identifier; -203 for a channel the setup does not have.
    virtual int GetNumTonePatches(const std::string& channelID) const = 0;
    // records: the measured tones in, (tone, desired value) records out.
    virtual int GetToneDesiredValues(const std::string& channelID, std::vector<SarnithPoint>& records) const = 0;
    virtual int GetToneDesiredValue(const std::string& channelID, double tone, SarnithPoint& record) const = 0;
    virtual int GetToneMeasurements(const std::string& channelID, double& paper, double& solid, double& maximum,
                                    double& maximumTone, CVCALC_ToneRecords& records) const = 0;
    virtual int SetToneMeasuredPaperAndSolidValue(const std::string& channelID, double paper, double solid,
                                                  double maximum, double maximumTone) = 0;
    virtual int GetMeasuredPaperSolid(CVCALC_CColorSample& paper, CVCALC_CColorSample& solid) const = 0;
    // 0; -203, -204 (a tone without patch) or -805 (incomplete).
    virtual int SetToneMeasuredValues(const std::string& channelID, const std::vector<SarnithPoint>& records) = 0;
    virtual bool HasToneChannelMeasurement(const std::string& channelID) const = 0;

    // Gray balance.
    virtual int GetNumGrayPatches() const = 0;
    // The measured paper, with the gray setup's solid as measured solid.
    virtual int SetMeasuredPaper(const CVCALC_CColorSample& paper) = 0;
    virtual int SetGrayMeasuredPaperAndSolidValue(const CVCALC_CColorSample& paper,
                                                  const CVCALC_CColorSample& solid) = 0;
    // The desired samples of gray tints (compositions with cyan the tint).
    virtual int GetGrayDesiredValues(const std::vector<double>& grayTints, CVCALC_GrayDesiredValues& values) const = 0;
    // The desired samples of the measured gray compositions; withPaperSolid adds tints 0 and 1.
    virtual int GetGrayDesiredValues(CVCALC_GrayDesiredValues& values, bool withPaperSolid) const = 0;
    virtual int SetGrayMeasuredCompositions(const std::vector<double>& grayTints,
                                            const std::vector<CVCALC_CColorComposition>& compositions) = 0;
    virtual int SetGrayMeasuredValues(const std::vector<double>& grayTints,
                                      const std::vector<CVCALC_CColorSample>& samples) = 0;
    virtual int GetGrayMeasurements(CVCALC_CColorSample& paper, CVCALC_CColorSample& solid,
                                    CVCALC_GrayMeasurementMap& grays) const = 0;
    virtual bool IsGrayMeasurementComplete() const = 0;
    virtual bool HasGrayFinderMeasurements() const = 0;
    virtual const CVCALC_InkSamples& GetInkSolidsMeasurements() const = 0;
    // Null when no sample of the ink was measured.
    virtual const CVCALC_ToneSamples* GetInkToneMeasurements(const CVCALC_CInk& ink) const = 0;
    virtual int CalcSampleCompositionsForGrayTint(double grayTint,
                                                  std::vector<CVCALC_CColorComposition>& compositions) = 0;
    virtual int GetSampleMeasurementsForGrayTint(double grayTint, std::vector<CVCALC_CColorComposition>& compositions,
                                                 std::vector<CVCALC_CLab>& labs) const = 0;
    virtual int SetSampleLabMeasurementsForGrayTint(double grayTint, const std::vector<CVCALC_CLab>& labs) = 0;
    virtual int SearchGrayCompositionFromSamples(double grayTint, CVCALC_CColorComposition& composition, int mode,
                                                 double factor) const = 0;

    // Calculation: 0 or the event number.
    virtual int CalculateCorvaneCurves(const CVCALC_CCVCalcOptions& options) = 0;
    // Also writes the calculated curves as curve files named after name (save and overwrite
    // flags); files receives the compensation curve files per ink after a successful run.
    virtual int CalculateCorvaneCurves(const CVCALC_CCVCalcOptions& options, const std::string& name, bool save,
                                       bool overwrite, std::vector<std::string>& files) = 0;
    virtual bool IsCalculated() const = 0;
    virtual CVCALC_CCVCalcOptions GetCalcOptions() const = 0;
    virtual CVCALC_CCorvaneStrategy GetCalculatedCorvaneStrategy() const = 0;
    // The results in the used strategy's ink order; -406 when the calculation was not OK.
    virtual int GetCalculatedResults(std::vector<CVCALC_CCVCalcResults>& results) = 0;
    // toString at level 2 titled "Measurement Report"; the level is not used.
    virtual std::string GetMeasurementReport(int level) const = 0;
    // The result of the ink; a fresh one when the calculation was not OK or has none.
    virtual CVCALC_CCVCalcResults GetCalculatedResult(const CVCALC_CInk& ink) const = 0;

protected:
    // Measurements are owned by their curve set and its history.
    virtual ~CVCALC_CMeasurement();
};

} // namespace CorvaneCalculator
