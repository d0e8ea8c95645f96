// Reading the FOGRA39 characterisation data and its independent tone values.
#include "Fogra39Patches.h"

#include <fstream>
#include <sstream>

#include <NumberText/NumberText.h>

namespace BrimtalTest {

const char* const kFogra39 = "/usr/share/color/icc/FOGRA39L.ti3";

std::vector<Fogra39Patch> readFogra39Patches(const std::string& path)
{
    std::ifstream in(path);
    std::vector<Fogra39Patch> patches;
    std::string line;
    bool data = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("BEGIN_DATA", 0) == 0 && line.rfind("BEGIN_DATA_FORMAT", 0) != 0) {
            data = true;
            continue;
        }
        if (line.rfind("END_DATA", 0) == 0 && line.rfind("END_DATA_FORMAT", 0) != 0)
            break;
        if (!data)
            continue;
        std::istringstream fields(line);
        std::vector<double> values;
        std::string field;
        while (fields >> field) {
            double v = 0.0;
            if (NumberText::parseDouble(field, v))
                values.push_back(v);
        }
        if (values.size() != 11)
            continue;
        patches.push_back({{values[1], values[2], values[3], values[4]},
                           {values[5], values[6], values[7]},
                           {values[8], values[9], values[10]}});
    }
    return patches;
}

std::map<double, Fogra39Patch> fogra39Ramp(const std::vector<Fogra39Patch>& patches, int channel)
{
    std::map<double, Fogra39Patch> result;
    for (const Fogra39Patch& p : patches) {
        bool single = true;
        for (int i = 0; i < 4; ++i)
            single = single && (i == channel || p.cmyk[i] == 0.0);
        if (single && !result.count(p.cmyk[channel] / 100.0))
            result[p.cmyk[channel] / 100.0] = p;
    }
    return result;
}

double fogra39ToneValue(int channel, const Fogra39Patch& paper, const Fogra39Patch& tint,
                        const Fogra39Patch& solid)
{
    if (channel == 0) {
        auto q = [](const Fogra39Patch& p) { return p.xyz[0] - 0.55 * p.xyz[2]; };
        return (q(tint) - q(paper)) / (q(solid) - q(paper));
    }
    // Murray-Davies with densities log10(paper / tint): (1 - Tt/Tp) / (1 - Ts/Tp).
    const int k = channel == 2 ? 2 : 1;
    return (paper.xyz[k] - tint.xyz[k]) / (paper.xyz[k] - solid.xyz[k]);
}

} // namespace BrimtalTest
