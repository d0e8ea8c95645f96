// Test helpers for tile files: frozen byte files, whole files as bytes, a tile whose thresholds
// follow a formula, and the perimeter table computed level by level straight from its rule.
#pragma once

#include <Dottavel/CsbHeader.h>
#include <Dottavel/Ssb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace CsbSupport {

inline std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The frozen file of that name under golden/csb/ (rewritten with HALVORN_REWRITE_GOLDEN=1).
inline std::vector<unsigned char> Golden(const std::string& name, const std::vector<unsigned char>& got)
{
    const std::string path = std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/csb/" + name;
    const char* rewrite = std::getenv("HALVORN_REWRITE_GOLDEN");
    if (rewrite != nullptr && std::string(rewrite) == "1")
        WriteBytes(path, got);
    return ReadBytes(path);
}

inline uint32_t Le32(const std::vector<unsigned char>& b, size_t offset)
{
    return uint32_t{b[offset]} | (uint32_t{b[offset + 1]} << 8) | (uint32_t{b[offset + 2]} << 16) |
           (uint32_t{b[offset + 3]} << 24);
}

// Gives every inside pixel the threshold formula(v, h).
template <class F>
void FillWith(Ssb& tile, F formula)
{
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            Ssb::pixel* p = tile.Pixel(v, h);
            if (p->thr != -3)
                p->thr = formula(v, h);
        }
}

// The perimeter records of a single-threshold data block, level by level and corner by corner.
inline std::vector<csbperi> BruteForcePeri(const csbheader& header, const unsigned char* data)
{
    const int bytes = csbheader_bytes_per_sample(&header);
    const int rows = header.height;
    const int width = header.width;
    auto value = [&](int r, int c) {
        if (r < 0) {
            r = rows - 1;
            c += header.bandShift;
        }
        c = ((c % width) + width) % width;
        uint32_t v = 0;
        for (int k = 0; k < bytes; ++k)
            v |= uint32_t{data[(static_cast<size_t>(r) * width + c) * bytes + k]} << (8 * k);
        return v;
    };
    static const int table[16][5] = {
        {0, 0, 0, 0, 0}, {1, 1, 1, 0, 1}, {0, 0, 1, 0, 1}, {1, 1, 0, 0, 0}, {0, 1, 0, 0, 1}, {1, 0, 1, 0, 0},
        {0, 1, 1, 2, 0}, {1, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {1, 1, 1, 2, 0}, {0, 0, 1, 0, 0}, {1, 1, 0, 1, 0},
        {0, 1, 0, 0, 0}, {1, 0, 1, 1, 0}, {0, 1, 1, 1, 0}, {1, 0, 0, 0, 0},
    };
    std::vector<csbperi> out(static_cast<size_t>(header.maxlevel));
    for (int level = 1; level <= header.maxlevel; ++level) {
        std::array<int, 5> sum{};
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < width; ++c) {
                const uint32_t L = static_cast<uint32_t>(level);
                const int code = (value(r - 1, c - 1) <= L ? 1 : 0) + (value(r - 1, c) <= L ? 2 : 0) +
                                 (value(r, c - 1) <= L ? 4 : 0) + (value(r, c) <= L ? 8 : 0);
                for (int f = 0; f < 5; ++f)
                    sum[f] += table[code][f];
            }
        out[static_cast<size_t>(level - 1)] = csbperi{sum[0], sum[1], sum[2], sum[3], sum[4]};
    }
    return out;
}

} // namespace CsbSupport
