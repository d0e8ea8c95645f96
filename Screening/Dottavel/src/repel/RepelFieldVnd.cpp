// RepelFieldVnd: the weights of the three repel kernel types. Small factors on axis, diagonal
// and knight-move offsets break the symmetry so that dots do not line up along the pixel grid.
#include <Dottavel/RepelField.h>

#include "../tiles/TileMemory.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The symmetry-breaking factors of kernel types 1 and 2 (and of RepelField).
double gridFactors(int i, int j, double axis, double diagonal, double knight, double knight3)
{
    const int ai = std::abs(i);
    const int aj = std::abs(j);
    double f = 1.0;
    if (ai == 0 || aj == 0)
        f *= axis;
    if (ai == aj)
        f *= diagonal;
    if (ai == 2 * aj)
        f *= knight;
    if (aj == 2 * ai)
        f *= knight;
    if (knight3 != 1.0) {
        if (ai == 3 * aj)
            f *= knight3;
        if (aj == 3 * ai)
            f *= knight3;
    }
    return f;
}

} // namespace

RepelFieldVnd::RepelFieldVnd(int r, int type, double scale)
{
    if (r <= 0) {
        std::printf("size 0 \n");
        return;
    }
    if (type < 1 || type > 3) {
        std::printf("type not supported\n");
        m_error = 103;
        return;
    }
    const int width = r <= kMaxRadius ? 2 * r + 1 : 0;
    m_weights = width > 0 ? tile_new<double>(static_cast<size_t>(width) * width) : nullptr;
    if (m_weights == nullptr) {
        m_error = 101;
        return;
    }
    m_radius = r;
    const double rr = double(r) * r;
    for (int i = -r; i <= r; ++i) {
        for (int j = -r; j <= r; ++j) {
            const double d2 = double(i) * i + double(j) * j;
            double w = 0;
            if (type == 1) {
                w = (i == 0 && j == 0) ? 1e10 : 1000.0 / d2 * gridFactors(i, j, 1.03, 1.02, 1.01, 1.0);
                w /= scale;
            } else if (type == 2) {
                if (i == 0 && j == 0)
                    w = 2 * rr;
                else if (d2 <= rr)
                    w = rr / d2 * gridFactors(i, j, 1.03, 1.02, 1.01, 1.0);
                w /= scale;
            } else {
                double base = 0;
                if (i == 0 && j == 0)
                    base = 2.0;
                else if (d2 < rr)
                    base = 1.0 / std::sqrt(d2) * gridFactors(i, j, 1.04, 1.04, 1.01, 1.02);
                else
                    base = 1.0 / r;
                w = base * base / scale;
            }
            m_weights[ptrdiff_t{i + r} * width + (j + r)] = w;
        }
    }
}

RepelFieldVnd::~RepelFieldVnd()
{
    delete[] m_weights;
    m_weights = nullptr;
    m_radius = 0;
}
