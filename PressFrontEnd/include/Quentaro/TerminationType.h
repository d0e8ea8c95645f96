// The kind of a termination ticket; any other value gives a ticket without a command name.
#pragma once

namespace Quentic {

// A fixed underlying type: a value from outside the two is defined and handled.
enum TerminationType : int {
    Cancel = 0, // command "CancelMeasurement"
    Error = 1   // command "Error", with the error code when one is given
};

} // namespace Quentic
