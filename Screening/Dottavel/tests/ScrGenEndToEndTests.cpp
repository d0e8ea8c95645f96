// The generation exports end to end on the demo effect screens: frozen checksums of header and
// data for classic dots, a Velkor dot and a screen code per effect, on four threads at once and
// in the environment's locale; the same bytes as the class road for the same request.
#include <Dottavel/EffectGroup.h>
#include <Dottavel/Filter.h>
#include <Dottavel/MultithresholdSsb.h>
#include <Dottavel/ScrGen.h>
#include <Dottavel/ScreenGenDB_Priv.h>
#include <Dottavel/ScreensContainer.h>
#include <Dottavel/Ssb.h>
#include <Dottavel/Vindral.h>

#include <Cadrillo/Cadrillo.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "TileSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct EnvironmentLocale {
    EnvironmentLocale() : previous(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, ""); }
    ~EnvironmentLocale() { std::setlocale(LC_ALL, previous.c_str()); }
    std::string previous;
};

unsigned crcOf(const unsigned char* bytes, size_t size, unsigned start = 0)
{
    return static_cast<unsigned>(crc32(start, bytes, static_cast<uInt>(size)));
}

// CRC-32 of the encoded header followed by the data; 0 when the export failed.
unsigned resultCrc(const ScrGenResult& r)
{
    if (r.status != 0 || r.header == nullptr || r.data == nullptr)
        return static_cast<unsigned>(r.status);
    unsigned char image[CSB_HEADER_SIZE];
    csbheader_encode(r.header, image);
    return crcOf(r.data, static_cast<size_t>(r.header->dataLength), crcOf(image, sizeof image));
}

struct Request {
    const char* name;
    const char* dot;
    double angle;
    double ruling = 150;
    int maxSupercell = 512;
};

// At 2540 dpi; the slower screens at higher rulings or smaller tiles.
const Request kRequests[] = {
    {"classic_C_15", "C", 15},
    {"classic_E_45", "E", 45, 300, 128},
    {"classic_R_0", "R", 0},
    {"velkor_M_15", "M", 15, 150, 128},
    {"concentric_scrcon", "scrcon", 15},
    {"highlight_scrtav", "scrtav", 0, 300, 128},
    {"cellcenter_scrcc", "scrcc", 75},
    {"platecell_scrpc", "scrpc", 0},
    {"merged_scrring2", "scrring2", 15, 300, 128},
    {"catalogue_QVCON2", "QVCON2", 45},
    {"groove_scrgroove", "scrgroove", 15},
};

ScrGenResult generate(cdl_zone* zone, const char* dot, double angle, double ruling = 150, int maxSupercell = 512)
{
    return ScrGenSampled_XJDot2(zone, 2540, ruling, angle, 2, dot, 255, maxSupercell, 0, 0, 0, 0, 0);
}

// A copy of the demo effect screens as the screens folder, with its catalogue built from the
// list file; the catalogue record gets the screen code "QVCON2".
class ScrGenEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new TestSupport::TempDir();
        std::filesystem::copy(TestSupport::dataDir() / "screens" / "effects", folder->path(),
                              std::filesystem::copy_options::recursive);
        setenv("XJ_DATA_SCREENS", folder->path().c_str(), 1);
        Screening::SCRScreensContainer::initScreensContainer(folder->path().c_str());
        std::lock_guard<std::mutex> lock(GBL_ScreenGenDBMutex());
        CScreenGenDB& db = GBL_ScreenGenDB();
        int required = 0;
        const int rc = db.UpdateScreenDBFromSDBFile(kDBUpdateMode_AllowChange | kDBUpdateMode_AllowRemoval, false,
                                                    required, (folder->path() / "SCR_GENDB.sdb").c_str(),
                                                    folder->path().c_str(), "SCR_GENDB.dat");
        ASSERT_EQ(rc, 0) << db.GetErrorBuffer();
        for (auto& entry : db.Priv().records)
            if (std::strcmp(entry.second.basicDotCode, "C") == 0)
                std::strcpy(entry.second.screenCode, "QVCON2");
    }
    static void TearDownTestSuite()
    {
        unsetenv("XJ_DATA_SCREENS");
        Screening::SCRScreensContainer::initScreensContainer("");
        delete folder;
        folder = nullptr;
    }
    static TestSupport::TempDir* folder;
};

TestSupport::TempDir* ScrGenEndToEnd::folder = nullptr;

} // namespace

TEST_F(ScrGenEndToEnd, FrozenOnFourThreadsInAnyLocale)
{
    EnvironmentLocale locale;
    TileSupport::GoldenTable table(std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/ScrGenEndToEnd.txt");
    for (const Request& r : kRequests)
        table.Add(r.name, [r]() -> unsigned {
            cdl_zone* zone = cdl_zcreate(6, 1048576);
            const unsigned crc = resultCrc(generate(zone, r.dot, r.angle, r.ruling, r.maxSupercell));
            cdl_zdelete(zone);
            return crc;
        });
    const auto result = table.Run(4);
    for (const std::string& m : result.mismatches)
        ADD_FAILURE() << m;
}

TEST_F(ScrGenEndToEnd, EffectScreensDifferFromTheirClassicScreen)
{
    const Request codes[] = {{"", "scrcon", 15},        {"", "scrtav", 0, 300, 128}, {"", "scrring2", 15, 300, 128},
                             {"", "scrcc", 75},         {"", "scrpc", 0},            {"", "scrgroove", 15}};
    for (const Request& c : codes) {
        ScrGenResult plain = generate(nullptr, "C", c.angle, c.ruling, c.maxSupercell);
        ScrGenResult r = generate(nullptr, c.dot, c.angle, c.ruling, c.maxSupercell);
        ASSERT_EQ(r.status, 0) << c.dot;
        EXPECT_NE(resultCrc(r), resultCrc(plain)) << c.dot;
        for (ScrGenResult* x : {&plain, &r}) {
            ScrGenFreeBlock(x->header);
            ScrGenFreeBlock(x->data);
        }
    }
    // The customised screen takes its base's rings over its own highlight.
    ScrGenResult ring = generate(nullptr, "scrcon", 15, 300, 128);
    ScrGenResult merged = generate(nullptr, "scrring2", 15, 300, 128);
    EXPECT_NE(resultCrc(ring), resultCrc(merged));
    for (ScrGenResult* r : {&ring, &merged}) {
        ScrGenFreeBlock(r->header);
        ScrGenFreeBlock(r->data);
    }
}

TEST_F(ScrGenEndToEnd, TheClassRoadGivesTheSameBytes)
{
    // The sampled round dot, worked out here: a 300 x 300 matrix of the standard fill of a tile
    // A 0, B 300, M 0, N 1, centred.
    const int size = 300;
    Vindral dot;
    ASSERT_EQ(dot.Init(0, size, 0, 1, 0, 1), 0);
    ASSERT_EQ(dot.FillWithStandardHeight(0, nullptr, nullptr, 0, 0, -1), 0);
    std::vector<uint16_t> matrix(static_cast<size_t>(size) * size);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            const double t = dot.Pixel((r + size / 2) % size, (c + size / 2) % size)->thr;
            matrix[static_cast<size_t>(r) * size + c] =
                static_cast<uint16_t>(static_cast<long>(65535.0 - t * 65535.0 / dot.getMaxlevel() + 0.4999));
        }
    // Angle conversion 0: 15 degrees are generated at 105.
    Vindral tile;
    int swapSamples = 0, swapChain = 0, midAngle = 0;
    ASSERT_EQ(tile.FindScreenParameters(-105, 150, 2540, 2, 0, 0, 0, 512, 32767, &swapSamples, &swapChain, &midAngle),
              0);
    ASSERT_EQ(tile.FillWithMatrix(size, size, matrix.data(), nullptr, swapSamples, 0, 0), 0);
    if (tile.getMaxlevel() != 255) {
        ASSERT_EQ(tile.SetNewMaxlevel(255, 0), 0);
    }
    csbheader header{};
    int bytes = 0, samples = 0;
    ASSERT_EQ(tile.MakeCsbHeader(&header, &bytes, &samples, "dottavel outcsb", 0, 255, 98, 9999), 0);
    std::vector<unsigned char> data(static_cast<size_t>(header.dataLength));
    ASSERT_EQ(tile.MakeCsbData(data.data(), &header, header.dataLength), 0);

    ScrGenResult classic = generate(nullptr, "C", 15);
    ASSERT_EQ(classic.status, 0);
    EXPECT_EQ(std::memcmp(classic.header, &header, sizeof header), 0);
    EXPECT_EQ(std::vector<unsigned char>(classic.data, classic.data + classic.header->dataLength), data);
    EXPECT_EQ(classic.swapChainDirection, swapChain);

    // The effect group of the screen code on that classic tile.
    CEffectGroup group(nullptr);
    std::string base, name, basedOn;
    CFilter filter;
    ASSERT_EQ(group.LoadEffectParametersFromPath(folder->path().c_str(), "scrcon", base), 0);
    EXPECT_EQ(base, "C");
    Vindral effects;
    effects.setResolution(2540);
    csbheader custom{};
    unsigned char* customData = nullptr;
    ASSERT_EQ(effects.CustomizeClassicScreen_IncludeRotation(group, &header, data.data(), 150 * 4000.0 / 2540,
                                                             swapSamples, swapChain, &custom, &customData),
              0);
    ScrGenResult screen = generate(nullptr, "scrcon", 15);
    ASSERT_EQ(screen.status, 0);
    EXPECT_EQ(std::memcmp(screen.header, &custom, sizeof custom), 0);
    EXPECT_EQ(std::memcmp(screen.data, customData, static_cast<size_t>(custom.dataLength)), 0);
    std::free(customData);
    for (ScrGenResult* r : {&classic, &screen}) {
        ScrGenFreeBlock(r->header);
        ScrGenFreeBlock(r->data);
    }
}

TEST_F(ScrGenEndToEnd, FilteredRequestsAndRotations)
{
    // The catalogue key's target narrows nothing; a dot file's own filter refuses offset angles.
    std::filesystem::copy_file(folder->path() / "scrinfo_scrcon.dat", folder->path() / "scrinfo_scrflexo.dat");
    {
        std::FILE* f = std::fopen((folder->path() / "scrinfo_scrflexo.dat").c_str(), "a");
        ASSERT_NE(f, nullptr);
        std::fputs("[OutputFilter]\nFilter = on\nAllowOffsetAngles = 0\nAllowFlexoAngles = 1\n", f);
        std::fclose(f);
    }
    // Filters come from catalogue keys only: a dot file screen passes every request.
    ScrGenResult r = generate(nullptr, "scrflexo", 15);
    EXPECT_EQ(r.status, 0);
    ScrGenFreeBlock(r.header);
    ScrGenFreeBlock(r.data);

    // A catalogue screen whose key allows 100 to 120 lpi only.
    {
        std::lock_guard<std::mutex> lock(GBL_ScreenGenDBMutex());
        for (auto& entry : GBL_ScreenGenDB().Priv().keys)
            std::strcpy(entry.second.targetTemplate, "Demo_Benchmark | AM_BUMP_150LPI_6.0 | Image.ct | LPISTART_100_END_120");
    }
    EXPECT_EQ(generate(nullptr, "QVCON2", 45).status, SCRGEN_E_SCREEN_CODE);
    {
        std::lock_guard<std::mutex> lock(GBL_ScreenGenDBMutex());
        for (auto& entry : GBL_ScreenGenDB().Priv().keys)
            std::strcpy(entry.second.targetTemplate, "Demo_Benchmark | AM_BUMP_150LPI_6.0");
    }

    // Four quarter turns of an effect screen give it back.
    r = generate(nullptr, "scrcon", 15);
    ASSERT_EQ(r.status, 0);
    csbheader header = *r.header;
    std::vector<unsigned char> current(r.data, r.data + header.dataLength);
    const std::vector<unsigned char> original = current;
    for (int turn = 0; turn < 4; ++turn) {
        unsigned char* out = nullptr;
        const int size = SsbRotate(nullptr, &header, current.data(), &out);
        ASSERT_GT(size, 0);
        current.assign(out, out + size);
        ScrGenFreeBlock(out);
    }
    EXPECT_EQ(current, original);
    ScrGenFreeBlock(r.header);
    ScrGenFreeBlock(r.data);
}

// A request the search refuses (1 lpi at 2540 dpi: the closest tile misses it far) on the
// dot-name and screen-code paths: the search's own text, naming the request and the closest tile,
// is logged once, before the screen-code path's error line, which stays as it was; the status is
// the search's 125. The text is the one the search gives the same request made on a tile here.
TEST_F(ScrGenEndToEnd, SearchRefusalIsLoggedOnceBeforeTheErrorLine)
{
    const struct Row {
        const char* dot;
        int debugLevel;
        bool errorLine; // the screen-code path's line
    } rows[] = {{"C", 0, false}, {"C", 3, false}, {"scrcon", 0, true}, {"scrcon", 3, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.dot) + " at debug level " + std::to_string(row.debugLevel));
        // The export turns 15 degrees into 105 (angle conversion 0) and searches its negation, on a
        // tile of its debug level (which sets the form of the text).
        testing::internal::CaptureStdout();
        Ssb search(row.debugLevel);
        int ss = 0, sc = 0, mid = 0;
        EXPECT_EQ(search.FindScreenParameters(-105, 1, 2540, 2, 0, 0, 0, 512, 32767, &ss, &sc, &mid),
                  Ssb::kErrorScreenMissesRequest);
        testing::internal::GetCapturedStdout();
        std::string searchText = search.GetErrorBuffer();
        ASSERT_FALSE(searchText.empty());
        searchText.pop_back(); // its line end
        EXPECT_NE(searchText.find(
                      "Requested screen (angle -105.00 degrees, ruling 1.00 lpi at 2540 dpi) not found: "
                      "the closest tile A 1 B 511 M 0 N 1 gives angle 89.89 degrees and ruling 4.97 lpi"),
                  std::string::npos)
            << searchText;

        testing::internal::CaptureStdout();
        const ScrGenResult r =
            ScrGenSampled_XJDot2(nullptr, 2540, 1, 15, 2, row.dot, 255, 512, row.debugLevel, 0, 0, 0, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r.status, SCRGEN_E_SCREEN_NOT_FOUND);
        EXPECT_EQ(r.header, nullptr);
        EXPECT_EQ(r.data, nullptr);
        std::vector<std::string> lines;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        int searchLines = 0;
        size_t searchAt = lines.size();
        size_t errorAt = lines.size();
        int errorLines = 0;
        const std::regex errorLine(
            R"(ERROR 125: Error in ScrGenSampled_XJDot2\(\) \(File scrgensampled line [0-9]+ dd )"
            R"([A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}\))");
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == searchText) {
                ++searchLines;
                searchAt = i;
            }
            if (lines[i].rfind("ERROR 125:", 0) == 0) {
                ++errorLines;
                errorAt = i;
                EXPECT_TRUE(std::regex_match(lines[i], errorLine)) << lines[i];
            }
        }
        EXPECT_EQ(searchLines, 1) << out;
        EXPECT_EQ(errorLines, row.errorLine ? 1 : 0) << out;
        if (row.errorLine) {
            EXPECT_LT(searchAt, errorAt) << out;
        }
    }
}

TEST_F(ScrGenEndToEnd, TheGrooveScreenIsPerforatedAsItsRecordAsks)
{
    // scrgroove: the round dot C grown to the solid (stop original screen 1), holes of the
    // pattern's lightest tenth (solid pattern percentage 0.1) opening from 30 % on (start
    // percentage 0.3), protection distance 2, with transition.
    ScrGenResult r = generate(nullptr, "scrgroove", 15);
    ScrGenResult plain = generate(nullptr, "C", 15);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(r.header->tileKind, CSB_KIND_MULTI);
    CMultithresholdSsb tile;
    csbheader header = *r.header;
    ASSERT_EQ(tile.LoadCsb(nullptr, header, 0, 1, r.data), 0) << tile.GetErrorBuffer();
    Ssb original;
    csbheader plainHeader = *plain.header;
    ASSERT_EQ(original.LoadCsb(nullptr, plainHeader, 0, 1, plain.data), 0) << original.GetErrorBuffer();
    ASSERT_EQ(original.getA(), tile.getA());
    ASSERT_EQ(original.getB(), tile.getB());
    const int top = tile.getMaxlevel();
    ASSERT_EQ(top, 255);
    ASSERT_EQ(original.getMaxlevel(), top);
    const int start = static_cast<int>((top - 1) * 0.3 + 0.5);
    const int side = tile.getA() + tile.getB();
    // Printing pixels per level, from the flips (a pixel prints at level L when an odd number of
    // its flips lies below L) and from the plain dot's thresholds.
    std::vector<int> groove(static_cast<size_t>(top) + 2, 0), dot(static_cast<size_t>(top) + 2, 0);
    int pixels = 0, holes = 0;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const flippix* c = tile.Flips(v, h);
            if (c == nullptr || c->nflips < 0)
                continue; // outside the tile
            ++pixels;
            // A pixel prints once, or prints, opens a hole and closes it at the solid.
            ASSERT_TRUE(c->nflips == 1 || c->nflips == 3) << v << " " << h << ": " << c->nflips;
            // The dot grows as the plain dot does: its first flip is the plain threshold, except
            // in a hole that opens before the dot reaches the pixel, which then prints only at
            // the solid.
            const int t = original.Pixel(v, h)->thr;
            if (c->nflips == 1 && c->flips[0] != t) {
                EXPECT_EQ(c->flips[0], top) << v << " " << h;
                EXPECT_GE(t, start) << v << " " << h;
                ++holes;
            } else {
                EXPECT_EQ(c->flips[0], t) << v << " " << h;
            }
            if (c->nflips == 3) {
                ++holes;
                EXPECT_GT(c->flips[1], c->flips[0]);
                EXPECT_GE(c->flips[1], start); // no hole below the start percentage
                EXPECT_EQ(c->flips[2], top);
            }
            for (int level = 0; level <= top + 1; ++level) {
                int below = 0;
                for (int k = 0; k < c->nflips; ++k)
                    below += c->flips[k] < level;
                groove[static_cast<size_t>(level)] += below % 2;
                dot[static_cast<size_t>(level)] += original.Pixel(v, h)->thr < level;
            }
        }
    ASSERT_GT(pixels, 0);
    // Up to the start the tone is the plain dot's, rising with the level; the holes are a
    // minority (the pattern's lightest tenth), so from the start on the tone keeps rising on the
    // 5 % steps of a tint scale, and the solid prints whole.
    for (int level = 1; level <= start; ++level) {
        EXPECT_EQ(groove[static_cast<size_t>(level)], dot[static_cast<size_t>(level)]) << level;
        EXPECT_GE(groove[static_cast<size_t>(level)], groove[static_cast<size_t>(level) - 1]) << level;
    }
    EXPECT_GT(holes, 0);
    EXPECT_LT(holes, pixels / 5);
    int previous = groove[static_cast<size_t>(start)];
    for (int tint = 35; tint <= 95; tint += 5) {
        const int level = static_cast<int>(tint / 100.0 * top + 0.5);
        const int printing = groove[static_cast<size_t>(level)];
        EXPECT_GE(printing, previous) << tint << " %";
        // Every pixel that prints in the dot prints here unless it is a hole.
        EXPECT_GE(printing, dot[static_cast<size_t>(level)] - holes) << tint << " %";
        previous = printing;
    }
    EXPECT_EQ(groove[static_cast<size_t>(top) + 1], pixels);
    ScrGenFreeBlock(r.header);
    ScrGenFreeBlock(r.data);
    ScrGenFreeBlock(plain.header);
    ScrGenFreeBlock(plain.data);
}

// Requests the tile cannot hold, through the search and the export a host calls: a ruling far
// below what the largest tile can carry gets the search's closest tile, which misses the request
// (4.7 lpi for 1 lpi) and is refused with 125 naming both; a ruling above half the resolution
// would leave fewer than two pixels a dot (tiles that print only 0 % or 100 %) and is refused with
// 124 before any matrix exists. The rows around them keep the tiles they gave before: an angle
// just below a turn, a negative zero, and the export's rulings lowered to a quarter of the
// resolution (150 and 60 lpi at 72 dpi become 18 lpi, 2000 lpi at 2400 dpi becomes 600 lpi).
TEST(ScrGenHostileRequests, RefusedOrAnsweredAsBefore)
{
    enum Road { Search, SearchPM, Export };
    struct Row {
        Road road;
        double angle, ruling, resolution;
        int accuracy;
        int status;
        int A, B, M, N;      // the tile of a success
        unsigned checksum;   // of the export's header and data, or of the search's filled tile
        const char* message; // part of the refusal
    };
    const Row rows[] = {
        {Search, 15, 1, 2400, 0, 125, 0, 0, 0, 0, 0,
         "Requested screen (angle 15.00 degrees, ruling 1.00 lpi at 2400 dpi) not found: the closest tile "
         "A 511 B 1 M 0 N 1 gives angle 0.11 degrees and ruling 4.70 lpi"},
        {Search, 15, 1, 2400, 2, 125, 0, 0, 0, 0, 0, "the closest tile A 511 B 1 M 0 N 1"},
        {Export, 15, 1, 2400, 0, 125, 0, 0, 0, 0, 0, ""},
        {Export, 15, 1, 2400, 2, 125, 0, 0, 0, 0, 0, ""},
        {Search, 15, 2000, 2400, 2, 124, 0, 0, 0, 0, 0,
         "Ruling too fine: 2000.00 lpi leaves fewer than two pixels per screen dot at 2400 dpi"},
        {Search, 15, 2400, 2400, 2, 124, 0, 0, 0, 0, 0, "fewer than two pixels per screen dot"},
        {Search, 15, 1200.01, 2400, 2, 124, 0, 0, 0, 0, 0, "fewer than two pixels per screen dot"},
        {Search, 15, 60, 72, 2, 124, 0, 0, 0, 0, 0, "fewer than two pixels per screen dot"},
        {Search, 15, 60, 72, 0, 124, 0, 0, 0, 0, 0, "fewer than two pixels per screen dot"},
        {SearchPM, 15, 1, 2400, 0, 125, 0, 0, 0, 0, 0, "the closest tile A 511 B 1 M 0 N 1"},
        {SearchPM, 15, 2000, 2400, 0, 124, 0, 0, 0, 0, 0, "fewer than two pixels per screen dot"},
        {SearchPM, 15, 60, 72, 0, 124, 0, 0, 0, 0, 0, "fewer than two pixels per screen dot"},
        {SearchPM, 359.99, 150, 2400, 0, 0, 0, 16, 0, 1, 0x04e4df1b, ""},
        {SearchPM, -0.0, 150, 2400, 0, 0, 0, 129, 0, 8, 0x14d3e474, ""},
        {Search, 359.99, 150, 2400, 0, 0, 0, 16, 0, 1, 0x04e4df1b, ""},
        {Search, -0.0, 150, 2400, 0, 0, 0, 129, 0, 8, 0x14d3e474, ""},
        {Search, 359.99, 150, 2400, 2, 0, 496, 15, 1, 31, 0x4e595d26, ""},
        {Search, -0.0, 150, 2400, 2, 0, 0, 16, 0, 1, 0x04e4df1b, ""},
        {Export, 359.99, 150, 2400, 0, 0, 0, 16, 0, 1, 0x1069c73f, ""},
        {Export, -0.0, 150, 2400, 0, 0, 0, 129, 0, 8, 0x9daa046b, ""},
        {Export, 15, 150, 72, 0, 0, 0, 62, 4, 15, 0xe59e5468, ""},
        {Export, 15, 60, 72, 0, 0, 0, 62, 4, 15, 0xe59e5468, ""},
        {Export, 15, 2000, 2400, 0, 0, 0, 62, 4, 15, 0xe59e5468, ""},
    };
    for (const Row& row : rows) {
        const char* road = row.road == Export ? "export " : row.road == SearchPM ? "PM search " : "search ";
        const std::string name = road + std::to_string(row.angle) + " deg " + std::to_string(row.ruling) + " lpi " +
                                 std::to_string(row.resolution) + " dpi accuracy " + std::to_string(row.accuracy);
        int status = 0, A = 0, B = 0, M = 0, N = 0;
        unsigned checksum = 0;
        std::string message;
        if (row.road == Export) {
            cdl_zone* zone = cdl_zcreate(6, 1048576);
            const ScrGenResult r =
                ScrGenSampled_XJDot(zone, row.resolution, row.ruling, row.angle, row.accuracy, "C", 255, 512, 0);
            status = r.status;
            if (r.status == 0) {
                A = r.header->A, B = r.header->B, M = r.header->M, N = r.header->N;
                checksum = resultCrc(r);
            } else {
                EXPECT_EQ(r.header, nullptr) << name;
                EXPECT_EQ(r.data, nullptr) << name;
            }
            cdl_zdelete(zone);
        } else {
            Ssb tile(0);
            int ss = 0, sc = 0, mid = 0;
            status = row.road == SearchPM
                         ? tile.FindScreenParametersPM(row.angle, 90, row.ruling, row.resolution, row.accuracy, 1, 0,
                                                       0, 512, 1000000, 0, &ss, &sc, &mid)
                         : tile.FindScreenParameters(row.angle, row.ruling, row.resolution, row.accuracy, 1, 0, 0,
                                                     512, 1000000, &ss, &sc, &mid);
            message = tile.GetErrorBuffer();
            if (status == 0) {
                A = tile.getA(), B = tile.getB(), M = tile.getM(), N = tile.getN();
                EXPECT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 1, 0), 0) << name;
                EXPECT_GT(tile.getMaxlevel(), 1) << name;
                checksum = TileSupport::TileChecksum(tile);
            } else {
                EXPECT_EQ(tile.getStatus(), Ssb::kStatusConstructed) << name;
                EXPECT_EQ(tile.Pixel(0, 0), nullptr) << name;
                // Nor can a fill take the refused tile.
                EXPECT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 1, 0), 115) << name;
            }
        }
        EXPECT_EQ(status, row.status) << name << ": " << message;
        EXPECT_NE(message.find(row.message), std::string::npos) << name << ": " << message;
        if (row.status == 0) {
            EXPECT_EQ(A, row.A) << name;
            EXPECT_EQ(B, row.B) << name;
            EXPECT_EQ(M, row.M) << name;
            EXPECT_EQ(N, row.N) << name;
            EXPECT_EQ(checksum, row.checksum) << name << std::hex << " checksum 0x" << checksum;
        }
    }
}

// At exactly two pixels a dot the request is still searched and gives a tile of several levels.
TEST(ScrGenHostileRequests, TwoPixelsADotAreStillATile)
{
    Ssb tile(0);
    int ss = 0, sc = 0, mid = 0;
    ASSERT_EQ(tile.FindScreenParameters(15, 1200, 2400, 2, 1, 0, 0, 512, 1000000, &ss, &sc, &mid), 0)
        << tile.GetErrorBuffer();
    ASSERT_EQ(tile.FillWithStandardHeight(0, nullptr, nullptr, 0, 1, 0), 0);
    EXPECT_GT(tile.getMaxlevel(), 1);
}
