// CSB tile files: frozen headers and files, the header checks, the pixel order of the data block
// and round trips of classic tiles, enlarged, QOR and with perimeter modes.
#include "CsbSupport.h"
#include "TileSupport.h"

#include <Dottavel/CsbHeader.h>
#include <Dottavel/Lattice.h>
#include <Dottavel/Ssb.h>

#include <Cadrillo/Cadrillo.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// A tile whose effect flag the tests can set.
class EffectTile : public Ssb {
public:
    void SetEffect(int on) { tile_property = on; }
};

// The (3, 4, 1, 2) tile with thresholds spread over maxlevel and one pixel above it.
void smallTile(EffectTile& tile, int maxlevel)
{
    ASSERT_EQ(tile.Init(3, 4, 1, 2, maxlevel, 1), 0);
    const int step = maxlevel / 25 > 0 ? maxlevel / 25 : 1;
    int n = 0;
    CsbSupport::FillWith(tile, [&](int, int) { return (n++ * 7 % 25) * step; });
    tile.Pixel(3, 0)->thr = maxlevel + 40; // never printed: stored as maxlevel + 1
}

std::string path(const TestSupport::TempDir& dir, const char* name)
{
    return (dir / name).string();
}

std::vector<unsigned char> encoded(const csbheader& h)
{
    std::vector<unsigned char> bytes(CSB_HEADER_SIZE);
    csbheader_encode(&h, bytes.data());
    return bytes;
}

bool fillClassic(Ssb& tile, int A, int B, int M, int N, int maxlevel)
{
    return tile.Init(A, B, M, N, 0, 1) == 0 && tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, maxlevel) == 0;
}

// A named pipe, a device or a folder in place of a tile file of any format is refused at once
// (a shared screen folder is written by other programs): the load fails, nothing is allocated.
TEST(DottavelCsbHeader, TilesThatAreNotRegularFilesAreRefusedAtOnce)
{
    TestSupport::TempDir dir;
    const std::filesystem::path pipe = dir / "pipe.csb";
    ASSERT_TRUE(TestSupport::makeNamedPipe(pipe));
    ASSERT_TRUE(TestSupport::makeNamedPipe(dir / "pipe.ssb"));
    std::filesystem::create_symlink("/dev/zero", dir / "zero.csb");
    std::filesystem::create_directory(dir / "folder.ssb");
    for (const char* name : {"pipe.csb", "pipe.ssb", "PIPE", "zero.csb", "folder.ssb"}) {
        SCOPED_TRACE(name);
        const std::string file = path(dir, name);
        int header = 0, load = 0;
        int status = Ssb::kStatusAllocated;
        std::string errors;
        EXPECT_TRUE(TestSupport::returnsWithin(std::string(name) == "pipe.ssb" ? dir / "pipe.ssb" : pipe, [&] {
            Ssb tile;
            csbheader h;
            header = tile.LoadCsbHeader(file.c_str(), h);
            Ssb loader;
            load = loader.LoadFile(file.c_str(), 0, 1);
            status = loader.getStatus();
            errors = tile.GetErrorBuffer() + loader.GetErrorBuffer();
        })) << "a tile reader waits";
        EXPECT_EQ(header, 128);
        EXPECT_NE(load, 0);
        EXPECT_LT(status, Ssb::kStatusAllocated);
        EXPECT_NE(errors.find("Could not open"), std::string::npos) << errors;
    }
}

// Each tile reader's refusal keeps its text, and a further line names the path and what stands
// there: every format × a pipe, a device, a dangling link, a loop of links and a folder.
TEST(DottavelCsbHeader, TileRefusalsNameThePathAndWhatItIs)
{
    TestSupport::TempDir dir;
    for (const char* extension : {".csb", ".ssb", ".isb", ".psc", ".til"}) {
        for (const TestSupport::NotARegularFile& kind : TestSupport::notRegularFiles()) {
            const std::string file = path(dir, (std::string(kind.name) + extension).c_str());
            SCOPED_TRACE(file);
            ASSERT_TRUE(kind.make(file));
            std::string errors;
            int rc = 0;
            EXPECT_TRUE(TestSupport::returnsWithin(file, [&] {
                Ssb tile;
                rc = tile.LoadScreenDataHeader(file.c_str());
                errors = tile.GetErrorBuffer();
            })) << "a tile reader waits";
            EXPECT_NE(rc, 0);
            const std::size_t opened = errors.find("Could not open " + file + "\n");
            ASSERT_NE(opened, std::string::npos) << errors;
            EXPECT_NE(errors.find(file + kind.kind + "\n", opened), std::string::npos) << errors;
        }
    }
}

} // namespace

// Every field of the (3, 4, 1, 2) headers, worked by hand: gcd 1, width 25, bandShift
// n*A - m*B = 7 for -1*3 + 1*4 = 1, closingShift 25 - (6 * 7 mod 25) = 8, angle atan2(3, 4) = 36.87.
TEST(DottavelCsbHeader, FieldsAndFrozenFilesOfASmallTile)
{
    TestSupport::TempDir dir;
    struct Case {
        int maxlevel;
        int effect;
        int periMode;
        uint32_t flags;
        int dataLength;
        const char* golden; // frozen whole file, or null
    };
    const Case cases[] = {
        {254, 0, 1, 1, 25, "t3412_ml254_peri.csb"}, {255, 0, 0, 3, 50, "t3412_ml255.csb"},
        {65535, 0, 0, 5, 100, "t3412_ml65535.csb"}, {254, 1, 0, 9, 25, nullptr},
        {255, 1, 0, 11, 50, nullptr},               {65535, 1, 0, 13, 100, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxlevel * 10 + c.effect);
        EffectTile tile;
        smallTile(tile, c.maxlevel);
        tile.SetEffect(c.effect);
        const std::string file = path(dir, "small.csb");
        ASSERT_EQ(tile.OutCsb(file.c_str(), "small", -1, c.periMode), 0) << tile.GetErrorBuffer();
        const std::vector<unsigned char> bytes = CsbSupport::ReadBytes(file);
        ASSERT_GE(bytes.size(), 256u);
        csbheader h;
        csbheader_decode(bytes.data(), &h);
        EXPECT_EQ(h.tileKind, 0x3150);
        EXPECT_EQ(h.version, 19);
        EXPECT_EQ(h.flags, c.flags);
        const int32_t expected[] = {3, 4, 2, 1, 1, 25, c.maxlevel, 5, c.periMode ? 3 : 0, 4472, 3, 0, 4, 0, 0, 4,
                                    7, 4, 0, 1, 0, 1, 7, 8, 0, 37, 1, c.dataLength, 256,
                                    c.periMode ? 20 * c.maxlevel : 0, c.periMode ? 256 + c.dataLength : 0, 9999};
        for (size_t k = 0; k < sizeof expected / sizeof expected[0]; ++k)
            EXPECT_EQ(static_cast<int32_t>(CsbSupport::Le32(bytes, 8 + 4 * k)), expected[k]) << "offset " << 8 + 4 * k;
        for (size_t k = 136; k < 192; ++k)
            EXPECT_EQ(bytes[k], 0) << k;
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 192), "dottavel outcsb small");
        EXPECT_EQ(bytes.size(), 256u + c.dataLength + (c.periMode ? 20u * c.maxlevel : 0u));
        if (c.golden != nullptr) {
            EXPECT_EQ(bytes, CsbSupport::Golden(c.golden, bytes));
        }
    }
}

TEST(DottavelCsbHeader, DegenerateAndClosingShiftCases)
{
    // A = B = 0: rectangle, shifts and angle 0 (frozen header).
    Ssb empty;
    empty.setABMN(0, 0, 1, 2);
    csbheader h;
    int bytes = 0, samples = -1;
    ASSERT_EQ(empty.MakeCsbHeader(&h, &bytes, &samples, "empty", 0, 254, 0, 9999), 0);
    EXPECT_EQ(h.height, 0);
    EXPECT_EQ(h.width, 0);
    EXPECT_EQ(h.bandShift, 0);
    EXPECT_EQ(h.closingShift, 0);
    EXPECT_EQ(h.angle, 0);
    EXPECT_EQ(h.dataLength, 0);
    EXPECT_EQ(samples, 0);
    EXPECT_EQ(encoded(h), CsbSupport::Golden("ab00_header.bin", encoded(h)));

    // closingShift is the width, not 0, when ((A + B)/g - 1) * bandShift is a multiple of it:
    // A = 0 (axis tile) and A = B (45 degrees) both give that.
    for (auto [A, B] : {std::pair<int, int>{0, 8}, {5, 5}, {6, 9}}) {
        int height = 0, width = 0, shift = 0, closing = 0;
        ssb2csb_parameters(A, B, &height, &width, &shift, &closing);
        if ((static_cast<int64_t>((A + B) / height) - 1) * shift % width == 0) {
            EXPECT_EQ(closing, width) << A << "," << B;
        }
    }
    Ssb axis;
    axis.setABMN(0, 8, 0, 2);
    ASSERT_EQ(axis.MakeCsbHeader(&h, nullptr, nullptr, "", 0, 255, 0, 0), 0);
    EXPECT_EQ(h.closingShift, h.width);
    EXPECT_EQ(h.width, 8);

    // M = N = 0 has no dots per tile: refused. A null header too.
    Ssb nodots;
    nodots.setABMN(3, 4, 0, 0);
    EXPECT_EQ(nodots.MakeCsbHeader(&h, nullptr, nullptr, "", 0, 255, 0, 0), -1);
    EXPECT_EQ(axis.MakeCsbHeader(nullptr, nullptr, nullptr, "", 0, 255, 0, 0), -1);
    EXPECT_NE(axis.GetErrorBuffer(true).find("Header NULL"), std::string::npos);

    // The name is cut to 63 characters and always ends with a NUL.
    const std::string longName(100, 'n');
    ASSERT_EQ(axis.MakeCsbHeader(&h, nullptr, nullptr, longName.c_str(), 0, 255, 0, 0), 0);
    EXPECT_EQ(std::string(h.tileName), std::string(63, 'n'));
    const std::vector<unsigned char> b = encoded(h);
    EXPECT_EQ(b[192 + 62], 'n');
    EXPECT_EQ(b[255], 0);
}

// The data walk: with a distinct threshold per tile pixel, sample (r, c) is pixel (r, c) wrapped
// into the tile plus 1, and every tile pixel is stored once.
TEST(DottavelCsbData, EveryStoredPositionHoldsItsWrappedPixelOnce)
{
    for (auto [A, B] : {std::pair<int, int>{3, 4}, {0, 7}, {1, 1}, {5, 5}, {2, 9}, {9, 2}, {6, 10}, {12, 5}}) {
        SCOPED_TRACE(std::to_string(A) + "," + std::to_string(B));
        Ssb tile;
        ASSERT_EQ(tile.Init(A, B, 1, 1, 65535, 1), 0);
        int n = 0;
        CsbSupport::FillWith(tile, [&](int, int) { return n++; });
        csbheader h;
        int bytes = 0, samples = 0;
        ASSERT_EQ(tile.MakeCsbHeader(&h, &bytes, &samples, "walk", 0, -1, 0, 0), 0);
        ASSERT_EQ(bytes, 4);
        std::vector<unsigned char> data(static_cast<size_t>(bytes * samples));
        ASSERT_EQ(tile.MakeCsbData(data.data(), &h, static_cast<int>(data.size())), 0) << tile.GetErrorBuffer();
        std::set<uint32_t> seen;
        for (int r = 0; r < h.height; ++r)
            for (int c = 0; c < h.width; ++c) {
                int v = r, hh = c;
                tile.Normalise(v, hh);
                const uint32_t s = CsbSupport::Le32(data, 4 * (static_cast<size_t>(r) * h.width + c));
                EXPECT_EQ(s, static_cast<uint32_t>(tile.Pixel(v, hh)->thr + 1)) << r << "," << c;
                seen.insert(s);
            }
        EXPECT_EQ(static_cast<int>(seen.size()), A * A + B * B);
        if (A == 3 && B == 4) {
            EXPECT_EQ(data, CsbSupport::Golden("walk_3_4.bin", data));
        }
    }
}

TEST(DottavelCsbData, WriterErrorsAnswerAsListed)
{
    Ssb tile;
    ASSERT_EQ(tile.Init(3, 4, 1, 2, 254, 1), 0);
    csbheader h;
    ASSERT_EQ(tile.MakeCsbHeader(&h, nullptr, nullptr, "e", 0, -1, 0, 0), 0);
    std::vector<unsigned char> data(25);
    struct Case {
        bool nullHeader, nullData;
        uint16_t kind;
        int size;
        const char* text;
    };
    const Case cases[] = {
        {true, false, 0x3150, 25, "Invalid csb header"},
        {false, true, 0x3150, 25, "Invalid csb data pointer"},
        {false, false, 0x7301, 25, "MultiThreshold not supported (wrong base class)"},
        {false, false, 0x3150, 26, "CSB Data Buffer size mismatch: Allocated:26, required:25"},
    };
    for (const Case& c : cases) {
        csbheader copy = h;
        copy.tileKind = c.kind;
        EXPECT_EQ(tile.MakeCsbData(c.nullData ? nullptr : data.data(), c.nullHeader ? nullptr : &copy, c.size), -1);
        EXPECT_NE(tile.GetErrorBuffer(true).find(c.text), std::string::npos) << c.text;
        tile.ClearErrors();
    }
}

TEST(DottavelCsbHeader, HeaderChecksAsATable)
{
    TestSupport::TempDir dir;
    Ssb good;
    ASSERT_TRUE(fillClassic(good, 3, 4, 1, 2, 254));
    const std::string file = path(dir, "good.csb");
    ASSERT_EQ(good.OutCsb(file.c_str(), "g", -1, 0), 0);
    const std::vector<unsigned char> original = CsbSupport::ReadBytes(file);

    struct Case {
        const char* name;
        std::function<void(csbheader&)> edit;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"version 20", [](csbheader& h) { h.version = 20; }, 111,
         "Incompatible Screen Tile Version (CSB): Detected:20, Required:19"},
        {"kind", [](csbheader& h) { h.tileKind = 0x3151; }, 111, "This is not a csb file"},
        {"huge A and B", [](csbheader& h) { h.A = h.B = 40000; }, 108, "Inconsistant CSB file"},
        {"A^2 + B^2 just above 2^31", [](csbheader& h) { h.A = 46341; h.B = 1; }, 108, "Inconsistant CSB file"},
        {"negative A", [](csbheader& h) { h.A = -3; }, 108, "Inconsistant CSB file"},
        {"B = 0", [](csbheader& h) { h.A = 5; h.B = 0; }, 108, "Inconsistant CSB file"},
        {"M = N = 0", [](csbheader& h) { h.M = h.N = 0; }, 108, "Inconsistant CSB file"},
        {"maxlevel 0", [](csbheader& h) { h.maxlevel = 0; }, 108, "Inconsistant CSB file"},
        {"maxlevel 2^31 - 1", [](csbheader& h) { h.maxlevel = 2147483647; }, 108, "Inconsistant CSB file"},
        {"maxlevel 2^30", [](csbheader& h) { h.maxlevel = Ssb::kMaxMaxlevel + 1; }, 108, "Inconsistant CSB file"},
        {"thresholds per pixel 0", [](csbheader& h) { h.thresholdsPerPixel = 0; }, 108, "Inconsistant CSB file"},
        {"huge thresholds per pixel", [](csbheader& h) { h.A = 0; h.B = 46340; h.flags = 5; h.thresholdsPerPixel = 1 << 30; },
         108, "Inconsistant CSB file"},
        {"data length", [](csbheader& h) { h.dataLength = 24; }, 108, "Inconsistant CSB file"},
        {"2-byte flags", [](csbheader& h) { h.flags |= 2; }, 108, "Inconsistant CSB file"},
        {"data beyond the file", [](csbheader& h) { h.A = 4; h.B = 5; h.dataLength = 41; }, 108,
         "Inconsistant CSB file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        csbheader h;
        csbheader_decode(original.data(), &h);
        c.edit(h);
        std::vector<unsigned char> bytes = original;
        csbheader_encode(&h, bytes.data());
        const std::string bad = path(dir, "bad.csb");
        CsbSupport::WriteBytes(bad, bytes);
        Ssb tile;
        csbheader read;
        EXPECT_EQ(tile.LoadCsbHeader(bad.c_str(), read), c.code);
        EXPECT_NE(tile.GetErrorBuffer().find(c.text), std::string::npos) << tile.GetErrorBuffer();
        Ssb loader;
        EXPECT_EQ(loader.LoadCsb(bad.c_str(), read, 0, 1, nullptr), c.code);
        EXPECT_EQ(loader.getStatus(), Ssb::kStatusConstructed);
    }
    for (int version = 0; version <= 19; ++version) {
        csbheader h;
        csbheader_decode(original.data(), &h);
        h.version = static_cast<uint16_t>(version);
        Ssb tile;
        EXPECT_EQ(tile.LoadCsbHeader(nullptr, h), 0) << version;
    }
    Ssb missing;
    csbheader h;
    const std::string absent = path(dir, "absent.csb");
    EXPECT_EQ(missing.LoadCsbHeader(absent.c_str(), h), 128);
    EXPECT_NE(missing.GetErrorBuffer().find("Could not open " + absent), std::string::npos);
    // A file shorter than a header.
    CsbSupport::WriteBytes(path(dir, "short.csb"), std::vector<unsigned char>(100, 0));
    EXPECT_EQ(missing.LoadCsbHeader(path(dir, "short.csb").c_str(), h), 108);
}

// LoadFile's maxlevel and factor arguments for every writable format: a maxlevel above the
// largest a tile counts is refused before the file is read, the largest one is taken; a factor
// below 1 is refused naming the format and the factor.
TEST(DottavelCsbHeader, LoadFileArgumentsAsATable)
{
    TestSupport::TempDir dir;
    Ssb good;
    ASSERT_TRUE(fillClassic(good, 3, 4, 1, 2, 254));
    for (const char* format : {"CSB", "SSB", "PSC"}) {
        SCOPED_TRACE(format);
        std::string extension = std::string(".") + format;
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string file = path(dir, ("args" + extension).c_str());
        ASSERT_EQ(good.OutFile(file.c_str(), "a", -1, 0), 0) << good.GetErrorBuffer();
        for (const int maxlevel : {2147483647, Ssb::kMaxMaxlevel + 1}) {
            Ssb tile;
            EXPECT_NE(tile.LoadFile(file.c_str(), maxlevel, 1), 0) << maxlevel;
            EXPECT_LT(tile.getStatus(), Ssb::kStatusAllocated);
            EXPECT_NE(tile.GetErrorBuffer().find("maxlevel " + std::to_string(maxlevel) + " above 1073741823"),
                      std::string::npos)
                << tile.GetErrorBuffer();
        }
        Ssb largest;
        ASSERT_EQ(largest.LoadFile(file.c_str(), Ssb::kMaxMaxlevel, 1), 0) << largest.GetErrorBuffer();
        EXPECT_EQ(largest.getMaxlevel(), Ssb::kMaxMaxlevel);
        for (const int factor : {0, -3}) {
            Ssb tile;
            EXPECT_EQ(tile.LoadFile(file.c_str(), 0, factor), 108);
            const std::string expected = std::string(format) + " tile: invalid factor " + std::to_string(factor);
            EXPECT_NE(tile.GetErrorBuffer().find(expected), std::string::npos) << tile.GetErrorBuffer();
        }
        Ssb huge;
        EXPECT_EQ(huge.LoadFile(file.c_str(), 0, 100000), 108);
        EXPECT_NE(huge.GetErrorBuffer().find(std::string(format) + " tile: factor 100000 makes A=300000, B=400000"),
                  std::string::npos)
            << huge.GetErrorBuffer();
    }
}

TEST(DottavelCsbHeader, CExportAnswersZeroMinusOneMinusTwo)
{
    TestSupport::TempDir dir;
    Ssb good;
    ASSERT_TRUE(fillClassic(good, 3, 4, 1, 2, 255));
    const std::string file = path(dir, "x.csb");
    ASSERT_EQ(good.OutCsb(file.c_str(), "x", -1, 0), 0);
    csbheader h;
    EXPECT_EQ(load_csbheader_from_dottavel(file.c_str(), &h, nullptr), 0);
    EXPECT_EQ(h.A, 3);
    EXPECT_EQ(h.maxlevel, 255);
    EXPECT_EQ(load_csbheader_from_dottavel(file.c_str(), nullptr, nullptr), -1);
    EXPECT_EQ(load_csbheader_from_dottavel(path(dir, "none.csb").c_str(), &h, nullptr), -2);
    // The open file is handed back behind the header.
    fdbtyp* handle = nullptr;
    ASSERT_EQ(load_csbheader_from_dottavel(file.c_str(), &h, &handle), 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(fgetp(handle), 256);
    fdbfree(handle);
}

TEST(DottavelCsbRoundTrip, ClassicTilesKeepTheirChecksum)
{
    TestSupport::TempDir dir;
    for (int maxlevel : {254, 255, 4095, 65535}) {
        SCOPED_TRACE(maxlevel);
        Ssb tile;
        ASSERT_TRUE(fillClassic(tile, 5, 12, 1, 2, maxlevel));
        const std::string file = path(dir, "rt.csb");
        ASSERT_EQ(tile.OutCsb(file.c_str(), "rt", -1, 0), 0) << tile.GetErrorBuffer();
        Ssb back;
        csbheader h;
        ASSERT_EQ(back.LoadCsb(file.c_str(), h, 0, 1, nullptr), 0) << back.GetErrorBuffer();
        EXPECT_EQ(back.getStatus(), Ssb::kStatusFilled);
        EXPECT_EQ(back.getMaxlevel(), maxlevel);
        EXPECT_EQ(TileSupport::TileChecksum(back), TileSupport::TileChecksum(tile));
        // From memory: the same header and data block.
        const std::vector<unsigned char> bytes = CsbSupport::ReadBytes(file);
        csbheader mem;
        csbheader_decode(bytes.data(), &mem);
        std::vector<unsigned char> block(bytes.begin() + 256, bytes.end());
        Ssb fromMemory;
        ASSERT_EQ(fromMemory.LoadCsb(nullptr, mem, 0, 1, block.data()), 0) << fromMemory.GetErrorBuffer();
        EXPECT_EQ(TileSupport::TileChecksum(fromMemory), TileSupport::TileChecksum(tile));
        // The stored rectangle is worked out from A and B again, whatever the header says.
        csbheader lying = mem;
        lying.height = 1000;
        lying.width = 3;
        Ssb fromLying;
        ASSERT_EQ(fromLying.LoadCsb(nullptr, lying, 0, 1, block.data()), 0) << fromLying.GetErrorBuffer();
        EXPECT_EQ(TileSupport::TileChecksum(fromLying), TileSupport::TileChecksum(tile));
        EXPECT_EQ(lying.height, mem.height);
        // Reloading a loaded tile replaces it.
        ASSERT_EQ(fromMemory.LoadCsb(file.c_str(), h, 0, 1, nullptr), 0) << fromMemory.GetErrorBuffer();
        EXPECT_EQ(TileSupport::TileChecksum(fromMemory), TileSupport::TileChecksum(tile));
    }
}

TEST(DottavelCsbRoundTrip, FactorTwoPlacesFourCopies)
{
    TestSupport::TempDir dir;
    Ssb tile;
    ASSERT_TRUE(fillClassic(tile, 3, 4, 1, 2, 254));
    const std::string file = path(dir, "f.csb");
    ASSERT_EQ(tile.OutCsb(file.c_str(), "f", -1, 0), 0);
    Ssb big;
    csbheader h;
    ASSERT_EQ(big.LoadCsb(file.c_str(), h, 0, 2, nullptr), 0) << big.GetErrorBuffer();
    EXPECT_EQ(big.getA(), 6);
    EXPECT_EQ(big.getB(), 8);
    EXPECT_EQ(big.getM(), 2);
    EXPECT_EQ(big.getN(), 4);
    // Every threshold four times as often, and the big tile repeats with the small one's period.
    std::map<int, int> small, large;
    for (int v = 0; v < 7; ++v)
        for (int c = 0; c < 7; ++c)
            if (tile.Pixel(v, c)->thr != -3)
                ++small[tile.Pixel(v, c)->thr];
    for (int v = 0; v < 14; ++v)
        for (int c = 0; c < 14; ++c) {
            const int t = big.Pixel(v, c)->thr;
            if (t == -3)
                continue;
            ++large[t];
            int pv = v + 4, ph = c + 3; // the small tile's period (B, A)
            big.Normalise(pv, ph);
            EXPECT_EQ(big.Pixel(pv, ph)->thr, t);
            int qv = v - 3, qh = c + 4; // and (-A, B)
            big.Normalise(qv, qh);
            EXPECT_EQ(big.Pixel(qv, qh)->thr, t);
        }
    for (auto& [t, n] : small)
        EXPECT_EQ(large[t], 4 * n) << t;
    // The factor must keep A and B within 32 bits.
    Ssb huge;
    EXPECT_EQ(huge.LoadCsb(file.c_str(), h, 0, 1 << 30, nullptr), 108);
    EXPECT_EQ(huge.LoadCsb(file.c_str(), h, 0, 0, nullptr), 108);
}

TEST(DottavelCsbRoundTrip, QorLoadAndPerimeterModes)
{
    TestSupport::TempDir dir;
    Ssb tile;
    ASSERT_TRUE(fillClassic(tile, 3, 4, 1, 2, 254));
    const std::string file = path(dir, "q.csb");
    ASSERT_EQ(tile.OutCsb(file.c_str(), "q", -1, 99), 0);
    const std::vector<unsigned char> zeros = CsbSupport::ReadBytes(file);
    ASSERT_EQ(zeros.size(), 256u + 25u + 20u * 254u);
    for (size_t k = 256 + 25; k < zeros.size(); ++k)
        ASSERT_EQ(zeros[k], 0) << k;
    EXPECT_EQ(CsbSupport::Le32(zeros, 40), 3u);
    EXPECT_EQ(CsbSupport::Le32(zeros, 124), 20u * 254u);
    EXPECT_EQ(CsbSupport::Le32(zeros, 128), 256u + 25u);

    ASSERT_EQ(tile.OutCsb(file.c_str(), "q", -1, 100), 0);
    const std::vector<unsigned char> none = CsbSupport::ReadBytes(file);
    EXPECT_EQ(none.size(), 256u + 25u);
    EXPECT_EQ(CsbSupport::Le32(none, 40), 3u);
    EXPECT_EQ(CsbSupport::Le32(none, 124), 0u);
    EXPECT_EQ(CsbSupport::Le32(none, 128), 0u);

    Ssb qor;
    csbheader h;
    ASSERT_EQ(qor.LoadCsbQOR(file.c_str(), h, 0, 1, nullptr), 0) << qor.GetErrorBuffer();
    EXPECT_EQ(qor.getA(), 0);
    EXPECT_EQ(qor.getB(), 8 * calcTileRepeatLength(3, 4));
    EXPECT_EQ(qor.getStatus(), Ssb::kStatusFilled);
    // Every stored threshold lands somewhere; the rest never prints.
    std::map<int, int> placed;
    for (int v = 0; v < qor.getB(); ++v)
        for (int c = 0; c < qor.getB(); ++c)
            ++placed[qor.Pixel(v, c)->thr];
    for (int v = 0; v < 7; ++v)
        for (int c = 0; c < 7; ++c)
            if (tile.Pixel(v, c)->thr >= 0) {
                EXPECT_GT(placed[tile.Pixel(v, c)->thr], 0);
            }
    // With the environment variable, LoadCsb is the QOR load.
    ::setenv("KOVATERM_FILLWITHQOR", "1", 1);
    Ssb viaEnv;
    EXPECT_EQ(viaEnv.LoadCsb(file.c_str(), h, 0, 3, nullptr), 0);
    ::unsetenv("KOVATERM_FILLWITHQOR");
    EXPECT_EQ(viaEnv.getB(), qor.getB());
}

TEST(DottavelCsbRoundTrip, LoadedTileAsSixteenBitTiffReadByLibtiffTools)
{
    TestSupport::TempDir dir;
    Ssb tile;
    ASSERT_TRUE(fillClassic(tile, 5, 12, 1, 2, 4095));
    const std::string file = path(dir, "t.csb");
    ASSERT_EQ(tile.OutCsb(file.c_str(), "t", -1, 0), 0);
    Ssb back;
    csbheader h;
    ASSERT_EQ(back.LoadCsb(file.c_str(), h, 0, 1, nullptr), 0);
    const std::string tiff = path(dir, "t.tif");
    ASSERT_TRUE(TileSupport::WriteTiff16(back, tiff));
    const std::string info = TestSupport::commandOutput("tiffinfo '" + tiff + "' 2>&1");
    EXPECT_NE(info.find("Image Width: 17 Image Length: 17"), std::string::npos) << info;
    EXPECT_NE(info.find("Bits/Sample: 16"), std::string::npos) << info;
    std::map<unsigned, int> expected;
    for (unsigned v : TileSupport::ThresholdArray(back))
        ++expected[v];
    std::string wanted;
    for (auto it = expected.begin(); it != expected.end(); ++it)
        wanted += std::to_string(it->first) + " " + std::to_string(it->second) + "\n";
    const std::string hist = TestSupport::commandOutput("tifftopnm -byrow '" + tiff + "' 2>/dev/null | pgmhist -machine");
    // Row by row keeps the 16 bits (the default path goes through 8-bit RGBA). pgmhist lists
    // every value from 0 to maxval; keep the ones that occur.
    std::string got;
    size_t at = 0;
    while (at < hist.size()) {
        const size_t end = hist.find('\n', at);
        const std::string line = hist.substr(at, end - at);
        if (line.size() > 2 && line.substr(line.size() - 2) != " 0")
            got += line + "\n";
        at = end == std::string::npos ? hist.size() : end + 1;
    }
    EXPECT_EQ(got, wanted);
}
