// Vindral: frequency-modulated centres near the regular lattice and the pairwise relaxation of the
// stochastic highlight dots, with the nearest-dot bookkeeping they share.
#include <Dottavel/Vindral.h>

#include "../tiles/LatticeWalk.h"
#include "../tiles/TileMemory.h"
#include "../utilities/Rounding.h"
#include "VindralAbort.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

int quillonRadius(int A, int B)
{
    return std::min(static_cast<int>(std::floor(std::sqrt(double(A) * A + double(B) * B))) / 4, 100);
}

} // namespace

int Vindral::FMClasCenters(double dist, int minval, int mode)
{
    static const char* where = "Vindral::FMClasCenters";
    if (minval == 0)
        return SetError(where, 13456, "FMClasCenters minval must be !=0");
    if (!(dist >= 1.1))
        dist = 1.1;
    const int64_t dots64 = int64_t{m_M} * m_M + int64_t{m_N} * m_N;
    if (dots64 <= 1)
        return SetError(where, 13122, "number of clusters<=1");
    if (m_A < 0 || m_B < 0 || m_M < 0 || m_N < 0 || (m_A == 0 && m_B == 0))
        return SetError(where, 13123, "invalid input supercell: a %d b %d m %d n %d \n", m_A, m_B, m_M, m_N);
    if (arrp == nullptr)
        return SetError(where, 115, "Ssb in wrong status");
    const int dots = static_cast<int>(dots64);
    if (!newClusters(dots))
        return SetError(where, 13001, "Not enough memory for calculating Quillon effect (clus)");
    nclus = dots;
    for (int k = 0; k < dots; ++k)
        clusters[k] = stoch_cluster{};
    const int debug = GetDebugLevel();
    std::unique_ptr<RepelFieldVnd> kernel;
    try {
        delete[] clusters_theo;
        clusters_theo = tile_new<stoch_cluster>(static_cast<size_t>(dots));
        nclus_theo = 0;
        if (clusters_theo == nullptr)
            throw VindralAbort("Not enough memory for calculating Quillon effect (clustheo)");
        if (repel->InitRepel() != 0)
            throw VindralAbort("Error in InitRepel()");
        int r = quillonRadius(m_A, m_B);
        if (dots > 1000)
            r = 100000 / dots;
        kernel.reset(new RepelFieldVnd(std::max(r, 2), 1, 1.0));
        if (kernel->error() != 0)
            throw VindralAbort("Could not allocate repelfld");

        const int side = m_A + m_B;
        if (minval == -1) {
            for (int v = 0; v < side; ++v)
                for (int h = 0; h < side; ++h) {
                    if (arrp[v][h].thr != -3)
                        arrp[v][h].thr = -4;
                    arrp[v][h].clus = -1;
                }
        } else {
            if (debug > 1)
                std::printf("Invalidating until stuffe %d \n", minval);
            for (int v = 0; v < side; ++v)
                for (int h = 0; h < side; ++h)
                    if (arrp[v][h].thr >= 0 && arrp[v][h].thr < minval)
                        arrp[v][h].thr = -4;
        }

        const int R = static_cast<int>(std::ceil(dist));
        auto release = [&](int cv, int ch, int c, bool ring) {
            int freed = 0;
            for (int dv = -R; dv <= R; ++dv)
                for (int dh = -R; dh <= R; ++dh) {
                    const double d2 = double(dv) * dv + double(dh) * dh;
                    if (ring && (d2 < dist * dist / 4 || d2 > dist * dist))
                        continue;
                    int v = cv + dv, h = ch + dh;
                    Normalise_fast(v, h);
                    if (arrp[v][h].thr == -4) {
                        arrp[v][h].thr = -1;
                        arrp[v][h].clus = c;
                        ++freed;
                    }
                }
            return freed;
        };
        int c = 0;
        for (int i = 0; i < m_M + m_N; ++i)
            for (int j = -m_M; j < m_N; ++j) {
                const LatticeWalkDot dot = latticeWalkDot(m_M, m_N, i, j);
                if (!dot.inside || c >= dots)
                    continue;
                double fv = 0, fh = 0;
                GetClusterCenter(dot.i, dot.j, mode, &fv, &fh);
                stoch_cluster& t = clusters_theo[c];
                t = stoch_cluster{};
                t.v = roundAwayToInt(fv);
                t.h = roundAwayToInt(fh);
                t.assigned = -1;
                if (release(t.v, t.h, c, true) == 0) {
                    std::printf("could not validate any pixel: i %d j %d \n", i, j);
                    if (release(t.v, t.h, c, false) == 0)
                        throw VindralAbort(formatAbort(
                            "No pixels within distance from center (cluster=%d, distance=%.1f)", c, dist));
                }
                ++c;
            }
        nclus_theo = c;

        if (debug >= 1)
            std::printf("Calculating centers c = %d\n", c);
        std::vector<ssb_point> theo(static_cast<size_t>(c));
        std::vector<unsigned char> placed(static_cast<size_t>(c), 0);
        for (int k = 0; k < c; ++k)
            theo[k] = ssb_point{double(clusters_theo[k].v), double(clusters_theo[k].h)};
        for (int k = 0; k < dots; ++k) {
            if (debug >= 2 && k % 50 == 0)
                std::printf("cluster %d \n", k);
            int found = -1, row = 0, col = 0, dv = 0, dh = 0;
            if (repel->GetMinimum_fast(theo.data(), placed.data(), c, found, row, col, dv, dh, dist) != 0)
                throw VindralAbort(formatAbort("did not find minimum for cluster %d\n", k));
            repel->Repell(row, col, kernel.get());
            stoch_cluster& d = clusters[k];
            d.v = row;
            d.h = col;
            d.dvc = dv;
            d.dhc = dh;
            d.theoclus = found;
            clusters_theo[found].assigned = k;
            placed[found] = 1;
        }
        if (debug >= 1)
            std::printf("centers calculated \n");
        resetBoxes();
    } catch (const VindralAbort& abort) {
        // The failure stays inside the tile: the text is recorded and the arrays freed.
        AppendError(where, 0, abort.text.c_str());
        delete[] clusters;
        delete[] clusters_theo;
        clusters = clusters_theo = nullptr;
        nclus = nclus_theo = 0;
    }
    kernel.reset();
    repel->FreeRepel();
    return GetErrorNr();
}

void Vindral::nearestOf(int i)
{
    stoch_cluster& c = clusters[i];
    c.mindist = 2147483647;
    c.minclus = -1;
    for (int j = 0; j < nclus; ++j) {
        if (j == i)
            continue;
        const int d = periodicDistance(i, j);
        if (d < c.mindist) {
            c.mindist = d;
            c.minclus = j;
        }
    }
}

void Vindral::absoluteMinimum()
{
    absmindist = 2147483647;
    absminclus = -1;
    for (int i = 0; i < nclus; ++i)
        if (clusters[i].frozen == 0 && clusters[i].mindist < absmindist) {
            absmindist = clusters[i].mindist;
            absminclus = i;
        }
    nearest_valid = 1;
}

void Vindral::NearestCluster(int& a, int& b)
{
    a = b = 0;
    if (clusters == nullptr || nclus < 2)
        return;
    if (nearest_valid == 0) {
        for (int i = 0; i < nclus; ++i)
            nearestOf(i);
        absoluteMinimum();
    }
    if (absmindist == 2147483647 || absminclus < 0)
        return;
    const stoch_cluster& m = clusters[absminclus];
    if (GetDebugLevel() >= 2)
        std::printf("absminclus %d v %d h %d minclus %d v %d h %d mindist %d \n", absminclus, m.v, m.h, m.minclus,
                    clusters[m.minclus].v, clusters[m.minclus].h, m.mindist);
    a = absminclus;
    b = m.minclus;
}

void Vindral::Clusterdist_Update(int k)
{
    if (clusters == nullptr || nclus < 2 || k < 0 || k >= nclus)
        return;
    if (nearest_valid == 0) {
        for (int i = 0; i < nclus; ++i)
            nearestOf(i);
    } else {
        for (int i = 0; i < nclus; ++i) {
            if (i == k || clusters[i].minclus == k) {
                nearestOf(i);
                continue;
            }
            const int d = periodicDistance(i, k);
            if (d < clusters[i].mindist) {
                clusters[i].mindist = d;
                clusters[i].minclus = k;
            }
        }
    }
    absoluteMinimum();
}

int Vindral::ReposQuillon(int dist, int passes)
{
    static const char* where = "Vindral::ReposQuillon";
    if (checkReach(where, "search distance", dist) != 0)
        return GetErrorNr();
    const int debug = GetDebugLevel();
    if (debug >= 1)
        std::printf("repos quillon \n");
    if (repel->InitRepel() != 0)
        return AppendError(where, 0, "Error in InitRepel()");
    std::unique_ptr<RepelFieldVnd> kernel;
    auto centres = [&]() {
        std::vector<ssb_point> out;
        for (int k = 0; k < nclus; ++k)
            out.push_back(ssb_point{double(clusters[k].v), double(clusters[k].h)});
        return out;
    };
    auto valueAt = [&](int k) {
        int v = clusters[k].v, h = clusters[k].h;
        Normalise_fast(v, h);
        return repel->Value(v, h);
    };
    try {
        kernel.reset(new RepelFieldVnd(quillonRadius(m_A, m_B), 2, 1.0));
        if (kernel->error() != 0)
            throw VindralAbort("Could not allocate repelfld");
        const int count = clusters != nullptr ? nclus : 0;
        for (int k = 0; k < count; ++k) {
            repel->Repell(clusters[k].v, clusters[k].h, kernel.get());
            clusters[k].frozen = 0;
        }
        nearest_valid = 0;
        if (debug > 1)
            repel->AnalyseRepel(kernel.get(), centres().data(), count);
        int previous = -1;
        for (int pass = 0; count > 1 && pass < passes; ++pass) {
            int a = 0, b = 0;
            NearestCluster(a, b);
            if (a == previous)
                clusters[a].frozen = 1;
            if (a == 0 && b == 0)
                break;
            previous = a;
            const int moving = valueAt(b) > valueAt(a) ? a : b;
            moveDownhill(moving, dist, *kernel, 1.0);
            Clusterdist_Update(moving);
            if (debug > 1)
                repel->AnalyseRepel(kernel.get(), centres().data(), count);
        }
        resetBoxes();
        for (int k = 0; k < count; ++k) {
            clusters[k].repel = valueAt(k);
            clusters[k].assigned = -1;
        }
        for (int step = 0; step < count; ++step) {
            int pick = -1;
            double best = 0.0;
            for (int k = 0; k < count; ++k)
                if (clusters[k].assigned < 0 && clusters[k].repel > best) {
                    best = clusters[k].repel;
                    pick = k;
                }
            if (pick < 0)
                break;
            repel->DeRepell(clusters[pick].v, clusters[pick].h, kernel.get());
            clusters[pick].assigned = step;
            for (int k = 0; k < count; ++k)
                if (clusters[k].assigned < 0)
                    clusters[k].repel = valueAt(k);
        }
        if (debug >= 1)
            std::printf("repos quillon finished\n");
    } catch (const VindralAbort& abort) {
        AppendError(where, 0, abort.text.c_str());
    }
    kernel.reset();
    repel->FreeRepel();
    return GetErrorNr();
}

int Vindral::ReposQuillon_asym(int dist, int passes)
{
    static const char* where = "Vindral::ReposQuillon_asym";
    if (checkReach(where, "search distance", dist) != 0)
        return GetErrorNr();
    const int debug = GetDebugLevel();
    if (debug >= 1)
        std::printf("repos quillon \n");
    if (repel->InitRepel() != 0)
        return AppendError(where, 0, "Error in InitRepel()");
    std::unique_ptr<RepelFieldVnd> kernel;
    try {
        kernel.reset(new RepelFieldVnd(quillonRadius(m_A, m_B), 2, 1.0));
        if (kernel->error() != 0)
            throw VindralAbort("Could not allocate repelfld");
        const int count = clusters != nullptr ? nclus : 0;
        auto weight = [&](int k) { return double(count - k) / count; };
        auto valueAt = [&](int k) {
            int v = clusters[k].v, h = clusters[k].h;
            Normalise_fast(v, h);
            return repel->Value(v, h);
        };
        for (int k = 0; k < count; ++k) {
            repel->Repell_asym(clusters[k].v, clusters[k].h, kernel.get(), weight(k));
            clusters[k].frozen = 0;
        }
        nearest_valid = 0;
        int previous = -1;
        for (int pass = 0; count > 1 && pass < passes; ++pass) {
            if (debug >= 2 && pass % 50 == 0)
                std::printf("Pass %d \n", pass);
            int a = 0, b = 0;
            NearestCluster(a, b);
            const bool repeats = a == previous;
            if (repeats)
                clusters[a].frozen = 1;
            if (a == 0 && b == 0) {
                if (debug >= 1)
                    std::printf("All frozen at %d passes\n", pass);
                break;
            }
            previous = a;
            const int moving = valueAt(b) > valueAt(a) ? a : b;
            const int oldV = clusters[moving].v, oldH = clusters[moving].h;
            moveDownhill(moving, dist, *kernel, weight(moving));
            if (repeats && clusters[b].frozen != 0 && clusters[moving].v != oldV && clusters[moving].h != oldH)
                std::printf("=> cl=%d v=%d(%d), h=%d(%d)\n", moving, clusters[moving].v, oldV, clusters[moving].h,
                            oldH);
            Clusterdist_Update(moving);
        }
        resetBoxes();
        for (int k = 0; k < count; ++k)
            clusters[k].repel = valueAt(k);
    } catch (const VindralAbort& abort) {
        AppendError(where, 0, abort.text.c_str());
    }
    kernel.reset();
    repel->FreeRepel();
    return GetErrorNr();
}
