// The walk through the components of a TIFF/IT final page: one directory after the other, the
// first line-art and the first contone component and every HC component, with their geometry.
#include "ReaderState.h"

#include <Cadrillo/Cadrillo.h>

#include <cstdio>
#include <cstring>

using namespace Reader;

namespace {

int orientationCode(uint32_t orientation)
{
    static const int kCodes[] = {0, 0, 4, 6, 2, 1, 5, 7, 3};
    return orientation <= 8 ? kCodes[orientation] : 0;
}

double quotient(double a, double b)
{
    return b > 0.0 ? a / b : 0.0;
}

// The component name, then the component's ImageDescription when it differs from the name's
// name-and-type part, else an empty second text.
void writeName(const TIFFRD_Reader& r, const char* suffix, char* name)
{
    std::memset(name, 0, TIFFRD_FP_NAME_SIZE);
    const int written = std::snprintf(name, TIFFRD_FP_NAME_SIZE, "%s%s", r.fileNameNoType.c_str(), suffix);
    if (written < 0 || written >= TIFFRD_FP_NAME_SIZE - 1) {
        name[TIFFRD_FP_NAME_SIZE - 2] = '\0';
        return;
    }
    if (!r.hasImageDescription)
        return;
    char nameAndType[1024];
    if (!fparse_n(nameAndType, sizeof nameAndType, name, "", "NAM,TYP"))
        nameAndType[0] = '\0';
    const size_t length = static_cast<size_t>(written);
    if (r.imageDescription != nameAndType && length + 1 + r.imageDescription.size() + 1 <= TIFFRD_FP_NAME_SIZE)
        std::memcpy(name + length + 1, r.imageDescription.data(), r.imageDescription.size());
}

}  // namespace

extern "C" int TIFFRD_get_next_fp_item(TIFFRD_Reader* reader, char* name, int* type, double* width,
                                       double* height, double* x, double* y, int* orientation)
{
    if (!enterCall(reader, __LINE__))
        return -1;
    TIFFRD_Reader& r = *reader;
    if (!name || !type || !width || !height || !x || !y || !orientation) {
        reportError(r, __LINE__, "no final page item given");
        return -1;
    }
    try {
        for (;;) {
            if (r.fpLineArtGiven && r.fpContoneGiven)
                return 0;
            const int parsed = parseDirectory(r);
            if (parsed <= 0)
                return r.error ? -1 : 0;
            const int kind = imageTypeOf(r);
            if (r.error)
                return -1;
            const char* suffix = nullptr;
            if (kind == TIFFRD_TYPE_LINEART && !r.fpLineArtGiven) {
                suffix = ".ILW";
                r.fpLineArtGiven = true;
            } else if (kind == TIFFRD_TYPE_CONTONE && !r.fpContoneGiven) {
                suffix = ".ICT";
                r.fpContoneGiven = true;
            } else if (kind == TIFFRD_TYPE_HC) {
                suffix = ".IHC";
            } else {
                continue;
            }
            // The reader now describes the component: its header and lines are this directory's
            // (an error of its checks, as at opening, refuses the calls after this one).
            describeImage(r);
            const double factor = r.resolutionUnit == 3 ? 10.0 : 25.4;
            *type = kind;
            if (r.orientation >= 5) {
                *width = quotient(r.imageLength, r.yResolution) * factor;
                *height = quotient(r.imageWidth, r.xResolution) * factor;
                *x = r.yPosition * factor;
                *y = r.xPosition * factor;
            } else {
                *width = quotient(r.imageWidth, r.xResolution) * factor;
                *height = quotient(r.imageLength, r.yResolution) * factor;
                *x = r.xPosition * factor;
                *y = r.yPosition * factor;
            }
            *orientation = orientationCode(r.orientation);
            writeName(r, suffix, name);
            return 1;
        }
    } catch (const std::bad_alloc&) {
        reportError(r, __LINE__, "no memory for tiff_tag_list item");
        return -1;
    }
}
