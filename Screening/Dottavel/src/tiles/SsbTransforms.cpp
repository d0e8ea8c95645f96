// Ssb: rotation, mirroring, shifting and duplication of the threshold tile. Only the thresholds
// move; a temporary copy of the box's thresholds carries them.
#include <Dottavel/Ssb.h>

#include "TileMemory.h"

#include <cstdio>
#include <utility>

namespace {

// The parity correction: an even box mirrors about the line between its two middle rows.
int tileParity(int side, bool exactCentre)
{
    return (exactCentre || side % 2 != 0) ? 0 : 1;
}

} // namespace

int Ssb::Rotate(int turns, int centreV, int centreH, bool exactCentre)
{
    if (status < kStatusAllocated)
        return SetError("Ssb::Rotate", 115, "Ssb in wrong status");
    if (GetDebugLevel() >= 4)
        std::printf("a %d getB() %d \n", m_A, m_B);
    if (turns == 0)
        return 0;
    if (turns > 3 || turns < 0)
        return SetError("Ssb::Rotate", 103, "Rot number > 3");
    if (centreV == -1)
        centreV = getRefPointV();
    if (centreH == -1)
        centreH = getRefPointH();
    if (arrp == nullptr)
        return AppendError("Ssb::Rotate", -1, "Cannot rotate Ssb with arrp = NULL \n", false);
    const int side = m_A + m_B;
    int* tmp = tile_new<int>(static_cast<size_t>(side) * side);
    if (tmp == nullptr)
        return AppendError("Ssb::Rotate", -1, "Not enough memory (tmp)", false);
    for (int i = 0; i < side * side; ++i)
        tmp[i] = -1;
    const int e = tileParity(side, exactCentre);
    for (int v = 0; v < side; ++v) {
        for (int h = 0; h < side; ++h) {
            if (arrp[v][h].thr == -3)
                continue;
            const int dv = v - centreV;
            const int dh = h - centreH;
            int tv = 0;
            int th = 0;
            if (turns == 1) {
                tv = centreV + dh;
                th = centreH - dv - e;
            } else if (turns == 2) {
                tv = centreV - dv - e;
                th = centreH - dh - e;
            } else {
                tv = centreV - dh - e;
                th = centreH + dv;
            }
            Normalise_fast(tv, th);
            tmp[tv * side + th] = arrp[v][h].thr;
        }
    }
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (arrp[v][h].thr != -3)
                arrp[v][h].thr = tmp[v * side + h];
    delete[] tmp;
    return GetErrorNr();
}

int Ssb::SwapVer(int centreV, bool exactCentre)
{
    if (status >= kStatusAllocated && centreV == -1)
        centreV = getRefPointV();
    return Mirror("Ssb::SwapVer", true, centreV, exactCentre);
}

int Ssb::SwapHor(int centreH, bool exactCentre)
{
    if (status >= kStatusAllocated && centreH == -1)
        centreH = getRefPointH();
    return Mirror("Ssb::SwapHor", false, centreH, exactCentre);
}

int Ssb::Mirror(const char* where, bool rows, int centre, bool exactCentre)
{
    if (status < kStatusAllocated)
        return SetError(where, 115, "Ssb in wrong status");
    const int side = m_A + m_B;
    int* old = tile_new<int>(static_cast<size_t>(side) * side);
    if (old == nullptr)
        return SetError(where, 105, "Not enough memory (tmp)");
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            old[v * side + h] = arrp[v][h].thr;
    const bool rebuild = m_A != 0 && m_B != 0;
    // The new matrix exists before the old one goes: a failure leaves the tile as it was.
    pixel** fresh = nullptr;
    if (rebuild) {
        fresh = NewMatrix(side);
        if (fresh == nullptr) {
            delete[] old;
            SetError(where, 105, "Not enough memory (tmp[])");
            return AppendError(where, 0, "Error in Allocate()");
        }
    }
    if (m_M != 0)
        swapMN();
    if (rebuild) {
        status = kStatusReleased;
        DeAllocate(m_A, m_B, arrp);
        swapAB();
        arrp = fresh;
        status = kStatusAllocated;
    }
    calculateShifts();
    CalcTileGeometryParams();
    if (rebuild) {
        MarkSupercell(arrp);
        status = kStatusInitialised;
    }
    const int e = tileParity(side, exactCentre);
    for (int v = 0; v < side; ++v) {
        for (int h = 0; h < side; ++h) {
            const int t = old[v * side + h];
            if (t == -3)
                continue;
            int tv = rows ? 2 * centre - v - e : v;
            int th = rows ? h : 2 * centre - h - e;
            Normalise_fast(tv, th);
            arrp[tv][th].thr = t;
        }
    }
    delete[] old;
    return 0;
}

int Ssb::Shift(int dv, int dh)
{
    if (status < kStatusAllocated)
        return SetError("Ssb::Shift", 115, "Ssb in wrong status");
    const int side = m_A + m_B;
    int* tmp = tile_new<int>(static_cast<size_t>(side) * side);
    if (tmp == nullptr)
        return SetError("Ssb::Shift", 106, "Not enough memory (tmp)");
    for (int i = 0; i < side * side; ++i)
        tmp[i] = -1;
    for (int v = 0; v < side; ++v) {
        for (int h = 0; h < side; ++h) {
            if (arrp[v][h].thr == -3)
                continue;
            int tv = v + dv;
            int th = h + dh;
            Normalise_fast(tv, th);
            tmp[tv * side + th] = arrp[v][h].thr;
        }
    }
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (arrp[v][h].thr != -3)
                arrp[v][h].thr = tmp[v * side + h];
    delete[] tmp;
    return 0;
}

int Ssb::ShiftHalfdia()
{
    return Shift(static_cast<int>(halfdia_v * 0.5 + 0.5), static_cast<int>(halfdia_h * 0.5 + 0.5));
}

int Ssb::RotateCenter(int turns)
{
    const int c = (m_A + m_B) / 2;
    return Rotate(turns, c, c, false);
}

int Ssb::SwapVerCenter()
{
    return SwapVer((m_A + m_B) / 2, false);
}

int Ssb::SwapHorCenter()
{
    return SwapHor((m_A + m_B) / 2, false);
}

Ssb::TransformDetails Ssb::DetermineTransformations(int turns, int reversed, int shift) const
{
    TransformDetails d{};
    const int r = turns % 4;
    d.turn90 = r == 1 || r == 3 || r == -1 || r == -3;
    d.mirrorColumns = r == 2 || r == 3 || r == -2 || r == -3;
    d.mirrorRows = reversed != 0 ? !d.mirrorColumns : d.mirrorColumns;
    const VHCoord s = getShift(shift != 0, d.turn90, d.mirrorRows, d.mirrorColumns);
    d.shiftV = s.V;
    d.shiftH = s.H;
    return d;
}

int Ssb::Transform(int turns, int reversed, int shift)
{
    const TransformDetails d = DetermineTransformations(turns, reversed, shift);
    const int c = (m_A + m_B) / 2;
    if (d.turn90 && Rotate(1, c, c, false) != 0)
        return AppendError("Ssb::Transform", 0, "Error in Rotate()");
    if (d.mirrorColumns && SwapHor(c, false) != 0)
        return AppendError("Ssb::Transform", 0, "Error in SwapHor()");
    if (d.mirrorRows && SwapVer(c, false) != 0)
        return AppendError("Ssb::Transform", 0, "Error in SwapVer()");
    if ((d.shiftV != 0 || d.shiftH != 0) && Shift(-d.shiftV, -d.shiftH) != 0)
        return AppendError("Ssb::Transform", 0, "Error in Shift()");
    return 0;
}

void Ssb::GetRotateAndReverseFlag(int reversed, int swapped, int* turns, int* reverse)
{
    if (turns != nullptr)
        *turns = reversed != swapped ? 1 : 0;
    if (reverse != nullptr)
        *reverse = reversed > 0 ? 1 : 0;
}

int Ssb::FullTransform(int jobRotate, int jobMirror, int reversed, int swapped, int shift)
{
    ShowInfo(1, "Tile transform jobrot %d, jobmir %d, rev %d, swap %d, shift %d\n", jobRotate, jobMirror, reversed,
             swapped, shift);
    int turns = 0;
    int reverse = 0;
    GetRotateAndReverseFlag(reversed, swapped, &turns, &reverse);
    if (jobRotate != 0)
        turns = (turns + 1) % 4;
    if (jobMirror != 0)
        reverse = reverse ? 0 : 1;
    if (Transform(turns, reverse, shift) != 0)
        return AppendError("Ssb::FullTransform", 0, "Error in Transform() Screen");
    return 0;
}

int Ssb::Duplicate(int factor, int levelFactor)
{
    if (factor <= 1 && levelFactor <= 1)
        return 0;
    if (factor < 1)
        factor = 1;
    if (levelFactor < 1)
        levelFactor = 1;
    pixel** old = arrp;
    const int oA = m_A, oB = m_B, oM = m_M, oN = m_N, oLevels = nlevels, oStatus = status, oMax = maxlevel;
    arrp = nullptr;
    status = kStatusReleased;
    int64_t newMax = int64_t{maxlevel} * levelFactor;
    if (newMax > kMaxMaxlevel)
        newMax = kMaxMaxlevel;
    if (Init(factor * oA, factor * oB, factor * oM, factor * oN, static_cast<int>(newMax), 1) != 0) {
        DeAllocate(m_A, m_B, arrp);
        arrp = old;
        setABMN(oA, oB, oM, oN);
        nlevels = oLevels;
        CalcTileGeometryParams();
        setMaxlevel(oMax);
        status = oStatus;
        return AppendError("Ssb::Duplicate", 0, "Error in Init()");
    }
    const int oside = oA + oB;
    for (int v = 0; v < oside; ++v) {
        for (int h = 0; h < oside; ++h) {
            const pixel& src = old[v][h];
            if (src.thr == -3)
                continue;
            for (int i = 0; i < factor; ++i) {
                for (int j = 0; j < factor; ++j) {
                    int tv = v + oB * i + (factor - 1 - j) * oA;
                    int th = h + oA * i + oB * j;
                    Normalise_fast(tv, th);
                    pixel& dst = arrp[tv][th];
                    dst.thr = static_cast<int>(int64_t{src.thr} * levelFactor);
                    dst.clus = src.clus;
                    dst.height = src.height;
                    dst.secondary = src.secondary;
                }
            }
        }
    }
    DeAllocate(oA, oB, old);
    if (oStatus > status)
        status = oStatus;
    return 0;
}

int Ssb::Duplicate(int factor, Ssb& target)
{
    if (factor < 1)
        factor = 1;
    if (target.Init(factor * m_A, factor * m_B, factor * m_M, factor * m_N, maxlevel, 1) != 0)
        return SetError("Ssb::Duplicate", target, 0);
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v) {
        for (int h = 0; h < side; ++h) {
            const pixel& src = arrp[v][h];
            if (src.thr <= -3)
                continue;
            for (int i = 0; i < factor; ++i) {
                for (int j = 0; j < factor; ++j) {
                    int tv = v + m_B * i + (factor - 1 - j) * m_A;
                    int th = h + m_A * i + m_B * j;
                    target.Normalise_fast(tv, th);
                    pixel& dst = target.arrp[tv][th];
                    dst.thr = src.thr;
                    dst.clus = src.clus;
                    dst.height = src.height;
                    dst.secondary = src.secondary;
                }
            }
        }
    }
    if (status > target.status)
        target.status = status;
    return 0;
}
