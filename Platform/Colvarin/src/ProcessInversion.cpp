// Numerical inverse of a process: device values whose colour is closest to a Lab value.
#include <algorithm>
#include <cmath>

#include "Process.h"

namespace Colvarin {

namespace {

double distance2(const double* a, const double* b)
{
    const double dl = a[0] - b[0], da = a[1] - b[1], db = a[2] - b[2];
    return dl * dl + da * da + db * db;
}

// Solves the small system (A + damping I) x = b by Gaussian elimination, working in a and b;
// false when singular.
bool solve(std::vector<double>& a, std::vector<double>& b, int n, std::vector<double>& x)
{
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r) {
            if (std::fabs(a[static_cast<std::size_t>(r * n + col)]) >
                std::fabs(a[static_cast<std::size_t>(pivot * n + col)]))
                pivot = r;
        }
        if (std::fabs(a[static_cast<std::size_t>(pivot * n + col)]) < 1e-12)
            return false;
        for (int k = 0; k < n; ++k)
            std::swap(a[static_cast<std::size_t>(col * n + k)], a[static_cast<std::size_t>(pivot * n + k)]);
        std::swap(b[static_cast<std::size_t>(col)], b[static_cast<std::size_t>(pivot)]);
        for (int r = col + 1; r < n; ++r) {
            const double f =
                a[static_cast<std::size_t>(r * n + col)] / a[static_cast<std::size_t>(col * n + col)];
            for (int k = col; k < n; ++k)
                a[static_cast<std::size_t>(r * n + k)] -= f * a[static_cast<std::size_t>(col * n + k)];
            b[static_cast<std::size_t>(r)] -= f * b[static_cast<std::size_t>(col)];
        }
    }
    x.assign(static_cast<std::size_t>(n), 0.0);
    for (int r = n - 1; r >= 0; --r) {
        double s = b[static_cast<std::size_t>(r)];
        for (int k = r + 1; k < n; ++k)
            s -= a[static_cast<std::size_t>(r * n + k)] * x[static_cast<std::size_t>(k)];
        x[static_cast<std::size_t>(r)] = s / a[static_cast<std::size_t>(r * n + r)];
    }
    return true;
}

} // namespace

double invertNumerically(const TProc& process, const Triple& target, const std::vector<bool>& freeChannels,
                         double* device)
{
    const int n = process.channels();
    std::vector<int> vars;
    for (int c = 0; c < n; ++c) {
        const bool isFree = freeChannels.empty() || (static_cast<std::size_t>(c) < freeChannels.size() &&
                                                     freeChannels[static_cast<std::size_t>(c)]);
        if (isFree)
            vars.push_back(c);
        else
            device[c] = 1.0;
    }
    const double goal[3] = {target[0], target[1], target[2]};
    double current[3];
    process.toLab(device, current, 1);
    double err = distance2(current, goal);
    const int m = static_cast<int>(vars.size());
    double lambda = 1e-3;
    const double h = 1e-4;
    std::vector<double> jac(static_cast<std::size_t>(3 * m));
    std::vector<double> trial(device, device + n);
    // The step's buffers, made once: a colour far outside the gamut takes many steps.
    std::vector<double> jtj(static_cast<std::size_t>(m * m)), jtr(static_cast<std::size_t>(m));
    std::vector<double> damped, rhs, dx;
    for (int iteration = 0; iteration < 60 && m > 0 && err > 1e-8; ++iteration) {
        for (int j = 0; j < m; ++j) {
            const int c = vars[static_cast<std::size_t>(j)];
            std::copy(device, device + n, trial.begin());
            const double step = device[c] + h <= 1.0 ? h : -h;
            trial[static_cast<std::size_t>(c)] += step;
            double moved[3];
            process.toLab(trial.data(), moved, 1);
            for (int k = 0; k < 3; ++k)
                jac[static_cast<std::size_t>(k * m + j)] = (moved[k] - current[k]) / step;
        }
        // Levenberg-Marquardt step on J^T J, which also picks a small step when channels are
        // more than the three colour coordinates.
        std::fill(jtj.begin(), jtj.end(), 0.0);
        std::fill(jtr.begin(), jtr.end(), 0.0);
        for (int a = 0; a < m; ++a) {
            for (int k = 0; k < 3; ++k)
                jtr[static_cast<std::size_t>(a)] +=
                    jac[static_cast<std::size_t>(k * m + a)] * (goal[k] - current[k]);
            for (int b = 0; b < m; ++b) {
                for (int k = 0; k < 3; ++k)
                    jtj[static_cast<std::size_t>(a * m + b)] +=
                        jac[static_cast<std::size_t>(k * m + a)] * jac[static_cast<std::size_t>(k * m + b)];
            }
        }
        bool improved = false;
        for (int attempt = 0; attempt < 8 && !improved; ++attempt) {
            damped.assign(jtj.begin(), jtj.end());
            for (int a = 0; a < m; ++a)
                damped[static_cast<std::size_t>(a * m + a)] +=
                    lambda * (1.0 + jtj[static_cast<std::size_t>(a * m + a)]);
            rhs.assign(jtr.begin(), jtr.end());
            if (solve(damped, rhs, m, dx)) {
                std::copy(device, device + n, trial.begin());
                for (int j = 0; j < m; ++j) {
                    const auto c = static_cast<std::size_t>(vars[static_cast<std::size_t>(j)]);
                    trial[c] = std::clamp(trial[c] + dx[static_cast<std::size_t>(j)], 0.0, 1.0);
                }
                double moved[3];
                process.toLab(trial.data(), moved, 1);
                const double e = distance2(moved, goal);
                if (e < err) {
                    std::copy(trial.begin(), trial.end(), device);
                    std::copy(moved, moved + 3, current);
                    err = e;
                    lambda = std::max(lambda * 0.3, 1e-7);
                    improved = true;
                    break;
                }
            }
            lambda *= 10.0;
        }
        if (!improved)
            break;
    }
    return std::sqrt(err);
}

} // namespace Colvarin
