// The pixel order of CSB data blocks: row r of the stored rectangle visits the tile pixels
// (r, 0), (r, 1), ... (r, width - 1), each wrapped into the tile. The walk steps by lattice
// vectors so that most positions stay inside the tile's box and need no wrapping.
#pragma once

#include <Dottavel/Ssb.h>

#include <cstdint>

class CsbRowWalk {
public:
    CsbRowWalk(const Ssb& tile, int row) : m_tile(tile), m_A(tile.getA()), m_B(tile.getB()), m_v(row), m_h(0) {}

    // The current position wrapped into the tile.
    void Position(int& v, int& h) const
    {
        v = m_v;
        h = m_h;
        m_tile.Normalise_fast(v, h);
    }

    // (v, h + 1) while h < B - 1, else (v + A, 0) below row B, else (v - B, h + 1 - A): each the
    // next column plus a lattice vector.
    void Next()
    {
        if (m_h < m_B - 1) {
            ++m_h;
        } else if (m_v < m_B) {
            m_v += m_A;
            m_h = 0;
        } else {
            m_v -= m_B;
            m_h += 1 - m_A;
        }
    }

private:
    const Ssb& m_tile;
    int m_A;
    int m_B;
    int m_v;
    int m_h;
};

namespace CsbSamples {

inline void Put(unsigned char* p, uint32_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        p[k] = static_cast<unsigned char>((value >> (8 * k)) & 0xFF);
}

inline uint32_t Get(const unsigned char* p, int bytes)
{
    uint32_t value = 0;
    for (int k = 0; k < bytes; ++k)
        value |= uint32_t{p[k]} << (8 * k);
    return value;
}

// The sample width that holds value: 1, 2 or 4 bytes.
inline int WidthFor(uint32_t value)
{
    return value <= 0xFF ? 1 : (value <= 0xFFFF ? 2 : 4);
}

} // namespace CsbSamples
