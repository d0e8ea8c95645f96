// Vindral: the cell fills, which stamp a small pattern tile at every dot, and the single-pixel
// stochastic fill of the QOR perforation.
#include <Dottavel/Vindral.h>

#include "../tiles/LatticeWalk.h"
#include "../tiles/TileMemory.h"
#include "../utilities/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

int Vindral::startCellFill(const char* where, bool velkorCentres)
{
    if (status < kStatusReleased)
        return SetError(where, 115, "Ssb in wrong status");
    if (SsbFillInit() != 0)
        return AppendError(where, 0, "Error in SsbFillInit()");
    const int64_t dots64 = int64_t{m_M} * m_M + int64_t{m_N} * m_N;
    const int dots = static_cast<int>(std::min<int64_t>(dots64, 1 << 30));
    delete[] cellcentres;
    cellcentres = tile_new<ssb_point>(static_cast<size_t>(dots));
    if (cellcentres == nullptr)
        return SetError(where, -1, "Could not allocate dotcenters ");
    if (!newClusters(dots))
        return SetError(where, 13001, "Not enough memory for calculating clusters");
    nclus = dots;
    std::fill(cellcentres, cellcentres + dots, ssb_point{0, 0});
    if (velkorCentres) {
        if (Create_DotCenters_Velkor(-1) != 0)
            return AppendError(where, 0, "Error in Create_DotCenters_Velkor()");
        // The jittered centres are laid out by lattice index; keep those inside the tile.
        const int mn = m_M + m_N;
        int k = 0;
        for (int i = 0; i < mn; ++i)
            for (int j = -m_M; j < m_N; ++j)
                if (latticeWalkDot(m_M, m_N, i, j).inside && k < dots)
                    cellcentres[k++] = dotcenters[i * mn + j + m_M];
    } else {
        Calculate_DotCenters(cellcentres, 0, 0, 0);
    }
    for (int k = 0; k < dots; ++k) {
        clusters[k] = stoch_cluster{};
        clusters[k].v = static_cast<int>(cellcentres[k].v + 0.5);
        clusters[k].h = static_cast<int>(cellcentres[k].h + 0.5);
    }
    resetBoxes();
    return 0;
}

int Vindral::finishCellFill(int freeValue)
{
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (arrp[v][h].thr == -1) {
                arrp[v][h].thr = freeValue;
                arrp[v][h].height = 1.0f;
            }
    delete[] cellcentres;
    cellcentres = nullptr;
    status = kStatusFilled;
    return 0;
}

template <class Value>
void Vindral::stampCell(const Ssb& cell, Value value)
{
    const int S = cell.getA() + cell.getB();
    const int half = S / 2;
    for (int k = 0; k < nclus; ++k)
        for (int i = 0; i < S; ++i)
            for (int j = 0; j < S; ++j) {
                int v = clusters[k].v - half + i, h = clusters[k].h - half + j;
                Normalise_fast(v, h);
                pixel& p = arrp[v][h];
                if (p.thr != -1)
                    continue;
                const int t = cell.Pixel(i, j)->thr;
                int out = 0;
                if (!value(t, out))
                    continue;
                p.thr = out;
                p.height = 1.0f;
            }
}

double Vindral::cellLevel(const Ssb& cell, double level) const
{
    if (level >= 0)
        return level * cell.getMaxlevel();
    const double ppd = cell.getPixelsPerDot();
    return ppd > 0 ? std::trunc(std::fabs(level * 100)) * cell.getMaxlevel() / ppd : 0.0;
}

namespace {

bool usableCell(const Ssb* cell)
{
    return cell != nullptr && cell->Pixel(0, 0) != nullptr && cell->getA() + cell->getB() > 0;
}

} // namespace

int Vindral::FillWithCell_NoNoise(Ssb* cell, double level)
{
    static const char* where = "Vindral::FillWithCell_NoNoise";
    if (!usableCell(cell))
        return SetError(where, -1, "no cell to fill with");
    if (startCellFill(where, false) != 0)
        return GetErrorNr();
    const int L = static_cast<int>(cellLevel(*cell, level));
    const int top = maxlevel - 1;
    stampCell(*cell, [&](int t, int& out) {
        out = t >= L ? top : 0;
        return true;
    });
    return finishCellFill(maxlevel - 1);
}

int Vindral::FillWithCell_KeepingThresholds(Ssb* cell)
{
    static const char* where = "Vindral::FillWithCell_KeepingThresholds";
    if (!usableCell(cell))
        return SetError(where, -1, "no cell to fill with");
    if (startCellFill(where, false) != 0)
        return GetErrorNr();
    // The cell's outside positions are not copied: an inside tile pixel never becomes outside.
    stampCell(*cell, [&](int t, int& out) {
        out = t;
        return t != -3;
    });
    return finishCellFill(maxlevel - 1);
}

int Vindral::FillWithCell_Noise(Ssb* cell, double level, double noise)
{
    static const char* where = "Vindral::FillWithCell_Noise";
    if (!usableCell(cell))
        return SetError(where, -1, "no cell to fill with");
    if (startCellFill(where, false) != 0)
        return GetErrorNr();
    const int S = cell->getA() + cell->getB();
    if (noise > 1.0) {
        if (Repos_PoissonDisc(-1, 1) != 0)
            return AppendError(where, 0, "Error in Repos_PoissonDisc()");
        for (int k = 0; k < nclus; ++k) {
            int v = clusters[k].v - S / 2, h = clusters[k].h - S / 2;
            Normalise_fast(v, h);
            arrp[v][h].thr = 0;
            arrp[v][h].height = 1.0f;
        }
        finishCellFill(maxlevel - 1);
        return Invert();
    }
    auto jitter = [&](double x) {
        const int r = static_cast<int>(x + 0.5);
        if (std::fabs(r - x) < 0.25)
            return r;
        return static_cast<int>(x + 0.5 + (rnd_glob() - 0.5) * noise);
    };
    for (int k = 0; k < nclus; ++k) {
        clusters[k].v = jitter(cellcentres[k].v);
        clusters[k].h = jitter(cellcentres[k].h);
    }
    const int L = static_cast<int>(cellLevel(*cell, level));
    const int top = maxlevel - 1;
    stampCell(*cell, [&](int t, int& out) {
        out = t >= L ? top : 0;
        return true;
    });
    return finishCellFill(maxlevel - 1);
}

int Vindral::FillWithQOR_Stoch(Ssb* /*ignored*/, int repelsize, int passes)
{
    static const char* where = "Vindral::FillWithQOR_Stoch";
    if (startCellFill(where, passes > 0) != 0)
        return GetErrorNr();
    if (passes > 0 && Repos_PoissonDisc(repelsize, passes) != 0)
        return AppendError(where, 0, "Error in Repos_PoissonDisc()");
    for (int k = 0; k < nclus; ++k) {
        int v = clusters[k].v, h = clusters[k].h;
        Normalise_fast(v, h);
        arrp[v][h].thr = 0;
        arrp[v][h].height = 1.0f;
    }
    finishCellFill(maxlevel - 1);
    return Invert();
}

int Vindral::FillWithCell_UsingOriginal(Ssb* cell, Ssb* tmpl, double level, int /*ignored*/, int shift)
{
    static const char* where = "Vindral::FillWithCell_UsingOriginal";
    if (status < kStatusReleased)
        return SetError(where, 115, "Ssb in wrong status");
    if (cell == nullptr || tmpl == nullptr)
        return -1;
    if (tmpl->getA() != m_A || tmpl->getB() != m_B)
        return SetError(where, -1, "A and B of template screen don't match");
    if (!usableCell(cell) || tmpl->Pixel(0, 0) == nullptr)
        return SetError(where, -1, "no cell to fill with");
    if (SsbFillInit() != 0)
        return AppendError(where, 0, "Error in SsbFillInit()");

    const int L = roundAwayToInt(std::trunc(std::fabs(level * 100)) * cell->getLevelsPerPixel());
    const int D = cell->getMaxlevel() - L;
    const double H = tmpl->getHalfPeriod();
    const int R1 = static_cast<int>(std::ceil(cell->getHalfPeriod()));
    const int R2 = static_cast<int>(std::ceil(H));
    if (tmpl->CreateSequence(1234) != 0)
        return SetError(where, *tmpl, 0);

    const int M = tmpl->getM(), N = tmpl->getN();
    const int64_t n = int64_t{M} * M + int64_t{N} * N;
    const int mn = M + N;
    const double shiftV = shift != 0 ? (tmpl->getCellB() - tmpl->getCellA()) / 2 : 0.0;
    const double shiftH = shift != 0 ? (tmpl->getCellB() + tmpl->getCellA()) / 2 : 0.0;
    auto cellThr = [&](int v, int h) {
        cell->Normalise_fast(v, h);
        return cell->Pixel(v, h)->thr;
    };
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            arrp[v][h].height = -1.0f;

    struct Dot {
        int v, h, order;
    };
    std::vector<Dot> dots;
    for (int i = 0; n > 0 && i < mn; ++i)
        for (int j = -M; j < N; ++j) {
            const LatticeWalkDot dot = latticeWalkDot(M, N, i, j);
            if (!dot.inside)
                continue;
            double tv = 0;
            double th = 0;
            latticeWalkCentre(m_A, m_B, M, N, dot, tv, th);
            const int rv = roundAwayToInt(tv + shiftV);
            const int rh = roundAwayToInt(th + shiftH);
            // The centre: the nearest position whose cell pixel prints at level L.
            double best = 9999.9;
            int cv = rv, ch = rh;
            for (int dv = -R1; dv <= R1; ++dv)
                for (int dh = -R1; dh <= R1; ++dh) {
                    const double d2 = double(dv) * dv + double(dh) * dh;
                    if (cellThr(rv + dv, rh + dh) < D && d2 < best) {
                        best = d2;
                        cv = rv + dv;
                        ch = rh + dh;
                    }
                }
            const int* seq = tmpl->getSequence();
            dots.push_back(Dot{cv, ch, seq != nullptr ? seq[i * mn + j + M] : 0});
        }
    const int k0 = static_cast<int>(dots.size());
    for (int k = 0; k < k0; ++k)
        for (int dv = -2 * R2; dv <= 2 * R2; ++dv)
            for (int dh = -2 * R2; dh <= 2 * R2; ++dh) {
                int v = roundAwayToInt(dots[k].v + dv + shiftV), h = roundAwayToInt(dots[k].h + dh + shiftH);
                Normalise_fast(v, h);
                const float d = static_cast<float>(std::sqrt(double(dv) * dv + double(dh) * dh));
                pixel& p = arrp[v][h];
                if (p.height < 0 || p.height > d) {
                    p.clus = k;
                    p.height = d;
                    p.thr = maxlevel;
                }
            }
    std::vector<int> order(static_cast<size_t>(k0));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return dots[a].order < dots[b].order; });
    const double tppd = tmpl->getPixelsPerDot();
    for (int k : order)
        for (int dv = -2 * R2; dv <= 2 * R2; ++dv)
            for (int dh = -2 * R2; dh <= 2 * R2; ++dh) {
                int v = roundAwayToInt(dots[k].v + dv + shiftV), h = roundAwayToInt(dots[k].h + dh + shiftH);
                Normalise_fast(v, h);
                pixel& p = arrp[v][h];
                if (p.clus != k)
                    continue;
                const double r = p.height;
                const double T = r < H ? r * r * kPi * tmpl->getLevelsPerPixel()
                                       : ((r * r - H * H) * kPi / (tppd > 0 ? tppd : 1) * 4 / kPi * (1 - kPi / 4) + kPi / 4) *
                                             tmpl->getMaxlevel();
                tmpl->Pixel(v, h)->thr = static_cast<int>(std::min(std::floor(T), double(tmpl->getMaxlevel())));
                if (cellThr(v, h) < L)
                    p.thr = 0;
            }
    return finishCellFill(maxlevel);
}
