// The soft-screening kernel: a CSB threshold tile expanded once per image into chain bitmaps (one
// bit string per tile row and contone level, repeated to at least 320 pixels), then contone rows
// screened into 1-bit sheet rows by copying, for every output pixel, the bit of its scan line's
// chain at the pixel's contone level. CQN_CreateSCRDES makes the screen description of a sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CQN_ErrorHandler;
class CSampleContents_Priv;
class CorvaneCurveParameters;
class ScrResMgr;
struct screntry;
struct cdl_zone;

// The sheet row being painted: its bytes (pixel x in bit x mod 8 of byte x / 8) and dirty flag.
struct softscr_row {
    unsigned char* bytes = nullptr;
    int dirty = 0;
};

struct screen_descr {
    int A = 0, B = 0, N = 0, M = 0;
    int NCHAINS = 0, CHAINLEN = 0, MAXLEV = 0;
    int GAMPIX = 0, GAMTYPE = 0;
    double NOMLIN10K = 0.0;
    int CHAINSTEP = 0, REVSTEP = 0, ZMODSCALE = 1, SCRDATLEN = 0;
    int bytesPerThreshold = 1;
    bool multiThreshold = false;
    const unsigned char* data = nullptr; // the tile data, while loading only
    std::size_t dataLength = 0;          // bytes available at data
    int VSHIFT = 0, HSHIFT = 0, REVFLAG = 0, SCREENDATNUM = 1;
    int levels = 255;
    std::vector<double> toneCurve;   // 256 densities, or empty
    std::vector<double> screenSteps; // MAXLEV + 1 densities, or empty
    bool accurate = false;
    int groupBits = 1; // bits per pixel in the chains
    int CHAINREPEAT = 0, RCHAINLEN = 0, NUMLONGCHAIN = 0, NUMINTENS = 0, NUMCHAINS = 0, CHAINBITMAPLEN = 0;
    std::int64_t BITMAPLEN = 0;
    std::uint32_t* bitmap = nullptr; // BITMAPLEN bytes from the screener's zone
};

// One layer of a scan: a contone row, its first sheet pixel and its scaling.
struct softscr_layer {
    const unsigned char* data = nullptr;
    int xStart = 0;
    int firstIndex = 0;
    int sourceCount = 0;
    int sourceLength = 0; // m
    int outputLength = 0; // u
};

struct softscr_scan {
    screen_descr* descr = nullptr;
    int xPhase = 0, yPhase = 0;
    softscr_layer* layer = nullptr;
};

struct softscr_chain {
    const std::uint32_t* base = nullptr;
    int startBit = 0;
    int chainBits = 0;
    int stride = 0;
};

class NorvagelSoftScreener {
public:
    explicit NorvagelSoftScreener(CQN_ErrorHandler* handler);
    ~NorvagelSoftScreener();
    NorvagelSoftScreener(const NorvagelSoftScreener&) = delete;
    NorvagelSoftScreener& operator=(const NorvagelSoftScreener&) = delete;

    int SetBitsPerPixel(int bits);
    int softscr_newscan(softscr_row* row, int scanLine, int width);
    int softscr_ct(const softscr_scan& scan, int x0, int count);
    int setup_chain(const screen_descr* descr, int scanLine, softscr_chain* out, int xPhase, int yPhase);

    // The four loaders: the chain bitmap of the description from its tile data.
    int screen_data_load(screen_descr* descr);
    int screen_data_accurate_load(screen_descr* descr);
    int screen_data_load_repos(screen_descr* descr);
    int screen_data_accurate_load_repos(screen_descr* descr);
    int DestroyScreen(screen_descr* descr);

    // ---- The level maps and the chain geometry (also for tests and benchmarks) -----------------
    // cut(j) of the normal single-threshold load: MAXLEV * j / 255 rounded half away from zero.
    static void NormalCutMap(int maxlevel, int cut[256]);
    // The screen-step map of the accurate single-threshold load; false when tone or steps are short.
    bool AccurateCutMap(const screen_descr& descr, int cut[256]) const;
    // Level of a tile value in the normal multi-threshold load.
    static int NormalFlipLevel(long long value, int maxlevel);
    // The flip value map of the accurate multi-threshold load (MAXLEV + 1 levels).
    bool AccurateFlipMap(const screen_descr& descr, std::vector<int>& map) const;
    // The chain geometry from NCHAINS, CHAINLEN and the bits per pixel; false when it is absurd.
    static bool ComputeChainGeometry(screen_descr& descr);
    // The sample of every output pixel x0 ... x0 + count - 1 of a layer (its runs).
    static void PixelSamples(const softscr_layer& layer, int x0, int count, std::vector<int>& samples);

private:
    int PrepareBitmap(screen_descr* descr, const char* where, const char* allocText);
    int LoadSingle(screen_descr* descr, const int cut[256]);
    int LoadMulti(screen_descr* descr, const std::vector<int>* map);

    CQN_ErrorHandler* m_handler;
    softscr_row* m_row = nullptr;
    const screen_descr* m_lastDescr = nullptr;
    int m_lastXPhase = 0, m_lastYPhase = 0;
    softscr_chain m_chain;
    int m_scanLine = 0;
    int m_bitsPerPixel = 1;
    int m_bppShift = 0;
    cdl_zone* m_zone = nullptr;
};

// The tile of a screen entry: its 256 CSB header bytes and its data (the manager's tile loader).
using CsbTileSource = std::function<int(CQN_ErrorHandler& handler, ScrResMgr& manager, const screntry& entry,
                                        double resolution, std::vector<unsigned char>& header,
                                        std::vector<unsigned char>& data)>;

class CQN_CreateSCRDES {
public:
    explicit CQN_CreateSCRDES(CQN_ErrorHandler* handler);
    ~CQN_CreateSCRDES();

    int GenerateAndExpandScreen(double resolution, int hShift, int vShift, CSampleContents_Priv* sample,
                                screen_descr** out);
    // header: 256 CSB header bytes; data: dataLength bytes of thresholds. The header is checked
    // against the data before anything is expanded.
    int ExpandScreenToGrayTiles(double resolution, int hShift, int vShift, int levels, const screntry& entry,
                                const unsigned char* header, const unsigned char* data, std::size_t dataLength,
                                screen_descr** out, const CorvaneCurveParameters* curve, double toneMinimum,
                                double toneMaximum);
    int CleanupNewScreen(screen_descr* descr);
    NorvagelSoftScreener& Screener() { return m_screener; }

    // Replaces the tile loader (the default is the manager's LoadCSBScreenTile); none restores it.
    static void SetTileSource(CsbTileSource source);

private:
    CQN_ErrorHandler* m_handler;
    NorvagelSoftScreener m_screener;
};

namespace Gantrel {
// Checks 256 CSB header bytes against dataLength bytes of data and fills the description's tile
// fields (no data pointer); 0, or -1 with the reason in why.
int CheckCsbHeader(const unsigned char* header, std::size_t dataLength, screen_descr& descr, std::string& why);
// Reads a CSB tile file (header and data, checked); 0 or the error number in the handler.
int ReadCsbTileFile(CQN_ErrorHandler& handler, const char* path, std::vector<unsigned char>& header,
                    std::vector<unsigned char>& data);
} // namespace Gantrel
