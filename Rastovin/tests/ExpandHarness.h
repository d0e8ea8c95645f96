// Feeding hand-made or raw strip bytes to an expansion state, block by block.
#pragma once

#include <Rastovin/TiffExpand.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace RastovinTest {

// Codes of a given width from a byte string, most significant bit first, as TIFF LZW packs them.
class MsbCodes {
public:
    explicit MsbCodes(const std::string& bytes) : m_bytes(bytes) {}
    // The next width bits into code; false when fewer are left.
    bool take(int width, int& code);

private:
    const std::string& m_bytes;
    uint64_t m_bit = 0;
};

// The codes of a TIFF LZW strip in order (MSB first, early change): step(code, previous, entry)
// for each one but ClearCode and EndOfInformation, previous being the code before it (-1 after a
// ClearCode) and entry the table entry it makes (-1 when it makes none, after a ClearCode). A
// ClearCode starts the table and the code width again; EndOfInformation, the end of the bytes or
// a step that returns false ends the walk.
template <class Step> void walkLzwCodes(const std::string& raw, Step step)
{
    int width = 9, next = 258, previous = -1, code = 0;
    MsbCodes codes(raw);
    while (codes.take(width, code)) {
        if (code == 256) {
            width = 9, next = 258, previous = -1;
            continue;
        }
        if (code == 257)
            return;
        if (!step(code, previous, previous < 0 ? -1 : next))
            return;
        if (previous >= 0 && ++next >= (1 << width) - 1 && width < 12)
            ++width;
        previous = code;
    }
}

// Plain TIFF LZW coding of data (MSB first, early change), the table never cleared before it is
// full: a strip libtiff decodes.
std::string lzwEncode(const std::string& data);

// The codes given (ClearCode 256 and EndOfInformation 257 among them) packed as a TIFF LZW strip
// holds them, MSB first, each at the width walkLzwCodes reads it at: strips whose strings the
// caller chooses, not an encoder.
std::string lzwPackCodes(const std::vector<int>& codes);

// Appends to raw a PackBits literal run of bytes (1 to 128 of them), and the bytes to made.
void appendPackBitsLiteral(const std::string& bytes, std::string& raw, std::string& made);
// Appends to raw a PackBits run of n (2 to 128) bytes of byte, and the bytes to made.
void appendPackBitsRepeat(int n, char byte, std::string& raw, std::string& made);
// Appends to raw a PackBits run of n bytes drawn from random, a literal run of n random bytes
// or (when literal is false) n bytes of one, and the bytes to made.
void appendRandomPackBitsRun(std::mt19937& random, int n, bool literal, std::string& raw, std::string& made);

// An expansion state over one byte string, refilled in blocks of blockSize bytes (the end of the
// data, TIFFXPD_END_OF_DATA, once it is exhausted); bitReverse reverses every byte as the reader
// does for FillOrder 2.
class ExpandFeed {
public:
    ExpandFeed(int compression, int width, int samples, int capacity, int blockSize = 7, int padBytes = 0);
    ~ExpandFeed();
    ExpandFeed(const ExpandFeed&) = delete;
    ExpandFeed& operator=(const ExpandFeed&) = delete;

    // A new strip: the bytes the refill hands out, then TIFFXPD_reset.
    int reset(const std::string& bytes, bool bitReverse = false);
    // Transitions of the next line, or the negative result as the only element with ok false.
    std::vector<int> lpLine(int& result);
    // The bytes of the next contone line; -1000 when the decoder wrote beyond them.
    int ctLine(std::vector<unsigned char>& line);
    int end();

    TIFFXPD_State* state = nullptr;
    std::vector<std::string> errors;
    int capacity;
    int samples;
    int width;
    int compression;

private:
    static int refill(int* count, TIFFXPD_State* state);
    static void onError(void* user, void* reader, const char* module, int line, const char* text);
    std::string m_bytes;
    size_t m_position = 0;
    int m_block;
    std::vector<unsigned char> m_blockBuffer;
};

}  // namespace RastovinTest
