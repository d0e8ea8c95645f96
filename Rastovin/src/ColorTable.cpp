// Colour and transparency tables of line art: the CMYK table of a palette delivered as colour
// runs, the numbered colours of HC images and the IT8 colour table of LW images.
#include "ReaderState.h"

#include "TiffColour.h"

#include <Rastovin/TiffColorHC.h>

#include <algorithm>
#include <new>

using namespace Reader;

namespace {

void paletteTable(TIFFRD_Reader& r, int* count, unsigned char** colours, unsigned char** transparency)
{
    const int entries = std::clamp(std::min<int>(r.paletteEntries, 256), 0,
                                   static_cast<int>(r.colorMapCmyk.size() / 4) - 1);
    // The planes through the sample mapping table, kept apart from the colour map that
    // contone delivery reads.
    std::vector<unsigned char> planes(3 * 256, 0);
    for (size_t i = 0; i < planes.size() && i < r.colorMap.size(); ++i)
        planes[i] = r.table[r.colorMap[i]];
    const unsigned char paper = static_cast<unsigned char>(std::clamp(r.lpLowValue, 0, 255));
    std::fill_n(r.colorMapCmyk.begin(), 4, paper);
    if (entries > 0) {
        tifcol* transform = makeTransform(r, entries, 3, r.lpLowValue, r.lpHighValue, true);
        if (transform) {
            unsigned char* in[3] = {planes.data(), planes.data() + 256, planes.data() + 512};
            unsigned char* out[4] = {&r.colorMapCmyk[4], &r.colorMapCmyk[5], &r.colorMapCmyk[6], &r.colorMapCmyk[7]};
            tifcol_convert_line(transform, in, 1, out, 4);
            tifcol_end(transform);
        }
    }
    *count = r.largestPaletteIndex + 2;
    *colours = r.colorMapCmyk.data();
    *transparency = nullptr;
}

bool hcTable(TIFFRD_Reader& r, int* count, unsigned char** colours, unsigned char** transparency)
{
    if (!r.hcTableStarted) {
        r.hcTableStarted = true;
        if (TIFCOLHC_init(r.transparency != 0 ? 1 : 0) != 0) {
            reportError(r, __LINE__, "no memory for color_table");
            return false;
        }
        *count = -1;
        *colours = nullptr;
        *transparency = nullptr;
        return true;
    }
    int numbered = 0;
    unsigned int* packed = nullptr;
    unsigned int* masks = nullptr;
    TIFCOLHC_give_color_transp_table(&numbered, &packed, &masks);
    const size_t inks = static_cast<size_t>(std::max(r.inkCount, 1));
    const size_t n = packed && masks ? static_cast<size_t>(std::max(numbered, 0)) : 0;
    try {
        r.colourTable.assign(n * inks, 0);
        r.transparencyTable.assign(n * inks, 0);
    } catch (const std::bad_alloc&) {
        reportError(r, __LINE__, "no memory for color_table");
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < inks && c < 4; ++c) {
            r.colourTable[i * inks + c] = r.table[(packed[i] >> (8 * c)) & 0xFF];
            r.transparencyTable[i * inks + c] = static_cast<unsigned char>((masks[i] >> (8 * c)) & 0xFF);
        }
    *count = static_cast<int>(n);
    *colours = r.colourTable.data();
    *transparency = r.transparencyTable.data();
    return true;
}

bool it8Table(TIFFRD_Reader& r, int* count, unsigned char** colours, unsigned char** transparency)
{
    const size_t inks = static_cast<size_t>(std::max(r.inkCount, 1));
    const size_t n = static_cast<size_t>(std::max(r.colourCount, 0));
    try {
        r.colourTable.assign(n * inks, static_cast<unsigned char>(std::clamp(r.activeLow, 0, 255)));
    } catch (const std::bad_alloc&) {
        reportError(r, __LINE__, "no memory for color_table");
        return false;
    }
    try {
        r.transparencyTable.assign(n * inks, 255);
    } catch (const std::bad_alloc&) {
        reportError(r, __LINE__, "no memory for transp_table");
        return false;
    }
    const std::vector<unsigned char>& t = r.it8ColorTable;
    for (size_t at = 0; at + 20 <= t.size(); at += 20) {
        const size_t number = t[at + 1];
        // Colour numbers the tables have no room for are ignored.
        if (number >= n)
            continue;
        const unsigned mask = (static_cast<unsigned>(t[at + 2]) << 8) | t[at + 3];
        for (size_t c = 0; c < inks; ++c) {
            const int ink = r.inkOrder[c];
            if (ink < 0 || ink >= 16)
                continue;
            r.colourTable[number * inks + c] = r.table[t[at + 4 + static_cast<size_t>(ink)]];
            r.transparencyTable[number * inks + c] = (mask >> ink) & 1 ? 255 : 0;
        }
    }
    *count = static_cast<int>(n);
    *colours = r.colourTable.data();
    *transparency = r.transparencyTable.data();
    return true;
}

}  // namespace

extern "C" int TIFFRD_get_color_table(TIFFRD_Reader* reader, int* count, unsigned char** colors,
                                      unsigned char** transparency)
{
    if (!enterCall(reader, __LINE__))
        return -1;
    TIFFRD_Reader& r = *reader;
    int ignoredCount = 0;
    unsigned char* ignoredColours = nullptr;
    unsigned char* ignoredTransparency = nullptr;
    int* n = count ? count : &ignoredCount;
    unsigned char** c = colors ? colors : &ignoredColours;
    unsigned char** t = transparency ? transparency : &ignoredTransparency;
    try {
        if (r.paletteToLp) {
            paletteTable(r, n, c, t);
            return 0;
        }
        const bool ok = r.imageType == TIFFRD_TYPE_HC ? hcTable(r, n, c, t) : it8Table(r, n, c, t);
        return ok ? 0 : -1;
    } catch (const std::bad_alloc&) {
        reportError(r, __LINE__, "no memory for color_table");
        return -1;
    }
}
