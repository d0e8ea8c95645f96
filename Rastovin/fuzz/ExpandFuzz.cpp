// Arbitrary bytes through every decoder of the expansion library, as line art and as contone:
// no crash, no write past the transition capacity or the line.
#include <Rastovin/TiffExpand.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const uint8_t* g_data = nullptr;
size_t g_size = 0;
size_t g_position = 0;
size_t g_block = 1;

int refill(int*, TIFFXPD_State* state)
{
    if (g_position >= g_size) {
        TIFFXPD_set_input(state, nullptr, 0);
        return TIFFXPD_END_OF_DATA;
    }
    const size_t n = std::min(g_block, g_size - g_position);
    const uint8_t* block = g_data + g_position;
    g_position += n;
    TIFFXPD_set_input(state, block + 1, static_cast<int>(n - 1));
    return block[0];
}

void onError(void*, void*, const char*, int, const char* text)
{
    if (!text)
        std::abort();
}

constexpr int kGuard = 0x5A5A5A5A;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    static const int kCompressions[] = {1, 2, 3, 4, 5, 10234, 32773, 32896, 32897};
    const int compression = kCompressions[data[0] % 9];
    const int width = 1 + ((data[1] << 8) | data[2]) % 3000;
    const int samples = 1 + data[3] % 20;
    const int capacity = data[3] & 0x80 ? 2 * width + 10 : 1 + data[1] % 16;
    g_data = data + 4;
    g_size = size - 4;
    g_position = 0;
    // Small blocks meet every decoder at a block end; large ones let the fast roads of LZW and
    // PackBits (whole runs and input words within the block) run.
    g_block = data[3] & 0x20 ? 256u << (data[2] % 6) : 1 + data[2] % 64;

    TIFFXPD_State* state = TIFFXPD_init(compression, width, data[0] % 3, samples, capacity, nullptr, refill,
                                        nullptr, onError);
    if (!state)
        return 0;
    TIFFXPD_set_t4_options(state, data[1] & 5);
    std::vector<int> transitions(static_cast<size_t>(capacity) + 8, kGuard);
    std::vector<unsigned char> line(static_cast<size_t>(width * samples) + 8, 0xA5);
    const bool contone = data[3] & 0x40;
    for (int y = 0; y < 64; ++y) {
        if (y % 16 == 0 && TIFFXPD_reset(state) < 0)
            break;
        const int result = contone ? TIFFXPD_next_ct_line(state, line.data())
                                   : TIFFXPD_next_lp_line(state, transitions.data());
        for (size_t i = static_cast<size_t>(capacity); i < transitions.size(); ++i)
            if (transitions[i] != kGuard)
                std::abort();
        for (size_t i = static_cast<size_t>(width * samples); i < line.size(); ++i)
            if (line[i] != 0xA5)
                std::abort();
        if (result < 0 && result != -10)
            break;
    }
    TIFFXPD_end(state);
    return 0;
}
