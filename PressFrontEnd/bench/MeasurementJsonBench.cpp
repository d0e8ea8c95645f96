// Reading a measured-spectra file of 10,000 patches: through QNB_ReadJSON, the measurement JSON
// object with its chart, the bounded reader alone, and nlohmann-json's own DOM parse of the text.
#include "JSONTicket.h"

#include <Quentaro/Quentaro.h>

#include <Nucleorin/TCgats.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <TestSupport/TempDir.h>

#include <fstream>
#include <string>

namespace {

constexpr int kPatches = 10000;

std::string MeasuredText()
{
    std::string text = "{\"MeasuringDeviceName\":\"i1\",\"Measurements\":{\"CmykColorPatchDefinitions\":[";
    for (int i = 0; i < kPatches; ++i)
        text += std::string(i ? "," : "") + "{\"CmykPatchDefinition\":[" + std::to_string(i % 1001) + "," +
                std::to_string((i * 7) % 1001) + "," + std::to_string((i * 13) % 1001) + ",0]}";
    text += "],\"NumberOfSpectralMeasurementsPerColorPatch\":31,\"MeasuredSpectralPerColorPatch\":[";
    for (int w = 0; w < 31; ++w)
        text += std::string(w ? "," : "") + std::to_string(400 + 10 * w);
    text += "],\"SpectralValueMeasurementsPerColorPatch\":[";
    for (int i = 0; i < kPatches; ++i) {
        text += std::string(i ? "," : "") + "{\"MeasuredSpectralValues\":[";
        for (int w = 0; w < 31; ++w)
            text += std::string(w ? "," : "") + std::to_string((i * 31 + w * 97) % 10000);
        text += "]}";
    }
    return text + "]}}";
}

struct File {
    File() : text(MeasuredText()), path((dir / "measured.json").string()) { std::ofstream(path) << text; }
    TestSupport::TempDir dir;
    std::string text;
    std::string path;
};

const File& Measured()
{
    static const File file;
    return file;
}

void ReadAndChart(benchmark::State& state)
{
    for (auto _ : state) {
        Quentic::JSONTicket ticket(-1, Measured().path, nullptr, nullptr, nullptr, false);
        benchmark::DoNotOptimize(ticket.GetCgats(nullptr));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Measured().text.size()));
}

void QnbReadJson(benchmark::State& state)
{
    std::string session, error;
    bool cancelled = false;
    for (auto _ : state) {
        auto chart = QNB_ReadJSON(nullptr, nullptr, Measured().path, &session, &cancelled, &error, false);
        if (!chart)
            state.SkipWithError("no chart");
        benchmark::DoNotOptimize(chart);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Measured().text.size()));
}

void ReadTree(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Quentic::ReadJson(Measured().text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Measured().text.size()));
}

void NlohmannParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(Measured().text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Measured().text.size()));
}

} // namespace

BENCHMARK(QnbReadJson)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAndChart)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTree)->Unit(benchmark::kMillisecond);
BENCHMARK(NlohmannParse)->Unit(benchmark::kMillisecond);
