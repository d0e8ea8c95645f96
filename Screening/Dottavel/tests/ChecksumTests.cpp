// CRC-32 against zlib and Boost, RC4 against the published test vectors (RFC 6229).
#include <Dottavel/Crc32.h>
#include <Dottavel/Rc4.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <boost/crc.hpp>
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

std::vector<unsigned char> randomBytes(std::mt19937& random, size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

unsigned long zlibCrc(const std::vector<unsigned char>& bytes)
{
    return crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()));
}

} // namespace

TEST(DottavelCrc32, CheckValueAndRunningValue)
{
    const CCrc32 crc;
    EXPECT_EQ(crc.Compute("123456789", 9), 0xCBF43926u);
    unsigned running = 0xFFFFFFFFu;
    crc.Update(&running, "1234", 4);
    crc.Update(&running, "56789", 5);
    EXPECT_EQ(~running, 0xCBF43926u);
    EXPECT_EQ(crc.Compute("", 0), 0u);
    EXPECT_EQ(CCrc32::Reflect(0x1u, 8), 0x80u);
    EXPECT_EQ(CCrc32::Reflect(0x04C11DB7u, 32), 0xEDB88320u);
    EXPECT_EQ(CCrc32::Reflect(0xF0u | 0x300u, 8), 0x0Fu); // bits above the count are dropped
}

TEST(DottavelCrc32, EqualToZlibAndBoostOnRandomDataAndFiles)
{
    std::mt19937 random(20240917);
    const CCrc32 crc;
    TestSupport::TempDir dir;
    for (size_t size : {1u, 2u, 255u, 1023u, 1024u, 1025u, 4096u, 10000u, 65537u}) {
        SCOPED_TRACE(size);
        const std::vector<unsigned char> bytes = randomBytes(random, size);
        boost::crc_32_type reference;
        reference.process_bytes(bytes.data(), bytes.size());
        EXPECT_EQ(crc.Compute(bytes.data(), static_cast<int>(size)), reference.checksum());
        EXPECT_EQ(crc.Compute(bytes.data(), static_cast<int>(size)), zlibCrc(bytes));
        const std::filesystem::path file = dir / ("data" + std::to_string(size) + ".bin");
        TestSupport::writeFile(file, std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(crc.ComputeFile(file.string().c_str()), zlibCrc(bytes));
    }
    TestSupport::writeFile(dir / "empty.bin", "");
    EXPECT_EQ(crc.ComputeFile((dir / "empty.bin").string().c_str()), 0u);
    EXPECT_EQ(crc.ComputeFile((dir / "absent.bin").string().c_str()), 0xFFFFFFFFu);
    EXPECT_EQ(crc.ComputeFile(nullptr), 0xFFFFFFFFu);
}

TEST(DottavelRc4, PublishedKeyStreams)
{
    const struct {
        std::vector<unsigned char> key;
        size_t offset;
        std::vector<unsigned char> stream;
    } cases[] = {
        {{1, 2, 3, 4, 5}, 0, {0xb2, 0x39, 0x63, 0x05, 0xf0, 0x3d, 0xc0, 0x27, 0xcc, 0xc3, 0x52, 0x4a, 0x0a, 0x11, 0x18, 0xa8}},
        {{1, 2, 3, 4, 5}, 16, {0x69, 0x82, 0x94, 0x4f, 0x18, 0xfc, 0x82, 0xd5, 0x89, 0xc4, 0x03, 0xa4, 0x7a, 0x0d, 0x09, 0x19}},
        {{1, 2, 3, 4, 5}, 1024, {0x30, 0xab, 0xbc, 0xc7, 0xc2, 0x0b, 0x01, 0x60, 0x9f, 0x23, 0xee, 0x2d, 0x5f, 0x6b, 0xb7, 0xdf}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 0, {0x97, 0xab, 0x8a, 0x1b, 0xf0, 0xaf, 0xb9, 0x61, 0x32, 0xf2, 0xf6, 0x72, 0x58, 0xda, 0x15, 0xa8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        CRc4 rc4;
        rc4.SetKey(c.key.data(), static_cast<int>(c.key.size()));
        for (size_t i = 0; i < c.offset; ++i)
            rc4.NextByte();
        std::vector<unsigned char> data(c.stream.size(), 0);
        rc4.Crypt(data.data(), static_cast<int>(data.size()));
        EXPECT_EQ(data, c.stream);
    }
    // Enciphering twice with the same key gives the plain text back.
    std::mt19937 random(7);
    const std::vector<unsigned char> plain = randomBytes(random, 3000);
    std::vector<unsigned char> data = plain;
    const unsigned char key[] = "screen database";
    CRc4 one;
    one.SetKey(key, sizeof key - 1);
    one.Crypt(data.data(), static_cast<int>(data.size()));
    EXPECT_NE(data, plain);
    CRc4 two;
    two.SetKey(key, sizeof key - 1);
    two.Crypt(data.data(), static_cast<int>(data.size()));
    EXPECT_EQ(data, plain);
}
