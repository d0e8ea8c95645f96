// Vindral: construction, sequential placement at the repel minimum, the two relaxations of given
// centres, the quadrant turn of (M, N) and the cluster dump.
#include <Dottavel/Vindral.h>

#include "../tiles/TileMemory.h"
#include "VindralAbort.h"

#include <Cadrillo/Cadrillo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

Vindral::Vindral(const CQN_ErrorHandler* parent) : CMultithresholdSsb(parent)
{
    initStochastic();
}

Vindral::Vindral(int debugLevel) : CMultithresholdSsb(debugLevel)
{
    initStochastic();
}

Vindral::~Vindral()
{
    delete[] clusters;
    delete[] clusters_theo;
    delete[] cellcentres;
    delete repel;
}

void Vindral::initStochastic()
{
    clusters = nullptr;
    clusters_theo = nullptr;
    repel = new TileRepelField(*this);
    nearest_valid = 0;
    absmindist = 2147483647;
    absminclus = -1;
    nclus = 0;
}

bool Vindral::newClusters(int n)
{
    delete[] clusters;
    clusters = n > 0 ? tile_new<stoch_cluster>(static_cast<size_t>(n)) : nullptr;
    nearest_valid = 0;
    return n <= 0 || clusters != nullptr;
}

void Vindral::resetBoxes()
{
    for (int k = 0; clusters != nullptr && k < nclus; ++k) {
        stoch_cluster& c = clusters[k];
        c.minv = c.maxv = c.v;
        c.minh = c.maxh = c.h;
        c.full = 0;
    }
}

int Vindral::CheckMNParameters(int M, int N, int* outM, int* outN, int* turned)
{
    int m = M, n = N, t = 0;
    if (M >= 0 && N > 0) {
    } else if (M >= 0 && N == 0) {
        m = 0, n = M == 0 ? 1 : M, t = 1;
    } else if (M > 0 && N < 0) {
        m = -N, n = M, t = 1;
    } else if (M == 0 && N < 0) {
        m = 0, n = -N;
    } else if (M < 0 && N > 0) {
        m = N, n = -M, t = 1;
    } else if (M < 0 && N < 0) {
        m = -M, n = -N;
    } else { // M < 0, N == 0
        m = 0, n = -M, t = 1;
    }
    if (outM != nullptr)
        *outM = m;
    if (outN != nullptr)
        *outN = n;
    if (turned != nullptr)
        *turned = t;
    return 0;
}

int Vindral::StochCenters(int n)
{
    static const char* where = "Vindral::StochCenters";
    std::printf("stochcenters\n");
    if (n < 0)
        return SetError(where, -1, "invalid number of clusters %d", n);
    if (!newClusters(n))
        return SetError(where, 13001, "Not enough memory for calculating Quillon effect (clus)");
    nclus = n;
    std::unique_ptr<RepelFieldVnd> kernel;
    try {
        if (repel->InitRepel() != 0)
            throw VindralAbort("Error in InitRepel()");
        const int r = static_cast<int>(std::floor(std::sqrt(double(m_A) * m_A + double(m_B) * m_B))) / 2;
        kernel.reset(new RepelFieldVnd(r, 1, 1.0));
        if (kernel->error() != 0)
            throw VindralAbort("Could not allocate repelfld");
        std::printf("Calculating centers \n");
        for (int i = 0; i < n; ++i) {
            int row = -1, col = -1;
            if (repel->GetMinimum(row, col) != 0) {
                int valid = 0;
                const int side = m_A + m_B;
                for (int v = 0; v < side; ++v)
                    for (int h = 0; h < side; ++h)
                        valid += arrp[v][h].thr == -1;
                throw VindralAbort(formatAbort("did not find minimum for cluster %d \n validpixels %d  \n", i, valid));
            }
            clusters[i] = stoch_cluster{};
            clusters[i].v = row;
            clusters[i].h = col;
            repel->Repell(row, col, kernel.get());
        }
        if (GetDebugLevel() >= 1)
            std::printf("centers calculated \n");
        resetBoxes();
    } catch (const VindralAbort& abort) {
        AppendError(where, 0, abort.text.c_str());
        delete[] clusters;
        clusters = nullptr;
        nclus = 0;
    }
    kernel.reset();
    repel->FreeRepel();
    return GetErrorNr();
}

int Vindral::periodicDistance(int i, int j) const
{
    int dv = 0, dh = 0;
    return ShortestVector(clusters[i].v, clusters[i].h, clusters[j].v, clusters[j].h, dv, dh);
}

int Vindral::checkReach(const char* where, const char* what, int value)
{
    if (value <= int64_t{m_A} + m_B)
        return 0;
    return SetError(where, -1, "%s %d beyond the tile side %d", what, value, m_A + m_B);
}

bool Vindral::moveDownhill(int k, int dist, const RepelFieldVnd& kernel, double weight)
{
    stoch_cluster& c = clusters[k];
    repel->DeRepell_asym(c.v, c.h, &kernel, weight);
    int cv = c.v, ch = c.h;
    Normalise_fast(cv, ch);
    double best = repel->Value(cv, ch);
    int bestV = cv, bestH = ch, moveV = 0, moveH = 0;
    for (int dv = -dist; dv <= dist; ++dv) {
        for (int dh = -dist; dh <= dist; ++dh) {
            int v = c.v + dv, h = c.h + dh;
            Normalise_fast(v, h);
            if (arrp[v][h].thr == -1 && repel->Value(v, h) < best) {
                best = repel->Value(v, h);
                bestV = v, bestH = h, moveV = dv, moveH = dh;
            }
        }
    }
    const bool moved = moveV != 0 || moveH != 0;
    if (moved) {
        c.v = bestV;
        c.h = bestH;
        c.dvc += moveV;
        c.dhc += moveH;
    }
    repel->Repell_asym(c.v, c.h, &kernel, weight);
    return moved;
}

int Vindral::Repos(int dist, int passes)
{
    static const char* where = "Vindral::Repos";
    if (checkReach(where, "search distance", dist) != 0)
        return GetErrorNr();
    if (repel->InitRepel() != 0)
        return AppendError(where, 0, "Error in InitRepel()");
    std::unique_ptr<RepelFieldVnd> kernel;
    try {
        const int64_t area = int64_t{m_A} * m_A + int64_t{m_B} * m_B;
        const int r = area < 3600 ? static_cast<int>(std::floor(std::sqrt(double(area)))) : 60;
        kernel.reset(new RepelFieldVnd(r, 2, 1.0));
        if (kernel->error() != 0)
            throw VindralAbort("Could not allocate repelfld");
        std::vector<int> order;
        try {
            order.resize(static_cast<size_t>(std::max(nclus, 0)));
        } catch (const std::bad_alloc&) {
            throw VindralAbort("Could not allocate t");
        }
        std::vector<ssb_point> centres;
        for (int k = 0; clusters != nullptr && k < nclus; ++k)
            repel->Repell(clusters[k].v, clusters[k].h, kernel.get());
        for (int k = 0; clusters != nullptr && k < nclus; ++k) {
            int v = clusters[k].v, h = clusters[k].h;
            Normalise_fast(v, h);
            clusters[k].repel = repel->Value(v, h);
            centres.push_back(ssb_point{double(v), double(h)});
        }
        repel->AnalyseRepel(kernel.get(), centres.data(), static_cast<int>(centres.size()));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return clusters[a].repel > clusters[b].repel; });
        for (int pass = 0; clusters != nullptr && pass < passes; ++pass) {
            int changed = 0;
            for (int k : order)
                changed += moveDownhill(k, dist, *kernel, 1.0);
            std::printf("Pass %d, Ch %d\n", pass, changed);
            if (GetDebugLevel() > 1) {
                for (int k = 0; k < nclus; ++k)
                    centres[k] = ssb_point{double(clusters[k].v), double(clusters[k].h)};
                repel->AnalyseRepel(kernel.get(), centres.data(), nclus);
            }
            if (changed == 0)
                break;
        }
        resetBoxes();
    } catch (const VindralAbort& abort) {
        AppendError(where, 0, abort.text.c_str());
    }
    kernel.reset();
    repel->FreeRepel();
    return GetErrorNr();
}

int Vindral::Repos_PoissonDisc(int repelsize, int passes)
{
    static const char* where = "Vindral::Repos_PoissonDisc";
    const int r = repelsize >= 2 ? repelsize
                                 : static_cast<int>(std::floor(std::sqrt(double(m_A) * m_A + double(m_B) * m_B) * 0.5));
    const int debug = GetDebugLevel();
    if (debug > 0)
        std::printf("Repos: dist %d, repelsize %d\n", 1, r);
    if (passes <= 0)
        passes = 100;
    if (checkReach(where, "repel size", r) != 0)
        return GetErrorNr();
    if (repel->InitRepel() != 0)
        return AppendError(where, 0, "Error in InitRepel()");
    std::unique_ptr<RepelFieldVnd> kernel;
    try {
        kernel.reset(new RepelFieldVnd(r, 3, 1.0));
        if (kernel->error() != 0)
            throw VindralAbort("Could not allocate repelfld");
        for (int k = 0; clusters != nullptr && k < nclus; ++k)
            repel->Repell(clusters[k].v, clusters[k].h, kernel.get());
        for (int pass = 0; clusters != nullptr && pass < passes; ++pass) {
            int changed = 0;
            for (int k = 0; k < nclus; ++k)
                changed += moveDownhill(k, 1, *kernel, 1.0);
            if (debug > 0)
                std::printf("Repos: Pass %d, Ch %d\n", pass, changed);
            if (changed == 0)
                break;
        }
    } catch (const VindralAbort& abort) {
        AppendError(where, 0, abort.text.c_str());
    }
    kernel.reset();
    repel->FreeRepel();
    return GetErrorNr();
}

int Vindral::SaveClus(const char* name)
{
    if (clusters == nullptr || nclus <= 0) {
        std::printf("no clusters available\n");
        return 0;
    }
    const std::string file = std::string(name != nullptr ? name : "") + ".clus";
    fdbtyp* fd = fdbset(0, "stream");
    bool ok = fd != nullptr && fopenw(fd, file.c_str(), "", 0) == 0;
    if (ok) {
        const int32_t head[8] = {240466, m_A, m_B, nclus, 0, 0, 0, 0};
        for (int32_t value : head)
            ok = ok && fputl(fd, value) == 0;
        for (int k = 0; ok && k < nclus; ++k)
            ok = fputl(fd, clusters[k].v) == 0 && fputl(fd, clusters[k].h) == 0;
        ok = fclosx(fd) == 0 && ok;
    }
    if (fd != nullptr)
        fdbfree(fd);
    if (!ok)
        return SetError("Vindral::SaveClus", 13010, "cannot write clusters");
    return 0;
}
