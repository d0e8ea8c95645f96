// The history interfaces: their exported constructors, assignment and destructors.
#include <Brimtal/CVCALC_CHistory.h>
#include <Brimtal/CVCALC_CHistory_element.h>

namespace CorvaneCalculator {

CVCALC_CHistory_element::CVCALC_CHistory_element() = default;
CVCALC_CHistory_element::CVCALC_CHistory_element(const CVCALC_CHistory_element& /*other*/) {}
CVCALC_CHistory_element& CVCALC_CHistory_element::operator=(const CVCALC_CHistory_element& /*other*/)
{
    return *this;
}
CVCALC_CHistory_element::~CVCALC_CHistory_element() = default;

CVCALC_CHistory::CVCALC_CHistory() = default;
CVCALC_CHistory::CVCALC_CHistory(const CVCALC_CHistory& /*other*/) {}
CVCALC_CHistory& CVCALC_CHistory::operator=(const CVCALC_CHistory& /*other*/)
{
    return *this;
}
CVCALC_CHistory::~CVCALC_CHistory() = default;

} // namespace CorvaneCalculator
