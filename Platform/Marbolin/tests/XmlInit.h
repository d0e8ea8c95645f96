// The XML library, initialised once for the test program.
#pragma once

#include <xercesc/util/PlatformUtils.hpp>

namespace MarbolinTest {

inline void initXml()
{
    static const bool done = [] {
        xercesc::XMLPlatformUtils::Initialize();
        return true;
    }();
    (void)done;
}

} // namespace MarbolinTest
