// The 8-bit gray pages of the read benchmark, made once per content in the temporary folder:
// pages this benchmark writes through libtiff (64 rows per strip), pages as libtiff's own tools
// write them (raw2tiff, then tiffcp into the compression, strips and fill order), and text pages
// that Ghostscript's tiffgray device renders. Each page's file name tells all of its content
// (source, size, strips, compression, fill order, drawing version), and a page appears only
// whole (written under a temporary name, then renamed), so a run never reads a page of other
// parameters, an older drawing or one another process is still writing.
#pragma once

#include <tiffio.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace ReadPages {

enum class Source { Own, Tiffcp, Ghostscript };

struct Page {
    Source source;
    std::string size;        // a4_600dpi, plate, narrow_2000px, text_600dpi, text_2400dpi
    uint32_t width, height;  // of the drawn pages; Ghostscript's are read from the file
    int rowsPerStrip;        // 64 (own pages), 1, or 0 for libtiff's default strips
    std::string compression; // none, packbits, lzw, lzw_predictor
    int fillOrder;
    std::string name() const
    {
        static const char* sources[] = {"own", "tiffcp", "ghostscript"};
        return std::string(sources[static_cast<int>(source)]) + "/" + size + "/" +
               (rowsPerStrip == 0 ? std::string("default_strips") : "rows" + std::to_string(rowsPerStrip)) + "/" +
               compression + "/fillorder" + std::to_string(fillOrder);
    }
};

constexpr int kDrawingVersion = 2;

inline std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

inline bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Whether a program is on the PATH.
inline bool haveTool(const char* name)
{
    return run(std::string("command -v ") + name);
}

inline std::filesystem::path pagePath(const std::string& stem)
{
    return std::filesystem::temp_directory_path() / ("rastovin_read_" + stem + "_v" + std::to_string(kDrawingVersion));
}

// Makes path through make(temporary) unless it is there; false when making fails.
template <class Make>
bool madeOnce(const std::string& path, Make make)
{
    if (std::filesystem::exists(path))
        return true;
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    if (!make(temporary)) {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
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

inline uint16_t compressionCode(const std::string& compression)
{
    return compression == "packbits" ? COMPRESSION_PACKBITS
           : compression.rfind("lzw", 0) == 0 ? COMPRESSION_LZW
                                               : COMPRESSION_NONE;
}

// tiffcp's -c argument.
inline std::string tiffcpCompression(const std::string& compression)
{
    return compression == "lzw_predictor" ? "lzw:2" : compression;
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

// The drawing as libtiff's raw2tiff writes it, uncompressed in its default strips.
inline std::string raw2tiffPage(const Page& page)
{
    const std::string stem = "raw2tiff_" + std::to_string(page.width) + "x" + std::to_string(page.height);
    const std::string path = pagePath(stem).string() + ".tif";
    const bool made = madeOnce(path, [&](const std::string& temporary) {
        const std::string raw = temporary + ".raw";
        {
            std::ofstream out(raw, std::ios::binary);
            std::mt19937 random(1);
            std::vector<uint8_t> row;
            for (uint32_t y = 0; y < page.height; ++y) {
                drawRow(page.width, y, random, row);
                out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
            }
            if (!out)
                return false;
        }
        const bool good = run("raw2tiff -w " + std::to_string(page.width) + " -l " + std::to_string(page.height) +
                              " -d byte -b 1 -p minisblack -c none " + quoted(raw) + " " + quoted(temporary));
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

// A Ghostscript text page: A4 at 600 dpi, or A6 at 2400 dpi; the tiffgray device writes none,
// PackBits and LZW itself, and tiffcp adds the predictor to its uncompressed page.
inline std::string ghostscriptPage(const Page& page)
{
    const bool fine = page.size == "text_2400dpi";
    const char* paper = fine ? "a6" : "a4";
    const std::string stem = std::string("gs_") + paper + "_" + (fine ? "2400" : "600") + "dpi_";
    if (page.compression == "lzw_predictor") {
        Page none = page;
        none.compression = "none";
        const std::string source = ghostscriptPage(none);
        const std::string path = pagePath(stem + "lzw_predictor").string() + ".tif";
        const bool made = !source.empty() && madeOnce(path, [&](const std::string& temporary) {
            return run("tiffcp -c lzw:2 -r 1 " + quoted(source) + " " + quoted(temporary));
        });
        return made ? path : std::string();
    }
    const std::string path = pagePath(stem + page.compression).string() + ".tif";
    const bool made = madeOnce(path, [&](const std::string& temporary) {
        const std::string program = temporary + ".ps";
        {
            std::ofstream out(program);
            out << (fine ? textProgram(298, 420) : textProgram(595, 842));
            if (!out)
                return false;
        }
        const char* compression = page.compression == "packbits" ? "pack" : page.compression.c_str();
        const bool good = run(std::string("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=tiffgray -dTextAlphaBits=4 ") +
                              "-r" + (fine ? "2400" : "600") + " -sPAPERSIZE=" + paper + " -sCompression=" +
                              compression + " -sOutputFile=" + quoted(temporary) + " " + quoted(program));
        std::remove(program.c_str());
        return good;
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
    case Source::Tiffcp: {
        const std::string source = raw2tiffPage(page);
        const std::string path =
            pagePath("tiffcp_" + std::to_string(page.width) + "x" + std::to_string(page.height) + "_r" +
                     std::to_string(page.rowsPerStrip) + "_" + page.compression + "_fo" +
                     std::to_string(page.fillOrder))
                .string() +
            ".tif";
        const bool made = !source.empty() && madeOnce(path, [&](const std::string& temporary) {
            return run("tiffcp -c " + tiffcpCompression(page.compression) +
                       (page.rowsPerStrip > 0 ? " -r " + std::to_string(page.rowsPerStrip) : std::string()) +
                       (page.fillOrder == 2 ? " -f lsb2msb " : " ") + quoted(source) + " " + quoted(temporary));
        });
        return made ? path : std::string();
    }
    case Source::Ghostscript:
        return ghostscriptPage(page);
    }
    return std::string();
}

// Every page of the benchmark whose tools are installed; a message for each source left out.
inline std::vector<Page> pages()
{
    static const char* compressions[] = {"none", "packbits", "lzw", "lzw_predictor"};
    std::vector<Page> all;
    for (const char* compression : compressions)
        for (int fillOrder = 1; fillOrder <= 2; ++fillOrder) {
            all.push_back({Source::Own, "a4_600dpi", 4961, 7016, 64, compression, fillOrder});
            all.push_back({Source::Own, "plate", 20000, 15000, 64, compression, fillOrder});
        }
    const bool tiffTools = haveTool("raw2tiff") && haveTool("tiffcp");
    if (tiffTools) {
        for (const char* compression : compressions)
            for (int fillOrder = 1; fillOrder <= 2; ++fillOrder) {
                all.push_back({Source::Tiffcp, "narrow_2000px", 2000, 2829, 0, compression, fillOrder});
                all.push_back({Source::Tiffcp, "a4_600dpi", 4961, 7016, 1, compression, fillOrder});
                all.push_back({Source::Tiffcp, "plate", 20000, 15000, 1, compression, fillOrder});
            }
    } else {
        std::fprintf(stderr, "RastovinReadBench: raw2tiff or tiffcp missing, the pages of libtiff's tools left out\n");
    }
    if (tiffTools && haveTool("gs")) {
        for (const char* compression : compressions) {
            all.push_back({Source::Ghostscript, "text_600dpi", 0, 0, 1, compression, 1});
            all.push_back({Source::Ghostscript, "text_2400dpi", 0, 0, 1, compression, 1});
        }
    } else {
        std::fprintf(stderr, "RastovinReadBench: gs or tiffcp missing, Ghostscript's pages left out\n");
    }
    return all;
}

} // namespace ReadPages
