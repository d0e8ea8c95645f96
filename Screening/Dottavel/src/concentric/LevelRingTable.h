// DoubleList and LevelRingTable: the variable-length level lists of the concentric ring
// generator, one pool of doubles level after level.
#pragma once

#include <Dottavel/Dottavel_export.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct DOTTAVEL_EXPORT DoubleList {
    std::vector<double> values;

    int32_t count() const { return static_cast<int32_t>(values.size()); }
    void Free() { values.clear(); }
};

// Both lists ascending; on equal heads the value of b comes first.
DOTTAVEL_EXPORT DoubleList MergeSorted(const DoubleList& a, const DoubleList& b);

class DOTTAVEL_EXPORT LevelRingTable {
public:
    LevelRingTable() = default;
    LevelRingTable(const LevelRingTable& other) { *this = other; }
    // The copy keeps the counters of the source and the used part of its pool.
    LevelRingTable& operator=(const LevelRingTable& other);
    LevelRingTable(LevelRingTable&&) noexcept = default;
    LevelRingTable& operator=(LevelRingTable&&) noexcept = default;

    void Alloc(int32_t levels);
    void Free();
    void AppendLevel(const DoubleList& list);
    void AppendLevel(const double* values, int32_t n);
    void AppendSingletons(const double* values, int32_t n);
    // Above the pool capacity: room for at least required values in one step; else shrink to fit.
    void Grow(int64_t required);
    DoubleList GetLevel(int32_t index) const;

    // The values of a level in place.
    const double* LevelValues(int32_t index) const { return m_pool.data() + m_start[static_cast<size_t>(index)]; }
    double* LevelValues(int32_t index) { return m_pool.data() + m_start[static_cast<size_t>(index)]; }
    int32_t LevelCount(int32_t index) const { return m_count[static_cast<size_t>(index)]; }

    int32_t levelsFilled() const { return m_levelsFilled; }
    int64_t valuesUsed() const { return m_valuesUsed; }
    int64_t poolCapacity() const { return m_poolCapacity; }
    int32_t levelCapacity() const { return m_levelCapacity; }
    int32_t growthCount() const { return m_growthCount; }
    int32_t maximumLevel() const { return m_maximumLevel; }
    bool finished() const { return m_finished; }
    void setFinished(bool value) { m_finished = value; }

private:
    void rebuildStarts();

    std::vector<double> m_pool;
    std::vector<int64_t> m_start;
    std::vector<int32_t> m_count;
    int32_t m_levelsFilled = 0;
    int64_t m_valuesUsed = 0;
    int64_t m_poolCapacity = 0;
    int32_t m_levelCapacity = 0;
    int32_t m_growthCount = 1;
    int32_t m_maximumLevel = 4095;
    bool m_finished = false;
};
