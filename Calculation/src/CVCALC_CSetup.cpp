// The setup interface: its exported constructors, assignment and destructor.
#include <Brimtal/CVCALC_CSetup.h>

namespace CorvaneCalculator {

CVCALC_CSetup::CVCALC_CSetup() = default;

CVCALC_CSetup::CVCALC_CSetup(const CVCALC_CSetup& /*other*/) {}

CVCALC_CSetup& CVCALC_CSetup::operator=(const CVCALC_CSetup& /*other*/)
{
    return *this;
}

CVCALC_CSetup::~CVCALC_CSetup() = default;

} // namespace CorvaneCalculator
