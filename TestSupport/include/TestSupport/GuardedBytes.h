// A buffer whose last byte lies just before a page that may be neither read nor written: code
// that reads or writes one byte past the buffer faults at once (run it in a child process, e.g.
// a death test, to see the fault as a failure).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>

namespace TestSupport {

class GuardedBytes {
public:
    explicit GuardedBytes(size_t bytes)
    {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        m_size = (bytes + page - 1) / page * page + page;
        void* base = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            std::abort();
        m_base = static_cast<unsigned char*>(base);
        if (mprotect(m_base + m_size - page, page, PROT_NONE) != 0)
            std::abort();
        m_data = m_base + m_size - page - bytes;
    }
    ~GuardedBytes() { munmap(m_base, m_size); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    unsigned char* data() { return m_data; }

private:
    unsigned char* m_base = nullptr;
    unsigned char* m_data = nullptr;
    size_t m_size = 0;
};

} // namespace TestSupport
