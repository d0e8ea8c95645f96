// The check both regular opens make on a descriptor opened without waiting.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Fylgrin::detail {

// fd when it is a regular file, made blocking again; otherwise closed, and -1 with errno EINVAL.
inline int keepIfRegular(int fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace Fylgrin::detail
