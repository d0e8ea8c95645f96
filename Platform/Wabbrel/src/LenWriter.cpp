// The LEN writer: header, rows (raw, masked or zlib) and the tag area, as laid out in Wabbrel.h.
#include <Wabbrel/Wabbrel.h>

#include <zlib.h>

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

struct LEN_FILE {
    std::FILE* fp = nullptr;
    int type = 0;
    int compression = 0;
    int flags = 0;
    int width = 0;
    int height = 0;
    double widthMm = 0.0;
    double heightMm = 0.0;
    int nextRow = 0;
    bool failed = false;
    int cause = 0; // errno of the first failed write, handed to the caller with each refusal
    std::vector<std::pair<std::string, std::string>> tags;
    std::vector<unsigned char> row;
    std::vector<unsigned char> packed;
};

namespace {

constexpr int kHeaderSize = 64;

void put32(unsigned char* p, std::uint32_t v, bool big)
{
    for (int i = 0; i < 4; ++i)
        p[big ? 3 - i : i] = static_cast<unsigned char>(v >> (8 * i));
}

void put16(unsigned char* p, std::uint16_t v, bool big)
{
    p[big ? 1 : 0] = static_cast<unsigned char>(v);
    p[big ? 0 : 1] = static_cast<unsigned char>(v >> 8);
}

void put64(unsigned char* p, double d, bool big)
{
    std::uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    for (int i = 0; i < 8; ++i)
        p[big ? 7 - i : i] = static_cast<unsigned char>(v >> (8 * i));
}

// Marks the file failed with the system's cause of its first failure.
void fail(LEN_FILE* f, int cause)
{
    if (!f->failed)
        f->cause = cause;
    f->failed = true;
}

bool writeAll(LEN_FILE* f, const void* data, std::size_t size)
{
    errno = 0;
    if (size > 0 && std::fwrite(data, 1, size, f->fp) != size)
        fail(f, errno);
    return !f->failed;
}

bool writeHeader(LEN_FILE* f, std::uint32_t tagOffset, std::uint32_t tagCount)
{
    const bool big = (f->flags & LEN_FLAG_BIGENDIAN) != 0;
    unsigned char h[kHeaderSize] = {};
    std::memcpy(h, "WLEN", 4);
    put16(h + 4, 1, big);
    put16(h + 6, kHeaderSize, big);
    put32(h + 8, static_cast<std::uint32_t>(f->flags), big);
    put32(h + 12, static_cast<std::uint32_t>(f->type), big);
    put32(h + 16, static_cast<std::uint32_t>(f->compression), big);
    put32(h + 20, static_cast<std::uint32_t>(f->width), big);
    put32(h + 24, static_cast<std::uint32_t>(f->height), big);
    put64(h + 28, f->widthMm, big);
    put64(h + 36, f->heightMm, big);
    put32(h + 44, static_cast<std::uint32_t>(f->nextRow), big);
    put32(h + 48, tagOffset, big);
    put32(h + 52, tagCount, big);
    put32(h + 56, static_cast<std::uint32_t>((f->width + 7) / 8), big);
    return writeAll(f, h, sizeof h);
}

bool putLength(LEN_FILE* f, std::size_t n)
{
    unsigned char b[4];
    put32(b, static_cast<std::uint32_t>(n), (f->flags & LEN_FLAG_BIGENDIAN) != 0);
    return writeAll(f, b, 4);
}

unsigned char reverseByte(unsigned char b)
{
    b = static_cast<unsigned char>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<unsigned char>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<unsigned char>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// The row's bytes as stored: mirrored and inverted as flagged, the bits past the width cleared.
void prepareRow(LEN_FILE* f, const std::uint32_t* words)
{
    const std::size_t n = f->row.size();
    for (std::size_t i = 0; i < n; ++i)
        f->row[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
    const int tail = f->width % 8;
    if (tail != 0)
        f->row[n - 1] &= static_cast<unsigned char>((1u << tail) - 1);
    if ((f->flags & LEN_FLAG_MIRROR) != 0) {
        // Reverse the bytes and their bits, then shift the row back to pixel 0.
        for (std::size_t i = 0; i < n / 2; ++i) {
            const unsigned char a = reverseByte(f->row[i]);
            f->row[i] = reverseByte(f->row[n - 1 - i]);
            f->row[n - 1 - i] = a;
        }
        if (n % 2 == 1)
            f->row[n / 2] = reverseByte(f->row[n / 2]);
        if (tail != 0) {
            const int shift = 8 - tail;
            for (std::size_t i = 0; i < n; ++i) {
                const unsigned next = i + 1 < n ? f->row[i + 1] : 0u;
                f->row[i] = static_cast<unsigned char>((f->row[i] >> shift) | (next << (8 - shift)));
            }
        }
    }
    if ((f->flags & LEN_FLAG_REVERSE) != 0) {
        for (auto& b : f->row)
            b = static_cast<unsigned char>(~b);
        if (tail != 0)
            f->row[n - 1] &= static_cast<unsigned char>((1u << tail) - 1);
    }
}

// Makes the writer of a file that open gives (a stream, or null): null when the arguments are
// invalid or the file cannot be opened or its header written.
template <typename Open>
LEN_FILE* openStream(Open open, int type, int compression, int flags, int height, int width, double widthMm,
                     double heightMm)
{
    if (width <= 0 || height <= 0 || (type != LEN_TYPE_CONTONE && type != LEN_TYPE_LINEWORK) ||
        (compression != LEN_COMPRESS_NONE && compression != LEN_COMPRESS_ZIP && compression != LEN_COMPRESS_MASK) ||
        !std::isfinite(widthMm) || !std::isfinite(heightMm))
        return nullptr;
    auto* f = new (std::nothrow) LEN_FILE;
    if (f == nullptr)
        return nullptr;
    f->type = type;
    f->compression = compression;
    f->flags = flags;
    f->width = width;
    f->height = height;
    f->widthMm = widthMm;
    f->heightMm = heightMm;
    try {
        f->row.resize(static_cast<std::size_t>((width + 7) / 8));
        f->packed.resize(compressBound(static_cast<uLong>(f->row.size())));
    } catch (...) {
        delete f;
        return nullptr;
    }
    f->fp = open();
    if (f->fp == nullptr || !writeHeader(f, 0, 0)) {
        if (f->fp != nullptr)
            std::fclose(f->fp);
        delete f;
        return nullptr;
    }
    return f;
}

} // namespace

extern "C" {

LEN_FILE* len_fopenw(const char* path, int type, int compression, int flags, int height, int width, double widthMm,
                     double heightMm)
{
    if (path == nullptr || *path == '\0')
        return nullptr;
    return openStream([path] { return std::fopen(path, "wb"); }, type, compression, flags, height, width, widthMm,
                      heightMm);
}

LEN_FILE* len_fdopenw(int fd, int type, int compression, int flags, int height, int width, double widthMm,
                      double heightMm)
{
    if (fd < 0)
        return nullptr;
    // The descriptor is the file's from the start: closed on every failure too (by fclose once a
    // stream holds it).
    bool streamed = false;
    LEN_FILE* f = openStream(
        [fd, &streamed] {
            std::FILE* fp = ::fdopen(fd, "wb");
            streamed = fp != nullptr;
            return fp;
        },
        type, compression, flags, height, width, widthMm, heightMm);
    if (f == nullptr && !streamed)
        ::close(fd);
    return f;
}

int len_putrow(LEN_FILE* f, int row, const std::uint32_t* words)
{
    if (f != nullptr && f->failed) {
        errno = f->cause;
        return -1;
    }
    if (f == nullptr || words == nullptr)
        return -1;
    if (row != f->nextRow || row >= f->height)
        return -2;
    prepareRow(f, words);
    const unsigned char* data = f->row.data();
    std::size_t size = f->row.size();
    if (f->compression == LEN_COMPRESS_ZIP) {
        uLongf packed = static_cast<uLongf>(f->packed.size());
        if (compress2(f->packed.data(), &packed, data, static_cast<uLong>(size), Z_DEFAULT_COMPRESSION) != Z_OK)
            return -3;
        data = f->packed.data();
        size = packed;
    } else if (f->compression == LEN_COMPRESS_MASK) {
        bool blank = true;
        for (std::size_t i = 0; i < size && blank; ++i)
            blank = data[i] == 0;
        if (blank)
            size = 0;
    }
    if (!putLength(f, size) || !writeAll(f, data, size)) {
        errno = f->cause;
        return -4;
    }
    ++f->nextRow;
    return 0;
}

int len_puttag(LEN_FILE* f, const char* name, int length, const void* data)
{
    if (f == nullptr || name == nullptr || *name == '\0' || length < 0 || (length > 0 && data == nullptr))
        return -1;
    try {
        f->tags.emplace_back(name, std::string(static_cast<const char*>(data), static_cast<std::size_t>(length)));
    } catch (...) {
        return -1;
    }
    return 0;
}

int len_fclose(LEN_FILE* f)
{
    if (f == nullptr)
        return -1;
    bool ok = !f->failed && f->nextRow == f->height;
    const long offset = std::ftell(f->fp);
    if (offset < 0)
        ok = false;
    for (const auto& tag : f->tags)
        if (!putLength(f, tag.first.size()) || !writeAll(f, tag.first.data(), tag.first.size()) ||
            !putLength(f, tag.second.size()) || !writeAll(f, tag.second.data(), tag.second.size()))
            ok = false;
    errno = 0;
    if (std::fseek(f->fp, 0, SEEK_SET) != 0) {
        fail(f, errno);
        ok = false;
    } else if (!writeHeader(f, f->tags.empty() || offset < 0 ? 0u : static_cast<std::uint32_t>(offset),
                            static_cast<std::uint32_t>(f->tags.size()))) {
        ok = false;
    }
    errno = 0;
    if (std::fclose(f->fp) != 0) {
        fail(f, errno);
        ok = false;
    }
    ok = ok && !f->failed;
    const int cause = f->cause;
    delete f;
    errno = ok ? 0 : cause;
    return ok ? 0 : -1;
}

} // extern "C"
