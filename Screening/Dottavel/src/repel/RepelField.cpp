// RepelField: a tile of repulsion values with its own kernel and seed; the dot order of a
// supercell takes each next dot at the field minimum and adds the kernel there.
#include <Dottavel/RepelField.h>
#include <Dottavel/Random.h>

#include "../tiles/TileMemory.h"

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

void RepelField::AddScaled(int row, int col, double f)
{
    if (m_field == nullptr || m_factors == nullptr || arrp == nullptr)
        return;
    const int side = m_A + m_B;
    for (int i = -m_radius; i <= m_radius; ++i) {
        for (int j = -m_radius; j <= m_radius; ++j) {
            int v = row + i;
            int h = col + j;
            Normalise_fast(v, h);
            m_field[ptrdiff_t{v} * side + h] += Factor(i, j) * f;
        }
    }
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
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v) {
        int first = 0;
        int last = -1;
        ValidBoundaries(v, first, last);
        for (int h = first; h <= last; ++h) {
            const double value = m_field[ptrdiff_t{v} * side + h];
            if (smallest ? value < best : value > best) {
                best = value;
                row = v;
                col = h;
            }
        }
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
