// The kind of a termination ticket; any other value gives a ticket without a command name.
#pragma once

namespace Quentic {

enum TerminationType {
    Cancel = 0, // command "CancelMeasurement"
    Error = 1   // command "Error", with the error code when one is given
};

} // namespace Quentic
