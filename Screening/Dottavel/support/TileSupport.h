// Test support of the screening library: the tile checksum, a golden-table runner and exports of
// threshold arrays as PGM and TIFF images for outside tools.
#pragma once

#include <Dottavel/Ssb.h>

#include <functional>
#include <string>
#include <vector>

namespace TileSupport {

// CRC-32 of every threshold of the box as little-endian int32 in row order; for a tile with
// flips, each pixel's flip count and flip levels (little-endian int32, row order) follow.
unsigned TileChecksum(const Ssb& tile, const std::vector<std::vector<int>>* flips = nullptr);

// The tone of a filled tile from its thresholds alone: for every level l of 0..maxlevel, the share
// of the tile's pixels (those not marked -3) that print at l (threshold below l, not free) times
// maxlevel, minus l; the largest magnitude, in levels. An even spread of the levels stays within 1.
double ToneDeviationInLevels(const Ssb& tile);
// Whether every level 0..maxlevel - 1 is held by exactly one pixel of the tile.
bool EveryLevelOnce(const Ssb& tile);
// What a dot-shape fill promises, checked on its thresholds and heights: every pixel of the tile
// holds a level in 0..maxlevel - 1 (none prints at level 0, all print at maxlevel, so the tone
// rises from empty to full), and within every cluster a pixel of greater height never takes a
// lower level (each dot and hole grows in the order of its height function). Empty when it holds,
// else the first fault found.
std::string DotOrderFault(const Ssb& tile);

// The box's thresholds in row order (outside positions and free pixels as 0).
std::vector<unsigned> ThresholdArray(const Ssb& tile);

// Binary PGM of the box (bits 8 or 16; maxval the largest threshold, at least 1, and at least
// 256 for 16 bits, as the format ties two-byte samples to it); false when a threshold does not
// fit or the file cannot be written.
bool WritePgm(const Ssb& tile, const std::string& path, int bits);
// A 16-bit greyscale TIFF of the box through libtiff.
bool WriteTiff16(const Ssb& tile, const std::string& path);

// A table of named cases, each giving a checksum, compared with a frozen file of lines
// "name 0x%08x". With HALVORN_REWRITE_GOLDEN=1 in the environment the file is rewritten.
class GoldenTable {
public:
    explicit GoldenTable(std::string frozenFile) : m_file(std::move(frozenFile)) {}
    void Add(const std::string& name, std::function<unsigned()> run) { m_rows.push_back({name, std::move(run)}); }

    struct Result {
        std::vector<std::string> mismatches; // "name: got 0x.., frozen 0x.."
        double seconds = 0;                  // one run of the whole table
    };
    // Runs the table once, then on threads threads at once, and compares every run with the
    // frozen file (or rewrites it).
    Result Run(int threads) const;

private:
    struct Row {
        std::string name;
        std::function<unsigned()> run;
    };
    std::vector<unsigned> RunOnce() const;

    std::string m_file;
    std::vector<Row> m_rows;
};

} // namespace TileSupport
