// The measurement interface: its exported constructors, assignment and destructor.
#include <Brimtal/CVCALC_CMeasurement.h>

namespace CorvaneCalculator {

CVCALC_CMeasurement::CVCALC_CMeasurement() = default;

CVCALC_CMeasurement::CVCALC_CMeasurement(const CVCALC_CMeasurement& /*other*/) {}

CVCALC_CMeasurement& CVCALC_CMeasurement::operator=(const CVCALC_CMeasurement& /*other*/)
{
    return *this;
}

CVCALC_CMeasurement::~CVCALC_CMeasurement() = default;

} // namespace CorvaneCalculator
