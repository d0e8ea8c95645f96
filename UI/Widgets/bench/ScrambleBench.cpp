// Scrambling and unscrambling 10 MB in each compression and integrity mode.
#include <Lembrac/SimpleCrypt.h>

#include <benchmark/benchmark.h>

namespace {

QByteArray sample()
{
    QByteArray data(10 * 1000 * 1000, '\0');
    quint32 state = 12345;
    for (int i = 0; i < data.size(); ++i) {
        state = state * 1103515245u + 12345u;
        // Half text-like, half random so that compression has real work.
        data[i] = (i / 4096) % 2 ? static_cast<char>(state >> 24) : static_cast<char>('a' + (state >> 28));
    }
    return data;
}

void configure(SimpleCrypt& crypt, const benchmark::State& state)
{
    crypt.setCompressionMode(static_cast<SimpleCrypt::CompressionMode>(state.range(0)));
    crypt.setIntegrityProtectionMode(static_cast<SimpleCrypt::IntegrityProtectionMode>(state.range(1)));
}

void Scramble(benchmark::State& state)
{
    static const QByteArray data = sample();
    SimpleCrypt crypt(0x0123456789ABCDEFull);
    configure(crypt, state);
    for (auto _ : state)
        benchmark::DoNotOptimize(crypt.encryptToByteArray(data));
    state.SetBytesProcessed(state.iterations() * data.size());
}

void Unscramble(benchmark::State& state)
{
    static const QByteArray data = sample();
    SimpleCrypt crypt(0x0123456789ABCDEFull);
    configure(crypt, state);
    const QByteArray scrambled = crypt.encryptToByteArray(data);
    for (auto _ : state)
        benchmark::DoNotOptimize(crypt.decryptToByteArray(scrambled));
    state.SetBytesProcessed(state.iterations() * data.size());
}

}  // namespace

BENCHMARK(Scramble)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(Unscramble)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
