// 1-bit rows to transition lists.
#include <Lupatrin/Lupatrin.h>

extern "C" int map_to_x(const unsigned char* row, int width, int* transitions, int capacity)
{
    if (!row || !transitions || width <= 0 || capacity <= 0)
        return 0;
    int count = 0;
    bool inSet = false;
    const int bytes = (width + 7) / 8;
    for (int b = 0; b < bytes; ++b) {
        unsigned value = row[b];
        // Whole bytes that continue the current run need no bit walk.
        if ((value == 0x00 && !inSet) || (value == 0xFF && inSet && (b + 1) * 8 <= width))
            continue;
        const int first = b * 8;
        const int last = first + 8 < width ? first + 8 : width;
        for (int x = first; x < last; ++x) {
            const bool set = (value & (0x80u >> (x - first))) != 0;
            if (set == inSet)
                continue;
            if (count == capacity)
                return count;
            transitions[count++] = x;
            inSet = set;
        }
    }
    if (inSet && count < capacity)
        transitions[count++] = width;
    return count;
}
