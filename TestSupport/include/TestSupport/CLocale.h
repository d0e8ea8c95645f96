// The "C" locale for the current thread while a scope lasts, whatever the process locale is;
// and a process locale for a scope.
#pragma once

#include <locale.h>

#include <string>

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

// The process's C-level locale (setlocale) while a scope lasts: the locale of a service or a
// tool that never calls setlocale ("C"), or of a user's session. available() is false when the
// installation lacks the locale; the process locale is then unchanged.
class ProcessLocaleScope {
public:
    explicit ProcessLocaleScope(const char* name);
    ~ProcessLocaleScope();
    ProcessLocaleScope(const ProcessLocaleScope&) = delete;
    ProcessLocaleScope& operator=(const ProcessLocaleScope&) = delete;
    bool available() const { return m_available; }

private:
    std::string m_previous;
    bool m_available;
};

}  // namespace TestSupport
