// CMultithresholdSsb: the transforms, duplication and maxlevel change that carry each pixel's
// flip record along with its threshold. The Ssb part moves the thresholds; the flip records then
// follow to the same targets.
#include <Dottavel/MultithresholdSsb.h>
#include <Dottavel/ThresholdScaler.h>

#include "../tiles/TileMemory.h"

#include <cstdint>
#include <cstdio>

namespace {

int thresholdParity(int side, bool exactCentre)
{
    return (exactCentre || side % 2 != 0) ? 0 : 1;
}

} // namespace

template <class Target>
int CMultithresholdSsb::MoveFlips(const char* where, flippix** old, int oldA, int oldB, Target target)
{
    flippix** fresh = nullptr;
    if (AllocateFlips(&fresh) != 0)
        return AppendError(where, -1, "Not enough memory to allocate flips");
    const int side = oldA + oldB;
    const ScreenSquare oldSquare(oldA, oldB);
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            flippix& cell = old[v][h];
            // ConvertToFlips leaves outside cells at count 0: the old square decides.
            if (!oldSquare.Valid(v, h))
                continue;
            int tv = v;
            int th = h;
            target(tv, th);
            Normalise_fast(tv, th);
            flippix& dst = fresh[tv][th];
            delete[] dst.flips; // a wrapped target hit twice keeps the last record
            dst = cell;
            cell = flippix{nullptr, -3};
        }
    FreeFlips(oldA, oldB, old);
    arrf = fresh;
    return 0;
}

int CMultithresholdSsb::Rotate(int turns, int centreV, int centreH, bool exactCentre)
{
    if (arrf == nullptr) {
        if (Ssb::Rotate(turns, centreV, centreH, exactCentre) != 0)
            return AppendError("CMultithresholdSsb::Rotate", 0, "Error in Ssb::Rotate()");
        return 0;
    }
    if (status < kStatusAllocated)
        return SetError("CMultithresholdSsb::Rotate", 115, "Ssb in wrong status");
    if (turns == 0)
        return 0;
    if (turns > 3 || turns < 0)
        return SetError("CMultithresholdSsb::Rotate", 103, "Rot number > 3");
    if (centreV == -1)
        centreV = getRefPointV();
    if (centreH == -1)
        centreH = getRefPointH();
    if (Ssb::Rotate(turns, centreV, centreH, exactCentre) != 0)
        return AppendError("CMultithresholdSsb::Rotate", 0, "Error in Ssb::Rotate()");
    const int e = thresholdParity(m_A + m_B, exactCentre);
    return MoveFlips("CMultithresholdSsb::Rotate", arrf, m_A, m_B, [&](int& v, int& h) {
        const int dv = v - centreV;
        const int dh = h - centreH;
        if (turns == 1) {
            v = centreV + dh;
            h = centreH - dv - e;
        } else if (turns == 2) {
            v = centreV - dv - e;
            h = centreH - dh - e;
        } else {
            v = centreV - dh - e;
            h = centreH + dv;
        }
    });
}

int CMultithresholdSsb::SwapVer(int centreV, bool exactCentre)
{
    if (arrf == nullptr) {
        if (Ssb::SwapVer(centreV, exactCentre) != 0)
            return AppendError("CMultithresholdSsb::SwapVer", 0, "Error in Ssb::SwapVer()");
        return 0;
    }
    if (status < kStatusAllocated)
        return SetError("CMultithresholdSsb::SwapVer", 115, "Ssb in wrong status");
    if (centreV == -1)
        centreV = getRefPointV();
    const int oldA = m_A, oldB = m_B;
    if (Ssb::SwapVer(centreV, exactCentre) != 0)
        return AppendError("CMultithresholdSsb::SwapVer", 0, "Error in Ssb::SwapVer()");
    const int e = thresholdParity(oldA + oldB, exactCentre);
    return MoveFlips("CMultithresholdSsb::SwapVer", arrf, oldA, oldB,
                     [&](int& v, int&) { v = 2 * centreV - v - e; });
}

int CMultithresholdSsb::SwapHor(int centreH, bool exactCentre)
{
    if (arrf == nullptr) {
        if (Ssb::SwapHor(centreH, exactCentre) != 0)
            return AppendError("CMultithresholdSsb::SwapHor", 0, "Error in Ssb::SwapHor()");
        return 0;
    }
    if (status < kStatusAllocated)
        return SetError("CMultithresholdSsb::SwapHor", 115, "Ssb in wrong status");
    if (centreH == -1)
        centreH = getRefPointH();
    const int oldA = m_A, oldB = m_B;
    if (Ssb::SwapHor(centreH, exactCentre) != 0)
        return AppendError("CMultithresholdSsb::SwapHor", 0, "Error in Ssb::SwapHor()");
    const int e = thresholdParity(oldA + oldB, exactCentre);
    return MoveFlips("CMultithresholdSsb::SwapHor", arrf, oldA, oldB,
                     [&](int&, int& h) { h = 2 * centreH - h - e; });
}

int CMultithresholdSsb::Shift(int dv, int dh)
{
    if (arrf == nullptr)
        return Ssb::Shift(dv, dh);
    if (status < kStatusAllocated)
        return SetError("CMultithresholdSsb::Shift", 115, "Ssb in wrong status");
    if (Ssb::Shift(dv, dh) != 0)
        return AppendError("CMultithresholdSsb::Shift", 0, "Error in Ssb::Shift()");
    return MoveFlips("CMultithresholdSsb::Shift", arrf, m_A, m_B, [&](int& v, int& h) {
        v += dv;
        h += dh;
    });
}

int CMultithresholdSsb::Duplicate(int factor, int levelFactor)
{
    if (factor <= 1 && levelFactor <= 1)
        return 0;
    const int f = factor < 1 ? 1 : factor;
    const int lf = levelFactor < 1 ? 1 : levelFactor;
    const int oA = m_A, oB = m_B;
    if (Ssb::Duplicate(factor, levelFactor) != 0)
        return AppendError("CMultithresholdSsb::Duplicate", 0, "Error in Ssb::Duplicate()");
    if (multithreshold == 0 || arrf == nullptr)
        return 0;
    flippix** old = arrf;
    arrf = nullptr;
    flippix** fresh = nullptr;
    if (AllocateFlips(&fresh) != 0) {
        FreeFlips(oA, oB, old);
        return AppendError("CMultithresholdSsb::Duplicate", -1, "Not enough memory to allocate flips");
    }
    arrf = fresh;
    const int oside = oA + oB;
    const ScreenSquare oldSquare(oA, oB);
    for (int v = 0; v < oside; ++v)
        for (int h = 0; h < oside; ++h) {
            // ConvertToFlips leaves outside cells at count 0: the old square decides.
            const flippix& src = old[v][h];
            if (!oldSquare.Valid(v, h))
                continue;
            for (int i = 0; i < f; ++i)
                for (int k = 0; k < f; ++k) {
                    int tv = v + (f - 1 - k) * oA + i * oB;
                    int th = h + k * oB + i * oA;
                    Normalise_fast(tv, th);
                    flippix& dst = arrf[tv][th];
                    dst.nflips = 0;
                    for (int n = 0; n < src.nflips; ++n) {
                        if (Alloc4Flips(&dst) != 0) {
                            FreeFlips(oA, oB, old);
                            return AppendError("CMultithresholdSsb::Duplicate", -1,
                                               "Not enough memory to allocate flips");
                        }
                        dst.flips[dst.nflips++] = static_cast<int>(int64_t{src.flips[n]} * lf);
                    }
                }
        }
    FreeFlips(oA, oB, old);
    return 0;
}

int CMultithresholdSsb::SetNewMaxlevel(int newMaxlevel, int random)
{
    if (newMaxlevel == maxlevel)
        return 0;
    const int oldMaxlevel = maxlevel;
    if (Ssb::SetNewMaxlevel(newMaxlevel, random) != 0)
        return AppendError("CMultithresholdSsb::SetNewMaxlevel", 0, "Error in Ssb::SetNewMaxlevel()");
    if (multithreshold == 0 || arrf == nullptr)
        return 0;
    CThresholdScaler scaler(oldMaxlevel, newMaxlevel, random);
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            flippix& cell = arrf[v][h];
            for (int k = 0; k < cell.nflips; ++k)
                cell.flips[k] = scaler.ScaleWithLimits(cell.flips[k]);
        }
    return 0;
}
