// Files made to hurt the reader: a few hundred bytes declaring huge lines are refused before
// any line buffer is made (peak memory measured in a child process), and corrupt LZW data is
// an error with the undecoded rest of the line cleared. Every file here is a fuzz seed.
#include <gtest/gtest.h>

#include "ExpandHarness.h"
#include "ReaderHarness.h"

#include <TestSupport/ChildProcess.h>

#include <sys/resource.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace RastovinTest;

// Codes of width 9, most significant bit first, padded with zero bits to a byte.
std::string lzwCodes(const std::vector<int>& codes)
{
    std::string out;
    uint32_t bits = 0;
    int held = 0;
    for (int code : codes) {
        bits = (bits << 9) | static_cast<uint32_t>(code);
        held += 9;
        while (held >= 8) {
            out.push_back(static_cast<char>((bits >> (held - 8)) & 0xFF));
            held -= 8;
        }
    }
    if (held > 0)
        out.push_back(static_cast<char>((bits << (8 - held)) & 0xFF));
    return out;
}

// An image of one strip of data at offset 8.
std::string image(uint32_t width, uint32_t lines, uint32_t bits, uint32_t compression, const std::string& data,
                  uint32_t photometric = 1)
{
    TiffBuilder b;
    b.data(data);
    b.longTag(256, width).longTag(257, lines).shortTag(258, bits).shortTag(259, compression);
    b.shortTag(262, photometric).longTag(273, TiffBuilder::dataOffset()).shortTag(277, 1);
    b.longTag(278, lines).longTag(279, static_cast<uint32_t>(data.size()));
    return b.build();
}

struct Crafted {
    const char* name; // also its name in the fuzz seeds
    std::string bytes;
    bool lineArt;
    bool refused = true; // false: the line is decoded (a CCITT line may rightly be tiny)
};

std::vector<Crafted> hugeLines()
{
    const std::string some(64, '\x55');
    return {
        {"huge_width_contone.tif", image(2147483647u, 2, 8, 1, some), false},
        {"huge_width_contone_lzw.tif", image(2147483647u, 2, 8, 5, lzwCodes({256, 1, 2, 3, 257})), false},
        {"huge_width_contone_packbits.tif", image(2147483647u, 2, 8, 32773, some), false},
        {"huge_width_lineart.tif", image(0x7ffffff0u, 2, 1, 1, some, 0), true},
        {"huge_width_lineart_packbits.tif", image(0x7ffffff0u, 2, 1, 32773, some, 0), true},
        {"huge_width_lineart_lzw.tif", image(0x7ffffff0u, 2, 1, 5, lzwCodes({256, 1, 2, 3, 257}), 0), true},
        {"huge_width_lineart_g4.tif", image(0x7ffffff0u, 2, 1, 4, some, 0), true, false},
    };
}

// Line 0 decodes (eight literal codes), line 1 holds a code far beyond the table.
std::string corruptLzw()
{
    return image(8, 2, 8, 5, lzwCodes({256, 10, 20, 30, 40, 50, 60, 70, 80, 11, 400, 12, 13, 257}), 0);
}

// Peak resident memory of this process in kilobytes.
long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Reads the first line of a crafted file in a child and reports its result and the growth of
// the peak memory.
struct FirstLine {
    int result = 0;
    long grownKb = 0;
    std::string errors;
};

FirstLine firstLineInChild(const Crafted& file)
{
    auto child = TestSupport::ChildProcess::fork([&](int fd) {
        putFile(file.name, file.bytes);
        const long before = peakKb();
        Session s(file.name);
        int result = -2;
        if (s.open()) {
            std::vector<int> transitions(1 << 16);
            std::vector<unsigned char> line(1 << 16);
            unsigned char* planes[1] = {line.data()};
            if (file.lineArt) {
                LPFileHeader header;
                result = TIFFRD_get_lphdr(s.reader, &header) != 0 ? -3 : TIFFRD_lw_line(s.reader, transitions.data());
            } else {
                CTFileHeader header;
                result = TIFFRD_get_cthdr(s.reader, &header) != 0 ? -3 : TIFFRD_ct_line_or_tile(s.reader, planes, 1);
            }
        }
        TestSupport::ChildProcess::report(fd, std::to_string(result));
        TestSupport::ChildProcess::report(fd, std::to_string(peakKb() - before));
        TestSupport::ChildProcess::report(fd, s.allErrors());
        return 0;
    });
    FirstLine out;
    std::string line;
    if (child.readLine(line, std::chrono::seconds(60)))
        out.result = std::stoi(line);
    if (child.readLine(line))
        out.grownKb = std::stol(line);
    if (child.readLine(line))
        out.errors = line;
    child.wait();
    return out;
}

TEST(RastovinHostileInput, HugeLinesAreRefusedBeforeTheirBuffersAreMade)
{
    for (const Crafted& file : hugeLines()) {
        SCOPED_TRACE(file.name);
        EXPECT_LT(file.bytes.size(), 300u);
        const FirstLine first = firstLineInChild(file);
        if (file.refused) {
            EXPECT_EQ(first.result, -1) << first.errors;
            EXPECT_NE(first.errors.find("larger than the image data of the file"), std::string::npos) << first.errors;
        } else {
            EXPECT_GE(first.result, 0) << first.errors;
        }
        // A line of that width would take gigabytes; the refusal takes next to nothing.
        EXPECT_LT(first.grownKb, 32 * 1024);
    }
}

TEST(RastovinHostileInput, CorruptLzwIsAnErrorAndClearsTheLine)
{
    putFile("corrupt_lzw.tif", corruptLzw());
    Session s("corrupt_lzw.tif");
    ASSERT_TRUE(s.open()) << s.allErrors();
    std::string line(8, '\xEE');
    unsigned char* planes[1] = {reinterpret_cast<unsigned char*>(line.data())};
    ASSERT_EQ(TIFFRD_ct_line_or_tile(s.reader, planes, 1), 0) << s.allErrors();
    EXPECT_EQ(line, std::string("\x0A\x14\x1E\x28\x32\x3C\x46\x50", 8));
    EXPECT_EQ(TIFFRD_ct_line_or_tile(s.reader, planes, 1), -1);
    EXPECT_NE(s.allErrors().find("Corrupt LZW data: code 400"), std::string::npos) << s.allErrors();
    EXPECT_EQ(TIFFRD_ct_line_or_tile(s.reader, planes, 1), -1) << "the reader goes on after the error";

    // The expansion library itself: a line holds what was decoded, then zeros, for contone
    // and line art alike.
    ExpandFeed contone(5, 8, 1, 0);
    contone.reset(lzwCodes({256, 10, 20, 400, 12}));
    std::vector<unsigned char> bytes(8, 0xEE);
    EXPECT_EQ(contone.ctLine(bytes), -1);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{10, 20, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(contone.errors.size(), 1u);
    EXPECT_EQ(contone.end(), -1);
    ExpandFeed lineArt(5, 64, 1, 138);
    lineArt.reset(lzwCodes({256, 0xFF, 270}));
    int result = 0;
    lineArt.lpLine(result);
    EXPECT_EQ(result, -1);
}

// The crafted files are seeds of the reader's fuzzers, byte for byte.
TEST(RastovinHostileInput, CraftedFilesAreFuzzSeeds)
{
    std::vector<Crafted> files = hugeLines();
    files.push_back({"corrupt_lzw.tif", corruptLzw(), false});
    for (const Crafted& file : files) {
        const std::string folder = file.lineArt ? "lineart" : "reader";
        const auto path = std::filesystem::path(HALVORN_SOURCE_DIR) / "Rastovin/fuzz/corpus" / folder / file.name;
        if (std::getenv("RASTOVIN_WRITE_SEEDS"))
            writeBytes(path, file.bytes);
        EXPECT_EQ(readBytes(path), file.bytes) << path;
    }
}

}  // namespace
