// The catalogue lock: flock on "<file>.lock", taken once per object.
#include "CatalogueLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

CatalogueLock::CatalogueLock(CScreenGenDB_Priv& catalogue) : m_catalogue(catalogue)
{
    if (m_catalogue.lockDepth > 0) {
        ++m_catalogue.lockDepth;
        m_held = true;
        return;
    }
    const int fd = ::open((m_catalogue.path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    int rc;
    do
        rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return;
    }
    m_catalogue.lockFd = fd;
    m_catalogue.lockDepth = 1;
    m_held = true;
}

CatalogueLock::~CatalogueLock()
{
    if (!m_held || --m_catalogue.lockDepth > 0)
        return;
    ::close(m_catalogue.lockFd);
    m_catalogue.lockFd = -1;
}
