// Ssb: screen angles and rulings of a supercell, angle reduction, the rotation flags, and the
// centres of the dots and of the holes between them (optionally moved by a centre scheme).
#include <Dottavel/Ssb.h>

#include "../utilities/Rounding.h"
#include "LatticeWalk.h"
#include "TileMemory.h"

#include <cmath>
#include <cstdio>

namespace {

double reduce(double angle, double period)
{
    const double q = std::trunc(angle / period);
    return angle < 0 ? angle + (1 - q) * period : angle - q * period;
}

double frac(double x)
{
    return x - std::trunc(x);
}

} // namespace

double Ssb::Calculate_ScreenAngle(int A, int B, int M, int N, int period)
{
    if (A == 0 && B == 0)
        return 0;
    const double y = double(B) * N - double(A) * M;
    const double x = double(A) * N + double(B) * M;
    if (y == 0 && x == 0)
        return 0;
    const double a = std::atan2(y, x) * 180.0 / kPi;
    return period == 0 ? a : reduce(a, period);
}

double Ssb::Calculate_ScreenAngle()
{
    if (m_A == 0 && m_B == 0)
        return 0;
    const double y = double(m_B) * m_N - double(m_A) * m_M;
    const double x = double(m_A) * m_N + double(m_B) * m_M;
    if (y == 0 && x == 0) {
        angle = 0;
        return angle;
    }
    double a = std::atan2(y, x) * 180.0 / kPi;
    if (a > 90)
        a -= 90 * std::trunc(a / 90);
    else if (a < 0)
        a += (1 - std::trunc(a / 90)) * 90;
    angle = a;
    return angle;
}

double Ssb::Calculate_ScreenAngle360(int reverse)
{
    if (m_A == 0 && m_B == 0)
        return 0;
    const double first = m_B == 0 ? 0.0 : std::atan(double(m_A) / m_B) * 180.0 / kPi;
    const double second = m_N == 0 ? 90.0 : std::atan(double(m_M) / m_N) * 180.0 / kPi;
    double a = first + second;
    if (a > 360)
        a -= 360;
    if (reverse != 0)
        a = 360 - a;
    angle = a;
    return angle;
}

double Ssb::Calculate_Ruling(int A, int B, int M, int N, double res)
{
    if ((A == 0 && B == 0) || res < 1e-20)
        return 0;
    const double dots = double(M) * M + double(N) * N;
    const double area = double(A) * A + double(B) * B;
    return std::sqrt(dots) * res / std::sqrt(area);
}

double Ssb::Calculate_Ruling()
{
    if ((m_A == 0 && m_B == 0) || resolution < 1e-20)
        return 0;
    const int64_t area = int64_t{m_A} * m_A + int64_t{m_B} * m_B;
    const double dots = double(m_M) * m_M + double(m_N) * m_N;
    ruling = std::sqrt(dots) * resolution / std::sqrt(static_cast<double>(area));
    return ruling;
}

double Ssb::NormaliseAngle(double a, int period)
{
    if (period == 0)
        return a;
    return reduce(a, period);
}

double Ssb::NormaliseAngle90(double a, double& asked)
{
    if (a < 0)
        a += (1 - std::trunc(a / 360)) * 360;
    asked = a;
    if (a >= 180)
        a -= 180 * std::trunc(a / 180);
    if (a > 90)
        a -= 90;
    return a;
}

void Ssb::GetRotParams(double reference, double found, int* swapChainDirection, int* swapSamples)
{
    const double d = (reference - found) / 90;
    const long k = static_cast<long>(d >= 0 ? std::trunc(d + 0.5) : -std::trunc(-d + 0.5));
    int chain = 0;
    int samples = 0;
    if (k == 1 || k == -3) {
        chain = 1;
    } else if (k == 2 || k == -2) {
        samples = 1;
    } else if (k == 3 || k == -1) {
        chain = 1;
        samples = 1;
    }
    if (swapChainDirection != nullptr)
        *swapChainDirection = chain;
    if (swapSamples != nullptr)
        *swapSamples = samples;
}

double Ssb::AngleAfterTileRotation(double a, int first, int second, int period)
{
    if (first >= 1)
        a = -a;
    if (first != second)
        a += 90;
    return NormaliseAngle(a, period);
}

double Ssb::invAngleAfterTileRotation(double a, int first, int second, int period)
{
    if (first >= 1)
        a = -a;
    if (first != second)
        a -= 90;
    return NormaliseAngle(a, period);
}

void Ssb::move_dotcenter(double v, double h, double& movedV, double& movedH, int scheme)
{
    switch (scheme) {
    case 1: {
        const double rv = rnd_glob();
        movedV = std::trunc(rv + v);
        const double rh = rnd_glob();
        movedH = std::trunc(rh + h);
        return;
    }
    case 2:
    case 3: {
        double nv = 0;
        double nh = 0;
        if (scheme == 2) {
            const double rv = rnd_glob();
            nv = std::trunc(rv + 2 * v + 0.5) / 2 - 0.25;
            const double rh = rnd_glob();
            nh = std::trunc(rh + 2 * h + 0.5) / 2 - 0.25;
        } else {
            nv = std::trunc(2 * v + 0.4999) / 2 - 0.25;
            nh = std::trunc(2 * h + 0.4999) / 2 - 0.25;
        }
        const bool r2 = scheme == 2;
        const double fv = frac(nv);
        const double fh = frac(nh);
        if (nv > 0)
            nv += fv > 0.5 ? (r2 ? 0.02 : 0.01) : (r2 ? -0.025 : -0.011);
        else
            nv += fv > 0.5 ? (r2 ? -0.02 : -0.01) : (r2 ? 0.025 : 0.011);
        if (nh > 0)
            nh += fh > 0.5 ? (r2 ? -0.03 : -0.01) : (r2 ? 0.035 : 0.011);
        else
            nh += fh > 0.5 ? (r2 ? 0.03 : 0.01) : (r2 ? -0.035 : -0.011);
        movedV = nv;
        movedH = nh;
        return;
    }
    case 4: {
        const double rv = rnd_glob();
        movedV = 8 - 16 * rv + v;
        const double rh = rnd_glob();
        movedH = 8 - 16 * rh + h;
        return;
    }
    default:
        movedV = v;
        movedH = h;
        return;
    }
}

void Ssb::move_dotcenter_velkor(double v, double h, double& movedV, double& movedH, double amplitude)
{
    const double rv = rnd_glob();
    movedV = amplitude - 2 * (rv * amplitude) + v;
    const double rh = rnd_glob();
    movedH = amplitude - 2 * (rh * amplitude) + h;
}

int Ssb::Calculate_DotCenters(ssb_point* out, int scheme, int halfShift, int keepPositions)
{
    if ((m_A == 0 && m_B == 0) || out == nullptr)
        return 0;
    const int debug = GetDebugLevel();
    if (debug > 4)
        std::printf("Message : Start calculation centers of dots\n");
    const int64_t D = int64_t{m_M} * m_M + int64_t{m_N} * m_N;
    const int mn = m_M + m_N;
    int index = 0;
    int found = 0;
    for (int i = 0; i < mn; ++i) {
        for (int j = -m_M; j < m_N; ++j) {
            const LatticeWalkDot dot = latticeWalkDot(m_M, m_N, i, j);
            const bool inside = dot.inside;
            if (inside) {
                double v = 0;
                double h = 0;
                latticeWalkCentre(m_A, m_B, m_M, m_N, dot, v, h);
                if (halfShift != 0) {
                    v += (cell_b - cell_a) / 2;
                    h += (cell_a + cell_b) / 2;
                }
                double mv = v;
                double mh = h;
                move_dotcenter(v, h, mv, mh, scheme);
                out[index] = ssb_point{mv, mh};
                ++found;
            }
            if (inside || keepPositions != 0)
                ++index;
        }
    }
    if (debug > 4)
        std::printf("Message : End of calculation dotcenters. # found : %d\n", found);
    return static_cast<int>(D);
}

ssb_point* Ssb::Calculate_DotCenters(int scheme)
{
    if ((m_A == 0 && m_B == 0) || (m_M == 0 && m_N == 0))
        return nullptr;
    const int64_t D = int64_t{m_M} * m_M + int64_t{m_N} * m_N;
    if (GetDebugLevel() > 3)
        std::printf("   Creation of dotcenters :\n");
    if (GetDebugLevel() > 4)
        std::printf("     getM() * mM + mN * mN = %lld\n", static_cast<long long>(D));
    ssb_point* out = tile_new<ssb_point>(static_cast<size_t>(D));
    if (out == nullptr)
        return nullptr;
    Calculate_DotCenters(out, scheme, 0, 0);
    return out;
}

int Ssb::Calculate_DotCenters_Velkor(ssb_point* dots, ssb_point* holes, int /*unused*/)
{
    if ((m_A == 0 && m_B == 0) || dots == nullptr || holes == nullptr)
        return 0;
    const double amplitude = 0.2 * std::sqrt(cell_a * cell_a + cell_b * cell_b);
    const int64_t D = int64_t{m_M} * m_M + int64_t{m_N} * m_N;
    const int mn = m_M + m_N;
    for (int i = 0; i < mn; ++i)
        for (int j = -m_M; j < m_N; ++j) {
            const LatticeWalkDot dot = latticeWalkDot(m_M, m_N, i, j);
            if (dot.inside) {
                double v = 0;
                double h = 0;
                latticeWalkCentre(m_A, m_B, m_M, m_N, dot, v, h);
                ssb_point& d = dots[i * mn + j + m_M];
                move_dotcenter_velkor(v, h, d.v, d.h, amplitude);
            }
        }
    for (int i = 0; i < mn; ++i)
        for (int j = -m_M; j < m_N; ++j)
            if (latticeWalkDot(m_M, m_N, i, j).inside) {
                const ssb_point& d = dots[i * mn + j + m_M];
                holes[i * mn + j + m_M] = ssb_point{d.v + (cell_b - cell_a) / 2, d.h + (cell_a + cell_b) / 2};
            }
    return static_cast<int>(D);
}

void Ssb::Free_DotCenters()
{
    delete[] dotcenters;
    delete[] dotcenters_theo;
    delete[] holecenters;
    delete[] holecenters_theo;
    dotcenters = dotcenters_theo = holecenters = holecenters_theo = nullptr;
}

int Ssb::Create_DotCenters(int scheme)
{
    Free_DotCenters();
    const int mn = m_M + m_N;
    const size_t count = static_cast<size_t>(mn > 0 ? mn : 0) * (mn > 0 ? mn : 0);
    const char* failure = nullptr;
    if ((dotcenters = tile_new<ssb_point>(count)) == nullptr)
        failure = "Could not allocate dotcenters";
    else if ((dotcenters_theo = tile_new<ssb_point>(count)) == nullptr)
        failure = "Could not allocate dotcenters_theo ";
    else if ((holecenters = tile_new<ssb_point>(count)) == nullptr)
        failure = "Could not allocate holecenters ";
    else if ((holecenters_theo = tile_new<ssb_point>(count)) == nullptr)
        failure = "Could not allocate holecenters_theo ";
    if (failure != nullptr) {
        Free_DotCenters();
        return SetError("Ssb::Create_DotCenters", -1, "%s", failure);
    }
    for (size_t k = 0; k < count; ++k)
        dotcenters[k] = dotcenters_theo[k] = holecenters[k] = holecenters_theo[k] = ssb_point{0, 0};
    Calculate_DotCenters(dotcenters_theo, 0, 0, 1);
    Calculate_DotCenters(holecenters_theo, 0, 1, 1);
    Calculate_DotCenters(dotcenters, scheme, 0, 1);
    Calculate_DotCenters(holecenters, scheme, 1, 1);
    return 0;
}

int Ssb::Create_DotCenters_Velkor(int unused)
{
    delete[] dotcenters;
    delete[] holecenters;
    dotcenters = holecenters = nullptr;
    const int mn = m_M + m_N;
    const size_t count = static_cast<size_t>(mn > 0 ? mn : 0) * (mn > 0 ? mn : 0);
    if ((dotcenters = tile_new<ssb_point>(count)) == nullptr)
        return SetError("Ssb::Create_DotCenters_Velkor", -1, "Could not allocate dotcenters");
    if ((holecenters = tile_new<ssb_point>(count)) == nullptr) {
        delete[] dotcenters;
        dotcenters = nullptr;
        return SetError("Ssb::Create_DotCenters_Velkor", -1, "Could not allocate holecenters");
    }
    for (size_t k = 0; k < count; ++k)
        dotcenters[k] = holecenters[k] = ssb_point{0, 0};
    Calculate_DotCenters_Velkor(dotcenters, holecenters, unused);
    return 0;
}
