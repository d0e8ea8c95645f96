// 1-bit rows for tests of transition lists: rows cut from runs of every length at every bit
// offset, and the plain pixel-by-pixel walk that gives a row's transitions.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace TestSupport {

// The transitions of a 1-bit row (most significant bit first), pixel by pixel: the first pixel
// of each run of set bits and the pixel after its last one (width for a run that reaches it).
inline std::vector<int> bitWalkTransitions(const uint8_t* row, int width)
{
    std::vector<int> out;
    bool set = false;
    for (int x = 0; x < width; ++x) {
        const bool bit = (row[x / 8] >> (7 - x % 8)) & 1;
        if (bit != set) {
            out.push_back(x);
            set = bit;
        }
    }
    if (set)
        out.push_back(width);
    return out;
}

// Rows of width pixels ((width + 7) / 8 bytes, most significant bit first, the bits past the
// width clear), at most maxRows of them: an all-clear row, then rows cut from one stream of
// runs, then an all-set row. The stream holds, for every length from 1 to longest and every
// offset from 0 to 63, a run of set bits of that length that starts at a pixel of that offset
// of its row's 64-pixel word (after a clear run of 1 to 64 pixels that takes it there, unless
// the row ends first), and the same with the colours exchanged, in an order the seed shuffles.
inline std::vector<std::vector<uint8_t>> runRows(int width, int longest, size_t maxRows, unsigned seed)
{
    std::vector<std::pair<int, int>> runs; // (length, offset), set runs first
    for (int colour = 0; colour < 2; ++colour)
        for (int length = 1; length <= longest; ++length)
            for (int offset = 0; offset < 64; ++offset)
                runs.emplace_back(colour == 0 ? length : -length, offset);
    std::mt19937 random(seed);
    std::shuffle(runs.begin(), runs.end(), random);
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    std::vector<std::vector<uint8_t>> rows;
    if (maxRows == 0)
        return rows;
    rows.emplace_back(rowBytes, 0);
    std::vector<uint8_t> row(rowBytes, 0);
    int x = 0;
    const auto put = [&](bool set) {
        if (rows.size() + 1 >= maxRows)
            return;
        if (set)
            row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        if (++x == width) {
            rows.push_back(row);
            std::fill(row.begin(), row.end(), 0);
            x = 0;
        }
    };
    for (const auto& run : runs) {
        if (rows.size() + 1 >= maxRows)
            break;
        const bool set = run.first > 0;
        const int length = set ? run.first : -run.first;
        // To the offset in the row's word (unless the row ends first).
        const int gap = ((run.second - x - 1) % 64 + 64) % 64 + 1;
        for (int i = 0; i < gap; ++i)
            put(!set);
        for (int i = 0; i < length; ++i)
            put(set);
    }
    std::vector<uint8_t> full(rowBytes, 0xFF);
    if (width % 8)
        full.back() = static_cast<uint8_t>(0xFF << (8 - width % 8));
    if (rows.size() < maxRows)
        rows.push_back(full);
    return rows;
}

} // namespace TestSupport
