// The repulsion field of the random cluster-growth fill. Every taken cell adds the filter's
// weights to the cells its window reaches, the tile wrapping round. Those additions wait, per
// block of kBlock x kBlock cells, until the block's field is next read, and are then made take
// after take: every cell gets the same additions in the same order as when they are made at
// once, so the same sums, while the block stays in cache (made at once, a take fetches some
// fifty rows of the field from memory).
#pragma once

#include "PackedValues.h"

#include <Dottavel/Dottavel_export.h>

#include <cstddef>
#include <functional>
#include <vector>

class DOTTAVEL_EXPORT DeferredRepulsion {
public:
    static constexpr int kBlock = 10;
    // Maps a box position, up to the reach beyond the box on every side, to the tile cell it
    // stands for (a position inside the box and the tile stays).
    using Wrap = std::function<void(int& v, int& h)>;

    // side: the box of the tile; the window reaches reach cells each way; weights: the filter of
    // (2 radius + 1)^2 values, row by row. The field lies block by block, each block's cells row
    // by row, blocksAcross blocks to a row of blocks.
    DeferredRepulsion(int side, int reach, int radius, const double* weights, int blocksAcross, const Wrap& wrap);

    // The cell (v, h) was taken: it repels the cells within its window. Calls changed(block) for
    // every block the window may reach that still has a free cell.
    template <typename Changed>
    void Add(int v, int h, Changed&& changed);
    // Makes the block's waiting additions.
    void Settle(int block);
    // The block has no free cell left: its field is not read again.
    void BlockFilled(int block);
    // The field of a settled block, its cells row by row.
    const double* Field(int block) const { return &m_field[static_cast<size_t>(block) * kBlock * kBlock]; }

private:
    // Cells row, first .. first + count - 1 of a block (block coordinates) that windows reach
    // through one shift.
    struct Run {
        int row;
        int first;
        int count;
    };
    // The cells of a block that a window position reaches as cell + (dv, dh) with the box
    // positions they cover; a block's shifts go in row order of the shift, the order in which a
    // window that reaches a cell twice adds to it.
    struct Shift {
        int dv;
        int dh;
        int rowLow, rowHigh, colLow, colHigh;
        int firstRun;
        int runCount;
        // The runs are the whole rows firstRow .. firstRow + runCount - 1.
        int firstRow;
        bool wholeRows;
    };
    // Waiting takes beyond this many are added at once, which bounds the memory they keep.
    static constexpr size_t kMostWaiting = 256;

    void build(const Wrap& wrap);
    void addTake(int block, int take);

    int m_side;
    int m_reach;
    int m_radius;
    int m_blocksAcross;
    PackedValues m_field;
    std::vector<int> m_shiftStart; // per block its first shift; one more at the end
    std::vector<Shift> m_shifts;
    std::vector<Run> m_runs;
    // The filter within the reach, widened by kBlock - 1 zeros on both sides, so that a run of
    // cells partly beyond the window takes its weights in one piece (adding 0 leaves a field as
    // it is: fields are sums of positive weights, never -0).
    int m_paddedWidth = 0;
    std::vector<double> m_padded;
    // The box and its margin in chunks of kBlock x kBlock positions from m_chunkOrigin on both
    // axes, and per chunk the blocks its positions stand for.
    int m_chunkOrigin = 0;
    int m_chunksAcross = 0;
    std::vector<int> m_chunkStart;
    std::vector<int> m_chunkBlocks;
    // Per block the takes (tile index) not yet added: block b's lie at b * kMostWaiting and on,
    // their number in m_waitingCount, so that queuing a take writes where the count says without
    // first fetching where a list of the block's own lies.
    std::vector<int> m_waiting;
    std::vector<int> m_waitingCount;
    std::vector<unsigned char> m_filled;
    std::vector<unsigned> m_seen; // per block the serial of the last take that queued on it
    unsigned m_serial = 0;
};

template <typename Changed>
void DeferredRepulsion::Add(int v, int h, Changed&& changed)
{
    ++m_serial;
    const int rowFirst = (v - m_reach - m_chunkOrigin) / kBlock;
    const int rowLast = (v + m_reach - m_chunkOrigin) / kBlock;
    const int colFirst = (h - m_reach - m_chunkOrigin) / kBlock;
    const int colLast = (h + m_reach - m_chunkOrigin) / kBlock;
    const int take = v * m_side + h;
    for (int r = rowFirst; r <= rowLast; ++r)
        for (int c = colFirst; c <= colLast; ++c) {
            const size_t chunk = static_cast<size_t>(r) * static_cast<size_t>(m_chunksAcross) + static_cast<size_t>(c);
            for (int i = m_chunkStart[chunk]; i < m_chunkStart[chunk + 1]; ++i) {
                const int block = m_chunkBlocks[static_cast<size_t>(i)];
                unsigned& seen = m_seen[static_cast<size_t>(block)];
                if (seen == m_serial || m_filled[static_cast<size_t>(block)] != 0)
                    continue;
                seen = m_serial;
                addTake(block, take);
                changed(block);
            }
        }
}
