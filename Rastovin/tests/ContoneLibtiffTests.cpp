// Contone lines against libtiff: files made by raw2tiff and tiffcp in every layout, byte
// order, strip size and compression the reader takes, line by line through the sample table.
#include "ReaderHarness.h"

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <random>

using namespace RastovinTest;

namespace {

constexpr int kWidth = 37;
constexpr int kHeight = 23;

struct Colour {
    const char* photometric;
    int samples;
    bool inverse;  // the sample table is 255 - v
};

const Colour kColours[] = {
    {"miniswhite", 1, false},
    {"minisblack", 1, true},
    {"rgb", 3, true},
    {"cmyk", 4, false},
};

const char* const kCompressions[] = {"none", "packbits", "lzw", "lzw:2"};

std::string rawImage(int samples, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(static_cast<size_t>(kWidth * kHeight * samples), '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        // Runs of equal bytes beside noise, so that PackBits and LZW both see repeats.
        bytes[i] = static_cast<char>((i / 5) % 3 == 0 ? 0x40 : random() & 0xFF);
    return bytes;
}

class ContoneLibtiff : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveTiffTools())
            GTEST_SKIP() << "libtiff-tools not installed";
    }

    // The base file of a colour, made once per test.
    std::string base(const Colour& colour)
    {
        const std::string raw = (dir / (std::string(colour.photometric) + ".raw")).string();
        const std::string tif = (dir / (std::string(colour.photometric) + ".tif")).string();
        writeBytes(raw, rawImage(colour.samples, static_cast<unsigned>(colour.samples * 7 + colour.inverse)));
        EXPECT_TRUE(run("raw2tiff -w " + std::to_string(kWidth) + " -l " + std::to_string(kHeight) + " -b "
                        + std::to_string(colour.samples) + " -d byte -c none -p " + colour.photometric + " " + raw
                        + " " + tif));
        return tif;
    }

    std::string variant(const std::string& from, const std::string& options, const std::string& name)
    {
        const std::string to = (dir / name).string();
        EXPECT_TRUE(run("tiffcp -f msb2lsb " + options + " " + from + " " + to)) << options;
        return to;
    }

    TestSupport::TempDir dir;
};

// Expected channel c of a line: libtiff's samples through the sample table.
uint8_t expected(const Colour& colour, uint8_t v)
{
    return colour.inverse ? static_cast<uint8_t>(255 - v) : v;
}

void checkFile(const std::string& path, const Colour& colour, bool separateFile)
{
    const int n = colour.samples;
    std::vector<std::vector<std::vector<uint8_t>>> planes;
    if (separateFile) {
        for (int s = 0; s < n; ++s)
            planes.push_back(libtiffRows(path, s));
    } else {
        planes.push_back(libtiffRows(path, 0));
    }
    ASSERT_EQ(planes[0].size(), static_cast<size_t>(kHeight));
    auto libtiffSample = [&](int y, int x, int c) -> uint8_t {
        return separateFile ? planes[static_cast<size_t>(c)][static_cast<size_t>(y)][static_cast<size_t>(x)]
                            : planes[0][static_cast<size_t>(y)][static_cast<size_t>(x * n + c)];
    };

    // Interleaved output: one buffer, step = channels.
    {
        Session session(path);
        ASSERT_NE(session.open(), nullptr) << session.allErrors();
        EXPECT_EQ(session.params.imageType, TIFFRD_TYPE_CONTONE);
        CTFileHeader header;
        ASSERT_EQ(TIFFRD_get_cthdr(session.reader, &header), 0) << session.allErrors();
        std::vector<uint8_t> line(static_cast<size_t>(kWidth * n));
        std::vector<unsigned char*> out;
        for (int c = 0; c < n; ++c)
            out.push_back(line.data() + c);
        for (int y = 0; y < kHeight; ++y) {
            ASSERT_EQ(TIFFRD_ct_line_or_tile(session.reader, out.data(), n), 0) << "line " << y << session.allErrors();
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < n; ++c)
                    ASSERT_EQ(line[static_cast<size_t>(x * n + c)], expected(colour, libtiffSample(y, x, c)))
                        << "line " << y << " pixel " << x << " channel " << c;
        }
        EXPECT_EQ(TIFFRD_ct_line_or_tile(session.reader, out.data(), n), -1);
        EXPECT_EQ(session.end(), 0) << session.allErrors();
    }
    // Separate output: one buffer per channel, step 1.
    {
        Session session(path);
        ASSERT_NE(session.open(), nullptr);
        std::vector<std::vector<uint8_t>> buffers(static_cast<size_t>(n), std::vector<uint8_t>(kWidth));
        std::vector<unsigned char*> out;
        for (auto& b : buffers)
            out.push_back(b.data());
        for (int y = 0; y < kHeight; ++y) {
            ASSERT_EQ(TIFFRD_ct_line_or_tile(session.reader, out.data(), 1), 0) << session.allErrors();
            for (int c = 0; c < n; ++c)
                for (int x = 0; x < kWidth; ++x)
                    ASSERT_EQ(buffers[static_cast<size_t>(c)][static_cast<size_t>(x)],
                              expected(colour, libtiffSample(y, x, c)));
        }
        EXPECT_EQ(session.end(), 0);
    }
}

}  // namespace

// One colour per test, so that the colours run side by side.
class ContoneLibtiffColour : public ContoneLibtiff, public ::testing::WithParamInterface<int> {};

TEST_P(ContoneLibtiffColour, EveryLayoutByteOrderStripSizeAndCompressionMatchesLibtiff)
{
    const Colour& colour = kColours[GetParam()];
    struct Case {
        std::string options, path;
        bool separate;
    };
    std::vector<Case> cases;
    std::string groups[4] = {"true", "true", "true", "true"};
    const std::string from = base(colour);
    for (const char* compression : kCompressions)
        for (const char* planar : {"contig", "separate"})
            for (const char* order : {"-B", "-L"})
                for (int rows : {kHeight, 7}) {
                    const bool separate = std::string(planar) == "separate" && colour.samples > 1;
                    if (separate && std::string(compression) != "none")
                        continue;  // refused, see below
                    const std::string options = std::string("-c ") + compression + " -p " + planar + " " + order
                                                + " -r " + std::to_string(rows);
                    const std::string path = (dir / ("case" + std::to_string(cases.size()) + ".tif")).string();
                    groups[cases.size() % 4] += " && tiffcp -f msb2lsb " + options + " " + from + " " + path;
                    cases.push_back({options, path, separate});
                }
    // Four shells for all files: the tools start much faster than a shell each. Every file
    // is checked below, so a failed conversion shows there.
    run("(" + groups[0] + ") & (" + groups[1] + ") & (" + groups[2] + ") & (" + groups[3] + ") & wait");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(colour.photometric) + " " + c.options);
        checkFile(c.path, colour, c.separate);
    }
    EXPECT_EQ(cases.size(), static_cast<size_t>(colour.samples > 1 ? (4 + 1) * 2 * 2 : 4 * 2 * 2 * 2));
}

INSTANTIATE_TEST_SUITE_P(Colours, ContoneLibtiffColour, ::testing::Range(0, 4));

TEST_F(ContoneLibtiff, FillOrderTwoReversesUncompressedSamplesAsCompressedOnes)
{
    // raw2tiff writes FillOrder 2 and stores its samples bit-reversed.
    for (const Colour& colour : {kColours[1], kColours[3]}) {
        SCOPED_TRACE(colour.photometric);
        const std::string from = base(colour);
        checkFile(from, colour, false);
        checkFile(variant(from, "-c lzw -f lsb2msb", std::string(colour.photometric) + "_lsb.tif"), colour, false);
    }
}

TEST_F(ContoneLibtiff, RefusedLayoutsAndCompressionsNameTheReason)
{
    const std::string rgb = base(kColours[2]);
    const struct {
        const char* options;
        const char* text;
    } cases[] = {
        {"-c lzw -p separate", "LZW compression not supported on plane interleaved CT"},
        {"-c lzw:2 -p separate", "LZW compression not supported on plane interleaved CT"},
        {"-c packbits -p separate", "Packbits compression not supported on plane interleaved CT"},
        {"-c zip", "This compression not supported on CT"},
        {"-t -w 16 -l 16", "Conversion of tiled image to CT is not supported yet"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string path = variant(rgb, c.options, "refused" + std::to_string(i++) + ".tif");
        Session session(path);
        ASSERT_NE(session.open(), nullptr) << session.allErrors();
        std::vector<uint8_t> line(kWidth * 3);
        unsigned char* out[3] = {line.data(), line.data() + 1, line.data() + 2};
        EXPECT_EQ(TIFFRD_ct_line_or_tile(session.reader, out, 3), -1);
        ASSERT_FALSE(session.errors.empty());
        EXPECT_EQ(session.errors.front(), std::string("tiffread: ") + c.text);
        // The reader in error refuses every later call.
        EXPECT_EQ(TIFFRD_ct_line_or_tile(session.reader, out, 3), -1);
        EXPECT_EQ(session.errors.back(), "tiffread: Unable to proceed");
        EXPECT_EQ(session.end(), -1);
        EXPECT_EQ(session.errors.back(), "tiffread: Tiff read stopped with errors");
    }
}
