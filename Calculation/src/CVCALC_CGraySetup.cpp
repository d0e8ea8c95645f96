// The gray setup interface: its exported constructors, assignment and destructor.
#include <Brimtal/CVCALC_CGraySetup.h>

namespace CorvaneCalculator {

CVCALC_CGraySetup::CVCALC_CGraySetup() = default;

CVCALC_CGraySetup::CVCALC_CGraySetup(const CVCALC_CGraySetup& /*other*/) {}

CVCALC_CGraySetup& CVCALC_CGraySetup::operator=(const CVCALC_CGraySetup& /*other*/)
{
    return *this;
}

CVCALC_CGraySetup::~CVCALC_CGraySetup() = default;

} // namespace CorvaneCalculator
