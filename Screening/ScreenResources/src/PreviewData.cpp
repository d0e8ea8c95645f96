// Screen data for previews: the thresholds of a customised tile over a block of pixels, single-
// or multi-threshold, and the 16-bit bitmap of a dynamic cell's screen.
#include "ScrResMgr_Priv.h"

#include "Paths.h"

#include <Dottavel/ThresholdScaler.h>
#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

using namespace Kovaterm;

namespace {

// The debug dump of a tile's scaled thresholds into the temporary folder.
void DumpScreen(const ScrResMgr& mgr, int debug, const screntry* entry, Vindral& tile, int levels,
                CThresholdScaler& scaler)
{
    // The system's temporary folder.
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || folder[0] == '\0')
        folder = "/tmp";
    const std::string path = NumberText::format("%s/%s_%.0fdeg_%.0flpi.csv", folder,
                                                mgr.GetOriginalDot(), tile.getAngle(), tile.getRuling());
    std::printf("Screen dump output file: %s\n", path.c_str());
    // The temporary folder is shared with every user: no write through a link out of it.
    std::FILE* file = fopen_shared_write_utf8(path.c_str(), "w+");
    if (file == nullptr)
        return;
    const int A = tile.getA(), B = tile.getB();
    int size = A + B;
    if (debug > 5) {
        const int g = std::gcd(A, B);
        size = g > 0 ? static_cast<int>((static_cast<long long>(A) * A + static_cast<long long>(B) * B) / g) : size;
    }
    std::fputs(NumberText::format("CSB File Name,%s\n", entry != nullptr ? entry->tileFileName : "").c_str(), file);
    std::fputs(NumberText::format("Dotshape,%s,%d,Angle,%f,Ruling,%f,at %.0f PPI\n", mgr.GetOriginalDot(),
                                  tile.getDotCode(), tile.getAngle(), tile.getRuling(), tile.getResolution())
                   .c_str(),
               file);
    std::fputs(NumberText::format("A,%d,B,%d,M,%d,N,%d,maxlevel,%d,%d\n", A, B, tile.getM(), tile.getN(), levels,
                                  tile.getMaxlevel())
                   .c_str(),
               file);
    std::fputs(NumberText::format("nrows,%d,ncols,%d\n", size, size).c_str(), file);
    const bool multi = tile.IsMultiThresholdScreen() && tile.HasFlips();
    for (int i = 0; i < size; ++i) {
        std::string line = NumberText::format("%d", i);
        for (int j = 0; j < size; ++j) {
            int v = i, h = j;
            if (debug >= 5 || v >= A + B || h >= A + B)
                tile.Normalise_fast(v, h);
            const int thr = tile.Pixel(v, h)->thr;
            if (debug >= 5 && multi)
                line += NumberText::format(",%d", tile.Flips(v, h)->nflips);
            else if (thr < 0)
                line += ",-3";
            else
                line += NumberText::format(",%u", scaler.ScaleThreshold2Data(thr));
        }
        line += "\n";
        std::fputs(line.c_str(), file);
    }
    std::fclose(file);
}

} // namespace

int ScrResMgr::FillDataPerforatedScreen(const screntry* entry, Vindral* tile, int& rows, int& columns, int fullTile,
                                        int& levels, int* multi, int* count, int** data)
{
    static const char* const where = "ScrResMgr::FillDataPerforatedScreen";
    if (tile == nullptr || tile->Pixel(0, 0) == nullptr || multi == nullptr || count == nullptr || data == nullptr)
        return m_errorHandler.SetError(where, -1, "No screen tile");
    if (levels < 1)
        levels = tile->getMaxlevel();
    const bool direct = fullTile != 0;
    if (direct) {
        rows = columns = tile->getA() + tile->getB();
    } else if (columns < 0) {
        columns = (levels + 1) * -columns;
    }
    if (rows <= 0 || columns <= 0 || static_cast<long long>(rows) * columns > 0x10000000LL)
        return m_errorHandler.SetError(where, -1, "Invalid block of %d x %d pixels", rows, columns);
    CThresholdScaler scaler(tile->getMaxlevel(), levels, 0);
    const std::size_t pixels = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    auto position = [&](int i, int j, int& v, int& h) {
        v = i;
        h = j;
        if (!direct)
            tile->Normalise_fast(v, h);
    };
    *multi = 0;
    std::vector<unsigned> values;
    try {
        if (!(tile->IsMultiThresholdScreen() && tile->HasFlips())) {
            values.resize(pixels);
            for (int i = 0; i < rows; ++i) {
                for (int j = 0; j < columns; ++j) {
                    int v = 0, h = 0;
                    position(i, j, v, h);
                    values[static_cast<std::size_t>(i) * columns + j] = scaler.ScaleThreshold2Data(tile->Pixel(v, h)->thr);
                }
            }
        } else {
            *multi = 1;
            values.reserve(pixels * 3);
            unsigned last = 2147483647u;
            for (int i = 0; i < rows; ++i) {
                for (int j = 0; j < columns; ++j) {
                    int v = 0, h = 0;
                    position(i, j, v, h);
                    const flippix* cell = tile->Flips(v, h);
                    if (cell == nullptr || cell->nflips <= 0) {
                        if (direct) {
                            values.push_back(0xFFFFFFFFu);
                            last = 2147483647u;
                        } else {
                            std::printf("FLIP ERROR %d %d\n", v, h);
                        }
                        continue;
                    }
                    for (int k = 0; k < cell->nflips; ++k) {
                        const unsigned value = scaler.ScaleMultiThreshold2Data(cell->flips[k]);
                        if (k == 0 && value >= last)
                            values.push_back(0);
                        values.push_back(value);
                        last = value;
                    }
                }
            }
            values.push_back(0);
        }
    } catch (const std::bad_alloc&) {
        return m_errorHandler.SetError(where, -1, *multi != 0 ? "Could not realloc buffer" : "Could not malloc buffer");
    }
    const int debug = m_errorHandler.GetDebugLevel();
    if (debug > 3)
        DumpScreen(*this, debug, entry, *tile, levels, scaler);
    int* buffer = static_cast<int*>(std::malloc(values.size() * sizeof(int)));
    if (buffer == nullptr)
        return m_errorHandler.SetError(where, -1, "Could not malloc buffer");
    std::memcpy(buffer, values.data(), values.size() * sizeof(int));
    *count = static_cast<int>(values.size());
    *data = buffer;
    return 0;
}

int ScrResMgr::GetCsbData(int filteredAngle, int filteredRuling, double resolution, int& rows, int& columns,
                          int fullTile, int& levels, int* multi, int* count, int** data, bool reuse)
{
    static const char* const where = "ScrResMgr::GetCsbData";
    ScrResMgr_Priv& p = *m_priv;
    if (multi != nullptr)
        *multi = 0;
    screntry* entry = nullptr;
    if (reuse) {
        entry = IsMorvilex() ? &p.customScreenEntry : GetFilteredScrEntry(filteredAngle, filteredRuling, nullptr);
        if (entry == nullptr)
            return m_errorHandler.SetError(where, -1, "Innvalid Angle or Ruling index");
        if (!p.cachedTile)
            return m_errorHandler.SetError(where, -1, "PeforatedScreen not created");
    } else {
        p.cachedTile.reset(new (std::nothrow) Vindral(&m_errorHandler));
        if (!p.cachedTile)
            return m_errorHandler.SetError(where, -1, "PeforatedScreen not created");
        entry = GetFilteredScrEntry(filteredAngle, filteredRuling, nullptr);
        if (entry == nullptr)
            return m_errorHandler.SetError(where, -1, "Innvalid Angle or Ruling index");
        if (entry->flagged)
            return m_errorHandler.SetError(where, -1, "Screen preview could not be generated: warnings in screen entry");
        if (GenerateCustomScreen(p.cachedTile.get(), entry, resolution, 0, 0) != 0)
            return m_errorHandler.AppendError(where, 0, "Error in GenerateCustomScreen()");
    }
    if (FillDataPerforatedScreen(entry, p.cachedTile.get(), rows, columns, fullTile, levels, multi, count, data) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in FillDataPerforatedScreen()");
    return 0;
}

int ScrResMgr::GetMorvilexScreenBitmap(CMorvilex* cell, double resolution, int& rows, int& columns, int* multi,
                                       int* count, unsigned short** data)
{
    static const char* const where = "ScrResMgr::GetMorvilexScreenBitmap";
    ScrResMgr_Priv& p = *m_priv;
    if (cell == nullptr || !cell->HasValidProperties())
        return m_errorHandler.SetError(where, -1, "Invalid Morvilex Properties");
    if (multi == nullptr || count == nullptr || data == nullptr || rows <= 0 || columns <= 0 ||
        static_cast<long long>(rows) * columns > 0x10000000LL)
        return m_errorHandler.SetError(where, -1, "Invalid bitmap of %d x %d pixels", rows, columns);
    // The manager's cell and advanced parameters come back on every way out.
    struct Restore {
        ScrResMgr& mgr;
        CMorvilex cell;
        advanced_parameters_t advanced;
        ~Restore()
        {
            mgr.SetMorvilexProperties(&cell);
            mgr.SetAdvancedProperties(&advanced);
        }
    } restore{*this, p.morvilex, *GetAdvancedProperties()};
    advanced_parameters_t advanced = restore.advanced;
    int A = 0, B = 0, M = 0, N = 0;
    cell->GetCellProps(A, B, M, N);
    advanced.min_super_size_cell_dot = N * N;
    SetAdvancedProperties(&advanced);
    cell->SetMaxLevel(65535);
    SetMorvilexProperties(cell);
    Vindral tile(&m_errorHandler);
    screntry entry;
    ResetScrEntry(entry);
    if (GenerateCustomScreen(&tile, &entry, resolution, 0, 0) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in GenerateCustomScreen()");
    if (tile.IsMultiThresholdScreen() && tile.HasFlips()) {
        *multi = 1;
        return 0;
    }
    *multi = 0;
    const std::size_t pixels = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    auto* buffer = static_cast<unsigned short*>(std::malloc(pixels * sizeof(unsigned short)));
    if (buffer == nullptr)
        return m_errorHandler.SetError(where, -1, "Could not malloc buffer");
    const int top = tile.getMaxlevel();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            int v = i + rows / 2, h = j + columns / 2;
            tile.Normalise_fast(v, h);
            const int value = top - tile.Pixel(v, h)->thr;
            buffer[static_cast<std::size_t>(i) * columns + j] =
                static_cast<unsigned short>(value < 0 ? 0 : (value > 65535 ? 65535 : value));
        }
    }
    *count = static_cast<int>(pixels);
    *data = buffer;
    return 0;
}
