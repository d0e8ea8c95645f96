// CMultithresholdSsb: life cycle of the flip array, editing one pixel's flips, conversions between
// single thresholds and flips, and the reordering and cleaning of the lists.
#include <Dottavel/MultithresholdSsb.h>

#include "../tiles/TileMemory.h"

#include <algorithm>
#include <utility>

CMultithresholdSsb::CMultithresholdSsb(const CQN_ErrorHandler* parent) : Ssb(parent) {}

CMultithresholdSsb::CMultithresholdSsb(int debugLevel) : Ssb(debugLevel) {}

CMultithresholdSsb::~CMultithresholdSsb()
{
    FreeFlips();
}

int CMultithresholdSsb::AllocateFlips()
{
    if (arrf != nullptr)
        return SetError("CMultithresholdSsb::AllocateFlips", -1, "Flips already allocated");
    multithreshold = 1;
    return AllocateFlips(&arrf);
}

int CMultithresholdSsb::AllocateFlips(flippix*** out)
{
    const int side = m_A + m_B;
    flippix** rows = tile_new<flippix*>(static_cast<size_t>(side));
    if (rows == nullptr)
        return SetError("CMultithresholdSsb::AllocateFlips", 13001,
                        "Not enough memory for calculating Quillon effect (tmp_arrf)");
    for (int v = 0; v < side; ++v)
        rows[v] = nullptr;
    for (int v = 0; v < side; ++v) {
        rows[v] = tile_new<flippix>(static_cast<size_t>(side));
        if (rows[v] == nullptr) {
            FreeFlips(m_A, m_B, rows);
            return SetError("CMultithresholdSsb::AllocateFlips", 13001,
                            "Not enough memory for calculating Quillon effect (tmp_arrf[])");
        }
        int first = 0;
        int last = -1;
        ValidBoundaries(v, first, last);
        for (int h = 0; h < side; ++h)
            rows[v][h] = flippix{nullptr, (h >= first && h <= last) ? 0 : -3};
    }
    *out = rows;
    return 0;
}

void CMultithresholdSsb::FreeFlips()
{
    FreeFlips(m_A, m_B, arrf);
    arrf = nullptr;
}

void CMultithresholdSsb::FreeFlips(int A, int B, flippix** array)
{
    if (array == nullptr)
        return;
    const int side = A + B;
    for (int v = 0; v < side; ++v) {
        if (array[v] == nullptr)
            continue;
        for (int h = 0; h < side; ++h)
            delete[] array[v][h].flips; // a list emptied by an edit keeps its storage
        delete[] array[v];
    }
    delete[] array;
}

int CMultithresholdSsb::Alloc4Flips(flippix* cell)
{
    const int n = cell->nflips < 0 ? 0 : cell->nflips;
    if (n % 4 != 0 && cell->flips != nullptr)
        return 0;
    int* grown = tile_new<int>(static_cast<size_t>(n) + 4);
    if (grown == nullptr)
        return SetError("CMultithresholdSsb::Alloc4Flips", -1, "nflips is zero");
    std::copy(cell->flips, cell->flips + (cell->flips ? n : 0), grown);
    delete[] cell->flips;
    cell->flips = grown;
    return 0;
}

int CMultithresholdSsb::UpdateFlips(int row, int column, int level, int val)
{
    flippix& cell = arrf[row][column];
    if (cell.nflips < 0 || (val == 1 && cell.nflips % 2 != 0))
        return SetError("CMultithresholdSsb::UpdateFlips", -1, "pixv %d pixh %d step %d nflips %d\n", row, column,
                        level, cell.nflips);
    if (val == -1 && cell.nflips % 2 == 0)
        return SetError("CMultithresholdSsb::UpdateFlips", -1, "val=-1 and nflips even");
    if (Alloc4Flips(&cell) != 0)
        return AppendError("CMultithresholdSsb::UpdateFlips", 0, "Error in Alloc4Flips()");
    cell.flips[cell.nflips++] = level;
    return 0;
}

int CMultithresholdSsb::SetFlipPixel(int row, int column, int level)
{
    flippix& cell = arrf[row][column];
    if (cell.nflips <= 0 || cell.nflips % 2 == 0)
        return 0;
    const int last = cell.flips[cell.nflips - 1];
    if (last < level)
        return SetError("CMultithresholdSsb::SetFlipPixel", 13009, "New flip lower (Dots are touching?");
    if (last == level) {
        if (--cell.nflips == 0) {
            delete[] cell.flips;
            cell.flips = nullptr;
        }
        return 0;
    }
    UpdateFlips(row, column, level, -1); // a failure stays recorded in the handler
    return 0;
}

int CMultithresholdSsb::PixelsToFlips(int level)
{
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const int t = arrp[v][h].thr;
            if (t >= level && UpdateFlips(v, h, t, 1) != 0)
                return AppendError("CMultithresholdSsb::PixelsToFlips", -1, "Error in UpdateFlips()");
        }
    return 0;
}

int CMultithresholdSsb::ConvertToFlips()
{
    multithreshold = 1;
    flippix** rows = nullptr;
    const int rc = ConvertToFlips(&rows);
    if (rc != 0)
        return rc;
    FreeFlips();
    arrf = rows;
    return 0;
}

int CMultithresholdSsb::ConvertToFlips(flippix*** out)
{
    flippix** rows = nullptr;
    if (AllocateFlips(&rows) != 0)
        return AppendError("CMultithresholdSsb::ConvertToFlips", 13003, "Not enough memory to allocate flips (tmp_arrf)");
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            flippix& cell = rows[v][h];
            const int t = arrp[v][h].thr;
            if (t < 0) {
                cell.nflips = 0;
                continue;
            }
            cell.flips = tile_new<int>(4);
            if (cell.flips == nullptr) {
                FreeFlips(m_A, m_B, rows);
                return SetError("CMultithresholdSsb::ConvertToFlips", 13003,
                                "Not enough memory to allocate flips (tmp_arrf[][])");
            }
            cell.flips[0] = t;
            cell.nflips = 1;
        }
    *out = rows;
    return 0;
}

int CMultithresholdSsb::ConvertToSingleThreshold()
{
    if (arrf == nullptr || arrp == nullptr)
        return 0;
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            pixel& p = arrp[v][h];
            if (p.thr <= 0)
                continue;
            if (arrf[v][h].nflips <= 0)
                return SetError("CMultithresholdSsb::ConvertToSingleThreshold", -1, "Invalid multi-threshold value pixel");
            p.thr = arrf[v][h].flips[0];
        }
    return 0;
}

int CMultithresholdSsb::ConvertPerforatedToSingleThreshold()
{
    if (arrf == nullptr || arrp == nullptr)
        return 0;
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const flippix& cell = arrf[v][h];
            arrp[v][h].thr = cell.nflips > 0 ? std::min(cell.flips[0], maxlevel - 1) : -3;
        }
    return 0;
}

namespace {

int trackMax(const flippix& cell, int maxCount)
{
    return cell.nflips > maxCount ? cell.nflips : maxCount;
}

} // namespace

int CMultithresholdSsb::InvertFlips(int& maxCount)
{
    maxCount = 0;
    if (arrf == nullptr)
        return 0;
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            flippix& cell = arrf[v][h];
            if (cell.nflips > 0) {
                for (int k = 0; k < cell.nflips; ++k)
                    cell.flips[k] = maxlevel - cell.flips[k] - 1;
                maxCount = trackMax(cell, maxCount);
            } else if (cell.nflips == 0 && arrp[v][h].thr >= 0 && UpdateFlips(v, h, 0, 1) != 0) {
                return AppendError("CMultithresholdSsb::InvertFlips", 0, "Error in UpdateFlips()");
            }
        }
    return 0;
}

int CMultithresholdSsb::ReverseFlips(int& maxCount)
{
    maxCount = 0;
    if (arrf == nullptr)
        return 0;
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            flippix& cell = arrf[v][h];
            if (cell.nflips > 0) {
                if (cell.nflips % 2 == 0 && cell.flips[cell.nflips - 1] != 0 && UpdateFlips(v, h, 0, 1) != 0)
                    return AppendError("CMultithresholdSsb::ReverseFlips", 0, "Error in UpdateFlips()");
                std::reverse(cell.flips, cell.flips + cell.nflips);
                maxCount = trackMax(cell, maxCount);
            } else if (cell.nflips == 0 && arrp[v][h].thr >= 0 && UpdateFlips(v, h, 0, 1) != 0) {
                return AppendError("CMultithresholdSsb::ReverseFlips", 0, "Error in UpdateFlips()");
            }
        }
    return 0;
}

int CMultithresholdSsb::SortAndOptimiseFlips(int& maxCount)
{
    maxCount = 0;
    if (arrf == nullptr)
        return 0;
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            flippix& cell = arrf[v][h];
            if (cell.nflips == 0) {
                if (arrp[v][h].thr >= 0 && UpdateFlips(v, h, 0, 1) != 0)
                    return AppendError("CMultithresholdSsb::SortAndOptimiseFlips", 0, "Error in UpdateFlips()");
                continue;
            }
            if (cell.nflips < 0)
                continue;
            if (cell.nflips % 2 == 0 && cell.flips[cell.nflips - 1] != 0 && UpdateFlips(v, h, 0, 1) != 0)
                return AppendError("CMultithresholdSsb::SortAndOptimiseFlips", 0, "Error in UpdateFlips()");
            // Adjacent passes: a descending pair is swapped, of an equal pair one is dropped.
            bool changed = true;
            while (changed) {
                changed = false;
                int k = 0;
                while (k + 1 < cell.nflips) {
                    int* f = cell.flips;
                    if (f[k] > f[k + 1]) {
                        std::swap(f[k], f[k + 1]);
                        changed = true;
                        ++k;
                    } else if (f[k] == f[k + 1]) {
                        std::copy(f + k + 2, f + cell.nflips, f + k + 1);
                        --cell.nflips;
                        changed = true;
                    } else {
                        ++k;
                    }
                }
            }
            maxCount = trackMax(cell, maxCount);
        }
    return 0;
}

int CMultithresholdSsb::OptimizeFlips()
{
    if (multithreshold != 1 || arrf == nullptr)
        return 0;
    int removed = 0;
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            flippix& cell = arrf[v][h];
            if (cell.nflips <= 1)
                continue;
            int* f = cell.flips;
            for (int k = 0; k + 1 < cell.nflips; ++k) {
                if (f[k] != f[k + 1])
                    continue;
                std::copy(f + k + 2, f + cell.nflips, f + k);
                cell.nflips -= 2;
                ++removed;
            }
            if (cell.nflips == 0) {
                f[0] = maxlevel; // the storage of four entries is still there
                cell.nflips = 1;
            }
        }
    ShowInfo(2, "OptimizeFlips: %d identical flips detected\n", removed);
    return 0;
}
