// The press database: the inter-process lock and the check for a file changed on disk.
#include "PressIO.h"

#include "Session.h"

namespace Quentic {

namespace {

constexpr int kLockAttempts = 10;
constexpr std::chrono::milliseconds kLockWait(200);
constexpr std::chrono::seconds kCheckInterval(5);

} // namespace

bool PressIO::NeedsSync(bool force)
{
    if (m_lock)
        return false;
    return FileChanged(force);
}

// Any difference of device, inode, size or modification time (ns) counts: a save through a
// rename always brings a new inode, so even a same-second save of the same size is seen.
bool PressIO::FileChanged(bool force)
{
    const auto now = m_timing.now();
    if (!force && m_lastCheck && now - *m_lastCheck < kCheckInterval)
        return false;
    m_lastCheck = now;
    const std::optional<FileStamp> current = StampOf(m_databasePath);
    if (!current)
        return false;
    return !m_stamp || *current != *m_stamp;
}

void PressIO::RecordFileTime()
{
    if (const std::optional<FileStamp> current = StampOf(m_databasePath)) {
        m_stamp = current;
        m_lastCheck = m_timing.now();
    }
}

// The lock comes first and the check after it, under the lock: a save by another process
// can no longer slip in between the check and the lock and be overwritten.
int PressIO::LockForWriting()
{
    m_lockRefused = false;
    if (m_lock)
        return 0;
    if (m_status != 0)
        return -1;
    int attempts = 0;
    flock_handle handle = 0;
    while (attempts < kLockAttempts) {
        ++attempts;
        handle = flock_get(m_lockPath.c_str());
        if (handle)
            break;
        // A refused lock file (no regular file of the work folder, or one that cannot be opened)
        // has no holder that could give it up: no attempt after this one would take it.
        if (const char* refusal = flock_refusal()) {
            ErrorLine(m_logHandle, kPressIOCategory, "LockForWriting() failed - lock file refused: %s", refusal);
            m_lockRefused = true;
            return -1;
        }
        m_timing.wait(kLockWait);
    }
    if (!handle) {
        ErrorLine(m_logHandle, kPressIOCategory, "LockForWriting() failed - lock already present on file %s",
                  m_databasePath.c_str());
        return -1;
    }
    m_lock = handle;
    if (attempts > 1)
        LogLine(m_logHandle, 0, kPressIOCategory, "LockForWriting() required %d attempts to lock the database", attempts);
    // A document that failed to read is never the base of a change.
    if (!FileChanged(true) && m_document)
        return 0;
    m_changed = false;
    if (ReadFile() != 0) {
        ErrorLine(m_logHandle, kPressIOCategory, "LockForWriting() failed - couldn't sync with file %s",
                  m_databasePath.c_str());
        ReleaseLock();
        return -1;
    }
    return 1;
}

bool PressIO::IsLockedByOther() const
{
    if (m_lock)
        return false;
    const flock_handle probe = flock_get(m_lockPath.c_str());
    if (!probe)
        return true;
    flock_free(probe);
    return false;
}

void PressIO::EmergencyCleanup()
{
    ErrorLine(m_logHandle, kPressIOCategory, "Emergency cleanup on file %s", m_databasePath.c_str());
    ReleaseLock();
    m_changed = false;
}

} // namespace Quentic
