// The sample mapping table: 8-bit samples to output values along DotRange.
#include "ReaderState.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Reader {
namespace {

// n / d rounded half away from zero (d > 0).
long roundedQuotient(long n, long d)
{
    const long magnitude = ((n < 0 ? -n : n) * 2 + d) / (2 * d);
    return n < 0 ? -magnitude : magnitude;
}

}  // namespace

void rebuildSampleTable(TIFFRD_Reader& r)
{
    const int a = std::clamp(r.dotLow, 0, 255);
    const int b = std::clamp(r.dotHigh, 0, 255);
    const int valueA = r.activeLow;
    const int valueB = r.activeHigh;
    int low, high, valueLow, valueHigh;
    if (a < b) {
        low = a, valueLow = valueA, high = b, valueHigh = valueB;
    } else {
        // Equal ends: the low end carries the high end's value.
        low = b, valueLow = valueB, high = a, valueHigh = valueA;
    }
    auto out = [](long v) { return static_cast<unsigned char>(std::clamp<long>(v, 0, 255)); };
    for (int i = 0; i < 256; ++i) {
        long value;
        if (i <= low)
            value = valueLow;
        else if (i >= high)
            value = valueHigh;
        else
            value = valueLow + roundedQuotient(static_cast<long>(i - low) * (valueHigh - valueLow),
                                               high - low);
        r.table[static_cast<size_t>(i)] = out(value);
    }
    bool identity = true, inverting = true;
    for (int i = 0; i < 256; ++i) {
        identity = identity && r.table[static_cast<size_t>(i)] == i;
        inverting = inverting && r.table[static_cast<size_t>(i)] == 255 - i;
    }
    r.tableKind = identity ? IdentityTable : inverting ? InvertingTable : GeneralTable;
}

namespace {

// 255 - v is the complement of every bit: sixteen samples at a time, in the compiler's vector
// type (an SSE2 register on x86-64, whatever the optimisation level), the rest one at a time.
// When the output lies a little (less than 512 bytes) past the input modulo 4 KiB, a load in
// increasing order would meet a store just made to an address with the same low 12 bits, which
// the processor takes for the same address and waits for (4K aliasing); the blocks then go from
// the end down, where a load never follows a store to its low 12 bits.
void invert(const unsigned char* __restrict src, unsigned char* __restrict dst, size_t count)
{
    typedef unsigned char Bytes16 __attribute__((vector_size(16)));
    const auto block = [src, dst](size_t x) {
        Bytes16 bytes;
        std::memcpy(&bytes, src + x, sizeof bytes);
        bytes = ~bytes;
        std::memcpy(dst + x, &bytes, sizeof bytes);
    };
    const size_t blocks = count / 16 * 16;
    const uintptr_t ahead = (reinterpret_cast<uintptr_t>(dst) - reinterpret_cast<uintptr_t>(src)) & 4095;
    if (ahead > 0 && ahead < 512) {
        for (size_t x = blocks; x > 0; x -= 16)
            block(x - 16);
    } else {
        for (size_t x = 0; x < blocks; x += 16)
            block(x);
    }
    for (size_t x = blocks; x < count; ++x)
        dst[x] = static_cast<unsigned char>(255 - src[x]);
}

void lookUp(const unsigned char* __restrict table, const unsigned char* __restrict src, unsigned char* __restrict dst,
            size_t count)
{
    for (size_t x = 0; x < count; ++x)
        dst[x] = table[src[x]];
}

}  // namespace

void mapSamples(const TIFFRD_Reader& r, const unsigned char* src, size_t srcStep, unsigned char* dst, size_t dstStep,
                size_t count)
{
    if (srcStep == 1 && dstStep == 1) {
        // The plain cases run as copies the compiler vectorises.
        switch (r.tableKind) {
        case IdentityTable:
            std::memcpy(dst, src, count);
            return;
        case InvertingTable:
            invert(src, dst, count);
            return;
        default:
            lookUp(r.table.data(), src, dst, count);
            return;
        }
    }
    for (size_t x = 0; x < count; ++x)
        dst[x * dstStep] = r.table[src[x * srcStep]];
}

}  // namespace Reader
