#include "DeferredRepulsion.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Adds weights[0..n) to the n values from field, each lane as a single addition would.
void addSpan(double* field, const double* weights, int n)
{
    int j = 0;
#if defined(__SSE2__)
    for (; j + 2 <= n; j += 2)
        _mm_storeu_pd(field + j, _mm_add_pd(_mm_loadu_pd(field + j), _mm_loadu_pd(weights + j)));
#endif
    for (; j < n; ++j)
        field[j] += weights[j];
}

// addSpan of a whole block row.
inline void addRow(double* field, const double* weights)
{
    static_assert(DeferredRepulsion::kBlock == 10, "five pairs a row");
#if defined(__SSE2__)
    _mm_storeu_pd(field, _mm_add_pd(_mm_loadu_pd(field), _mm_loadu_pd(weights)));
    _mm_storeu_pd(field + 2, _mm_add_pd(_mm_loadu_pd(field + 2), _mm_loadu_pd(weights + 2)));
    _mm_storeu_pd(field + 4, _mm_add_pd(_mm_loadu_pd(field + 4), _mm_loadu_pd(weights + 4)));
    _mm_storeu_pd(field + 6, _mm_add_pd(_mm_loadu_pd(field + 6), _mm_loadu_pd(weights + 6)));
    _mm_storeu_pd(field + 8, _mm_add_pd(_mm_loadu_pd(field + 8), _mm_loadu_pd(weights + 8)));
#else
    addSpan(field, weights, DeferredRepulsion::kBlock);
#endif
}

} // namespace

DeferredRepulsion::DeferredRepulsion(int side, int reach, int radius, const double* weights, int blocksAcross, const Wrap& wrap)
    : m_side(side), m_reach(reach), m_radius(radius), m_blocksAcross(blocksAcross)
{
    m_field.assign(static_cast<size_t>(m_blocksAcross) * static_cast<size_t>(m_blocksAcross) * kBlock * kBlock, 0.0);
    const int width = 2 * m_radius + 1;
    m_paddedWidth = width + 2 * (kBlock - 1);
    m_padded.assign(static_cast<size_t>(width) * static_cast<size_t>(m_paddedWidth), 0.0);
    for (int ov = -m_reach; ov <= m_reach; ++ov)
        for (int oh = -m_reach; oh <= m_reach; ++oh)
            m_padded[static_cast<size_t>((ov + m_radius) * m_paddedWidth + oh + m_radius + kBlock - 1)] =
                weights[static_cast<size_t>((ov + m_radius) * width + oh + m_radius)];
    build(wrap);
}

// Walks every position a window can reach (the box and reach beyond it) once, noting per block
// which of its cells each shift reaches and per chunk which blocks its positions stand for.
void DeferredRepulsion::build(const Wrap& wrap)
{
    const size_t blocks = static_cast<size_t>(m_blocksAcross) * static_cast<size_t>(m_blocksAcross);
    struct Reach {
        int dv;
        int dh;
        uint16_t rows[kBlock]; // per row of the block the columns reached
    };
    std::vector<std::vector<Reach>> reached(blocks);
    m_chunkOrigin = -((m_reach + kBlock - 1) / kBlock) * kBlock;
    m_chunksAcross = (m_side + m_reach - 1 - m_chunkOrigin) / kBlock + 1;
    std::vector<std::vector<int>> chunkBlocks(static_cast<size_t>(m_chunksAcross) * static_cast<size_t>(m_chunksAcross));
    for (int wv = -m_reach; wv < m_side + m_reach; ++wv)
        for (int wh = -m_reach; wh < m_side + m_reach; ++wh) {
            int v = wv;
            int h = wh;
            wrap(v, h);
            const int block = (v / kBlock) * m_blocksAcross + h / kBlock;
            std::vector<Reach>& shifts = reached[static_cast<size_t>(block)];
            auto it = std::find_if(shifts.begin(), shifts.end(),
                                   [&](const Reach& r) { return r.dv == wv - v && r.dh == wh - h; });
            if (it == shifts.end())
                it = shifts.insert(shifts.end(), Reach{wv - v, wh - h, {}});
            it->rows[v % kBlock] = static_cast<uint16_t>(it->rows[v % kBlock] | (1u << (h % kBlock)));
            std::vector<int>& targets = chunkBlocks[static_cast<size_t>((wv - m_chunkOrigin) / kBlock) * static_cast<size_t>(m_chunksAcross) +
                                                    static_cast<size_t>((wh - m_chunkOrigin) / kBlock)];
            if (std::find(targets.begin(), targets.end(), block) == targets.end())
                targets.push_back(block);
        }
    m_shiftStart.assign(blocks + 1, 0);
    for (size_t b = 0; b < blocks; ++b) {
        std::vector<Reach>& shifts = reached[b];
        std::sort(shifts.begin(), shifts.end(),
                  [](const Reach& x, const Reach& y) { return x.dv != y.dv ? x.dv < y.dv : x.dh < y.dh; });
        m_shiftStart[b] = static_cast<int>(m_shifts.size());
        const int bv = static_cast<int>(b) / m_blocksAcross * kBlock;
        const int bh = static_cast<int>(b) % m_blocksAcross * kBlock;
        for (const Reach& r : shifts) {
            Shift s{r.dv, r.dh, 1 << 30, -(1 << 30), 1 << 30, -(1 << 30), static_cast<int>(m_runs.size()), 0, 0, false};
            for (int row = 0; row < kBlock; ++row)
                for (int c = 0; c < kBlock;) {
                    if ((r.rows[row] & (1u << c)) == 0) {
                        ++c;
                        continue;
                    }
                    int end = c;
                    while (end < kBlock && (r.rows[row] & (1u << end)) != 0)
                        ++end;
                    m_runs.push_back(Run{row, c, end - c});
                    s.rowLow = std::min(s.rowLow, bv + row + r.dv);
                    s.rowHigh = std::max(s.rowHigh, bv + row + r.dv);
                    s.colLow = std::min(s.colLow, bh + c + r.dh);
                    s.colHigh = std::max(s.colHigh, bh + end - 1 + r.dh);
                    c = end;
                }
            s.runCount = static_cast<int>(m_runs.size()) - s.firstRun;
            s.firstRow = s.runCount > 0 ? m_runs[static_cast<size_t>(s.firstRun)].row : 0;
            s.wholeRows = true;
            for (int k = 0; k < s.runCount; ++k) {
                const Run& run = m_runs[static_cast<size_t>(s.firstRun + k)];
                s.wholeRows = s.wholeRows && run.row == s.firstRow + k && run.first == 0 && run.count == kBlock;
            }
            m_shifts.push_back(s);
        }
    }
    m_shiftStart[blocks] = static_cast<int>(m_shifts.size());
    m_chunkStart.assign(chunkBlocks.size() + 1, 0);
    for (size_t c = 0; c < chunkBlocks.size(); ++c) {
        m_chunkStart[c] = static_cast<int>(m_chunkBlocks.size());
        m_chunkBlocks.insert(m_chunkBlocks.end(), chunkBlocks[c].begin(), chunkBlocks[c].end());
    }
    m_chunkStart[chunkBlocks.size()] = static_cast<int>(m_chunkBlocks.size());
    m_waiting.assign(blocks * kMostWaiting, 0);
    m_waitingCount.assign(blocks, 0);
    m_filled.assign(blocks, 0);
    m_seen.assign(blocks, 0);
}

void DeferredRepulsion::addTake(int block, int take)
{
    int& count = m_waitingCount[static_cast<size_t>(block)];
    m_waiting[static_cast<size_t>(block) * kMostWaiting + static_cast<size_t>(count)] = take;
    if (static_cast<size_t>(++count) >= kMostWaiting)
        Settle(block);
}

void DeferredRepulsion::Settle(int block)
{
    int& count = m_waitingCount[static_cast<size_t>(block)];
    if (count == 0)
        return;
    const int* waiting = &m_waiting[static_cast<size_t>(block) * kMostWaiting];
    const int bv = block / m_blocksAcross * kBlock;
    const int bh = block % m_blocksAcross * kBlock;
    const int shiftFirst = m_shiftStart[static_cast<size_t>(block)];
    const int shiftEnd = m_shiftStart[static_cast<size_t>(block) + 1];
    double* field = &m_field[static_cast<size_t>(block) * kBlock * kBlock];
    for (int w = 0; w < count; ++w) {
        const int take = waiting[w];
        const int tv = take / m_side;
        const int th = take % m_side;
        for (int i = shiftFirst; i < shiftEnd; ++i) {
            const Shift& s = m_shifts[static_cast<size_t>(i)];
            if (s.rowHigh < tv - m_reach || s.rowLow > tv + m_reach || s.colHigh < th - m_reach || s.colLow > th + m_reach)
                continue;
            if (s.wholeRows) {
                // Rows firstRow .. firstRow + runCount - 1 whole: the window's rows among them.
                const int top = bv + s.dv - tv;
                const int oh = bh + s.dh - th;
                const int first = std::max(s.firstRow, -m_reach - top);
                const int end = std::min(s.firstRow + s.runCount, m_reach - top + 1);
                for (int row = first; row < end; ++row)
                    addRow(field + row * kBlock,
                           &m_padded[static_cast<size_t>((top + row + m_radius) * m_paddedWidth + oh + m_radius + kBlock - 1)]);
                continue;
            }
            for (int k = s.firstRun; k < s.firstRun + s.runCount; ++k) {
                const Run& run = m_runs[static_cast<size_t>(k)];
                // The window's offsets to the run's first cell; the padded weights are 0 where
                // the run's cells lie beyond the window.
                const int ov = bv + run.row + s.dv - tv;
                const int oh = bh + run.first + s.dh - th;
                if (ov < -m_reach || ov > m_reach || oh > m_reach || oh + run.count - 1 < -m_reach)
                    continue;
                double* values = field + run.row * kBlock + run.first;
                const double* weights =
                    &m_padded[static_cast<size_t>((ov + m_radius) * m_paddedWidth + oh + m_radius + kBlock - 1)];
                if (run.count == kBlock)
                    addRow(values, weights);
                else
                    addSpan(values, weights, run.count);
            }
        }
    }
    count = 0;
}

void DeferredRepulsion::BlockFilled(int block)
{
    m_filled[static_cast<size_t>(block)] = 1;
    m_waitingCount[static_cast<size_t>(block)] = 0;
}
