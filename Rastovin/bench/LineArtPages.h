// The 1-bit pages of the line-art benchmark, made once per content in the temporary folder:
// a scanned page of line art (A4 at 600 dpi: text-like glyphs, rules, a solid box with white
// lettering and a hatched drawing, every edge ragged as a scanner's threshold leaves it, and
// dust specks) as PIL writes it and through tiffcp; a screened separation at 2400 dpi (A6: a
// tint wedge, vignettes, text and hairlines in a 150 lpi round-dot screen at 45 degrees) as
// Ghostscript's tiffsep1 device writes its black plate and through tiffcp; and the drawing that
// this benchmark writes through libtiff in 64-row strips, in the CCITT codings too. Each page's
// file name tells all of its making and its recipe names the commands.
#pragma once

#include "BenchFile.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace LineArtPages {

using BenchFile::haveTool;
using BenchFile::madeOnce;
using BenchFile::quoted;
using BenchFile::run;

// Pil: the scanned page as PIL saves it. PilTiffcp: PIL's uncompressed page through tiffcp.
// Tiffsep1: Ghostscript's black plate. Tiffsep1Tiffcp: its uncompressed plate through tiffcp.
// Own: the drawing written here through libtiff.
enum class Source { Pil, PilTiffcp, Tiffsep1, Tiffsep1Tiffcp, Own };

struct Page {
    Source source;
    std::string compression; // none, packbits, lzw; for Own pages also mh, t4_2d, g4
    int fillOrder;
    std::string name() const
    {
        static const char* sources[] = {"pil", "pil_tiffcp", "ghostscript_tiffsep1", "ghostscript_tiffsep1_tiffcp",
                                        "own"};
        return std::string(sources[static_cast<int>(source)]) + "/" + content() + "/" + compression + "/fillorder" +
               std::to_string(fillOrder);
    }
    std::string content() const
    {
        switch (source) {
        case Source::Pil:
        case Source::PilTiffcp:
            return "scan/a4_600dpi";
        case Source::Tiffsep1:
        case Source::Tiffsep1Tiffcp:
            return "screen150lpi/a6_2400dpi";
        case Source::Own:
            break;
        }
        return "drawing/a4_600dpi/rows64";
    }
};

constexpr int kContentVersion = 1;

inline std::filesystem::path pagePath(const std::string& stem)
{
    return std::filesystem::temp_directory_path() /
           ("rastovin_lineart_" + stem + "_v" + std::to_string(kContentVersion) + ".tif");
}

// ---- The scanned page ------------------------------------------------------------------------

// A page of ink (1) and paper (0), one byte per pixel, with the shapes a scan of line art holds.
class ScanCanvas {
public:
    ScanCanvas(int width, int height) : m_width(width), m_height(height), m_ink(size_t(width) * height, 0) {}
    void box(int x0, int y0, int x1, int y1, uint8_t ink = 1)
    {
        for (int y = std::max(y0, 0); y < std::min(y1, m_height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, m_width); ++x)
                at(x, y) = ink;
    }
    void disc(int cx, int cy, int r, uint8_t ink = 1)
    {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && inside(x, y))
                    at(x, y) = ink;
    }
    void ring(int cx, int cy, int outer, int inner, uint8_t ink = 1)
    {
        for (int y = cy - outer; y <= cy + outer; ++y)
            for (int x = cx - outer; x <= cx + outer; ++x) {
                const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d <= outer * outer && d >= inner * inner && inside(x, y))
                    at(x, y) = ink;
            }
    }
    // A stroke of the given width leaning by dx pixels over its height.
    void slant(int x0, int y0, int height, int dx, int stroke, uint8_t ink = 1)
    {
        for (int y = 0; y < height; ++y) {
            const int x = x0 + dx * y / std::max(height, 1);
            box(x, y0 + y, x + stroke, y0 + y + 1, ink);
        }
    }
    // A glyph-like shape of one of eight kinds in a cell of w x h pixels.
    void glyph(int kind, int x, int y, int w, int h, int s, uint8_t ink)
    {
        switch (kind) {
        case 0: box(x + w / 2 - s / 2, y, x + w / 2 + s - s / 2, y + h, ink); break; // I
        case 1: ring(x + w / 2, y + h / 2, std::min(w, h) / 2, std::min(w, h) / 2 - s, ink); break; // O
        case 2: box(x, y, x + s, y + h, ink); box(x + w - s, y, x + w, y + h, ink);
                box(x, y + h / 2 - s / 2, x + w, y + h / 2 + s / 2, ink); break; // H
        case 3: box(x, y, x + s, y + h, ink); box(x, y, x + w, y + s, ink);
                box(x, y + h / 2 - s / 2, x + w * 3 / 4, y + h / 2 + s / 2, ink); box(x, y + h - s, x + w, y + h, ink); break; // E
        case 4: box(x, y, x + s, y + h, ink); box(x, y + h - s, x + w, y + h, ink); break; // L
        case 5: box(x, y + h / 4, x + s, y + h, ink); box(x, y + h / 4, x + w, y + h / 4 + s, ink);
                box(x + w - s, y + h / 4, x + w, y + h, ink); break; // n
        case 6: box(x, y, x + w, y + s, ink); box(x + w / 2 - s / 2, y, x + w / 2 + s / 2, y + h, ink); break; // T
        default: slant(x, y, h, w - s, s, ink); slant(x + w - s, y, h, s - w, s, ink); break; // X
        }
    }
    // Every pixel with a neighbour of the other colour flipped with probability 1 in 4: the
    // ragged edges that a scanner's threshold leaves.
    void ragged(std::mt19937& random)
    {
        std::vector<uint8_t> out = m_ink;
        for (int y = 1; y + 1 < m_height; ++y)
            for (int x = 1; x + 1 < m_width; ++x) {
                const uint8_t v = at(x, y);
                if ((at(x - 1, y) != v || at(x + 1, y) != v || at(x, y - 1) != v || at(x, y + 1) != v) &&
                    random() % 4 == 0)
                    out[size_t(y) * m_width + x] = static_cast<uint8_t>(1 - v);
            }
        m_ink.swap(out);
    }
    // The page as a binary PBM (1 = ink).
    std::string pbm() const
    {
        const size_t rowBytes = (size_t(m_width) + 7) / 8;
        std::string out = "P4\n" + std::to_string(m_width) + " " + std::to_string(m_height) + "\n";
        const size_t head = out.size();
        out.resize(head + rowBytes * m_height, '\0');
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (m_ink[size_t(y) * m_width + x])
                    out[head + y * rowBytes + x / 8] |= static_cast<char>(0x80 >> (x % 8));
        return out;
    }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    uint8_t& at(int x, int y) { return m_ink[size_t(y) * m_width + x]; }
    uint8_t at(int x, int y) const { return m_ink[size_t(y) * m_width + x]; }
    int m_width, m_height;
    std::vector<uint8_t> m_ink;
};

// Lines of words of glyphs of one cap height, stroke and spacing.
inline void textBlock(ScanCanvas& page, std::mt19937& random, int left, int right, int top, int bottom, int cap,
                      int stroke, uint8_t ink = 1)
{
    for (int y = top; y + cap <= bottom; y += cap * 9 / 5) {
        int x = left;
        while (x < right) {
            const int letters = 2 + static_cast<int>(random() % 8);
            for (int i = 0; i < letters && x < right; ++i) {
                const int w = cap / 2 + static_cast<int>(random() % static_cast<unsigned>(cap / 2));
                const bool small = random() % 3 != 0;
                const int h = small ? cap * 2 / 3 : cap;
                page.glyph(static_cast<int>(random() % 8), x, y + cap - h, std::min(w, right - x), h, stroke, ink);
                x += w + stroke + static_cast<int>(random() % 4);
            }
            x += cap * 2 / 3;
        }
    }
}

// The scanned page, 210 x 297 mm at 600 dpi.
inline ScanCanvas scannedPage()
{
    ScanCanvas page(4961, 7016);
    std::mt19937 random(11);
    textBlock(page, random, 400, 2400, 400, 520, 90, 14);        // a heading
    textBlock(page, random, 400, 4560, 700, 4600, 50, 6);        // body text
    for (int y = 4800; y <= 5600; y += 100)                      // a table's rules
        page.box(400, y, 4560, y + 4);
    for (int x = 400; x <= 4560; x += 520)
        page.box(x, 4800, x + 4, 5604);
    textBlock(page, random, 440, 4500, 4830, 5580, 40, 5);        // its cells' text
    page.box(400, 5800, 2300, 6600);                              // a solid box with white lettering
    textBlock(page, random, 500, 2200, 5900, 6500, 70, 10, 0);
    page.ring(3400, 6200, 420, 410);                              // a hatched drawing in a circle
    for (int k = -900; k < 900; k += 24)
        page.slant(3000 + k, 5800, 800, 800, 4);
    page.box(2600, 5780, 2900, 6640, 0);
    page.box(3900, 5780, 4300, 6640, 0);
    page.ragged(random);
    for (int i = 0; i < 6000; ++i) {                              // dust, and holes in the ink
        const int x = static_cast<int>(random() % 4961), y = static_cast<int>(random() % 7016);
        page.disc(x, y, static_cast<int>(random() % 3), i % 5 == 0 ? 0 : 1);
    }
    return page;
}

inline const char* pilCompression(const std::string& compression)
{
    return compression == "packbits" ? "packbits" : compression == "lzw" ? "tiff_lzw" : "raw";
}

// PIL's arguments: the PBM it opens, the TIFF it saves and the compression.
inline std::string pilProgram()
{
    return "/usr/bin/python3 -I -c 'import sys; from PIL import Image; "
           "Image.open(sys.argv[1]).save(sys.argv[2], format=\"TIFF\", compression=sys.argv[3], dpi=(600, 600))'";
}

inline bool havePil()
{
    return run("/usr/bin/python3 -I -c 'import PIL'");
}

inline std::string pilPage(const std::string& compression)
{
    const std::string path = pagePath("pil_scan_" + compression).string();
    const bool made = madeOnce(path, [&](const std::string& temporary) {
        const std::string pbm = temporary + ".pbm";
        {
            std::ofstream out(pbm, std::ios::binary);
            out << scannedPage().pbm();
            if (!out)
                return false;
        }
        const bool good = run(pilProgram() + " " + quoted(pbm) + " " + quoted(temporary) + " " +
                              pilCompression(compression));
        std::remove(pbm.c_str());
        return good;
    });
    return made ? path : std::string();
}

// ---- The screened plate ------------------------------------------------------------------------

// The separation's page description: everything in black, screened at 150 lpi and 45 degrees.
inline const char* plateProgram()
{
    return "%!PS\n"
           "150 45 {dup mul exch dup mul add 1 exch sub} setscreen\n"
           "/k { 0 0 0 4 -1 roll setcmykcolor } def\n"
           "0 1 19 { dup 0.05 mul 0.05 add k 14 mul 10 add 380 13 30 rectfill } for\n"
           "0 1 199 { dup 200 div k 1.3 mul 10 add 300 1.31 70 rectfill } for\n"
           "0 1 99 { 100 div dup k 1 exch sub 60 mul 5 add 150 200 3 -1 roll 0 360 arc fill } for\n"
           "1 k /Helvetica findfont 7 scalefont setfont\n"
           "0 1 8 { 10 mul 100 exch sub 20 exch moveto (Flexo plate 2400 dpi: the quick brown fox 0123456789) show } "
           "for\n"
           "0.25 setlinewidth 0 1 20 { 12 mul 20 add dup 20 moveto 30 lineto stroke } for\n"
           "showpage\n";
}

inline std::string ghostscriptArguments(const std::string& compression)
{
    return "-q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=tiffsep1 -r2400 -sPAPERSIZE=a6 -sCompression=" +
           (compression == "packbits" ? std::string("pack") : compression);
}

// The black plate of the tiffsep1 device (which writes one file per ink, named after the
// output file with the ink in brackets).
inline std::string tiffsep1Page(const std::string& compression)
{
    const std::string path = pagePath("tiffsep1_screen_" + compression).string();
    const bool made = madeOnce(path, [&](const std::string& temporary) {
        const std::string program = temporary + ".ps";
        {
            std::ofstream out(program);
            out << plateProgram();
            if (!out)
                return false;
        }
        const std::string output = temporary + "_plate.tif";
        const auto plate = [&](const char* ink) { return temporary + "_plate(" + ink + ").tif"; };
        const bool good = run("gs " + ghostscriptArguments(compression) + " -sOutputFile=" + quoted(output) + " " +
                              quoted(program)) &&
                          std::rename(plate("Black").c_str(), temporary.c_str()) == 0;
        for (const char* ink : {"Cyan", "Magenta", "Yellow", "Black"})
            std::remove(plate(ink).c_str());
        std::remove(output.c_str());
        std::remove(program.c_str());
        return good;
    });
    return made ? path : std::string();
}

// ---- Copies through tiffcp, and the own drawing ----------------------------------------------

// tiffcp's arguments for the page's compression and fill order (its default strips); the fill
// order always given, since tiffcp otherwise keeps its source's.
inline std::string tiffcpArguments(const Page& page)
{
    return "-c " + page.compression + (page.fillOrder == 2 ? " -f lsb2msb" : " -f msb2lsb");
}

inline std::string tiffcpPage(const Page& page, const std::string& source, const std::string& stem)
{
    const std::string path = pagePath(stem + "_tiffcp_" + page.compression + "_fo" + std::to_string(page.fillOrder)).string();
    const bool made = !source.empty() && madeOnce(path, [&](const std::string& temporary) {
        return run("tiffcp " + tiffcpArguments(page) + " " + quoted(source) + " " + quoted(temporary));
    });
    return made ? path : std::string();
}

inline uint16_t ownCompression(const std::string& compression)
{
    return compression == "packbits" ? COMPRESSION_PACKBITS
           : compression == "lzw"    ? COMPRESSION_LZW
           : compression == "mh"     ? COMPRESSION_CCITTRLE
           : compression == "t4_2d"  ? COMPRESSION_CCITTFAX3
           : compression == "g4"     ? COMPRESSION_CCITTFAX4
                                     : COMPRESSION_NONE;
}

// Text-like strokes, halftone dots and solid areas, MinIsWhite, 64 rows per strip.
inline bool writeOwnPage(const Page& page, const std::string& path)
{
    constexpr uint32_t width = 4961, height = 7016;
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, ownCompression(page.compression));
    if (page.compression == "t4_2d")
        TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, 1);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64);
    std::vector<uint8_t> row((width + 7) / 8);
    bool good = true;
    for (uint32_t y = 0; good && y < height; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (uint32_t x = 0; x < width; ++x) {
            bool ink = false;
            if ((y / 300) % 3 == 0)
                ink = (x / 7 + y / 11) % 9 == 0; // strokes
            else if ((y / 300) % 3 == 1)
                ink = ((x % 12) - 6) * ((x % 12) - 6) + ((y % 12) - 6) * ((y % 12) - 6) < 12; // dots
            else
                ink = (x / 500) % 2 == 0; // solids
            if (ink)
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        good = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
    }
    TIFFClose(tif);
    return good;
}

// The page's file, made when it is not there yet; empty when it cannot be made.
inline std::string pageFile(const Page& page)
{
    switch (page.source) {
    case Source::Pil:
        return pilPage(page.compression);
    case Source::PilTiffcp:
        return tiffcpPage(page, pilPage("none"), "pil_scan");
    case Source::Tiffsep1:
        return tiffsep1Page(page.compression);
    case Source::Tiffsep1Tiffcp:
        return tiffcpPage(page, tiffsep1Page("none"), "tiffsep1_screen");
    case Source::Own: {
        const std::string path = pagePath("own_drawing_" + page.compression).string();
        return madeOnce(path, [&](const std::string& temporary) { return writeOwnPage(page, temporary); })
                   ? path
                   : std::string();
    }
    }
    return std::string();
}

// The commands that make the page, as its case names them.
inline std::string recipe(const Page& page)
{
    const std::string pil = "PIL Image.save(compression=\"";
    switch (page.source) {
    case Source::Pil:
        return pil + pilCompression(page.compression) + "\")";
    case Source::PilTiffcp:
        return pil + "raw\"); tiffcp " + tiffcpArguments(page);
    case Source::Tiffsep1:
        return "gs " + ghostscriptArguments(page.compression);
    case Source::Tiffsep1Tiffcp:
        return "gs " + ghostscriptArguments("none") + "; tiffcp " + tiffcpArguments(page);
    case Source::Own:
        return "libtiff TIFFWriteScanline, rows64, " + page.compression;
    }
    return std::string();
}

// What the file's tags say against what the page's name says (its compression and fill order);
// empty when they agree.
inline std::string tagsDiffer(const Page& page, const std::string& path)
{
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return "the page cannot be opened";
    uint16_t fillOrder = FILLORDER_MSB2LSB, compression = COMPRESSION_NONE, bits = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFClose(tif);
    if (fillOrder != page.fillOrder)
        return "the page's FillOrder tag is " + std::to_string(fillOrder);
    if (compression != ownCompression(page.compression))
        return "the page's Compression tag is " + std::to_string(compression);
    if (bits != 1)
        return "the page's BitsPerSample tag is " + std::to_string(bits);
    return std::string();
}

// Every page of the benchmark whose tools are installed; a message for each source left out.
inline std::vector<Page> pages()
{
    std::vector<Page> all;
    const bool tiffcp = haveTool("tiffcp");
    const char* compressions[] = {"none", "packbits", "lzw"};
    if (havePil()) {
        for (const char* compression : compressions)
            all.push_back({Source::Pil, compression, 1});
        if (tiffcp)
            for (const char* compression : compressions)
                for (int fillOrder = 1; fillOrder <= 2; ++fillOrder)
                    all.push_back({Source::PilTiffcp, compression, fillOrder});
    } else {
        std::fprintf(stderr, "RastovinLineArtBench: PIL missing (/usr/bin/python3), the scanned pages left out\n");
    }
    if (haveTool("gs")) {
        for (const char* compression : compressions)
            all.push_back({Source::Tiffsep1, compression, 1});
        if (tiffcp)
            for (const char* compression : compressions)
                all.push_back({Source::Tiffsep1Tiffcp, compression, 2});
    } else {
        std::fprintf(stderr, "RastovinLineArtBench: gs missing, the screened plates left out\n");
    }
    if (!tiffcp)
        std::fprintf(stderr, "RastovinLineArtBench: tiffcp missing, the pages it copies left out\n");
    for (const char* compression : {"none", "packbits", "lzw", "mh", "t4_2d", "g4"})
        all.push_back({Source::Own, compression, 1});
    return all;
}

} // namespace LineArtPages
