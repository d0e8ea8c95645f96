// The generation exports: screen tiles from sampled dot shapes, dot names, screen codes and
// threshold arrays, handed back in the caller's memory zone, and the transforms of a tile held in
// memory. No exception leaves an export: each answers with its failure status.
#include <Dottavel/EffectGroup.h>
#include <Dottavel/Filter.h>
#include <Dottavel/ScrGen.h>
#include <Dottavel/ScreensContainer.h>
#include <Dottavel/StringFormatter.h>
#include <Dottavel/TwoRectThresholds.h>
#include <Dottavel/Vindral.h>

#include <Cadrillo/Cadrillo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "ScrGenBlocks.h"

using Screening::CStringFormatter;

namespace {

constexpr int kMaxScreenCodeDepth = 8;
const char* const kBuildDate = __DATE__;

ScrGenResult failed(int status)
{
    ScrGenResult r{};
    r.status = status;
    return r;
}

// The numbers a caller passes, refused before anything is made of them: a non-finite resolution,
// ruling or angle with the parameter search's own statuses (103 "Invalid output resolution",
// 102 "Invalid ruling", 104 "Invalid angle"), since an infinite ruling would otherwise be clamped
// to a quarter of the resolution and a NaN resolution taken as the default one; a maxlevel beyond
// the levels a tile can count, which no reader of the tile would take, as a header that cannot
// be made (100). 0 when all pass.
int refusedRequest(double resolution, double ruling, double angle, int maxlevel)
{
    if (!std::isfinite(resolution))
        return 103;
    if (!std::isfinite(ruling))
        return 102;
    if (!std::isfinite(angle))
        return 104;
    if (maxlevel > Ssb::kMaxMaxlevel)
        return SCRGEN_E_MEMORY;
    return 0;
}

bool sampledStartsWithIgnoringCase(const char* text, const char* prefix)
{
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (*text == '\0')
            return false;
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(*text) != lower(*prefix))
            return false;
    }
    return true;
}

// A logical name read as an integer; false when it is not defined.
bool logicalInt(const char* name, int& value)
{
    char buffer[256] = {0};
    if (!lognam_n(name, buffer, sizeof buffer))
        return false;
    value = std::atoi(buffer);
    return true;
}

void overrideInt(const char* name, int& value, int debugLevel, const char* announce)
{
    if (!logicalInt(name, value))
        return;
    if (debugLevel > 0)
        std::printf(announce, value);
}

// The header and data of a finished tile in the zone: the result, or status 100 with nothing
// left allocated.
ScrGenResult handOver(cdl_zone* zone, Vindral& tile, int maxlevel)
{
    if (tile.getMaxlevel() != maxlevel) {
        if (maxlevel < 0)
            maxlevel = tile.getMaxlevel();
        else if (tile.SetNewMaxlevel(maxlevel, 0) != 0) {
            tile.DumpErrorBufferToConsole(true);
            return failed(SCRGEN_E_MEMORY);
        }
    }
    csbheader header{};
    int bytes = 0;
    int samples = 0;
    if (tile.MakeCsbHeader(&header, &bytes, &samples, "dottavel outcsb", 0, maxlevel, 98, 9999) != 0 ||
        header.dataLength <= 0) {
        tile.DumpErrorBufferToConsole(true);
        return failed(SCRGEN_E_MEMORY);
    }
    ScrGen::Block data(zone, static_cast<size_t>(header.dataLength));
    if (!data)
        return failed(SCRGEN_E_MEMORY);
    if (tile.MakeCsbData(data.bytes(), &header, header.dataLength) != 0) {
        tile.DumpErrorBufferToConsole(true);
        return failed(SCRGEN_E_MEMORY);
    }
    ScrGen::Block head(zone, ScrGen::kHeaderBlock);
    if (!head)
        return failed(SCRGEN_E_MEMORY);
    std::memcpy(head.get(), &header, sizeof header);
    ScrGenResult r{};
    r.header = static_cast<csbheader*>(head.release());
    r.data = data.bytes();
    data.release();
    return r;
}

// The dot shape sampler: the matrix value of (r, c) from the threshold of the tile pixel half a
// tile away, so that the dot sits in the middle.
bool sampleShape(int shape, int size, int centreScheme, int debugLevel, uint16_t* matrix)
{
    Vindral tile(debugLevel);
    if (tile.Init(0, size, 0, 1, 0, 1) != 0 ||
        tile.FillWithStandardHeight(shape, nullptr, nullptr, centreScheme, 0, -1) != 0 || tile.InError())
        return false;
    const int maxlevel = tile.getMaxlevel();
    if (maxlevel <= 0)
        return false;
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            const Ssb::pixel* p = tile.Pixel((r + size / 2) % size, (c + size / 2) % size);
            const double t = p != nullptr ? p->thr : 0;
            matrix[static_cast<size_t>(r) * size + c] =
                static_cast<uint16_t>(static_cast<long>(65535.0 - t * 65535.0 / maxlevel + 0.4999));
        }
    return true;
}

void printMatrix(const uint16_t* matrix, int width, int height, int debugLevel)
{
    const int every = debugLevel >= 10 ? 1 : 20;
    for (int r = 0; r < height; r += every) {
        std::printf("sample row %3u:  ", static_cast<unsigned>(r));
        for (int c = 0; c < width; c += every)
            std::printf(" %6u ", static_cast<unsigned>(matrix[static_cast<size_t>(r) * width + c]));
        std::printf("\n");
    }
}

ScrGenResult velkorPath(cdl_zone* zone, double resolution, double ruling, double angle, int maxlevel,
                        int maxSupercell, int debugLevel)
{
    if (ruling * 4 > resolution) {
        const double changed = resolution / 4;
        if (debugLevel > 0)
            std::printf("ScrGenSampled - frequency %f too high for res %f, changed frequency to %f \n", ruling,
                        resolution, changed);
        ruling = changed;
    }
    Vindral tile(debugLevel);
    int swapChain = 0;
    int swapSamples = 0;
    int midAngle = 0;
    const int rc =
        tile.MakeVelkor(resolution, ruling, -angle, 0, maxSupercell, nullptr, &swapChain, &swapSamples, &midAngle);
    ScrGenResult r = rc != 0 || tile.InError() ? failed(SCRGEN_E_FILL) : handOver(zone, tile, maxlevel);
    if (r.status == 0 && debugLevel > 0)
        std::printf("ScrGenSampled - created VELKOR supercell, Size:%d, pixv=%d, pixh=%d\n", tile.getB(), tile.getM(),
                    tile.getN());
    r.swapSamples = swapSamples;
    r.midAngle = midAngle;
    r.swapChainDirection = swapChain;
    return r;
}

// Reads "morvilex_samples_<name>" from the screens folder: four 32-bit values (width, height,
// two unused), then height rows of width 16-bit words. 1 read, 0 not found, -1 refused or bad.
int readSampleFile(const char* name, int capacity, std::vector<uint16_t>& matrix, int& width, int& height)
{
    if (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr || std::strstr(name, "..") != nullptr)
        return -1;
    const std::string spec = std::string("XJ_DATA_SCREENS:morvilex_samples_") + name;
    std::unique_ptr<fdbtyp, void (*)(fdbtyp*)> file(fdbset(0, "stream"), fdbfree);
    if (!file || fopenr(file.get(), spec.c_str(), "", 0) != 0)
        return 0;
    return ScrGen::ReadSamples(file.get(), capacity, matrix, width, height) ? 1 : -1;
}

ScrGenResult dotPath(cdl_zone* zone, double resolution, double ruling, double angle, int accuracy, const char* dot,
                     int maxlevel, int maxSupercell, int debugLevel, int centreScheme, int fillMethod,
                     int angleConversion, int seamlessLength, int depth);

// Whether a search that refuses its request (124, 125) logs its own text on the console.
enum class SearchRefusal { Quiet, Logged };

ScrGenResult sampled2(cdl_zone* zone, double resolution, double ruling, double angle, int accuracy, int width,
                      int height, const uint16_t* matrix, int maxlevel, int maxSupercell, int debugLevel,
                      int centreScheme, int fillMethod, int seamlessLength, SearchRefusal refusal);

// The screen-code path: the classic screen of the dot the code rests on, customised with the
// code's effects.
ScrGenResult screenCodePath(cdl_zone* zone, double resolution, double ruling, double angle, int accuracy,
                            const char* code, int maxlevel, int maxSupercell, int debugLevel, int centreScheme,
                            int fillMethod, int angleConversion, int seamlessLength, int depth)
{
    int line = 0;
    std::string message;
    int status = 0;
    ScrGenResult classic{};
    auto fail = [&](int st, const char* text, int at) {
        status = st;
        message = text;
        line = at;
    };

    CEffectGroup group(nullptr);
    group.SetDebugLevel(debugLevel, 3, 3, 3);
    CFilter filter;
    std::string baseCode, name, basedOn;
    const double nominal = resolution > 1 ? ruling * 4000.0 / resolution : ruling;

    if (code == nullptr ||
        (!sampledStartsWithIgnoringCase(code, "scr") && !sampledStartsWithIgnoringCase(code, "qv"))) {
        fail(SCRGEN_E_SCREEN_CODE, "Invalid screen code: no SCR nor QV screen", __LINE__);
    } else if (depth >= kMaxScreenCodeDepth) {
        fail(SCRGEN_E_SCREEN_CODE, "Screen codes based on screen codes nest too deep", __LINE__);
    } else {
        int rc = 0;
        {
            std::lock_guard<std::mutex> lock(GBL_ScreenGenDBMutex());
            rc = group.LoadAndMergeEffectParameters(&Screening::SCRScreensContainer::getScreenGenDatabase(), "", "",
                                                    code, baseCode, name, basedOn, filter, nullptr, nullptr);
        }
        if (rc != 0) {
            group.DumpErrorBufferToConsole(true);
            fail(SCRGEN_E_SCREEN_CODE, "Could not merge screen effect parameters", __LINE__);
        } else if (filter.IsFilteredOut(angle, nominal)) {
            fail(SCRGEN_E_SCREEN_CODE, "Requested screen angle or ruling is out of range for specific screen",
                 __LINE__);
        }
    }
    if (status == 0 && group.GetAdvancedParameter().max_super_size_cell_pix > 1000000) {
        int value = 0;
        const char* text = std::getenv("SCRGEN_MAXSUPERCELL");
        if (text != nullptr) {
            value = std::atoi(text);
            if (value < 30) {
                std::printf("maxscreensize should not be lower than 30\n");
                value = 512;
            } else if (value > 20000) {
                std::printf("maxscreensize should not be bigger than 20000\n");
                value = 512;
            }
            std::printf("maximum size supercell for Morvilex or CV screens overruled to %d \n", value);
        } else {
            value = 512;
            std::printf("maximum size supercell for Morvilex or CV screens reduced to %d to allow screen effects "
                        "(e.g. uCell)\n",
                        value);
        }
        maxSupercell = value;
    }
    if (status == 0) {
        classic = dotPath(zone, resolution, ruling, angle, accuracy, basedOn.c_str(), maxlevel, maxSupercell,
                          debugLevel, centreScheme, fillMethod, angleConversion, seamlessLength, depth + 1);
        if (classic.status != 0)
            fail(classic.status, "Error in ScrGenSampled_XJDot2()", __LINE__);
        else if (classic.header == nullptr)
            fail(SCRGEN_E_SCREEN_CODE, "Invalid header from dynamically created classic screen", __LINE__);
    }
    csbheader custom{};
    unsigned char* customData = nullptr;
    if (status == 0) {
        Vindral tile(debugLevel);
        tile.setResolution(resolution);
        if (tile.CustomizeClassicScreen_IncludeRotation(group, classic.header, classic.data, nominal,
                                                        classic.swapSamples, classic.swapChainDirection, &custom,
                                                        &customData) != 0) {
            tile.DumpErrorBufferToConsole(true);
            fail(SCRGEN_E_SCREEN_CODE, "Could not customize screen", __LINE__);
        } else if (custom.dataLength <= 0) {
            fail(SCRGEN_E_SCREEN_CODE, "Screen with effects empty", __LINE__);
        }
    }
    std::unique_ptr<unsigned char, void (*)(void*)> ownedCustom(customData, std::free);
    if (status == 0) {
        // The new block first, so that a failure leaves the classic result to be released whole.
        ScrGen::Block data(zone, static_cast<size_t>(custom.dataLength));
        if (!data) {
            fail(SCRGEN_E_SCREEN_CODE, "Memory alloc error", __LINE__);
        } else {
            std::memcpy(data.get(), customData, static_cast<size_t>(custom.dataLength));
            ScrGen::Free(zone, classic.data, static_cast<size_t>(classic.header->dataLength));
            std::memcpy(classic.header, &custom, sizeof custom);
            classic.data = data.bytes();
            data.release();
            return classic;
        }
    }
    std::printf("ERROR %d: %s (File %s line %d dd %s)\n", status, message.c_str(), "scrgensampled", line, kBuildDate);
    if (classic.header != nullptr) {
        ScrGen::Free(zone, classic.data, static_cast<size_t>(classic.header->dataLength));
        ScrGen::Free(zone, classic.header, ScrGen::kHeaderBlock);
    }
    return failed(status);
}

ScrGenResult dotPath(cdl_zone* zone, double resolution, double ruling, double angle, int accuracy, const char* dot,
                     int maxlevel, int maxSupercell, int debugLevel, int centreScheme, int fillMethod,
                     int angleConversion, int seamlessLength, int depth)
{
    if (const int refused = refusedRequest(resolution, ruling, angle, maxlevel))
        return failed(refused);
    if (dot == nullptr)
        return failed(SCRGEN_E_SCREEN_CODE);
    const size_t length = std::strlen(dot);
    if ((length > 3 && sampledStartsWithIgnoringCase(dot, "scr")) ||
        (length >= 3 && sampledStartsWithIgnoringCase(dot, "qv")))
        return screenCodePath(zone, resolution, ruling, angle, accuracy, dot, maxlevel, maxSupercell, debugLevel,
                              centreScheme, fillMethod, angleConversion, seamlessLength, depth);

    overrideInt("XJDOTTAVEL_FILLMETHOD", fillMethod, debugLevel,
                "XJDOTTAVEL - scrgensampled - changed fill_method to %d \n");
    overrideInt("XJDOTTAVEL_CENTERSCHEME", centreScheme, debugLevel,
                "XJDOTTAVEL - scrgensampled - changed centerscheme to %d \n");
    overrideInt("XJDOTTAVEL_ACCURACY", accuracy, debugLevel, "XJDOTTAVEL - scrgensampled - changed accuracy to %d \n");
    int size = 300;
    if (logicalInt("XJDOTTAVEL_SAMPLESIZE", size)) {
        size = size < 20 ? 20 : size > 1000 ? 1000 : size;
        if (debugLevel > 0)
            std::printf("XJDOTTAVEL - scrgensampled - changed samplesize to %d \n", size);
    }
    int seamlessConversion = 0;
    if (seamlessLength >= 1 && logicalInt("XJDOTTAVEL_SEAMLESS_XJANGLECONV", seamlessConversion))
        angleConversion = seamlessConversion;
    else
        logicalInt("XJDOTTAVEL_MORVILEX_XJANGLECONV", angleConversion);

    angle = ScrGen::ConvertedAngle(angle, dot, angleConversion);
    const int shape = ScrGenDot2Vorm(dot);
    if (shape == 200)
        return velkorPath(zone, resolution, ruling, angle, maxlevel, maxSupercell, debugLevel);

    std::vector<uint16_t> matrix;
    try {
        matrix.resize(static_cast<size_t>(size) * size);
    } catch (const std::bad_alloc&) {
        size = 50;
        try {
            matrix.resize(static_cast<size_t>(size) * size);
        } catch (const std::bad_alloc&) {
            return failed(SCRGEN_E_SAMPLE_MEMORY);
        }
    }
    int width = size;
    int height = size;
    bool sampled = false;
    if (shape >= 0) {
        sampled = sampleShape(shape, size, centreScheme, debugLevel, matrix.data());
    } else {
        const int read = readSampleFile(dot, size * size, matrix, width, height);
        if (read == 0) {
            std::printf("Could not find morvilex sample file %s, defaulting to dot R\n", dot);
            sampled = sampleShape(2, size, centreScheme, debugLevel, matrix.data());
        } else {
            sampled = read == 1;
        }
    }
    if (!sampled)
        return failed(SCRGEN_E_SAMPLING);
    if (debugLevel >= 5)
        printMatrix(matrix.data(), width, height, debugLevel);
    return sampled2(zone, resolution, ruling, angle, accuracy, width, height, matrix.data(), maxlevel,
                    maxSupercell, debugLevel, centreScheme, fillMethod, seamlessLength,
                    SearchRefusal::Logged);
}

ScrGenResult sampled2(cdl_zone* zone, double resolution, double ruling, double angle, int accuracy, int width,
                      int height, const uint16_t* matrix, int maxlevel, int maxSupercell, int debugLevel,
                      int centreScheme, int fillMethod, int seamlessLength, SearchRefusal refusal)
{
    if (const int refused = refusedRequest(resolution, ruling, angle, maxlevel))
        return failed(refused);
    Vindral tile(debugLevel);
    overrideInt("XJDOTTAVEL_FILLMETHOD", fillMethod, debugLevel,
                "XJDOTTAVEL - scrgensampled - changed fill_method to %d \n");
    overrideInt("XJDOTTAVEL_CENTERSCHEME", centreScheme, debugLevel,
                "XJDOTTAVEL - scrgensampled - changed centerscheme to %d \n");
    overrideInt("XJDOTTAVEL_ACCURACY", accuracy, debugLevel, "XJDOTTAVEL - scrgensampled - changed accuracy to %d \n");
    if (ruling * 4 > resolution) {
        const double changed = resolution / 4;
        if (debugLevel > 0)
            std::printf("ScrGenSampled - frequency %f too high for res %f, changed frequency to %f \n", ruling,
                        resolution, changed);
        ruling = changed;
    }
    if (width <= 0 || height <= 0 || matrix == nullptr)
        return failed(SCRGEN_E_NO_MATRIX);
    int swapSamples = 0;
    int swapChain = 0;
    int midAngle = 0;
    const int rc = tile.FindScreenParameters(-angle, ruling, resolution, accuracy, fillMethod, centreScheme,
                                             seamlessLength, maxSupercell, 32767, &swapSamples, &swapChain, &midAngle);
    if (rc != 0) {
        // A host of the dot-name and screen-code paths sees only the status: the search's own
        // text names the request and the closest tile, logged once, before any line of the
        // screen-code path (a tile of error detail 3 or more printed it when it was raised).
        if (refusal == SearchRefusal::Logged && tile.GetErrorDetailLevel() < 3 &&
            (rc == Ssb::kErrorRulingTooFine || rc == Ssb::kErrorScreenMissesRequest))
            tile.DumpErrorBufferToConsole(false);
        return failed(rc);
    }
    tile.FillWithMatrix(static_cast<unsigned>(width), static_cast<unsigned>(height), matrix, nullptr, swapSamples,
                        centreScheme, fillMethod);
    if (tile.InError())
        return failed(SCRGEN_E_FILL);
    ScrGenResult r = handOver(zone, tile, maxlevel);
    if (r.status != 0)
        return r;
    if (debugLevel > 0)
        std::printf("ScrGenSampled - created supercell A %d B %d m %d n %d frequency %f angle %f \n", tile.getA(),
                    tile.getB(), tile.getM(), tile.getN(),
                    Ssb::Calculate_Ruling(tile.getA(), tile.getB(), tile.getM(), tile.getN(), resolution),
                    Ssb::Calculate_ScreenAngle(tile.getA(), tile.getB(), tile.getM(), tile.getN(), 90));
    r.midAngle = midAngle;
    r.swapChainDirection = swapChain;
    return r;
}

ScrGenResult threshold(cdl_zone* zone, int width1, int height1, int width2, int height2, const uint16_t* thresholds,
                       int maxlevel, int debugLevel)
{
    Vindral tile(debugLevel);
    int width = width1;
    int height = height1;
    int shift = 0;
    int fourth = 0;
    const uint16_t* matrix = thresholds;
    std::vector<uint16_t> joined;
    if (width2 != 0 && height2 != 0) {
        if (thresholds == nullptr || width1 <= 0 || height1 <= 0 || width2 <= 0 || height2 <= 0)
            return failed(SCRGEN_E_TWORECT);
        try {
            joined.resize(static_cast<size_t>(width1) * height1 + static_cast<size_t>(width2) * height2);
        } catch (const std::bad_alloc&) {
            return failed(SCRGEN_E_MEMORY);
        }
        int description[4] = {0, 0, 0, 0};
        if (TwoRectThresholdsToTile(height1, height2, width1, width2, thresholds,
                                    thresholds + static_cast<size_t>(width1) * height1, joined.data(),
                                    description) != 1)
            return failed(SCRGEN_E_TWORECT);
        width = description[0];
        height = description[1];
        shift = description[2];
        fourth = description[3];
        if (shift != 0 && fourth != 0)
            return failed(SCRGEN_E_TWORECT_SHIFTS);
        matrix = joined.data();
    }
    if (width <= 0 || height <= 0 || matrix == nullptr)
        return failed(SCRGEN_E_NO_MATRIX);
    if (maxlevel <= 0 || maxlevel > Ssb::kMaxMaxlevel)
        return failed(SCRGEN_E_MEMORY);
    const int bytes = maxlevel < 255 ? 1 : maxlevel < 65535 ? 2 : 4;
    const size_t length = static_cast<size_t>(width) * height * bytes;
    ScrGen::Block data(zone, length);
    if (!data)
        return failed(SCRGEN_E_MEMORY);
    csbheader header{};
    const int way = tile.ThresholdMatrixToCsb(&header, data.bytes(), shift, fourth, static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), matrix, maxlevel, 1);
    if (way < 0) {
        tile.DumpErrorBufferToConsole(true);
        return failed(SCRGEN_E_MEMORY);
    }
    ScrGen::Block peri(zone, 20 * static_cast<size_t>(maxlevel));
    if (!peri)
        return failed(SCRGEN_E_MEMORY);
    if (tile.MakePeri(static_cast<csbperi*>(peri.get()), &header, data.bytes()) != 0) {
        tile.DumpErrorBufferToConsole(true);
        return failed(SCRGEN_E_MEMORY);
    }
    ScrGen::Block head(zone, ScrGen::kHeaderBlock);
    if (!head)
        return failed(SCRGEN_E_MEMORY);
    std::memcpy(head.get(), &header, sizeof header);
    ScrGenResult r{};
    r.header = static_cast<csbheader*>(head.release());
    r.data = data.bytes();
    data.release();
    r.perimeter = static_cast<csbperi*>(peri.release());
    r.swapChainDirection = way == 1 ? 1 : 0;
    return r;
}

// Loads the tile of header and data, runs change on it and writes it back under a new name.
template <class Change>
int transformBlock(const char* who, cdl_zone* zone, csbheader* header, const unsigned char* data,
                   unsigned char** outData, const std::string& newName, Change change)
{
    if (header == nullptr || outData == nullptr) {
        std::printf("SsbRotate: invalid CSB header pointer\n");
        return -1;
    }
    *outData = nullptr;
    if (data == nullptr || header->dataLength <= 0) {
        std::printf("%s: %s\n", who, "Invalid CSB data");
        return -1;
    }
    // Reference points and shifts of a host's header stay near the tile's box: the turns compute
    // positions from them.
    const int64_t box = 2 * (static_cast<int64_t>(header->A) + header->B);
    const int32_t points[] = {header->RefPointV,        header->RefPointH,          header->RefPointV_Rev,
                              header->RefPointH_Rev,    header->RefPointV_Rot90,    header->RefPointH_Rot90,
                              header->RefPointV_Rot90Rev, header->RefPointH_Rot90Rev, header->ExtraVShift,
                              header->ExtraHShift,      header->ExtraVShift_Rev,    header->ExtraHShift_Rev};
    for (int32_t p : points)
        if (box < 0 || p > box || p < -box) {
            std::printf("%s: %s\n", who, "Invalid reference point in CSB header");
            return -1;
        }
    Vindral tile(nullptr);
    const int withPeri = header->layout == 3 ? 1 : 0;
    csbheader loaded = *header;
    if (tile.LoadCsb(nullptr, loaded, -1, 1, const_cast<unsigned char*>(data)) != 0 || change(tile) != 0) {
        std::printf("%s: %s\n", who, tile.GetErrorBuffer(true).c_str());
        return -1;
    }
    csbheader rebuilt{};
    int bytes = 0;
    int samples = 0;
    if (tile.MakeCsbHeader(&rebuilt, &bytes, &samples, newName.c_str(), withPeri, header->maxlevel, 0, 9999) != 0 ||
        bytes <= 0 || samples <= 0) {
        std::printf("%s: %s\n", who, tile.GetErrorBuffer(true).c_str());
        return -1;
    }
    const size_t length = static_cast<size_t>(bytes) * static_cast<size_t>(samples);
    ScrGen::Block block(zone, length);
    if (!block) {
        std::printf("SsbRotate: could not allocate memory for _output\n");
        return -1;
    }
    if (tile.MakeCsbData(block.bytes(), &rebuilt, static_cast<int>(length)) != 0) {
        std::printf("%s: %s\n", who, tile.GetErrorBuffer(true).c_str());
        return -1;
    }
    *header = rebuilt;
    *outData = block.bytes();
    block.release();
    return static_cast<int>(length);
}

std::string tileName(const csbheader& header)
{
    return std::string(header.tileName, strnlen(header.tileName, sizeof header.tileName));
}

std::string cut64(std::string name)
{
    if (name.size() > CSB_TILE_NAME_SIZE - 1)
        name.resize(CSB_TILE_NAME_SIZE - 1);
    return name;
}

} // namespace

namespace ScrGen {

double ConvertedAngle(double angle, const char* dot, int angleConversion)
{
    if (angleConversion != 0) {
        double a = angle;
        if (dot == nullptr || (dot[0] != 'x' && dot[0] != 'l')) {
            if (a < 0.00001)
                a += 360;
            while (a > 90)
                a -= 90;
            if (a > 30.00000001 && a < 60.0000001)
                a += 90;
        }
        double r = 90 - a;
        if (r < 0)
            r += 360;
        return r;
    }
    double r = angle + 90;
    if (r > 360)
        r -= 360;
    return r;
}

bool ReadSamples(fdbtyp* file, int capacity, std::vector<uint16_t>& matrix, int& width, int& height)
{
    int32_t head[4] = {0, 0, 0, 0};
    for (int32_t& v : head)
        if (fgetl(file, &v) != 0)
            return false;
    if (head[0] <= 0 || head[1] <= 0 || static_cast<int64_t>(head[0]) * head[1] > capacity)
        return false;
    const size_t count = static_cast<size_t>(head[0]) * static_cast<size_t>(head[1]);
    if (matrix.size() < count)
        matrix.resize(count);
    for (size_t i = 0; i < count; ++i) {
        int16_t v = 0;
        if (fgetw(file, &v) != 0)
            return false;
        matrix[i] = static_cast<uint16_t>(v);
    }
    width = head[0];
    height = head[1];
    return true;
}

} // namespace ScrGen

extern "C" {

ScrGenResult ScrGenSampled2(cdl_zone* zone, double resolution, double ruling, double angle, int accuracy, int width,
                            int height, const uint16_t* matrix, int maxlevel, int maxSupercell, int debugLevel,
                            int centreScheme, int fillMethod, int seamlessLength)
{
    try {
        return sampled2(zone, resolution, ruling, angle, accuracy, width, height, matrix, maxlevel,
                        maxSupercell, debugLevel, centreScheme, fillMethod, seamlessLength,
                        SearchRefusal::Quiet);
    } catch (...) {
        return failed(SCRGEN_E_MEMORY);
    }
}

ScrGenResult ScrGenSampled(cdl_zone* zone, double resolution, double ruling, double angle, int accuracy, int width,
                           int height, const uint16_t* matrix, int maxlevel, int maxSupercell, int debugLevel)
{
    return ScrGenSampled2(zone, resolution, ruling, angle, accuracy, width, height, matrix, maxlevel, maxSupercell,
                          debugLevel, 2, 1, 0);
}

ScrGenResult ScrGenSampled_XJDot2(cdl_zone* zone, double resolution, double ruling, double angle, int accuracy,
                                  const char* dot, int maxlevel, int maxSupercell, int debugLevel, int centreScheme,
                                  int fillMethod, int angleConversion, int seamlessLength)
{
    try {
        return dotPath(zone, resolution, ruling, angle, accuracy, dot, maxlevel, maxSupercell, debugLevel,
                       centreScheme, fillMethod, angleConversion, seamlessLength, 0);
    } catch (...) {
        return failed(SCRGEN_E_MEMORY);
    }
}

ScrGenResult ScrGenSampled_XJDot(cdl_zone* zone, double resolution, double ruling, double angle, int accuracy,
                                 const char* dot, int maxlevel, int maxSupercell, int debugLevel)
{
    return ScrGenSampled_XJDot2(zone, resolution, ruling, angle, accuracy, dot, maxlevel, maxSupercell, debugLevel, 0,
                                0, 0, 0);
}

ScrGenResult ScrGenThreshold(cdl_zone* zone, int width1, int height1, int width2, int height2,
                             const uint16_t* thresholds, int maxlevel, int debugLevel)
{
    try {
        return threshold(zone, width1, height1, width2, height2, thresholds, maxlevel, debugLevel);
    } catch (...) {
        return failed(SCRGEN_E_MEMORY);
    }
}

int SsbRotate(cdl_zone* zone, csbheader* header, const unsigned char* data, unsigned char** outData)
{
    try {
        const std::string name = header != nullptr ? cut64(tileName(*header) + " - rotated") : std::string();
        return transformBlock("SsbRotate", zone, header, data, outData, name,
                              [](Vindral& tile) { return tile.Rotate(1, -1, -1, true); });
    } catch (...) {
        return -1;
    }
}

int SsbTransform(cdl_zone* zone, csbheader* header, int t1, int t2, int t3, int t4, int t5, const unsigned char* data,
                 unsigned char** outData)
{
    try {
        std::string name;
        if (header != nullptr)
            CStringFormatter::Format(name, "%s: transform(%d %d - %d %d %d)", tileName(*header).c_str(), t1, t2, t3,
                                     t4, t5);
        return transformBlock("SsbTransform", zone, header, data, outData, cut64(name),
                              [&](Vindral& tile) { return tile.FullTransform(t1, t2, t3, t4, t5); });
    } catch (...) {
        return -1;
    }
}

int ScrGenDot2Vorm(const char* dot)
{
    if (dot == nullptr || dot[0] == '\0')
        return -1;
    static const struct {
        const char* name;
        int shape;
    } kShapes[] = {{"c", 0},  {"co", 0}, {"e", 1},   {"s", 3},   {"l", 4},   {"x0", 4},           {"r", 5},
                   {"h", 6},  {"d", 7},  {"g", 8},   {"x1", 9},  {"x2", 10}, {"x3", 11},          {"x4", 12},
                   {"f", 13}, {"conporvell", 51}, {"connorvagel", 52}, {"m", 200}};
    for (const auto& s : kShapes)
        if (sampledStartsWithIgnoringCase(dot, s.name) && std::strlen(dot) == std::strlen(s.name))
            return s.shape;
    return -1;
}

void ScrGenFreeBlock(void* block)
{
    std::free(block);
}

} // extern "C"
