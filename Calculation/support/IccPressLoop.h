// One curve set over an ICC test press, for the closed loop: logic "CMYK", linear %DotArea
// targets on the tones 5 % to 95 % of every ink, the chart its setup lays out and that chart
// printed with linear curves into the curve-set folder. The plain chart holds the paper, the
// tones 5 % to 95 % in 5 % steps and the solids; the full chart adds the tones 2.5 % and 97.5 %
// and the overprints of cyan, magenta and yellow (red, green, blue and the three together).
#pragma once

#include <memory>
#include <string>

#include <Brimtal/Brimtal.h>

#include "IccPress.h"

namespace BrimtalTest {

class IccPressLoop {
public:
    enum class Chart { Plain, Full };

    // folder: the curve-set folder (it must exist, and ends with a slash); it becomes the
    // library's curve-set and template folder.
    IccPressLoop(const IccPress& press, const std::string& folder, Chart chart = Chart::Plain);
    // Whether the curve set, its chart and the print were made; the handler holds the failure.
    bool Ready() const { return mReady; }
    const CorvaneCalculator::CVCALC_CCorvaneStrategy& Linear() const { return mLinear; }
    // One round: the print imported into a new measurement (then discarded) and its curves
    // calculated with options; deviation receives the largest fit deviation of the four inks.
    // False on failure, with the event in the handler.
    bool Calculate(const CorvaneCalculator::CVCALC_CCVCalcOptions& options,
                   CorvaneCalculator::CVCALC_CCorvaneStrategy& curves, double& deviation);
    // The next round: the chart printed with the curves in use, imported with them and its
    // curves calculated as above.
    bool CalculateAfter(const CorvaneCalculator::CVCALC_CCorvaneStrategy& inUse,
                        const CorvaneCalculator::CVCALC_CCVCalcOptions& options,
                        CorvaneCalculator::CVCALC_CCorvaneStrategy& curves, double& deviation);

    CorvaneCalculator::CErrorHandler handler{1};

private:
    bool make(const IccPress& press, const std::string& folder, Chart chart);
    bool calculate(const CorvaneCalculator::CVCALC_CCorvaneStrategy& inUse, const std::string& chart,
                   const CorvaneCalculator::CVCALC_CCVCalcOptions& options,
                   CorvaneCalculator::CVCALC_CCorvaneStrategy& curves, double& deviation);

    const IccPress& mPress;
    CorvaneCalculator::CVCALC_CCVCurveSet mCurveSet{handler};
    CorvaneCalculator::CVCALC_CCorvaneStrategy mLinear{nullptr};
    std::unique_ptr<CorvaneCalculator::CVCALC_TCGats> mLayout;
    std::string mFolder;
    std::string mChart;
    bool mReady = false;
};

} // namespace BrimtalTest
