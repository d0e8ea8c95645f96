// File descriptors: kinds, opening for reading and writing, closing, positions.
#include "Descriptor.h"

#include "AsciiText.h"
#include "FileSpec.h"
#include "FindFile.h"
#include "PathLookup.h"
#include "Status.h"

#include <Fylgrin/Fylgrin.h>
#include <Tollomir/StaleTempFiles.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Cadrillo {
namespace {

// Options are comma-separated words: STREAM/STR/S for bytes, VAR for line records; SEQ
// (sequential access) changes nothing. An empty text means a byte stream.
bool parseKind(const char* options, FileKind& kind)
{
    kind = FileKind::Stream;
    if (options == nullptr)
        return true;
    std::string_view rest(options);
    bool kindSeen = false;
    while (true) {
        const std::size_t comma = rest.find(',');
        std::string_view word = rest.substr(0, comma);
        while (!word.empty() && word.front() == ' ')
            word.remove_prefix(1);
        while (!word.empty() && word.back() == ' ')
            word.remove_suffix(1);
        const std::string upper = upperAscii(word);
        FileKind wordKind = FileKind::Stream;
        bool isKind = true;
        if (upper == "STREAM" || upper == "STR" || upper == "S")
            wordKind = FileKind::Stream;
        else if (upper == "VAR")
            wordKind = FileKind::Records;
        else if (upper == "SEQ" || upper.empty())
            isKind = false;
        else
            return false;
        if (isKind) {
            if (kindSeen && wordKind != kind)
                return false; // "s,var" is a contradiction, not a choice
            kind = wordKind;
            kindSeen = true;
        }
        if (comma == std::string_view::npos)
            return true;
        rest.remove_prefix(comma + 1);
    }
}

int closeFile(fdbtyp* fd)
{
    if (fd->file == nullptr)
        return CDL_E_NOTOPEN;
    int code = CDL_OK;
    if (fd->writing) {
        if (std::fflush(fd->file) != 0 || std::ferror(fd->file))
            code = CDL_E_WRITE;
        if (std::fclose(fd->file) != 0)
            code = CDL_E_WRITE;
        // The stream wrote a duplicate of the temporary's descriptor: the entry stays marked as
        // this writer's until it has been moved over the target.
        if (code == CDL_OK && fd->temporary && fd->temporary.MoveTo(fd->path) != 0)
            code = CDL_E_WRITE;
        fd->temporary.Remove(); // the old file, if any, stays as it was
    } else {
        std::fclose(fd->file);
    }
    fd->file = nullptr;
    fd->path.clear();
    fd->writing = false;
    fd->last = fdbtyp::LastAccess::None;
    return code;
}

// Where a file named by name and defspec is to be written: its folder must exist; an existing
// file whose name differs only in case is the one replaced.
int targetForWriting(const std::string& name, const std::string& defspec, std::string& target,
                     std::string& folder)
{
    FormedSpec formed;
    if (const int code = formSpec(name, defspec, true, formed))
        return code;
    const std::string fileName = formed.fileName();
    if (fileName.empty() || hasWildcards(fileName))
        return CDL_E_ARGUMENT;
    folder = formed.dir;
    if (!folder.empty()) {
        const std::optional<std::string> found = findExisting(folder);
        if (!found || !isDirectory(*found))
            return CDL_E_NOTFOUND;
        folder = *found;
        if (folder.back() != '/')
            folder.push_back('/');
    }
    target = folder + fileName;
    if (const std::optional<std::string> existing = findExisting(target)) {
        if (isDirectory(*existing))
            return CDL_E_OPEN;
        target = *existing;
    }
    return CDL_OK;
}

int openForWriting(fdbtyp* fd, const std::string& name, const std::string& defspec, bool inPlace)
{
    std::string target;
    std::string folder;
    if (const int code = targetForWriting(name, defspec, target, folder))
        return code;
    Tollomir::TemporaryEntry temporary;
    int handle = -1;
    if (inPlace) {
        handle = open_regular_write_utf8(target.c_str(), "w+b");
    } else {
        // The folder may be shared: what killed writers of this file left there goes first.
        Tollomir::RemoveStaleTemporaryFilesOf(target);
        temporary = Tollomir::CreateTemporaryFile(target);
        handle = temporary ? temporary.Duplicate() : -1;
    }
    if (handle < 0)
        return CDL_E_OPEN;
    // A file being replaced keeps its permissions, set as the move makes the file visible; a new
    // one takes the usual permissions under the umask.
    struct stat existing {};
    if (!inPlace && ::stat(target.c_str(), &existing) == 0)
        temporary.SetFinalMode(existing.st_mode & 07777);
    std::FILE* file = ::fdopen(handle, "w+b");
    if (file == nullptr) {
        ::close(handle);
        return CDL_E_OPEN;
    }
    fd->file = file;
    fd->path = absolutePath(target);
    fd->temporary = std::move(temporary);
    fd->writing = true;
    return CDL_OK;
}

int openForReading(fdbtyp* fd, const std::string& name, const std::string& defspec)
{
    std::string path;
    if (const int code = findFile(name, defspec, path))
        return code;
    // Without waiting, and only a regular file: a named pipe in a shared screen folder would
    // block every reader of it.
    std::FILE* file = fopen_regular_utf8(path.c_str());
    if (file == nullptr)
        return errno == ENOENT ? CDL_E_NOTFOUND : CDL_E_OPEN;
    fd->file = file;
    fd->path = absolutePath(path);
    return CDL_OK;
}

int openDescriptor(fdbtyp* fd, const char* name, const char* defspec, bool forWriting, bool inPlace = false)
{
    if (fd == nullptr || name == nullptr || *name == '\0')
        return fail(CDL_E_ARGUMENT);
    // A descriptor opened again gives up its previous file first.
    if (fd->file != nullptr)
        if (const int code = closeFile(fd))
            return fail(code);
    const std::string fallback = defspec != nullptr ? defspec : "";
    const int code = forWriting ? openForWriting(fd, name, fallback, inPlace) : openForReading(fd, name, fallback);
    if (code != CDL_OK)
        return fail(code);
    fd->last = fdbtyp::LastAccess::None;
    succeed();
    return CDL_OK;
}

long currentPosition(fdbtyp* fd)
{
    return static_cast<long>(::ftello(fd->file));
}

long endPosition(fdbtyp* fd)
{
    if (fd->writing && std::fflush(fd->file) != 0)
        return -1;
    struct stat status {};
    if (::fstat(::fileno(fd->file), &status) != 0)
        return -1;
    return static_cast<long>(status.st_size);
}

} // namespace

int checkOpen(const fdbtyp* fd)
{
    if (fd == nullptr)
        return CDL_E_ARGUMENT;
    return fd->file != nullptr ? CDL_OK : CDL_E_NOTOPEN;
}

int prepareRead(fdbtyp* fd)
{
    if (fd->last == fdbtyp::LastAccess::Write && ::fseeko(fd->file, 0, SEEK_CUR) != 0)
        return CDL_E_SEEK;
    fd->last = fdbtyp::LastAccess::Read;
    return CDL_OK;
}

int prepareWrite(fdbtyp* fd)
{
    if (!fd->writing)
        return CDL_E_WRITE; // opened for reading
    if (fd->last == fdbtyp::LastAccess::Read && ::fseeko(fd->file, 0, SEEK_CUR) != 0)
        return CDL_E_SEEK;
    fd->last = fdbtyp::LastAccess::Write;
    return CDL_OK;
}

} // namespace Cadrillo

extern "C" {

fdbtyp* fdbset(int flags, const char* options)
{
    using namespace Cadrillo;
    return guarded<fdbtyp*>(nullptr, [&]() -> fdbtyp* {
        FileKind kind;
        if (!parseKind(options, kind))
            return fail<fdbtyp*>(CDL_E_ARGUMENT, nullptr);
        auto fd = std::make_unique<fdbtyp>();
        fd->kind = kind;
        succeed();
        return fd.release();
    });
}

void fdbfree(fdbtyp* fd)
{
    using namespace Cadrillo;
    guardedVoid([&] {
        // A file still open is closed (and a written one kept) as fclosx would.
        const int code = fd != nullptr && fd->file != nullptr ? closeFile(fd) : CDL_OK;
        delete fd;
        if (code != CDL_OK)
            fail(code);
        else
            succeed();
    });
}

int fopenr(fdbtyp* fd, const char* name, const char* defspec, int flags)
{
    using namespace Cadrillo;
    return guarded(CDL_E_ARGUMENT, [&]() -> int { return openDescriptor(fd, name, defspec, false); });
}

int fopenw(fdbtyp* fd, const char* name, const char* defspec, int flags)
{
    using namespace Cadrillo;
    return guarded(CDL_E_ARGUMENT, [&]() -> int {
        return openDescriptor(fd, name, defspec, true, (flags & CDL_WRITE_IN_PLACE) != 0);
    });
}

int fopenwfd(fdbtyp* fd, int descriptor, const char* name)
{
    using namespace Cadrillo;
    return guarded(CDL_E_ARGUMENT, [&]() -> int {
        if (fd == nullptr || descriptor < 0 || name == nullptr || *name == '\0') {
            if (descriptor >= 0)
                ::close(descriptor);
            return fail(CDL_E_ARGUMENT);
        }
        if (fd->file != nullptr)
            if (const int code = closeFile(fd)) {
                ::close(descriptor);
                return fail(code);
            }
        std::FILE* file = ::fdopen(descriptor, "w+b");
        if (file == nullptr) {
            ::close(descriptor);
            return fail(CDL_E_OPEN);
        }
        fd->file = file;
        fd->path = name;
        fd->writing = true;
        fd->last = fdbtyp::LastAccess::None;
        succeed();
        return CDL_OK;
    });
}

int fclosx(fdbtyp* fd)
{
    using namespace Cadrillo;
    return guarded(CDL_E_ARGUMENT, [&]() -> int {
        if (const int code = checkOpen(fd))
            return fail(code);
        if (const int code = closeFile(fd))
            return fail(code);
        succeed();
        return CDL_OK;
    });
}

const char* fdbname(const fdbtyp* fd)
{
    if (fd == nullptr) {
        cdl_error = CDL_E_ARGUMENT;
        return "";
    }
    cdl_error = CDL_OK;
    return fd->path.c_str();
}

long fgetp(fdbtyp* fd)
{
    using namespace Cadrillo;
    return guarded(-1L, [&] {
        if (const int code = checkOpen(fd))
            return fail(code, -1L);
        const long position = currentPosition(fd);
        if (position < 0)
            return fail(CDL_E_SEEK, -1L);
        succeed();
        return position;
    });
}

long fputp(fdbtyp* fd, long position)
{
    using namespace Cadrillo;
    return guarded(-1L, [&] {
        if (const int code = checkOpen(fd))
            return fail(code, -1L);
        const long previous = currentPosition(fd);
        if (previous < 0 || position < 0)
            return fail(CDL_E_SEEK, -1L);
        // A read file has nothing past its end; a written one grows there on the next write.
        if (!fd->writing && position > endPosition(fd))
            return fail(CDL_E_SEEK, -1L);
        if (::fseeko(fd->file, static_cast<off_t>(position), SEEK_SET) != 0)
            return fail(CDL_E_SEEK, -1L);
        fd->last = fdbtyp::LastAccess::None;
        succeed();
        return previous;
    });
}

long fgeteof(fdbtyp* fd)
{
    using namespace Cadrillo;
    return guarded(-1L, [&] {
        if (const int code = checkOpen(fd))
            return fail(code, -1L);
        const long size = endPosition(fd);
        if (size < 0)
            return fail(fd->writing ? CDL_E_WRITE : CDL_E_READ, -1L);
        succeed();
        return size;
    });
}

} // extern "C"
