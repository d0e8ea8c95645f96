// What a press archive holds: its first press, that press's first CMS ID and its configuration.
#pragma once

#include <Quentaro/QNBConfigSpec.h>
#include <Quentaro/QNBPressInfo.h>

#include <string>

namespace Quentic {

struct ImportInfo {
    std::string pressId;
    QNBPressInfo pressInfo;
    int cmsId = -1;
    std::string fullPressName;
    QNBConfigSpec configSpec;
    std::string inkLimitName;
    std::string profileName;
};

} // namespace Quentic
