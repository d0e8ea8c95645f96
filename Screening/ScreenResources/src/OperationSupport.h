// Shared by the resource and information file operations: owners of the resource database and
// screen information handles, the exception that ends an operation, the text of a C string.
#pragma once

#include <Dottavel/ErrorHandler.h>
#include <Nestovar/Nestovar.h>
#include <Rodaven/Rodaven.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace Kovaterm {

// A message raised inside one operation and caught at its end.
struct Stop : std::runtime_error {
    using std::runtime_error::runtime_error;
    // With a further line that says why (a path and what it is), added after the message.
    Stop(const std::string& message, std::string why) : std::runtime_error(message), why(std::move(why)) {}
    std::string why;
};

// Adds the stop's message, then its further line when it has one, to handler's error.
inline int AppendStop(CQN_ErrorHandler& handler, const char* where, const Stop& stop)
{
    handler.AppendError(where, 0, stop.what());
    return stop.why.empty() ? handler.GetErrorNr() : handler.AppendError(where, 0, stop.why.c_str(), true);
}

struct RdbCloser {
    void operator()(rdb_db* db) const { rdb_close(db); }
};
using RdbHandle = std::unique_ptr<rdb_db, RdbCloser>;

struct InfoCloser {
    void operator()(scrinfo_handle* handle) const { scrinfo_close(handle); }
};
using InfoHandle = std::unique_ptr<scrinfo_handle, InfoCloser>;

// The text, empty for null.
inline std::string Text(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace Kovaterm
