// Angle conventions and dot-code families; the effect parameter sources of a group: dot files,
// catalogue records, sample topics, and the merge of a customised screen with its base.
#include <Dottavel/AngleConventions.h>
#include <Dottavel/EffectGroup.h>
#include <Dottavel/Filter.h>
#include <Dottavel/ScreenGenDB_Priv.h>

#include <Rodaven/Rodaven.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Screening;

namespace {

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sample topic with valid parameters for every effect.
const char* const kAllSample = "[Sample]\n"
                               "perfo_quillon_dotshape = Round_Q\n"
                               "perfo_quillon_originaldot = C\n"
                               "perfo_quillon_mindot = 25\n"
                               "perfo_quillon_minhole = 9\n"
                               "perfo_quillon_rulingdep = 1\n"
                               "perfo_quillon_rulingdep_s = 2\n"
                               "perfo_quillon_minval = 0\n"
                               "perfo_quillon_minvalholes = 0\n"
                               "perfo_quillon_sclevel = 15\n"
                               "perfo_quillon_dist_h = 3.4\n"
                               "perfo_quillon_reposition_nb = 3\n"
                               "perfo_quillon_scafpixels_h = 2\n"
                               "perfo_quillon_progressive_h = 2\n"
                               "perfo_quillon_microlight_size = 0\n"
                               "perfo_quillon_microlight_distance = 0\n"
                               "perfo_quillon_dist_s = 1.25\n"
                               "perfo_quillon_scafpixels_s = 1\n"
                               "perfo_quillon_progressive_s = 3\n"
                               "perfo_cellcenter_rulingmul = 2\n"
                               "perfo_cellcenter_startpoint = 0.6\n"
                               "perfo_cellcenter_startsize = 0.02\n"
                               "perfo_cellcenter_endpoint = 0.95\n"
                               "perfo_cellcenter_endsize = 0.15\n"
                               "perfo_cellcenter_quantaend = 0.8\n"
                               "perfo_perforate_solid = 1\n"
                               "perfo_concentric_RingThickness_pix = 1.5\n"
                               "perfo_concentric_SpaceThickness_pix = 1.8\n"
                               "perfo_concentric_Grade = 25\n"
                               "perfo_concentric_PixelAreaLin = 1\n"
                               "perfo_concentric_Rulingdep = 1\n"
                               "perfo_wendrill_dotshape = WD\n"
                               "perfo_wendrill_originaldot = C\n"
                               "perfo_wendrill_perfoshape = 2\n"
                               "perfo_wendrill_perfoscheme = 301\n"
                               "perfo_wendrill_newrange = 0.5\n"
                               "perfo_wendrill_perfomin = 0.3\n"
                               "perfo_wendrill_perfothresh = 0.9\n"
                               "perfo_wendrill_perfodist = 2.5\n"
                               "perfo_wendrill_perfoshift = 0.75\n"
                               "perfo_wendrill_perfoexc = -2.5\n"
                               "perfo_wendrill_approx_ruling = 120\n"
                               "perfo_wendrill_approx_angle = 22.5\n"
                               "perfo_wendrill_hastransition = 1\n"
                               "perfo_platecell_pattern = PlateCell_45_5_7_s.csb\n"
                               "perfo_platecell_threshold = 0.5\n"
                               "perfo_platecell_shift = 2\n"
                               "perfo_advanced_followchain = 1\n"
                               "perfo_advanced_MaxSupercellSize_pix = 700\n"
                               "perfo_advanced_MaxRulingFault_lpi = 2.5\n";

std::unique_ptr<rdb_db, void (*)(rdb_db*)> sample(const std::string& text)
{
    std::unique_ptr<rdb_db, void (*)(rdb_db*)> db(rdb_open(), rdb_close);
    rdb_push_rdata(db.get(), text.c_str());
    return db;
}

// The item names of a topic, in order.
std::vector<std::string> itemNames(rdb_db* db, const char* topic)
{
    std::vector<std::string> names;
    char* item = nullptr;
    char* value = nullptr;
    for (int i = 0; rdb_list_item(db, topic, i, &item, &value); ++i)
        names.emplace_back(item);
    return names;
}

const int kRoundTripEffects[] = {kEffectConcentric, kEffectTavernel, kEffectCellCenter, kEffectWendrill,
                                 kEffectPlateCell};

// The groove records agree field by field; the dot name only where both sides carry it.
void expectSameGroove(const wendrill_properties_t& a, const wendrill_properties_t& b, bool withDot)
{
    if (withDot) {
        EXPECT_STREQ(a.dot, b.dot);
    }
    EXPECT_STREQ(a.original_dot, b.original_dot);
    EXPECT_EQ(a.pattern_shape, b.pattern_shape);
    EXPECT_EQ(a.pattern_scheme, b.pattern_scheme);
    EXPECT_DOUBLE_EQ(a.stop_original_screen, b.stop_original_screen);
    EXPECT_DOUBLE_EQ(a.start_percentage, b.start_percentage);
    EXPECT_DOUBLE_EQ(a.solid_pattern_percentage, b.solid_pattern_percentage);
    EXPECT_DOUBLE_EQ(a.protection_distance, b.protection_distance);
    EXPECT_DOUBLE_EQ(a.perfoshift, b.perfoshift);
    EXPECT_DOUBLE_EQ(a.perfoexc, b.perfoexc);
    EXPECT_DOUBLE_EQ(a.approximate_ruling, b.approximate_ruling);
    EXPECT_DOUBLE_EQ(a.approximate_angle, b.approximate_angle);
    EXPECT_DOUBLE_EQ(a.resolution, b.resolution);
    EXPECT_EQ(a.hastransition, b.hastransition);
}

// The item names of one effect's sample keys, in order.
std::vector<std::string> withPrefix(const std::vector<std::string>& names, const char* prefix)
{
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (n.rfind(prefix, 0) == 0)
            out.push_back(n);
    return out;
}

} // namespace

TEST(AngleConventions, ConvertsWithinThePeriod)
{
    struct Case {
        double angle;
        int period;
        double expected;
    };
    const Case cases[] = {{7, 90, 82.5},   {7.5, 90, 82.5}, {15, 90, 75},     {0, 90, 90},      {90, 90, 0},
                          {200, 180, 160}, {-30, 180, -150}, {172, 180, 7.5}, {97, 90, 82.5},   {-22, 90, -67.5},
                          {45, 45, 135}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(convertAngleConvention(c.angle, c.period), c.expected) << c.angle << " " << c.period;
}

TEST(AngleConventions, DotCodeFamiliesAndCounterClockwiseSupport)
{
    struct Family {
        const char* code;
        int family;
    };
    const Family families[] = {{"CS14H", 1}, {"ew", 1}, {"E", 0},   {"", 5},  {"qvXell35", 2}, {"R", 1},
                               {"wdv5", 3},  {"x", 4},  {"zandor", 1}, {"x5", 5}, {"c ", 5}};
    for (const Family& f : families)
        EXPECT_EQ(dotCodeFamily(f.code), f.family) << f.code;

    TestSupport::TempDir dir;
    const std::string folder = dir.path().string();
    for (const char* code : {"c", "qvxell35", "wdv3", "unknown_screen"})
        EXPECT_EQ(determineCCWAngleSupport(code, folder, 180), kCCWNone) << code;
    EXPECT_EQ(determineCCWAngleSupport("c", folder, 90), kCCWMirrorAngle);
    EXPECT_EQ(determineCCWAngleSupport("qvxell35", folder, 90), kCCWNone);
    EXPECT_EQ(determineCCWAngleSupport("wdv3", folder, 90), kCCWOriented);
    EXPECT_EQ(determineCCWAngleSupport("unknown_screen", folder, 90), kCCWOriented);

    // Family 5 through a dot file: a Concentric screen on C mirrors, a PlateCell one on C and
    // anything on an elongated dot do not.
    writeFile(dir / "scrinfo_ringc.dat", "[DotName]\norig = C\n[Concentric]\nRingThickness_pix = 1.5\n"
                                         "SpaceThickness_pix = 1.8\nGrade = 0\nPixelAreaLin = 1\nRulingdep = 0\n");
    writeFile(dir / "scrinfo_platec.dat", "[DotName]\norig = C\n[PlateCell]\npattern = PlateCell_45_5_7_s.csb\n"
                                          "pattern_threshold = 0.5\npattern_shift = 2\n");
    writeFile(dir / "scrinfo_ringl.dat", "[DotName]\norig = L\n[Concentric]\nRingThickness_pix = 1.5\n"
                                         "SpaceThickness_pix = 1.8\nGrade = 0\nPixelAreaLin = 1\nRulingdep = 0\n");
    writeFile(dir / "scrinfo_c.dat", "[DotName]\nmnem = C\n");
    writeFile(dir / "scrinfo_l.dat", "[DotName]\nmnem = L\n");
    EXPECT_EQ(determineCCWAngleSupport("ringc", folder, 90), kCCWMirrorAngle);
    EXPECT_EQ(determineCCWAngleSupport("ringl", folder, 90), kCCWNone);
    CEffectGroup probe(nullptr);
    std::string original;
    probe.LoadEffectParametersFromPath(folder.c_str(), "platec", original);
    ASSERT_TRUE(probe.HasValidParams(kEffectPlateCell)) << probe.GetErrorBuffer();
    EXPECT_EQ(determineCCWAngleSupport("platec", folder, 90), kCCWOriented);
}

TEST(EffectSources, ConDotsOpenNothingAndAnEmptyFolderIsTheScreensFolder)
{
    CEffectGroup group(nullptr);
    ASSERT_EQ(group.LoadEffectParameters_FromSample(sample(kAllSample).get(), "Sample", 150), 0);
    ASSERT_TRUE(group.HasValidParams(kEffectConcentric));
    std::string original;
    EXPECT_EQ(group.LoadEffectParametersFromPath("/no/such/folder", "CON120", original), 0);
    EXPECT_EQ(original, "CON120");
    EXPECT_FALSE(group.HasAnEffect());
    EXPECT_FALSE(group.InError());

    TestSupport::TempDir dir;
    writeFile(dir / "scrinfo_ringc.dat", "[DotName]\norig = C\n[Concentric]\nRingThickness_pix = 1.5\n"
                                         "SpaceThickness_pix = 1.8\nGrade = 0\nPixelAreaLin = 1\nRulingdep = 0\n");
    setenv("XJ_DATA_SCREENS", dir.path().c_str(), 1);
    for (const char* folder : {"", static_cast<const char*>(nullptr)}) {
        CEffectGroup g(nullptr);
        EXPECT_EQ(g.LoadEffectParametersFromPath(folder, "ringc", original), 0);
        EXPECT_EQ(original, "C");
        EXPECT_TRUE(g.HasValidParams(kEffectConcentric));
    }
    setenv("XJ_DATA_SCREENS", (dir.path() / "missing").c_str(), 1);
    CEffectGroup g(nullptr);
    g.SetErrorMessageDetail(1);
    EXPECT_NE(g.LoadEffectParametersFromPath("", "ringc", original), 0);
    EXPECT_FALSE(g.HasAnEffect());
    unsetenv("XJ_DATA_SCREENS");
}

TEST(EffectSources, ADotFileWithoutOriginalDotFailsAndLeavesNothingOn)
{
    TestSupport::TempDir dir;
    writeFile(dir / "scrinfo_bare.dat", "[Concentric]\nRingThickness_pix = 1.5\nSpaceThickness_pix = 1.8\n"
                                        "Grade = 0\nPixelAreaLin = 1\nRulingdep = 0\n");
    CEffectGroup group(nullptr);
    std::string original = "kept";
    EXPECT_NE(group.LoadEffectParametersFromPath(dir.path().c_str(), "bare", original), 0);
    EXPECT_NE(group.GetErrorBuffer().find("Original dot not specified in .DAT file"), std::string::npos);
    EXPECT_FALSE(group.HasAnEffect());
}

TEST(EffectSources, CustomisedScreenOnAClassicDotKeepsItsOwnEffects)
{
    TestSupport::TempDir dir;
    writeFile(dir / "scrinfo_ringc.dat", "[DotName]\norig = C\n[Concentric]\nRingThickness_pix = 2.5\n"
                                         "SpaceThickness_pix = 1.8\nGrade = 3\nPixelAreaLin = 1\nRulingdep = 0\n");
    writeFile(dir / "scrinfo_c.dat", "[DotName]\nmnem = C\n");
    CEffectGroup group(nullptr);
    std::string base, name, basedOn, info;
    CFilter filter;
    int version = 7;
    ASSERT_EQ(group.LoadAndMergeEffectParameters(nullptr, dir.path().c_str(), dir.path().c_str(), "ringc", base, name,
                                                 basedOn, filter, &version, &info),
              0)
        << group.GetErrorBuffer();
    EXPECT_EQ(base, "C");
    EXPECT_EQ(basedOn, "C");
    EXPECT_EQ(name, "");
    EXPECT_EQ(version, 0);
    EXPECT_DOUBLE_EQ(group.GetConcentricEffectParameter().ring_thickness_pix, 2.5);
    EXPECT_EQ(group.GetConcentricEffectParameter().grade, 3);
    EXPECT_NE(info.find("Customized screen based on classic screen:\n\tCode: C"), std::string::npos) << info;

    // Based on a screen with effects: the base's Concentric replaces the own one.
    writeFile(dir / "scrinfo_ring2.dat", "[DotName]\norig = ringc\n[Concentric]\nRingThickness_pix = 1.0\n"
                                         "SpaceThickness_pix = 1.0\nGrade = 1\nPixelAreaLin = 1\nRulingdep = 0\n");
    CEffectGroup merged(nullptr);
    ASSERT_EQ(merged.LoadAndMergeEffectParameters(nullptr, dir.path().c_str(), dir.path().c_str(), "ring2", base,
                                                  name, basedOn, filter, nullptr, nullptr),
              0);
    EXPECT_EQ(base, "ringc");
    EXPECT_EQ(basedOn, "C");
    EXPECT_DOUBLE_EQ(merged.GetConcentricEffectParameter().ring_thickness_pix, 2.5);

    // An unknown code fails and names it.
    CEffectGroup missing(nullptr);
    missing.SetErrorMessageDetail(1);
    EXPECT_NE(missing.LoadAndMergeEffectParameters(nullptr, dir.path().c_str(), dir.path().c_str(), "nothing", base,
                                                   name, basedOn, filter, nullptr, nullptr),
              0);
    EXPECT_NE(missing.GetErrorBuffer().find("for dot=nothing"), std::string::npos);
    EXPECT_TRUE(basedOn.empty());
}

TEST(EffectSources, CatalogueScreensReportTheirVersionAndUnknownCodesFail)
{
    CScreenGenDB db;
    auto& p = db.Priv();
    screengendatakey key;
    key.keyIdent = 1;
    std::strcpy(key.application, "app");
    std::strcpy(key.plate, "plate");
    p.keys[1] = key;

    scrparams params{};
    {
        CEffectGroup source(nullptr);
        source.LoadEffectParameters_FromSample(sample("[S]\nperfo_concentric_RingThickness_pix = 1.5\n"
                                                      "perfo_concentric_SpaceThickness_pix = 2.0\n")
                                                   .get(),
                                               "S", 150);
        params = source.getScreenEffectParams();
    }
    struct Row {
        const char* code;
        const char* name;
        int stamp;
    };
    const Row rows[] = {{"QV0001", "Ring screen", 2000123}, {"QV0002", "Plain", 1000000}};
    for (const Row& r : rows) {
        screengendatarecord rec;
        rec.keyIdent = 1;
        rec.recordIdent = r.stamp;
        rec.versionStamp = r.stamp;
        std::strcpy(rec.screenCode, r.code);
        std::strcpy(rec.longName, r.name);
        std::strcpy(rec.basicDotCode, "C");
        CFilter off;
        CScreenGenDB::ScreenParams2ScreenGenDBParameters(&params, off, &rec, nullptr);
        p.records[rec.longName] = rec;
    }
    p.state = CScreenGenDB_Priv::kLoaded;

    const struct {
        const char* code;
        int version;
    } cases[] = {{"qv0001", 123}, {"QV0002", 1000000}};
    for (const auto& c : cases) {
        CEffectGroup group(nullptr);
        std::string base, name, basedOn, info;
        CFilter filter;
        int version = -1;
        ASSERT_EQ(group.LoadAndMergeEffectParameters(&db, "", "", c.code, base, name, basedOn, filter, &version, &info),
                  0)
            << group.GetErrorBuffer();
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(basedOn, "C");
        EXPECT_TRUE(group.HasValidParams(kEffectConcentric));
        EXPECT_DOUBLE_EQ(group.GetConcentricEffectParameter().space_thickness_pix, 2.0);
        EXPECT_EQ(info.rfind("\tScreen name: ", 0), 0u) << info;
    }
    CEffectGroup group(nullptr);
    std::string base, name, basedOn;
    CFilter filter;
    EXPECT_NE(group.LoadAndMergeEffectParameters(&db, "", "", "QV0404", base, name, basedOn, filter, nullptr, nullptr),
              0);
    EXPECT_NE(group.GetErrorBuffer().find("Screen QV0404 not found in ScreenDatabase"), std::string::npos);

    // A customised dot file based on a catalogue screen takes the catalogue's effects.
    TestSupport::TempDir dir;
    writeFile(dir / "scrinfo_myqv.dat", "[DotName]\norig = QV0001\n");
    CEffectGroup custom(nullptr);
    std::string info;
    int version = 0;
    ASSERT_EQ(custom.LoadAndMergeEffectParameters(&db, dir.path().c_str(), dir.path().c_str(), "myqv", base, name,
                                                  basedOn, filter, &version, &info),
              0)
        << custom.GetErrorBuffer();
    EXPECT_EQ(base, "QV0001");
    EXPECT_EQ(basedOn, "C");
    EXPECT_EQ(name, "Ring screen");
    EXPECT_EQ(version, 123);
    EXPECT_TRUE(custom.HasValidParams(kEffectConcentric));
    EXPECT_NE(info.find("Customized screen based on Velbrant screen:"), std::string::npos);
}

TEST(EffectSources, SampleKeysOfTheCurveAndOfAnEmptyGroup)
{
    CEffectGroup group(nullptr);
    ASSERT_EQ(group.LoadEffectParameters_FromSample(sample("[S]\nperfo_advanced_Curve = A\n").get(), "S", 150), 0);
    EXPECT_STREQ(group.GetAdvancedParameter().curve, "A");
    EXPECT_FALSE(group.HasAnEffect());

    std::unique_ptr<rdb_db, void (*)(rdb_db*)> out(rdb_open(), rdb_close);
    EXPECT_EQ(group.WriteEffectParameters_FromSample(out.get(), "Out", 150), 0);
    EXPECT_EQ(rdb_search_topic(out.get(), "Out"), 0);

    // With an effect the curve of one character is still not written; two characters are.
    ASSERT_EQ(group.LoadEffectParameters_FromSample(sample("[S]\nperfo_advanced_Curve = A\n"
                                                           "perfo_concentric_RingThickness_pix = 1.5\n"
                                                           "perfo_concentric_SpaceThickness_pix = 2.0\n")
                                                        .get(),
                                                    "S", 150),
              0);
    EXPECT_EQ(group.WriteEffectParameters_FromSample(out.get(), "Out", 150), 0);
    char* value = nullptr;
    EXPECT_EQ(rdb_search(out.get(), "Out", "perfo_advanced_Curve", &value), 0);
    EXPECT_EQ(rdb_search(out.get(), "Out", "perfo_concentric_RingThickness_pix", &value), 1);
    ASSERT_EQ(group.LoadEffectParameters_FromSample(sample("[S]\nperfo_advanced_Curve = AB\n").get(), "S", 150), 0);
    std::unique_ptr<rdb_db, void (*)(rdb_db*)> out2(rdb_open(), rdb_close);
    EXPECT_EQ(group.WriteEffectParameters_FromSample(out2.get(), "Out", 150), 0);
    EXPECT_EQ(rdb_search(out2.get(), "Out", "perfo_advanced_Curve", &value), 1);
    EXPECT_STREQ(value, "AB");
}

TEST(EffectSources, TopicsAndSampleKeysRoundTrip)
{
    CEffectGroup group(nullptr);
    ASSERT_EQ(group.LoadEffectParameters_FromSample(sample(kAllSample).get(), "Sample", 150), 0)
        << group.GetErrorBuffer();
    for (int index : kRoundTripEffects)
        EXPECT_TRUE(group.HasValidParams(index)) << index;
    EXPECT_EQ(group.GetAdvancedParameter().follow_chain, 1);
    EXPECT_EQ(group.GetAdvancedParameter().max_super_size_cell_pix, 700);
    // The groove's values as given, its resolution the one the load was called with.
    const wendrill_properties_t& groove = group.GetWendrillEffectParameter();
    EXPECT_STREQ(groove.dot, "WD");
    EXPECT_EQ(groove.pattern_scheme, 301);
    EXPECT_DOUBLE_EQ(groove.perfoexc, -2.5);
    EXPECT_DOUBLE_EQ(groove.approximate_angle, 22.5);
    EXPECT_DOUBLE_EQ(groove.resolution, 150);
    const scrparams loaded = group.getScreenEffectParams();

    // Sample keys: written, read into a fresh group, the same blocks.
    std::unique_ptr<rdb_db, void (*)(rdb_db*)> keys(rdb_open(), rdb_close);
    ASSERT_EQ(group.WriteEffectParameters_FromSample(keys.get(), "Back", 150), 0) << group.GetErrorBuffer();
    const std::vector<std::string> names = itemNames(keys.get(), "Back");
    const std::vector<std::string> advancedOrder = {
        "perfo_advanced_preventCloseto45",      "perfo_advanced_distanceFrom45",
        "perfo_advanced_followchain",           "perfo_advanced_copyComplAngles_approx",
        "perfo_advanced_copyComplAngles_exact", "perfo_advanced_stopScreenEqualStartPattern",
        "perfo_advanced_MinSupercellSize_pix",  "perfo_advanced_MaxSupercellSize_pix",
        "perfo_advanced_MinSupercellSize_dot",  "perfo_advanced_MaxSupercellSize_dot",
        "perfo_advanced_MaxAngleFault_deg",     "perfo_advanced_MaxRulingFault_lpi",
        "perfo_advanced_OutputMaxLevel"};
    ASSERT_GE(names.size(), advancedOrder.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 13), advancedOrder);
    const std::vector<std::string> grooveOrder = {
        "perfo_wendrill_dotshape",    "perfo_wendrill_originaldot", "perfo_wendrill_perfoshape",
        "perfo_wendrill_perfoscheme", "perfo_wendrill_newrange",    "perfo_wendrill_perfomin",
        "perfo_wendrill_perfothresh", "perfo_wendrill_perfodist",   "perfo_wendrill_perfoshift",
        "perfo_wendrill_perfoexc",    "perfo_wendrill_approx_angle", "perfo_wendrill_approx_ruling",
        "perfo_wendrill_hastransition"};
    EXPECT_EQ(withPrefix(names, "perfo_wendrill_"), grooveOrder);
    // The effects follow in index order: concentric, highlight, cellcenter, groove, platecell.
    auto firstOf = [&](const char* prefix) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i].rfind(prefix, 0) == 0)
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_LT(firstOf("perfo_concentric_"), firstOf("perfo_quillon_"));
    EXPECT_LT(firstOf("perfo_quillon_"), firstOf("perfo_cellcenter_"));
    EXPECT_LT(firstOf("perfo_cellcenter_"), firstOf("perfo_wendrill_"));
    EXPECT_LT(firstOf("perfo_wendrill_"), firstOf("perfo_platecell_"));

    CEffectGroup back(nullptr);
    ASSERT_EQ(back.LoadEffectParameters_FromSample(keys.get(), "Back", 150), 0);
    const scrparams& b = back.getScreenEffectParams();
    EXPECT_EQ(std::memcmp(&b.concentric, &loaded.concentric, sizeof b.concentric), 0);
    EXPECT_EQ(std::memcmp(&b.cellcenter, &loaded.cellcenter, sizeof b.cellcenter), 0);
    EXPECT_EQ(std::memcmp(&b.platecell, &loaded.platecell, sizeof b.platecell), 0);
    EXPECT_EQ(std::memcmp(&b.advanced, &loaded.advanced, sizeof b.advanced), 0);
    EXPECT_EQ(b.quillon.mindot, loaded.quillon.mindot);
    EXPECT_EQ(b.quillon.progressive_s, loaded.quillon.progressive_s);
    EXPECT_DOUBLE_EQ(b.quillon.dist_h, loaded.quillon.dist_h);
    expectSameGroove(b.wendrill, loaded.wendrill, true);

    // Topics: written into a dot file, loaded through the screen-information reader.
    TestSupport::TempDir dir;
    int file = 0;
    std::unique_ptr<rdb_db, void (*)(rdb_db*)> dat(rdb_open_create((dir / "scrinfo_all.dat").c_str(), &file),
                                                    rdb_close);
    ASSERT_NE(dat, nullptr);
    rdb_add_item(dat.get(), "DotName", "orig", "C", nullptr);
    ASSERT_EQ(group.WriteEffectParameters(dat.get(), file), 0) << group.GetErrorBuffer();
    ASSERT_NE(rdb_flush(dat.get()), 0);
    const std::vector<std::string> topicKeys = itemNames(dat.get(), "AdvancedParameters");
    const std::vector<std::string> expectedTopic = {
        "PreventCloseto45",     "DistanceFrom45_deg",   "FollowChain",          "CopyComplAnglesApprox",
        "CopyComplAnglesExact", "ScreenEndsAtPatternStart", "MinSuperSizeCell_dot", "MinSuperSizeCell_pix",
        "MaxSuperSizeCell_dot", "MaxSuperSizeCell_pix", "MaxAngleFault_deg",    "MaxRulingFault_lpi",
        "OutputMaxLevel",       "Curve"};
    EXPECT_EQ(topicKeys, expectedTopic);
    const std::vector<std::string> expectedGroove = {
        "original dot",         "pattern shape",    "perfoexc",                 "perfoshift",
        "pattern scheme",       "approximate ruling", "approximate angle",      "resolution",
        "stop original screen", "start percentage", "solid pattern percentage", "protection distance",
        "hastransition"};
    EXPECT_EQ(itemNames(dat.get(), "WendrillScreen"), expectedGroove);

    CEffectGroup fromFile(nullptr);
    std::string original;
    ASSERT_EQ(fromFile.LoadEffectParametersFromPath(dir.path().c_str(), "all", original), 0)
        << fromFile.GetErrorBuffer() << readFile(dir / "scrinfo_all.dat");
    EXPECT_EQ(original, "C");
    const scrparams& f = fromFile.getScreenEffectParams();
    for (int index : kRoundTripEffects)
        EXPECT_TRUE(fromFile.HasValidParams(index)) << index;
    EXPECT_EQ(std::memcmp(&f.concentric, &loaded.concentric, sizeof f.concentric), 0);
    EXPECT_EQ(f.cellcenter.ruling_multi, loaded.cellcenter.ruling_multi);
    EXPECT_DOUBLE_EQ(f.cellcenter.start_point, loaded.cellcenter.start_point);
    EXPECT_DOUBLE_EQ(f.cellcenter.start_size, loaded.cellcenter.start_size);
    EXPECT_DOUBLE_EQ(f.cellcenter.end_point, loaded.cellcenter.end_point);
    EXPECT_DOUBLE_EQ(f.cellcenter.end_size, loaded.cellcenter.end_size);
    EXPECT_DOUBLE_EQ(f.cellcenter.quanta_end, loaded.cellcenter.quanta_end);
    EXPECT_EQ(f.cellcenter.perforate_solid, loaded.cellcenter.perforate_solid);
    EXPECT_EQ(std::memcmp(&f.advanced, &loaded.advanced, sizeof f.advanced), 0);
    EXPECT_EQ(f.quillon.mindot, loaded.quillon.mindot);
    EXPECT_EQ(f.quillon.minhole, loaded.quillon.minhole);
    EXPECT_DOUBLE_EQ(f.quillon.dist_s, loaded.quillon.dist_s);
    EXPECT_STREQ(f.platecell.pattern, loaded.platecell.pattern);
    // The dot file names the groove after the file's dot.
    expectSameGroove(f.wendrill, loaded.wendrill, false);
    EXPECT_STREQ(f.wendrill.dot, "all");
}

TEST(EffectSources, CustomisedScreenOnAGrooveScreenTakesTheBaseGroove)
{
    TestSupport::TempDir dir;
    writeFile(dir / "scrinfo_gr.dat", "[DotName]\norig = C\n[WendrillScreen]\noriginal dot = C\npattern shape = 1\n"
                                      "perfoexc = -1.0\nperfoshift = 1.0\npattern scheme = 0\n"
                                      "stop original screen = 0.5\nstart percentage = 0.3\n"
                                      "solid pattern percentage = 0.9\nprotection distance = 2.0\nhastransition = 1\n");
    writeFile(dir / "scrinfo_cusgr.dat", "[DotName]\norig = gr\n[Concentric]\nRingThickness_pix = 1.5\n"
                                         "SpaceThickness_pix = 1.8\nGrade = 0\nPixelAreaLin = 1\nRulingdep = 0\n");
    CEffectGroup base(nullptr);
    std::string original;
    ASSERT_EQ(base.LoadEffectParametersFromPath(dir.path().c_str(), "gr", original), 0) << base.GetErrorBuffer();
    ASSERT_TRUE(base.HasValidParams(kEffectWendrill));
    CEffectGroup group(nullptr);
    std::string code, name, basedOn;
    CFilter filter;
    ASSERT_EQ(group.LoadAndMergeEffectParameters(nullptr, dir.path().c_str(), dir.path().c_str(), "cusgr", code, name,
                                                 basedOn, filter, nullptr, nullptr),
              0);
    EXPECT_EQ(basedOn, "C");
    EXPECT_TRUE(group.HasValidParams(kEffectWendrill));
    EXPECT_TRUE(group.HasValidParams(kEffectConcentric));
    const wendrill_properties_t& w = group.GetWendrillEffectParameter();
    EXPECT_EQ(w.pattern_shape, 1);
    EXPECT_DOUBLE_EQ(w.solid_pattern_percentage, 0.9);
    EXPECT_DOUBLE_EQ(w.protection_distance, 2.0);
}

TEST(EffectSources, WritersNameTheFailedTopicAndItem)
{
    CEffectGroup group(nullptr);
    ASSERT_EQ(group.LoadEffectParameters_FromSample(sample(kAllSample).get(), "Sample", 150), 0);
    // No database: the topic, or the first sample key, fails with the database's code.
    struct Case {
        int index;
        const char* topic;
        const char* firstKey; // the start of the sample key failure
    };
    const Case cases[] = {
        {kEffectConcentric, "Concentric", "in rdb_add_item('perfo_concentric_RingThickness_pix' '1.5"},
        {kEffectTavernel, "Tavernel", "in rdb_add_item(<Out> <perfo_quillon_dotshape> Round_Q)"},
        {kEffectCellCenter, "CellCenter", "in rdb_add_item(<Out> <perfo_cellcenter_rulingmul> 2)"},
        {kEffectWendrill, "WendrillScreen", "in rdb_add_item(<Out> <perfo_wendrill_dotshape> WD)"},
        {kEffectPlateCell, "PlateCell", "in rdb_add_item(<Out> <perfo_platecell_pattern> 'PlateCell_45_5_7_s.csb')"},
    };
    for (const Case& c : cases) {
        CEffect* effect = group.getEffect(c.index);
        ASSERT_NE(effect, nullptr);
        effect->GetErrorBuffer(true);
        EXPECT_NE(effect->WriteSpecificEffectParams(nullptr, 1), 0) << c.topic;
        const std::string topicText = "Error " + std::to_string(rdb_err) + " in rdb_add_topic('" + c.topic + "')";
        EXPECT_NE(effect->GetErrorBuffer(true).find(topicText), std::string::npos) << topicText;
        EXPECT_NE(effect->WriteSpecificEffectParams_FromSample(nullptr, "Out", 150), 0) << c.topic;
        const std::string keyText = "Error " + std::to_string(rdb_err) + " " + c.firstKey;
        const std::string buffer = effect->GetErrorBuffer(true);
        EXPECT_NE(buffer.find(keyText), std::string::npos) << keyText << "\n" << buffer;
    }
}
