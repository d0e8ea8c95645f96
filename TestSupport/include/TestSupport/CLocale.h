// The "C" locale for the current thread while a scope lasts, whatever the process locale is.
#pragma once

#include <locale.h>

namespace TestSupport {

// Outside libraries used as references in tests (LittleCMS's IT8 reader) parse and format
// numbers with the thread's locale; their answers are compared in the "C" locale.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_c;
    locale_t m_previous;
};

}  // namespace TestSupport
