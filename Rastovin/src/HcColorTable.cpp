// Numbering of HC colours: a colour table, a transparency table and an order table sorted by
// (components, mask) for binary search, with a linear look at the first colours in front.
#include <Rastovin/TiffColorHC.h>

#include <Cadrillo/Cadrillo.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

struct HcTable {
    int count = 0;
    bool transparencyMode = false;
    bool ready = false;
    std::vector<uint32_t> colours, masks;
    std::vector<int> order;
};

HcTable& table()
{
    static HcTable instance;
    return instance;
}

// The overflow warning is given once in the life of the library.
bool& warned()
{
    static bool given = false;
    return given;
}

// -1, 0, 1 as (key, mask) of colour number n compares with the given pair, both unsigned.
int compare(const HcTable& t, int n, uint32_t key, uint32_t mask)
{
    const uint32_t k = t.colours[static_cast<size_t>(n)], m = t.masks[static_cast<size_t>(n)];
    if (k != key)
        return k < key ? -1 : 1;
    if (m != mask)
        return m < mask ? -1 : 1;
    return 0;
}

}  // namespace

extern "C" {

int TIFCOLHC_init(unsigned char transparencyMode)
{
    HcTable& t = table();
    t.count = 0;
    t.transparencyMode = transparencyMode != 0;
    t.ready = false;
    const char* step = "TIFCOLHC: Not enough memory for color_table!";
    try {
        t.colours.assign(TIFCOLHC_MAX_COLORS, 0);
        step = "TIFCOLHC: Not enough memory for transparency table!";
        t.masks.assign(TIFCOLHC_MAX_COLORS, 0);
        step = "TIFCOLHC: Not enough memory for lookup table!";
        t.order.resize(TIFCOLHC_MAX_COLORS);
    } catch (const std::bad_alloc&) {
        errexit(step);
        return -1;
    }
    for (int i = 0; i < TIFCOLHC_MAX_COLORS; ++i)
        t.order[static_cast<size_t>(i)] = i;
    t.ready = true;
    return 0;
}

int TIFCOLHC_give_color_nr(unsigned char c0, unsigned char c1, unsigned char c2, unsigned char c3)
{
    HcTable& t = table();
    if (!t.ready)
        return 0;
    unsigned char c[4] = {c0, c1, c2, c3};
    uint32_t mask = 0;
    if (t.transparencyMode)
        for (int i = 0; i < 4; ++i) {
            if (c[i] == 0)
                mask |= 0xFFu << (8 * i);
            else if (c[i] == 1)
                c[i] = 0;
        }
    const uint32_t key = c[0] | (c[1] << 8) | (c[2] << 16) | (static_cast<uint32_t>(c[3]) << 24);

    for (int n = 0; n < 4 && n < t.count; ++n)
        if (compare(t, n, key, mask) == 0)
            return n;

    int low = 0, high = t.count - 1, position = 0;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int n = t.order[static_cast<size_t>(middle)];
        const int relation = compare(t, n, key, mask);
        if (relation == 0)
            return n;
        if (relation > 0) {
            high = middle - 1;
            position = middle;
        } else {
            low = middle + 1;
            position = middle + 1;
        }
    }
    // A full table keeps the numbers it gave; new colours get 0.
    if (t.count >= TIFCOLHC_MAX_COLORS) {
        if (!warned()) {
            typefl("WARNING: maximum number of colors (%d) exceeded!", t.count);
            warned() = true;
        }
        return 0;
    }
    const int number = t.count;
    t.colours[static_cast<size_t>(number)] = key;
    t.masks[static_cast<size_t>(number)] = t.transparencyMode ? mask : 0;
    int* order = t.order.data();
    std::memmove(order + position + 1, order + position, sizeof(int) * static_cast<size_t>(t.count - position));
    order[position] = number;
    ++t.count;
    return number;
}

void TIFCOLHC_give_color_transp_table(int* count, unsigned int** colors, unsigned int** transparency)
{
    HcTable& t = table();
    if (count)
        *count = t.count;
    if (colors)
        *colors = t.ready ? t.colours.data() : nullptr;
    if (transparency)
        *transparency = t.ready ? t.masks.data() : nullptr;
}

}  // extern "C"
