// Greatest common divisors, the brick form, the K, L, M form and the quadrant search.
#include <Dottavel/Lattice.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

void reportZeroModulo()
{
    std::fputs("\nError : second argument of modulo equals 0 !\n", stdout);
    std::fflush(stdout);
}

// Remainder of the truncating division; x % -1 is 0 without the trap of the smallest value.
int64_t remainderOf(int64_t x, int64_t m)
{
    return m == -1 ? 0 : x % m;
}

int64_t positiveModulo(int64_t x, int64_t m)
{
    const int64_t r = remainderOf(x, m);
    return r < 0 ? r + m : r;
}

int64_t gcdSteps(int64_t a, int64_t b)
{
    if (a == 0 || b == 0)
        return 0;
    int64_t s = std::min(a, b);
    int64_t r = remainderOf(std::max(a, b), s);
    while (r != 0) {
        const int64_t next = remainderOf(s, r);
        s = r;
        r = next;
    }
    return s;
}

// The (A, B) normalisation of the tile square in 64-bit arithmetic.
void normaliseInSquare(int64_t& v, int64_t& h, int64_t a, int64_t b)
{
    const int64_t d = a * a + b * b;
    if (d == 0) {
        reportZeroModulo();
        return;
    }
    const int64_t x = v - a;
    const int64_t p = positiveModulo(b * x + a * h, d);
    const int64_t q = positiveModulo(b * h - a * x, d);
    v = (b * p - a * q) / d + a;
    h = (a * p + b * q) / d;
}

} // namespace

int modulo(int a, int b)
{
    if (b == 0) {
        reportZeroModulo();
        return 0;
    }
    if (b == -1)
        return 0;
    return a < 0 ? (b + a % b) % b : a % b;
}

int gcd_m(int a, int b)
{
    return static_cast<int>(gcdSteps(a, b));
}

int64_t gcd64_m(int64_t a, int64_t b)
{
    return gcdSteps(a, b);
}

int multi_gcd(const int* values, int count)
{
    if (values == nullptr || count < 1)
        return 1;
    int64_t g = 0;
    for (int i = 0; i < count; ++i) {
        if (values[i] == 0)
            continue;
        g = g == 0 ? values[i] : gcdSteps(g, values[i]);
    }
    return g == 0 ? 1 : static_cast<int>(g);
}

int fnt_gcd_mn(int a, int b, int* x, int* y)
{
    int localX = 0;
    int localY = 0;
    int& cx = x != nullptr ? *x : localX;
    int& cy = y != nullptr ? *y : localY;
    if (a == 0) {
        cx = 0;
        cy = b != 0 ? 1 : 0;
        return b != 0 ? b : INT_MAX;
    }
    if (b == 0) {
        cx = 1;
        cy = 0;
        return a;
    }
    const int64_t absA = std::llabs(a);
    const int64_t absB = std::llabs(b);
    const bool aLarger = absA >= absB;
    // Remainders with their coefficients over (larger, smaller).
    int64_t r0 = aLarger ? absA : absB;
    int64_t r1 = aLarger ? absB : absA;
    int64_t s0 = 1, t0 = 0, s1 = 0, t1 = 1;
    while (r1 != 0) {
        const int64_t q = r0 / r1;
        const int64_t r2 = r0 - q * r1;
        const int64_t s2 = s0 - q * s1;
        const int64_t t2 = t0 - q * t1;
        r0 = r1;
        r1 = r2;
        s0 = s1;
        s1 = s2;
        t0 = t1;
        t1 = t2;
    }
    const int64_t coefficientA = aLarger ? s0 : t0;
    const int64_t coefficientB = aLarger ? t0 : s0;
    cx = static_cast<int>(a < 0 ? -coefficientA : coefficientA);
    cy = static_cast<int>(b < 0 ? -coefficientB : coefficientB);
    return static_cast<int>(std::min<int64_t>(r0, INT_MAX));
}

void ssb2csb_parameters(int A, int B, int* height, int* width, int* shift, int* shiftBack)
{
    int g = 0, L = 0, s = 0, back = 0;
    if (A != 0 || B != 0) {
        int x = 0;
        int y = 0;
        g = fnt_gcd_mn(A, B, &x, &y);
        const int64_t area = int64_t{A} * A + int64_t{B} * B;
        const int64_t l = area / g;
        if (l == 0) {
            reportZeroModulo();
        } else {
            const int64_t sh = positiveModulo(int64_t{y} * A - int64_t{x} * B, l);
            const int64_t rows = (int64_t{A} + B) / g - 1;
            back = static_cast<int>(l - positiveModulo(rows * sh, l));
            s = static_cast<int>(sh);
        }
        L = static_cast<int>(l);
    }
    if (height)
        *height = g;
    if (width)
        *width = L;
    if (shift)
        *shift = s;
    if (shiftBack)
        *shiftBack = back;
}

int calcTileRepeatLength(int A, int B)
{
    if (A == 0 || B == 0)
        return A + B;
    int height = 0, width = 0, shift = 0, back = 0;
    ssb2csb_parameters(A, B, &height, &width, &shift, &back);
    const int64_t area = int64_t{A} * A + int64_t{B} * B;
    const int64_t g = gcdSteps(width, shift);
    return static_cast<int>(g == 0 ? area : area / g);
}

int ABMN_to_KLM(int A, int B, int M, int N, int* K, int* L, int* Mk)
{
    if ((A == 0 && B == 0) || (M == 0 && N == 0))
        return -1;
    int64_t k = 0, l = 0, mk = 0;
    if (A == 0) {
        k = N, l = M, mk = B;
    } else if (B == 0) {
        k = M, l = N, mk = A;
    } else {
        const int64_t g = gcdSteps(A, B);
        const int64_t a = A / g;
        const int64_t b = B / g;
        mk = (a * a + b * b) * g;
        k = b * N - a * M;
        l = int64_t{M} * b + a * N;
    }
    if (mk < 1 || (k == 0 && l == 0))
        return -1;
    // Turned by a multiple of 90 degrees so that K > 0 and L >= 0.
    if (k < 0 && l >= 1) {
        const int64_t t = k;
        k = l;
        l = -t;
    } else if (k < 0 && l <= 0) {
        k = -k;
        l = -l;
    } else if (k >= 0 && l < 0) {
        const int64_t t = k;
        k = -l;
        l = t;
    }
    if (K)
        *K = static_cast<int>(k);
    if (L)
        *L = static_cast<int>(l);
    if (Mk)
        *Mk = static_cast<int>(mk);
    return 0;
}

int KLM_to_ABMN(int K, int L, int Mk, int* A, int* B, int* M, int* N)
{
    if (Mk < 1 || (K < 1 && L < 1))
        return -1;
    int a = 0, b = Mk, m = 0, n = 0;
    if (K == 0) {
        n = std::abs(L);
    } else {
        m = L;
        n = K;
    }
    if (A)
        *A = a;
    if (B)
        *B = b;
    if (M)
        *M = m;
    if (N)
        *N = n;
    return 0;
}

void look_for_kwadrant(int* v, int* h, int A, int B, int A2, int B2)
{
    if (v == nullptr || h == nullptr)
        return;
    int64_t row = *v;
    if (A2 == A && B2 == B) {
        int64_t column = *h;
        normaliseInSquare(row, column, A, B);
        *v = static_cast<int>(row);
        *h = static_cast<int>(column);
        return;
    }
    // The widened tile: k columns of it belong to one column of the (A, B) square.
    const int k = A != 0 ? A2 / A : 0;
    if (k == 0) {
        reportZeroModulo();
        return;
    }
    int64_t column = *h / k;
    const int within = *h - k * (*h / k);
    normaliseInSquare(row, column, A, B);
    *v = static_cast<int>(row);
    *h = static_cast<int>(column * k + within);
}
