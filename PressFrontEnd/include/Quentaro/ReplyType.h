// The outcome a reply file reports, by its status text.
#pragma once

namespace Quentic {

// A fixed underlying type: a value from outside the four is defined (a writer gives a reply
// without a status).
enum ReplyType : int {
    Success = 0,   // "success"
    Cancelled = 1, // "cancelled"
    Failed = 2,    // "failed"
    NoStatus = 3   // no status or an unknown one (returned by the parser only)
};

} // namespace Quentic
