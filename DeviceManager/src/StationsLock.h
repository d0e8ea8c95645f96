// The lock of a stations file ("stations.lock" beside it) held for the life of the object.
// Holders keep it only while they re-read and write the file, so a taker retries briefly.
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

private:
    flock_handle m_handle = 0;
};

} // namespace Kastrel
