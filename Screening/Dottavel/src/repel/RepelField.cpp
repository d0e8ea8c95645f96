// RepelField: a tile of repulsion values with its own kernel and seed; the dot order of a
// supercell takes each next dot at the field minimum and adds the kernel there.
#include <Dottavel/RepelField.h>
#include <Dottavel/Random.h>

#include "../tiles/InsideRuns.h"
#include "../tiles/TileMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

RepelField::RepelField(int a, int b, int debug, int type, int radius, int seed, double amplitude)
    : Ssb(debug), m_type(type), m_amplitude(amplitude), m_seed(seed), m_debug(debug)
{
    const int initialised = b != 0 ? Init(a, b, 0, 1, 255, 1) : Init(0, a, 0, 1, 255, 1);
    const size_t side = static_cast<size_t>(m_A) + m_B;
    m_field = initialised == 0 ? tile_new<double>(side * side) : nullptr;
    if (m_field == nullptr) {
        m_error = 101;
        return;
    }
    for (size_t i = 0; i < side * side; ++i)
        m_field[i] = m_amplitude * ::rnd(&m_seed);
    InitBlocks();
    InitFactors(radius, type);
    if (m_debug >= 6)
        std::printf("Repelling field initialised\n");
}

RepelField::~RepelField()
{
    delete[] m_field;
    m_field = nullptr;
    FreeFactors();
}

void RepelField::InitFactors(int radius, int type)
{
    FreeFactors();
    m_type = type;
    if (radius <= 0) {
        std::printf("size 0 \n");
        return;
    }
    if (type != 1 && type != 2) {
        std::printf("type not supported\n");
        m_error = 103;
        return;
    }
    // A kernel wider than the tile would only add its weights again at wrapped positions.
    const int width = radius <= m_A + m_B ? 2 * radius + 1 : 0;
    m_factors = width > 0 ? tile_new<double>(static_cast<size_t>(width) * width) : nullptr;
    if (m_factors == nullptr) {
        m_error = 102;
        return;
    }
    m_radius = radius;
    const double rr = double(radius) * radius;
    for (int i = -radius; i <= radius; ++i) {
        for (int j = -radius; j <= radius; ++j) {
            const double d2 = double(i) * i + double(j) * j;
            double w = 0;
            if (type == 2 && d2 > rr)
                w = 0;
            else if (i == 0 && j == 0)
                w = type == 1 ? 1e10 : 2000.0;
            else {
                const int ai = std::abs(i);
                const int aj = std::abs(j);
                w = 1000.0 / d2;
                if (ai == 0 || aj == 0)
                    w *= 1.03;
                if (ai == aj)
                    w *= 1.02;
                if (ai == 2 * aj)
                    w *= 1.01;
                if (aj == 2 * ai)
                    w *= 1.01;
            }
            m_factors[ptrdiff_t{i + radius} * width + (j + radius)] = w;
        }
    }
}

void RepelField::FreeFactors()
{
    if (m_radius != 0)
        delete[] m_factors;
    m_factors = nullptr;
    m_radius = 0;
}

void RepelField::InitBlocks()
{
    const int side = m_A + m_B;
    m_rowFirst.assign(static_cast<size_t>(side), 0);
    m_rowLast.assign(static_cast<size_t>(side), -1);
    for (int v = 0; v < side; ++v)
        ValidBoundaries(v, m_rowFirst[static_cast<size_t>(v)], m_rowLast[static_cast<size_t>(v)]);
    FirstInsideRuns(*this, m_markedFrom, m_markedTo);
    m_blocksAcross = (side + kBlockSide - 1) / kBlockSide;
    const size_t blocks = static_cast<size_t>(m_blocksAcross) * static_cast<size_t>(m_blocksAcross);
    m_blocks.assign(blocks, BlockExtremes{});
    m_blockDirty.assign(blocks, 1);
}

void RepelField::AddScaled(int row, int col, double f)
{
    if (m_field == nullptr || m_factors == nullptr || arrp == nullptr)
        return;
    const int side = m_A + m_B;
    const int width = 2 * m_radius + 1;
    const int left = col - m_radius;
    const int right = col + m_radius;
    for (int i = -m_radius; i <= m_radius; ++i) {
        const int r = row + i;
        if (WithinInsideRun(m_markedFrom, m_markedTo, r, left, right)) {
            // The kernel row lies on marked pixels of one row: no position needs wrapping.
            double* values = m_field + ptrdiff_t{r} * side + left;
            const double* weights = m_factors + ptrdiff_t{i + m_radius} * width;
            for (int j = 0; j < width; ++j)
                values[j] += weights[j] * f;
            unsigned char* dirty = &m_blockDirty[static_cast<size_t>((r / kBlockSide) * m_blocksAcross)];
            for (int b = left / kBlockSide; b <= right / kBlockSide; ++b)
                dirty[b] = 1;
            continue;
        }
        for (int j = -m_radius; j <= m_radius; ++j) {
            int v = row + i;
            int h = col + j;
            Normalise_fast(v, h);
            m_field[ptrdiff_t{v} * side + h] += Factor(i, j) * f;
            m_blockDirty[static_cast<size_t>((v / kBlockSide) * m_blocksAcross + h / kBlockSide)] = 1;
        }
    }
}

// The block's extremes over its inside pixels, row by row, the first of equal values winning as
// in a scan of the whole tile.
void RepelField::RefreshBlock(int block) const
{
    const int side = m_A + m_B;
    const int top = block / m_blocksAcross * kBlockSide;
    const int left = block % m_blocksAcross * kBlockSide;
    BlockExtremes e;
    for (int v = top; v < std::min(top + kBlockSide, side); ++v) {
        const int first = std::max(left, m_rowFirst[static_cast<size_t>(v)]);
        const int last = std::min(left + kBlockSide - 1, m_rowLast[static_cast<size_t>(v)]);
        const double* values = m_field + ptrdiff_t{v} * side;
        for (int h = first; h <= last; ++h) {
            const double value = values[h];
            if (value < e.low) {
                e.low = value;
                e.lowAt = v * side + h;
            }
            if (value > e.high) {
                e.high = value;
                e.highAt = v * side + h;
            }
        }
    }
    m_blocks[static_cast<size_t>(block)] = e;
    m_blockDirty[static_cast<size_t>(block)] = 0;
}

void RepelField::Repel(int row, int col, double f)
{
    AddScaled(row, col, f);
}

void RepelField::DeRepel(int row, int col, double f)
{
    AddScaled(row, col, -f);
}

double RepelField::GetMinimum(int& row, int& col) const
{
    return Extreme(true, row, col);
}

double RepelField::GetMaximum(int& row, int& col) const
{
    return Extreme(false, row, col);
}

double RepelField::Extreme(bool smallest, int& row, int& col) const
{
    double best = smallest ? 1e30 : -1e30;
    if (m_field == nullptr)
        return best;
    // The first pixel in row order holding the extreme: of equal block extremes the one that
    // stands first.
    int at = -1;
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        if (m_blockDirty[b] != 0)
            RefreshBlock(static_cast<int>(b));
        const BlockExtremes& e = m_blocks[b];
        const double value = smallest ? e.low : e.high;
        const int place = smallest ? e.lowAt : e.highAt;
        if (place < 0)
            continue;
        if ((smallest ? value < best : value > best) || (value == best && at >= 0 && place < at)) {
            best = value;
            at = place;
        }
    }
    if (at >= 0) {
        const int side = m_A + m_B;
        row = at / side;
        col = at % side;
    }
    return best;
}

int RepelField::GetError(char* text) const
{
    const char* message = "undefined error in RepelField";
    if (m_error == 0)
        message = "RepelField has no errors";
    else if (m_error == 101)
        message = "not enough memory for construction of RepelField";
    else if (m_error == 102)
        message = "not enough memory for construction of factors of RepelField";
    if (text != nullptr)
        std::strcpy(text, message);
    return m_error;
}

double RepelField::rnd()
{
    return ::rnd(&m_seed);
}
