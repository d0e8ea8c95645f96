// The LP proof raster shared by the tile kinds: bands of A + B rows, each row showing one box row
// at sixteen consecutive levels side by side, written through the row writer behind a 512-byte
// header.
#pragma once

#include "../utilities/OwnedFile.h"

#include <Dottavel/Ssb.h>

#include <Cadrillo/Cadrillo.h>
#include <Lupatrin/Lupatrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace LpRaster {

constexpr int kHeaderSize = 512;
constexpr int kMaxLevels = 2000;

struct WriterCloser {
    void operator()(lp_writer* w) const { lp_free(w, nullptr); }
};

inline void Put32(unsigned char* p, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<unsigned char>((v >> (8 * k)) & 0xFF);
}

} // namespace LpRaster

template <class On>
int Ssb::WriteLpRaster(const char* where, const char* name, int steps, On on)
{
    using namespace LpRaster;
    if (arrp == nullptr)
        return SetError(where, 115, "Ssb in wrong status");
    int levels = steps == -1 ? std::min(maxlevel, kMaxLevels) : steps;
    levels = std::max(1, std::min(levels, kMaxLevels));
    const int side = m_A + m_B;
    const int64_t width = int64_t{16} * side;
    const int64_t rows = int64_t{(levels + 15) / 16} * side;
    if (side < 1 || width > INT32_MAX || rows > INT32_MAX)
        return AppendError(where, 0, "cannot write LP file");

    OwnedFile file(fdbset(0, "s"));
    if (file)
        fopenw(file.get(), name, ".lp", 0);
    if (!file || cdl_error != CDL_OK)
        return AppendError(where, 0, "cannot write LP file");
    fputp(file.get(), kHeaderSize);
    std::unique_ptr<lp_writer, WriterCloser> writer(lp_finit(file.get(), 0, static_cast<int>(width)));
    std::vector<int> transitions;
    try {
        transitions.resize(static_cast<size_t>(width) + 1);
    } catch (const std::bad_alloc&) {
        return AppendError(where, 0, "not enough memory for tranbuf");
    }
    if (!writer)
        return AppendError(where, 0, "cannot write LP file");
    int largest = 0;
    for (int64_t k = 0; k < rows; ++k) {
        const int v = static_cast<int>(k % side);
        const int64_t band = k / side;
        int count = 0;
        bool state = false;
        for (int j = 0; j < 16; ++j) {
            const int64_t level = 16 * band + j;
            const int64_t cut = int64_t{maxlevel} * level / levels;
            for (int h = 0; h < side; ++h) {
                if (on(v, h, cut) != state) {
                    state = !state;
                    transitions[static_cast<size_t>(count++)] = j * side + h;
                }
            }
        }
        const int result = lp_fputrow(writer.get(), transitions.data(), count);
        if (result < 0)
            return AppendError(where, 0, "cannot write LP file");
        largest = std::max(largest, result);
    }
    const long end = fgetp(file.get());
    unsigned char header[kHeaderSize];
    std::memset(header, 0, sizeof header);
    Put32(header + 0, 0x00023148u);
    Put32(header + 4, 0x00030000u);
    Put32(header + 16, 1000u);
    Put32(header + 24, static_cast<uint32_t>(rows));
    Put32(header + 28, static_cast<uint32_t>(width));
    Put32(header + 32, static_cast<uint32_t>(rows));
    Put32(header + 36, static_cast<uint32_t>(width));
    Put32(header + 44, static_cast<uint32_t>(largest));
    Put32(header + 64, static_cast<uint32_t>(end - kHeaderSize));
    Put32(header + 68, static_cast<uint32_t>(kHeaderSize));
    fputp(file.get(), 0);
    if (cdl_error != CDL_OK || fputm(file.get(), header, kHeaderSize) != kHeaderSize)
        return AppendError(where, 0, "cannot write LP file");
    writer.reset();
    if (fclosx(file.get()) != 0)
        return AppendError(where, 0, "cannot write LP file");
    return 0;
}
