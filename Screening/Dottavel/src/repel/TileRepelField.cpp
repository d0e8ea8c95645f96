// TileRepelField: the repel field kept beside a tile during a stochastic placement.
#include <Dottavel/TileRepelField.h>

#include "../tiles/TileMemory.h"

#include <cmath>
#include <cstdio>

TileRepelField::~TileRepelField()
{
    FreeRepel();
}

int TileRepelField::InitRepel()
{
    FreeRepel();
    const int side = m_tile.getA() + m_tile.getB();
    if (m_tile.Pixel(0, 0) == nullptr && side > 0)
        return m_tile.SetError("Vindral::InitRepel", 115, "Ssb in wrong status");
    m_rows = tile_new<double*>(static_cast<size_t>(side));
    if (m_rows == nullptr)
        return m_tile.SetError("Vindral::InitRepel", 13001, "Not enough memory for calculating Quillon effect (repel)");
    m_values = tile_new<double>(static_cast<size_t>(side) * side);
    if (m_values == nullptr) {
        delete[] m_rows;
        m_rows = nullptr;
        return m_tile.SetError("Vindral::InitRepel", 13001,
                               "Not enough memory for calculating Quillon effect (repel[])");
    }
    m_side = side;
    for (int v = 0; v < side; ++v) {
        m_rows[v] = m_values + static_cast<size_t>(v) * side;
        for (int h = 0; h < side; ++h)
            m_rows[v][h] = m_tile.Pixel(v, h)->thr != -3 ? m_tile.rnd_glob() / 10000 : 0.0;
    }
    return 0;
}

void TileRepelField::FreeRepel()
{
    delete[] m_values;
    delete[] m_rows;
    m_values = nullptr;
    m_rows = nullptr;
    m_side = 0;
}

void TileRepelField::Add(int row, int col, const RepelFieldVnd* k, double f)
{
    if (k == nullptr || m_rows == nullptr || k->radius() == 0)
        return;
    const int r = k->radius();
    for (int i = -r; i <= r; ++i) {
        for (int j = -r; j <= r; ++j) {
            int v = row + i;
            int h = col + j;
            m_tile.Normalise_fast(v, h);
            m_rows[v][h] += k->weight(i, j) * f;
        }
    }
}

int TileRepelField::Repell(int row, int col, const RepelFieldVnd* k)
{
    Add(row, col, k, 1.0);
    return 0;
}

void TileRepelField::DeRepell(int row, int col, const RepelFieldVnd* k)
{
    Add(row, col, k, -1.0);
}

void TileRepelField::Repell_asym(int row, int col, const RepelFieldVnd* k, double f)
{
    Add(row, col, k, f);
}

void TileRepelField::DeRepell_asym(int row, int col, const RepelFieldVnd* k, double f)
{
    Add(row, col, k, -f);
}

int TileRepelField::GetMinimum(int& row, int& col) const
{
    double best = 1e30;
    row = col = -1;
    if (m_rows == nullptr)
        return -1;
    for (int v = 0; v < m_side; ++v)
        for (int h = 0; h < m_side; ++h)
            if (m_tile.Pixel(v, h)->thr == -1 && m_rows[v][h] < best) {
                best = m_rows[v][h];
                row = v;
                col = h;
            }
    return row < 0 ? -1 : 0;
}

int TileRepelField::GetMinimum_fast(const ssb_point* centres, const unsigned char* placed, int count, int& cluster,
                                    int& row, int& col, int& dv, int& dh, double dist) const
{
    double best = 1e30;
    cluster = -1;
    row = col = -1;
    if (m_rows == nullptr || centres == nullptr)
        return -1;
    const int R = static_cast<int>(std::ceil(dist));
    for (int c = 0; c < count; ++c) {
        if (placed != nullptr && placed[c] != 0)
            continue;
        const int cv = static_cast<int>(centres[c].v);
        const int ch = static_cast<int>(centres[c].h);
        for (int ov = -R; ov < R; ++ov) {
            for (int oh = -R; oh < R; ++oh) {
                int v = cv + ov;
                int h = ch + oh;
                m_tile.Normalise_fast(v, h);
                if (m_tile.Pixel(v, h)->thr == -1 && m_rows[v][h] < best) {
                    best = m_rows[v][h];
                    cluster = c;
                    row = v;
                    col = h;
                    dv = ov;
                    dh = oh;
                }
            }
        }
    }
    return cluster < 0 ? -1 : 0;
}

void TileRepelField::AnalyseRepel(const RepelFieldVnd* k, const ssb_point* centres, int count) const
{
    if (m_tile.GetDebugLevel() <= 1 || m_rows == nullptr || centres == nullptr || count < 1 || k == nullptr)
        return;
    double lo = 1e30;
    double hi = -1e30;
    for (int c = 0; c < count; ++c) {
        int v = static_cast<int>(centres[c].v);
        int h = static_cast<int>(centres[c].h);
        m_tile.Normalise_fast(v, h);
        lo = std::fmin(lo, m_rows[v][h]);
        hi = std::fmax(hi, m_rows[v][h]);
    }
    const double r2 = 2.0 * k->radius();
    std::printf("minrepel %f maxrepel %f ratio %f \n", lo, hi, (hi - r2) / (lo - r2));
}
