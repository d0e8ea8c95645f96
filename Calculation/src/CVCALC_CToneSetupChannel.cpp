// The tone setup channel interface: its exported constructors, assignment and destructor.
#include <Brimtal/CVCALC_CToneSetupChannel.h>

namespace CorvaneCalculator {

CVCALC_CToneSetupChannel::CVCALC_CToneSetupChannel() = default;

CVCALC_CToneSetupChannel::CVCALC_CToneSetupChannel(const CVCALC_CToneSetupChannel& /*other*/) {}

CVCALC_CToneSetupChannel& CVCALC_CToneSetupChannel::operator=(const CVCALC_CToneSetupChannel& /*other*/)
{
    return *this;
}

CVCALC_CToneSetupChannel::~CVCALC_CToneSetupChannel() = default;

} // namespace CorvaneCalculator
