// The curve calculator of a measurement: per tone channel the compensation points of the
// measurement type's routine, a press curve fitted per ink, the results per ink, the new
// strategy and the calculation report.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <Brimtal/CVCALC_CCVCalcOptions.h>
#include <Brimtal/CVCALC_CCVCalcResults.h>
#include <Brimtal/CVCALC_CCorvaneStrategy.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/SarnithPoint.h>

#include "CVCALC_CCalculatedCurves.h"
#include "CVCALC_CDGCCurve.h"

namespace CorvaneCalculator {

class CErrorHandler;
class CVCALC_CMeasurement;
class CVCALC_CMeasurement_i;
class CVCALC_CSetup_i;
class CVCALC_CToneSetupChannel_i;

// The calculator's event source names: "CorvaneCalculator::CVCALC_CCalculator_i::<operation>".
inline std::string calculatorFunction(const char* operation)
{
    return std::string("CorvaneCalculator::CVCALC_CCalculator_i::") + operation;
}

using CVCALC_PointLists = std::vector<std::vector<SarnithPoint>>;
using CVCALC_CalcResultsMap = std::map<CVCALC_CInk, CVCALC_CCVCalcResults>;

class CVCALC_CCalculator_i {
public:
    explicit CVCALC_CCalculator_i(CErrorHandler* errorHandler);
    CVCALC_CCalculator_i(const CVCALC_CCalculator_i& other) = default;
    CVCALC_CCalculator_i& operator=(const CVCALC_CCalculator_i& other) = default;
    virtual ~CVCALC_CCalculator_i() = default;

    void Reset();
    // 0, or the number of the event that stopped the calculation.
    int CalculateCorvaneCurves(CVCALC_CMeasurement* measurement, const CVCALC_CCVCalcOptions& options);
    // The routine of the measurement's type and the channel's kind: one list per ink of the
    // channel in each of tone, gray and fit.
    int CalculateCompensationPoints(const std::string& channelID, CVCALC_PointLists& tone, CVCALC_PointLists& gray,
                                    CVCALC_PointLists& fit);
    CVCALC_CCorvaneStrategy GetCalculatedCorvaneStrategy() const;
    // In the used strategy's ink order; -406 when the last calculation was not OK.
    int GetCalculatedResults(std::vector<CVCALC_CCVCalcResults>& results) const;
    CVCALC_CCVCalcResults GetCalculatedResult(const CVCALC_CInk& ink) const;
    // The calculation report; the title is not printed.
    virtual std::string toString(int level, const char* title) const;

    bool IsCalculated() const { return mOK; }
    const CVCALC_CCVCalcOptions& GetCalcOptions() const { return mOptions; }
    CVCALC_CCalculatedCurves& GetCalculatedCurves() { return mCalculatedCurves; }
    const CVCALC_CCalculatedCurves& GetCalculatedCurves() const { return mCalculatedCurves; }

    // Read and written directly by the curve-set document's reader and the compensation
    // routines.
    CErrorHandler* mErrorHandler;
    bool mOK = false;
    CVCALC_CMeasurement* mMeasurement = nullptr;
    CVCALC_CCVCalcOptions mOptions;
    CVCALC_CalcResultsMap mResults;
    CVCALC_CCalculatedCurves mCalculatedCurves;

    // ---- Compensation routines by measurement type and channel kind. Each returns 0 or the
    // number of the event it recorded; lists made before a failure stay.
    // Test charts.
    int CalculateCompensationPoints_SingleInkedChannel_TestChart(const std::string& channelID, CVCALC_PointLists& tone,
                                                                 CVCALC_PointLists& gray, CVCALC_PointLists& fit);
    int CalculateCompensationPoints_ComposedChannel_TestChart(const std::string& channelID, CVCALC_PointLists& tone,
                                                              CVCALC_PointLists& gray, CVCALC_PointLists& fit);
    int TestChart_Tone_SingleInk(const std::string& channelID, std::vector<SarnithPoint>& points);
    // measured receives the measured pairs of positive tone.
    int TestChart_Tone_ComposedInk(const std::string& channelID, CVCALC_PointLists& points,
                                   std::vector<SarnithPoint>& measured);
    int TestChart_Gray(int unused, CVCALC_PointLists& points);

    // Measured tone curves: the reference (desired) and the measured dot-gain curve of a channel,
    // and the tone points of a single-ink channel from them.
    int CalcCompensationCurve(double paper, double solid, double maximum, double maximumTone,
                              const CVCALC_CToneSetupChannel_i& channel, const CVCALC_PointSet& measured,
                              CVCALC_CDGCCurve& reference, CVCALC_CDGCCurve& dotGain);
    int CalcCompensationPoints_Tone_SingleInk(const std::string& channelID, const CVCALC_CDGCCurve& desired,
                                              const CVCALC_CDGCCurve& measured, std::vector<SarnithPoint>& points);

    // Control strips and values from CGATS files.
    int CalculateCompensationPoints_SingleInkedChannel_ControlStrip(const std::string& channelID,
                                                                    CVCALC_PointLists& tone, CVCALC_PointLists& gray,
                                                                    CVCALC_PointLists& fit);
    int CalculateCompensationPoints_ComposedChannel_ControlStrip(const std::string& channelID,
                                                                 CVCALC_PointLists& tone, CVCALC_PointLists& gray,
                                                                 CVCALC_PointLists& fit);
    int ControlStrip_GetToneCurves_SingleInk(const std::string& channelID, CVCALC_CDGCCurve& reference,
                                             CVCALC_CDGCCurve& dotGain);
    int ControlStrip_ComposedInk_GetToneCurves(const std::string& channelID, CVCALC_CDGCCurve& reference,
                                               CVCALC_CDGCCurve& dotGain);
    int ControlStrip_Tone_ComposedInk(const std::string& channelID, const CVCALC_CDGCCurve& reference,
                                      const CVCALC_CDGCCurve& dotGain, CVCALC_PointLists& points);

    // Gray balance of control strips: gray ink g (-1: all of them for the gray finder).
    int ControlStrip_Gray_SingleInk_FromLinearModel(bool useLightness, int g, const CVCALC_CDGCCurve& reference,
                                                    const CVCALC_CDGCCurve& dotGain, std::vector<SarnithPoint>& points);
    // 1 when points were made, 0 when not.
    int ControlStrip_Gray_FromGrayFinder(int g, const CVCALC_CDGCCurve& reference, const CVCALC_CDGCCurve& dotGain,
                                         CVCALC_PointLists& points);
    int ControlStrip_Gray_SingleInk(bool useLightness, int g, const CVCALC_CDGCCurve& reference,
                                    const CVCALC_CDGCCurve& dotGain, std::vector<SarnithPoint>& points);
    int ControlStrip_Gray_ComposedInk(bool useLightness, const CVCALC_CDGCCurve& reference,
                                      const CVCALC_CDGCCurve& dotGain, CVCALC_PointLists& points);

    // Tone and gray points merged into the fit points.
    int MergeToneAndGrayCompensationPoints_SingleInk(const CVCALC_CInk& ink, const std::vector<SarnithPoint>& tone,
                                                     const std::vector<SarnithPoint>& gray,
                                                     std::vector<SarnithPoint>& grayOut,
                                                     std::vector<SarnithPoint>& merged);
    int MergeToneAndGrayCompensationPoints_ComposedInk(std::vector<CVCALC_CInk> inks, const CVCALC_PointLists& tone,
                                                       const CVCALC_PointLists& gray, CVCALC_PointLists& grayOut,
                                                       CVCALC_PointLists& merged);

private:
    // The measurement's implementation and its setup's; null when there is none.
    CVCALC_CMeasurement_i* measurementImpl() const;
    CVCALC_CSetup_i* setupImpl() const;
    // An Error naming channel and ink for a press-curve or tone-curve value that cannot be used.
    int invalidValue(const char* function, const std::string& channelID, const CVCALC_CInk& ink,
                     const char* what) const;
    // An Error unless the gray setup has exactly three gray inks and g is one of them.
    int checkGrayInks(const char* function, int g) const;
    // The result of ink, created empty when the calculation has none yet.
    CVCALC_CCVCalcResults& resultOf(const CVCALC_CInk& ink);

    // A new result of the ink from the channel's settings; 0, or an Error naming the ink when
    // one of its press curves is not valid.
    int createResult(const std::string& channelID, const CVCALC_CInk& ink, CVCALC_CCVCalcResults& result) const;
};

} // namespace CorvaneCalculator
