// PackBits and LZW lines decoded into a caller's buffer that ends where an inaccessible page
// begins: the decoders' block copies touch no byte past the line, not even to put it back; input
// blocks that end at such a page: the decoders, and the bilevel rows taken in place from the
// block, read no byte past it. Each strip is decoded in a child process, which a touch of the
// page ends with a fault.
#include "ExpandHarness.h"

#include <TestSupport/BitRows.h>
#include <TestSupport/GuardedBytes.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace RastovinTest;

namespace {

using GuardedLine = TestSupport::GuardedBytes;

// Decodes every line of raw into the guarded line and ends the process: status 0 when each line
// is the line of data (and, with failingLast, the line after them fails), 1 otherwise.
[[noreturn]] void decodeIntoGuardedLines(int compression, const std::string& raw, const std::string& data, int width,
                                         int block, bool failingLast = false)
{
    ExpandFeed feed(compression, width, 1, 0, block);
    feed.reset(raw);
    GuardedLine line(static_cast<size_t>(width));
    const size_t lines = data.size() / static_cast<size_t>(width);
    for (size_t y = 0; y < lines; ++y) {
        const int got = TIFFXPD_next_ct_line(feed.state, line.data());
        if (got != width || std::memcmp(line.data(), data.data() + y * static_cast<size_t>(width),
                                        static_cast<size_t>(width)) != 0)
            std::_Exit(1);
    }
    if (failingLast && TIFFXPD_next_ct_line(feed.state, line.data()) >= 0)
        std::_Exit(1);
    std::_Exit(0);
}

// Lines of PackBits runs that end at the line end: a short run first, then runs of 128 bytes,
// literal and repeated in turn, so that the last run of every line starts 128 bytes before its
// end. The bytes they make go to data.
std::string packBitsLines(std::mt19937& random, int width, int lines, std::string& data)
{
    std::string raw;
    for (int y = 0; y < lines; ++y) {
        int left = width;
        bool literal = y % 2 == 0;
        while (left > 0) {
            const int n = left % 128 != 0 ? left % 128 : 128;
            appendRandomPackBitsRun(random, n, literal || n == 1, raw, data);
            left -= n;
            literal = !literal;
        }
    }
    return raw;
}

// A line whose last run passes its end by 10 bytes, literal or repeated, with input beyond it
// in the same block: the line fails without a byte written past it.
std::string crossingLine(int width, bool literal)
{
    std::string raw;
    int left = width - 10;
    while (left > 0) {
        const int n = std::min(left, 128);
        raw += static_cast<char>(1 - n);
        raw += static_cast<char>(0x5A);
        left -= n;
    }
    if (literal) {
        raw += static_cast<char>(19);
        raw.append(20, '\x33');
    } else {
        raw += static_cast<char>(1 - 20);
        raw += '\x33';
    }
    raw += static_cast<char>(127);
    raw.append(128, '\x44');
    return raw;
}

// Stretches of noise, of one byte and of a repeated short pattern, of random lengths up to
// longest: strings of every length up to hundreds of bytes, repeated within a line, end at and
// near line ends.
std::string guardedStretches(std::mt19937& random, size_t size, int longest)
{
    std::string data;
    while (data.size() < size) {
        const int length = 1 + static_cast<int>(random() % static_cast<unsigned>(longest));
        const int kind = static_cast<int>(random() % 3);
        const char byte = static_cast<char>(random());
        for (int i = 0; i < length; ++i)
            data += kind == 0 ? static_cast<char>(random()) : kind == 1 ? byte : static_cast<char>(byte + i % 5);
    }
    data.resize(size);
    return data;
}

// The horizontal differences of each line of one-sample pixels (what Predictor 2 codes).
std::string predictorDifferences(const std::string& data, int width)
{
    std::string out = data;
    for (size_t i = 0; i < out.size(); ++i)
        if (i % static_cast<size_t>(width) != 0)
            out[i] = static_cast<char>(static_cast<unsigned char>(data[i]) - static_cast<unsigned char>(data[i - 1]));
    return out;
}

const int kGuardedBlocks[] = {300, 98304};

// Input handed to an expansion state block by block, each block copied to end where an
// inaccessible page begins: a decoder that reads past the block it was given faults.
class GuardedInput {
public:
    GuardedInput(const std::string& bytes, int block) : m_bytes(bytes), m_block(block), m_area(block) {}
    static int refill(int*, TIFFXPD_State* state)
    {
        GuardedInput& input = *s_current;
        if (input.m_position >= input.m_bytes.size()) {
            TIFFXPD_set_input(state, nullptr, 0);
            return TIFFXPD_END_OF_DATA;
        }
        const size_t n =
            std::min(static_cast<size_t>(input.m_block), input.m_bytes.size() - input.m_position);
        unsigned char* at = input.m_area.data() + input.m_block - n;
        std::memcpy(at, input.m_bytes.data() + input.m_position, n);
        input.m_position += n;
        TIFFXPD_set_input(state, at + 1, static_cast<int>(n - 1));
        return at[0];
    }
    void makeCurrent() { s_current = this; }

private:
    static GuardedInput* s_current;
    std::string m_bytes;
    size_t m_position = 0;
    int m_block;
    GuardedLine m_area;
};

GuardedInput* GuardedInput::s_current = nullptr;

// Decodes the lines of raw (PackBits unless compression says otherwise) from guarded input
// blocks and ends the process: status 0 when each line is the line of data, 1 otherwise.
[[noreturn]] void decodeFromGuardedBlocks(const std::string& raw, const std::string& data, int width,
                                          int block, int compression = 32773)
{
    GuardedInput input(raw, block);
    input.makeCurrent();
    TIFFXPD_State* state =
        TIFFXPD_init(compression, width, 0, 1, 0, nullptr, GuardedInput::refill, nullptr, nullptr);
    TIFFXPD_reset(state);
    std::vector<unsigned char> line(static_cast<size_t>(width));
    for (size_t y = 0; y < data.size() / static_cast<size_t>(width); ++y)
        if (TIFFXPD_next_ct_line(state, line.data()) != width ||
            std::memcmp(line.data(), data.data() + y * static_cast<size_t>(width), line.size()) != 0)
            std::_Exit(1);
    TIFFXPD_end(state);
    std::_Exit(0);
}

// Decodes the bilevel lines of raw from guarded input blocks into a transition list of capacity
// entries that ends where an inaccessible page begins, and ends the process: status 0 when each
// line's list is the walk of its row of data, cut at the capacity, 1 otherwise.
[[noreturn]] void lineArtFromGuardedBlocks(int compression, const std::string& raw, const std::string& data, int width,
                                           int block, int capacity)
{
    GuardedInput input(raw, block);
    input.makeCurrent();
    TIFFXPD_State* state =
        TIFFXPD_init(compression, width, 0, 1, capacity, nullptr, GuardedInput::refill, nullptr, nullptr);
    TIFFXPD_reset(state);
    GuardedLine list(static_cast<size_t>(capacity) * sizeof(int));
    int* transitions = reinterpret_cast<int*>(list.data());
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    for (size_t y = 0; y < data.size() / rowBytes; ++y) {
        std::vector<int> want =
            TestSupport::bitWalkTransitions(reinterpret_cast<const uint8_t*>(data.data()) + y * rowBytes, width);
        if (want.size() > static_cast<size_t>(capacity))
            std::_Exit(1);
        if (TIFFXPD_next_lp_line(state, transitions) != static_cast<int>(want.size()) ||
            !std::equal(want.begin(), want.end(), transitions))
            std::_Exit(1);
    }
    TIFFXPD_end(state);
    std::_Exit(0);
}

// Lines of PackBits runs of every length from 1 to 128, literal and repeated in turn, each cut
// at the line's end; the bytes they make go to data.
std::string everyRunLength(std::mt19937& random, int width, int lines, std::string& data)
{
    std::string raw;
    int length = 0;
    bool literal = true;
    for (int y = 0; y < lines; ++y)
        for (int left = width; left > 0;) {
            length = length % 128 + 1;
            literal = length == 1 ? !literal : literal;
            const int n = std::min(length, left);
            const char byte = static_cast<char>(random());
            if (literal || n == 1) {
                std::string bytes;
                for (int i = 0; i < n; ++i)
                    bytes += static_cast<char>(byte + i);
                appendPackBitsLiteral(bytes, raw, data);
            } else {
                appendPackBitsRepeat(n, byte, raw, data);
            }
            left -= n;
        }
    return raw;
}

}  // namespace

// Runs that end at, cross or lie just before the end of the input block at hand: the decoder
// reads no byte past the block it was given, not even to copy in wider moves.
TEST(LineEndGuardDeathTest, PackBitsRunsReadNothingPastTheInputBlock)
{
    for (const int width : {200, 4961})
        for (const int block : {2, 33, 34, 129, 130, 131, 300, 4096}) {
            SCOPED_TRACE("width " + std::to_string(width) + ", block " + std::to_string(block));
            std::mt19937 random(static_cast<unsigned>(width + block));
            std::string data;
            const std::string raw = everyRunLength(random, width, std::max(8, 100000 / width), data);
            EXPECT_EXIT(decodeFromGuardedBlocks(raw, data, width, block), ::testing::ExitedWithCode(0), "");
        }
}

// LZW codes whose input words end at, or lie just before, the end of the input block at hand,
// on both of the decoder's roads (noise, long runs and mixed stretches choose them): the decoder
// reads no byte past the block it was given, not even the rest of an 8-byte word.
TEST(LineEndGuardDeathTest, LzwCodesReadNothingPastTheInputBlock)
{
    std::mt19937 random(9);
    std::string noise, runs;
    while (noise.size() < 60000)
        noise += static_cast<char>(random());
    while (runs.size() < 200000)
        runs.append(8 + random() % 300, static_cast<char>(random()));
    std::string mixed = guardedStretches(random, 60000, 40);
    for (const std::string* data : {&noise, &runs, &mixed})
        for (const int width : {100, 4961})
            for (const int block : {16, 17, 23, 64, 300, 4096}) {
                SCOPED_TRACE("content " + std::to_string(data == &noise ? 0 : data == &runs ? 1 : 2) + ", width " +
                             std::to_string(width) + ", block " + std::to_string(block));
                const std::string lines = data->substr(0, data->size() / static_cast<size_t>(width) * width);
                EXPECT_EXIT(decodeFromGuardedBlocks(lzwEncode(lines), lines, width, block, 5),
                            ::testing::ExitedWithCode(0), "");
            }
}

TEST(LineEndGuardDeathTest, PackBitsRunsEndingAtOrCrossingTheLineEndTouchNothingPastIt)
{
    for (const int width : {128, 129, 1000, 1024, 4961})
        for (const int block : kGuardedBlocks) {
            SCOPED_TRACE("width " + std::to_string(width) + ", block " + std::to_string(block));
            std::mt19937 random(static_cast<unsigned>(width));
            std::string data;
            const std::string raw = packBitsLines(random, width, std::max(8, 200000 / width), data);
            EXPECT_EXIT(decodeIntoGuardedLines(32773, raw, data, width, block), ::testing::ExitedWithCode(0), "");
            // Runs of every length, so that short and long ones end at every place near the
            // line's end.
            std::string everyData;
            const std::string every = everyRunLength(random, width, std::max(8, 200000 / width), everyData);
            EXPECT_EXIT(decodeIntoGuardedLines(32773, every, everyData, width, block), ::testing::ExitedWithCode(0), "")
                << "runs of every length";
            for (const bool literal : {true, false})
                EXPECT_EXIT(decodeIntoGuardedLines(32773, raw + crossingLine(width, literal), data, width, block, true),
                            ::testing::ExitedWithCode(0), "")
                    << (literal ? "a literal run" : "a repeat run") << " crossing the line end";
        }
}

TEST(LineEndGuardDeathTest, LzwStringsEndingAtAndNearTheLineEndTouchNothingPastIt)
{
    for (const int compression : {5, TIFFXPD_LZW_DIFFERENCING})
        for (const int width : {17, 1000, 4961})
            for (const int longest : {40, 600}) {
                const int block = kGuardedBlocks[(width + longest) % 2];
                SCOPED_TRACE("compression " + std::to_string(compression) + ", width " + std::to_string(width) +
                             ", longest " + std::to_string(longest));
                std::mt19937 random(static_cast<unsigned>(width * 7 + longest));
                const std::string data = guardedStretches(random, 200000 / static_cast<size_t>(width) * width, longest);
                const std::string raw =
                    lzwEncode(compression == 5 ? data : predictorDifferences(data, width));
                EXPECT_EXIT(decodeIntoGuardedLines(compression, raw, data, width, block),
                            ::testing::ExitedWithCode(0), "");
            }
}

// Uncompressed bilevel rows taken in place from input blocks that end where an inaccessible page
// begins: rows that end at a block's end, just before it and just after it (crossing into the
// next block), and lists of rows of alternating pixels that fill the capacity: no byte past the
// block is read, no entry past the list written.
TEST(LineEndGuardDeathTest, UncompressedLineArtRowsReadNothingPastTheInputBlock)
{
    for (const int width : {7, 64, 65, 1001, 4961}) {
        const int rowBytes = (width + 7) / 8;
        std::string rows;
        for (const auto& row : TestSupport::runRows(width, 200, 60, static_cast<unsigned>(width)))
            rows.append(row.begin(), row.end());
        std::string alternating;
        for (int y = 0; y < 6; ++y)
            alternating += std::string(static_cast<size_t>(rowBytes), static_cast<char>(y % 2 ? 0x55 : 0xAA));
        for (const int block : {rowBytes, rowBytes + 1, 2 * rowBytes - 1, 2 * rowBytes, 3 * rowBytes + 1, 4096}) {
            SCOPED_TRACE("width " + std::to_string(width) + ", block " + std::to_string(block));
            EXPECT_EXIT(lineArtFromGuardedBlocks(1, rows, rows, width, block, width + 8), ::testing::ExitedWithCode(0), "");
            EXPECT_EXIT(lineArtFromGuardedBlocks(1, alternating, alternating, width, block, width + 1),
                        ::testing::ExitedWithCode(0), "")
                << "alternating pixels";
        }
    }
}
