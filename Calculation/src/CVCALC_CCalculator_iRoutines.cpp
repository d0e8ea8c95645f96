// The compensation routines of the calculation. Until they are built, each records an Error,
// so that a calculation stops instead of fitting curves to points nobody computed.
#include <Brimtal/CErrorHandler.h>

#include "CVCALC_CCalculator_i.h"

namespace CorvaneCalculator {

namespace {

int notAvailable(CErrorHandler* errorHandler, const char* routine)
{
    return errorHandler->SetFormattedEvent((std::string("CorvaneCalculator::CVCALC_CCalculator_i::") + routine).c_str(),
                                           CErrorHandler::kUnknownErrorNumber, CErrorHandler::eError,
                                           "%s is not available", routine);
}

} // namespace

int CVCALC_CCalculator_i::CalculateCompensationPoints_SingleInkedChannel_TestChart(const std::string& /*channelID*/,
                                                                                  CVCALC_PointLists& /*tone*/,
                                                                                  CVCALC_PointLists& /*gray*/,
                                                                                  CVCALC_PointLists& /*fit*/)
{
    return notAvailable(mErrorHandler, "CalculateCompensationPoints_SingleInkedChannel_TestChart");
}

int CVCALC_CCalculator_i::CalculateCompensationPoints_ComposedChannel_TestChart(const std::string& /*channelID*/,
                                                                               CVCALC_PointLists& /*tone*/,
                                                                               CVCALC_PointLists& /*gray*/,
                                                                               CVCALC_PointLists& /*fit*/)
{
    return notAvailable(mErrorHandler, "CalculateCompensationPoints_ComposedChannel_TestChart");
}

int CVCALC_CCalculator_i::CalculateCompensationPoints_SingleInkedChannel_ControlStrip(
    const std::string& /*channelID*/, CVCALC_PointLists& /*tone*/, CVCALC_PointLists& /*gray*/,
    CVCALC_PointLists& /*fit*/)
{
    return notAvailable(mErrorHandler, "CalculateCompensationPoints_SingleInkedChannel_ControlStrip");
}

int CVCALC_CCalculator_i::CalculateCompensationPoints_ComposedChannel_ControlStrip(const std::string& /*channelID*/,
                                                                                  CVCALC_PointLists& /*tone*/,
                                                                                  CVCALC_PointLists& /*gray*/,
                                                                                  CVCALC_PointLists& /*fit*/)
{
    return notAvailable(mErrorHandler, "CalculateCompensationPoints_ComposedChannel_ControlStrip");
}

} // namespace CorvaneCalculator
