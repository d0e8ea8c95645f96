// The process of a measured grid: device values to colour by multilinear interpolation of the
// grid's XYZ (device values outside the grid are held at its edge).
#include <algorithm>

#include "ProcFileData.h"

namespace Colvarin {

namespace {

class GridProcess : public TProc {
public:
    GridProcess(ProcessDescription description, std::vector<std::vector<double>> levels, std::vector<Triple> xyz)
        : TProc(std::move(description)), m_levels(std::move(levels)), m_xyz(std::move(xyz))
    {
    }
    int channels() const override { return static_cast<int>(m_levels.size()); }

    bool toLab(const double* device, double* lab, int count) const override
    {
        const std::size_t n = m_levels.size();
        std::vector<std::size_t> low(n);
        std::vector<double> weight(n);
        for (int s = 0; s < count; ++s) {
            for (std::size_t c = 0; c < n; ++c) {
                const auto& l = m_levels[c];
                const double p = (1.0 - device[static_cast<std::size_t>(s) * n + c]) * 100.0;
                if (l.size() == 1 || p <= l.front()) {
                    low[c] = 0;
                    weight[c] = 0.0;
                    continue;
                }
                if (p >= l.back()) {
                    low[c] = l.size() - 2;
                    weight[c] = 1.0;
                    continue;
                }
                const std::size_t i =
                    static_cast<std::size_t>(std::upper_bound(l.begin(), l.end(), p) - l.begin()) - 1;
                low[c] = i;
                weight[c] = (p - l[i]) / (l[i + 1] - l[i]);
            }
            Triple sum{0, 0, 0};
            for (std::size_t corner = 0; corner < (std::size_t(1) << n); ++corner) {
                double w = 1.0;
                std::size_t index = 0, stride = 1;
                for (std::size_t c = 0; c < n; ++c) {
                    const bool up = (corner >> c) & 1;
                    if (up && m_levels[c].size() == 1) {
                        w = 0.0;
                        break;
                    }
                    w *= up ? weight[c] : 1.0 - weight[c];
                    index += (low[c] + (up ? 1 : 0)) * stride;
                    stride *= m_levels[c].size();
                }
                if (w == 0.0)
                    continue;
                for (std::size_t k = 0; k < 3; ++k)
                    sum[k] += w * m_xyz[index][k];
            }
            const Triple out = xyzToLab(sum);
            std::copy(out.begin(), out.end(), lab + 3 * s);
        }
        return true;
    }

private:
    std::vector<std::vector<double>> m_levels;
    std::vector<Triple> m_xyz;
};

} // namespace

std::shared_ptr<TProc> makeGridProcess(ProcessDescription description, std::vector<std::vector<double>> levels,
                                       std::vector<Triple> xyz)
{
    description.kind = kTCMS_ProcMeasured;
    return std::make_shared<GridProcess>(std::move(description), std::move(levels), std::move(xyz));
}

} // namespace Colvarin
