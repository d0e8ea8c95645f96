// File input and output on a file specification, by raw bytes.
#pragma once

#include <Pendra/FileSpec.h>
#include <Pendra/Pendra_export.h>

#include <cstddef>
#include <mutex>

namespace Pendra {

class PENDRA_EXPORT FileIOBase {
public:
    enum AccessMode {
        kReadAccess = 1,    // read only; the file must exist
        kWriteAccess = 2,   // write from the start; the file is created or emptied
        kAppendAccess = 3,  // every write goes to the end; the file is created, its content stays
    };
    enum ThreadMode { kDefaultThreadMode = 0 };

    virtual ~FileIOBase();
    FileIOBase(const FileIOBase&) = delete;
    FileIOBase& operator=(const FileIOBase&) = delete;

    bool IsOpened() const;
    // Writes all bytes; false when the file is not open or a write failed. Calls from several
    // threads are serialised, so each call's bytes stay together.
    bool Write(const void* bytes, std::size_t size);
    // Reads up to size bytes; the count read, 0 at the end, -1 on failure.
    long Read(void* bytes, std::size_t size);
    // Closes the file; false when it was not open or closing failed.
    bool Close();

protected:
    FileIOBase() = default;
    // Opens path; 0 success, -1 already open or bad mode, -2 the system call failed.
    int OpenPath(const FileSpecBase& fileSpec, int accessMode);

private:
    mutable std::mutex mutex;
    int descriptor = -1;
};

class PENDRA_EXPORT FileIO : public FileIOBase {
public:
    explicit FileIO(const FileSpecBase& fileSpec);
    // Closes the file when it is open.
    ~FileIO() override;

    // Opens the file in an access mode of FileIOBase. The cache mode and the flags are hints of
    // the original platform that this one does not need. 0 success, -1 an invalid FileSpec,
    // already open or unknown mode, -2 the system call failed.
    int Open(int accessMode, int cacheMode = 0, int flags = 0, int threadMode = kDefaultThreadMode);

    const FileSpec& GetFileSpec() const { return fileSpec; }

private:
    FileSpec fileSpec;
};

}  // namespace Pendra
