// Vindral: the minimum-dot fill. Every placed dot first gets a compact group of pixels at one
// level, then the remaining pixels are dealt out dot by dot in order of their height.
#include <Dottavel/Vindral.h>

#include <cfloat>
#include <cmath>
#include <cstdio>

int Vindral::CalcHeightEuclid(int elliptic, double maxlen)
{
    if (arrp == nullptr)
        return 0;
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            arrp[v][h].height = FLT_MAX;
            arrp[v][h].clus = -1;
        }
    if (GetDebugLevel() >= 1)
        std::printf("determining height \n");
    const int W = 2 * cell_span;
    for (int k = 0; clusters != nullptr && k < nclus; ++k) {
        stoch_cluster& c = clusters[k];
        c.assigned = 0;
        int cv = c.v, ch = c.h;
        const bool theoretical = elliptic != 0 && clusters_theo != nullptr && c.theoclus >= 0 &&
                                 c.theoclus < nclus_theo;
        if (theoretical) {
            cv = clusters_theo[c.theoclus].v;
            ch = clusters_theo[c.theoclus].h;
        }
        double a = c.dhc + 0.5, b = c.dvc + 0.5;
        double L = std::fmax(1.0, 1.2 * std::sqrt(a * a + b * b));
        if (L > maxlen && maxlen > 0) {
            a *= maxlen / L;
            b *= maxlen / L;
            L = maxlen;
        }
        const double uv = b / L, uh = a / L;
        const double e = uv * uv + uh * uh - 1;
        for (int dr = -W; dr <= W; ++dr)
            for (int dc = -W; dc <= W; ++dc) {
                const double eps = rnd_glob() / 10000;
                const double round = double(dr) * dr + double(dc) * dc + eps;
                double height = round;
                if (theoretical && e != 0) {
                    const double pv = dr / L, ph = dc / L;
                    const double up = uv * pv + uh * ph;
                    double kk = up - 1;
                    const double q = (1 - up) * (1 - up);
                    const double w = (pv * pv + ph * ph - 1) * e;
                    if (q > w)
                        kk += std::sqrt(q - w);
                    const double t = 1 - kk / e;
                    height = t > 1 ? round : t * L * L - eps;
                }
                int v = cv + dr, h = ch + dc;
                Normalise_fast(v, h);
                pixel& p = arrp[v][h];
                const float hf = static_cast<float>(height);
                if (p.height > hf) {
                    if (p.clus >= 0)
                        --clusters[p.clus].assigned;
                    p.clus = k;
                    p.height = hf;
                    ++c.assigned;
                }
            }
    }
    return 0;
}

int Vindral::LowestHeight(int cluster, int& row, int& col, int fatal)
{
    if (arrp == nullptr || clusters == nullptr || cluster < 0 || cluster >= nclus)
        return SetError("Vindral::LowestHeight", -1, "No such cluster: %d", cluster);
    stoch_cluster& c = clusters[cluster];
    for (;;) {
        double best = 1e35;
        int bv = 0, bh = 0, fv = 0, fh = 0;
        bool found = false;
        for (int y = c.minv; y <= c.maxv; ++y)
            for (int x = c.minh; x <= c.maxh; ++x) {
                int v = y, h = x;
                Normalise_fast(v, h);
                const pixel& p = arrp[v][h];
                if (p.clus == cluster && p.thr == -1 && p.height < best) {
                    best = p.height;
                    bv = y, bh = x, fv = v, fh = h;
                    found = true;
                }
            }
        if (found) {
            row = fv;
            col = fh;
            if (bv == c.minv)
                --c.minv;
            if (bv == c.maxv)
                ++c.maxv;
            if (bh == c.minh)
                --c.minh;
            if (bh == c.maxh)
                ++c.maxh;
            return 0;
        }
        if (fatal != 0 && GetDebugLevel() >= 1)
            std::printf("No unassigned pixel found (increasing limits): cl=%d (%d,%d %d,%d)\n", cluster, c.minv, c.minh,
                        c.maxv, c.maxh);
        bool grown = false;
        if (c.minv - 1 >= c.v - cell_span)
            --c.minv, grown = true;
        if (c.maxv + 1 <= c.v + cell_span)
            ++c.maxv, grown = true;
        if (c.minh - 1 >= c.h - cell_span)
            --c.minh, grown = true;
        if (c.maxh + 1 <= c.h + cell_span)
            ++c.maxh, grown = true;
        if (!grown) {
            if (fatal == 0)
                return 0;
            return SetError("Vindral::LowestHeight", -1, "No unassigned pixel found (fatal): cl=%d (%d,%d %d,%d)",
                            cluster, c.minv, c.minh, c.maxv, c.maxh);
        }
    }
}

double Vindral::Invalidated(int row0, int col0, int row1, int col1)
{
    if (arrp == nullptr)
        return -1.0;
    double sum = 0;
    for (int y = row0; y <= row1; ++y)
        for (int x = col0; x <= col1; ++x) {
            int v = y, h = x;
            Normalise_fast(v, h);
            if (arrp[v][h].thr != -1)
                return -1.0;
            sum += arrp[v][h].height;
        }
    return sum;
}

int Vindral::ValidateLowestSquare(int row, int col, int level)
{
    double best = 2147483647.0;
    int bv = 0, bh = 0;
    bool found = false;
    for (int y = row - 2; y <= row + 1; ++y)
        for (int x = col - 2; x <= col + 1; ++x) {
            const double s = Invalidated(y, x, y + 1, x + 1);
            if (s >= 0 && s < best) {
                best = s;
                bv = y, bh = x;
                found = true;
            }
        }
    if (!found)
        return 0;
    for (int y = bv; y <= bv + 1; ++y)
        for (int x = bh; x <= bh + 1; ++x) {
            int v = y, h = x;
            Normalise_fast(v, h);
            arrp[v][h].thr = level;
        }
    return 1;
}

int Vindral::ValidateLowestTriangle(int row, int col, int level)
{
    if (arrp == nullptr)
        return 0;
    // below, right, above, left
    const int nv[4] = {row + 1, row, row - 1, row};
    const int nh[4] = {col, col + 1, col, col - 1};
    const int pairs[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    double best = 10000.0;
    int pick = -1;
    int pv[4], ph[4];
    for (int n = 0; n < 4; ++n) {
        pv[n] = nv[n], ph[n] = nh[n];
        Normalise_fast(pv[n], ph[n]);
    }
    for (int k = 0; k < 4; ++k) {
        const pixel& a = arrp[pv[pairs[k][0]]][ph[pairs[k][0]]];
        const pixel& b = arrp[pv[pairs[k][1]]][ph[pairs[k][1]]];
        if (a.thr == -1 && b.thr == -1 && double(a.height) + b.height < best) {
            best = double(a.height) + b.height;
            pick = k;
        }
    }
    if (pick < 0)
        return 0;
    int v = row, h = col;
    Normalise_fast(v, h);
    arrp[v][h].thr = level;
    arrp[pv[pairs[pick][0]]][ph[pairs[pick][0]]].thr = level;
    arrp[pv[pairs[pick][1]]][ph[pairs[pick][1]]].thr = level;
    return 1;
}

int Vindral::FillAmMin(int mindot, int elliptic, int maxval, int minval, int progressive)
{
    static const char* where = "Vindral::FillAmMin";
    if (arrp == nullptr)
        return SetError(where, 115, "Ssb in wrong status");
    if (clusters == nullptr || nclus <= 0)
        return SetError(where, -1, "no clusters to fill");
    const int side = m_A + m_B;
    int F = 0;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            F += arrp[v][h].thr == -1 || arrp[v][h].thr == -4;
    // The level rate divides by the pixel count: refuse an empty tile before touching it.
    if (F == 0)
        return SetError(where, -1, "No free pixels to fill");
    const int debug = GetDebugLevel();
    for (int k = 0; k < nclus; ++k) {
        stoch_cluster& c = clusters[k];
        c.minv = c.v - 1, c.maxv = c.v + 1, c.minh = c.h - 1, c.maxh = c.h + 1;
        c.full = 0;
    }
    if (CalcHeightEuclid(elliptic, half_period) != 0)
        return AppendError(where, 0, "Error in CalcHeightEuclid()");
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (arrp[v][h].thr == -4)
                arrp[v][h].thr = -1;
    if (debug >= 1)
        std::printf("Filling %d clusters: \n", nclus);
    const double rate = double(maxval) / F;

    auto notFound = [&](int c, int k) {
        const stoch_cluster& d = clusters[c];
        std::printf("LowestHeight not found: clus=%d: %d %d\n", c, k, mindot);
        std::printf("cluster information: \n");
        std::printf("\tScreen: dot=%d, angle=%.1f, ruling=%.1f (at 4000PPI)\n", dot_code, angle, ruling);
        std::printf("\twrong output LowestHeight mindot c %d  %d\n", mindot, c);
        std::printf("\tv %d h %d minv %d maxv %d minh %d maxh %d\n", d.v, d.h, d.minv, d.maxv, d.minh, d.maxh);
        std::printf("\tassigned %d cumv %d cumh %d full %d\n", d.assigned, d.cumv, d.cumh, d.full);
        std::printf("\ttheoclus %d dvc %d dhc %d repel %f\n", d.theoclus, d.dvc, d.dhc, d.repel);
        int v = d.v, h = d.h;
        Normalise_fast(v, h);
        std::printf("\tassigned cluster in center %d  stuffe %d  height %f\n", arrp[v][h].clus, arrp[v][h].thr,
                    double(arrp[v][h].height));
        return AppendError(where, 13501, "LowestHeight not found 1");
    };

    int filled = 0;
    const int step = nclus / 20;
    for (int c = 0; c < nclus; ++c) {
        const int level = static_cast<int>(c * double(mindot) * rate);
        if (debug >= 3 && c >= 20 && step > 0 && c % step == 0)
            std::printf("%d ", c);
        bool shaped = false;
        if (maxval != -1 && minval <= 0 && (mindot == 3 || mindot == 4)) {
            int r = 0, cc = 0;
            if (LowestHeight(c, r, cc, 1) != 0) {
                std::printf("LowestHeight not found 1\n");
                return AppendError(where, 13501, "LowestHeight not found 1");
            }
            shaped = (mindot == 3 ? ValidateLowestTriangle(r, cc, level) : ValidateLowestSquare(r, cc, level)) == 1;
        }
        for (int k = 0; !shaped && k < mindot; ++k) {
            int r = 0, cc = 0;
            if (LowestHeight(c, r, cc, 1) != 0)
                return notFound(c, k);
            int t = 0;
            if (maxval == -1)
                t = c * mindot;
            else if (progressive == 0)
                t = k >= minval ? level : 0;
            else
                t = k >= minval ? static_cast<int>(double(k) * level / mindot) : 0;
            arrp[r][cc].thr = t;
        }
        filled += mindot;
    }
    if (debug >= 1) {
        std::printf("dot filling done\n");
        std::printf("filling the rest being %d pixels: \n", F - filled);
    }

    const int restStep = (F - filled) / 20;
    int full = 0;
    int c = 0;
    for (int n = filled; n < F;) {
        if (full >= nclus) {
            return SetError(where, -1, "Not enough free pixels found");
        }
        if (clusters[c].full != 0) {
            c = (c + 1) % nclus;
            continue;
        }
        int r = -1, cc = -1;
        LowestHeight(c, r, cc, 0);
        if (r < 0) {
            clusters[c].full = 1;
            ++full;
        } else {
            arrp[r][cc].thr = maxval == -1 ? n : static_cast<int>(n * rate);
            ++n;
            if (debug > 2 && restStep != 0 && (n - filled) % restStep == 0)
                std::printf("%d  ", n - filled);
        }
        c = (c + 1) % nclus;
    }
    if (debug > 1) {
        int withThreshold = 0, stillFree = 0;
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h) {
                withThreshold += arrp[v][h].thr >= 0;
                stillFree += arrp[v][h].thr == -1;
            }
        std::printf("numFilledPixelsMindot %d countfilled %d countnotfilled %d \n", filled, withThreshold, stillFree);
    }
    for (int k = 0; k < nclus; ++k)
        clusters[k].full = 0;
    status = kStatusFilled;
    return 0;
}
