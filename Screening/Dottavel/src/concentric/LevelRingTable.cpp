// The level lists of the concentric ring generator.
#include "LevelRingTable.h"

#include <algorithm>

DoubleList MergeSorted(const DoubleList& a, const DoubleList& b)
{
    DoubleList out;
    if (a.values.empty()) {
        out.values = b.values;
        return out;
    }
    out.values.reserve(a.values.size() + b.values.size());
    size_t i = 0, j = 0;
    while (i < a.values.size() && j < b.values.size()) {
        if (b.values[j] <= a.values[i])
            out.values.push_back(b.values[j++]);
        else
            out.values.push_back(a.values[i++]);
    }
    out.values.insert(out.values.end(), a.values.begin() + static_cast<std::ptrdiff_t>(i), a.values.end());
    out.values.insert(out.values.end(), b.values.begin() + static_cast<std::ptrdiff_t>(j), b.values.end());
    return out;
}

LevelRingTable& LevelRingTable::operator=(const LevelRingTable& other)
{
    if (this == &other)
        return *this;
    m_levelsFilled = other.m_levelsFilled;
    m_valuesUsed = other.m_valuesUsed;
    m_poolCapacity = other.m_poolCapacity;
    m_levelCapacity = other.m_levelCapacity;
    m_growthCount = other.m_growthCount;
    m_maximumLevel = other.m_maximumLevel;
    m_finished = other.m_finished;
    std::vector<double> pool;
    pool.reserve(static_cast<size_t>(m_poolCapacity));
    pool.assign(other.m_pool.begin(), other.m_pool.begin() + static_cast<std::ptrdiff_t>(m_valuesUsed));
    m_pool.swap(pool);
    m_count = other.m_count;
    m_start.assign(m_count.size(), 0);
    rebuildStarts();
    return *this;
}

void LevelRingTable::Alloc(int32_t levels)
{
    Free();
    m_levelCapacity = std::max<int32_t>(levels, 0);
    m_poolCapacity = int64_t{12} * m_levelCapacity;
    m_levelsFilled = 0;
    m_valuesUsed = 0;
    m_start.assign(static_cast<size_t>(m_levelCapacity), 0);
    m_count.assign(static_cast<size_t>(m_levelCapacity), 0);
    // The pool holds the used values; its room is reserved, so that pages are touched only as
    // values arrive.
    m_pool.reserve(static_cast<size_t>(m_poolCapacity));
    m_finished = false;
}

void LevelRingTable::Free()
{
    std::vector<double>().swap(m_pool);
    std::vector<int64_t>().swap(m_start);
    std::vector<int32_t>().swap(m_count);
}

void LevelRingTable::Grow(int64_t required)
{
    if (required > m_poolCapacity) {
        const int64_t step = (int64_t{m_maximumLevel} + 1) * m_growthCount * 12;
        m_poolCapacity = std::max(m_poolCapacity + step, required);
        ++m_growthCount;
        m_pool.reserve(static_cast<size_t>(m_poolCapacity));
    } else {
        m_poolCapacity = m_valuesUsed;
        m_pool.shrink_to_fit();
    }
    rebuildStarts();
}

void LevelRingTable::rebuildStarts()
{
    int64_t at = 0;
    for (int32_t i = 0; i < m_levelsFilled; ++i) {
        m_start[static_cast<size_t>(i)] = at;
        at += m_count[static_cast<size_t>(i)];
    }
}

void LevelRingTable::AppendLevel(const double* values, int32_t n)
{
    if (m_valuesUsed + n > m_poolCapacity)
        Grow(m_valuesUsed + n);
    // A table fuller than it was made for takes further level records.
    if (static_cast<size_t>(m_levelsFilled) >= m_count.size()) {
        m_count.push_back(0);
        m_start.push_back(0);
    }
    m_pool.insert(m_pool.end(), values, values + n);
    m_start[static_cast<size_t>(m_levelsFilled)] = m_valuesUsed;
    m_count[static_cast<size_t>(m_levelsFilled)] = n;
    ++m_levelsFilled;
    m_valuesUsed += n;
}

void LevelRingTable::AppendLevel(const DoubleList& list)
{
    AppendLevel(list.values.data(), list.count());
}

void LevelRingTable::AppendSingletons(const double* values, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        AppendLevel(values + i, 1);
}

DoubleList LevelRingTable::GetLevel(int32_t index) const
{
    DoubleList out;
    if (index < 0 || index >= m_levelsFilled)
        return out;
    const double* v = LevelValues(index);
    out.values.assign(v, v + LevelCount(index));
    return out;
}
