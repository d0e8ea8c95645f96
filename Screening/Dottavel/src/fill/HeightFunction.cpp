// HeightFunction: the shape set-up and the height of a position for every dot shape.
#include <Dottavel/HeightFunction.h>
#include <Dottavel/Random.h>
#include <Dottavel/RoundDiamondSpot.h>
#include <Dottavel/Ssb.h>

#include "../utilities/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr double kOutside = 1e30;
// The inner solve of the super-ellipse converges in a few steps; a bound keeps a position where
// it does not from running on.
constexpr int kNewtonSteps = 100;

} // namespace

void HeightFunction::Clear()
{
    option = 0;
    criticalheight = 0;
    A = B = M = N = 0;
    side = period = axis_cos = 0;
    seed = 0;
    shape = 0;
    matrix_width = matrix_height = 0;
    matrix = nullptr;
    matrix_max = 0;
    matrix_flags = 0;
    source = nullptr;
    source_scale = 0;
    xaa = excen = 0;
    power = pp = 0;
}

void HeightFunction::SetGeometry(int a, int b, int m, int n)
{
    A = a;
    B = b;
    M = m;
    N = n;
    const double area = double(a) * a + double(b) * b;
    const double dots = double(m) * m + double(n) * n;
    side = std::sqrt(area);
    period = dots > 0 ? side / std::sqrt(dots) : 0;
    const double first = double(a) * m - double(b) * n;
    const double second = double(a) * n + double(b) * m;
    const double X = std::fabs(first) > std::fabs(second) ? first : second;
    axis_cos = area > 0 ? period * std::fabs(X) / area : 0;
}

HeightFunction::HeightFunction(int a, int b, int m, int n, int shapeIn, const ShapeOptions* options, int optionIn,
                               int seedIn)
{
    Clear();
    SetGeometry(a, b, m, n);
    shape = shapeIn;
    SetUp(options);
    option = optionIn;
    seed = seedIn;
    if (shape == 51)
        ShapeSpotFunction().Init(period > 0 ? 1.0 / period : 0.0, 4095);
}

HeightFunction::HeightFunction(int a, int b, int m, int n, int width, int height, const unsigned short* values,
                               int flags, int optionIn, int seedIn)
{
    Clear();
    SetGeometry(a, b, m, n);
    shape = 100;
    criticalheight = 127.5;
    matrix_width = width;
    matrix_height = height;
    matrix = values;
    matrix_flags = flags;
    if (values != nullptr && width > 0 && height > 0)
        matrix_max = *std::max_element(values, values + static_cast<size_t>(width) * height);
    option = optionIn;
    seed = seedIn;
}

HeightFunction::HeightFunction(int a, int b, int m, int n, Ssb* sourceIn, double scale, int seedIn)
{
    Clear();
    SetGeometry(a, b, m, n);
    shape = -1;
    criticalheight = period / 2;
    source = sourceIn;
    source_scale = scale;
    seed = seedIn;
}

void HeightFunction::SetShape(int shapeIn)
{
    shape = shapeIn;
    SetUp(nullptr);
}

void HeightFunction::SetUp(const ShapeOptions* options)
{
    const double P = period;
    pp = 0;
    power = 4;
    excen = 1.0;
    criticalheight = P / 2;
    switch (shape) {
    case -1:
        criticalheight = 0.5;
        break;
    case 0:
        criticalheight = 0.35;
        break;
    case 1:
        excen = 0.68;
        break;
    case 2:
    case 5:
        xaa = 20.0;
        if (P != 0)
            excen = std::max(0.8, 0.95 - 2 / P);
        if (shape == 5)
            criticalheight = P / 2 * 1.08;
        break;
    case 3:
        excen = 0.98;
        break;
    case 4:
        excen = 0.03;
        power = 0;
        break;
    case 6:
        criticalheight = 0.4 * P;
        break;
    case 7:
        excen = 0.7;
        criticalheight = 1.0;
        break;
    case 8:
        criticalheight = 0.8 * P;
        excen = 3000.0;
        break;
    case 9:
    case 10:
    case 11:
    case 12:
        excen = 0.2 * (shape - 8);
        shape = 3;
        break;
    case 13:
        xaa = 105.0;
        excen = 0.5;
        power = 95083;
        criticalheight = 0.8;
        break;
    case 14:
        xaa = 30.0;
        excen = 0.5;
        break;
    case 15:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
        excen = 0.5;
        criticalheight = 0.5;
        break;
    case 16:
    case 17:
        break;
    case 18:
        criticalheight = 0.95 * P;
        power = 0;
        excen = 0.03;
        if (options != nullptr && options->excen > -0.1) {
            shape = 3;
            excen = options->excen;
        }
        break;
    case 51:
    case 52:
        criticalheight = P / 2 * 0.7;
        break;
    default:
        if (shape == 19 || shape == 20 || (shape >= 27 && shape <= 50) || shape >= 53)
            shape = 0;
        break;
    }
    if (options == nullptr)
        return;
    if (options->pp != -1)
        pp = options->pp;
    if (options->excen > -0.1)
        excen = options->excen;
    if (options->xaa > -0.1)
        xaa = options->xaa;
    if (options->power != -1)
        power = options->power;
    if (options->criticalheight_factor > 0)
        criticalheight *= options->criticalheight_factor;
}

double HeightFunction::HalfPeriod() const
{
    if (M == 0)
        return N != 0 ? side / (2.0 * N) : 0;
    return side / (2 * std::sqrt(double(M) * M + double(N) * N));
}

void HeightFunction::CellFrame(double v, double h, bool fold, double& x, double& y) const
{
    if (M == 0) {
        x = side > 0 ? (B * h - A * v) / side : 0;
        y = side > 0 ? -(B * v + A * h) / side : 0;
    } else {
        const double p = double(A) * N + double(B) * M;
        const double q = double(B) * N - double(A) * M;
        const double s = side * std::sqrt(double(M) * M + double(N) * N);
        x = (q * h - p * v) / s;
        y = -(q * v + p * h) / s;
    }
    if (fold) {
        const double half = period / 2;
        x = x > 0 ? x - half : x + half;
        y = y > 0 ? y - half : y + half;
    }
}

double HeightFunction::Height(double v, double h, bool fold)
{
    switch (shape) {
    case -1:
        return Sampled(v, h);
    case 0:
    case 52:
        return Round(v, h, fold, shape == 0);
    case 1:
    case 2:
    case 5:
    case 14:
        return Oval(v, h, fold);
    case 3:
        return Diamond(v, h, fold);
    case 4:
    case 18:
        return power > 0 ? Lines(v, h) : [&] {
            double x = 0;
            double y = 0;
            CellFrame(v, h, fold, x, y);
            const double X = std::fabs(x);
            const double Y = std::fabs(y);
            return pp == 1 ? 3 * (excen * X + Y) : 3 * (excen * Y + X);
        }();
    case 6:
    case 8:
        return Square(v, h, fold);
    case 7:
        return RoundSquare(v, h, fold);
    case 13:
        return EllipticTransition(v, h, fold);
    case 15:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
        return SquareCorners(v, h, fold);
    case 16:
    case 17:
        return Diagonal(v, h);
    case 51: {
        if (excen <= 0 || excen > 1)
            excen = 1.0;
        double x = 0;
        double y = 0;
        CellFrame(v, h, fold, x, y);
        return std::fabs(4095.0 - ShapeSpotFunction().Height(x / period, y / period));
    }
    case 100:
        return Matrix(v, h, fold);
    default:
        std::printf("Error : Unsupported dotshape !\n");
        if (excen <= 0 || excen > 1)
            excen = 1.0;
        return Round(v, h, false, false);
    }
}

double HeightFunction::Round(double v, double h, bool fold, bool superEllipse) const
{
    double x = 0;
    double y = 0;
    CellFrame(v, h, fold, x, y);
    const double P = period;
    const double r = std::sqrt(x * x + y * y);
    if (!superEllipse || xaa <= 0) {
        // Only the plain round dot resets the eccentricity; it does not use it.
        return r / P;
    }
    const double E = excen;
    const double R = P * xaa * 0.5;
    const double R2 = E > 1 ? R / E : R * E;
    const bool wide = E > 1;
    if (r < R2 || r >= R)
        return r / P;
    const double a = wide ? x : y;
    const double b = wide ? y : x;
    const double c = (std::sqrt(R2 * R) - R2) / (R - R2);
    auto g = [&](double t) {
        const double u = (t - R2) / (R - R2);
        double tp = t;
        if (u > 0 && u < 1) {
            double s = u;
            auto f = [&](double z, double keep) {
                const double o = 1 - keep;
                return 4 * c * z * o * o * o + 6 * c * z * z * o * o + 4 * c * z * z * z * o + z * z * z * z;
            };
            double res = 0;
            int steps = 0;
            do {
                const double fs = f(s, s);
                res = fs - u;
                const double slope = f(s + 0.001, s) - fs;
                if (slope == 0)
                    break;
                s -= res * 0.001 / slope;
            } while (std::fabs(res) > 0.0001 && ++steps < kNewtonSteps);
            tp = s * s * s * s * (R - R2) + R2;
        }
        return a * a * tp * tp / (t * t * t * t) + b * b / (tp * tp);
    };
    double lo = R2;
    double hi = R;
    double mid = lo;
    do {
        mid = lo + (hi - lo) / 2;
        if ((g(lo) - 1) * (g(mid) - 1) > 0)
            lo = mid;
        else
            hi = mid;
    } while (std::fabs(hi - lo) > 0.001);
    return mid / P;
}

double HeightFunction::Oval(double v, double h, bool fold) const
{
    const double k = std::min(0.99, xaa / 100);
    const int w = power;
    const double E = std::min(0.99, std::max(0.01, excen));
    const double H = HalfPeriod();
    double x = 0;
    double y = 0;
    CellFrame(v, h, fold, x, y);
    x += 0.001;
    y += 0.0015;
    if (pp == 0)
        std::swap(x, y);
    double X = std::fabs(x);
    double T = std::fabs(y);
    const bool mirrored = T > H;
    if (mirrored)
        T = 2 * H - T;
    double lim = 0;
    double d = 0;
    if (H > X) {
        lim = H - E * X;
        d = (H - X) * E;
    } else {
        lim = (1 - 2 * E) * H + E * X;
        d = (X - H) * E;
    }
    bool flip = false;
    double height = 0;
    if (d < T && T < lim) {
        const double c1 = 1 - E;
        const double c2 = c1 * H;
        const double c3 = 1 - k;
        const double c4 = c2 * c3;
        const double q = c4 / E;
        double s = 0;
        if (q > X)
            s = E * E * X * X / (2 * H * (E - 1) * c3) + c1 * k * H / 2 + H * E;
        else if (H - q > X)
            s = (H - X) * E + c2 / 2;
        else
            s = (X * X - 2 * X * H + H * H) * E * E / 2 / c4 + (H / 2) * c1 * (2 - k);
        flip = T > s;
        if (flip) {
            X = std::fabs(H - X);
            T = std::fabs(H - T);
        }
        const double g = H * E - T;
        const double m = E * E * X * X * k / c3;
        if (g * g + m < 0)
            return kOutside;
        const double sq = std::sqrt(g * g + m);
        const double r1 = (c3 / (E * k)) * (sq + T - H * E);
        const double b = (2 - k) * E;
        const double z = T * T - b * E * (X - H) * (X - H) / c3;
        const double cross = z >= 0 ? H - (std::sqrt(z) + T) * c3 / b : H + 1;
        double u = 0;
        if (r1 > X) {
            u = (sq + T - H * E) / (2 * k * H * c1);
        } else if (cross >= X) {
            u = (T - (H - X) * E) / c2;
        } else {
            if (z < 0)
                return kOutside;
            u = (std::sqrt(z) + T) / (2 * H * (2 - k) * c1);
            if (!flip && X > H)
                u = 2 * T / ((2 - k) * H * c1) - u;
        }
        if (flip)
            u = 1 - u;
        height = c2 * u + H;
    } else {
        if (X > H)
            return kOutside;
        flip = T >= lim;
        if (flip) {
            X = std::fabs(H - X);
            T = std::fabs(H - T);
        }
        const double t = T / (H * E);
        const double tp = w > 1 ? std::pow(t, w) : t;
        const double wv = ((1 - E) * tp + E) * T;
        const double a = H * H + X * X - wv * wv / (E * E);
        const double D = a * a - 4 * H * H * X * X;
        double z = 0;
        if (D >= 0) {
            z = H * H - std::sqrt(D);
            if (z < 0)
                return kOutside;
        } else {
            z = H * H + std::sqrt(-D);
        }
        height = std::sqrt(z);
        if (flip)
            height = (3 - E) * H - height;
    }
    if (mirrored) {
        const double X2 = flip ? std::fabs(H - X) : X;
        height = 2 * ((3 - E) * H - std::fabs(H - X2)) - height;
    }
    return height;
}

double HeightFunction::Diamond(double v, double h, bool fold) const
{
    const double E = excen;
    const double H = HalfPeriod();
    double x = 0;
    double y = 0;
    CellFrame(v, h, fold, x, y);
    if (pp == 0)
        std::swap(x, y);
    double X = std::fabs(x);
    double T = std::fabs(y);
    const bool mirrored = T > H;
    if (mirrored)
        T = 2 * H - T;
    const bool near = H > X;
    const double base = near ? H : (1 - 2 * E) * H;
    const double upper = near ? base - X * E : base + X * E;
    const double lower = near ? (H - X) * E : (X - H) * E;
    bool flip = false;
    double height = 0;
    if (lower < T && T < upper) {
        const double a = H - X;
        const double wr = (1 - E) * H;
        flip = T > a * E + wr / 2;
        if (flip) {
            X = std::fabs(a);
            T = std::fabs(H - T);
        }
        double u = (T - (H - X) * E) / wr;
        if (flip)
            u = 1 - u;
        height = wr * u + H;
    } else {
        flip = T >= upper;
        if (flip) {
            X = std::fabs(H - X);
            T = std::fabs(H - T);
        }
        height = T / E + X;
        if (flip)
            height = (3 - E) * H - (T / E + X);
    }
    if (mirrored) {
        if (flip)
            X = std::fabs(H - X);
        height = 2 * ((3 - E) * H - std::fabs(H - X)) - height;
    }
    return std::fabs(height);
}

double HeightFunction::Lines(double v, double h) const
{
    const double p = double(M) * B + double(A) * N;
    const double q = double(A) * M - double(B) * N;
    double t = 0;
    if (std::fabs(q) <= std::fabs(p)) {
        const double r = p != 0 ? q / p : 0;
        t = pp == 1 ? r * v - h : -r * h - v;
    } else {
        const double r = p / q;
        t = pp == 1 ? v - r * h : -h - r * v;
    }
    return t >= 0 ? 2 * std::floor(t) : 2 * std::floor(-t) - 1;
}

double HeightFunction::Square(double v, double h, bool fold)
{
    double x = 0;
    double y = 0;
    CellFrame(v, h, fold, x, y);
    const double X = std::fabs(x);
    const double Y = std::fabs(y);
    const double m = std::max(X, Y);
    const double r = std::sqrt(X * X + Y * Y);
    if (m < 0.5)
        return rnd(&seed) / 1000;
    if (m < period / 4)
        return m + r / 30000;
    if (shape == 6)
        return m - r / 30000;
    return m - (r / excen - period * 1.414214 / 4);
}

double HeightFunction::RoundSquare(double v, double h, bool fold) const
{
    double x = 0;
    double y = 0;
    CellFrame(v, h, fold, x, y);
    const double Xp = 2 * std::fabs(x) / period;
    const double Yp = 2 * std::fabs(y) / period;
    auto bz = [](double f) {
        const double o = 1 - f;
        return 10 * f * f * f * o * o + 5 * f * f * f * f * o + f * f * f * f * f;
    };
    auto ang = [](double a, double b) { return std::atan2(std::min(a, b), std::max(a, b)) / (kPi / 4); };
    auto radius = [&](double a, double b) { return std::sqrt(a * a + b * b) * (1 + 0.2 * bz(ang(a, b))); };
    const double R1 = radius(Yp * excen, Xp);
    const double R2 = radius((1 - Yp) * excen, 1 - Xp);
    return R2 > R1 ? R1 : 2 - R2;
}

double HeightFunction::EllipticTransition(double v, double h, bool fold) const
{
    const double k1 = (power / 1000) / 100.0;
    const double k2 = (power % 1000) / 100.0;
    const double Kp = xaa / 100;
    const double E = excen;
    const double H = HalfPeriod();
    double x = 0;
    double y = 0;
    CellFrame(v, h, fold, x, y);
    const double X = std::fabs(x);
    const double Y = std::fabs(y);
    double r = std::sqrt(x * x + y * y);
    const double R1 = H * k1;
    const double R2 = H * k2;
    if (r > R2) {
        const double f = (r - R2) / r;
        const double E6 = E * E * E * E * E * E;
        r = f * std::sqrt(y * y * E * E + x * x / E6) + R2;
        if (r > R1)
            r = f * std::sqrt(x * x * E * E + y * y / E6) + R1;
    }
    if (pp < 1 && r > period * Kp / 2)
        r = 1.2 * period - std::sqrt((H - Y) * (H - Y) + (H - X) * (H - X));
    return r / period;
}

double HeightFunction::SquareCorners(double v, double h, bool fold) const
{
    int s1 = 1;
    int s2 = 0;
    int s3 = 0;
    double W = 0.55;
    switch (shape) {
    case 22:
        s3 = 1;
        break;
    case 23:
        s2 = s3 = 1;
        break;
    case 24:
        W = 1.05;
        break;
    case 25:
        s2 = 1;
        W = 1.05;
        break;
    case 26:
        s2 = s3 = 1;
        W = 1.05;
        break;
    default:
        break;
    }
    const double E = excen;
    const double E3 = E * E * E;
    const double H = HalfPeriod();
    const double P = period;
    double x = 0;
    double y = 0;
    CellFrame(v, h, fold, x, y);
    const double X = std::fabs(x);
    const double Y = std::fabs(y);
    double r = std::sqrt(x * x + y * y);
    const double C = 0.87 * H;
    if (r > C) {
        double cx = 0;
        double cy = C;
        if (X > 1e-20) {
            cx = C * X / r;
            cy = C * Y / r;
        }
        const double dy = Y - cy;
        const double dx = X - cx;
        r = std::sqrt((dy * E) * (dy * E) + (dx / E3) * (dx / E3)) + C;
        if (r >= 0.95 * H)
            r = std::sqrt((dy / E3) * (dy / E3) + (dx * E) * (dx * E)) + 0.95 * H;
    }
    if (r > 1.05 * P / 2)
        r = 1.2 * P - std::sqrt((H - Y) * (H - Y) + (H - X) * (H - X));
    bool marked = false;
    if (s1 != 0 && ((std::fabs(X - H) < W && Y > W) || (std::fabs(Y - H) < W && X > W))) {
        r = r / 100 + 1.3 * P;
        marked = true;
    }
    if (s2 != 0 && r > C / 2 && (X < W || Y < W) && !marked) {
        r = r / 100 + 1.2 * P;
        marked = true;
    }
    if (s3 != 0 && r > C / 2 && std::fabs(X - Y) < W && !marked)
        r = r / 100 + 1.2 * P;
    return r / P;
}

double HeightFunction::Diagonal(double v, double h) const
{
    double x = 0;
    double y = 0;
    CellFrame(v, h, false, x, y);
    const double width = shape == 16 ? 1.05 : 0.75;
    if (std::fabs(std::fabs(x) - std::fabs(y)) < width)
        return std::sqrt(x * x + y * y) / period;
    return -1 / period;
}

double HeightFunction::Matrix(double v, double h, bool fold) const
{
    // Without values above 0 every position is at the bottom of the matrix.
    if (matrix == nullptr || matrix_width < 1 || matrix_height < 1 || matrix_max == 0)
        return 0;
    double x = 0;
    double y = 0;
    CellFrame(v, h, fold, x, y);
    double xp = std::min(1.0, std::max(-1.0, 2 * x / period));
    double yp = std::min(1.0, std::max(-1.0, 2 * y / period));
    if ((matrix_flags & 1) != 0) {
        xp = -xp;
        yp = -yp;
    }
    const double u = xp + 1;
    const double w = (matrix_flags / 2 != 0 ? yp : -yp) + 1;
    const int W = matrix_width;
    const int Hm = matrix_height;
    const double fx = (W - 1) * u / 2;
    const double fy = (Hm - 1) * w / 2;
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    auto at = [&](int row, int col) {
        if (col >= W)
            col = 0;
        if (row >= Hm)
            row = 0;
        return static_cast<double>(matrix[static_cast<size_t>(row) * W + col]);
    };
    const double p00 = at(iy, ix);
    const double p10 = at(iy, ix + 1);
    const double p01 = at(iy + 1, ix);
    const double p11 = at(iy + 1, ix + 1);
    const double a = (p10 - p00) * fx + (ix + 1) * p00 - ix * p10;
    const double b = (p11 - p01) * fx + (ix + 1) * p01 - ix * p11;
    const double value = (b - a) * fy + (iy + 1) * a - iy * b;
    return (matrix_max - value) * 255 / matrix_max;
}

double HeightFunction::Sampled(double v, double h) const
{
    if (source == nullptr || source->Pixel(0, 0) == nullptr)
        return 0;
    int sv = static_cast<int>(roundAwayToDouble(source_scale * v));
    int sh = static_cast<int>(roundAwayToDouble(source_scale * h));
    source->Normalise_fast(sv, sh);
    const int level = source->getMaxlevel();
    const double t = source->Pixel(sv, sh)->thr;
    return level != 0 ? t / level : t;
}
