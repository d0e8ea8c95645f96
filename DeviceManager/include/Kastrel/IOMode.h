// The storage form of the device manager's archives.
#pragma once

namespace TDM {

enum IOMode {
    kIOText = 0, // bracketed text archives, the "devicemanager" tree
    kIOXML = 1   // XML archives, the "devicemanagerxml" tree
};

} // namespace TDM
