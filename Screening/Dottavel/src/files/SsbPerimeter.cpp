// Ssb: the perimeter table of a CSB data block (pixels, outline lengths and corners per level)
// and reading it back from a CSB file.
#include <Dottavel/Ssb.h>

#include "../formats/TileFiles.h"
#include "../utilities/OwnedFile.h"
#include "CsbWalk.h"

#include <Cadrillo/Cadrillo.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <memory>
#include <new>

namespace {

// What a corner adds to a level's record, by its code 1 x up-left + 2 x up + 4 x left + 8 x the
// pixel itself (1 = on): pixPerDot, periV, periH, inAngles, outAngles.
constexpr int kCorner[16][5] = {
    {0, 0, 0, 0, 0}, {1, 1, 1, 0, 1}, {0, 0, 1, 0, 1}, {1, 1, 0, 0, 0}, {0, 1, 0, 0, 1}, {1, 0, 1, 0, 0},
    {0, 1, 1, 2, 0}, {1, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {1, 1, 1, 2, 0}, {0, 0, 1, 0, 0}, {1, 1, 0, 1, 0},
    {0, 1, 0, 0, 0}, {1, 0, 1, 1, 0}, {0, 1, 1, 1, 0}, {1, 0, 0, 0, 0},
};

int32_t clampToInt(int64_t value)
{
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, INT_MIN), INT_MAX));
}

} // namespace

int Ssb::MakePeri(csbperi* records, const csbheader* header, const unsigned char* data)
{
    const char* where = "Ssb::MakePeri";
    if (header == nullptr)
        return SetError(where, -1, "Header NULL");
    if (records == nullptr || data == nullptr)
        return SetError(where, -1, "Invalid csb data pointer");
    if (header->tileKind == CSB_KIND_MULTI)
        return SetError(where, -1, "Perimeter tables need single-threshold data");
    const int bytes = csbheader_bytes_per_sample(header);
    const int perPixel = std::max(1, header->thresholdsPerPixel);
    const int rows = header->height;
    const int width = header->width;
    const int levels = header->maxlevel;
    if (levels < 1 || rows < 1 || width < 1 ||
        int64_t{rows} * width * perPixel * bytes > int64_t{header->dataLength})
        return SetError(where, -1, "Invalid csb header");
    const int64_t stride = int64_t{perPixel} * bytes;
    const int shift = static_cast<int>(((int64_t{header->bandShift} % width) + width) % width);
    // The level from which a pixel is on: its data value, at least 1 (data values up to the
    // level print).
    auto onFrom = [&](int r, int c) -> int64_t {
        if (r < 0) {
            r = rows - 1;
            c += shift;
        }
        c %= width;
        if (c < 0)
            c += width;
        const uint32_t value = CsbSamples::Get(data + (int64_t{r} * width + c) * stride, bytes);
        return value < 1 ? 1 : value;
    };

    if (GetDebugLevel() >= 1)
        std::printf("calculating perimeter for %d levels\n", levels);
    // Each corner's code changes only where one of its four pixels turns on: add the change of
    // its contribution at those levels, then sum over the levels.
    std::vector<std::array<int64_t, 5>> change;
    try {
        change.assign(static_cast<size_t>(levels) + 2, std::array<int64_t, 5>{});
    } catch (const std::bad_alloc&) {
        return SetError(where, -1, "Not enough memory for the perimeter table");
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < width; ++c) {
            std::array<std::pair<int64_t, int>, 4> on = {
                {{onFrom(r - 1, c - 1), 1}, {onFrom(r - 1, c), 2}, {onFrom(r, c - 1), 4}, {onFrom(r, c), 8}}};
            std::sort(on.begin(), on.end());
            int code = 0;
            for (const auto& [level, bit] : on) {
                if (level > levels)
                    break;
                const int next = code | bit;
                for (int f = 0; f < 5; ++f)
                    change[static_cast<size_t>(level)][f] += kCorner[next][f] - kCorner[code][f];
                code = next;
            }
        }
    std::array<int64_t, 5> sum{};
    const double dots = static_cast<double>(int64_t{header->M} * header->M + int64_t{header->N} * header->N);
    const int debug = GetDebugLevel();
    if (debug >= 2)
        std::printf("level pixperdot periv perih inangles outangles \n");
    int nextMark = 1;
    for (int level = 1; level <= levels; ++level) {
        for (int f = 0; f < 5; ++f)
            sum[f] += change[static_cast<size_t>(level)][f];
        csbperi& out = records[level - 1];
        out.pixPerDot = clampToInt(sum[0]);
        out.periV = clampToInt(sum[1]);
        out.periH = clampToInt(sum[2]);
        out.inAngles = clampToInt(sum[3]);
        out.outAngles = clampToInt(sum[4]);
        if (debug == 1 && level >= static_cast<int64_t>(levels) * nextMark / 10) {
            std::printf(".%d.", level);
            if (++nextMark > 10)
                std::printf("\n");
        }
        if (debug >= 2 && dots > 0)
            std::printf(" %d   %f   %f   %f   %f    %f\n", level, out.pixPerDot / dots, out.periV / dots,
                        out.periH / dots, out.inAngles / dots, out.outAngles / dots);
        if (debug >= 10)
            std::printf("level %d pixforlevel %d periv %d perih %d inangles %d outangles %d\n", level,
                        out.pixPerDot, out.periV, out.periH, out.inAngles, out.outAngles);
    }
    return 0;
}

int Ssb::MakePeri(const csbheader* header, const unsigned char* data)
{
    if (header == nullptr)
        return SetError("Ssb::MakePeri", -1, "Header NULL");
    std::vector<csbperi> table;
    try {
        table.assign(static_cast<size_t>(std::max(1, header->maxlevel)), csbperi{});
    } catch (const std::bad_alloc&) {
        return SetError("Ssb::MakePeri", -1, "Not enough memory for the perimeter table");
    }
    if (MakePeri(table.data(), header, data) != 0)
        return GetErrorNr();
    peri.swap(table);
    return 0;
}

int Ssb::MakeEmptyPeri(const csbheader* header, const unsigned char* /*data*/)
{
    if (header == nullptr)
        return SetError("Ssb::MakeEmptyPeri", -1, "Header NULL");
    if (header->maxlevel < 1)
        return SetError("Ssb::MakeEmptyPeri", -1, "Invalid csb header");
    try {
        peri.assign(static_cast<size_t>(header->maxlevel), csbperi{});
    } catch (const std::bad_alloc&) {
        return SetError("Ssb::MakeEmptyPeri", -1, "Not enough memory for the perimeter table");
    }
    return 0;
}

int Ssb::LoadPeri(const char* name, const csbheader* header)
{
    const char* where = "Ssb::LoadPeri";
    if (header == nullptr)
        return SetError(where, -1, "Header NULL");
    OwnedFile file(fdbset(0, "stream"));
    if (file)
        fopenr(file.get(), name, ".csb", 0);
    if (!file || cdl_error != CDL_OK) {
        SetError(where, 128, "Could not open %s", name != nullptr ? name : "");
        return TileFiles::AppendOpenFailure(*this, where, name, ".csb");
    }
    // The table must lie behind the header and the data, inside the file, one record per level.
    const int64_t levels = header->maxlevel;
    const int64_t offset = header->periOffset;
    const int64_t length = header->periLength;
    if (levels < 1 || length != 20 * levels || header->dataLength < 0 ||
        offset < int64_t{CSB_HEADER_SIZE} + header->dataLength || offset + length > fgeteof(file.get()))
        return SetError(where, 108, "Inconsistant CSB file");
    std::vector<csbperi> table;
    try {
        table.resize(static_cast<size_t>(levels));
    } catch (const std::bad_alloc&) {
        return SetError(where, -1, "Not enough memory for the perimeter table");
    }
    fputp(file.get(), static_cast<long>(offset));
    for (csbperi& record : table)
        for (int32_t* field : {&record.pixPerDot, &record.periV, &record.periH, &record.inAngles, &record.outAngles})
            if (fgetl(file.get(), field) != 0)
                return SetError(where, 108, "Inconsistant CSB file");
    peri.swap(table);
    return 0;
}
