// One measured version of a curve set: tone channel measurements, the gray measurement, the
// measured ink samples, the strategies in use and the embedded curve calculator.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <Brimtal/CVCALC_CMeasurement.h>

#include "CVCALC_CCalculator_i.h"
#include "CVCALC_CGrayMeasurement_i.h"
#include "CVCALC_CToneChannelMeasurement_i.h"

namespace CorvaneCalculator {

class CErrorHandler;
class CVCALC_CSetup_i;

using CVCALC_ToneChannelMeasurements = std::map<std::string, CVCALC_CToneChannelMeasurement_i>;
using CVCALC_InkToneSamples = std::map<CVCALC_CInk, CVCALC_ToneSamples>;

class CVCALC_CMeasurement_i : public CVCALC_CMeasurement {
public:
    // Runs one calculation with options; leaves the caller's pending event as it was.
    CVCALC_CMeasurement_i(CErrorHandler* errorHandler, CVCALC_TimeStamp id, EMeasurementType type,
                          const CVCALC_CCorvaneStrategy& strategy, CVCALC_CSetup* setup,
                          const CVCALC_CCVCalcOptions& options);
    // A new version of source bound to errorHandler; id 0 keeps the source's identifier.
    CVCALC_CMeasurement_i(const CVCALC_CMeasurement_i& source, CErrorHandler* errorHandler, CVCALC_TimeStamp id);
    CVCALC_CMeasurement_i(const CVCALC_CMeasurement_i& other) = delete;
    // Copies everything but the per-ink tone samples; the own error handler stays.
    CVCALC_CMeasurement_i& operator=(const CVCALC_CMeasurement_i& other);
    ~CVCALC_CMeasurement_i() override;

    CVCALC_TimeStamp GetID() const override { return mID; }
    CVCALC_CSetup* GetSetup() const override;
    const CVCALC_CCorvaneStrategy& GetUsedCorvaneStrategy() const override { return mUsedStrategy; }
    int ChangeUsedCorvaneStrategy(const CVCALC_CCorvaneStrategy& strategy) override;
    const CVCALC_CCorvaneStrategy& GetAdjustmentCorvaneStrategy() const override { return mAdjustmentStrategy; }
    int ChangeAdjustmentCorvaneStrategy(const CVCALC_CCorvaneStrategy& strategy) override;
    EMeasurementType GetMeasurementType() const override { return mMeasurementType; }
    void GetUserInfo(std::string& userName, std::string& userInfo) const override;
    std::string toString(int level, const char* title) const override;
    void SetUserInfo(const std::string& userName, const std::string& userInfo) override;
    int ImportMeasuredDataFiles(const std::vector<std::string>& files, const std::vector<int>& kinds,
                                const std::vector<CVCALC_CInk>* inks, std::string& report,
                                std::vector<std::string>& fileTexts) override;
    int GetNumTonePatches(const std::string& channelID) const override;
    int GetToneDesiredValues(const std::string& channelID, std::vector<SarnithPoint>& records) const override;
    int GetToneDesiredValue(const std::string& channelID, double tone, SarnithPoint& record) const override;
    int GetToneMeasurements(const std::string& channelID, double& paper, double& solid, double& maximum,
                            double& maximumTone, CVCALC_ToneRecords& records) const override;
    int SetToneMeasuredPaperAndSolidValue(const std::string& channelID, double paper, double solid, double maximum,
                                          double maximumTone) override;
    int GetMeasuredPaperSolid(CVCALC_CColorSample& paper, CVCALC_CColorSample& solid) const override;
    int SetToneMeasuredValues(const std::string& channelID, const std::vector<SarnithPoint>& records) override;
    bool HasToneChannelMeasurement(const std::string& channelID) const override;
    int GetNumGrayPatches() const override;
    int SetMeasuredPaper(const CVCALC_CColorSample& paper) override;
    int SetGrayMeasuredPaperAndSolidValue(const CVCALC_CColorSample& paper, const CVCALC_CColorSample& solid) override;
    int GetGrayDesiredValues(const std::vector<double>& grayTints, CVCALC_GrayDesiredValues& values) const override;
    int GetGrayDesiredValues(CVCALC_GrayDesiredValues& values, bool withPaperSolid) const override;
    int SetGrayMeasuredCompositions(const std::vector<double>& grayTints,
                                    const std::vector<CVCALC_CColorComposition>& compositions) override;
    int SetGrayMeasuredValues(const std::vector<double>& grayTints,
                              const std::vector<CVCALC_CColorSample>& samples) override;
    int GetGrayMeasurements(CVCALC_CColorSample& paper, CVCALC_CColorSample& solid,
                            CVCALC_GrayMeasurementMap& grays) const override;
    bool IsGrayMeasurementComplete() const override { return mGrayMeasurement.IsComplete(); }
    bool HasGrayFinderMeasurements() const override { return !mGrayMeasurement.GetGraySampleMap().empty(); }
    const CVCALC_InkSamples& GetInkSolidsMeasurements() const override { return mInkSolidsMeasurements; }
    const CVCALC_ToneSamples* GetInkToneMeasurements(const CVCALC_CInk& ink) const override;
    int CalcSampleCompositionsForGrayTint(double grayTint, std::vector<CVCALC_CColorComposition>& compositions) override;
    int GetSampleMeasurementsForGrayTint(double grayTint, std::vector<CVCALC_CColorComposition>& compositions,
                                         std::vector<CVCALC_CLab>& labs) const override;
    int SetSampleLabMeasurementsForGrayTint(double grayTint, const std::vector<CVCALC_CLab>& labs) override;
    int SearchGrayCompositionFromSamples(double grayTint, CVCALC_CColorComposition& composition, int mode,
                                         double factor) const override;
    int CalculateCorvaneCurves(const CVCALC_CCVCalcOptions& options) override;
    int CalculateCorvaneCurves(const CVCALC_CCVCalcOptions& options, const std::string& name, bool save,
                               bool overwrite, std::vector<std::string>& files) override;
    bool IsCalculated() const override { return mCalculator.IsCalculated(); }
    CVCALC_CCVCalcOptions GetCalcOptions() const override { return mCalculator.GetCalcOptions(); }
    CVCALC_CCorvaneStrategy GetCalculatedCorvaneStrategy() const override;
    int GetCalculatedResults(std::vector<CVCALC_CCVCalcResults>& results) override;
    std::string GetMeasurementReport(int level) const override;
    CVCALC_CCVCalcResults GetCalculatedResult(const CVCALC_CInk& ink) const override;
    // Paper aim, solid aim and the neutral-gray parameter of the gray balance: 0 or the event.
    virtual int GetPaperSolidAim(CVCALC_CColorSample& paperAim, CVCALC_CColorSample& solidAim,
                                 double& neutralGray) const;

    int InitMeasurement(CVCALC_TimeStamp id, EMeasurementType type, const CVCALC_CCorvaneStrategy& strategy,
                        CVCALC_CSetup* setup);
    // 0, -512 without setup, or the failure of a part.
    int ReconnectSetup(CVCALC_CSetup* setup);
    bool IsMaximumAdjusted(const CVCALC_CInk& ink) const;
    // The index of the first record that SetToneMeasuredValues leaves out, taken in the form it
    // keeps records in, with the part refused and the top of the channel's value range; -1 when
    // it keeps them all or the channel has no tone channel measurement.
    int FirstRefusedToneRecord(const std::string& channelID, const std::vector<SarnithPoint>& records,
                               CVCALC_CToneChannelMeasurement_i::ERecordPart& part, double& top) const;
    // Null for an identifier without a tone channel measurement.
    const CVCALC_CToneChannelMeasurement_i* GetToneChannelMeasurement(const std::string& channelID) const;
    CVCALC_CToneChannelMeasurement_i* GetToneChannelMeasurement(const std::string& channelID);
    int GetMeasuredSolids(std::vector<CVCALC_CColorSample>& solids) const;
    int SetMeasuredSolids(const std::vector<CVCALC_CColorSample>& solids);
    int setGrayFinderMeasurements(const CVCALC_GrayFinderPatches& patches);
    int SetInkSolidsMeasurements(CVCALC_InkSamples samples);
    const CVCALC_GrayFinderPatches& GetGraySampleMap() const { return mGrayMeasurement.GetGraySampleMap(); }

    CErrorHandler* GetErrorHandler() const { return mErrorHandler; }
    CVCALC_CGrayMeasurement_i& GetGrayMeasurement() { return mGrayMeasurement; }
    const CVCALC_CGrayMeasurement_i& GetGrayMeasurement() const { return mGrayMeasurement; }
    CVCALC_CCalculator_i& GetCalculator() { return mCalculator; }
    const CVCALC_CCalculator_i& GetCalculator() const { return mCalculator; }
    CVCALC_InkToneSamples& GetInkToneSamples() { return mInkToneMeasurements; }
    // A measurement read from a file: the calculation runs again with options when its report,
    // its results or its calculated strategy are first asked for, leaving no event behind.
    void RecalculateWhenAsked(const CVCALC_CCVCalcOptions& options);

private:
    // The tone channel measurement of a set-up channel; prints the line of function and
    // returns -203 in code when there is none.
    const CVCALC_CToneChannelMeasurement_i* toneChannel(const char* function, const std::string& channelID,
                                                        int& code) const;
    // Paper, solid and the maximum that desired values are scaled to.
    void desiredRange(const CVCALC_CToneChannelMeasurement_i& tone, double& paper, double& maximum) const;

    CErrorHandler* mErrorHandler;
    CVCALC_TimeStamp mID{0};
    std::string mUserName;
    std::string mUserInfo;
    CVCALC_CCorvaneStrategy mUsedStrategy;
    CVCALC_CCorvaneStrategy mAdjustmentStrategy;
    CVCALC_CSetup_i* mSetup = nullptr;
    EMeasurementType mMeasurementType = eMeasurementTestChart;
    CVCALC_CGrayMeasurement_i mGrayMeasurement;
    CVCALC_ToneChannelMeasurements mToneChannelMeasurements;
    CVCALC_InkSamples mInkSolidsMeasurements;
    CVCALC_InkToneSamples mInkToneMeasurements;
    CVCALC_CCalculator_i mCalculator;
    bool mRecalculate = false;
    CVCALC_CCVCalcOptions mRecalculateOptions;

    void recalculateIfAsked() const;
};

} // namespace CorvaneCalculator
