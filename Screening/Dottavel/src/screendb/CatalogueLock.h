// The advisory lock of one catalogue file, held by an open descriptor of "<file>.lock" while
// the catalogue is updated or written. The kernel drops it with the descriptor, also when the
// process dies. Nested scopes of one object take it once.
#pragma once

#include <Dottavel/ScreenGenDB_Priv.h>

#include <string>

class CatalogueLock {
public:
    explicit CatalogueLock(CScreenGenDB_Priv& catalogue);
    ~CatalogueLock();
    CatalogueLock(const CatalogueLock&) = delete;
    CatalogueLock& operator=(const CatalogueLock&) = delete;
    bool held() const { return m_held; }
    // Why the lock could not be taken, naming the lock file and what is wrong with it.
    const std::string& failure() const { return m_failure; }

private:
    CScreenGenDB_Priv& m_catalogue;
    bool m_held = false;
    std::string m_failure;
};
