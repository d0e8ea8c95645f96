// The "C" locale for the current thread while a scope lasts; a process locale for a scope.
#include "TestSupport/CLocale.h"

#include <clocale>
#include <stdexcept>

namespace TestSupport {

CLocaleScope::CLocaleScope() : m_c(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0)))
{
    if (m_c == static_cast<locale_t>(0))
        throw std::runtime_error("cannot create the C locale");
    m_previous = uselocale(m_c);
}

CLocaleScope::~CLocaleScope()
{
    uselocale(m_previous);
    freelocale(m_c);
}

ProcessLocaleScope::ProcessLocaleScope(const char* name)
    : m_previous(std::setlocale(LC_ALL, nullptr)), m_available(std::setlocale(LC_ALL, name) != nullptr)
{
}

ProcessLocaleScope::~ProcessLocaleScope()
{
    std::setlocale(LC_ALL, m_previous.c_str());
}

}  // namespace TestSupport
