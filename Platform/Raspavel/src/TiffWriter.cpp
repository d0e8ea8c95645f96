// The TIFF writer: libtiff opened over the caller's callbacks, with its errors routed to them.
#include <Raspavel/Raspavel.h>

#include <tiffio.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

struct TIFFWR_Writer {
    TIFFWR_Settings settings{};
    long handle = -1;
    TIFF* tif = nullptr;
    int width = 0;
    int height = 0;
    int row = 0;
    bool described = false;
    bool failed = false;
    std::vector<unsigned char> line;
};

namespace {

void report(TIFFWR_Writer* w, const char* module, const char* format, ...) __attribute__((format(printf, 3, 4)));

void report(TIFFWR_Writer* w, const char* module, const char* format, ...)
{
    w->failed = true;
    if (w->settings.error == nullptr)
        return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    w->settings.error(w->settings.user, w->settings.fileName, module, __LINE__, text);
}

int onError(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    auto* w = static_cast<TIFFWR_Writer*>(user);
    w->failed = true;
    if (w->settings.error != nullptr) {
        char text[1024];
        std::vsnprintf(text, sizeof text, format, args);
        w->settings.error(w->settings.user, w->settings.fileName, module != nullptr ? module : "", 0, text);
    }
    return 1;
}

int onWarning(TIFF*, void* user, const char*, const char* format, va_list args)
{
    auto* w = static_cast<TIFFWR_Writer*>(user);
    if (w->settings.warning != nullptr) {
        char text[1024];
        std::vsnprintf(text, sizeof text, format, args);
        w->settings.warning(w->settings.user, w->settings.fileName, text);
    }
    return 1;
}

tmsize_t readProc(thandle_t, void*, tmsize_t)
{
    return 0; // a writer never reads back
}

tmsize_t writeProc(thandle_t h, void* data, tmsize_t size)
{
    auto* w = static_cast<TIFFWR_Writer*>(h);
    return w->settings.write(w->settings.user, w->handle, data, static_cast<long>(size));
}

toff_t seekProc(thandle_t h, toff_t offset, int whence)
{
    auto* w = static_cast<TIFFWR_Writer*>(h);
    const long result = w->settings.seek(w->settings.user, w->handle, static_cast<long>(offset), whence);
    return result < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(result);
}

int closeProc(thandle_t h)
{
    auto* w = static_cast<TIFFWR_Writer*>(h);
    if (w->handle < 0)
        return 0;
    const int result = w->settings.close(w->settings.user, w->handle);
    w->handle = -1;
    if (result != 0)
        w->failed = true;
    return result;
}

toff_t sizeProc(thandle_t h)
{
    auto* w = static_cast<TIFFWR_Writer*>(h);
    const long here = w->settings.seek(w->settings.user, w->handle, 0, SEEK_CUR);
    const long end = w->settings.seek(w->settings.user, w->handle, 0, SEEK_END);
    w->settings.seek(w->settings.user, w->handle, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<toff_t>(end);
}

int mapProc(thandle_t, void**, toff_t*)
{
    return 0;
}

void unmapProc(thandle_t, void*, toff_t) {}

bool writeLine(TIFFWR_Writer* w, const char* module)
{
    if (!w->described || w->tif == nullptr) {
        report(w, module, "image parameters not set");
        return false;
    }
    if (w->row >= w->height) {
        report(w, module, "more rows than the image height %d", w->height);
        return false;
    }
    if (TIFFWriteScanline(w->tif, w->line.data(), static_cast<uint32_t>(w->row), 0) != 1) {
        w->failed = true;
        return false;
    }
    ++w->row;
    return true;
}

} // namespace

extern "C" {

TIFFWR_Writer* TIFFWR_init(const TIFFWR_Settings* settings)
{
    if (settings == nullptr || settings->create == nullptr || settings->seek == nullptr || settings->write == nullptr ||
        settings->close == nullptr)
        return nullptr;
    auto* w = new (std::nothrow) TIFFWR_Writer;
    if (w == nullptr)
        return nullptr;
    w->settings = *settings;
    w->settings.fileName[sizeof w->settings.fileName - 1] = '\0';
    w->handle = settings->create(settings->user, w->settings.fileName);
    if (w->handle <= 0) {
        report(w, "TIFFWR_init", "cannot create %s", w->settings.fileName);
        delete w;
        return nullptr;
    }
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options != nullptr) {
        TIFFOpenOptionsSetErrorHandlerExtR(options, onError, w);
        TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, w);
    }
    const char* mode = settings->byteOrder == TIFFWR_BIG_ENDIAN ? "wb" : "wl";
    w->tif = TIFFClientOpenExt(w->settings.fileName, mode, w, readProc, writeProc, seekProc, closeProc, sizeProc,
                               mapProc, unmapProc, options);
    TIFFOpenOptionsFree(options);
    if (w->tif == nullptr) {
        closeProc(w);
        delete w;
        return nullptr;
    }
    return w;
}

int TIFFWR_xmp_packet(TIFFWR_Writer* w, const char* data, int length)
{
    if (w == nullptr || w->tif == nullptr || data == nullptr || length <= 0)
        return -1;
    return TIFFSetField(w->tif, TIFFTAG_XMLPACKET, static_cast<uint32_t>(length), data) == 1 ? 0 : -1;
}

int TIFFWR_parameters(TIFFWR_Writer* w, const TIFFWR_ImageDesc* image, const TIFFWR_FileDesc* file)
{
    if (w == nullptr || w->tif == nullptr || image == nullptr || file == nullptr)
        return -1;
    if (image->widthPixels <= 0 || image->heightPixels <= 0 || image->channels != 1 ||
        !(image->widthUnits > 0.0) || !(image->heightUnits > 0.0) || !std::isfinite(image->widthUnits) ||
        !std::isfinite(image->heightUnits)) {
        report(w, "TIFFWR_parameters", "invalid image description");
        return -1;
    }
    const int c = file->compression;
    if (c != COMPRESSION_NONE && c != COMPRESSION_CCITTRLE && c != COMPRESSION_CCITTFAX3 &&
        c != COMPRESSION_CCITTFAX4 && c != COMPRESSION_LZW && c != COMPRESSION_PACKBITS) {
        report(w, "TIFFWR_parameters", "unsupported compression %d", c);
        return -1;
    }
    TIFF* t = w->tif;
    w->width = image->widthPixels;
    w->height = image->heightPixels;
    const long rowBytes = (static_cast<long>(w->width) + 7) / 8;
    w->line.assign(static_cast<std::size_t>(rowBytes), 0);
    uint32_t rowsPerStrip = static_cast<uint32_t>(w->height);
    if (file->stripBytes > 0) {
        const long rows = file->stripBytes / rowBytes;
        rowsPerStrip = static_cast<uint32_t>(rows < 1 ? 1 : (rows > w->height ? w->height : rows));
    }
    // Centimetres: the description's sizes are millimetres.
    const double scale = image->unit == TIFFWR_UNIT_MM ? 10.0 : 1.0;
    const float xres = static_cast<float>(w->width * scale / image->widthUnits);
    const float yres = static_cast<float>(w->height * scale / image->heightUnits);
    bool ok = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(w->width)) == 1 &&
              TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(w->height)) == 1 &&
              TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1) == 1 && TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1) == 1 &&
              TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE) == 1 &&
              TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) == 1 &&
              TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == 1 &&
              TIFFSetField(t, TIFFTAG_COMPRESSION, c) == 1 &&
              TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip) == 1 &&
              TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT,
                           image->unit == TIFFWR_UNIT_MM ? RESUNIT_CENTIMETER : RESUNIT_INCH) == 1 &&
              TIFFSetField(t, TIFFTAG_XRESOLUTION, xres) == 1 && TIFFSetField(t, TIFFTAG_YRESOLUTION, yres) == 1;
    if (ok && file->name[0] != '\0') {
        char name[sizeof file->name];
        std::memcpy(name, file->name, sizeof name);
        name[sizeof name - 1] = '\0';
        ok = TIFFSetField(t, TIFFTAG_DOCUMENTNAME, name) == 1;
    }
    if (!ok) {
        w->failed = true;
        return -1;
    }
    w->described = true;
    return 0;
}

int TIFFWR_lw_line(TIFFWR_Writer* w, const int* runEnds, int count)
{
    if (w == nullptr || (count > 0 && runEnds == nullptr) || count < 0)
        return -1;
    std::memset(w->line.data(), 0, w->line.size());
    int from = 0;
    bool ink = false;
    for (int i = 0; i <= count; ++i) {
        int to = i < count ? runEnds[i] : w->width;
        if (to < from || to > w->width) {
            report(w, "TIFFWR_lw_line", "run end %d out of order or beyond the width %d", to, w->width);
            return -1;
        }
        if (ink)
            for (int x = from; x < to; ++x)
                w->line[static_cast<std::size_t>(x >> 3)] |= static_cast<unsigned char>(0x80u >> (x & 7));
        from = to;
        ink = !ink;
    }
    return writeLine(w, "TIFFWR_lw_line") ? 0 : -1;
}

int TIFFWR_lw_line2(TIFFWR_Writer* w, const unsigned char* bytes)
{
    if (w == nullptr || bytes == nullptr)
        return -1;
    if (!w->line.empty())
        std::memcpy(w->line.data(), bytes, w->line.size());
    return writeLine(w, "TIFFWR_lw_line2") ? 0 : -1;
}

int TIFFWR_end(TIFFWR_Writer* w)
{
    if (w == nullptr)
        return 0;
    bool ok = !w->failed;
    if (w->tif != nullptr) {
        if (w->described && w->row < w->height) {
            report(w, "TIFFWR_end", "only %d of %d rows written", w->row, w->height);
            ok = false;
        }
        if (w->described && TIFFWriteDirectory(w->tif) != 1)
            ok = false;
        TIFFClose(w->tif); // calls closeProc
        w->tif = nullptr;
    }
    if (closeProc(w) != 0)
        ok = false;
    ok = ok && !w->failed;
    delete w;
    return ok ? 0 : -1;
}

} // extern "C"
