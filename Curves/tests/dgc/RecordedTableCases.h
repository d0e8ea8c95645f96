// Random DGC measurements of fixed seeds and the values read from their curves: the tables,
// inverse values and out-of-order table inputs that the recorded file holds for every case.
#pragma once

#include "dgc/DGC_TDGC.h"

#include <Sarnith/Resource.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace DgcRecorded {

struct Case {
    int pairs;
    int optimize;
    bool reference;
    std::uint32_t seed;
};

inline std::vector<Case> Cases()
{
    std::vector<Case> cases;
    std::uint32_t seed = 1;
    for (int pairs : {2, 3, 10, 50, 200, 1000})
        for (int optimize : {0, 1})
            for (bool reference : {false, true})
                cases.push_back({pairs, optimize, reference, seed++});
    return cases;
}

// A portable generator (the standard distributions differ between libraries): 64-bit LCG,
// top 53 bits as a fraction in [0, 1).
class Random {
public:
    explicit Random(std::uint32_t seed) : state(0x9E3779B97F4A7C15ull ^ seed) {}
    double Next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    std::uint64_t state;
};

// Sorted nominal inputs over 1..99 %, outputs on a dot gain curve with noise of up to 1 %.
inline void Measurement(int pairs, Random& random, std::vector<double>& x, std::vector<double>& y)
{
    x.resize(pairs);
    y.resize(pairs);
    for (double& v : x)
        v = 1.0 + 98.0 * random.Next();
    std::sort(x.begin(), x.end());
    const double gain = 0.1 + 0.4 * random.Next();
    for (int i = 0; i < pairs; ++i)
        y[i] = std::min(100.0, x[i] + gain * x[i] * (100.0 - x[i]) / 100.0 + (random.Next() - 0.5));
}

struct Curves {
    std::unique_ptr<Sarnith::DGC_TDGC> curve;
    std::unique_ptr<Sarnith::DGC_TDGC> reference;
};

inline Curves Make(const Case& c)
{
    Random random(c.seed);
    std::vector<double> x, y;
    Curves made;
    made.curve = std::make_unique<Sarnith::DGC_TDGC>();
    made.curve->SetOptimize(c.optimize);
    if (c.reference) {
        made.reference = std::make_unique<Sarnith::DGC_TDGC>();
        made.reference->SetOptimize(1 - c.optimize);
        Measurement(9, random, x, y);
        made.reference->AddMeasuredValues(9, x.data(), y.data(), 0);
        made.curve->Reference = "reference";
        made.curve->ReferenceResource =
            std::make_unique<Sarnith::Sarnith_TResource>(nullptr, "reference.dgc", *made.reference);
    }
    Measurement(c.pairs, random, x, y);
    made.curve->AddMeasuredValues(c.pairs, x.data(), y.data(), 0);
    return made;
}

// Named rows of values read from a case's curve: every 16th entry (and the last) of the
// 256-entry compensation and dot gain tables, every 256th of the 4096-entry compensation
// table, inverse values, and tables of inputs falling and then jumping about.
inline std::vector<std::pair<std::string, std::vector<double>>> Read(Sarnith::DGC_TDGC& curve)
{
    const Sarnith::Sarnith_TContext context;
    auto sparse = [](const std::vector<double>& table, std::size_t step) {
        std::vector<double> kept;
        for (std::size_t i = 0; i < table.size(); i += step)
            kept.push_back(table[i]);
        kept.push_back(table.back());
        return kept;
    };
    std::vector<std::pair<std::string, std::vector<double>>> rows;
    std::vector<double> table(256);
    curve.GetCompensationTable(256, table.data(), context);
    rows.emplace_back("compensation", sparse(table, 16));
    curve.GetDotGainTable(256, table.data(), context);
    rows.emplace_back("dotgain", sparse(table, 16));
    std::vector<double> large(4096);
    curve.GetCompensationTable(4096, large.data(), context);
    rows.emplace_back("compensation4096", sparse(large, 256));
    std::vector<double> inverse;
    for (int i = 0; i <= 16; ++i)
        inverse.push_back(curve.GetCompensationValueInverted(100.0 * i / 16, context));
    rows.emplace_back("inverse", inverse);
    std::vector<double> in;
    for (int i = 8; i >= 0; --i)
        in.push_back(100.0 * i / 8);
    for (int i = 0; i < 8; ++i)
        in.push_back(static_cast<double>((i * 37) % 101));
    std::vector<double> out(in.size());
    curve.GetCompensationTableAdvanced(static_cast<int>(in.size()), in.data(), out.data(), context);
    rows.emplace_back("advanced", out);
    curve.GetDotGainTableAdvanced(static_cast<int>(in.size()), in.data(), out.data(), context);
    rows.emplace_back("dotgainadvanced", out);
    return rows;
}

} // namespace DgcRecorded
