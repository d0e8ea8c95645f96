// The lock of a stations file ("stations.lock" beside it) held for the life of the object.
// Holders keep it only while they re-read and write the file, so a taker retries briefly while
// another holder has it; a lock file that is refused (no regular file of its folder, or one that
// cannot be opened) has no holder to wait for and fails at once, its path and cause kept.
#pragma once

#include <Tollomir/Tollomir.h>

#include <string>

namespace Kastrel {

class TStationsLock {
public:
    explicit TStationsLock(const std::string& path);
    ~TStationsLock() { flock_free(m_handle); }
    TStationsLock(const TStationsLock&) = delete;
    TStationsLock& operator=(const TStationsLock&) = delete;
    bool Held() const { return m_handle != 0; }
    // Why the lock file was refused; empty when it was taken or another holder kept it.
    const std::string& Refusal() const { return m_refusal; }

private:
    flock_handle m_handle = 0;
    std::string m_refusal;
};

} // namespace Kastrel
