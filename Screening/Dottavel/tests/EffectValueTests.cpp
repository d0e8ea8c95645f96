// Effect values that are not finite: refused with a text naming the effect's topic, the parameter
// and the value on every road that brings one into a group (a caller's record through the effect
// exports and the class calls, a dot file, a sample topic) and by the writers; finite values the
// effects' own validity tests mark invalid still switch the effect off; and no road answers
// success with a tile that prints the same at every level.
#include "../src/effects/EffectRealValues.h"
#include "EffectSupport.h"

#include <Dottavel/EffectGroup.h>
#include <Dottavel/ScrGen.h>
#include <Dottavel/ScreensContainer.h>
#include <Dottavel/Vindral.h>

#include <Rodaven/Rodaven.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

scrparams EmptyRecord()
{
    return CEffectGroup(nullptr, nullptr).getScreenEffectParams();
}

// A record whose effect of the index has valid parameters (the PlateCell effect needs a pattern
// file, so its record stays switched off), as the effects' own tests set them.
scrparams ValidRecord(int effect)
{
    scrparams r = EmptyRecord();
    switch (effect) {
    case kEffectConcentric:
        r.concentric.ring_thickness_pix = 1.5;
        r.concentric.space_thickness_pix = 1.8;
        break;
    case kEffectTavernel:
        r.quillon.mindot = 25;
        r.quillon.progressive_h = 2;
        break;
    case kEffectCellCenter:
        r.cellcenter = {2, 0.7, 0.01, 1.0, 0.1, 0.8, 0};
        break;
    case kEffectWendrill:
        scrinfo_set_wendrill_properties(&r.wendrill, "", 1, 300, 0.9, 0.4, 0.0, -1.0, -1.0, 150, 15, 4000.0, 0.98, 1);
        r.quillon.mindot = r.quillon.minhole = 1;
        break;
    default:
        break;
    }
    return r;
}

// A classic tile of 255 levels (2400 ppi, 150 lpi, 15 degrees), owned by the test.
struct ClassicTile {
    ClassicTile() : r(ScrGenSampled_XJDot(nullptr, 2400, 150, 15, 2, "C", 255, 128, 0)) {}
    ~ClassicTile()
    {
        ScrGenFreeBlock(r.header);
        ScrGenFreeBlock(r.data);
    }
    std::vector<unsigned char> Data() const { return {r.data, r.data + r.header->dataLength}; }
    ScrGenResult r;
};

// SsbPattern on the tile: its result, what it printed and the data block of a success.
struct ExportRun {
    int result = 0;
    std::string printed;
    std::vector<unsigned char> data;
    bool headerKept = false;
};

ExportRun Export(const ClassicTile& tile, scrparams record, int (*call)(const ClassicTile&, csbheader&,
                                                                         unsigned char**, scrparams&) = nullptr)
{
    ExportRun run;
    csbheader header = *tile.r.header;
    unsigned char* out = nullptr;
    testing::internal::CaptureStdout();
    run.result = call != nullptr ? call(tile, header, &out, record)
                                 : SsbPattern(nullptr, 2400, &header, tile.r.data, &out, &record, 0);
    run.printed = testing::internal::GetCapturedStdout();
    run.headerKept = std::memcmp(&header, tile.r.header, sizeof header) == 0;
    if (run.result > 0 && out != nullptr)
        run.data.assign(out, out + run.result);
    ScrGenFreeBlock(out);
    return run;
}

// The class road: the tile's own effect application; its error buffer (empty on success).
std::string ClassRoad(const ClassicTile& tile, const scrparams& record)
{
    Vindral v;
    v.setResolution(2400);
    csbheader header = *tile.r.header;
    if (v.LoadCsb(nullptr, header, -1, 1, tile.r.data) != 0)
        return "not loaded: " + v.GetErrorBuffer();
    return v.ApplyEffects(&record, 0, 0, nullptr, nullptr, 0.0) != 0 ? v.GetErrorBuffer() : std::string();
}

std::string Refusal(const EffectRealValues::Parameter& p)
{
    return std::string(p.topic) + " '" + p.name + "' is not a finite number (";
}

std::unique_ptr<rdb_db, void (*)(rdb_db*)> Sample(const std::string& text)
{
    std::unique_ptr<rdb_db, void (*)(rdb_db*)> db(rdb_open(), rdb_close);
    rdb_push_rdata(db.get(), text.c_str());
    return db;
}

} // namespace

// Every real parameter of the table, with the effect it belongs to valid (or switched off by the
// value itself): NaN and both infinities end the export with -1 and the effect's text, the
// caller's header untouched, and fail the class road with the same text.
TEST(DottavelEffectValues, EveryRealParameterIsRefusedOnTheExportAndTheClassRoad)
{
    const ClassicTile tile;
    ASSERT_EQ(tile.r.status, 0);
    int rows = 0;
    for (const EffectRealValues::Parameter* p = EffectRealValues::begin(); p != EffectRealValues::end(); ++p, ++rows)
        for (const double value : {kNaN, kInf, -kInf}) {
            scrparams record = ValidRecord(p->effect);
            p->Set(record, value);
            const std::string name = Refusal(*p) + std::to_string(value);
            const ExportRun run = Export(tile, record);
            EXPECT_EQ(run.result, -1) << name;
            EXPECT_TRUE(run.headerKept) << name;
            EXPECT_NE(run.printed.find("[SsbPattern]: Error in vnd.CustomizeClassicScreen():"), std::string::npos)
                << name;
            EXPECT_NE(run.printed.find(Refusal(*p)), std::string::npos) << name << "\n" << run.printed;
            EXPECT_NE(ClassRoad(tile, record).find(Refusal(*p)), std::string::npos) << name;
        }
    EXPECT_EQ(rows, 22);
}

// The values the platemaker met, set by their field names rather than through the table:
// each once answered success (a flat groove tile, a rebuilt tile, an effect left out).
TEST(DottavelEffectValues, TheFieldsOnceAnsweredWithSuccessAreRefused)
{
    const ClassicTile tile;
    const struct {
        const char* text;
        int effect;
        std::function<void(scrparams&)> set;
    } cases[] = {
        {"WendrillScreen 'start percentage' is not a finite number (nan)", kEffectWendrill,
         [](scrparams& r) { r.wendrill.start_percentage = kNaN; }},
        {"WendrillScreen 'perfoexc' is not a finite number (nan)", kEffectWendrill,
         [](scrparams& r) { r.wendrill.perfoexc = kNaN; }},
        {"WendrillScreen 'stop original screen' is not a finite number (inf)", kEffectWendrill,
         [](scrparams& r) { r.wendrill.stop_original_screen = kInf; }},
        {"WendrillScreen 'resolution' is not a finite number (nan)", kEffectWendrill,
         [](scrparams& r) { r.wendrill.resolution = kNaN; }},
        {"Concentric 'RingThickness_pix' is not a finite number (nan)", kEffectConcentric,
         [](scrparams& r) { r.concentric.ring_thickness_pix = kNaN; }},
        {"Concentric 'RingThickness_pix' is not a finite number (inf)", kEffectConcentric,
         [](scrparams& r) { r.concentric.ring_thickness_pix = kInf; }},
        {"Concentric 'SpaceThickness_pix' is not a finite number (nan)", kEffectConcentric,
         [](scrparams& r) { r.concentric.space_thickness_pix = kNaN; }},
        {"CellCenter 'start_point' is not a finite number (nan)", kEffectCellCenter,
         [](scrparams& r) { r.cellcenter.start_point = kNaN; }},
        {"PlateCell 'pattern_threshold' is not a finite number (nan)", kEffectPlateCell,
         [](scrparams& r) { r.platecell.pattern_threshold = kNaN; }},
        {"Tavernel 'dist_h' is not a finite number (-inf)", kEffectTavernel,
         [](scrparams& r) { r.quillon.dist_h = -kInf; }},
        {"AdvancedParameters 'MaxRulingFault_lpi' is not a finite number (nan)", kEffectConcentric,
         [](scrparams& r) { r.advanced.max_ruling_fault_lpi = kNaN; }},
    };
    for (const auto& c : cases) {
        scrparams record = ValidRecord(c.effect);
        c.set(record);
        const ExportRun run = Export(tile, record);
        EXPECT_EQ(run.result, -1) << c.text;
        EXPECT_NE(run.printed.find(c.text), std::string::npos) << c.text << "\n" << run.printed;
        EXPECT_NE(ClassRoad(tile, record).find(c.text), std::string::npos) << c.text;
        CEffectGroup group(&record, nullptr);
        Vindral v;
        EXPECT_NE(group.ApplyEffectsOnScreen(&v, 0, 0, 150, 1), 0) << c.text;
        EXPECT_NE(group.GetErrorBuffer().find(c.text), std::string::npos) << c.text;
    }
}

// The two exports that fill a block from the record's simple values refuse a simple value that is
// not finite in the same way, instead of leaving the block as it was.
TEST(DottavelEffectValues, SimpleValuesOfTheGrooveAndHighlightExports)
{
    const ClassicTile tile;
    auto groove = [](const ClassicTile& t, csbheader& h, unsigned char** out, scrparams& r) {
        return SsbWendrill(nullptr, &h, t.r.data, out, &r, 2400, 0);
    };
    auto highlight = [](const ClassicTile& t, csbheader& h, unsigned char** out, scrparams& r) {
        return SsbQuillon(nullptr, &h, t.r.data, out, &r, 0);
    };
    const struct {
        int (*call)(const ClassicTile&, csbheader&, unsigned char**, scrparams&);
        std::function<void(scrparams_simple_t&)> set;
        const char* text;
    } cases[] = {
        {groove, [](scrparams_simple_t& s) { s.wendrill_ruling = kNaN; },
         "WendrillScreen 'approximate ruling' is not a finite number (nan)"},
        {groove, [](scrparams_simple_t& s) { s.wendrill_angle = kInf; },
         "WendrillScreen 'approximate angle' is not a finite number (inf)"},
        {highlight, [](scrparams_simple_t& s) { s.quillon_dist_h = kNaN; },
         "Tavernel 'dist_h' is not a finite number (nan)"},
        {highlight, [](scrparams_simple_t& s) { s.quillon_dist_s = -kInf; },
         "Tavernel 'dist_s' is not a finite number (-inf)"},
    };
    for (const auto& c : cases) {
        scrparams record = EmptyRecord();
        record.simple.wendrill_ruling = 150;
        record.simple.wendrill_angle = 15;
        record.simple.wendrill_pattern_shape = 1;
        record.simple.quillon_mindot = 9;
        c.set(record.simple);
        const ExportRun run = Export(tile, record, c.call);
        EXPECT_EQ(run.result, -1) << c.text;
        EXPECT_TRUE(run.headerKept) << c.text;
        EXPECT_NE(run.printed.find(c.text), std::string::npos) << c.text << "\n" << run.printed;
    }
}

// Finite values that an effect's validity test marks invalid switch the effect off as before:
// the export succeeds and the tile's thresholds are those it was given.
TEST(DottavelEffectValues, InvalidFiniteValuesStillSwitchTheEffectOff)
{
    const ClassicTile tile;
    const std::vector<unsigned char> given = tile.Data();
    const std::function<void(scrparams&)> cases[] = {
        [](scrparams& r) { r.concentric = {-1.0, 1.8, 1, 0, 0}; },
        [](scrparams& r) { r.concentric = {1.5, 0.0, 1, 0, 0}; },
        [](scrparams& r) { r.cellcenter = {2, 0.7, 2.0, 1.0, 0.1, 0.8, 0}; },
        [](scrparams& r) {
            scrinfo_set_wendrill_properties(&r.wendrill, "", -1, 300, 0.9, 0.4, 0.0, -1.0, -1.0, 150, 15, 4000.0,
                                            0.98, 1);
        },
    };
    for (const auto& set : cases) {
        scrparams record = EmptyRecord();
        set(record);
        const ExportRun run = Export(tile, record);
        ASSERT_GT(run.result, 0) << run.printed;
        EXPECT_EQ(run.data, given);
        EXPECT_EQ(ClassRoad(tile, record), "");
    }
}

// Effects change a screen's dots, never its tone scale away: a result that prints the same share at
// every level (the groove once gave one with a start of NaN) is refused. An effect that turns every
// pixel on at level 1 leaves such a tile; one that turns them on at mid level leaves a tile whose
// share still changes, and is taken.
TEST(DottavelEffectValues, AFlatResultIsRefused)
{
    for (const int onLevel : {1, 0, 128}) {
        auto tile = EffectSupport::ClassicTile(0, 12, 0, 3, 255);
        ASSERT_NE(tile, nullptr);
        std::vector<std::string> log;
        CEffectGroup group(nullptr);
        EffectSupport::Install(group, log, {kEffectConcentric})[0]->onLevel = onLevel;
        const int result = group.ApplyEffectsOnScreen(tile.get(), 0, 0, 150, 1);
        const std::string errors = group.GetErrorBuffer(true);
        if (onLevel == 128) {
            EXPECT_EQ(result, 0) << errors;
            continue;
        }
        EXPECT_NE(result, 0) << onLevel;
        EXPECT_NE(errors.find("The effects left a tile that prints the same at every level"), std::string::npos)
            << errors;
    }
}

// A sample topic: every key of the table with a number that is not finite is refused naming the
// topic, the key and the text, and leaves every effect off; a text that is no number reads as 0.
TEST(DottavelEffectValues, SampleKeysAreRefusedNamingTopicKeyAndValue)
{
    const std::string groove = "perfo_wendrill_perfoshape = 2\nperfo_wendrill_perfoscheme = 301\n";
    for (const EffectRealValues::Parameter* p = EffectRealValues::begin(); p != EffectRealValues::end(); ++p) {
        if (p->sampleKey == nullptr)
            continue;
        for (const char* value : {"nan", "inf", "-1e999"}) {
            CEffectGroup group(nullptr);
            const auto db = Sample("[sample3]\n" + groove + p->sampleKey + " = " + value + "\n");
            EXPECT_NE(group.LoadEffectParameters_FromSample(db.get(), "sample3", 2400), 0) << p->sampleKey;
            EXPECT_NE(group.GetErrorBuffer().find(Refusal(*p) + "<sample3> <" + p->sampleKey + "> " + value + ")"),
                      std::string::npos)
                << group.GetErrorBuffer();
            EXPECT_FALSE(group.HasAnEffect()) << p->sampleKey;
        }
    }
    CEffectGroup group(nullptr);
    ASSERT_EQ(group.LoadEffectParameters_FromSample(Sample("[s]\n" + groove + "perfo_wendrill_perfomin = abc\n").get(),
                                                    "s", 2400),
              0)
        << group.GetErrorBuffer();
    EXPECT_EQ(group.GetWendrillEffectParameter().start_percentage, 0.0);
    EXPECT_TRUE(group.HasValidParams(kEffectWendrill));
}

// A dot file: a number that is not finite fails the load with the effect's reader text (the
// reader's status 20), leaves every effect off, and fails the screen-code export of that dot.
TEST(DottavelEffectValues, DotFilesAreRefused)
{
    TestSupport::TempDir dir;
    std::filesystem::copy(TestSupport::dataDir() / "screens" / "effects", dir.path(),
                          std::filesystem::copy_options::recursive);
    const struct {
        const char* dot;
        const char* item;
        const char* reader;
    } cases[] = {
        {"scrtav", "dist_h", "Error in scrinfo_get_quillon_properties()"},
        {"scrcon", "SpaceThickness_pix", "Error in scrinfo_get_concentric_properties()"},
        {"scrcc", "end_size", "Error in scrinfo_get_cellcenter_properties()"},
        {"scrgroove", "start percentage", "Error in scrinfo_get_wendrill_properties()"},
        {"scrpc", "pattern_threshold", "Error in scrinfo_get_platecell_properties()"},
        {"scrtav", "MaxAngleFault_deg", "Error in scrinfo_get_advanced_parameters()"},
    };
    setenv("XJ_DATA_SCREENS", dir.path().c_str(), 1);
    Screening::SCRScreensContainer::initScreensContainer(dir.path().c_str());
    for (const auto& c : cases) {
        const std::filesystem::path file = dir / ("scrinfo_" + std::string(c.dot) + ".dat");
        const std::string original = TestSupport::readFile(file);
        std::string text = original;
        const std::size_t at = text.find(std::string("\n") + c.item + " = ");
        ASSERT_NE(at, std::string::npos) << c.dot << " " << c.item;
        text.replace(at + 1, text.find('\n', at + 1) - at - 1, std::string(c.item) + " = nan");
        TestSupport::writeFile(file, text);
        CEffectGroup group(nullptr);
        std::string originalDot;
        EXPECT_NE(group.LoadEffectParametersFromPath(dir.path().c_str(), c.dot, originalDot), 0) << c.item;
        EXPECT_NE(group.GetErrorBuffer().find(c.reader), std::string::npos) << group.GetErrorBuffer();
        EXPECT_FALSE(group.HasAnEffect()) << c.item;
        ScrGenResult r = ScrGenSampled_XJDot(nullptr, 2540, 150, 15, 2, c.dot, 255, 128, 0);
        EXPECT_NE(r.status, 0) << c.item;
        EXPECT_EQ(r.header, nullptr) << c.item;
        ScrGenFreeBlock(r.header);
        ScrGenFreeBlock(r.data);
        TestSupport::writeFile(file, original);
    }
    Screening::SCRScreensContainer::initScreensContainer("");
    unsetenv("XJ_DATA_SCREENS");
}

// A group holding a value that is not finite writes nothing of it into a sample topic or a dot
// file's topics.
TEST(DottavelEffectValues, WritersRefuseAndWriteNothing)
{
    scrparams record = ValidRecord(kEffectConcentric);
    record.concentric.space_thickness_pix = kNaN;
    CEffectGroup group(&record, nullptr);
    std::unique_ptr<rdb_db, void (*)(rdb_db*)> out(rdb_open(), rdb_close);
    EXPECT_NE(group.WriteEffectParameters_FromSample(out.get(), "Out", 150), 0);
    EXPECT_EQ(rdb_search_topic(out.get(), "Out"), 0);
    EXPECT_NE(group.GetErrorBuffer().find("Concentric 'SpaceThickness_pix' is not a finite number (nan)"),
              std::string::npos);
    EXPECT_NE(group.WriteEffectParameters(out.get(), 1), 0);
    EXPECT_EQ(rdb_search_topic(out.get(), "AdvancedParameters"), 0);
}
