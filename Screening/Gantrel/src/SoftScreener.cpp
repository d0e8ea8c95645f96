// NorvagelSoftScreener: chain bitmaps from CSB tile data (normal and accurate level maps, single
// and multi-threshold tiles) and the screening of contone spans into sheet rows.
#include "SoftScreener.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/ErrorHandler.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const char* const kSource = "Screening/Gantrel/Private/Source/NorvagelKernelScreening";
constexpr int kShiftByBits[9] = {0, 0, 1, 2, 2, 3, 3, 3, 3};

int BitLength(int v)
{
    int n = 0;
    while (v > 0) {
        ++n;
        v >>= 1;
    }
    return n;
}

std::uint32_t ReadValue(const unsigned char* p, int bytes)
{
    std::uint32_t v = 0;
    for (int k = 0; k < bytes; ++k)
        v |= static_cast<std::uint32_t>(p[k]) << (8 * k);
    return v;
}

long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

long long CeilDiv(long long a, long long b)
{
    return -FloorDiv(-a, b);
}

} // namespace

NorvagelSoftScreener::NorvagelSoftScreener(CQN_ErrorHandler* handler) : m_handler(handler) {}

NorvagelSoftScreener::~NorvagelSoftScreener()
{
    if (m_zone != nullptr)
        cdl_zdelete(m_zone);
}

int NorvagelSoftScreener::SetBitsPerPixel(int bits)
{
    m_bitsPerPixel = bits;
    m_bppShift = bits >= 1 && bits <= 8 ? kShiftByBits[bits] : 0;
    return 0;
}

int NorvagelSoftScreener::softscr_newscan(softscr_row* row, int scanLine, int width)
{
    m_row = row;
    m_scanLine = scanLine;
    m_lastDescr = nullptr;
    if (width > 0 && row != nullptr && row->dirty) {
        std::memset(row->bytes, 0, static_cast<size_t>((static_cast<long long>(width) * m_bitsPerPixel + 7) / 8));
        row->dirty = 0;
    }
    return 0;
}

void NorvagelSoftScreener::NormalCutMap(int maxlevel, int cut[256])
{
    for (int j = 0; j < 256; ++j)
        cut[j] = static_cast<int>(std::lround(static_cast<double>(maxlevel) * j / 255.0));
}

bool NorvagelSoftScreener::AccurateCutMap(const screen_descr& d, int cut[256]) const
{
    const std::vector<double>& t = d.toneCurve;
    const std::vector<double>& s = d.screenSteps;
    const int maxlev = d.MAXLEV;
    if (t.size() < 256 || s.size() < static_cast<size_t>(maxlev) + 1)
        return false;
    int k = t[0] > t[255] ? maxlev : 0;
    for (int j = 0; j < 256; ++j) {
        const bool falling = j == 0 ? t[0] > t[1] : t[j - 1] > t[j];
        const double v = t[j];
        if (falling) {
            while (k > 0 && s[k] > v)
                --k;
            cut[j] = k < maxlev && std::fabs(v - s[k + 1]) <= std::fabs(v - s[k]) ? k + 1 : k;
        } else {
            while (k < maxlev && s[k] < v)
                ++k;
            cut[j] = k >= 1 && std::fabs(v - s[k - 1]) <= std::fabs(v - s[k]) ? k - 1 : k;
        }
    }
    if (t[0] < 1e-20)
        cut[0] = 0;
    if (t[255] < 1e-20)
        cut[255] = 0;
    if (m_handler != nullptr && m_handler->GetDebugLevel() > 3) {
        m_handler->ShowInfo(3, "Screensteps\n");
        for (int j = 0; j < 256; ++j)
            m_handler->ShowInfo(3, "ripstep %d  density %f  screenstep %f  screendens %f \n", j, t[j],
                                static_cast<double>(cut[j]), s[cut[j]]);
    }
    return true;
}

int NorvagelSoftScreener::NormalFlipLevel(long long f, int maxlevel)
{
    if (f > maxlevel)
        return 256;
    if (f <= 1 || maxlevel == 255)
        return static_cast<int>(std::max(f, 0LL));
    if (f == maxlevel)
        return 255;
    const long v = std::lround(static_cast<double>(f) * 255.0 / maxlevel);
    return static_cast<int>(std::min(254L, std::max(1L, v)));
}

bool NorvagelSoftScreener::AccurateFlipMap(const screen_descr& d, std::vector<int>& map) const
{
    const std::vector<double>& t = d.toneCurve;
    if (t.size() < 256 || d.MAXLEV < 0)
        return false;
    const double lo = *std::min_element(t.begin(), t.begin() + 256);
    const double hi = *std::max_element(t.begin(), t.begin() + 256);
    map.assign(static_cast<size_t>(d.MAXLEV) + 1, 0);
    for (int k = 0; k <= d.MAXLEV; ++k) {
        const double s = static_cast<double>(k) / (d.MAXLEV + 1);
        int level = 256;
        if ((s == 0.0 && lo == 0.0) || s < lo) {
            level = 0;
        } else if (s > hi) {
            level = 256;
        } else {
            bool found = false;
            for (int j = 1; j < 256 && !found; ++j)
                if ((t[j - 1] < s && s <= t[j]) || (t[j - 1] > s && s >= t[j])) {
                    level = j;
                    found = true;
                }
            if (!found) {
                std::printf("software error in gamdens_to_flipvalmap \n");
                level = 256;
            }
        }
        map[static_cast<size_t>(k)] = level;
    }
    if (m_handler != nullptr && m_handler->GetDebugLevel() > 1) {
        m_handler->ShowInfo(2, "Flipvalmap :\n");
        for (int k = 0; k <= d.MAXLEV; ++k)
            m_handler->ShowInfo(2, "ripstep %d  density %f  screenstep %d  screendens %f \n", k,
                                static_cast<double>(k) / (d.MAXLEV + 1), map[static_cast<size_t>(k)],
                                map[static_cast<size_t>(k)] < 256 ? t[static_cast<size_t>(map[static_cast<size_t>(k)])]
                                                                  : 1.0);
    }
    return true;
}

bool NorvagelSoftScreener::ComputeChainGeometry(screen_descr& d)
{
    if (d.NCHAINS <= 0 || d.CHAINLEN <= 0 || d.groupBits <= 0 || d.groupBits > 8)
        return false;
    const long long b = d.groupBits;
    const long long chainBits = b * d.CHAINLEN;
    const long long repeat = (320 + chainBits - 1) / chainBits;
    const long long rchain = static_cast<long long>(d.CHAINLEN) * repeat;
    const long long longChain = (b * rchain + 31) / 32 + 1;
    const long long intens = static_cast<long long>(d.levels) + 1;
    const long long chainBitmap = intens * longChain;
    const long long bitmap = static_cast<long long>(d.NCHAINS) * chainBitmap * 4;
    if (rchain > 0x7FFFFFFFLL / 8 || chainBitmap > 0x7FFFFFFFLL)
        return false;
    d.CHAINREPEAT = static_cast<int>(repeat);
    d.RCHAINLEN = static_cast<int>(rchain);
    d.NUMLONGCHAIN = static_cast<int>(longChain);
    d.NUMINTENS = static_cast<int>(intens);
    d.NUMCHAINS = d.NCHAINS;
    d.CHAINBITMAPLEN = static_cast<int>(chainBitmap);
    d.BITMAPLEN = bitmap;
    return true;
}

int NorvagelSoftScreener::PrepareBitmap(screen_descr* d, const char* where, const char* allocText)
{
    if (!ComputeChainGeometry(*d))
        return m_handler->SetError(where, 6, "Invalid chain geometry NCHAINS=%d CHAINLEN=%d", d->NCHAINS, d->CHAINLEN);
    if (m_handler->GetDebugLevel() > 0) {
        m_handler->ShowInfo(1, "SCREEN DOWNLOAD NUMCHAINS=%d CHAINLEN=%d LEVELS=%d\n", d->NUMCHAINS, d->CHAINLEN,
                            d->levels);
        m_handler->ShowInfo(1, "  CHAINREPEAT=%d RCHAINLEN=%d\n", d->CHAINREPEAT, d->RCHAINLEN);
        m_handler->ShowInfo(1, "  NUMLONGCHAIN=%d NUMINTENS=%d NUMCHAINS=%d\n", d->NUMLONGCHAIN, d->NUMINTENS,
                            d->NUMCHAINS);
        m_handler->ShowInfo(1, "  CHAINBITMAPLEN=%d BITMAPLEN=%lld\n", d->CHAINBITMAPLEN,
                            static_cast<long long>(d->BITMAPLEN));
    }
    if (m_zone == nullptr) {
        m_zone = cdl_zcreate(6, 1048576);
        if (m_zone == nullptr)
            return m_handler->SetError(where, 6, "Error in zcreate(6, ZAL_SCREEN)");
    }
    d->bitmap = static_cast<std::uint32_t*>(cdl_zalloc(m_zone, static_cast<size_t>(d->BITMAPLEN)));
    if (d->bitmap == nullptr)
        return m_handler->SetError(where, 6, "%s", allocText);
    std::memset(d->bitmap, 0, static_cast<size_t>(d->BITMAPLEN));
    return 0;
}

namespace {

// Writes the periodic extension of a chain of chainBits bits (bit q of the chain in
// chain[q]) into the words of one level: word w at base[w * stride].
void WritePeriodic(std::uint32_t* base, int stride, int words, const std::vector<unsigned char>& chain)
{
    const size_t period = chain.size();
    size_t q = 0;
    for (int w = 0; w < words; ++w) {
        std::uint32_t word = 0;
        for (int bit = 0; bit < 32; ++bit) {
            if (chain[q])
                word |= 1u << bit;
            if (++q == period)
                q = 0;
        }
        base[static_cast<size_t>(w) * static_cast<size_t>(stride)] = word;
    }
}

// The words of every level of one chain from toggle levels: the bit of pixel k at level v is the
// parity of the toggles of k at or below v (a pixel switched on at its first level and off and on
// again at the following ones). Word w of level v goes to base[w * stride + v].
// togglesOf(k, flip) calls flip(g) for every toggle level g of pixel k.
template <typename Toggles>
void WriteToggledChain(std::uint32_t* base, int stride, int words, int chainLength, const Toggles& togglesOf)
{
    std::uint32_t flips[257];
    for (int w = 0; w < words; ++w) {
        std::fill(flips, flips + 257, 0u);
        int k = static_cast<int>((32LL * w) % chainLength);
        for (int bit = 0; bit < 32; ++bit) {
            const std::uint32_t mask = 1u << bit;
            togglesOf(k, [&](int g) {
                if (g >= 0 && g <= 255)
                    flips[g] ^= mask;
            });
            if (++k == chainLength)
                k = 0;
        }
        std::uint32_t word = 0;
        std::uint32_t* out = base + static_cast<size_t>(w) * static_cast<size_t>(stride);
        for (int v = 0; v < 256; ++v) {
            word ^= flips[v];
            out[v] = word;
        }
    }
}

} // namespace

int NorvagelSoftScreener::LoadSingle(screen_descr* d, const int cut[256])
{
    const char* where = "NorvagelSoftScreener::screen_load";
    if (PrepareBitmap(d, where, "Error in pscr->pbitmap zalloc") != 0)
        return m_handler->GetErrorNr();
    const int n = d->ZMODSCALE > 1 ? d->ZMODSCALE : 1;
    const int b = d->groupBits;
    const int bytes = d->bytesPerThreshold;
    std::vector<std::uint32_t> thresholds(static_cast<size_t>(d->CHAINLEN) * static_cast<size_t>(n));
    std::vector<unsigned char> chain(static_cast<size_t>(d->CHAINLEN) * static_cast<size_t>(b));
    // With one threshold per pixel and a rising level map a pixel is on from its first level on.
    bool rising = n == 1 && b == 1;
    for (int j = 1; j < 256 && rising; ++j)
        rising = cut[j] >= cut[j - 1];
    std::vector<int> firstLevel(rising ? static_cast<size_t>(d->CHAINLEN) : 0);
    for (int c = 0; c < d->NCHAINS; ++c) {
        const unsigned char* row = d->data + static_cast<size_t>(c) * thresholds.size() * static_cast<size_t>(bytes);
        for (size_t i = 0; i < thresholds.size(); ++i)
            thresholds[i] = ReadValue(row + i * static_cast<size_t>(bytes), bytes);
        std::uint32_t* chainBase = d->bitmap + static_cast<size_t>(c) * static_cast<size_t>(d->CHAINBITMAPLEN);
        if (rising) {
            for (int k = 0; k < d->CHAINLEN; ++k) {
                const long long t = thresholds[static_cast<size_t>(k)];
                // The first level whose cut reaches the threshold (256: none).
                firstLevel[static_cast<size_t>(k)] = static_cast<int>(std::lower_bound(cut, cut + 256, t) - cut);
            }
            WriteToggledChain(chainBase, d->NUMINTENS, d->NUMLONGCHAIN, d->CHAINLEN,
                              [&](int k, auto flip) { flip(firstLevel[static_cast<size_t>(k)]); });
            continue;
        }
        for (int j = 0; j < 256; ++j) {
            const long long limit = cut[j];
            for (int k = 0; k < d->CHAINLEN; ++k) {
                int value = 0;
                for (int i = 0; i < n; ++i)
                    if (static_cast<long long>(thresholds[static_cast<size_t>(k) * n + i]) <= limit)
                        value = n > 1 ? i + 1 : 1;
                for (int bit = 0; bit < b; ++bit)
                    chain[static_cast<size_t>(k) * b + bit] = static_cast<unsigned char>((value >> bit) & 1);
            }
            WritePeriodic(chainBase + j, d->NUMINTENS, d->NUMLONGCHAIN, chain);
        }
    }
    return 0;
}

int NorvagelSoftScreener::LoadMulti(screen_descr* d, const std::vector<int>* map)
{
    const char* where = "NorvagelSoftScreener::screen_data_load_repos";
    const int bytes = d->bytesPerThreshold;
    if (bytes != 1 && bytes != 2 && bytes != 4)
        return m_handler->SetError(where, 6, "Invalid byperpix");
    d->groupBits = 1;
    if (PrepareBitmap(d, where, "Error in zalloc pscr->pbitmap") != 0)
        return m_handler->GetErrorNr();
    auto levelOf = [&](std::uint32_t f) {
        if (map == nullptr)
            return NormalFlipLevel(static_cast<long long>(f), d->MAXLEV);
        if (f > static_cast<std::uint32_t>(d->MAXLEV))
            return 256;
        return (*map)[f];
    };
    const size_t total = d->dataLength / static_cast<size_t>(bytes);
    size_t next = 0;
    bool carried = false;
    std::uint32_t carry = 0;
    std::vector<std::vector<int>> pixels(static_cast<size_t>(d->CHAINLEN));
    for (int c = 0; c < d->NCHAINS; ++c) {
        for (int k = 0; k < d->CHAINLEN; ++k) {
            std::vector<int>& list = pixels[static_cast<size_t>(k)];
            list.clear();
            std::uint32_t previous = 0;
            while (true) {
                std::uint32_t f = 0;
                if (carried) {
                    f = carry;
                    carried = false;
                } else {
                    if (next >= total)
                        break; // the data ends: the list ends with it
                    f = ReadValue(d->data + next * static_cast<size_t>(bytes), bytes);
                    ++next;
                }
                if (f == 0) {
                    if (list.empty())
                        continue;
                    break;
                }
                if (!list.empty() && f < previous) {
                    carried = true;
                    carry = f;
                    break;
                }
                list.push_back(levelOf(f));
                previous = f;
            }
            if (list.size() % 2 == 0 && !list.empty() && m_handler->GetDebugLevel() >= 1)
                for (int rep = 0; rep < d->CHAINREPEAT; ++rep)
                    m_handler->ShowInfo(1, "End of run not black i %d rep %d k %d\n", c, rep, k);
        }
        std::uint32_t* chainBase = d->bitmap + static_cast<size_t>(c) * static_cast<size_t>(d->CHAINBITMAPLEN);
        WriteToggledChain(chainBase, d->NUMINTENS, d->NUMLONGCHAIN, d->CHAINLEN, [&](int k, auto flip) {
            for (int g : pixels[static_cast<size_t>(k)])
                flip(g);
        });
    }
    return 0;
}

int NorvagelSoftScreener::screen_data_load(screen_descr* d)
{
    int cut[256];
    NormalCutMap(d->MAXLEV, cut);
    d->accurate = false;
    d->groupBits = d->ZMODSCALE > 1 ? BitLength(d->ZMODSCALE) : 1;
    return LoadSingle(d, cut);
}

int NorvagelSoftScreener::screen_data_accurate_load(screen_descr* d)
{
    const char* where = "NorvagelSoftScreener::screen_data_accurate_load";
    int cut[256];
    if (d->toneCurve.size() < 256 || d->screenSteps.size() < static_cast<size_t>(d->MAXLEV) + 1)
        return m_handler->SetError(where, 11, "Screen Loading internal error (File %s line %d dd %s)", kSource,
                                   __LINE__, __DATE__);
    AccurateCutMap(*d, cut);
    d->accurate = true;
    d->groupBits = d->ZMODSCALE > 1 ? BitLength(d->ZMODSCALE) : 1;
    return LoadSingle(d, cut);
}

int NorvagelSoftScreener::screen_data_load_repos(screen_descr* d)
{
    d->accurate = false;
    return LoadMulti(d, nullptr);
}

int NorvagelSoftScreener::screen_data_accurate_load_repos(screen_descr* d)
{
    const char* where = "NorvagelSoftScreener::screen_data_accurate_load_repos";
    std::vector<int> map;
    if (d->toneCurve.size() < 256)
        return m_handler->SetError(where, 11, "Screen Loading internal error (File %s line %d dd %s)", kSource,
                                   __LINE__, __DATE__);
    try {
        AccurateFlipMap(*d, map);
    } catch (const std::bad_alloc&) {
        return m_handler->SetError(where, 11, "flipvalmap malloc error (File %s line %d dd %s)", kSource, __LINE__,
                                   __DATE__);
    }
    d->accurate = true;
    return LoadMulti(d, &map);
}

int NorvagelSoftScreener::DestroyScreen(screen_descr* d)
{
    int result = 0;
    if (d != nullptr) {
        std::vector<double>().swap(d->toneCurve);
        std::vector<double>().swap(d->screenSteps);
        if (d->bitmap != nullptr) {
            if (m_zone == nullptr || cdl_zfree(m_zone, d->bitmap, static_cast<size_t>(d->BITMAPLEN)) != 0)
                result = m_handler->SetError("NorvagelSoftScreener::DestroyScreen", 11,
                                             "Memory free error (File %s line %d dd %s)", kSource, __LINE__, __DATE__);
            d->bitmap = nullptr;
        }
        if (m_lastDescr == d)
            m_lastDescr = nullptr;
    }
    if (m_zone != nullptr)
        cdl_zdelete(m_zone);
    m_zone = nullptr;
    return result;
}

int NorvagelSoftScreener::setup_chain(const screen_descr* d, int y, softscr_chain* out, int px, int py)
{
    auto mod = [](long long a, long long b) {
        long long r = a % b;
        return r < 0 ? r + b : r;
    };
    const long long c = mod(static_cast<long long>(d->VSHIFT) + y - py, d->CHAINLEN);
    const long long chain = c % d->NCHAINS;
    const long long block = c / d->NCHAINS;
    long long start = mod(static_cast<long long>(d->HSHIFT) - px, d->CHAINLEN) -
                      mod(static_cast<long long>(d->CHAINSTEP) * block, d->CHAINLEN);
    if (start < 0)
        start += d->CHAINLEN;
    const int scrBits = d->multiThreshold ? 1 : BitLength(d->ZMODSCALE > 0 ? d->ZMODSCALE : 1);
    // The chains must hold exactly the output's bits per pixel, else windows would leave them.
    if (scrBits != m_bitsPerPixel || d->groupBits != (1 << m_bppShift))
        return m_handler->SetError("NorvagelSoftScreener::setup_chain", 11, "SOFTSCREEN: bps mismatch: scrbps %d - bps %d",
                                   scrBits, m_bitsPerPixel);
    out->base = d->bitmap + static_cast<size_t>(chain) * static_cast<size_t>(d->CHAINBITMAPLEN);
    out->startBit = static_cast<int>(start) << m_bppShift;
    out->chainBits = d->RCHAINLEN << m_bppShift;
    out->stride = d->NUMINTENS;
    return 0;
}

void NorvagelSoftScreener::PixelSamples(const softscr_layer& l, int x0, int count, std::vector<int>& samples)
{
    samples.clear();
    if (count <= 0 || l.sourceLength <= 0 || l.outputLength <= 0 || l.sourceCount <= 0)
        return;
    const long long m = l.sourceLength, u = l.outputLength, half = m / 2;
    const long long last = l.sourceCount - 1;
    long long c = FloorDiv((2LL * (static_cast<long long>(x0) - l.xStart) + 1) * m, 2 * u);
    if (c < 0)
        c = 0;
    long long x = x0;
    const long long end = static_cast<long long>(x0) + count;
    while (x < end) {
        long long runEnd = c >= last ? end : l.xStart + CeilDiv((c + 1) * u - half, m);
        if (runEnd <= x)
            runEnd = x + 1;
        const int sample = static_cast<int>(l.firstIndex + std::min(c, last));
        for (; x < end && x < runEnd; ++x)
            samples.push_back(sample);
        ++c;
    }
}

int NorvagelSoftScreener::softscr_ct(const softscr_scan& scan, int x0, int count)
{
    const char* where = "NorvagelSoftScreener::softscr_ct";
    if (scan.descr == nullptr || scan.layer == nullptr || m_row == nullptr || scan.descr->bitmap == nullptr)
        return m_handler->SetError(where, 11, "SOFTSCREEN: no screen, layer or row");
    if (scan.descr != m_lastDescr || scan.xPhase != m_lastXPhase || scan.yPhase != m_lastYPhase) {
        if (setup_chain(scan.descr, m_scanLine, &m_chain, scan.xPhase, scan.yPhase) != 0)
            return m_handler->GetErrorNr();
        m_lastDescr = scan.descr;
        m_lastXPhase = scan.xPhase;
        m_lastYPhase = scan.yPhase;
    }
    const softscr_layer& l = *scan.layer;
    if (count <= 0 || x0 < 0 || l.data == nullptr || l.sourceLength <= 0 || l.outputLength <= 0 || l.sourceCount <= 0)
        return 0;
    const long long m = l.sourceLength, u = l.outputLength, half = m / 2;
    const long long last = l.sourceCount - 1;
    long long c = FloorDiv((2LL * (static_cast<long long>(x0) - l.xStart) + 1) * m, 2 * u);
    if (c < 0)
        c = 0;
    // The end of sample c's run is xStart + ceil(((c + 1) u - m / 2) / m): kept as quotient and
    // remainder of ((c + 1) u - m / 2 + m - 1) / m and stepped by u per sample.
    long long quotient = FloorDiv((c + 1) * u - half + m - 1, m);
    long long remainder = (c + 1) * u - half + m - 1 - quotient * m;
    const long long uq = u / m, ur = u % m;
    const int w = 1 << m_bppShift;
    const std::uint32_t* base = m_chain.base;
    const size_t stride = static_cast<size_t>(m_chain.stride);
    const long long chainBits = m_chain.chainBits;
    unsigned char* row = m_row->bytes;
    const long long end = static_cast<long long>(x0) + count;
    long long p = ((static_cast<long long>(x0) << m_bppShift) + m_chain.startBit) % chainBits;
    // Output bits are gathered into one 32-bit word of the row at a time and written byte by byte.
    long long o = static_cast<long long>(x0) * w;
    long long wordStart = o & ~31LL;
    std::uint32_t acc = 0, accMask = 0;
    auto flush = [&]() {
        for (int b = 0; b < 4; ++b) {
            const unsigned byteMask = (accMask >> (8 * b)) & 0xFFu;
            if (byteMask == 0)
                continue;
            unsigned char& byte = row[static_cast<size_t>((wordStart >> 3) + b)];
            byte = static_cast<unsigned char>((byte & ~byteMask) | ((acc >> (8 * b)) & byteMask));
        }
        acc = 0;
        accMask = 0;
    };
    long long x = x0;
    while (x < end) {
        long long runEnd = c >= last ? end : l.xStart + quotient;
        if (runEnd <= x)
            runEnd = x + 1;
        if (runEnd > end)
            runEnd = end;
        const std::uint32_t* levelBase = base + l.data[l.firstIndex + std::min(c, last)];
        const long long oEnd = runEnd * w;
        if (oEnd - o == 1) {
            // A run of one bit (unscaled rows): one word read.
            const int at = static_cast<int>(o - wordStart);
            acc |= ((levelBase[static_cast<size_t>(p >> 5) * stride] >> (p & 31)) & 1u) << at;
            accMask |= 1u << at;
            ++o;
            if (++p >= chainBits)
                p -= chainBits;
            if (at == 31) {
                flush();
                wordStart += 32;
            }
        }
        while (o < oEnd) {
            const int at = static_cast<int>(o - wordStart);
            const int k = static_cast<int>(std::min<long long>(32 - at, oEnd - o));
            const size_t wi = static_cast<size_t>(p >> 5);
            const int sh = static_cast<int>(p & 31);
            std::uint32_t bits = levelBase[wi * stride] >> sh;
            if (sh != 0)
                bits |= levelBase[(wi + 1) * stride] << (32 - sh);
            const std::uint32_t mask = k == 32 ? 0xFFFFFFFFu : ((1u << k) - 1u);
            acc |= (bits & mask) << at;
            accMask |= mask << at;
            o += k;
            p += k;
            if (p >= chainBits)
                p -= chainBits;
            if (at + k == 32) {
                flush();
                wordStart += 32;
            }
        }
        x = runEnd;
        ++c;
        quotient += uq;
        remainder += ur;
        if (remainder >= m) {
            remainder -= m;
            ++quotient;
        }
    }
    if (accMask != 0)
        flush();
    m_row->dirty = 1;
    return 0;
}
