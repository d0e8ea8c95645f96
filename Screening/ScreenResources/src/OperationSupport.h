// Shared by the resource and information file operations: owners of the resource database and
// screen information handles, the exception that ends an operation, the text of a C string.
#pragma once

#include <Nestovar/Nestovar.h>
#include <Rodaven/Rodaven.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Kovaterm {

// A message raised inside one operation and caught at its end.
struct Stop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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
