// Ssb: the tile's random sequence and the growth order of the dots of a supercell.
#include <Dottavel/Random.h>
#include <Dottavel/RepelField.h>
#include <Dottavel/Ssb.h>

#include "LatticeWalk.h"
#include "TileMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

double Ssb::rnd_glob()
{
    return rnd(&seed);
}

double Ssb::rnd_glob(int newSeed)
{
    seed = newSeed;
    return rnd(&seed);
}

int Ssb::CreateSequence(int newSeed)
{
    SetGlobalSeed(-std::abs(newSeed));
    FreeSequence();
    const int mn = m_M + m_N;
    const size_t entries = static_cast<size_t>(mn > 0 ? mn : 0) * (mn > 0 ? mn : 0);
    sequence = tile_new<int>(entries);
    if (sequence == nullptr)
        return SetError("Ssb::CreateSequence", -1, "Could not allocate memory for sequence");
    int* work = tile_new<int>(entries);
    if (work == nullptr) {
        FreeSequence();
        return SetError("Ssb::CreateSequence", -1, "Could not allocate memory for sequence2");
    }
    std::fill(sequence, sequence + entries, -1);
    std::fill(work, work + entries, -1);
    const int64_t D = int64_t{m_M} * m_M + int64_t{m_N} * m_N;
    if (D == 1) {
        sequence[0] = 0;
    } else if (D == 2) {
        sequence[1] = 0;
        sequence[3] = 1;
    } else if (D >= 3) {
        const int radius = std::min(static_cast<int>(std::sqrt(static_cast<double>(D)) / 2), 20);
        RepelField field(m_N, m_M, GetDebugLevel(), 1, radius, GetGlobalSeed(), 0.0001);
        if (field.error() != 0 || field.InError()) {
            char text[128];
            field.GetError(text);
            delete[] work;
            if (field.InError())
                return SetError("Ssb::CreateSequence", field, 0);
            return SetError("Ssb::CreateSequence", field.error(), "%s", text);
        }
        for (int64_t k = 0; k < D; ++k) {
            int p = 0;
            int q = 0;
            field.GetMinimum(p, q);
            work[p * mn + q] = static_cast<int>(k);
            field.Repel(p, q, 1.0);
        }
        for (int i = 0; i < mn; ++i) {
            for (int j = -m_M; j < m_N; ++j) {
                const LatticeWalkDot dot = latticeWalkDot(m_M, m_N, i, j);
                if (!dot.inside)
                    continue;
                int p = dot.i;
                int q = dot.j;
                field.Normalise_fast(p, q);
                sequence[i * mn + m_M + j] = work[p * mn + q];
            }
        }
    }
    delete[] work;
    return GetErrorNr();
}
