// A reader of LEN files as Wabbrel.h lays them out, for the tests: header, rows unpacked to
// pixels, tags. Every length is checked against the file.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace LenTest {

struct LenImage {
    std::uint32_t flags = 0, type = 0, compression = 0, width = 0, height = 0, rowsWritten = 0, bytesPerRow = 0;
    double widthMm = 0, heightMm = 0;
    std::vector<std::vector<std::uint8_t>> rows; // one byte per pixel, 0 or 1
    std::vector<std::uint32_t> storedLengths;
    std::vector<std::pair<std::string, std::string>> tags;
};

class Cursor {
public:
    Cursor(const std::string& data, bool big) : m_data(data), m_big(big) {}
    bool take(std::size_t n, const char*& p)
    {
        if (m_pos > m_data.size() || n > m_data.size() - m_pos)
            return false;
        p = m_data.data() + m_pos;
        m_pos += n;
        return true;
    }
    bool u32(std::uint32_t& v)
    {
        const char* p;
        if (!take(4, p))
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(p[m_big ? 3 - i : i])) << (8 * i);
        return true;
    }
    bool f64(double& d)
    {
        const char* p;
        if (!take(8, p))
            return false;
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[m_big ? 7 - i : i])) << (8 * i);
        std::memcpy(&d, &v, 8);
        return true;
    }
    void seek(std::size_t pos) { m_pos = pos; }
    std::size_t pos() const { return m_pos; }

private:
    const std::string& m_data;
    bool m_big;
    std::size_t m_pos = 0;
};

// Reads path into image; false (with the reason in error) on any fault.
inline bool ReadLen(const std::string& path, LenImage& image, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 64 || data.compare(0, 4, "WLEN") != 0)
        return error = "no LEN header", false;
    // The flags word tells the byte order; flag 64 is in its low byte either way round.
    const bool big = (static_cast<unsigned char>(data[11]) & 64) != 0;
    Cursor c(data, big);
    c.seek(8);
    std::uint32_t tagOffset = 0, tagCount = 0, zero = 0;
    if (!c.u32(image.flags) || !c.u32(image.type) || !c.u32(image.compression) || !c.u32(image.width) ||
        !c.u32(image.height) || !c.f64(image.widthMm) || !c.f64(image.heightMm) || !c.u32(image.rowsWritten) ||
        !c.u32(tagOffset) || !c.u32(tagCount) || !c.u32(image.bytesPerRow) || !c.u32(zero))
        return error = "short header", false;
    if (image.bytesPerRow != (image.width + 7) / 8 || image.rowsWritten > 1000000)
        return error = "bad row size", false;
    for (std::uint32_t r = 0; r < image.rowsWritten; ++r) {
        std::uint32_t n = 0;
        const char* p = nullptr;
        if (!c.u32(n) || !c.take(n, p))
            return error = "short row", false;
        image.storedLengths.push_back(n);
        std::string bytes;
        if (image.compression == 64) {
            bytes.resize(image.bytesPerRow);
            uLongf size = image.bytesPerRow;
            if (uncompress(reinterpret_cast<Bytef*>(&bytes[0]), &size, reinterpret_cast<const Bytef*>(p), n) != Z_OK ||
                size != image.bytesPerRow)
                return error = "bad zlib row", false;
        } else if (image.compression == 240 && n == 0) {
            bytes.assign(image.bytesPerRow, '\0');
        } else {
            if (n != image.bytesPerRow)
                return error = "bad raw row", false;
            bytes.assign(p, n);
        }
        std::vector<std::uint8_t> pixels(image.width);
        for (std::uint32_t x = 0; x < image.width; ++x)
            pixels[x] = (static_cast<unsigned char>(bytes[x / 8]) >> (x % 8)) & 1u;
        for (std::uint32_t x = image.width; x < image.bytesPerRow * 8; ++x)
            if ((static_cast<unsigned char>(bytes[x / 8]) >> (x % 8)) & 1u)
                return error = "bits set past the width", false;
        image.rows.push_back(std::move(pixels));
    }
    if (tagCount > 0 && tagOffset != c.pos())
        return error = "tag area not after the rows", false;
    for (std::uint32_t t = 0; t < tagCount; ++t) {
        std::uint32_t n = 0, m = 0;
        const char* name = nullptr;
        const char* value = nullptr;
        if (!c.u32(n) || !c.take(n, name) || !c.u32(m) || !c.take(m, value))
            return error = "short tag", false;
        image.tags.emplace_back(std::string(name, n), std::string(value, m));
    }
    if (c.pos() != data.size())
        return error = "trailing bytes", false;
    return true;
}

} // namespace LenTest
