// Ink names and ink order: the RGB, CMYK and single-ink checks.
#include "ReaderState.h"

namespace Reader {
namespace {

// The ink order becomes the positions of the wanted names when the inks are exactly them.
bool orderBy(TIFFRD_Reader& r, const char* const* wanted, int count)
{
    if (r.inkCount != count)
        return false;
    int order[4];
    for (int w = 0; w < count; ++w) {
        order[w] = -1;
        for (int i = 0; i < count; ++i)
            if (r.inkNames[static_cast<size_t>(i)] == wanted[w])
                order[w] = i;
        if (order[w] < 0)
            return false;
    }
    for (int w = 0; w < count; ++w)
        r.inkOrder[static_cast<size_t>(w)] = order[w];
    return true;
}

}  // namespace

bool rgbCheck(TIFFRD_Reader& r)
{
    static const char* const kRgb[] = {"R", "G", "B"};
    return orderBy(r, kRgb, 3);
}

bool cmykCheck(TIFFRD_Reader& r)
{
    static const char* const kCmyk[] = {"C", "M", "Y", "K"};
    r.cmykFound = orderBy(r, kCmyk, 4);
    return r.cmykFound;
}

void singleInkCheck(TIFFRD_Reader& r)
{
    if ((r.photometric == 0 || r.photometric == 1) && r.inkCount == 1 && r.inkNames[0] != "K")
        r.colourCount = 1;
}

void setInks(TIFFRD_Reader& r, const char* const* names, int count)
{
    for (auto& name : r.inkNames)
        name.clear();
    for (int i = 0; i < count; ++i)
        r.inkNames[static_cast<size_t>(i)] = names[i];
    r.inkCount = count;
    for (int i = 0; i < kMaxInks; ++i)
        r.inkOrder[static_cast<size_t>(i)] = i;
}

}  // namespace Reader
