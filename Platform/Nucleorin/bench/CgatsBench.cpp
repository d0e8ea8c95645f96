// Reading spectral CGATS files of 1617 and 10,000 patches, beside LittleCMS's IT8 reader on the
// same text (writing: CgatsWriteBench.cpp).
#include <benchmark/benchmark.h>

#include <Nucleorin/TCgats.h>

#include <lcms2.h>

#include <string>
#include <vector>

namespace {

// A chart with CMYK, Lab and 36 spectral bands per patch, as text.
const std::string& chartText(int patches)
{
    static std::string texts[2];
    std::string& text = texts[patches > 5000 ? 1 : 0];
    if (text.empty()) {
        TCgats::Rows coords, lab, spectra;
        std::vector<double> wl;
        for (int i = 0; i < 36; ++i)
            wl.push_back(380 + 10 * i);
        for (int p = 0; p < patches; ++p) {
            coords.push_back({p % 11 * 10.0, p % 7 * 15.0, p % 5 * 25.0, p % 3 * 50.0});
            lab.push_back({20.0 + p % 80, -40.0 + p % 90, -50.0 + p % 100});
            std::vector<double> s;
            for (int i = 0; i < 36; ++i)
                s.push_back(0.02 + 0.9 * ((p * 37 + i * 11) % 1000) / 1000.0);
            spectra.push_back(s);
        }
        const TCgats chart(100.0, 0.0, coords, lab, {}, spectra, wl, {}, {}, 0, 0, 0, false);
        text = chart.WriteToBuffer();
    }
    return text;
}

void ReadNucleorin(benchmark::State& state)
{
    const std::string& text = chartText(static_cast<int>(state.range(0)));
    double spectrum[36];
    for (auto _ : state) {
        const TCgats chart(text.data(), text.size());
        for (int s = 0; s < chart.GetNrSamples(0); ++s)
            chart.GetSpectrum(0, s, spectrum);
        benchmark::DoNotOptimize(spectrum[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ReadLittleCms(benchmark::State& state)
{
    const std::string& text = chartText(static_cast<int>(state.range(0)));
    std::vector<std::string> fields;
    for (int i = 0; i < 36; ++i)
        fields.push_back("nm" + std::to_string(380 + 10 * i));
    double v = 0;
    for (auto _ : state) {
        cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, text.data(), static_cast<cmsUInt32Number>(text.size()));
        const int n = static_cast<int>(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS"));
        int columns[36];
        for (int i = 0; i < 36; ++i)
            columns[i] = cmsIT8FindDataFormat(it8, fields[static_cast<std::size_t>(i)].c_str());
        for (int s = 0; s < n; ++s)
            for (int i = 0; i < 36; ++i)
                v += cmsIT8GetDataRowColDbl(it8, s, columns[i]);
        cmsIT8Free(it8);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(ReadNucleorin)->Arg(1617)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLittleCms)->Arg(1617)->Arg(10000)->Unit(benchmark::kMillisecond);
