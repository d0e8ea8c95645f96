// Ssb: the Velkor stochastic fill. A P x P pattern (P odd) is ordered by alternately taking the
// free cell of lowest accumulated density and the free cell nearest to the last one, with a
// density filter over the whole pattern; every cell then becomes a dot of a x b pixels, shifted
// from row to row, repeated into a square tile.
#include <Dottavel/Lattice.h>
#include <Dottavel/Ssb.h>

#include "../tiles/TileMemory.h"
#include "../utilities/Rounding.h"
#include "VelkorPattern.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

int wrap(int x, int side)
{
    const int r = x % side;
    return r < 0 ? r + side : r;
}

// lcm of two positive values; 0 when it does not fit an int.
int lcmOf(int a, int b)
{
    const int g = gcd_m(a, b);
    if (g <= 0)
        return 0;
    const int64_t l = int64_t{a} / g * b;
    return l > 2147483647 ? 0 : static_cast<int>(l);
}

} // namespace

int Ssb::GetDuplicateFactorVelkor(int a, int b)
{
    if (a < 2 && b < 2)
        return 1;
    if (a == b)
        return a;
    return lcmOf(a, b);
}

int Ssb::VelkorDotSize(double resolution, double frequency, double angle, int& a, int& b, int& oa, int& ob,
                       int& swapSamples)
{
    if (resolution <= 0)
        resolution = 4000;
    if (!(frequency > 0) || !std::isfinite(frequency) || !std::isfinite(resolution) || !std::isfinite(angle))
        return -1;
    const double q = 0.05 * resolution * resolution / (frequency * frequency);
    if (!(q < 1e9))
        return -1;
    a = std::max(roundAwayToInt(std::sqrt(q)), 1);
    b = roundAwayToInt(q / a);
    double asked = 0;
    double alpha = NormaliseAngle90(angle, asked);
    swapSamples = 0;
    if (alpha < 37) {
        swapSamples = 1;
        alpha = 90 - alpha;
    }
    const int s = (roundAwayToInt(alpha / 7.5) - 5) >> 1;
    oa = ob = 0;
    if (a > b)
        oa = s;
    else
        ob = s;
    if (oa >= a) {
        oa = 0;
        ob = s - a + 1;
    }
    if (ob > b - 1)
        ob = b - 1;
    return 0;
}

int Ssb::VelkorPatternSize(int patternSize, int largestSide, int factor)
{
    int P = patternSize >= 1 && patternSize <= 401 ? patternSize : 401;
    const int largest = largestSide < 1 ? 2048 : largestSide;
    if (factor >= 1 && int64_t{factor} * P > largest)
        P = largest / factor;
    return P | 1;
}

int Ssb::MakeVelkor(double resolutionIn, double frequency, double angleIn, int patternSize, int largestSide,
                    const ShapeOptions* options, int* swapChainDirection, int* swapSamples, int* midAngle)
{
    static const char* where = "Ssb::MakeVelkor";
    // A finite resolution not above 0 means the default one; a NaN or infinite one is no
    // resolution at all and must not be taken for it.
    if (!std::isfinite(resolutionIn))
        return SetError(where, -1, "Invalid resolution");
    if (!std::isfinite(angleIn))
        return SetError(where, -1, "Invalid angle");
    resolution = resolutionIn > 0 ? resolutionIn : 4000;
    int a = 1, b = 1, oa = 0, ob = 0, swap = 0;
    if (VelkorDotSize(resolution, frequency, angleIn, a, b, oa, ob, swap) != 0)
        return SetError(where, -1, "Invalid frequency");
    if (swapSamples != nullptr)
        *swapSamples = swap;
    if (swapChainDirection != nullptr)
        *swapChainDirection = 0;
    if (midAngle != nullptr)
        *midAngle = 0;
    return MakeVelkor(a, b, oa, ob, patternSize, largestSide, options);
}

int Ssb::MakeVelkor(int a, int b, int oa, int ob, int patternSize, int largestSide, const ShapeOptions* options)
{
    static const char* where = "Ssb::MakeVelkor";
    int velkorSeed = 0;
    if (options != nullptr && options->xaa > 0 && options->xaa < 2147483647.0)
        velkorSeed = -static_cast<int>(std::trunc(options->xaa));
    int ftype = options != nullptr ? options->pp : 2;
    if (ftype < 0)
        ftype = 2;
    a = std::max(a, 1);
    b = std::max(b, 1);
    oa = modulo(oa, a);
    ob = modulo(ob, b);
    if (oa != 0 && ob != 0)
        ob = 0;
    const int factor = GetDuplicateFactorVelkor(a, b);
    if (factor < 1)
        return SetError(where, -1, "Invalid duplicate factor");
    const int P = VelkorPatternSize(patternSize, largestSide, factor);
    ShowInfo(1, "Velkor pattern size: %d, dot size: %d x %d, offset: %d x %d, seed=%d, ftype=%d\n", P, a, b, oa, ob,
             velkorSeed, ftype);
    if (Init(0, P, 0, 1, P * P, 1) != 0)
        return AppendError(where, 0, "Error in Init()");
    InitStoch(velkorSeed);
    FieldfilterInit(P, ftype);

    // The ordering runs on packed arrays; the pixel records get the result back.
    try {
        VelkorPattern pattern(P, density_filter, maxlevel);
        pattern.Load(arrp);
        int n = 0, r = 0, c = 0;
        if (maxlevel / 8 >= 0) {
            for (;;) {
                pattern.SetPix(r, c, n, 1);
                if (!pattern.SearchFurthest(r, c, 1) || n > maxlevel / 8)
                    break;
            }
        }
        pattern.SetPix(r, c, n, 1);
        while (n <= maxlevel) {
            if (!pattern.SearchClosest(r, c))
                break;
            pattern.SetPix(r, c, n, 1);
            if (!pattern.SearchFurthest(r, c, 1))
                break;
            pattern.SetPix(r, c, n, 1);
        }
        pattern.Store(arrp);
    } catch (const std::bad_alloc&) {
        return SetError(where, 101, "Not enough memory for the Velkor ordering");
    }
    int unassigned = 0;
    for (int v = 0; v < P; ++v)
        for (int h = 0; h < P; ++h)
            if (arrp[v][h].thr == -1) {
                arrp[v][h].thr = maxlevel;
                ++unassigned;
            }
    if (unassigned > 0)
        std::printf("Not all pixels assigned: %d\n", unassigned);

    const int patternLevels = maxlevel;
    if (MultiplyVelkor(b, a, oa, ob) != 0)
        return AppendError(where, 0, "Error in MultiplyVelkor()");
    // The thresholds keep their pattern values; the tile reaches its solid at P * P.
    setMaxlevel(patternLevels);
    out_maxlevel = patternLevels;
    ShowInfo(1, "Velkor supercell size: %d, maxlevel: %d\n", m_B, maxlevel);
    status = kStatusFilled;
    return 0;
}

int Ssb::InitStoch(int newSeed)
{
    delete[] density_filter;
    density_filter = nullptr;
    filter_size = 0;
    if (newSeed != 0)
        SetGlobalSeed(newSeed);
    for (int v = 0; arrp != nullptr && v < m_B; ++v)
        for (int h = 0; h < m_B; ++h) {
            arrp[v][h].clus = -1;
            arrp[v][h].height = newSeed != 0 ? static_cast<float>(rnd_glob()) : 0.0f;
        }
    return 0;
}

float Ssb::FieldfilterInit(int size, int type)
{
    delete[] density_filter;
    density_filter = nullptr;
    filter_size = 0;
    if (size < 1)
        return 0;
    float* filter = tile_new<float>(static_cast<size_t>(size) * size);
    if (filter == nullptr)
        return 0;
    const int e = type / 100;
    const int sub = type % 100;
    const double g = e > 0 ? e : 0.5;
    const double K = std::pow(double(size), 2 * g);
    const int half = size / 2;
    double sum = 0;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) {
            const int dy = i - half, dx = j - half;
            const double d2 = double(dx) * dx + double(dy) * dy;
            double value = d2 == 0 ? K + 1 : K / std::pow(d2, g);
            const int ay = std::abs(dy), ax = std::abs(dx);
            if (sub == 1) {
                if (ay == 0 || ax == 0)
                    value *= 1.03;
                if (ay == ax)
                    value *= 1.02;
                if (ay == 1 && ax == 1)
                    value *= 1.1;
                if (ay == 2 * ax)
                    value *= 1.01;
                if (ax == 2 * ay)
                    value *= 1.01;
                if (ay == 3 * ax)
                    value *= 1.003;
                if (ax == 3 * ay)
                    value *= 1.003;
            } else if (sub == 2) {
                if (ay == 0 || ax == 0)
                    value *= 1.1;
            }
            filter[i * size + j] = static_cast<float>(value);
            sum += filter[i * size + j];
        }
    density_filter = filter;
    filter_size = size;
    return static_cast<float>(sum);
}

void Ssb::setPix(int row, int col, int& counter, int size)
{
    if (arrp == nullptr || m_B < 1)
        return;
    try {
        VelkorPattern pattern(m_B, nullptr, maxlevel);
        pattern.Load(arrp);
        pattern.SetPix(row, col, counter, size);
        pattern.Store(arrp);
    } catch (const std::bad_alloc&) {
        SetError("Ssb::setPix", 101, "Not enough memory for the Velkor pattern");
    }
}

int Ssb::searchFurthest(int& row, int& col, int size)
{
    if (size < 1 || density_filter == nullptr || arrp == nullptr || filter_size != m_B)
        return 0;
    try {
        VelkorPattern pattern(m_B, density_filter, maxlevel);
        pattern.Load(arrp);
        const bool found = pattern.SearchFurthest(row, col, size);
        pattern.Store(arrp);
        return found ? 1 : 0;
    } catch (const std::bad_alloc&) {
        SetError("Ssb::searchFurthest", 101, "Not enough memory for the Velkor pattern");
        return 0;
    }
}

int Ssb::searchClosest(int& row, int& col, int /*size*/)
{
    if (arrp == nullptr || m_B < 1)
        return 0;
    try {
        VelkorPattern pattern(m_B, nullptr, maxlevel);
        pattern.Load(arrp);
        return pattern.SearchClosest(row, col) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        SetError("Ssb::searchClosest", 101, "Not enough memory for the Velkor pattern");
        return 0;
    }
}

void Ssb::SetPix_old(int& row, int& col, int& counter, int size, int closest)
{
    const int P = m_B;
    if (arrp == nullptr || P < 1)
        return;
    if (closest != 0 && arrp[wrap(row, P)][wrap(col, P)].thr == -1 && arrp[wrap(row, P)][wrap(col, P)].clus < 0) {
        if (searchClosest(row, col, size) == 0) {
            counter = maxlevel + 1;
            return;
        }
    }
    const int n = std::max(size, 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            pixel& p = arrp[wrap(row - n / 2 + i, P)][wrap(col - n / 2 + j, P)];
            if (p.thr == -1)
                p.thr = counter++;
            if (closest != 0)
                ++p.clus;
        }
    if (size < 1) {
        if (searchClosest(row, col, size) == 0)
            counter = maxlevel + 1;
        return;
    }
    if (searchFurthest(row, col, size) == 0)
        counter = maxlevel + 1;
}

int Ssb::MultiplyVelkor(int f1, int f2, int oa, int ob)
{
    static const char* where = "Ssb::MultiplyVelkor";
    if (f1 < 2 && f2 < 2)
        return 0;
    f1 = std::max(f1, 1);
    f2 = std::max(f2, 1);
    const int L = f1 == f2 ? f1 : lcmOf(f1, f2);
    if (L < 2)
        return 0;
    const int P = m_B;
    if (arrp == nullptr || m_A != 0 || P < 1)
        return SetError(where, 115, "Ssb in wrong status");
    if (int64_t{P} * L > 46340)
        return SetError(where, -1, "Velkor supercell too large: %d x %d", P, L);
    const int oldStatus = status;
    pixel** pattern = arrp;
    const int oldM = m_M, oldN = m_N;
    arrp = nullptr;
    status = kStatusReleased;
    if (Init(0, P * L, f1, f2, 0, 1) != 0) {
        setABMN(0, P, oldM, oldN);
        CalcTileGeometryParams();
        arrp = pattern;
        status = oldStatus;
        return AppendError(where, 0, "Error in Init()");
    }
    const int rowsP = P * f1, colsP = P * f2;
    for (int r = 0; r < P; ++r)
        for (int c = 0; c < P; ++c) {
            const int t = pattern[r][c].thr;
            for (int k = 0; k < f1; ++k)
                for (int l = 0; l < f2; ++l) {
                    const int v = static_cast<int>((int64_t{r} * f1 + int64_t{c} * ob + k) % rowsP);
                    const int h = static_cast<int>((int64_t{c} * f2 + int64_t{r} * oa + l) % colsP);
                    arrp[v][h].thr = t;
                }
        }
    for (int v = 0; v < P * L; ++v)
        for (int h = 0; h < P * L; ++h)
            if (v >= rowsP || h >= colsP)
                arrp[v][h].thr = arrp[v % rowsP][h % colsP].thr;
    DeAllocate(0, P, pattern);
    return 0;
}
