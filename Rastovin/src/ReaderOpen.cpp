// Opening a TIFF file (header, first directory, image type and the checks of opening) and
// ending the reader.
#include "ReaderState.h"

#include "TiffColour.h"

#include <Cadrillo/Cadrillo.h>
#include <NumberText/NumberText.h>

#include <cstring>
#include <new>

namespace Reader {
namespace {

const char* compressionName(uint32_t compression)
{
    switch (compression) {
    case 1: return "Un";
    case 2: return "CCITT group-3 ";
    case 3: return "CCITT group-3 T4-encoding";
    case 4: return "CCITT group-4 ";
    case 5: return "LZW ";
    case 6: return "JPEG ";
    case TIFFXPD_LZW_DIFFERENCING: return "Differencing LZW ";
    case 32773: return "Pack bits ";
    case 32895: return "IT8 raster padding ";
    case 32896: return "IT8 LW runlen ";
    case 32897: return "IT8 HC runlen ";
    case 32898: return "IT8 BL runlen ";
    default: return "";
    }
}

// The name of a compression that line art cannot be decoded from, or null when it can.
const char* lineArtRefusal(uint32_t compression)
{
    switch (compression) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 32773:
    case 32895:
    case 32896:
    case 32897:
        return nullptr;
    case 6: return "JPEG";
    case TIFFXPD_LZW_DIFFERENCING: return "Differencing LZW";
    case 7: return "JPEG";
    case 8:
    case 32946: return "Deflate";
    case 32898: return "IT8 BL";
    case 34661: return "JBIG";
    default: return "Unknown";
    }
}

void checkImage(TIFFRD_Reader& r)
{
    const bool strips = r.hasStripOffsets && r.hasStripByteCounts;
    const bool tiles = r.hasTileOffsets && r.hasTileByteCounts;
    if (!strips && !tiles) {
        const uint64_t samples = static_cast<uint64_t>(r.imageWidth) * r.imageLength * r.samplesPerPixel;
        const uint64_t bytes = r.bitsPerSample == 8 ? samples : (samples + 7) / 8;
        if (r.hasStripOffsets && r.stripOffsets.size() == 1 && (r.bitsPerSample == 8 || r.bitsPerSample == 1)
            && bytes <= 0xFFFFFFFFu) {
            r.stripByteCounts.assign(1, static_cast<uint32_t>(bytes));
            r.hasStripByteCounts = true;
        } else {
            reportError(r, __LINE__, "Tags for data location are missing!!");
        }
    }
    // Only LZW data is coded against a predictor here; one the reader does not know would leave
    // the lines as differences.
    if (r.compression == 5 || r.compression == TIFFXPD_LZW_DIFFERENCING) {
        if (r.predictor == 2)
            r.compression = TIFFXPD_LZW_DIFFERENCING;
        else if (r.predictor != 1)
            reportError(r, __LINE__, "Predictor %u not supported", r.predictor);
    }
    if (r.photometric == 3 && !r.hasColorMap)
        reportError(r, __LINE__, "No ColorMap tag for palette-color image!!");
    if (r.photometric == 2 && r.samplesPerPixel < 3)
        reportError(r, __LINE__, "Invalid samples_per_pixel for RGB image (min. is 3)!!");
    if (r.samplesPerPixel < 1 || r.samplesPerPixel > static_cast<uint32_t>(kMaxInks))
        reportError(r, __LINE__, "Invalid samples_per_pixel %u (1 to %d supported)",
                    r.samplesPerPixel, kMaxInks);
    else if (static_cast<uint64_t>(r.imageWidth) * r.samplesPerPixel > 0x7FFFFFFFu)
        reportError(r, __LINE__, "Image too wide : %u pixels of %u samples", r.imageWidth, r.samplesPerPixel);
}

void summary(TIFFRD_Reader& r)
{
    const std::string line = NumberText::format(
        "  %s type : %ld lin x %ld pix, %2.1lf x %2.1lf %s",
        r.imageType == TIFFRD_TYPE_LINEART ? "LW" : "CT", static_cast<long>(r.imageLength),
        static_cast<long>(r.imageWidth), r.xResolution, r.yResolution,
        r.resolutionUnit == 3 ? "p/cm" : "p/inch");
    reportMessage(r, "%s", line.c_str());
    reportMessage(r, "  %scompressed", compressionName(r.compression));
}

void freeReader(TIFFRD_Reader* r)
{
    if (currentReader() == r)
        currentReader() = nullptr;
    delete r;
}

// Builds the reader up to its first directory; null when opening is refused.
TIFFRD_Reader* open(TIFFRD_InitParams* params, int colorOption, const char* name1, const char* name2,
                    const char* name3, int option5, int option6)
{
    TIFFRD_Reader* r = new (std::nothrow) TIFFRD_Reader();
    if (!r) {
        if (params->errorCallback)
            params->errorCallback(params->userData, params, kReaderModule, __LINE__, "no memory for tiffrd");
        return nullptr;
    }
    currentReader() = r;
    r->fileName.assign(params->fileName, strnlen(params->fileName, sizeof params->fileName));
    r->openFile = params->openFile;
    r->seekFile = params->seekFile;
    r->readFile = params->readFile;
    r->closeFile = params->closeFile;
    r->messageCallback = params->messageCallback;
    r->errorCallback = params->errorCallback;
    r->userData = params->userData;
    r->ctLowValue = params->ctLowValue;
    r->ctHighValue = params->ctHighValue;
    r->lpLowValue = params->lpLowValue;
    r->lpHighValue = params->lpHighValue;
    r->invert = params->invert;
    r->verbosity = params->verbosity;
    r->readBufferSize = params->readBufferSize > 0 ? params->readBufferSize : kDefaultReadBufferSize;
    r->profileName.assign(params->profileName, strnlen(params->profileName, sizeof params->profileName));
    r->colorOn = !r->profileName.empty() || (name3 && (colorOption != 0 || name2));
    if (r->colorOn) {
        r->colorOption = colorOption;
        if (name1)
            r->colorNames[0] = std::string(name1).substr(0, 255);
        r->colorNames[1] = name2 ? std::string(name2).substr(0, 255) : std::string();
        r->colorNames[2] = name3 ? std::string(name3).substr(0, 255) : std::string();
        r->colorOption5 = option5;
        r->colorOption6 = option6;
    }

    // The file name without its type.
    char parts[4][1024];
    static const char* const kParts[] = {"NOD", "DEV", "DIR", "NAM"};
    size_t total = 0;
    for (int i = 0; i < 4; ++i) {
        if (!fparse_n(parts[i], sizeof parts[i], r->fileName.c_str(), "", kParts[i]))
            parts[i][0] = '\0';
        total += std::strlen(parts[i]);
    }
    if (total >= 1023)
        reportError(*r, __LINE__, "file name too long");
    else
        r->fileNameNoType = std::string(parts[0]) + parts[1] + parts[2] + parts[3];

    r->handle = r->openFile ? r->openFile(r->fileName.c_str(), 0, 0) : -1;
    if (r->handle == -1) {
        reportMessage(*r, "Unable to open TIFF file %s", r->fileName.c_str());
        TIFFRD_end(r);
        return nullptr;
    }
    // The byte order comes from the second word alone.
    unsigned char head[4];
    const bool headRead = seekTo(*r, 0) && readExact(*r, head, 4);
    const unsigned first = headRead ? head[0] | (head[1] << 8) : 0;
    const unsigned second = headRead ? head[2] | (head[3] << 8) : 0;
    if (!headRead || (first != 0x4949 && first != 0x4D4D) || (second != 42 && second != 0x2A00)) {
        reportMessage(*r, "no TIFF file");
        r->error = false;
        TIFFRD_end(r);
        return nullptr;
    }
    r->bigEndian = second == 0x2A00;
    r->nextDirectoryPointer = 4;
    return r;
}

}  // namespace

void describeImage(TIFFRD_Reader& r)
{
    r.inverted = r.inverted ? r.invert == 0 : r.invert != 0;
    r.imageType = imageTypeOf(r);
    const int type = r.imageType;
    if (type == TIFFRD_TYPE_LINEART || type == TIFFRD_TYPE_CONTONE || type == TIFFRD_TYPE_HC)
        checkImage(r);
    if (type == TIFFRD_TYPE_LINEART || type == TIFFRD_TYPE_HC) {
        r.activeLow = r.lpLowValue;
        r.activeHigh = r.lpHighValue;
        rebuildSampleTable(r);
        const uint64_t capacity = 2ull * r.imageWidth + 10;
        r.transitionCapacity = capacity > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(capacity);
    }
    // The colour runs of tile columns carry no column offset: such files would be misread.
    if ((type == TIFFRD_TYPE_HC || (type == TIFFRD_TYPE_LINEART && r.compression == 32896)) && r.tilesAcross > 0)
        reportError(r, __LINE__, "Tiled IT8 LW and HC images are not supported");
    if (type == TIFFRD_TYPE_HC && r.samplesPerPixel > 16)
        reportError(r, __LINE__, "HC data with more than 16 samples per pixel not supported");
}

int imageTypeOf(TIFFRD_Reader& r)
{
    if (r.finalPage)
        return TIFFRD_TYPE_FINALPAGE;
    int type = TIFFRD_TYPE_CONTONE;
    if (r.compression == 32896 || r.compression == 32898)
        type = TIFFRD_TYPE_LINEART;
    else if (r.compression == 32897)
        type = TIFFRD_TYPE_HC;
    if ((r.photometric == 0 || r.photometric == 1) && r.bitsPerSample == 1)
        type = TIFFRD_TYPE_LINEART;
    if (r.photometric == 65535)
        type = TIFFRD_TYPE_NONE;
    if (type != TIFFRD_TYPE_LINEART && type != TIFFRD_TYPE_NONE && r.bitsPerSample != 8)
        reportError(r, __LINE__, "contains %d bits per sample, only 8 bits are supported",
                    static_cast<int>(r.bitsPerSample));
    return type;
}

}  // namespace Reader

using namespace Reader;

extern "C" {

TIFFRD_Reader* TIFFRD_init(TIFFRD_InitParams* params)
{
    return TIFFRD_init_color(params, 0, nullptr, nullptr, nullptr, 5, 1);
}

TIFFRD_Reader* TIFFRD_init_color(TIFFRD_InitParams* params, int colorOption, const char* name1,
                                 const char* name2, const char* name3, int option5, int option6)
{
    if (!params)
        return nullptr;
    TIFFRD_Reader* r = nullptr;
    try {
        r = open(params, colorOption, name1, name2, name3, option5, option6);
        if (!r)
            return nullptr;
        const int parsed = parseDirectory(*r);
        if (parsed == 0) {
            params->imageType = TIFFRD_TYPE_NONE;
            return r;
        }
        if (parsed > 0)
            describeImage(*r);
        params->imageType = r->imageType;
        if (r->imageType == TIFFRD_TYPE_LINEART) {
            if (const char* refused = lineArtRefusal(r->compression)) {
                reportMessage(*r, "%s decompression not supported on 1-bit lineart images", refused);
                r->error = false;
                TIFFRD_end(r);
                return nullptr;
            }
        }
        if (r->verbosity >= 1)
            summary(*r);
        return r;
    } catch (const std::bad_alloc&) {
        if (r) {
            reportError(*r, __LINE__, "no memory for tiffrd");
            return r;
        }
        return nullptr;
    } catch (...) {
        if (r)
            reportError(*r, __LINE__, "internal error while opening");
        return r;
    }
}

int TIFFRD_end(TIFFRD_Reader* reader)
{
    if (!reader)
        return 0;
    currentReader() = reader;
    TIFFRD_Reader& r = *reader;
    r.tags.clear();
    releaseImage(r);
    if (r.transform)
        tifcol_end(r.transform);
    r.transform = nullptr;
    if (r.handle != -1 && r.closeFile)
        r.closeFile(r.handle);
    r.handle = -1;
    const bool failed = r.error;
    if (failed)
        reportError(r, __LINE__, "Tiff read stopped with errors");
    freeReader(reader);
    return failed ? -1 : 0;
}

}  // extern "C"
