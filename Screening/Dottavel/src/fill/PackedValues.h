// The values of a packed array of the random cluster-growth fill. A large one lies on memory that
// the system may map in large pages: the growth reads small pieces of it all over the tile.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

class PackedValues {
public:
    void assign(size_t count, double value)
    {
        constexpr size_t kLargePage = size_t{2} << 20;
        size_t bytes = count * sizeof(double);
        const bool large = bytes >= kLargePage;
        if (large)
            bytes = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        else
            bytes = (bytes + 63) / 64 * 64;
        m_values.reset(static_cast<double*>(std::aligned_alloc(large ? kLargePage : 64, bytes)));
        if (!m_values)
            throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (large)
            madvise(m_values.get(), bytes, MADV_HUGEPAGE);
#endif
        std::fill(m_values.get(), m_values.get() + count, value);
    }
    double& operator[](size_t i) { return m_values[i]; }
    const double& operator[](size_t i) const { return m_values[i]; }

private:
    struct Free {
        void operator()(double* values) const { std::free(values); }
    };
    std::unique_ptr<double[], Free> m_values;
};
