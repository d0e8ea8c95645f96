// File input and output by POSIX descriptors.
#include "Pendra/FileIO.h"

#include <Fylgrin/Fylgrin.h>

#include <unistd.h>

#include <cerrno>

namespace Pendra {

FileIOBase::~FileIOBase()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

bool FileIOBase::IsOpened() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return descriptor >= 0;
}

int FileIOBase::OpenPath(const FileSpecBase& fileSpec, int accessMode)
{
    const char* writeMode = nullptr;
    switch (accessMode) {
    case kReadAccess: break;
    case kWriteAccess: writeMode = "wb"; break;
    case kAppendAccess: writeMode = "ab"; break;
    default: return -1;
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (descriptor >= 0 || !fileSpec.IsValid())
        return -1;
    // Opened without waiting and only as a regular file (a named pipe would block).
    int fd;
    do
        fd = writeMode ? open_regular_write_utf8(fileSpec.GetPath().c_str(), writeMode)
                       : open_regular_utf8(fileSpec.GetPath().c_str());
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -2;
    descriptor = fd;
    return 0;
}

bool FileIOBase::Write(const void* bytes, std::size_t size)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (descriptor < 0)
        return false;
    const char* data = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

long FileIOBase::Read(void* bytes, std::size_t size)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (descriptor < 0)
        return -1;
    ssize_t count;
    do
        count = ::read(descriptor, bytes, size);
    while (count < 0 && errno == EINTR);
    return static_cast<long>(count);
}

bool FileIOBase::Close()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (descriptor < 0)
        return false;
    const int result = ::close(descriptor);
    descriptor = -1;
    return result == 0;
}

FileIO::FileIO(const FileSpecBase& source)
    : fileSpec(source.IsValid() ? FileSpec(source.GetPath()) : FileSpec())
{
}

FileIO::~FileIO() = default;

int FileIO::Open(int accessMode, int /*cacheMode*/, int /*flags*/, int /*threadMode*/)
{
    return OpenPath(fileSpec, accessMode);
}

}  // namespace Pendra
