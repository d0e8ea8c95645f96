// What a library handle holds: its folders and a snapshot of the data read from them.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <Colvarin/Types.h>

#include "InkDatabaseData.h"
#include "ProcessCatalogue.h"
#include "ResourceFile.h"

namespace Colvarin {

// Everything read from the data files. Immutable once built: a reload makes a new one, and
// objects handed out keep theirs alive.
struct Databases {
    ResourceFile configRoot;
    ResourceFile configWritable;
    InkDatabase inks;
    ProcessCatalogue processes;

    // Texts handed out as C strings; they live as long as the snapshot.
    mutable std::mutex textLock;
    mutable std::deque<std::string> texts;
    const char* keep(std::string text) const;

    const std::string* configValue(const char* section, const char* item) const;
};

// The folders of a library: the read-only root first, then the writable area when it differs.
std::vector<std::filesystem::path> dataRoots(const TCMSLibrary& library);

// The library's data snapshot, read on first use; null when reading failed (last error set).
std::shared_ptr<const Databases> databases(const TCMSLibraryPtr& library);

} // namespace Colvarin

struct TCMSLibrary {
    std::string root;         // ends with "/"
    std::string writableRoot; // ends with "/"

    std::mutex lock;
    std::shared_ptr<const Colvarin::Databases> data;
    // Earlier snapshots stay alive with the handle, so texts handed out from them stay valid.
    std::vector<std::shared_ptr<const Colvarin::Databases>> retired;

};
