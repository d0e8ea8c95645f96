// The calculation result of one ink.
#include <Brimtal/CVCALC_CCVCalcResults.h>

namespace CorvaneCalculator {

CVCALC_CCVCalcResults::CVCALC_CCVCalcResults(CErrorHandler* errorHandler, const CVCALC_CInk& ink_)
    : usedCurve(errorHandler), secondCurve(errorHandler), newCurve(errorHandler), ink(ink_)
{
}

} // namespace CorvaneCalculator
