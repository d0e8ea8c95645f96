// The file descriptor behind fdbtyp, shared by the open/close, value and record calls.
#pragma once

#include <Tollomir/StaleTempFiles.h>

#include <cstdio>
#include <string>

enum class FileKind { Stream, Records };

struct fdbtyp {
    FileKind kind = FileKind::Stream;
    std::FILE* file = nullptr;
    std::string path;     // the file as named by the caller, resolved
    Tollomir::TemporaryEntry temporary; // written files go here and replace path on close
    bool writing = false;
    enum class LastAccess { None, Read, Write } last = LastAccess::None;
};

namespace Cadrillo {

// CDL_OK when fd has an open file, else CDL_E_ARGUMENT or CDL_E_NOTOPEN.
int checkOpen(const fdbtyp* fd);

// stdio wants a seek between reading and writing the same stream; this does it when the
// direction changes. CDL_OK or the CDL_E_* code.
int prepareRead(fdbtyp* fd);
int prepareWrite(fdbtyp* fd);

} // namespace Cadrillo
