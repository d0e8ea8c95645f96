// The working state of the Velkor ordering: the P x P pattern's thresholds, hit counters and
// densities in packed row-major arrays, so that the filter additions of a placement run over
// contiguous floats. Results are those of the same steps on the tile's pixel records: the same
// float additions in the same order per cell, the same tie order of the searches.
#pragma once

#include <Dottavel/Ssb.h>

#include <vector>

class VelkorPattern {
public:
    // side x side cells; filter of side x side values (row-major) or null; hits count where a
    // filter value is at least maxlevel - 1. Throws std::bad_alloc when short of memory.
    VelkorPattern(int side, const float* filter, int maxlevel);

    // Takes thresholds, hit counters and densities from the tile's first side x side pixels, and
    // puts them back.
    void Load(Ssb::pixel* const* rows);
    void Store(Ssb::pixel* const* rows) const;

    void SetPix(int row, int col, int& counter, int size);
    // The free cell of lowest density after adding the filter around every placed cell of the
    // size x size block around (row, col); false when there is none.
    bool SearchFurthest(int& row, int& col, int size);
    // The free cell without hits nearest to (row, col) on the torus; false when (row, col) has a
    // hit counter of 0 or more, or there is no such cell.
    bool SearchClosest(int& row, int& col) const;

private:
    int wrap(int x) const
    {
        const int r = x % m_side;
        return r < 0 ? r + m_side : r;
    }
    bool isFree(size_t cell) const { return m_thr[cell] == -1; }
    void place(size_t cell, int threshold);
    // Adds the filter around (sv, sh); the lowest density of a free cell and its cell, first in
    // window order on ties (value +inf and cell -1 when no free cell has a finite density).
    void addFilter(int sv, int sh, float& lowest, long& lowestCell);
    // The same steps one cell after the other, for filters with values that are not finite.
    void addFilterInOrder(int sv, int sh, bool& found, float& lowest, long& lowestCell);

    int m_side;
    const float* m_filter;
    bool m_finiteFilter = true;
    std::vector<int> m_thr;
    std::vector<int> m_hits;
    // The density of a free cell; +inf for a placed cell, whose density stays in m_placed.
    std::vector<float> m_density;
    std::vector<float> m_placed;
    size_t m_free = 0;
    // Window positions (row-major in the filter) whose value raises the hit counter.
    std::vector<int> m_hitPositions;
};
