// The catalogue lock: Tollomir's waiting lock of "<file>.lock", taken once per object.
#include "CatalogueLock.h"

#include <Tollomir/Tollomir.h>

CatalogueLock::CatalogueLock(CScreenGenDB_Priv& catalogue) : m_catalogue(catalogue)
{
    if (m_catalogue.lockDepth > 0) {
        ++m_catalogue.lockDepth;
        m_held = true;
        return;
    }
    const std::string lockPath = m_catalogue.path + ".lock";
    m_catalogue.lockHandle = flock_wait(lockPath.c_str());
    if (m_catalogue.lockHandle == 0) {
        const char* refusal = flock_refusal();
        m_failure = refusal ? refusal : "cannot lock " + lockPath;
        return;
    }
    m_catalogue.lockDepth = 1;
    m_held = true;
}

CatalogueLock::~CatalogueLock()
{
    if (!m_held || --m_catalogue.lockDepth > 0)
        return;
    flock_free(m_catalogue.lockHandle);
    m_catalogue.lockHandle = 0;
}
