// Colour transforms of the reader. The built-in rule copies R, G, B and makes black from the
// gray component through a table; the colour-management mode packs each pixel into one word
// (channel 0 in the lowest byte) and converts the whole line in one call.
#include "TiffColour.h"

#include <Colvarin/Library.h>
#include <Colvarin/ProcessLinks.h>
#include <Colvarin/Processes.h>

#include <algorithm>
#include <new>

struct tifcol {
    std::array<unsigned char, 256> blackTable{};
    int inputChannels = 3;
    int outputChannels = 4;
    int pixels = 0;
    int low = 0, high = 255;
    bool libraryStarted = false;
    bool builtIn = false;
    bool passThrough = false;
    std::vector<uint32_t> packedInput, packedOutput;
    TifcolErrorFunc errorFunction = nullptr;
    void* errorContext = nullptr;
    TCMSTagListPtr tagList;
    TProcLinkPtr link;
    TProcPtr source, destination;
};

namespace {

// The most recent transform: reports about a missing one go through its error function.
tifcol*& mostRecent()
{
    static tifcol* recent = nullptr;
    return recent;
}

void report(const tifcol* t, const char* text, int number)
{
    if (t && t->errorFunction)
        t->errorFunction(t->errorContext, text, number);
}

long roundedProduct(double value)
{
    return static_cast<long>(value >= 0 ? value + 0.5 : value - 0.5);
}

void makeBlackTable(tifcol& t)
{
    const int L = t.low, H = t.high;
    t.blackTable.fill(static_cast<unsigned char>(L));
    const int p45 = L + (H - L) * 45 / 100;
    const int p70 = L + (H - L) * 70 / 100;
    if (L < H) {
        const double slope = static_cast<double>(p70 - L) / (H - p45);
        for (int x = std::max(p45, 0); x <= H && x < 256; ++x)
            t.blackTable[static_cast<size_t>(x)] = static_cast<unsigned char>(L + roundedProduct((x - p45) * slope));
    } else if (p45 != H) {
        const double slope = static_cast<double>(L - p70) / (p45 - H);
        for (int x = std::max(H, 0); x < p45 && x < 256; ++x)
            t.blackTable[static_cast<size_t>(x)] = static_cast<unsigned char>(p70 + roundedProduct((x - H) * slope));
    }
}

int adjusted(int value)
{
    return value == 254 ? 255 : value;
}

void createLink(tifcol& t, const TifcolRequest& q, const TCMSLibraryPtr& library)
{
    const int adjustedLow = adjusted(t.low), adjustedHigh = adjusted(t.high);
    if (!q.linkName.empty()) {
        t.link = TCMS_ProcLinkDBNew(library, q.productName.c_str(), q.linkName.c_str(), adjustedLow, adjustedHigh,
                                    t.low, t.high);
        if (t.link)
            return;
    }
    t.source.reset();
    t.destination.reset();
    if (!q.sourceName.empty())
        t.source = TCMS_ProcDBNew(library, q.sourceName.c_str());
    if (q.profile && q.profileSize > 0) {
        t.tagList = TCMS_TagListFromBinaryStream(library, q.profile, q.profileSize);
        if (t.tagList)
            t.source = TCMS_TagListMakeProc(t.tagList, 0);
    }
    if (!q.destinationName.empty())
        t.destination = TCMS_ProcDBNew(library, q.destinationName.c_str());
    if (t.source && t.destination) {
        TCMS::ProcLinkPar parameters;
        parameters.adjustedLow = adjustedLow;
        parameters.adjustedHigh = adjustedHigh;
        parameters.low = t.low;
        parameters.high = t.high;
        parameters.option5 = q.option5;
        parameters.option6 = q.option6;
        t.link = TCMS_ProcLinkNew(library, q.productName.c_str(), t.source, t.destination, parameters);
    }
    if (!t.link)
        report(&t, "XJCMS not active: cannot create the process link", 607);
}

}  // namespace

tifcol* tifcol_init(const TifcolRequest& q, int* outputChannels)
{
    tifcol* t = new (std::nothrow) tifcol();
    if (!t) {
        if (q.errorFunction)
            q.errorFunction(q.errorContext, "no memory for tifcol", 154);
        return nullptr;
    }
    mostRecent() = t;
    t->errorFunction = q.errorFunction;
    t->errorContext = q.errorContext;
    if (q.inputChannels != 3 && q.inputChannels != 4) {
        tifcol_end(t);
        return nullptr;
    }
    t->pixels = std::max(q.pixels, 0);
    t->low = std::clamp(q.low, 0, 255);
    t->high = std::clamp(q.high, 0, 255);
    t->inputChannels = q.inputChannels;
    t->outputChannels = 4;
    if (outputChannels)
        *outputChannels = 4;

    std::string linkName = q.linkName;
    if (linkName.empty() && q.destinationName.empty()) {
        if (t->inputChannels == 4) {
            t->passThrough = true;
            return t;
        }
        linkName = "R2C";
    }
    TifcolRequest request = q;
    request.linkName = linkName;
    if (request.productName.empty())
        request.productName = "scan";
    if (linkName == "R2C") {
        if (t->inputChannels == 3) {
            makeBlackTable(*t);
            t->builtIn = true;
        } else {
            t->passThrough = true;
        }
        return t;
    }
    t->libraryStarted = true;
    if (TCMS_Init() == -1) {
        report(t, "XJCMS not active", 485);
        return t;
    }
    try {
        createLink(*t, request, TCMS_GetLib());
    } catch (const std::exception&) {
        t->link.reset();
        report(t, "XJCMS not active: cannot create the process link", 607);
    }
    if (!t->link)
        return t;
    if (TCMS_ProcLinkGetProd(t->link) == std::string("scan") && t->inputChannels != 3) {
        t->passThrough = true;
        return t;
    }
    try {
        t->packedInput.assign(static_cast<size_t>(t->pixels), 0);
    } catch (const std::bad_alloc&) {
        report(t, "no memory for XJCMS rgb buf", 526);
        return t;
    }
    try {
        t->packedOutput.assign(static_cast<size_t>(t->pixels), 0);
    } catch (const std::bad_alloc&) {
        t->packedInput.clear();
        report(t, "no memory for XJCMS cmyk buf", 533);
    }
    return t;
}

bool tifcol_converts(const tifcol* t)
{
    if (!t || t->passThrough)
        return false;
    return t->builtIn || (t->link && t->packedInput.size() == static_cast<size_t>(t->pixels)
                          && t->packedOutput.size() == static_cast<size_t>(t->pixels) && t->pixels > 0);
}

int tifcol_convert_line(tifcol* t, unsigned char* const* input, int inputStep, unsigned char* const* output,
                        int outputStep)
{
    if (!t) {
        report(mostRecent(), "NULL pointer passed : unable to proceed", 239);
        return 0;
    }
    if (!tifcol_converts(t) || !input || !output)
        return 0;
    const size_t in = static_cast<size_t>(std::max(inputStep, 1));
    const size_t out = static_cast<size_t>(std::max(outputStep, 1));
    const size_t n = static_cast<size_t>(t->pixels);
    if (!t->builtIn) {
        for (size_t x = 0; x < n; ++x) {
            uint32_t word = 0;
            for (int c = 0; c < t->inputChannels; ++c)
                word |= static_cast<uint32_t>(input[c][x * in]) << (8 * c);
            t->packedInput[x] = word;
        }
        TCMS_ProcLinkConvertLong(t->link, t->packedInput.data(), 1, t->packedOutput.data(), 1, static_cast<int>(n));
        for (size_t x = 0; x < n; ++x)
            for (int c = 0; c < 4; ++c)
                output[c][x * out] = static_cast<unsigned char>((t->packedOutput[x] >> (8 * c)) & 0xFF);
        return 0;
    }
    const bool lowAboveHigh = t->low >= t->high;
    for (size_t x = 0; x < n; ++x) {
        int black = t->high;
        for (int c = 0; c < 3; ++c) {
            const unsigned char v = input[c][x * in];
            output[c][x * out] = v;
            black = lowAboveHigh ? std::max<int>(black, v) : std::min<int>(black, v);
        }
        output[3][x * out] = t->blackTable[static_cast<size_t>(black)];
    }
    return 0;
}

int tifcol_end(tifcol* t)
{
    if (!t) {
        report(mostRecent(), "NULL pointer passed : unable to proceed", 279);
        return 0;
    }
    t->packedInput.clear();
    t->packedOutput.clear();
    t->link.reset();
    t->source.reset();
    t->destination.reset();
    if (t->tagList)
        TCMS_TagListKill(t->tagList);
    t->tagList.reset();
    if (t->libraryStarted)
        TCMS_End();
    if (mostRecent() == t)
        mostRecent() = nullptr;
    delete t;
    return 0;
}
