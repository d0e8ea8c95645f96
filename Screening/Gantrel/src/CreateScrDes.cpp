// CQN_CreateSCRDES: the screen description of a contone sample (its tile from the screen
// resource manager, the checked CSB header, the level maps chosen by tone range or press curve)
// and the CSB tile reader of the kernel.
#include "SoftScreener.h"

#include "SampleContents_Priv.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/CsbHeader.h>
#include <Dottavel/ErrorHandler.h>
#include <Kovaterm/ScrResMgr.h>
#include <PressCurves/CorvaneCurveParameters.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

// Upper bounds of what a tile may ask of the kernel.
constexpr int kMaxTileSide = 1 << 20;
constexpr int kMaxLevel = 1 << 20;
constexpr int kMaxThresholdsPerPixel = 255;
constexpr std::int64_t kMaxBitmap = std::int64_t{1} << 30;

struct Stop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The manager builds the customised screen of the entry as an in-memory CSB tile; its data is
// copied and freed at once, so the expansion never depends on who allocated it.
int LoadManagerTile(CQN_ErrorHandler&, ScrResMgr& manager, const screntry& entry, double resolution,
                    std::vector<unsigned char>& header, std::vector<unsigned char>& data)
{
    screntry copy = entry;
    csbheader h;
    std::memset(&h, 0, sizeof h);
    unsigned char* tile = nullptr;
    const int result = manager.LoadCSBScreenTile(&copy, resolution, -1, &h, &tile);
    if (result != 0) {
        std::free(tile);
        return result;
    }
    header.assign(CSB_HEADER_SIZE, 0);
    csbheader_encode(&h, header.data());
    try {
        data.assign(tile, tile + (h.dataLength > 0 ? h.dataLength : 0));
    } catch (...) {
        std::free(tile);
        throw;
    }
    std::free(tile);
    return 0;
}

CsbTileSource& TileSource()
{
    static CsbTileSource source = LoadManagerTile;
    return source;
}

} // namespace

namespace Gantrel {

int CheckCsbHeader(const unsigned char* bytes, std::size_t dataLength, screen_descr& d, std::string& why)
{
    csbheader h;
    csbheader_decode(bytes, &h);
    d.multiThreshold = h.tileKind == CSB_KIND_MULTI;
    d.bytesPerThreshold = csbheader_bytes_per_sample(&h);
    d.NCHAINS = h.height;
    d.CHAINLEN = h.width;
    d.MAXLEV = h.maxlevel;
    d.GAMPIX = h.dotsPerTile;
    d.GAMTYPE = h.layout;
    d.NOMLIN10K = h.cellFrequency;
    d.CHAINSTEP = h.bandShift;
    d.REVSTEP = h.closingShift;
    d.ZMODSCALE = h.thresholdsPerPixel;
    d.SCRDATLEN = h.dataLength;
    if (h.height <= 0 || h.width <= 0 || h.height > kMaxTileSide || h.width > kMaxTileSide) {
        why = "CSB tile height " + std::to_string(h.height) + " or width " + std::to_string(h.width) + " invalid";
        return -1;
    }
    if (h.maxlevel < 1 || h.maxlevel > kMaxLevel) {
        why = "CSB maximum level " + std::to_string(h.maxlevel) + " invalid";
        return -1;
    }
    if (!d.multiThreshold && (h.thresholdsPerPixel < 1 || h.thresholdsPerPixel > kMaxThresholdsPerPixel)) {
        why = "CSB thresholds per pixel " + std::to_string(h.thresholdsPerPixel) + " invalid";
        return -1;
    }
    const std::int64_t perPixel = d.multiThreshold ? 1 : h.thresholdsPerPixel;
    const std::int64_t needed = std::int64_t{h.height} * h.width * perPixel * d.bytesPerThreshold;
    if (h.dataLength < needed || static_cast<std::uint64_t>(h.dataLength) > dataLength) {
        why = "CSB data length " + std::to_string(h.dataLength) + " does not cover the " + std::to_string(needed) +
              " bytes of thresholds (" + std::to_string(dataLength) + " bytes given)";
        return -1;
    }
    d.groupBits = 1;
    if (!d.multiThreshold && h.thresholdsPerPixel > 1) {
        int bits = 0;
        for (int v = h.thresholdsPerPixel; v > 0; v >>= 1)
            ++bits;
        d.groupBits = bits;
    }
    d.levels = 255;
    if (!NorvagelSoftScreener::ComputeChainGeometry(d) || d.BITMAPLEN > kMaxBitmap) {
        why = "CSB tile of " + std::to_string(h.height) + " chains of " + std::to_string(h.width) +
              " thresholds needs too large a chain bitmap";
        return -1;
    }
    return 0;
}

int ReadCsbTileFile(CQN_ErrorHandler& handler, const char* path, std::vector<unsigned char>& header,
                    std::vector<unsigned char>& data)
{
    const char* where = "Gantrel::ReadCsbTileFile";
    std::unique_ptr<fdbtyp, void (*)(fdbtyp*)> fd(fdbset(0, "stream"), fdbfree);
    if (!fd || fopenr(fd.get(), path, ".csb", 0) != 0)
        return handler.SetError(where, -1, "Cannot open CSB tile %s", path);
    header.assign(CSB_HEADER_SIZE, 0);
    if (fgetm(fd.get(), header.data(), CSB_HEADER_SIZE) != CSB_HEADER_SIZE)
        return handler.SetError(where, -1, "Cannot read the CSB header of %s", path);
    csbheader h;
    csbheader_decode(header.data(), &h);
    const long size = fgeteof(fd.get());
    const long offset = h.dataOffset > 0 ? h.dataOffset : CSB_HEADER_SIZE;
    if (size < 0 || h.dataLength <= 0 || offset < CSB_HEADER_SIZE || offset > size ||
        h.dataLength > size - offset)
        return handler.SetError(where, -1, "CSB data of %s outside the file (offset %ld, length %d, size %ld)", path,
                                offset, h.dataLength, size);
    data.assign(static_cast<size_t>(h.dataLength), 0);
    if (fputp(fd.get(), offset) < 0 || fgetm(fd.get(), data.data(), h.dataLength) != h.dataLength)
        return handler.SetError(where, -1, "Cannot read the CSB data of %s", path);
    return 0;
}

} // namespace Gantrel

CQN_CreateSCRDES::CQN_CreateSCRDES(CQN_ErrorHandler* handler) : m_handler(handler), m_screener(handler) {}

CQN_CreateSCRDES::~CQN_CreateSCRDES() = default;

void CQN_CreateSCRDES::SetTileSource(CsbTileSource source)
{
    TileSource() = source ? std::move(source) : CsbTileSource(LoadManagerTile);
}

int CQN_CreateSCRDES::CleanupNewScreen(screen_descr* d)
{
    m_handler->ShowInfo(2, "Cleaning up created screen...\n");
    if (d != nullptr) {
        m_screener.DestroyScreen(d);
        delete d;
    }
    return 0;
}

int CQN_CreateSCRDES::ExpandScreenToGrayTiles(double, int hShift, int vShift, int levels, const screntry& entry,
                                              const unsigned char* header, const unsigned char* data,
                                              std::size_t dataLength, screen_descr** out,
                                              const CorvaneCurveParameters* curve, double toneMinimum,
                                              double toneMaximum)
{
    const char* where = "CQN_CreateSCRDES::ExpandScreenToGrayTiles";
    if (out != nullptr)
        *out = nullptr;
    screen_descr* d = new (std::nothrow) screen_descr;
    try {
        if (d == nullptr)
            throw Stop("Not enough memory to malloc screen_descr");
        if (header == nullptr || data == nullptr)
            throw Stop("No CSB tile");
        std::string why;
        if (Gantrel::CheckCsbHeader(header, dataLength, *d, why) != 0) {
            m_handler->SetError(where, -1, "Invalid CSB header: %s", why.c_str());
            throw Stop("Error in screen loading");
        }
        d->A = entry.A;
        d->B = entry.B;
        d->N = entry.N;
        d->M = entry.M;
        d->data = data;
        d->dataLength = static_cast<size_t>(d->SCRDATLEN);
        d->VSHIFT = vShift;
        d->HSHIFT = hShift;
        d->REVFLAG = 0;
        d->SCREENDATNUM = 1;
        d->levels = 255; // contone levels 0 ... 255 whatever the caller passes
        (void)levels;
        m_handler->ShowInfo(2, "SCREEN_DESCR : A=%d B=%d N=%d M=%d NCHAINS=%d CHAINLEN=%d \n", d->A, d->B, d->N, d->M,
                            d->NCHAINS, d->CHAINLEN);
        m_handler->ShowInfo(2, "MAXLEV=%d GAMPIX=%d GAMTYPE=%d NOMLIN10K=%g \n", d->MAXLEV, d->GAMPIX, d->GAMTYPE,
                            d->NOMLIN10K);
        m_handler->ShowInfo(2, "VSHIFT=%d HSHIFT=%d REVFLAG=%d SCREENDATNUM=%d \n", d->VSHIFT, d->HSHIFT, d->REVFLAG,
                            d->SCREENDATNUM);
        m_handler->ShowInfo(2, "CHAINSTEP=%d REVSTEP=%d ZMODSCALE=%d SCRDATLEN=%d \n", d->CHAINSTEP, d->REVSTEP,
                            d->ZMODSCALE, d->SCRDATLEN);
        bool accurate = false;
        auto makeSteps = [&]() {
            d->screenSteps.resize(static_cast<size_t>(d->MAXLEV) + 1);
            for (int k = 0; k <= d->MAXLEV; ++k)
                d->screenSteps[static_cast<size_t>(k)] = static_cast<double>(k) / (d->MAXLEV + 1);
        };
        try {
            if (toneMinimum >= 0.0 && toneMinimum < toneMaximum) {
                m_handler->ShowInfo(1, "ToneRange: %.0f%% to %.0f%%\n", toneMinimum * 100.0, toneMaximum * 100.0);
                d->toneCurve.resize(256);
                for (int i = 0; i < 256; ++i)
                    d->toneCurve[static_cast<size_t>(i)] = toneMinimum + i * (toneMaximum - toneMinimum) / 256.0;
                d->toneCurve[0] = 0.0;
                d->toneCurve[255] = 1.0;
                makeSteps();
                accurate = true;
            } else if (curve != nullptr && curve->defined) {
                m_handler->ShowInfo(1, "Corvane Parameters: %s\n", curve->GetParameterText().c_str());
                d->toneCurve.resize(256);
                if (curve->GetCurveTable(256, d->toneCurve.data()) != 0)
                    throw Stop("Error in the press curve table");
                makeSteps();
                accurate = true;
            }
        } catch (const std::bad_alloc&) {
            throw Stop("Not enough memory to malloc Corvane curve");
        }
        m_handler->ShowInfo(2, "Expanding CSB data...\n");
        m_handler->ShowInfo(2, accurate ? "Accurate load\n" : "normal load\n");
        int result = 0;
        if (accurate)
            result = d->multiThreshold ? m_screener.screen_data_accurate_load_repos(d)
                                       : m_screener.screen_data_accurate_load(d);
        else
            result = d->multiThreshold ? m_screener.screen_data_load_repos(d) : m_screener.screen_data_load(d);
        d->data = nullptr; // the tile data is not needed once expanded
        if (result != 0)
            throw Stop("Error in screen loading");
    } catch (const Stop& stop) {
        if (d != nullptr) {
            d->data = nullptr;
            m_screener.DestroyScreen(d);
            delete d;
        }
        if (!m_handler->InError())
            m_handler->SetError(where, -1, "%s", stop.what());
        else
            m_handler->AppendError(where, -1, stop.what());
        return m_handler->GetErrorNr();
    }
    if (out != nullptr)
        *out = d;
    else
        CleanupNewScreen(d);
    return 0;
}

int CQN_CreateSCRDES::GenerateAndExpandScreen(double resolution, int hShift, int vShift, CSampleContents_Priv* sample,
                                              screen_descr** out)
{
    const char* where = "CQN_CreateSCRDES::GenerateAndExpandScreen";
    if (out != nullptr)
        *out = nullptr;
    if (sample == nullptr)
        return m_handler->SetError(where, 1, "Invalid SampleContents pointer");
    const CScrselBasicParams basic = *sample->GetBasicParams();
    CorvaneCurveParameters curve;
    curve.CopyFrom(*sample->GetCurveInfo());
    double toneMinimum = -1.0, toneMaximum = -1.0;
    if (sample->GetToneRange(toneMinimum, toneMaximum) == 0)
        toneMinimum = toneMaximum = -1.0;
    std::vector<unsigned char> header, data;
    screntry entry;
    ResetScrEntry(entry);
    try {
        std::unique_ptr<ScrResMgr> manager(new (std::nothrow) ScrResMgr(m_handler));
        if (!manager)
            throw Stop("Could not create ScrResMgr instance");
        if (sample->SampleParamsToScrResMgr_singleEntry(manager.get(), entry, resolution) != 0)
            throw Stop("Error in pSample->SampleParamsToScrResMgr_singleEntry()");
        if (TileSource()(*m_handler, *manager, entry, resolution, header, data) != 0) {
            if (manager->ErrorHandler().InError())
                m_handler->SetError(where, manager->ErrorHandler(), 0);
            char text[256];
            std::snprintf(text, sizeof text, "Error in LoadCSBScreenTile(ang=%.1f,ruling=%.1f,intresol=%d)",
                          basic.angle, basic.ruling, basic.intensityResolution);
            throw Stop(text);
        }
        manager.reset();
        if (ExpandScreenToGrayTiles(resolution, hShift, vShift, 255, entry, header.data(), data.data(), data.size(),
                                    out, &curve, toneMinimum, toneMaximum) != 0)
            throw Stop("Error in ExpandScreenToGrayTiles()");
    } catch (const Stop& stop) {
        if (!m_handler->InError())
            m_handler->SetError(where, -1, "%s", stop.what());
        else
            m_handler->AppendError(where, 0, stop.what());
        return m_handler->GetErrorNr();
    }
    return 0;
}
