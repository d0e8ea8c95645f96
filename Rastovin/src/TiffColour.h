// Colour transforms of the reader: three- or four-channel pixels into four channels through the
// built-in RGB to CMYK rule, a colour-management process link, or unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Reports of a transform: a text and the number of the reporting place.
using TifcolErrorFunc = void (*)(void* context, const char* text, int number);

struct tifcol;

struct TifcolRequest {
    std::string linkName, productName, sourceName, destinationName;
    const unsigned char* profile = nullptr;
    size_t profileSize = 0;
    int option5 = 5, option6 = 1;
    int pixels = 0;
    int inputChannels = 3;
    int low = 0, high = 255;
    TifcolErrorFunc errorFunction = nullptr;
    void* errorContext = nullptr;
};

// The transform, or null when it cannot be made (input channels other than 3 or 4, no memory);
// outputChannels gets 4 once it exists.
tifcol* tifcol_init(const TifcolRequest& request, int* outputChannels);
// Converts one line of the transform's pixel count; input and output may be the same planes.
int tifcol_convert_line(tifcol* transform, unsigned char* const* input, int inputStep,
                        unsigned char* const* output, int outputStep);
int tifcol_end(tifcol* transform);
// True when the transform converts pixels (not pass-through, not disabled by a failure).
bool tifcol_converts(const tifcol* transform);
