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

namespace CorvaneCalculator {

class CErrorHandler;
class CVCALC_CMeasurement;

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

private:
    // The compensation routines by measurement type and channel kind.
    int CalculateCompensationPoints_SingleInkedChannel_TestChart(const std::string& channelID, CVCALC_PointLists& tone,
                                                                 CVCALC_PointLists& gray, CVCALC_PointLists& fit);
    int CalculateCompensationPoints_ComposedChannel_TestChart(const std::string& channelID, CVCALC_PointLists& tone,
                                                              CVCALC_PointLists& gray, CVCALC_PointLists& fit);
    int CalculateCompensationPoints_SingleInkedChannel_ControlStrip(const std::string& channelID,
                                                                    CVCALC_PointLists& tone, CVCALC_PointLists& gray,
                                                                    CVCALC_PointLists& fit);
    int CalculateCompensationPoints_ComposedChannel_ControlStrip(const std::string& channelID,
                                                                 CVCALC_PointLists& tone, CVCALC_PointLists& gray,
                                                                 CVCALC_PointLists& fit);
    // A new result of the ink from the channel's settings; 0, or an Error naming the ink when
    // one of its press curves is not valid.
    int createResult(const std::string& channelID, const CVCALC_CInk& ink, CVCALC_CCVCalcResults& result) const;
};

} // namespace CorvaneCalculator
