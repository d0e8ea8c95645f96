// The handle on one screen data folder and the internal operations on its two current files.
#pragma once

#include <Nestovar/Nestovar.h>
#include <Rodaven/Rodaven.h>

#include "Items.h"

#include <string>

struct scrinfo_handle {
    int status = 0;
    std::string folder;        // the screen data folder, without a trailing "/"
    std::string dot_file_name; // current dot file, "" when none
    std::string res_file_name; // current screen resource file, "" when none
    rdb_db* dot_db = nullptr;
    rdb_db* res_db = nullptr;
};

namespace Nestovar {

// Field sizes of the files' texts (characters, without the NUL).
constexpr int kDotCodeMax = 86;
constexpr int kFileNameMax = 99;
constexpr int kListTextMax = 255;
constexpr int kRowTextMax = 199;
constexpr int kRecordTextMax = 62;

// Opens the dot file of dot unless it is the current one; 0 with status 3 when it cannot be.
int openDotFile(scrinfo_handle* handle, const char* dot);
// Opens the screen resource file of (dot, type, resolution) unless it is the current one;
// 0 with status 8, 3, 7 or 9.
int openResFile(scrinfo_handle* handle, const char* dot, const char* type, int resolution);
// The resource file name of (dot, type, resolution) from the open dot file, refused past 99
// characters (Items.h).
BoundedItem resFileNameOf(scrinfo_handle* handle, const char* type, int resolution, std::string& name);

// Reads a record of the dot file of dot: 0 when record or handle is null or the file cannot be
// opened, kNotFinite (also the status) when a number of the record is not finite, else what
// read(dot_db, *record) returns (1, or the status of the missing item).
template <typename Record, typename Read>
int readDotRecord(scrinfo_handle* handle, const char* dot, Record* record, Read&& read)
{
    if (record == nullptr || handle == nullptr)
        return 0;
    handle->status = 0;
    if (!openDotFile(handle, dot))
        return 0;
    try {
        return read(handle->dot_db, *record);
    } catch (const NotFinite&) {
        handle->status = kNotFinite;
        return kNotFinite;
    }
}

void closeDot(scrinfo_handle* handle);
void closeRes(scrinfo_handle* handle);

bool equalIgnoreCase(const std::string& a, const std::string& b);

} // namespace Nestovar
