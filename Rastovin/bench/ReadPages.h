// The 8-bit gray pages of the read benchmark, made once per content in the temporary folder:
// pages this benchmark writes through libtiff (64 rows per strip), pages as libtiff's own tools
// write them (raw2tiff, then tiffcp into the compression, strips and fill order), text pages
// that Ghostscript's tiffgray device renders, as it writes them and through tiffcp. Contents: a
// drawing of tone areas, strokes and noise; random low bits over a ramp; a photograph-like scene;
// text. Each page's file name tells all of its content (source, content, size, strips,
// compression, fill order, drawing version) and its recipe names the commands that make it; a
// page appears only whole (written under a temporary name, then renamed), so a run never reads a
// page of other parameters, an older drawing or one another process is still writing.
#pragma once

#include "BenchFile.h"

#include <tiffio.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace ReadPages {

// Own: written here through libtiff. Tiffcp: the content as raw2tiff writes it, then tiffcp.
// Ghostscript: as the tiffgray device writes it. GhostscriptTiffcp: its uncompressed page
// through tiffcp.
enum class Source { Own, Tiffcp, Ghostscript, GhostscriptTiffcp };

struct Page {
    Source source;
    std::string content;     // drawing, noise_lowbits2, noise_lowbits5, photo, text
    std::string size;        // a4_600dpi, plate, narrow_2000px (drawn); a4_600dpi, a6_2400dpi (text)
    uint32_t width, height;  // of the drawn pages; Ghostscript's are read from the file
    int rowsPerStrip;        // 64 (own pages), 1, or 0 for libtiff's default strips
    std::string compression; // none, packbits, lzw, lzw_predictor
    int fillOrder;
    std::string name() const
    {
        static const char* sources[] = {"own", "tiffcp", "ghostscript", "ghostscript_tiffcp"};
        return std::string(sources[static_cast<int>(source)]) + "/" + content + "/" + size + "/" + strips() +
               "/" + compression + "/fillorder" + std::to_string(fillOrder);
    }
    std::string strips() const
    {
        return rowsPerStrip == 0 ? std::string("default_strips") : "rows" + std::to_string(rowsPerStrip);
    }
};

constexpr int kDrawingVersion = 3;

using BenchFile::haveTool;
using BenchFile::madeOnce;
using BenchFile::quoted;
using BenchFile::run;

inline std::filesystem::path pagePath(const std::string& stem)
{
    return std::filesystem::temp_directory_path() / ("rastovin_read_" + stem + "_v" + std::to_string(kDrawingVersion));
}

// A row of smooth tone areas, text-like strokes and scanner noise.
inline void drawRow(uint32_t width, uint32_t y, std::mt19937& random, std::vector<uint8_t>& row)
{
    row.resize(width);
    for (uint32_t x = 0; x < width; ++x) {
        uint8_t value = static_cast<uint8_t>((x / 20 + y / 30) & 0xFF);
        if ((y / 200) % 3 == 1 && (x / 40) % 5 == 0)
            value = 0;
        if ((y / 1000) % 2 == 1)
            value = static_cast<uint8_t>(value + (random() & 7));
        row[x] = value;
    }
}

// A ramp across the page whose lowest bits are random: a scan's noise over a smooth tone.
inline void noiseRow(uint32_t width, uint32_t y, int lowBits, std::mt19937& random, std::vector<uint8_t>& row)
{
    row.resize(width);
    const uint32_t mask = (1u << lowBits) - 1;
    for (uint32_t x = 0; x < width; ++x) {
        const uint32_t ramp = ((x + y / 2) * 256u / width) & 0xFF;
        row[x] = static_cast<uint8_t>((ramp & ~mask) | (random() & mask));
    }
}

// A photograph-like scene: soft light over the page, a few objects with blurred edges, a
// texture of interpolated noise and the fine grain of a sensor.
class PhotoScene {
public:
    PhotoScene(uint32_t width, uint32_t height) : m_width(width), m_height(height)
    {
        std::mt19937 random(5);
        m_columns = width / kCell + 2;
        m_texture.resize(static_cast<size_t>(m_columns) * (height / kCell + 2));
        for (float& t : m_texture)
            t = static_cast<float>(random() % 41) - 20.0f;
        for (int i = 0; i < 12; ++i)
            m_objects.push_back({static_cast<float>(random() % width), static_cast<float>(random() % height),
                                 static_cast<float>(width / 20 + random() % (width / 5)),
                                 static_cast<float>(static_cast<int>(random() % 161) - 80)});
    }
    void row(uint32_t y, std::mt19937& random, std::vector<uint8_t>& out) const
    {
        out.resize(m_width);
        const uint32_t cy = y / kCell;
        const float fy = static_cast<float>(y % kCell) / kCell;
        for (uint32_t x = 0; x < m_width; ++x) {
            float v = 120.0f + 50.0f * std::sin(x * 0.0021f) * std::cos(y * 0.0017f) + 30.0f * y / m_height;
            for (const Object& o : m_objects) {
                const float dx = x - o.x, dy = y - o.y;
                const float d = std::sqrt(dx * dx + dy * dy) - o.radius;
                v += o.tone / (1.0f + std::exp(d * 0.15f));
            }
            const uint32_t cx = x / kCell;
            const float fx = static_cast<float>(x % kCell) / kCell;
            const float* t = &m_texture[static_cast<size_t>(cy) * m_columns + cx];
            const float top = t[0] + (t[1] - t[0]) * fx;
            const float bottom = t[m_columns] + (t[m_columns + 1] - t[m_columns]) * fx;
            v += top + (bottom - top) * fy;
            v += static_cast<float>(static_cast<int>(random() % 7) - 3);
            out[x] = static_cast<uint8_t>(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v);
        }
    }

private:
    static constexpr uint32_t kCell = 24;
    struct Object {
        float x, y, radius, tone;
    };
    uint32_t m_width, m_height, m_columns = 0;
    std::vector<float> m_texture;
    std::vector<Object> m_objects;
};

// Writes the rows of the page's content to out (one byte per pixel, row after row).
inline bool writeContent(const Page& page, std::ostream& out)
{
    std::mt19937 random(1);
    std::vector<uint8_t> row;
    const bool photo = page.content == "photo";
    const std::unique_ptr<PhotoScene> scene(photo ? new PhotoScene(page.width, page.height) : nullptr);
    for (uint32_t y = 0; out && y < page.height; ++y) {
        if (photo)
            scene->row(y, random, row);
        else if (page.content == "noise_lowbits2")
            noiseRow(page.width, y, 2, random, row);
        else if (page.content == "noise_lowbits5")
            noiseRow(page.width, y, 5, random, row);
        else
            drawRow(page.width, y, random, row);
        out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
    }
    return static_cast<bool>(out);
}

inline uint16_t compressionCode(const std::string& compression)
{
    return compression == "packbits" ? COMPRESSION_PACKBITS
           : compression.rfind("lzw", 0) == 0 ? COMPRESSION_LZW
                                               : COMPRESSION_NONE;
}

// tiffcp's arguments for the page's compression, strips and fill order; the fill order always
// given, since tiffcp otherwise keeps its source's.
inline std::string tiffcpArguments(const Page& page)
{
    return "-c " + (page.compression == "lzw_predictor" ? std::string("lzw:2") : page.compression) +
           (page.rowsPerStrip > 0 ? " -r " + std::to_string(page.rowsPerStrip) : std::string()) +
           (page.fillOrder == 2 ? " -f lsb2msb" : " -f msb2lsb");
}

inline const char* raw2tiffArguments()
{
    return "-d byte -b 1 -p minisblack -c none";
}

inline bool writeOwnPage(const Page& page, const std::string& path)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, page.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, page.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compressionCode(page.compression));
    TIFFSetField(tif, TIFFTAG_FILLORDER, page.fillOrder == 2 ? FILLORDER_LSB2MSB : FILLORDER_MSB2LSB);
    if (page.compression == "lzw_predictor")
        TIFFSetField(tif, TIFFTAG_PREDICTOR, 2);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, page.rowsPerStrip);
    std::mt19937 random(1);
    std::vector<uint8_t> row;
    bool good = true;
    for (uint32_t y = 0; good && y < page.height; ++y) {
        drawRow(page.width, y, random, row);
        good = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
    }
    TIFFClose(tif);
    return good;
}

// The content as libtiff's raw2tiff writes it, uncompressed in its default strips.
inline std::string raw2tiffPage(const Page& page)
{
    const std::string stem = "raw2tiff_" + page.content + "_" + std::to_string(page.width) + "x" +
                             std::to_string(page.height);
    const std::string path = pagePath(stem).string() + ".tif";
    const bool made = madeOnce(path, [&](const std::string& temporary) {
        const std::string raw = temporary + ".raw";
        {
            std::ofstream out(raw, std::ios::binary);
            if (!writeContent(page, out))
                return false;
        }
        const bool good = run("raw2tiff -w " + std::to_string(page.width) + " -l " + std::to_string(page.height) +
                              " " + raw2tiffArguments() + " " + quoted(raw) + " " + quoted(temporary));
        std::remove(raw.c_str());
        return good;
    });
    return made ? path : std::string();
}

// Text lines over a whole page, as a document printed to a TIFF file would have them.
inline std::string textProgram(double widthPoints, double heightPoints)
{
    return "%!PS\n/Times-Roman findfont 9 scalefont setfont\n0 1 " +
           std::to_string(static_cast<int>((heightPoints - 60) / 10)) + " { 10 mul " +
           std::to_string(static_cast<int>(heightPoints - 30)) +
           " exch sub 30 exch moveto (Flexographic plates 0123456789: the quick brown fox jumps over the lazy dog, "
           "ABCDEFGHIJKLMNOPQRSTUVWXYZ.) show } for\n" +
           "newpath 30 30 moveto " + std::to_string(static_cast<int>(widthPoints / 3)) +
           " 0 rlineto 0 40 rlineto closepath 0.4 setgray fill\nshowpage\n";
}

inline bool fineText(const Page& page)
{
    return page.size == "a6_2400dpi";
}

// Ghostscript's arguments for a text page in the compression its tiffgray device writes.
inline std::string ghostscriptArguments(const Page& page, const std::string& compression)
{
    const bool fine = fineText(page);
    return std::string("-q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=tiffgray -dTextAlphaBits=4 -r") +
           (fine ? "2400" : "600") + " -sPAPERSIZE=" + (fine ? "a6" : "a4") +
           " -sCompression=" + (compression == "packbits" ? "pack" : compression);
}

// A Ghostscript text page, A4 at 600 dpi or A6 at 2400 dpi, as the tiffgray device writes it
// (none, PackBits, LZW; one row per strip at these widths, as libtiff's default strips too).
inline std::string ghostscriptPage(const Page& page, const std::string& compression)
{
    const std::string path = pagePath("gs_" + page.size + "_" + compression).string() + ".tif";
    const bool made = madeOnce(path, [&](const std::string& temporary) {
        const std::string program = temporary + ".ps";
        {
            std::ofstream out(program);
            out << (fineText(page) ? textProgram(298, 420) : textProgram(595, 842));
            if (!out)
                return false;
        }
        const bool good = run("gs " + ghostscriptArguments(page, compression) + " -sOutputFile=" +
                              quoted(temporary) + " " + quoted(program));
        std::remove(program.c_str());
        return good;
    });
    return made ? path : std::string();
}

// A page's source file through tiffcp into the page's compression, strips and fill order.
inline std::string tiffcpPage(const Page& page, const std::string& source, const std::string& stem)
{
    const std::string path = pagePath(stem + "_" + page.strips() + "_" + page.compression + "_fo" +
                                      std::to_string(page.fillOrder))
                                 .string() +
                             ".tif";
    const bool made = !source.empty() && madeOnce(path, [&](const std::string& temporary) {
        return run("tiffcp " + tiffcpArguments(page) + " " + quoted(source) + " " + quoted(temporary));
    });
    return made ? path : std::string();
}

// The page's file, made when it is not there yet; empty when it cannot be made.
inline std::string pageFile(const Page& page)
{
    switch (page.source) {
    case Source::Own: {
        const std::string path = pagePath(std::to_string(page.width) + "x" + std::to_string(page.height) + "_" +
                                          page.compression + "_fo" + std::to_string(page.fillOrder))
                                     .string() +
                                 ".tif";
        return madeOnce(path, [&](const std::string& temporary) { return writeOwnPage(page, temporary); })
                   ? path
                   : std::string();
    }
    case Source::Tiffcp:
        return tiffcpPage(page, raw2tiffPage(page),
                          "tiffcp_" + page.content + "_" + std::to_string(page.width) + "x" +
                              std::to_string(page.height));
    case Source::Ghostscript:
        return ghostscriptPage(page, page.compression);
    case Source::GhostscriptTiffcp:
        return tiffcpPage(page, ghostscriptPage(page, "none"), "gs_tiffcp_" + page.size);
    }
    return std::string();
}

// The commands that make the page, as its case names them.
inline std::string recipe(const Page& page)
{
    switch (page.source) {
    case Source::Own:
        return "libtiff TIFFWriteScanline, " + page.strips() + ", " + page.compression + ", FillOrder " +
               std::to_string(page.fillOrder);
    case Source::Tiffcp:
        return "raw2tiff -w " + std::to_string(page.width) + " -l " + std::to_string(page.height) + " " +
               raw2tiffArguments() + "; tiffcp " + tiffcpArguments(page);
    case Source::Ghostscript:
        return "gs " + ghostscriptArguments(page, page.compression);
    case Source::GhostscriptTiffcp:
        return "gs " + ghostscriptArguments(page, "none") + "; tiffcp " + tiffcpArguments(page);
    }
    return std::string();
}

// What the file's tags say against what the page's name says: its fill order (FillOrder, 1 when
// absent) and, unless the name gives libtiff's default strips, its rows per strip; empty when
// they agree.
inline std::string tagsDiffer(const Page& page, const std::string& path)
{
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return "the page cannot be opened";
    uint16_t fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    TIFFClose(tif);
    if (fillOrder != page.fillOrder)
        return "the page's FillOrder tag is " + std::to_string(fillOrder);
    if (page.rowsPerStrip > 0 && rowsPerStrip != static_cast<uint32_t>(page.rowsPerStrip))
        return "the page's RowsPerStrip tag is " + std::to_string(rowsPerStrip);
    return std::string();
}

// Every page of the benchmark whose tools are installed; a message for each source left out.
inline std::vector<Page> pages()
{
    static const char* compressions[] = {"none", "packbits", "lzw", "lzw_predictor"};
    std::vector<Page> all;
    for (const char* compression : compressions)
        for (int fillOrder = 1; fillOrder <= 2; ++fillOrder) {
            all.push_back({Source::Own, "drawing", "a4_600dpi", 4961, 7016, 64, compression, fillOrder});
            all.push_back({Source::Own, "drawing", "plate", 20000, 15000, 64, compression, fillOrder});
        }
    const bool tiffTools = haveTool("raw2tiff") && haveTool("tiffcp");
    if (tiffTools) {
        for (const char* compression : compressions)
            for (int fillOrder = 1; fillOrder <= 2; ++fillOrder) {
                all.push_back({Source::Tiffcp, "drawing", "narrow_2000px", 2000, 2829, 0, compression, fillOrder});
                all.push_back({Source::Tiffcp, "drawing", "a4_600dpi", 4961, 7016, 1, compression, fillOrder});
                all.push_back({Source::Tiffcp, "drawing", "plate", 20000, 15000, 1, compression, fillOrder});
            }
        for (const char* content : {"noise_lowbits2", "noise_lowbits5", "photo"})
            for (const char* compression : compressions) {
                all.push_back({Source::Tiffcp, content, "narrow_2000px", 2000, 2829, 0, compression, 1});
                all.push_back({Source::Tiffcp, content, "narrow_2000px", 2000, 2829, 1, compression, 1});
                all.push_back({Source::Tiffcp, content, "a4_600dpi", 4961, 7016, 1, compression, 1});
            }
    } else {
        std::fprintf(stderr, "RastovinReadBench: raw2tiff or tiffcp missing, the pages of libtiff's tools left out\n");
    }
    if (tiffTools && haveTool("gs")) {
        for (const char* size : {"a4_600dpi", "a6_2400dpi"}) {
            for (const char* compression : {"none", "packbits", "lzw"})
                all.push_back({Source::Ghostscript, "text", size, 0, 0, 1, compression, 1});
            for (const char* compression : {"packbits", "lzw", "lzw_predictor"})
                all.push_back({Source::GhostscriptTiffcp, "text", size, 0, 0, 1, compression, 1});
        }
    } else {
        std::fprintf(stderr, "RastovinReadBench: gs or tiffcp missing, Ghostscript's pages left out\n");
    }
    return all;
}

} // namespace ReadPages
