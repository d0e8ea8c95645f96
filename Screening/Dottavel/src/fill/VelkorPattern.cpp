// The Velkor ordering on packed arrays. A placement adds the P x P filter to every free cell and
// looks for the lowest density: per window row two contiguous runs of additions (the window
// wraps once per row), each with a running minimum over lanes that the compiler vectorises. A
// placed cell holds +inf as density, so that the additions need no test per cell and it never
// is the lowest; its density at placement is kept aside and given back by Store.
#include "VelkorPattern.h"

#include "../tiles/TileMemory.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// d[k] += w[k] for k < n; the lowest of the new values (+inf for n = 0). On x86-64 sixteen cells
// at a time in four SSE registers, each with its own running minimum so that the minima do not
// wait on one another: the same single-precision additions, and a minimum that picks x where
// x < m as the scalar comparison does.
float addAndLowest(float* __restrict d, const float* __restrict w, int n)
{
    int k = 0;
    float lowest = kInf;
#if defined(__SSE2__)
    constexpr int kRegisters = 4;
    __m128 low[kRegisters];
    for (__m128& l : low)
        l = _mm_set1_ps(kInf);
    for (; k + 4 * kRegisters <= n; k += 4 * kRegisters)
        for (int r = 0; r < kRegisters; ++r) {
            const __m128 x = _mm_add_ps(_mm_loadu_ps(d + k + 4 * r), _mm_loadu_ps(w + k + 4 * r));
            _mm_storeu_ps(d + k + 4 * r, x);
            low[r] = _mm_min_ps(x, low[r]);
        }
    for (; k + 4 <= n; k += 4) {
        const __m128 x = _mm_add_ps(_mm_loadu_ps(d + k), _mm_loadu_ps(w + k));
        _mm_storeu_ps(d + k, x);
        low[0] = _mm_min_ps(x, low[0]);
    }
    float lanes[4 * kRegisters];
    for (int r = 0; r < kRegisters; ++r)
        _mm_storeu_ps(lanes + 4 * r, low[r]);
    for (const float lane : lanes)
        lowest = lane < lowest ? lane : lowest;
#endif
    for (; k < n; ++k) {
        const float x = d[k] + w[k];
        d[k] = x;
        lowest = x < lowest ? x : lowest;
    }
    return lowest;
}

} // namespace

VelkorPattern::VelkorPattern(int side, const float* filter, int maxlevel)
    : m_side(side > 0 ? side : 0), m_filter(filter)
{
    // The tile arrays' failure switch holds for the pattern too, so that tests reach this path.
    if (TileMemory_NextFails())
        throw std::bad_alloc();
    const size_t cells = static_cast<size_t>(m_side) * m_side;
    m_thr.assign(cells, -1);
    m_hits.assign(cells, -1);
    m_density.assign(cells, 0.0f);
    m_placed.assign(cells, 0.0f);
    if (m_filter == nullptr)
        return;
    const double hitLevel = double(maxlevel) - 1;
    for (size_t i = 0; i < cells; ++i) {
        if (!std::isfinite(m_filter[i]))
            m_finiteFilter = false;
        if (m_filter[i] >= hitLevel)
            m_hitPositions.push_back(static_cast<int>(i));
    }
}

void VelkorPattern::Load(Ssb::pixel* const* rows)
{
    m_free = 0;
    for (int v = 0; v < m_side; ++v)
        for (int h = 0; h < m_side; ++h) {
            const Ssb::pixel& p = rows[v][h];
            const size_t cell = static_cast<size_t>(v) * m_side + h;
            m_thr[cell] = p.thr;
            m_hits[cell] = p.clus;
            if (p.thr == -1) {
                m_density[cell] = p.height;
                ++m_free;
            } else {
                m_density[cell] = kInf;
                m_placed[cell] = p.height;
            }
        }
}

void VelkorPattern::Store(Ssb::pixel* const* rows) const
{
    for (int v = 0; v < m_side; ++v)
        for (int h = 0; h < m_side; ++h) {
            Ssb::pixel& p = rows[v][h];
            const size_t cell = static_cast<size_t>(v) * m_side + h;
            p.thr = m_thr[cell];
            p.clus = m_hits[cell];
            p.height = isFree(cell) ? m_density[cell] : m_placed[cell];
        }
}

void VelkorPattern::place(size_t cell, int threshold)
{
    if (isFree(cell)) {
        m_placed[cell] = m_density[cell];
        m_density[cell] = kInf;
        --m_free;
    }
    m_thr[cell] = threshold;
}

void VelkorPattern::SetPix(int row, int col, int& counter, int size)
{
    if (m_side < 1)
        return;
    if (size < 2) {
        const size_t cell = static_cast<size_t>(wrap(row)) * m_side + wrap(col);
        // A cell already placed keeps its threshold, so every threshold is given once.
        if (isFree(cell))
            place(cell, counter++);
        return;
    }
    int added = 0;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) {
            const size_t cell = static_cast<size_t>(wrap(row - size / 2 + i)) * m_side + wrap(col - size / 2 + j);
            added += isFree(cell);
            place(cell, counter);
        }
    counter += added;
}

void VelkorPattern::addFilter(int sv, int sh, float& lowest, long& lowestCell)
{
    const int P = m_side;
    const int half = P / 2;
    const int h0 = wrap(sh - half);
    float best = kInf;
    int bestRow = -1;
    for (int i = 0; i < P; ++i) {
        float* line = &m_density[static_cast<size_t>(wrap(sv - half + i)) * P];
        const float* weights = m_filter + static_cast<size_t>(i) * P;
        float low = addAndLowest(line + h0, weights, P - h0);
        const float rest = addAndLowest(line, weights + (P - h0), h0);
        low = rest < low ? rest : low;
        if (low < best) {
            best = low;
            bestRow = i;
        }
    }
    for (const int position : m_hitPositions) {
        const size_t cell = static_cast<size_t>(wrap(sv - half + position / P)) * P + wrap(h0 + position % P);
        if (isFree(cell))
            ++m_hits[cell];
    }
    lowest = best;
    lowestCell = -1;
    if (bestRow < 0)
        return;
    const size_t first = static_cast<size_t>(wrap(sv - half + bestRow)) * P;
    for (int j = 0, h = h0; j < P; ++j, h = h + 1 == P ? 0 : h + 1)
        if (isFree(first + h) && m_density[first + h] == best) {
            lowestCell = static_cast<long>(first + h);
            return;
        }
}

void VelkorPattern::addFilterInOrder(int sv, int sh, bool& found, float& lowest, long& lowestCell)
{
    const int P = m_side;
    const int half = P / 2;
    const bool hits = !m_hitPositions.empty();
    for (int i = 0; i < P; ++i) {
        const size_t line = static_cast<size_t>(wrap(sv - half + i)) * P;
        const float* weights = m_filter + static_cast<size_t>(i) * P;
        int h = wrap(sh - half);
        for (int j = 0; j < P; ++j, h = h + 1 == P ? 0 : h + 1) {
            const size_t cell = line + h;
            if (!isFree(cell))
                continue;
            m_density[cell] += weights[j];
            if (!found || m_density[cell] < lowest) {
                lowest = m_density[cell];
                lowestCell = static_cast<long>(cell);
                found = true;
            }
        }
    }
    if (!hits)
        return;
    const int h0 = wrap(sh - half);
    for (const int position : m_hitPositions) {
        const size_t cell = static_cast<size_t>(wrap(sv - half + position / P)) * P + wrap(h0 + position % P);
        if (isFree(cell))
            ++m_hits[cell];
    }
}

bool VelkorPattern::SearchFurthest(int& row, int& col, int size)
{
    if (size < 1 || m_filter == nullptr || m_side < 1)
        return false;
    const int P = m_side;
    bool found = false;
    float best = 0;
    long bestCell = -1;
    const int first = size < 2 ? 0 : -(size / 2);
    const int last = size < 2 ? 0 : first + size - 1;
    for (int bi = first; bi <= last; ++bi)
        for (int bj = first; bj <= last; ++bj) {
            const int sv = wrap(row + bi), sh = wrap(col + bj);
            if (isFree(static_cast<size_t>(sv) * P + sh))
                continue;
            if (!m_finiteFilter) {
                addFilterInOrder(sv, sh, found, best, bestCell);
                continue;
            }
            if (m_free == 0)
                continue;
            float low = kInf;
            long cell = -1;
            addFilter(sv, sh, low, cell);
            if (cell < 0) {
                // Every free density is +inf: the first free cell in window order stands.
                const int half = P / 2;
                for (int i = 0; i < P && cell < 0; ++i) {
                    const size_t line = static_cast<size_t>(wrap(sv - half + i)) * P;
                    for (int j = 0, h = wrap(sh - half); j < P; ++j, h = h + 1 == P ? 0 : h + 1)
                        if (isFree(line + h)) {
                            cell = static_cast<long>(line + h);
                            break;
                        }
                }
            }
            if (!found || low < best) {
                best = low;
                bestCell = cell;
                found = true;
            }
        }
    if (!found)
        return false;
    row = static_cast<int>(bestCell / P);
    col = static_cast<int>(bestCell % P);
    return true;
}

bool VelkorPattern::SearchClosest(int& row, int& col) const
{
    const int P = m_side;
    if (P < 1)
        return false;
    row = wrap(row);
    col = wrap(col);
    if (m_hits[static_cast<size_t>(row) * P + col] >= 0)
        return false;
    // Rings of growing Chebyshev radius k around (row, col): a cell on ring k is at a squared
    // distance of k^2 or more, so the search ends with the first ring beyond the best distance.
    // Among equal distances the first cell in row-major order wins.
    const int half = P / 2;
    int64_t best = -1;
    size_t bestCell = 0;
    auto consider = [&](int dv, int dh) {
        const int v = wrap(row + dv), h = wrap(col + dh);
        const size_t cell = static_cast<size_t>(v) * P + h;
        if (!isFree(cell) || m_hits[cell] > 0)
            return;
        int av = std::abs(v - row), ah = std::abs(h - col);
        if (av > half)
            av = P - av;
        if (ah > half)
            ah = P - ah;
        const int64_t d = int64_t{av} * av + int64_t{ah} * ah;
        if (best < 0 || d < best || (d == best && cell < bestCell)) {
            best = d;
            bestCell = cell;
        }
    };
    for (int k = 0; k <= half; ++k) {
        if (best >= 0 && int64_t{k} * k > best)
            break;
        if (k == 0) {
            consider(0, 0);
            continue;
        }
        for (int dh = -k; dh <= k; ++dh) {
            consider(-k, dh);
            consider(k, dh);
        }
        for (int dv = -k + 1; dv <= k - 1; ++dv) {
            consider(dv, -k);
            consider(dv, k);
        }
    }
    if (best < 0)
        return false;
    row = static_cast<int>(bestCell / P);
    col = static_cast<int>(bestCell % P);
    return true;
}
