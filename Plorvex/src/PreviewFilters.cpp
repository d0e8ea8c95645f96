// The preview data encoders; buffers grow to twice the longest input and are reused.
#include <Plorvex/PreviewFilters.h>

namespace RasterOutput {

namespace {

// Makes room for the call's output: twice the input and never less than needed.
unsigned char* reserve(DataRefInstance& buffer, std::size_t inputSize, std::size_t needed)
{
    std::size_t size = buffer.size();
    if (size < 2 * inputSize)
        size = 2 * inputSize;
    if (size < needed)
        size = needed;
    if (size != buffer.size() || !buffer.data())
        ResizeBuffer(buffer, size == 0 ? 1 : size);
    return buffer.data();
}

DataRef produced(const DataRefInstance& buffer, const unsigned char* end)
{
    return DataRef(buffer.data(), end);
}

std::uint32_t bigEndian(const unsigned char* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           std::uint32_t(bytes[3]);
}

unsigned char* encodeGroup(const unsigned char* bytes, unsigned char* out)
{
    const std::uint32_t value = bigEndian(bytes);
    if (value == 0) {
        *out++ = 'z';
        return out;
    }
    return reinterpret_cast<unsigned char*>(EncodeASCII85Group(value, reinterpret_cast<char*>(out)));
}

} // namespace

void ResizeBuffer(DataRefInstance& buffer, std::size_t size) { buffer.Reset(size); }

DataRef EncodeRunLength(RunLengthState& state, const DataRef& data)
{
    const unsigned char* in = data.begin();
    const unsigned char* const end = data.end();
    const std::size_t n = data.size();
    // Each literal packet of up to 128 bytes costs one more byte; repeats shrink.
    unsigned char* out = reserve(state.buffer, n, n + n / 128 + 1);
    while (in < end) {
        const unsigned char* run = in + 1;
        while (run < end && *run == *in)
            ++run;
        std::size_t length = static_cast<std::size_t>(run - in);
        if (length >= 2) {
            for (; length >= 128; length -= 128) {
                *out++ = 129;
                *out++ = *in;
            }
            if (length > 0) {
                *out++ = static_cast<unsigned char>(257 - length);
                *out++ = *in;
            }
            in = run;
            continue;
        }
        // A literal stretch ends before the first byte that equals its successor.
        const unsigned char* stop = in + 1;
        while (stop < end && !(stop + 1 < end && stop[0] == stop[1]))
            ++stop;
        std::size_t stretch = static_cast<std::size_t>(stop - in);
        while (stretch > 0) {
            const std::size_t chunk = stretch >= 128 ? 128 : stretch;
            *out++ = static_cast<unsigned char>(chunk - 1);
            for (std::size_t i = 0; i < chunk; ++i)
                *out++ = *in++;
            stretch -= chunk;
        }
    }
    return produced(state.buffer, out);
}

DataRef EncodeASCIIHex(ASCIIHexState& state, const DataRef& data)
{
    static const char digits[] = "0123456789abcdef";
    unsigned char* out = reserve(state.buffer, data.size(), 2 * data.size());
    for (const unsigned char* in = data.begin(); in < data.end(); ++in) {
        *out++ = static_cast<unsigned char>(digits[*in >> 4]);
        *out++ = static_cast<unsigned char>(digits[*in & 0x0F]);
    }
    return produced(state.buffer, out);
}

DataRef EncodeASCII85(ASCII85State& state, const DataRef& data)
{
    const unsigned char* in = data.begin();
    const unsigned char* const end = data.end();
    const std::size_t total = state.pendingCount + data.size();
    unsigned char* out = reserve(state.buffer, data.size(), total / 4 * 5 + 6);
    if (state.pendingCount > 0 && total >= 4) {
        while (state.pendingCount < 4)
            state.pending[state.pendingCount++] = *in++;
        state.pendingCount = 0;
        out = encodeGroup(state.pending, out);
    }
    if (state.pendingCount == 0) {
        for (; end - in >= 4; in += 4)
            out = encodeGroup(in, out);
    }
    while (in < end)
        state.pending[state.pendingCount++] = *in++;
    return produced(state.buffer, out);
}

DataRef EncodeASCII85Tail(ASCII85State& state)
{
    unsigned char* out = reserve(state.buffer, 0, 7);
    if (state.pendingCount > 0) {
        for (std::uint32_t i = state.pendingCount; i < 4; ++i)
            state.pending[i] = 0;
        char group[5];
        EncodeASCII85Group(bigEndian(state.pending), group);
        for (std::uint32_t i = 0; i <= state.pendingCount; ++i)
            *out++ = static_cast<unsigned char>(group[i]);
        state.pendingCount = 0;
    }
    *out++ = '~';
    *out++ = '>';
    return produced(state.buffer, out);
}

char* EncodeASCII85Group(std::uint32_t value, char* out)
{
    for (int k = 4; k >= 0; --k) {
        out[k] = static_cast<char>(value % 85 + 33);
        value /= 85;
    }
    return out + 5;
}

} // namespace RasterOutput
