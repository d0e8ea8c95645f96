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

#include "../tiles/TileMemory.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kDot = 0;
constexpr int kHole = 1;
constexpr int kFilterRadius = 25;
constexpr int kBlock = 10;
constexpr double kNone = 1e30;

struct Cell {
    int value = -3;
    int cluster = -1;
    float base[2] = {0, 0};     // 1e8 + noise, per kind
    double field = 0;           // repulsion of every taken cell
    unsigned char near1[2] = {0, 0}; // a cell of the kind among the 8 neighbours
    unsigned char near2[2] = {0, 0}; // within two cells
};

struct Cluster {
    int parent;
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
constexpr int kBlockCells = kBlock * kBlock;

// The lowest of n values and the first place holding it; kNone and -1 when none is below kNone.
BlockMinimum lowestOf(const double* values, int n)
{
    double low = kNone;
    int k = 0;
#if defined(__SSE2__)
    __m128d low1 = _mm_set1_pd(kNone);
    __m128d low2 = low1;
    for (; k + 4 <= n; k += 4) {
        low1 = _mm_min_pd(_mm_loadu_pd(values + k), low1);
        low2 = _mm_min_pd(_mm_loadu_pd(values + k + 2), low2);
    }
    double lanes[4];
    _mm_storeu_pd(lanes, low1);
    _mm_storeu_pd(lanes + 2, low2);
    for (const double lane : lanes)
        low = lane < low ? lane : low;
#endif
    for (; k < n; ++k)
        low = values[k] < low ? values[k] : low;
    BlockMinimum m;
    if (!(low < kNone))
        return m;
    for (int i = 0; i < n; ++i)
        if (values[i] == low) {
            m.value = low;
            m.cell = i;
            break;
        }
    return m;
}

class ClusterGrowth {
public:
    ClusterGrowth(Ssb& tile, int side, int total, int middle, double size, int* seed)
        : m_tile(tile), m_side(side), m_total(total), m_middle(middle), m_size(size), m_seed(seed),
          m_blocksAcross((side + kBlock - 1) / kBlock)
    {
    }

    // An empty text on success, else the reason.
    std::string Run(Cell* cells, const double* filter);

private:
    double draw() { return rnd(m_seed); }
    // The cluster a merged cluster now belongs to (with path halving).
    int root(int c)
    {
        while (m_clusters[static_cast<size_t>(c)].parent != c) {
            Cluster& k = m_clusters[static_cast<size_t>(c)];
            k.parent = m_clusters[static_cast<size_t>(k.parent)].parent;
            c = k.parent;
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
    // Calls visit(cell) for each cell of the 3 x 3 block around (v, h), the tile wrapping round,
    // that is set and belongs to a cluster.
    template <typename Visit>
    void forEachClusteredNeighbour(int v, int h, Visit&& visit) const
    {
        for (int dv = -1; dv <= 1; ++dv) {
            for (int dh = -1; dh <= 1; ++dh) {
                int nv = v + dv;
                int nh = h + dh;
                wrap(nv, nh);
                const Cell& n = m_cells[nv * m_side + nh];
                if (n.value >= 0 && n.cluster >= 0)
                    visit(n);
            }
        }
    }
    void refreshPenalties(int index);
    // The repulsion of a taken cell on the window row nv from column h - reach to h + reach, when
    // that row lies inside the box and the tile square without wrapping round (else false and
    // nothing done): the free cells' field and start penalties, in one pass over the row;
    // weights[oh] is the filter at column offset oh.
    bool repelRow(int nv, int h, int reach, const double* weights);
    // Finds the block's lowest penalties again, of the start penalties, the growth penalties or
    // both (kStartGroup, kGrowGroup).
    void refreshBlock(int block, int groups);
    int blockOf(int index) const { return m_blockOf[static_cast<size_t>(index)]; }
    // The place of a cell's penalty q in the packed arrays: blocks one after the other, the cells
    // of a block row by row.
    double& penalty(int q, int index) { return m_penalty[q][static_cast<size_t>(m_slot[static_cast<size_t>(index)])]; }
    void markDirty(int block, int groups)
    {
        if (m_dirty[static_cast<size_t>(block)] == 0)
            m_dirtyList.push_back(block);
        m_dirty[static_cast<size_t>(block)] |= static_cast<unsigned char>(groups);
    }
    int lowest(int kind, bool growing, double* value) const;
    void take(int index, int kind, int step, int cluster);
    int newCluster(int kind, double v, double h);

    Ssb& m_tile;
    int m_side;
    int m_total;
    int m_middle;
    double m_size;
    int* m_seed;
    int m_blocksAcross;
    Cell* m_cells = nullptr;
    const double* m_filter = nullptr;
    std::vector<Cluster> m_clusters;
    std::vector<BlockMinimum> m_blocks; // per block: start dot, start hole, grow dot, grow hole
    std::vector<double> m_penalty[kQuantities]; // kNone for a cell that is not free
    std::vector<int> m_slot;
    std::vector<int> m_blockOf;
    std::vector<unsigned char> m_inside; // the tile's pixel is inside the tile square
    std::vector<int> m_insideBefore;     // per row, the inside pixels left of each column
    // Per quantity a tournament tree over the block minima: the root is the overall minimum, the
    // lower block index winning ties as a scan in block order would.
    int m_leaves = 1;
    std::vector<BlockMinimum> m_tree[4];
    std::vector<unsigned char> m_dirty;
    std::vector<int> m_dirtyList;
    int m_started[2] = {0, 0};
};

double ClusterGrowth::periodic2(double v1, double h1, double v2, double h2) const
{
    const double A = m_tile.getA();
    const double B = m_tile.getB();
    const double offsets[9][2] = {{0, 0},  {-A, B},         {B - A, A + B}, {B, A},         {A + B, A - B},
                                  {A, -B}, {A - B, -A - B}, {-B, -A},       {-A - B, B - A}};
    double best = kNone;
    for (const auto& o : offsets) {
        const double dv = v2 + o[0] - v1;
        const double dh = h2 + o[1] - h1;
        best = std::fmin(best, dv * dv + dh * dh);
    }
    return best;
}

void ClusterGrowth::refreshPenalties(int index)
{
    Cell& c = m_cells[index];
    for (int q = 0; q < kQuantities; ++q)
        penalty(q, index) = kNone;
    if (c.value != -1)
        return;
    for (int kind : {kDot, kHole}) {
        const int other = 1 - kind;
        penalty(kind, index) = c.base[kind] + c.field + (c.near2[kind] ? 1e9 : 0) + (c.near2[other] ? 1e10 : 0);
        if (!c.near1[kind])
            continue;
        const int v = index / m_side;
        const int h = index % m_side;
        double best = kNone;
        forEachClusteredNeighbour(v, h, [&](const Cell& n) {
            const Cluster& k = m_clusters[static_cast<size_t>(root(n.cluster))];
            if (k.kind == kind)
                best = std::fmin(best, periodic2(v, h, k.centreV, k.centreH));
        });
        if (best < kNone)
            penalty(2 + kind, index) = best * 1000 + (c.base[kind] - 1e8) + (c.near1[other] ? 1e6 : 0);
    }
}

bool ClusterGrowth::repelRow(int nv, int h, int reach, const double* weights)
{
    const int first = h - reach;
    const int last = h + reach;
    if (nv < 0 || nv >= m_side || first < 0 || last >= m_side)
        return false;
    const int* before = &m_insideBefore[static_cast<size_t>(nv) * (m_side + 1)];
    if (before[last + 1] - before[first] != last - first + 1)
        return false;
    const size_t start = static_cast<size_t>(nv) * m_side + first;
    double* dots = m_penalty[kDot].data();
    double* holes = m_penalty[kHole].data();
    // Block by block: within a block the row's penalties lie side by side.
    for (int segment = first; segment <= last;) {
        const int end = std::min(last, (segment / kBlock + 1) * kBlock - 1);
        const size_t slot = static_cast<size_t>(m_slot[start + static_cast<size_t>(segment - first)]);
        Cell* cells = m_cells + start + (segment - first);
        double* dot = dots + slot;
        double* hole = holes + slot;
        const double* w = weights + (segment - h);
        for (int j = 0; j <= end - segment; ++j) {
            Cell& n = cells[j];
            // A cell that is taken keeps field and penalties; the choices below compile without
            // branches, the additions being those of the free cells alone.
            const bool free = n.value == -1;
            const double field = n.field + w[j];
            n.field = free ? field : n.field;
            const double d = n.base[kDot] + field + (n.near2[kDot] ? 1e9 : 0) + (n.near2[kHole] ? 1e10 : 0);
            const double o = n.base[kHole] + field + (n.near2[kHole] ? 1e9 : 0) + (n.near2[kDot] ? 1e10 : 0);
            dot[j] = free ? d : dot[j];
            hole[j] = free ? o : hole[j];
        }
        segment = end + 1;
    }
    for (int block = blockOf(static_cast<int>(start)); block <= blockOf(static_cast<int>(start) + last - first); ++block)
        markDirty(block, kStartGroup);
    return true;
}

void ClusterGrowth::refreshBlock(int block, int groups)
{
    BlockMinimum* minima = &m_blocks[static_cast<size_t>(block) * kQuantities];
    const size_t first = static_cast<size_t>(block) * kBlockCells;
    const int bv = block / m_blocksAcross;
    const int bh = block % m_blocksAcross;
    for (int q = 0; q < kQuantities; ++q) {
        if ((groups & (q < 2 ? kStartGroup : kGrowGroup)) == 0)
            continue;
        BlockMinimum m = lowestOf(&m_penalty[q][first], kBlockCells);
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

int ClusterGrowth::lowest(int kind, bool growing, double* value) const
{
    const BlockMinimum& m = m_tree[(growing ? 2 : 0) + kind][1];
    *value = m.cell >= 0 ? m.value : kNone;
    return m.cell;
}

int ClusterGrowth::newCluster(int kind, double v, double h)
{
    const int id = static_cast<int>(m_clusters.size());
    m_clusters.push_back(Cluster{id, kind, 0, v, h});
    ++m_started[kind];
    return id;
}

void ClusterGrowth::take(int index, int kind, int step, int cluster)
{
    Cell* cells = m_cells;
    Cell& cell = cells[static_cast<size_t>(index)];
    const int v = index / m_side;
    const int h = index % m_side;
    if (cell.value >= 0) {
        m_tile.ShowInfo(2, "update rnd_pixel of pixel already set %d %d\n", v, h);
        return;
    }
    cell.value = kind == kDot ? step : m_total - step - 1;
    cell.cluster = cluster;
    for (int q = 0; q < kQuantities; ++q)
        penalty(q, index) = kNone;
    // The running mean centre, followed across the tile's edges.
    Cluster& k = m_clusters[static_cast<size_t>(cluster)];
    double dv = 0;
    double dh = 0;
    m_tile.ShortestVectord(k.centreV, k.centreH, v, h, dv, dh);
    k.count += 1;
    k.centreV += dv / k.count;
    k.centreH += dh / k.count;
    m_tile.Normalise(k.centreV, k.centreH);
    // Touching clusters of the same kind become one.
    forEachClusteredNeighbour(v, h, [&](const Cell& n) {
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
        kb.parent = a;
    });
    // Markers, repulsion and the penalties around the cell; on a tile narrower than the filter
    // the window stops at half the box so that no cell is visited twice over. The repulsion
    // changes every start penalty of the window; only cells within two of the taken cell can
    // change their neighbours and so their growth penalties.
    const int width = 2 * kFilterRadius + 1;
    const int reachMax = std::min(kFilterRadius, std::max(2, (m_side - 1) / 2));
    for (int ov = -reachMax; ov <= reachMax; ++ov) {
        if (std::abs(ov) > 2 && repelRow(v + ov, h, reachMax, m_filter + (ov + kFilterRadius) * width + kFilterRadius))
            continue;
        for (int oh = -reachMax; oh <= reachMax; ++oh) {
            int nv = v + ov;
            int nh = h + oh;
            wrap(nv, nh);
            const int ni = nv * m_side + nh;
            Cell& n = cells[ni];
            if (n.value != -1)
                continue;
            if (ov != 0 || oh != 0)
                n.field += m_filter[(ov + kFilterRadius) * width + (oh + kFilterRadius)];
            const int reach = std::max(std::abs(ov), std::abs(oh));
            if (reach <= 2) {
                n.near2[kind] = 1;
                if (reach <= 1)
                    n.near1[kind] = 1;
                refreshPenalties(ni);
                markDirty(blockOf(ni), kStartGroup | kGrowGroup);
            } else {
                for (int k2 : {kDot, kHole})
                    penalty(k2, ni) = n.base[k2] + n.field + (n.near2[k2] ? 1e9 : 0) + (n.near2[1 - k2] ? 1e10 : 0);
                markDirty(blockOf(ni), kStartGroup);
            }
        }
    }
    markDirty(blockOf(index), kStartGroup | kGrowGroup);
    // Only the penalties that changed are searched again, each block once.
    for (int block : m_dirtyList) {
        refreshBlock(block, m_dirty[static_cast<size_t>(block)]);
        m_dirty[static_cast<size_t>(block)] = 0;
    }
    m_dirtyList.clear();
}

std::string ClusterGrowth::Run(Cell* cells, const double* filter)
{
    m_cells = cells;
    m_filter = filter;
    const size_t blocks = static_cast<size_t>(m_blocksAcross) * m_blocksAcross;
    m_blocks.assign(blocks * kQuantities, BlockMinimum{});
    for (auto& values : m_penalty)
        values.assign(blocks * kBlockCells, kNone);
    m_slot.resize(static_cast<size_t>(m_side) * m_side);
    m_blockOf.resize(m_slot.size());
    m_inside.resize(m_slot.size());
    m_insideBefore.resize(static_cast<size_t>(m_side) * (m_side + 1));
    for (int v = 0; v < m_side; ++v)
        for (int h = 0; h < m_side; ++h) {
            m_inside[static_cast<size_t>(v * m_side + h)] = m_tile.Pixel(v, h)->thr != -3 ? 1 : 0;
            const int block = (v / kBlock) * m_blocksAcross + h / kBlock;
            m_blockOf[static_cast<size_t>(v * m_side + h)] = block;
            m_slot[static_cast<size_t>(v * m_side + h)] = block * kBlockCells + (v % kBlock) * kBlock + h % kBlock;
        }
    for (int v = 0; v < m_side; ++v) {
        int* before = &m_insideBefore[static_cast<size_t>(v) * (m_side + 1)];
        before[0] = 0;
        for (int h = 0; h < m_side; ++h)
            before[h + 1] = before[h] + m_inside[static_cast<size_t>(v * m_side + h)];
    }
    while (m_leaves < static_cast<int>(blocks))
        m_leaves *= 2;
    for (auto& tree : m_tree)
        tree.assign(static_cast<size_t>(2 * m_leaves), BlockMinimum{});
    m_dirty.assign(blocks, 0);
    for (int i = 0; i < m_side * m_side; ++i)
        refreshPenalties(i);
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
            forEachClusteredNeighbour(v, h, [&](const Cell& n) {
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
    for (int i = -kFilterRadius; i <= kFilterRadius; ++i)
        for (int j = -kFilterRadius; j <= kFilterRadius; ++j)
            filter[static_cast<size_t>((i + kFilterRadius) * width + (j + kFilterRadius))] =
                (i == 0 && j == 0) ? 1e30 : 1000.0 / (double(i) * i + double(j) * j);
    for (size_t i = 0; i < count; ++i) {
        Cell& c = cells[i];
        // Two draws per cell that the growth does not use, kept so that the sequence stays.
        static_cast<void>(rnd(&fillSeed));
        static_cast<void>(rnd(&fillSeed));
        c.base[kHole] = static_cast<float>(1e8 + 100 * rnd(&fillSeed));
        c.base[kDot] = static_cast<float>(1e8 + 100 * rnd(&fillSeed));
    }
    std::string failure;
    try {
        ClusterGrowth growth(*this, side, total, middle, static_cast<double>(size), &fillSeed);
        failure = growth.Run(cells, filter.get());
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
