// Ssb: whole-tile operations on the thresholds: inversion, filling the rest, retouching to a
// maxlevel, the Bernstein and press curves, doubling and rescaling the maxlevel, bumping.
#include <Dottavel/Crc32.h>
#include <Dottavel/Lattice.h>
#include <Dottavel/Ssb.h>
#include <Dottavel/ThresholdScaler.h>

#include <PressCurves/CorvaneCurve.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

int Ssb::Invert()
{
    if (status < kStatusAllocated)
        return SetError("Ssb::Invert", 115, "Ssb in wrong status");
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (arrp[v][h].thr != -3)
                arrp[v][h].thr = maxlevel - arrp[v][h].thr - 1;
    return 0;
}

int Ssb::FillRest(int value)
{
    if (status < kStatusAllocated)
        return SetError("Ssb::FillRest", 115, "Ssb in wrong status");
    if (GetDebugLevel() > 6)
        std::printf(" filling with rest %d\n", value);
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (arrp[v][h].thr == -1)
                arrp[v][h].thr = value;
    return 0;
}

void Ssb::Invalidate(int level)
{
    if (arrp == nullptr)
        return;
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            if (arrp[v][h].thr > level)
                arrp[v][h].thr = -1;
}

int Ssb::Retouche_maxlevel(int newMaxlevel)
{
    if (status < kStatusFilled)
        return SetError("Ssb::Retouche_maxlevel", 115, "Ssb in wrong status");
    const int m = setMaxlevel(newMaxlevel);
    const int side = m_A + m_B;
    int changed = 0;
    for (int v = 0; v < side; ++v) {
        for (int h = 0; h < side; ++h) {
            int pv = v;
            int ph = h;
            Normalise(pv, ph);
            pixel& p = arrp[pv][ph];
            if (p.thr >= m) {
                p.thr = m - 1;
                ++changed;
            }
        }
    }
    return changed;
}

void Ssb::ApplyBezierCurve(double c5, double c4, double c3, double c2, double c1, double c0, int newMaxlevel)
{
    if (GetDebugLevel() > 3)
        std::printf("Apply Bezier curve\n");
    if (newMaxlevel < 1)
        newMaxlevel = maxlevel;
    const int m = maxlevel;
    const int n = newMaxlevel;
    // Thresholds are fractions of maxlevel: without one there is nothing to map.
    if (m <= 0 || arrp == nullptr) {
        SetError("Ssb::ApplyBezierCurve", 116, "Invalid MaxLevel value (==0)");
        return;
    }
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v) {
        for (int h = 0; h < side; ++h) {
            pixel& p = arrp[v][h];
            if (p.thr == -3)
                continue;
            for (int k = 0; k < nlevels; ++k) {
                const int t0 = p.vals != nullptr ? p.vals[k] : p.thr;
                const double offset = m < n ? rnd_glob() : 1.0;
                const double x = (t0 + offset) / m;
                const double y = 1 - x;
                const double value = c5 * x * x * x * x * x + 5 * c4 * x * x * x * x * y + 10 * c3 * x * x * x * y * y +
                                     10 * c2 * x * x * y * y * y + 5 * c1 * x * y * y * y * y + c0 * y * y * y * y * y;
                double scaled = std::trunc(value * n + 0.5) - 1;
                if (scaled < 0)
                    scaled = 0;
                if (scaled > n - 1)
                    scaled = n - 1;
                const int mapped = static_cast<int>(scaled);
                if (k == 0)
                    p.thr = mapped;
                if (p.vals != nullptr)
                    p.vals[k] = mapped;
                if (p.vals == nullptr)
                    break;
            }
        }
    }
    if (n != m)
        setMaxlevel(n);
}

void Ssb::ApplyPredefinedCurve(int curve, int newMaxlevel)
{
    static const double table[5][4] = {
        {0.8, 0.6, 0.4, 0.2}, {1.0, 0.87, 0.81, 0.5}, {1.0, 0.75, 0.68, 0.3}, {1.0, 0.5, 0.68, 0.23}, {1.0, 0.57, 0.79, 0.2}};
    if (curve < 0 || curve > 4) {
        std::printf("Curve not supported ");
        curve = 0;
    }
    const double* c = table[curve];
    ApplyBezierCurve(1.0, c[0], c[1], c[2], c[3], 0.0, newMaxlevel);
}

int Ssb::ApplyCurve(CCorvaneCurve_i* curve)
{
    if (curve == nullptr || arrp == nullptr || maxlevel <= 0)
        return 0;
    const int side = m_A + m_B;
    auto map = [&](int t0) {
        if (t0 < 0 || t0 >= maxlevel)
            return t0;
        const double f = curve->GetX(static_cast<double>(t0) / maxlevel);
        const double x = maxlevel * f;
        double r = x >= 0 ? std::trunc(x + 0.5) : -std::trunc(-x + 0.5);
        if (r < 0 || std::isnan(r))
            r = 0;
        if (r > maxlevel - 1)
            r = maxlevel - 1;
        return static_cast<int>(r);
    };
    for (int v = 0; v < side; ++v) {
        for (int h = 0; h < side; ++h) {
            pixel& p = arrp[v][h];
            if (p.thr == -3)
                continue;
            if (p.vals == nullptr) {
                p.thr = map(p.thr);
                continue;
            }
            for (int k = 0; k < nlevels; ++k) {
                p.vals[k] = map(p.vals[k]);
                if (k == 0)
                    p.thr = p.vals[0];
            }
        }
    }
    return 0;
}

int Ssb::DoubleMaxlevel()
{
    if (arrp != nullptr) {
        const int side = m_A + m_B;
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h)
                if (arrp[v][h].thr != -3)
                    arrp[v][h].thr = 2 * arrp[v][h].thr + 1;
    }
    if (2 * int64_t{maxlevel} >= 1)
        setMaxlevel(static_cast<int>(2 * int64_t{maxlevel} > kMaxMaxlevel ? kMaxMaxlevel : 2 * maxlevel));
    return 0;
}

int Ssb::SetNewMaxlevel(int newMaxlevel, int random)
{
    CThresholdScaler scaler(maxlevel, newMaxlevel, random);
    if (arrp != nullptr) {
        const int side = m_A + m_B;
        for (int v = 0; v < side; ++v) {
            for (int h = 0; h < side; ++h) {
                pixel& p = arrp[v][h];
                if (p.thr == -3)
                    continue;
                p.thr = scaler.ScaleWithLimits(p.thr);
                if (p.vals != nullptr)
                    for (int k = 0; k < nlevels; ++k)
                        p.vals[k] = scaler.ScaleWithLimits(p.vals[k]);
            }
        }
    }
    if (newMaxlevel >= 1)
        setMaxlevel(newMaxlevel);
    return 0;
}

int Ssb::BumpScreen(int level, double fraction)
{
    if (fraction <= 0.001 || arrp == nullptr)
        return 0;
    const int64_t top = (level > 0 && level <= maxlevel) ? level : maxlevel;
    double rb = maxlevel * fraction;
    int64_t b = static_cast<int64_t>(rb >= 0 ? std::trunc(rb + 0.5) : -std::trunc(-rb + 0.5));
    if (b > top - 1)
        b = top - 1;
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v) {
        for (int h = 0; h < side; ++h) {
            pixel& p = arrp[v][h];
            if (p.thr < 0 || p.thr > top)
                continue;
            int64_t t = top * (p.thr - b) / (top - b);
            p.thr = static_cast<int>(t < 0 ? 0 : t);
        }
    }
    return 0;
}

int Ssb::CalcCsbDataLength(int storedMaxlevel, int* bytesPerSample, int* samples, int* checksum)
{
    const int64_t count = cellArea() * nlevels;
    if (count > INT_MAX)
        return SetError("Ssb::CalcCsbDataLength", -1, "Tile too large for a csb file (A=%d, B=%d)", m_A, m_B);
    const int bytes = storedMaxlevel >= 65535 ? 4 : (storedMaxlevel >= 255 ? 2 : 1);
    if (bytesPerSample != nullptr)
        *bytesPerSample = bytes;
    if (samples != nullptr)
        *samples = static_cast<int>(count);
    if (checksum == nullptr)
        return 0;
    *checksum = 0;
    if (arrp == nullptr || storedMaxlevel < 1)
        return 0;
    // The CRC-32 of the block the single-threshold writer makes for that maxlevel.
    csbheader header{};
    header.tileKind = CSB_KIND_SINGLE;
    header.flags = bytes == 4 ? 5u : (bytes == 2 ? 3u : 1u);
    header.A = m_A;
    header.B = m_B;
    ssb2csb_parameters(m_A, m_B, &header.height, &header.width, nullptr, nullptr);
    header.maxlevel = storedMaxlevel;
    header.thresholdsPerPixel = nlevels;
    std::vector<unsigned char> block;
    try {
        block.resize(static_cast<size_t>(count) * static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        return SetError("Ssb::CalcCsbDataLength", -1, "Not enough memory to allocate csbdata");
    }
    if (Ssb::MakeCsbData(block.data(), &header, static_cast<int>(block.size())) != 0)
        return AppendError("Ssb::CalcCsbDataLength", 0, "Error in MakeCsbData()");
    *checksum = static_cast<int>(CCrc32().Compute(block.data(), static_cast<int>(block.size())));
    return 0;
}
