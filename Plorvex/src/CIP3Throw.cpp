// The converter's throw sites all record its implementation file.
#include "CIP3Throw.h"

#include <Plorvex/XJ_ECIP3Exception.h>

#include <cstdlib>

namespace Plorvex {

void ThrowCIP3(const std::string& message, int line)
{
    XJ_ECIP3Exception exception{XJ_TString(message)};
    exception.__PREPARE_FOR_THROW__(line, "Plorvex/src/PlorvexConverter.cpp").XJ_Throw();
    std::abort(); // XJ_Throw always throws
}

} // namespace Plorvex
