// Test support of the screening library.
#include "TileSupport.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <Dottavel/Crc32.h>

#include <tiffio.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>
#include <thread>

namespace TileSupport {

namespace {

void appendLE(std::vector<unsigned char>& bytes, int value)
{
    const auto u = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k)
        bytes.push_back(static_cast<unsigned char>((u >> (8 * k)) & 0xFF));
}

} // namespace

unsigned TileChecksum(const Ssb& tile, const std::vector<std::vector<int>>* flips)
{
    std::vector<unsigned char> bytes;
    const int side = tile.getA() + tile.getB();
    if (tile.Pixel(0, 0) != nullptr)
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h)
                appendLE(bytes, tile.Pixel(v, h)->thr);
    if (flips != nullptr)
        for (const auto& list : *flips) {
            appendLE(bytes, static_cast<int>(list.size()));
            for (int level : list)
                appendLE(bytes, level);
        }
    CCrc32 crc;
    return crc.Compute(bytes.data(), static_cast<int>(bytes.size()));
}

namespace {

// Pixels per threshold (index maxlevel: at or above it) and the number of the tile's pixels.
std::vector<long long> LevelCounts(const Ssb& tile, long long& pixels)
{
    const int maxlevel = tile.getMaxlevel();
    std::vector<long long> counts(static_cast<size_t>(maxlevel > 0 ? maxlevel : 0) + 1, 0);
    pixels = 0;
    const int side = tile.getA() + tile.getB();
    for (int v = 0; tile.Pixel(0, 0) != nullptr && v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const int t = tile.Pixel(v, h)->thr;
            if (t == -3)
                continue;
            ++pixels;
            if (t >= 0)
                ++counts[static_cast<size_t>(std::min(t, maxlevel))];
        }
    return counts;
}

} // namespace

double ToneDeviationInLevels(const Ssb& tile)
{
    long long pixels = 0;
    const std::vector<long long> counts = LevelCounts(tile, pixels);
    const int maxlevel = tile.getMaxlevel();
    if (pixels == 0 || maxlevel <= 0)
        return 1e30;
    double worst = 0;
    long long printing = 0;
    for (int l = 0; l <= maxlevel; ++l) {
        worst = std::max(worst, std::fabs(double(printing) * maxlevel / double(pixels) - l));
        printing += counts[static_cast<size_t>(l)];
    }
    return worst;
}

bool EveryLevelOnce(const Ssb& tile)
{
    long long pixels = 0;
    const std::vector<long long> counts = LevelCounts(tile, pixels);
    if (pixels != tile.getMaxlevel())
        return false;
    for (int l = 0; l < tile.getMaxlevel(); ++l)
        if (counts[static_cast<size_t>(l)] != 1)
            return false;
    return true;
}

std::string DotOrderFault(const Ssb& tile)
{
    const int maxlevel = tile.getMaxlevel();
    if (maxlevel <= 0)
        return "maxlevel " + std::to_string(maxlevel);
    struct Entry {
        float height;
        int level;
        int v, h;
    };
    std::map<int, std::vector<Entry>> clusters;
    const int side = tile.getA() + tile.getB();
    for (int v = 0; tile.Pixel(0, 0) != nullptr && v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const auto* pixel = tile.Pixel(v, h);
            if (pixel->thr == -3)
                continue;
            if (pixel->thr < 0 || pixel->thr >= maxlevel)
                return "pixel (" + std::to_string(v) + ", " + std::to_string(h) + ") level " +
                       std::to_string(pixel->thr) + " outside 0.." + std::to_string(maxlevel - 1);
            clusters[pixel->clus].push_back({pixel->height, pixel->thr, v, h});
        }
    if (clusters.empty())
        return "no pixel";
    for (auto& [cluster, pixels] : clusters) {
        // Ties in height may take their levels in any order: sort them by level.
        std::sort(pixels.begin(), pixels.end(), [](const Entry& a, const Entry& b) {
            return a.height != b.height ? a.height < b.height : a.level < b.level;
        });
        for (size_t k = 1; k < pixels.size(); ++k)
            if (pixels[k].level < pixels[k - 1].level)
                return "cluster " + std::to_string(cluster) + ": pixel (" + std::to_string(pixels[k].v) +
                       ", " + std::to_string(pixels[k].h) + ") of height " +
                       std::to_string(pixels[k].height) + " takes level " + std::to_string(pixels[k].level) +
                       " below level " + std::to_string(pixels[k - 1].level) + " of a lower pixel";
    }
    return {};
}

std::vector<unsigned> ThresholdArray(const Ssb& tile)
{
    std::vector<unsigned> out;
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const int t = tile.Pixel(v, h)->thr;
            out.push_back(t < 0 ? 0u : static_cast<unsigned>(t));
        }
    return out;
}

bool WritePgm(const Ssb& tile, const std::string& path, int bits)
{
    const int side = tile.getA() + tile.getB();
    const std::vector<unsigned> values = ThresholdArray(tile);
    unsigned maxval = 1;
    for (unsigned v : values)
        maxval = std::max(maxval, v);
    if ((bits == 8 && maxval > 255) || (bits == 16 && maxval > 65535) || (bits != 8 && bits != 16))
        return false;
    std::ofstream out(path, std::ios::binary);
    out.imbue(std::locale::classic()); // no digit grouping in the header, whatever the locale
    // A PGM's sample width follows its maxval: a 16-bit file needs a maxval above 255.
    if (bits == 16)
        maxval = std::max(maxval, 256u);
    out << "P5\n" << side << " " << side << "\n" << maxval << "\n";
    for (unsigned v : values) {
        if (bits == 16)
            out.put(static_cast<char>((v >> 8) & 0xFF));
        out.put(static_cast<char>(v & 0xFF));
    }
    return static_cast<bool>(out);
}

bool WriteTiff16(const Ssb& tile, const std::string& path)
{
    const int side = tile.getA() + tile.getB();
    const std::vector<unsigned> values = ThresholdArray(tile);
    for (unsigned v : values)
        if (v > 65535)
            return false;
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (tif == nullptr)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(side));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(side));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(side));
    bool ok = true;
    std::vector<uint16_t> row(static_cast<size_t>(side));
    for (int v = 0; v < side && ok; ++v) {
        for (int h = 0; h < side; ++h)
            row[static_cast<size_t>(h)] = static_cast<uint16_t>(values[static_cast<size_t>(v * side + h)]);
        ok = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(v), 0) == 1;
    }
    TIFFClose(tif);
    return ok;
}

std::vector<unsigned> GoldenTable::RunOnce() const
{
    std::vector<unsigned> out;
    for (const Row& r : m_rows)
        out.push_back(r.run());
    return out;
}

GoldenTable::Result GoldenTable::Run(int threads) const
{
    Result result;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<unsigned> first = RunOnce();
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const char* rewrite = std::getenv("HALVORN_REWRITE_GOLDEN");
    if (rewrite != nullptr && std::string(rewrite) == "1") {
        std::ofstream out(m_file);
        for (size_t i = 0; i < m_rows.size(); ++i) {
            char line[32];
            std::snprintf(line, sizeof line, "0x%08x", first[i]);
            out << m_rows[i].name << " " << line << "\n";
        }
    }
    std::map<std::string, unsigned> frozen;
    std::ifstream in(m_file);
    std::string name;
    std::string value;
    while (in >> name >> value)
        frozen[name] = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 16));

    auto compare = [&](const std::vector<unsigned>& got, const std::string& run) {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const auto it = frozen.find(m_rows[i].name);
            char line[160];
            if (it == frozen.end())
                std::snprintf(line, sizeof line, "%s (%s): got 0x%08x, not frozen", m_rows[i].name.c_str(), run.c_str(),
                              got[i]);
            else if (it->second != got[i])
                std::snprintf(line, sizeof line, "%s (%s): got 0x%08x, frozen 0x%08x", m_rows[i].name.c_str(),
                              run.c_str(), got[i], it->second);
            else
                continue;
            result.mismatches.push_back(line);
        }
    };
    compare(first, "one thread");
    std::vector<std::vector<unsigned>> parallel(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] { parallel[static_cast<size_t>(t)] = RunOnce(); });
    for (std::thread& w : workers)
        w.join();
    for (int t = 0; t < threads; ++t)
        compare(parallel[static_cast<size_t>(t)], "thread " + std::to_string(t));
    return result;
}

} // namespace TileSupport
