// Feeding bytes to an expansion state.
#include "ExpandHarness.h"

#include <algorithm>
#include <map>
#include <cstring>

namespace RastovinTest {
namespace {

ExpandFeed* g_feed = nullptr;

}  // namespace

bool MsbCodes::take(int width, int& code)
{
    if (m_bit + static_cast<uint64_t>(width) > m_bytes.size() * 8)
        return false;
    code = 0;
    for (int i = 0; i < width; ++i, ++m_bit)
        code = (code << 1) | ((static_cast<uint8_t>(m_bytes[m_bit / 8]) >> (7 - m_bit % 8)) & 1);
    return true;
}

void appendPackBitsLiteral(const std::string& bytes, std::string& raw, std::string& made)
{
    raw += static_cast<char>(bytes.size() - 1);
    raw += bytes;
    made += bytes;
}

void appendPackBitsRepeat(int n, char byte, std::string& raw, std::string& made)
{
    raw += static_cast<char>(1 - n);
    raw += byte;
    made.append(static_cast<size_t>(n), byte);
}

void appendRandomPackBitsRun(std::mt19937& random, int n, bool literal, std::string& raw, std::string& made)
{
    if (literal) {
        std::string bytes;
        for (int i = 0; i < n; ++i)
            bytes += static_cast<char>(random());
        appendPackBitsLiteral(bytes, raw, made);
    } else {
        appendPackBitsRepeat(n, static_cast<char>(random()), raw, made);
    }
}

std::string lzwEncode(const std::string& data)
{
    // The codes in order, packed at the end; next is the entry the table makes next.
    std::vector<int> codes{256};
    int next = 258;
    std::map<std::pair<int, int>, int> table;
    auto added = [&] {
        if (++next == 4094) {
            codes.push_back(256);
            table.clear();
            next = 258;
        }
    };
    int w = -1;
    for (const char ch : data) {
        const int c = static_cast<uint8_t>(ch);
        if (w < 0) {
            w = c;
            continue;
        }
        const auto found = table.find({w, c});
        if (found != table.end()) {
            w = found->second;
            continue;
        }
        codes.push_back(w);
        table[{w, c}] = next;
        added();
        w = c;
    }
    if (w >= 0) {
        codes.push_back(w);
        added();
    }
    codes.push_back(257);
    return lzwPackCodes(codes);
}

std::string lzwPackCodes(const std::vector<int>& codes)
{
    std::string out;
    uint64_t acc = 0;
    int held = 0, width = 9, next = 258;
    bool makesEntry = false; // false for the first code after a ClearCode
    for (const int code : codes) {
        acc = (acc << width) | static_cast<uint64_t>(code);
        held += width;
        while (held >= 8) {
            out += static_cast<char>((acc >> (held - 8)) & 0xFF);
            held -= 8;
        }
        if (code == 256) {
            width = 9, next = 258, makesEntry = false;
            continue;
        }
        if (makesEntry && ++next >= (1 << width) - 1 && width < 12)
            ++width;
        makesEntry = true;
    }
    if (held > 0)
        out += static_cast<char>((acc << (8 - held)) & 0xFF);
    return out;
}

ExpandFeed::ExpandFeed(int compression_, int width_, int samples_, int capacity_, int blockSize, int padBytes)
    : capacity(capacity_), samples(samples_), width(width_), compression(compression_), m_block(blockSize)
{
    state = TIFFXPD_init(compression_, width, padBytes, samples, capacity, this, refill, nullptr, onError);
}

ExpandFeed::~ExpandFeed()
{
    end();
}

int ExpandFeed::reset(const std::string& bytes, bool bitReverse)
{
    m_bytes = bytes;
    if (bitReverse)
        for (char& c : m_bytes) {
            unsigned b = static_cast<unsigned char>(c), r = 0;
            for (int i = 0; i < 8; ++i)
                r |= ((b >> i) & 1u) << (7 - i);
            c = static_cast<char>(r);
        }
    m_position = 0;
    g_feed = this;
    return TIFFXPD_reset(state);
}

std::vector<int> ExpandFeed::lpLine(int& result)
{
    g_feed = this;
    std::vector<int> transitions(static_cast<size_t>(std::max(capacity, 1)) + 16, -7);
    result = TIFFXPD_next_lp_line(state, transitions.data());
    // Nothing past the capacity is ever written.
    for (size_t i = static_cast<size_t>(capacity); i < transitions.size(); ++i)
        if (transitions[i] != -7)
            result = -1000;
    // IT8 LW gives pairs, IT8 HC packed records of samples + 4 bytes.
    size_t entries = result > 0 ? static_cast<size_t>(result) : 0;
    if (compression == 32896)
        entries *= 2;
    else if (compression == 32897)
        entries = (entries * static_cast<size_t>(samples + 4) + 3) / 4;
    transitions.resize(entries);
    return transitions;
}

int ExpandFeed::ctLine(std::vector<unsigned char>& line)
{
    g_feed = this;
    // Room for the longest LZW string and a block copy beyond the line, which must stay as it is.
    static const std::vector<unsigned char> guard(4096 + 16, 0xEE);
    const size_t bytes = static_cast<size_t>(samples * width);
    line.assign(bytes, 0xEE);
    line.insert(line.end(), guard.begin(), guard.end());
    int result = TIFFXPD_next_ct_line(state, line.data());
    if (std::memcmp(line.data() + bytes, guard.data(), guard.size()) != 0)
        result = -1000;
    line.resize(bytes);
    return result;
}

int ExpandFeed::end()
{
    if (!state)
        return 0;
    const int result = TIFFXPD_end(state);
    state = nullptr;
    return result;
}

int ExpandFeed::refill(int*, TIFFXPD_State* state)
{
    ExpandFeed* feed = g_feed;
    if (!feed || feed->m_position >= feed->m_bytes.size()) {
        TIFFXPD_set_input(state, nullptr, 0);
        return TIFFXPD_END_OF_DATA;
    }
    const size_t n = std::min(static_cast<size_t>(feed->m_block), feed->m_bytes.size() - feed->m_position);
    feed->m_blockBuffer.assign(feed->m_bytes.begin() + static_cast<long>(feed->m_position),
                               feed->m_bytes.begin() + static_cast<long>(feed->m_position + n));
    feed->m_position += n;
    TIFFXPD_set_input(state, feed->m_blockBuffer.data() + 1, static_cast<int>(n - 1));
    return feed->m_blockBuffer[0];
}

void ExpandFeed::onError(void* user, void*, const char*, int, const char* text)
{
    static_cast<ExpandFeed*>(user)->errors.emplace_back(text);
}

}  // namespace RastovinTest
