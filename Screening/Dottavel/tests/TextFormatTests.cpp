// SSB, ASCII and C header tile files: frozen texts, the SSB reader's header forms, bounds and
// value rules, the C header compiled and checked, the extension dispatch.
#include "FormatSupport.h"

#include <Dottavel/Lattice.h>
#include <Dottavel/Ssb.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using FormatSupport::Golden;
using FormatSupport::Text;

std::string path(const TestSupport::TempDir& dir, const std::string& name)
{
    return (dir / name).string();
}

void writeText(const std::string& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// (3, 4, 1, 2) and (0, 6, 0, 1) tiles of maxlevel 255 with spread thresholds, one above maxlevel.
void rotated(Ssb& tile)
{
    FormatSupport::Make(tile, 3, 4, 1, 2, 255, [](int k) { return k * 37 % 256 == 255 ? 300 : k * 37 % 255; });
}

void axis(Ssb& tile)
{
    FormatSupport::Make(tile, 0, 6, 0, 1, 255, [](int k) { return k * 7; });
}

struct Writer {
    const char* name;
    void (*make)(Ssb&);
    int (*write)(Ssb&, const char*);
};

const Writer kWriters[] = {
    {"rotated.ssb", rotated, [](Ssb& t, const char* n) { return t.OutSsb(n, -1); }},
    {"axis.ssb", axis, [](Ssb& t, const char* n) { return t.OutSsb(n, -1); }},
    {"rotated.asc", rotated, [](Ssb& t, const char* n) { return t.OutAscii(n, -1); }},
    {"rotated_1000.asc", rotated, [](Ssb& t, const char* n) { return t.OutAscii(n, 1000); }},
    {"rotated.h", rotated, [](Ssb& t, const char* n) { return t.OutCHeader(n, -1); }},
    {"axis_256.h", axis, [](Ssb& t, const char* n) { return t.OutCHeader(n, 256); }},
    {"axis_65536.h", axis, [](Ssb& t, const char* n) { return t.OutCHeader(n, 65536); }},
    {"axis.dsf", axis, [](Ssb& t, const char* n) { return t.OutDsf(n); }},
};

} // namespace

// Every writer against its frozen file, once in the C locale and once under a German one.
TEST(DottavelTextFormats, WritersMatchFrozenFilesInEveryLocale)
{
    TestSupport::TempDir dir;
    for (int german = 0; german < 2; ++german) {
        FormatSupport::GermanLocale* locale = german ? new FormatSupport::GermanLocale : nullptr;
        for (const Writer& w : kWriters) {
            SCOPED_TRACE(std::string(w.name) + (german ? " de_DE" : ""));
            Ssb tile;
            w.make(tile);
            const std::string file = path(dir, w.name);
            ASSERT_EQ(w.write(tile, file.c_str()), 0) << tile.GetErrorBuffer();
            const auto got = CsbSupport::ReadBytes(file);
            EXPECT_EQ(Text(got), Text(Golden(w.name, got)));
        }
        delete locale;
    }
}

// The SSB header forms as written: a three-field tail (count, M, N) only when M is not 0, data
// lines ended past 60 characters, the ";" line; both read back unchanged.
TEST(DottavelTextFormats, SsbHeaderFormsLinesAndRoundTrip)
{
    TestSupport::TempDir dir;
    Ssb rot, ax;
    rotated(rot);
    axis(ax);
    const std::string a = path(dir, "a.ssb"), b = path(dir, "b.ssb");
    ASSERT_EQ(rot.OutSsb(a.c_str(), -1), 0);
    ASSERT_EQ(ax.OutSsb(b.c_str(), -1), 0);
    std::ifstream inA(a), inB(b);
    std::string line;
    std::getline(inA, line);
    EXPECT_EQ(line, "7,4,255,25,3,0,2,1,2"); // sqrt(5) + 0.5 truncated = 2
    std::getline(inB, line);
    EXPECT_EQ(line, "6,6,255,6,0,0,1");
    std::getline(inA, line);
    EXPECT_EQ(line, ";");
    int values = 0;
    while (std::getline(inA, line)) {
        // Each full line passed 60 characters with its last value, and not before.
        const size_t lastSpace = line.rfind(' ');
        if (inA.peek() != EOF) {
            EXPECT_GT(line.size(), 60u);
            EXPECT_LE(lastSpace, 60u);
        }
        for (char c : line)
            values += c == ' ';
        ++values;
    }
    EXPECT_EQ(values, 7 * 4);

    for (auto* pair : {&rot, &ax}) {
        const std::string& file = pair == &rot ? a : b;
        Ssb back;
        ASSERT_EQ(back.LoadSsb(file.c_str(), 0, 1), 0) << back.GetErrorBuffer();
        EXPECT_EQ(back.getStatus(), Ssb::kStatusFilled);
        EXPECT_EQ(back.getMaxlevel(), 255);
        EXPECT_EQ(back.getM(), pair->getM());
        EXPECT_EQ(back.getN(), pair->getN());
        const auto want = FormatSupport::Thresholds(*pair);
        const auto got = FormatSupport::Thresholds(back);
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k)
            EXPECT_EQ(got[k], want[k] > 255 ? -1 : want[k]) << k; // maxlevel + 1 reads as -1
    }
}

// Header fields, comments, value rules and the refused files, on hand-written SSB texts.
TEST(DottavelTextFormats, SsbReaderCases)
{
    TestSupport::TempDir dir;
    const std::string nineValues = "3,3,9,3,0,0,1\n;\n";
    const std::string longField = "3,3,9,3,0,0," + std::string(140, '1') + "\n;\n1\n";
    const std::string longLine = "3,3,9,3,0,0," + std::string(139, ' ') + "1\n;\n1\n";
    const std::string values9 = "1 2 3 4 5 6 7 8 9\n";
    const std::string cases[][2] = {
        {"7 fields: N alone, M = 0", nineValues + values9},
        {"9 fields: M and N", "3,3,9,3,0,0,1,0,1\n;\n" + values9},
        {"value maxlevel + 1 is -1", nineValues + "10 2 3 4 5 6 7 8 9\n"},
        {"comment lines skipped", "3,3,9,3,0,0,1\n;\n; 9 9 9\n" + values9},
        {"6 fields refused", "3,3,9,3,0,0\n;\n" + values9},
        {"too few values refused", nineValues + "1 2 3 4 5 6 7 8\n"},
        {"field over 131 characters", longField},
        {"header line over 151 characters", longLine},
        {"maxlevel 0 refused", "3,3,0,3,0,0,1\n;\n" + values9},
        {"M = N = 0 refused", "3,3,9,3,0,0,0\n;\n" + values9},
        {"token over 131 characters", nineValues + std::string(132, '1') + values9},
    };
    const int wantRc[] = {0, 0, 0, 0, 108, 108, 108, 108, 108, 108, 108};
    const int wantM[] = {0, 0, 0, 0};
    const int wantFirst[] = {0, 0, -1, 0};
    for (size_t k = 0; k < sizeof wantRc / sizeof wantRc[0]; ++k) {
        SCOPED_TRACE(cases[k][0]);
        const std::string file = path(dir, "case" + std::to_string(k) + ".ssb");
        writeText(file, cases[k][1]);
        Ssb tile;
        EXPECT_EQ(tile.LoadSsb(file.c_str(), 0, 1), wantRc[k]) << tile.GetErrorBuffer();
        if (wantRc[k] != 0) {
            EXPECT_NE(tile.getStatus(), Ssb::kStatusFilled);
            continue;
        }
        EXPECT_EQ(tile.getM(), wantM[k]);
        EXPECT_EQ(tile.getN(), 1);
        EXPECT_EQ(tile.getMaxlevel(), 9);
        EXPECT_EQ(tile.Pixel(0, 0)->thr, wantFirst[k]);
        EXPECT_EQ(tile.Pixel(2, 2)->thr, 8);
    }
    // Nine fields: the eighth is M, the ninth N; thresholds rescaled to a target maxlevel.
    const std::string file = path(dir, "mn.ssb");
    writeText(file, "7,4,255,25,3,0,2,1,2\n;\n" + [] {
        std::string s;
        for (int k = 1; k <= 28; ++k)
            s += std::to_string(k) + (k % 10 == 0 ? "\n" : " ");
        return s;
    }());
    Ssb tile;
    ASSERT_EQ(tile.LoadSsb(file.c_str(), 510, 1), 0) << tile.GetErrorBuffer();
    EXPECT_EQ(tile.getA(), 3);
    EXPECT_EQ(tile.getB(), 4);
    EXPECT_EQ(tile.getM(), 1);
    EXPECT_EQ(tile.getN(), 2);
    EXPECT_EQ(tile.getMaxlevel(), 510);
    EXPECT_EQ(FormatSupport::At(tile, 1, 1), (6 - 1) * 510 / 255); // value k = 5 at row 1, column 1
    // Enlarged: every value is placed factor^2 times.
    Ssb twice;
    ASSERT_EQ(twice.LoadSsb(file.c_str(), 0, 2), 0) << twice.GetErrorBuffer();
    EXPECT_EQ(twice.getA(), 6);
    EXPECT_EQ(twice.getB(), 8);
    int placed = 0;
    for (int t : FormatSupport::Thresholds(twice))
        placed += t >= 0;
    EXPECT_EQ(placed, 100);
}

// The C header compiles and its array equals the tile's stored rectangle, scaled and plus one.
TEST(DottavelTextFormats, CHeaderCompilesWithItsArray)
{
    TestSupport::TempDir dir;
    Ssb tile;
    rotated(tile);
    const std::string header = path(dir, "screen.h");
    ASSERT_EQ(tile.OutCHeader(header.c_str(), 1000), 0);
    const std::string program = path(dir, "main.cpp");
    writeText(program, "#include \"screen.h\"\n#include <cstdio>\nint main() {\n"
                       "  for (int r = 0; r < SCREEN_NO_CHAINS; ++r)\n"
                       "    for (int c = 0; c < SCREEN_CHAINLEN; ++c) std::printf(\"%d\\n\", (int)screendef[r][c]);\n"
                       "  static_assert(sizeof(screendef[0][0]) == sizeof(short), \"element type\");\n}\n");
    const std::string binary = path(dir, "screen");
    auto compile = TestSupport::ChildProcess::exec({"g++", "-std=c++17", "-Wall", "-Werror", "-o", binary, program});
    compile.readAll();
    const auto built = compile.wait(std::chrono::seconds(60));
    ASSERT_TRUE(built.exited && built.code == 0);
    auto run = TestSupport::ChildProcess::exec({binary});
    std::string line;
    int height = 0, width = 0;
    ssb2csb_parameters(3, 4, &height, &width, nullptr, nullptr);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            ASSERT_TRUE(run.readLine(line));
            const int t = FormatSupport::At(tile, r, c);
            EXPECT_EQ(std::stoi(line), t > 255 ? 1001 : t * 1000 / 255 + 1) << r << "," << c;
        }
    EXPECT_FALSE(run.readLine(line));
    EXPECT_TRUE(run.wait().exited);
}

// Loads and header reads by extension; unknown and missing extensions as the tables say.
TEST(DottavelTextFormats, DispatchByExtension)
{
    TestSupport::TempDir dir;
    Ssb source;
    axis(source);
    for (const char* name : {"plain.SSB", "plain.ssb", "plain"}) {
        SCOPED_TRACE(name);
        const std::string file = path(dir, name);
        ASSERT_EQ(source.OutSsb(file.c_str(), -1), 0);
        // OutSsb adds ".ssb" to a name without extension; the loader does the same.
        Ssb tile;
        EXPECT_EQ(tile.LoadFile(file.c_str(), 0, 1), 0) << tile.GetErrorBuffer();
        EXPECT_EQ(tile.getB(), 6);
        EXPECT_EQ(tile.LoadFile(file.c_str(), 0, 1), 115); // already allocated
        EXPECT_EQ(tile.LoadScreenDataHeader(file.c_str()), 115);
    }
    // Header reads: ".SSB" reads the SSB header; no extension and unknown ones go to TIL.
    const std::string ssb = path(dir, "plain.ssb");
    Ssb header;
    EXPECT_EQ(header.LoadScreenDataHeader(ssb.c_str()), 0);
    EXPECT_EQ(header.getB(), 6);
    EXPECT_EQ(header.getStatus() < Ssb::kStatusAllocated, true);
    for (const char* name : {"plain", "plain.xyz"}) {
        SCOPED_TRACE(name);
        const std::string file = path(dir, name);
        writeText(file, "3,3,9,3,0,0,1\n;\n");
        Ssb tile;
        tile.SetErrorMessageDetail(3); // errors name their operations
        EXPECT_NE(tile.LoadScreenDataHeader(file.c_str()), 0);
        EXPECT_NE(tile.GetErrorBuffer().find("ConvertTilHeaderToCSBHeader"), std::string::npos);
        EXPECT_EQ(tile.getSourceFormat(), 4);
    }
    const std::string unknown = path(dir, "plain.xyz");
    Ssb tile;
    tile.SetErrorMessageDetail(3);
    EXPECT_NE(tile.LoadFile(unknown.c_str(), 0, 1), 0);
    EXPECT_NE(tile.GetErrorBuffer().find("Ssb::LoadTil"), std::string::npos);

    // Writing by extension.
    Ssb out;
    axis(out);
    for (const char* name : {"w.csb", "w.psc", "w.other"}) {
        const std::string file = path(dir, name);
        EXPECT_EQ(out.OutFile(file.c_str(), "desc", -1, 0), 0) << name;
    }
    EXPECT_EQ(CsbSupport::Le32(CsbSupport::ReadBytes(path(dir, "w.csb")), 8), 0u);
    EXPECT_EQ(Text(CsbSupport::ReadBytes(path(dir, "w.psc"))).rfind("/FileType=\"ThresholdArrayData\"", 0), 0u);
    EXPECT_EQ(Text(CsbSupport::ReadBytes(path(dir, "w.other"))).rfind("6,6,255,6,0,0,1\n;\n", 0), 0u);
    // What OutFile wrote, LoadFile and LoadScreenDataHeader read back by the same extensions.
    struct Back {
        const char* name;
        int sourceFormat;
    };
    for (const Back& b : {Back{"w.csb", 0}, Back{"w.psc", 3}, Back{"w.other", 0}}) {
        SCOPED_TRACE(b.name);
        const std::string file = path(dir, b.name);
        const bool known = std::string(b.name) != "w.other"; // no extension of the header table: TIL
        Ssb headerOnly;
        if (known) {
            EXPECT_EQ(headerOnly.LoadScreenDataHeader(file.c_str()), 0) << headerOnly.GetErrorBuffer();
            EXPECT_EQ(headerOnly.getB(), 6);
            EXPECT_EQ(headerOnly.getSourceFormat(), b.sourceFormat);
        }
        Ssb loaded;
        EXPECT_EQ(loaded.LoadFile(file.c_str(), 0, 1), known ? 0 : 1000);
        if (known) {
            EXPECT_EQ(FormatSupport::Thresholds(loaded), FormatSupport::Thresholds(out));
        }
    }
    const std::string til = path(dir, "w.til");
    EXPECT_EQ(out.OutFile(til.c_str(), "desc", -1, 0), -1);
    EXPECT_NE(out.GetErrorBuffer(true).find("Export to .TIL file format currently not supported yet"),
              std::string::npos);

    struct PsCase {
        const char* name;
        int ps;
    };
    for (const PsCase& c : {PsCase{"a.psc", 1}, PsCase{"a.PSC", 1}, PsCase{"a.ssb", 0}, PsCase{"a", 0},
                            PsCase{"a.pscx", 0}, PsCase{"dir.psc/a.csb", 0}})
        EXPECT_EQ(Ssb::isPSScreen(c.name), c.ps) << c.name;
}
