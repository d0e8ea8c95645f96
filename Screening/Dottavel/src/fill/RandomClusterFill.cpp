// Ssb::InitRnd and Ssb::FillWithRnd: a complete stochastic threshold tile grown from both ends
// of the tone range. Clusters of dots take the low steps 0, 1, 2, ... and clusters of holes the
// high steps total - 1, total - 2, ...; they meet at the middle, where the cells left over get
// the middle value.
//
// Rules of the growth (every cell keeps two penalties per kind):
// - the start penalty of a free cell rises with the repulsion of every taken cell within 25
//   cells (1000 / d^2), by 1e9 when a cell of its own kind lies within two cells and by 1e10
//   when one of the other kind does; a new cluster starts at the lowest start penalty, so new
//   clusters keep away from existing ones and from the other kind;
// - the growth penalty exists only for free cells touching a cluster of the kind: the squared
//   periodic distance to the nearest touching cluster's centre (plus 1e6 next to the other
//   kind), so clusters grow round and the smallest grow first.
// Every decision draws from one generator seeded with the tile's seed, so equal seeds give
// equal tiles on every thread. Progress and timing lines go to the debug output only.
#include <Dottavel/Random.h>
#include <Dottavel/Ssb.h>

#include "../tiles/InsideRuns.h"
#include "../tiles/LatticeImages.h"
#include "../tiles/TileMemory.h"
#include "DeferredRepulsion.h"
#include "PackedValues.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kDot = 0;
constexpr int kHole = 1;
constexpr int kFilterRadius = 25;
constexpr int kBlock = DeferredRepulsion::kBlock;
constexpr double kNone = 1e30;
// The start base of a cell that is not free: its start penalties are infinite, never below kNone.
constexpr float kNotFree = std::numeric_limits<float>::infinity();

// What the growth keeps of a cell in the tile's own order; the bases (1e8 + noise, per kind),
// the repulsion, the marks within two cells and the penalties live in ClusterGrowth's packed
// arrays, block by block. Small, so that the cells around a take lie on few cache lines.
struct Cell {
    int value = -3;
    int cluster = -1;
    unsigned char near1[2] = {0, 0}; // a cell of the kind among the 8 neighbours
};

struct Cluster {
    int kind;
    int count;
    double centreV;
    double centreH;
};

struct BlockMinimum {
    double value = kNone;
    int cell = -1;
};

// The four penalties of a cell: start dot, start hole, grow dot, grow hole.
constexpr int kQuantities = 4;
constexpr int kStartGroup = 1; // the two start penalties
constexpr int kGrowGroup = 2;  // the two growth penalties

// The start penalty of a free cell of a kind: its base, the repulsion, 1e9 when a cell of its
// own kind lies within two cells and 1e10 when one of the other kind does (own and other are 0
// or 1), added in this order.
inline double startPenalty(double base, double field, double own, double other)
{
    return base + field + own * 1e9 + other * 1e10;
}

// The lowest of a block's kBlock x kBlock values (row by row) and the first place holding it;
// kNone and -1 when none is below kNone.
BlockMinimum lowestOfBlock(const double* values)
{
    constexpr int kCount = kBlock * kBlock;
    double low = kNone;
    int i = 0;
#if defined(__SSE2__)
    __m128d low1 = _mm_set1_pd(kNone);
    __m128d low2 = low1;
    for (; i + 4 <= kCount; i += 4) {
        low1 = _mm_min_pd(_mm_loadu_pd(values + i), low1);
        low2 = _mm_min_pd(_mm_loadu_pd(values + i + 2), low2);
    }
    double lanes[4];
    _mm_storeu_pd(lanes, low1);
    _mm_storeu_pd(lanes + 2, low2);
    for (const double lane : lanes)
        low = lane < low ? lane : low;
#endif
    for (; i < kCount; ++i)
        low = values[i] < low ? values[i] : low;
    BlockMinimum m;
    if (!(low < kNone))
        return m;
    m.value = low;
    i = 0;
#if defined(__SSE2__)
    const __m128d lows = _mm_set1_pd(low);
    for (; i + 2 <= kCount; i += 2) {
        const int equal = _mm_movemask_pd(_mm_cmpeq_pd(_mm_loadu_pd(values + i), lows));
        if (equal != 0) {
            m.cell = i + ((equal & 1) != 0 ? 0 : 1);
            return m;
        }
    }
#endif
    for (; i < kCount; ++i)
        if (values[i] == low) {
            m.cell = i;
            return m;
        }
    return m;
}

class ClusterGrowth {
public:
    ClusterGrowth(Ssb& tile, int side, int total, int middle, double size, int* seed)
        : m_tile(tile), m_side(side), m_total(total), m_middle(middle), m_size(size), m_seed(seed),
          m_blocksAcross((side + kBlock - 1) / kBlock),
          m_reach(std::min(kFilterRadius, std::max(2, (side - 1) / 2)))
    {
    }

    // An empty text on success, else the reason. bases: per cell its two bases, hole then dot.
    std::string Run(Cell* cells, const float* bases, const double* filter);

private:
    double draw() { return rnd(m_seed); }
    // The cluster a merged cluster now belongs to (with path halving).
    int root(int c)
    {
        while (m_parents[static_cast<size_t>(c)] != c) {
            int& parent = m_parents[static_cast<size_t>(c)];
            parent = m_parents[static_cast<size_t>(parent)];
            c = parent;
        }
        return c;
    }
    double periodic2(double v1, double h1, double v2, double h2) const;
    void wrap(int& v, int& h) const
    {
        // Normalise_fast's own first test, on a copy of the tile's marks.
        if (v >= 0 && h >= 0 && v < m_side && h < m_side && m_inside[static_cast<size_t>(v * m_side + h)] != 0)
            return;
        m_tile.Normalise_fast(v, h);
    }
    // The tile index of the cells around (v, h), reach cells each way, row by row, the tile
    // wrapping round; around must hold (2 reach + 1)^2 values. Wrapping is the tile's periodic
    // reduction, so the neighbours of a wrapped cell are the wrapped neighbours of the unwrapped one.
    void cellsAround(int v, int h, int reach, int* around) const
    {
        for (int dv = -reach; dv <= reach; ++dv) {
            const int nv = v + dv;
            if (WithinInsideRun(m_insideFrom, m_insideTo, nv, h - reach, h + reach)) {
                // The row's cells are all inside: none wraps.
                for (int nh = h - reach; nh <= h + reach; ++nh)
                    *around++ = nv * m_side + nh;
                continue;
            }
            for (int dh = -reach; dh <= reach; ++dh) {
                int wv = nv;
                int wh = h + dh;
                wrap(wv, wh);
                *around++ = wv * m_side + wh;
            }
        }
    }
    // Calls visit(cell) for each cell of the 3 x 3 block around a cell, row by row, that is set
    // and belongs to a cluster; centre points at the cell's index in a table of the indices
    // around it, stride to a row.
    template <typename Visit>
    void forEachClusteredNeighbour(const int* centre, int stride, Visit&& visit) const
    {
        for (int dv = -1; dv <= 1; ++dv)
            for (int dh = -1; dh <= 1; ++dh) {
                const Cell& n = m_cells[centre[dv * stride + dh]];
                if (n.value >= 0 && n.cluster >= 0)
                    visit(n);
            }
    }
    // The place of a cell (tile order, v * side + h) in the packed arrays: block by block (the
    // tile padded to whole blocks of kBlock x kBlock cells, blocks row by row), each block's
    // cells row by row, so that a block's values lie together.
    size_t packed(int index) const
    {
        const int v = index / m_side;
        const int h = index % m_side;
        return static_cast<size_t>((v / kBlock) * m_blocksAcross + h / kBlock) * kBlock * kBlock +
               static_cast<size_t>((v % kBlock) * kBlock + h % kBlock);
    }
    int blockOf(int index) const
    {
        return (index / m_side / kBlock) * m_blocksAcross + (index % m_side) / kBlock;
    }
    // Computes the cell's growth penalties again, its neighbours as forEachClusteredNeighbour
    // takes them; whether either changed.
    bool refreshPenalties(int index, const int* centre, int stride);
    void startPenaltiesOf(int block);
    // Finds the block's lowest penalties again, of the start penalties, the growth penalties or
    // both (kStartGroup, kGrowGroup).
    void refreshBlock(int block, int groups);
    // The block's penalties of the groups changed: its growth minima are found again at the
    // next search of a growth minimum, its start minima when the block wins the tree.
    void markDirty(int block, int groups)
    {
        unsigned char& dirty = m_dirty[static_cast<size_t>(block)];
        if ((groups & kGrowGroup) != 0 && (dirty & kGrowGroup) == 0)
            m_growthDirty.push_back(block);
        dirty |= static_cast<unsigned char>(groups);
    }
    // The cell of the lowest start or growth penalty of the kind and that penalty (-1 and kNone
    // when no cell has one); blocks that changed since are searched first.
    int lowest(int kind, bool growing, double* value);
    void refreshGrowth();
    // Asks for the memory that taking the cell reads and writes: the cells within three and the
    // packed values within two of it. Takes follow each other all over the tile, so this memory
    // is seldom in cache; asked for at once, its fetches overlap instead of waiting in turn.
    void prefetchAround(int v, int h) const;
    void take(int index, int kind, int step, int cluster);
    int newCluster(int kind, double v, double h);

    Ssb& m_tile;
    int m_side;
    int m_total;
    int m_middle;
    double m_size;
    int* m_seed;
    int m_blocksAcross;
    // The repulsion window reaches this far; on a tile narrower than the filter it stops at half
    // the box so that no cell is visited twice over.
    int m_reach;
    Cell* m_cells = nullptr;
    std::vector<Cluster> m_clusters;
    // Per cluster the one it was merged into (itself while it is not), apart from the records:
    // the cells around a take name clusters of every age, and four bytes each stay in cache.
    std::vector<int> m_parents;
    std::vector<BlockMinimum> m_blocks; // per block: start dot, start hole, grow dot, grow hole
    // Packed per cell: the repulsion of every taken cell (its additions made when the block is
    // next searched); per kind the start base (the cell's base, kNotFree for a cell that is not
    // free), a cell of the kind within two cells (0 or 1) and the growth penalty (kNone for a
    // cell that is not free or touches no cluster of the kind). The start penalties follow from
    // these when a block's minimum is searched.
    std::unique_ptr<DeferredRepulsion> m_repulsion;
    std::vector<int> m_freeCells; // per block
    std::vector<float> m_startBase[2];
    std::vector<unsigned char> m_near2[2];
    PackedValues m_grow[2];
    std::vector<unsigned char> m_inside; // the tile's pixel is inside the tile square
    // Per row the first run of inside cells (from > to when none).
    std::vector<int> m_insideFrom;
    std::vector<int> m_insideTo;
    // Per quantity a tournament tree over the block minima: the root is the overall minimum, the
    // lower block index winning ties as a scan in block order would.
    int m_leaves = 1;
    std::vector<BlockMinimum> m_tree[4];
    std::vector<unsigned char> m_dirty;   // per block the groups changed since their last search
    std::vector<int> m_growthDirty;       // the blocks whose growth penalties changed
    double m_scratch[2][kBlock * kBlock]; // a block's start penalties per kind
    int m_started[2] = {0, 0};
};

double ClusterGrowth::periodic2(double v1, double h1, double v2, double h2) const
{
    const double A = m_tile.getA();
    const double B = m_tile.getB();
    const auto offsets = LatticeImages(A, B);
    double best = kNone;
    for (const auto& o : offsets) {
        const double dv = v2 + o[0] - v1;
        const double dh = h2 + o[1] - h1;
        const double d2 = dv * dv + dh * dh;
        best = d2 < best ? d2 : best;
    }
    return best;
}

bool ClusterGrowth::refreshPenalties(int index, const int* centre, int stride)
{
    Cell& c = m_cells[index];
    const size_t p = packed(index);
    const double before[2] = {m_grow[kDot][p], m_grow[kHole][p]};
    m_grow[kDot][p] = kNone;
    m_grow[kHole][p] = kNone;
    if (c.value != -1 || (!c.near1[kDot] && !c.near1[kHole]))
        return before[kDot] != kNone || before[kHole] != kNone;
    // The nearest centre per kind over the touching clusters, each cluster once.
    const int v = index / m_side;
    const int h = index % m_side;
    double best[2] = {kNone, kNone};
    int seen[9];
    int seenCount = 0;
    forEachClusteredNeighbour(centre, stride, [&](const Cell& n) {
        const int r = root(n.cluster);
        for (int i = 0; i < seenCount; ++i)
            if (seen[i] == r)
                return;
        seen[seenCount++] = r;
        const Cluster& k = m_clusters[static_cast<size_t>(r)];
        if (!c.near1[k.kind])
            return;
        const double d2 = periodic2(v, h, k.centreV, k.centreH);
        best[k.kind] = d2 < best[k.kind] ? d2 : best[k.kind];
    });
    for (int kind : {kDot, kHole})
        if (c.near1[kind] && best[kind] < kNone)
            // A free cell's start base is its base.
            m_grow[kind][p] = best[kind] * 1000 + (m_startBase[kind][p] - 1e8) + (c.near1[1 - kind] ? 1e6 : 0);
    return m_grow[kDot][p] != before[kDot] || m_grow[kHole][p] != before[kHole];
}

// The start penalties of the block's cells, into m_scratch (kBlock x kBlock per kind, row by
// row). A cell that is not free has the start base kNotFree, which the additions keep, so that
// the pass needs no test per cell.
void ClusterGrowth::startPenaltiesOf(int block)
{
    constexpr int kCount = kBlock * kBlock;
    const size_t first = static_cast<size_t>(block) * kCount;
    const double* field = m_repulsion->Field(block);
    const float* baseDot = &m_startBase[kDot][first];
    const float* baseHole = &m_startBase[kHole][first];
    const unsigned char* nearDot = &m_near2[kDot][first];
    const unsigned char* nearHole = &m_near2[kHole][first];
    double* dot = m_scratch[kDot];
    double* hole = m_scratch[kHole];
    int j = 0;
#if defined(__SSE2__)
    // Two cells at a time, each lane adding as the single cell below does; a pair of marks (0
    // or 1 each) as two doubles.
    alignas(16) static const double kMarks[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const __m128d own = _mm_set1_pd(1e9);
    const __m128d other = _mm_set1_pd(1e10);
    for (; j + 2 <= kCount; j += 2) {
        const __m128d f = _mm_loadu_pd(field + j);
        const __m128d nd = _mm_load_pd(kMarks[nearDot[j] | nearDot[j + 1] << 1]);
        const __m128d nh = _mm_load_pd(kMarks[nearHole[j] | nearHole[j + 1] << 1]);
        const __m128d bd = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(baseDot + j))));
        const __m128d bh = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(baseHole + j))));
        _mm_storeu_pd(dot + j, _mm_add_pd(_mm_add_pd(_mm_add_pd(bd, f), _mm_mul_pd(nd, own)), _mm_mul_pd(nh, other)));
        _mm_storeu_pd(hole + j, _mm_add_pd(_mm_add_pd(_mm_add_pd(bh, f), _mm_mul_pd(nh, own)), _mm_mul_pd(nd, other)));
    }
#endif
    for (; j < kCount; ++j) {
        dot[j] = startPenalty(baseDot[j], field[j], nearDot[j], nearHole[j]);
        hole[j] = startPenalty(baseHole[j], field[j], nearHole[j], nearDot[j]);
    }
}

void ClusterGrowth::refreshBlock(int block, int groups)
{
    BlockMinimum* minima = &m_blocks[static_cast<size_t>(block) * kQuantities];
    const int bv = block / m_blocksAcross;
    const int bh = block % m_blocksAcross;
    const size_t first = static_cast<size_t>(block) * kBlock * kBlock;
    // The block's values, asked for at once (a block searched is seldom in cache).
    constexpr size_t kLine = 64;
    constexpr size_t kCount = kBlock * kBlock;
    auto prefetch = [](const void* values, size_t bytes) {
        const char* p = static_cast<const char*>(values);
        for (size_t at = 0; at < bytes; at += kLine)
            __builtin_prefetch(p + at);
        __builtin_prefetch(p + bytes - 1);
    };
    if ((groups & kStartGroup) != 0) {
        prefetch(m_repulsion->Field(block), kCount * sizeof(double));
        for (int kind : {kDot, kHole}) {
            prefetch(&m_startBase[kind][first], kCount * sizeof(float));
            prefetch(&m_near2[kind][first], kCount);
        }
    }
    if ((groups & kGrowGroup) != 0)
        for (int kind : {kDot, kHole})
            prefetch(&m_grow[kind][first], kCount * sizeof(double));
    if ((groups & kStartGroup) != 0) {
        m_repulsion->Settle(block);
        startPenaltiesOf(block);
    }
    for (int q = 0; q < kQuantities; ++q) {
        if ((groups & (q < 2 ? kStartGroup : kGrowGroup)) == 0)
            continue;
        BlockMinimum m = q < 2 ? lowestOfBlock(m_scratch[q]) : lowestOfBlock(&m_grow[q - 2][first]);
        if (m.cell >= 0)
            m.cell = (bv * kBlock + m.cell / kBlock) * m_side + bh * kBlock + m.cell % kBlock;
        if (m.cell == minima[q].cell && m.value == minima[q].value)
            continue;
        minima[q] = m;
        std::vector<BlockMinimum>& tree = m_tree[q];
        size_t node = static_cast<size_t>(m_leaves + block);
        tree[node] = m;
        // Up to the first node whose winner stays: the nodes above it keep theirs too.
        for (node /= 2; node >= 1; node /= 2) {
            const BlockMinimum& left = tree[2 * node];
            const BlockMinimum& right = tree[2 * node + 1];
            const bool takeRight = right.cell >= 0 && (left.cell < 0 || right.value < left.value);
            const BlockMinimum winner = takeRight ? right : left;
            if (winner.cell == tree[node].cell && winner.value == tree[node].value)
                break;
            tree[node] = winner;
        }
    }
}

int ClusterGrowth::lowest(int kind, bool growing, double* value)
{
    const std::vector<BlockMinimum>& tree = m_tree[(growing ? 2 : 0) + kind];
    if (growing) {
        refreshGrowth();
    } else {
        // Start penalties only rise (more repulsion, more marks, cells taken), so the minimum a
        // changed block had is a lower bound of its minimum now: only a changed block that wins
        // the tree is searched again, until the winner is one that did not change. That winner
        // is the lowest start penalty, lower or earlier than every other block's.
        while (tree[1].cell >= 0) {
            const int block = blockOf(tree[1].cell);
            unsigned char& dirty = m_dirty[static_cast<size_t>(block)];
            if ((dirty & kStartGroup) == 0)
                break;
            refreshBlock(block, kStartGroup);
            dirty &= static_cast<unsigned char>(~kStartGroup);
        }
    }
    const BlockMinimum& m = tree[1];
    *value = m.cell >= 0 ? m.value : kNone;
    return m.cell;
}

int ClusterGrowth::newCluster(int kind, double v, double h)
{
    const int id = static_cast<int>(m_clusters.size());
    m_clusters.push_back(Cluster{kind, 0, v, h});
    m_parents.push_back(id);
    ++m_started[kind];
    return id;
}

void ClusterGrowth::prefetchAround(int v, int h) const
{
    const int left = std::max(0, h - 3);
    const int right = std::min(m_side - 1, h + 3);
    for (int r = std::max(0, v - 3); r <= std::min(m_side - 1, v + 3); ++r) {
        const size_t row = static_cast<size_t>(r) * static_cast<size_t>(m_side);
        for (int c = left; c <= right; c += 3)
            __builtin_prefetch(&m_cells[row + static_cast<size_t>(c)], 1);
        __builtin_prefetch(&m_cells[row + static_cast<size_t>(right)], 1);
        __builtin_prefetch(&m_inside[row + static_cast<size_t>(left)]);
        __builtin_prefetch(&m_inside[row + static_cast<size_t>(right)]);
        if (r < v - 2 || r > v + 2)
            continue;
        for (const int c : {std::max(0, h - 2), std::min(m_side - 1, h + 2)}) {
            // The row of the block that holds the cell, from its first cell to its last.
            const int first = static_cast<int>(row) + c / kBlock * kBlock;
            const int last = std::min(first + kBlock - 1, static_cast<int>(row) + m_side - 1);
            for (const int i : {first, last}) {
                const size_t p = packed(i);
                __builtin_prefetch(&m_grow[kDot][p], 1);
                __builtin_prefetch(&m_grow[kHole][p], 1);
                __builtin_prefetch(&m_near2[kDot][p], 1);
                __builtin_prefetch(&m_near2[kHole][p], 1);
                __builtin_prefetch(&m_startBase[kDot][p]);
                __builtin_prefetch(&m_startBase[kHole][p]);
            }
        }
    }
}

void ClusterGrowth::take(int index, int kind, int step, int cluster)
{
    Cell* cells = m_cells;
    Cell& cell = cells[static_cast<size_t>(index)];
    const int v = index / m_side;
    const int h = index % m_side;
    prefetchAround(v, h);
    if (cell.value >= 0) {
        m_tile.ShowInfo(2, "update rnd_pixel of pixel already set %d %d\n", v, h);
        return;
    }
    cell.value = kind == kDot ? step : m_total - step - 1;
    cell.cluster = cluster;
    const size_t place = packed(index);
    m_grow[kDot][place] = kNone;
    m_grow[kHole][place] = kNone;
    m_startBase[kDot][place] = kNotFree;
    m_startBase[kHole][place] = kNotFree;
    if (--m_freeCells[static_cast<size_t>(blockOf(index))] == 0)
        m_repulsion->BlockFilled(blockOf(index));
    // The running mean centre, followed across the tile's edges.
    Cluster& k = m_clusters[static_cast<size_t>(cluster)];
    double dv = 0;
    double dh = 0;
    m_tile.ShortestVectord(k.centreV, k.centreH, v, h, dv, dh);
    k.count += 1;
    k.centreV += dv / k.count;
    k.centreH += dh / k.count;
    m_tile.Normalise(k.centreV, k.centreH);
    // The cells within three: the cells within two and their neighbours.
    constexpr int kAround = 7;
    int around[kAround * kAround];
    cellsAround(v, h, 3, around);
    auto aroundAt = [&around](int ov, int oh) { return &around[(ov + 3) * kAround + oh + 3]; };
    // Touching clusters of the same kind become one.
    forEachClusteredNeighbour(aroundAt(0, 0), kAround, [&](const Cell& n) {
        const int a = root(cluster);
        const int b = root(n.cluster);
        if (a == b || m_clusters[static_cast<size_t>(b)].kind != kind)
            return;
        Cluster& ka = m_clusters[static_cast<size_t>(a)];
        Cluster& kb = m_clusters[static_cast<size_t>(b)];
        double mv = 0;
        double mh = 0;
        m_tile.ShortestVectord(ka.centreV, ka.centreH, kb.centreV, kb.centreH, mv, mh);
        const double weight = double(kb.count) / (ka.count + kb.count);
        ka.centreV += mv * weight;
        ka.centreH += mh * weight;
        m_tile.Normalise(ka.centreV, ka.centreH);
        ka.count += kb.count;
        m_parents[static_cast<size_t>(b)] = a;
    });
    // The free cells within two mark the kind (within one as a neighbour).
    for (int ov = -2; ov <= 2; ++ov)
        for (int oh = -2; oh <= 2; ++oh) {
            const int ni = *aroundAt(ov, oh);
            Cell& n = cells[ni];
            if (n.value != -1)
                continue;
            if (std::abs(ov) <= 1 && std::abs(oh) <= 1)
                n.near1[kind] = 1;
            m_near2[kind][packed(ni)] = 1;
        }
    // Only cells within two of the taken one can change their neighbours and so their growth
    // penalties.
    for (int ov = -2; ov <= 2; ++ov)
        for (int oh = -2; oh <= 2; ++oh) {
            const int ni = *aroundAt(ov, oh);
            if (cells[ni].value != -1)
                continue;
            const bool grew = refreshPenalties(ni, aroundAt(ov, oh), kAround);
            markDirty(blockOf(ni), grew ? kStartGroup | kGrowGroup : kStartGroup);
        }
    markDirty(blockOf(index), kStartGroup | kGrowGroup);
    // The repulsion changes every start penalty of the window.
    m_repulsion->Add(v, h, [this](int block) { markDirty(block, kStartGroup); });
}

void ClusterGrowth::refreshGrowth()
{
    for (int block : m_growthDirty) {
        refreshBlock(block, kGrowGroup);
        m_dirty[static_cast<size_t>(block)] &= static_cast<unsigned char>(~kGrowGroup);
    }
    m_growthDirty.clear();
}

std::string ClusterGrowth::Run(Cell* cells, const float* bases, const double* filter)
{
    m_cells = cells;
    const size_t blocks = static_cast<size_t>(m_blocksAcross) * m_blocksAcross;
    const size_t places = blocks * kBlock * kBlock;
    m_blocks.assign(blocks * kQuantities, BlockMinimum{});
    for (int kind : {kDot, kHole}) {
        m_startBase[kind].assign(places, kNotFree);
        m_near2[kind].assign(places, 0);
    }
    for (auto& values : m_grow)
        values.assign(places, kNone);
    m_inside.resize(static_cast<size_t>(m_side) * m_side);
    for (int v = 0; v < m_side; ++v)
        for (int h = 0; h < m_side; ++h) {
            const int i = v * m_side + h;
            m_inside[static_cast<size_t>(i)] = m_tile.Pixel(v, h)->thr != -3 ? 1 : 0;
            if (cells[i].value == -1) {
                m_startBase[kHole][packed(i)] = bases[2 * static_cast<size_t>(i)];
                m_startBase[kDot][packed(i)] = bases[2 * static_cast<size_t>(i) + 1];
            }
        }
    FirstInsideRuns(m_tile, m_insideFrom, m_insideTo);
    m_freeCells.assign(blocks, 0);
    for (int i = 0; i < m_side * m_side; ++i)
        if (cells[i].value == -1)
            ++m_freeCells[static_cast<size_t>(blockOf(i))];
    m_repulsion = std::make_unique<DeferredRepulsion>(m_side, m_reach, kFilterRadius, filter, m_blocksAcross,
                                                      [this](int& v, int& h) { wrap(v, h); });
    for (size_t b = 0; b < blocks; ++b)
        if (m_freeCells[b] == 0)
            m_repulsion->BlockFilled(static_cast<int>(b));
    while (m_leaves < static_cast<int>(blocks))
        m_leaves *= 2;
    for (auto& tree : m_tree)
        tree.assign(static_cast<size_t>(2 * m_leaves), BlockMinimum{});
    m_dirty.assign(blocks, 0);
    // No cell touches a cluster yet: every growth penalty starts as kNone.
    for (size_t b = 0; b < blocks; ++b)
        refreshBlock(static_cast<int>(b), kStartGroup | kGrowGroup);
    const int64_t limit = static_cast<int64_t>(std::floor(m_total * 0.4));
    bool stopStarting = false;
    const int steps = m_total - m_middle - 1;
    for (int s = 0; s < steps; ++s) {
        if (s > limit)
            stopStarting = true;
        for (int kind : {kHole, kDot}) {
            bool start = s == 0;
            if (!stopStarting && !start) {
                if (m_size < 1.1)
                    start = true;
                else
                    start = (0.8 + 0.4 * draw()) * (s / m_size + 1 - m_started[kind]) > 1.0;
            }
            double value = kNone;
            int cell = -1;
            if (!start) {
                cell = lowest(kind, true, &value);
                if (cell < 0 || value > 1e29) {
                    m_tile.ShowInfo(2, "losse pixel !\n");
                    start = true;
                }
            }
            if (start) {
                cell = lowest(kind, false, &value);
                if (cell >= 0 && value >= 1e10)
                    m_tile.ShowInfo(2, "end of check_place step %d %s\n", s, kind == kHole ? "hole" : "dot");
                if (cell < 0 || value > 1e29)
                    return kind == kHole ? "newcluster retourned twice 0 gat" : "newcluster returned twice 0 bol";
                take(cell, kind, s, newCluster(kind, cell / m_side, cell % m_side));
                continue;
            }
            // The touching cluster of the kind whose centre is nearest.
            const int v = cell / m_side;
            const int h = cell % m_side;
            int chosen = -1;
            double best = kNone;
            int around[9];
            cellsAround(v, h, 1, around);
            forEachClusteredNeighbour(&around[4], 3, [&](const Cell& n) {
                const int r = root(n.cluster);
                const Cluster& k = m_clusters[static_cast<size_t>(r)];
                if (k.kind != kind)
                    return;
                const double d = periodic2(v, h, k.centreV, k.centreH);
                if (d < best) {
                    best = d;
                    chosen = r;
                }
            });
            if (chosen < 0)
                chosen = newCluster(kind, v, h);
            take(cell, kind, s, chosen);
        }
        if (m_side > 0 && s % m_side == 0)
            m_tile.ShowInfo(3, "step %d\n", s);
    }
    return std::string();
}

} // namespace

int Ssb::InitRnd(int a, int b, int newSeed, int size, char* name, int m, int p, int levels)
{
    if (Init(a, b, 0, 1, -1, levels) != 0)
        return AppendError("Ssb::InitRnd", 0, "Error in Init()");
    return FillWithRnd(newSeed, size, name, m, p);
}

// The fill grows at the tile's own scale. A cell grid m times finer would give thresholds up to
// m times the tile's maxlevel in the part read back, so m is not used; neither is p.
int Ssb::FillWithRnd(int newSeed, int size, char* /*name*/, int /*m*/, int /*p*/)
{
    if (status < kStatusAllocated || arrp == nullptr)
        return SetError("Ssb::FillWithRnd", 115, "Ssb in wrong status");
    seed = -std::abs(newSeed);
    int64_t area = tile_area > 0 ? tile_area : cellArea();
    if (area >= (int64_t{1} << 30))
        area = kMaxMaxlevel;
    const int T = static_cast<int>(area);
    const int half = static_cast<int>(std::floor(T * 0.5));
    const int side = m_A + m_B;
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();

    // The cell grid over the box, marked from the tile geometry.
    const size_t count = static_cast<size_t>(side) * side;
    std::unique_ptr<Cell[]> grid(tile_new<Cell>(count));
    if (!grid)
        return SetError("Ssb::FillWithRnd", 101, "Error in allocate_supercel()");
    Cell* cells = grid.get();
    for (int v = 0; v < side; ++v) {
        int first = 0;
        int last = -1;
        ValidBoundaries(v, first, last);
        for (int h = 0; h < side; ++h)
            cells[v * side + h].value = (h < first || h > last) ? -3 : -1;
    }
    MarkSupercell(arrp);

    int fillSeed = seed;
    ShowInfo(2, "begin rnd_vul\n");
    const int total = T;
    const int middle = total / 2;
    ShowInfo(2, "largest_dot_size %d\n", size);
    ShowInfo(2, "nsteps %d nsteps40 %d\n", total, static_cast<int>(std::floor(total * 0.4)));
    const int width = 2 * kFilterRadius + 1;
    std::unique_ptr<double[]> filter(tile_new<double>(static_cast<size_t>(width) * width));
    if (!filter)
        return SetError("Ssb::FillWithRnd", 101, "not enough mem for fieldfilter");
    // The repulsion filter, 0 at its centre (the taken cell's own repulsion is never read).
    for (int i = -kFilterRadius; i <= kFilterRadius; ++i)
        for (int j = -kFilterRadius; j <= kFilterRadius; ++j)
            filter[static_cast<size_t>((i + kFilterRadius) * width + (j + kFilterRadius))] =
                (i == 0 && j == 0) ? 0.0 : 1000.0 / (double(i) * i + double(j) * j);
    std::unique_ptr<float[]> bases(tile_new<float>(2 * count));
    if (!bases)
        return SetError("Ssb::FillWithRnd", 101, "Error in allocate_supercel()");
    for (size_t i = 0; i < count; ++i) {
        // Two draws per cell that the growth does not use, kept so that the sequence stays.
        static_cast<void>(rnd(&fillSeed));
        static_cast<void>(rnd(&fillSeed));
        bases[2 * i] = static_cast<float>(1e8 + 100 * rnd(&fillSeed));
        bases[2 * i + 1] = static_cast<float>(1e8 + 100 * rnd(&fillSeed));
    }
    std::string failure;
    try {
        ClusterGrowth growth(*this, side, total, middle, static_cast<double>(size), &fillSeed);
        failure = growth.Run(cells, bases.get(), filter.get());
        bases.reset();
    } catch (const std::bad_alloc&) {
        failure = "not enough memory minstraf";
    }
    seed = fillSeed;
    if (!failure.empty())
        return SetError("Ssb::FillWithRnd", -1, "%s", failure.c_str());
    ShowInfo(2, "opvullen rest\n");
    for (size_t i = 0; i < count; ++i)
        if (cells[i].value == -1) {
            cells[i].value = middle;
            ShowInfo(3, "opvullen met crit %d %d\n", static_cast<int>(i) / side, static_cast<int>(i) % side);
        }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    ShowInfo(2, "------------------------------------------------------\n");
    ShowInfo(2, "elapsed %f\n", elapsed);
    ShowInfo(2, "cpu time consumed %f\n", cpu);
    ShowInfo(2, "------------------------------------------------------\n");

    // Read back, spreading the levels of multi-level pixels over the range.
    const int64_t L = nlevels;
    for (int k = 0; k < nlevels; ++k) {
        for (int v = 0; v < side; ++v) {
            for (int h = 0; h < side; ++h) {
                const int value = cells[v * side + h].value;
                if (value < 0)
                    continue;
                int64_t t = value;
                if (value < half)
                    t = (int64_t{k} * half + value) / L;
                else if (T - value <= half)
                    t = (int64_t{k} * half + int64_t{T - half} * (L - 1) + value) / L;
                int pv = v;
                int ph = h;
                Normalise_fast(pv, ph);
                pixel& p = arrp[pv][ph];
                if (k == 0)
                    p.thr = static_cast<int>(t);
                if (p.vals != nullptr)
                    p.vals[k] = static_cast<int>(t);
            }
        }
    }
    dot_code = 7;
    CalcTileGeometryParams();
    setMaxlevel(T);
    status = kStatusFilled;
    return 0;
}
