// The preview data encoders: the worked examples, and random lines decoded back by Python and
// by Ghostscript's own filters.
#include <Plorvex/PreviewFilters.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace RasterOutput;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes toBytes(const DataRef& data) { return Bytes(data.begin(), data.end()); }
std::string toText(const DataRef& data) { return std::string(data.begin(), data.end()); }
DataRef over(const Bytes& bytes) { return DataRef(bytes.data(), bytes.data() + bytes.size()); }

Bytes repeated(std::size_t n, unsigned char b) { return Bytes(n, b); }

TEST(RunLength, Packets)
{
    Bytes noNeighbours(130);
    for (std::size_t i = 0; i < noNeighbours.size(); ++i)
        noNeighbours[i] = static_cast<unsigned char>(i);
    // 127 and 128 bytes, then 1 and the last 2.
    Bytes stretchExpected(noNeighbours.begin(), noNeighbours.begin() + 128);
    stretchExpected.insert(stretchExpected.begin(), 127);
    for (const unsigned char tail : {1, 128, 129})
        stretchExpected.push_back(tail);
    struct Case {
        Bytes input, expected;
    };
    const std::vector<Case> cases = {
        {repeated(300, 7), {129, 7, 129, 7, 213, 7}},
        {repeated(129, 9), {129, 9, 0, 9}},
        {{'A', 'A', 'B'}, {255, 'A', 0, 'B'}},
        {{5, 5, 5, 7}, {254, 5, 0, 7}},
        {{1, 2, 3, 3}, {1, 1, 2, 255, 3}},
        {{}, {}},
        {noNeighbours, stretchExpected},
    };
    RunLengthState state;
    for (const Case& c : cases)
        EXPECT_EQ(toBytes(EncodeRunLength(state, over(c.input))), c.expected) << c.input.size() << " bytes";
}

TEST(ASCIIHex, LowerCaseDigits)
{
    ASCIIHexState state;
    EXPECT_EQ(toText(EncodeASCIIHex(state, over({0xA0}))), "a0");
    EXPECT_EQ(toText(EncodeASCIIHex(state, over({0x00, 0x0F, 0xFF}))), "000fff");
}

TEST(ASCII85, Groups)
{
    char group[5];
    EXPECT_EQ(EncodeASCII85Group(0, group), group + 5);
    EXPECT_EQ(std::string(group, 5), "!!!!!");
    ASCII85State state;
    EXPECT_EQ(toText(EncodeASCII85(state, over({0, 0, 0, 0}))), "z");
    EXPECT_EQ(toText(EncodeASCII85(state, over({0xFF, 0xFF, 0xFF, 0xFF}))), "s8W-!");
    EXPECT_EQ(toText(EncodeASCII85Tail(state)), "~>");
    EXPECT_EQ(toText(EncodeASCII85(state, over({0x41}))), "");
    EXPECT_EQ(toText(EncodeASCII85Tail(state)), "5l~>");
}

TEST(ASCII85, IncompleteGroupsCarryOver)
{
    ASCII85State state;
    EXPECT_EQ(toText(EncodeASCII85(state, over({1, 2, 3}))), "");
    EXPECT_EQ(state.pendingCount, 3u);
    const std::string second = toText(EncodeASCII85(state, over({4, 5, 6})));
    EXPECT_EQ(second.size(), 5u);
    EXPECT_EQ(state.pendingCount, 2u);
    EXPECT_EQ(toText(EncodeASCII85(state, over({7, 8}))).size(), 5u);
    EXPECT_EQ(state.pendingCount, 0u);
    EXPECT_EQ(toText(EncodeASCII85Tail(state)), "~>");
}

TEST(FilterBuffers, ResizeReplacesTheArray)
{
    DataRefInstance buffer;
    ResizeBuffer(buffer, 10);
    EXPECT_EQ(buffer.size(), 10u);
    const unsigned char* before = buffer.begin();
    buffer.Assign(nullptr, nullptr);
    EXPECT_EQ(buffer.begin(), before);
    ResizeBuffer(buffer, 3);
    EXPECT_EQ(buffer.size(), 3u);
}

// A stream as the painter writes it: each line encoded by itself, text encodings starting
// every line on a new line, then the end-of-data marks.
struct Stream {
    std::string encoded;
    std::string raw;
};

Stream encodeLines(const std::vector<Bytes>& lines, const std::string& encoding, bool runLength)
{
    Stream stream;
    RunLengthState rle;
    ASCIIHexState hex;
    ASCII85State a85;
    const auto text = [&](const DataRef& data) {
        if (encoding == "hex")
            return toText(EncodeASCIIHex(hex, data));
        if (encoding == "a85")
            return toText(EncodeASCII85(a85, data));
        return toText(data);
    };
    for (const Bytes& line : lines) {
        stream.raw.append(line.begin(), line.end());
        DataRef data = over(line);
        if (runLength)
            data = EncodeRunLength(rle, data);
        if (encoding != "binary")
            stream.encoded += "\n";
        stream.encoded += text(data);
    }
    static const unsigned char endOfData = 128;
    const DataRef end = runLength ? DataRef(&endOfData, &endOfData + 1) : DataRef();
    if (!end.empty())
        stream.encoded += text(end);
    if (encoding == "hex")
        stream.encoded += ">";
    if (encoding == "a85")
        stream.encoded += toText(EncodeASCII85Tail(a85));
    return stream;
}

std::vector<Bytes> randomLines(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Bytes> lines;
    for (int i = 0; i < 80; ++i) {
        Bytes line(random() % 400);
        std::size_t p = 0;
        while (p < line.size()) {
            const std::size_t run = random() % 3 == 0 ? random() % 300 + 1 : 1;
            const unsigned char value = random() % 4 == 0 ? 0 : static_cast<unsigned char>(random());
            for (std::size_t k = 0; k < run && p < line.size(); ++k)
                line[p++] = value;
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(Filters, RandomLinesDecodeBackWithPythonAndGhostscript)
{
    TestSupport::TempDir dir;
    struct Run {
        std::string encoding;
        bool runLength;
        Stream stream;
    };
    std::vector<Run> runs;
    std::vector<std::string> python = {"/usr/bin/python3", std::string(HALVORN_TEST_SOURCE_DIR) + "/decode_stream.py"};
    std::string program;
    for (const std::string encoding : {"binary", "hex", "a85"}) {
        for (const bool runLength : {false, true}) {
            const unsigned seed = static_cast<unsigned>(runs.size()) + 1;
            runs.push_back({encoding, runLength, encodeLines(randomLines(seed), encoding, runLength)});
            const std::string base = (dir / std::to_string(seed)).string();
            TestSupport::writeFile(base + ".in", runs.back().stream.encoded);
            python.insert(python.end(), {encoding, runLength ? "rle" : "none", base + ".in", base + ".py"});
            // Ghostscript reads the stream through its own filters and copies the result out.
            std::string filters;
            if (encoding == "hex")
                filters += " /ASCIIHexDecode filter";
            if (encoding == "a85")
                filters += " /ASCII85Decode filter";
            if (runLength)
                filters += " /RunLengthDecode filter";
            program += "/in (" + base + ".in) (r) file" + filters + " def /out (" + base +
                       ".gs) (w) file def { in buf readstring exch out exch writestring not { exit } if } loop "
                       "out closefile ";
        }
    }
    const auto pythonExit = TestSupport::runProgram(python);
    ASSERT_TRUE(pythonExit.exited && pythonExit.code == 0);
    // The program goes in a file: with deep temporary folders it outgrows what "-c" takes.
    const std::string script = (dir / "decode.ps").string();
    TestSupport::writeFile(script, "/buf 4096 string def " + program + "quit\n");
    std::string gsOutput;
    const auto gs =
        TestSupport::runProgram({"gs", "-q", "-dNODISPLAY", "-dBATCH", "-dNOPAUSE", "-dNOSAFER", script}, &gsOutput);
    ASSERT_TRUE(gs.exited && gs.code == 0) << gsOutput;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string base = (dir / std::to_string(i + 1)).string();
        EXPECT_EQ(TestSupport::readFile(base + ".py"), runs[i].stream.raw) << runs[i].encoding << runs[i].runLength;
        EXPECT_EQ(TestSupport::readFile(base + ".gs"), runs[i].stream.raw) << runs[i].encoding << runs[i].runLength;
    }
}

} // namespace
