// Effect values that are not finite or too large for the integers their effects make of them:
// refused with a text naming the effect's topic, the parameter and the value on every road that
// brings one into a group (a caller's record through the effect exports and the class calls, a dot
// file, a sample topic) and by the writers; finite values the effects' own validity tests mark
// invalid still switch the effect off; and no road answers success with a tile that prints the
// same at every level.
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
#include <cstdio>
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

// The demo's PlateCell pattern, in the folder the effect looks in while a PatternFolder lives.
constexpr const char* kPattern = "PlateCell_0_7.csb";

struct PatternFolder {
    PatternFolder()
    {
        setenv("KOVATERM_PLATECELLPATTERNS", (TestSupport::dataDir() / "screens" / "effects").c_str(), 1);
    }
    ~PatternFolder() { unsetenv("KOVATERM_PLATECELLPATTERNS"); }
};

// A record whose effect of the index has valid parameters, as the effects' own tests set them
// (the PlateCell effect finds its pattern while a PatternFolder lives).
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
    case kEffectPlateCell:
        std::strcpy(r.platecell.pattern, kPattern);
        r.platecell.pattern_threshold = 0.5;
        r.platecell.pattern_shift = 2;
        break;
    default:
        break;
    }
    return r;
}

// A classic tile of 255 levels at 2400 ppi (or another count and resolution; 150 lpi, 15 degrees),
// owned by the test.
struct ClassicTile {
    explicit ClassicTile(int levels = 255, int ppi = 2400)
        : ppi(ppi), r(ScrGenSampled_XJDot(nullptr, ppi, 150, 15, 2, "C", levels, 128, 0))
    {
    }
    ~ClassicTile()
    {
        ScrGenFreeBlock(r.header);
        ScrGenFreeBlock(r.data);
    }
    std::vector<unsigned char> Data() const { return {r.data, r.data + r.header->dataLength}; }
    int ppi;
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
                                 : SsbPattern(nullptr, tile.ppi, &header, tile.r.data, &out, &record, 0);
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
    v.setResolution(tile.ppi);
    csbheader header = *tile.r.header;
    if (v.LoadCsb(nullptr, header, -1, 1, tile.r.data) != 0)
        return "not loaded: " + v.GetErrorBuffer();
    return v.ApplyEffects(&record, 0, 0, nullptr, nullptr, 0.0) != 0 ? v.GetErrorBuffer() : std::string();
}

std::string Refusal(const EffectRealValues::Parameter& p)
{
    return std::string(p.topic) + " '" + p.name + "' is not a finite number (";
}

// The refusal of a finite value, with the value as the text prints it.
std::string TooLarge(const std::string& topic, const std::string& name, double value)
{
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", value);
    return topic + " '" + name + "' is too large for the integers it becomes (" + shown + ")";
}

// What a value far beyond every level, pixel and code does, by the uses the effects make of each
// parameter (the effects' sources, not the table): an integer made of it would pass the range, so
// it is refused; or the effect's validity test switches the effect off for it; or it is kept,
// since the effect refuses it by a test of its own, clamps it or only compares it.
enum class Far { Refused, SwitchedOff, Kept };

Far FarValueOutcome(const std::string& name, double value)
{
    // Concentric: a negative ring or space is invalid; no ring curve follows a positive one this
    // wide ("No Concentric curves created"), and a space that wide leaves one ring.
    if (name == "RingThickness_pix" || name == "SpaceThickness_pix")
        return value < 0 ? Far::SwitchedOff : Far::Kept;
    // The highlight's distances are offsets in whole pixels (a Traditional side).
    if (name == "dist_h" || name == "dist_s")
        return Far::Refused;
    // CellCenter: every value outside 0 .. 1 is invalid.
    if (name == "start_point" || name == "start_size" || name == "end_point" || name == "end_size" ||
        name == "quanta_end")
        return Far::SwitchedOff;
    // The groove makes levels of its stop, start and solid shares, codes of their digits, pixels
    // and codes of its protection distance and shift.
    if (name == "stop original screen" || name == "start percentage" || name == "solid pattern percentage" ||
        name == "protection distance" || name == "perfoshift")
        return Far::Refused;
    // The excentricity is compared only; a ruling, angle or resolution no perforation screen meets
    // is refused by the groove's searches; the PlateCell threshold is compared with the pattern's
    // levels; the searches compare the advanced values.
    return Far::Kept;
}

// A copy of the demo effect screens as the screen folder (and the PlateCell patterns' folder);
// Set gives one item of a dot's file another value, and the file is given back by Restore.
struct DemoDots {
    DemoDots()
    {
        std::filesystem::copy(TestSupport::dataDir() / "screens" / "effects", dir.path(),
                              std::filesystem::copy_options::recursive);
        setenv("XJ_DATA_SCREENS", dir.path().c_str(), 1);
        setenv("KOVATERM_PLATECELLPATTERNS", dir.path().c_str(), 1);
        Screening::SCRScreensContainer::initScreensContainer(dir.path().c_str());
    }
    ~DemoDots()
    {
        Screening::SCRScreensContainer::initScreensContainer("");
        unsetenv("KOVATERM_PLATECELLPATTERNS");
        unsetenv("XJ_DATA_SCREENS");
    }
    std::filesystem::path File(const std::string& dot) const { return dir / ("scrinfo_" + dot + ".dat"); }
    // False when the dot's file has no such item.
    bool Set(const std::string& dot, const std::string& item, const std::string& value)
    {
        original = TestSupport::readFile(File(dot));
        std::string text = original;
        const std::size_t at = text.find("\n" + item + " = ");
        if (at == std::string::npos)
            return false;
        text.replace(at + 1, text.find('\n', at + 1) - at - 1, item + " = " + value);
        TestSupport::writeFile(File(dot), text);
        return true;
    }
    void Restore(const std::string& dot) const { TestSupport::writeFile(File(dot), original); }

    // A group's load of the dot and the screen-code export of it, the dot's file given back after.
    struct Run {
        int loaded;
        std::string errors;
        bool effects;
        int exported;
        bool header;
    };
    Run LoadAndExport(const std::string& dot)
    {
        CEffectGroup group(nullptr);
        std::string originalDot;
        Run run{group.LoadEffectParametersFromPath(dir.path().c_str(), dot.c_str(), originalDot),
                group.GetErrorBuffer(), group.HasAnEffect(), 0, false};
        ScrGenResult r = ScrGenSampled_XJDot(nullptr, 2540, 150, 15, 2, dot.c_str(), 255, 128, 0);
        run.exported = r.status;
        run.header = r.header != nullptr;
        ScrGenFreeBlock(r.header);
        ScrGenFreeBlock(r.data);
        Restore(dot);
        return run;
    }

    TestSupport::TempDir dir;
    std::string original;
};

std::unique_ptr<rdb_db, void (*)(rdb_db*)> Sample(const std::string& text)
{
    std::unique_ptr<rdb_db, void (*)(rdb_db*)> db(rdb_open(), rdb_close);
    rdb_push_rdata(db.get(), text.c_str());
    return db;
}

// The keys of a groove sample whose highlight sides are Traditional, where a distance is an
// offset in pixels.
const std::string kTraditionalSample = "perfo_wendrill_perfoshape = 2\nperfo_wendrill_perfoscheme = 301\n"
                                       "perfo_quillon_progressive_h = 2\nperfo_quillon_progressive_s = 2\n";

// The refusal of a finite sample value of topic "sample3", with the value as the sample holds it.
std::string SampleTooLarge(const EffectRealValues::Parameter& p, const std::string& value)
{
    return std::string(p.topic) + " '" + p.name + "' is too large for the integers it becomes (<sample3> <" +
           p.sampleKey + "> " + value + ")";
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

// Every real parameter of the table at magnitudes far beyond every level, pixel and code a tile
// holds (1e300, 1e20, 3e9 and their negatives), with the effect it belongs to valid: a value an
// integer would be made of ends the export with -1 and the effect's text, the caller's header
// untouched, and fails the class road with the same text; one the effect's validity test marks
// invalid gives the tile it was given on both roads; the others are never refused as too large.
// Under the sanitizer build no conversion of any of them leaves the integers' range.
TEST(DottavelEffectValues, EveryRealParameterTooLargeForItsIntegersIsRefusedOnTheExportAndTheClassRoad)
{
    const PatternFolder patterns;
    const ClassicTile tile(255, 1200);
    ASSERT_EQ(tile.r.status, 0);
    const std::vector<unsigned char> given = tile.Data();
    for (const EffectRealValues::Parameter* p = EffectRealValues::begin(); p != EffectRealValues::end(); ++p)
        for (const double value : {1e300, -1e300, 1e20, -1e20, 3e9, -3e9}) {
            scrparams record =
                ValidRecord(p->effect == EffectRealValues::kAdvancedBlock ? kEffectPlateCell : p->effect);
            p->Set(record, value);
            const std::string text = TooLarge(p->topic, p->name, value);
            const ExportRun run = Export(tile, record);
            const std::string classRoad = ClassRoad(tile, record);
            switch (FarValueOutcome(p->name, value)) {
            case Far::Refused:
                EXPECT_EQ(run.result, -1) << text;
                EXPECT_TRUE(run.headerKept) << text;
                EXPECT_NE(run.printed.find(text), std::string::npos) << text << "\n" << run.printed;
                EXPECT_NE(classRoad.find(text), std::string::npos) << text << "\n" << classRoad;
                break;
            case Far::SwitchedOff:
                EXPECT_EQ(run.data, given) << text << "\n" << run.printed;
                EXPECT_EQ(classRoad, "") << text;
                break;
            case Far::Kept:
                EXPECT_EQ(run.printed.find("too large for the integers"), std::string::npos) << run.printed;
                EXPECT_EQ(classRoad.find("too large for the integers"), std::string::npos) << classRoad;
                EXPECT_EQ(run.result > 0, classRoad.empty()) << text << "\n"
                                                             << run.printed << "\n"
                                                             << classRoad;
                break;
            }
        }
}

// A Smooth side clamps its repositioning to the room its cells leave, so a distance of any
// magnitude is taken there; the same distance on a Traditional side is an offset in pixels and
// refused.
TEST(DottavelEffectValues, ASmoothSideTakesAnyDistance)
{
    const ClassicTile tile(255, 1200);
    for (const double value : {1e300, 3e9, -3e9}) {
        scrparams smooth = ValidRecord(kEffectTavernel);
        smooth.quillon.progressive_h = 3;
        smooth.quillon.dist_h = value;
        const ExportRun run = Export(tile, smooth);
        EXPECT_GT(run.result, 0) << value << "\n" << run.printed;
        EXPECT_EQ(ClassRoad(tile, smooth), "") << value;
        scrparams traditional = smooth;
        traditional.quillon.progressive_h = 2;
        EXPECT_EQ(Export(tile, traditional).result, -1) << value;
    }
}

// The groove's shares of the level range become levels of the tile it is given, and a negative
// solid share a hole of |x 100| pixels at the tile's levels per pixel (about 64 pixels a dot at
// 1200 ppi): a stop of the original screen of 1e6 is a level a tile of 255 levels holds (2.6e8)
// and one of 4095 levels does not (4.1e9); on the tile of 4095 levels, 2^30 - 1 over 4095 is
// 262208.015, so a stop of 262208 is a level it holds and one of 262208.1 is not. A solid share of
// -2.1e5 is a hole whose level the tile of 255 levels holds (8.4e7), but not the tile of 4095
// (1.3e9, though 4095 times the share is 8.6e8). A value a tile holds is taken; one it does not is
// refused with the same text on both roads.
TEST(DottavelEffectValues, SharesBecomeLevelsOfTheTileTheyAreGiven)
{
    auto stop = [](scrparams& r, double v) { r.wendrill.stop_original_screen = v; };
    auto solid = [](scrparams& r, double v) { r.wendrill.solid_pattern_percentage = v; };
    const struct {
        const char* name;
        std::function<void(scrparams&, double)> set;
        double value;
        int levels;
        bool refused;
    } cases[] = {
        {"stop original screen", stop, 1e6, 255, false},
        {"stop original screen", stop, 1e6, 4095, true},
        {"stop original screen", stop, 262208, 4095, false},
        {"stop original screen", stop, 262208.1, 4095, true},
        {"solid pattern percentage", solid, -2.1e5, 255, false},
        {"solid pattern percentage", solid, -2.1e5, 4095, true},
    };
    for (const auto& c : cases) {
        const ClassicTile tile(c.levels, 1200);
        ASSERT_EQ(tile.r.status, 0);
        scrparams record = ValidRecord(kEffectWendrill);
        c.set(record, c.value);
        const std::string text = TooLarge("WendrillScreen", c.name, c.value);
        const ExportRun run = Export(tile, record);
        const std::string classRoad = ClassRoad(tile, record);
        if (!c.refused) {
            EXPECT_EQ(run.printed.find("too large for the integers"), std::string::npos) << run.printed;
            EXPECT_EQ(classRoad.find("too large for the integers"), std::string::npos) << classRoad;
            continue;
        }
        EXPECT_EQ(run.result, -1) << text;
        EXPECT_NE(run.printed.find(text), std::string::npos) << text << "\n" << run.printed;
        EXPECT_NE(classRoad.find(text), std::string::npos) << text << "\n" << classRoad;
    }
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

// A sample topic with a value far beyond every level, pixel and code: refused as the sample
// holds it where an integer would be made of it, every effect left off; taken otherwise (a
// CellCenter value outside 0 .. 1 switches that effect off when the sample is applied). The
// highlight sides are Traditional, where a distance is an offset in pixels.
TEST(DottavelEffectValues, SampleKeysTooLargeForTheirIntegersAreRefused)
{
    for (const EffectRealValues::Parameter* p = EffectRealValues::begin(); p != EffectRealValues::end();
         ++p) {
        if (p->sampleKey == nullptr)
            continue;
        for (const char* value : {"1e300", "-1e20", "3e9"}) {
            CEffectGroup group(nullptr);
            const auto db = Sample("[sample3]\n" + kTraditionalSample + p->sampleKey + " = " + value + "\n");
            const int rc = group.LoadEffectParameters_FromSample(db.get(), "sample3", 2400);
            if (FarValueOutcome(p->name, std::atof(value)) != Far::Refused) {
                EXPECT_EQ(rc, 0) << p->sampleKey << " " << value << ": " << group.GetErrorBuffer();
                continue;
            }
            EXPECT_NE(rc, 0) << p->sampleKey << " " << value;
            const std::string text = SampleTooLarge(*p, value);
            EXPECT_NE(group.GetErrorBuffer().find(text), std::string::npos) << text << "\n"
                                                                            << group.GetErrorBuffer();
            EXPECT_FALSE(group.HasAnEffect()) << p->sampleKey;
        }
    }
}

// A sample topic with values at the edge of the range: 2^30 - 1 = 1073741823 over the factor by
// which the effect makes an integer of the key's value (1 for whole pixels and codes, 100 for a
// share's whole percent, 10000 for the groove start's hundredths of a percent) is taken, and the
// next value beyond it, of either sign, is refused naming the topic, the key and the text.
TEST(DottavelEffectValues, SampleKeysAtTheEdgeOfTheRange)
{
    const struct {
        const char* key;
        const char* within;
        const char* beyond;
    } cases[] = {
        {"perfo_quillon_dist_h", "1073741823", "1073741824"},
        {"perfo_quillon_dist_s", "-1073741823", "-1073741824"},
        {"perfo_wendrill_newrange", "10737418.23", "10737418.24"},
        {"perfo_wendrill_perfomin", "107374.1823", "107374.1824"},
        {"perfo_wendrill_perfothresh", "-10737418.23", "-10737418.24"},
        {"perfo_wendrill_perfodist", "1073741823", "1073741824"},
        {"perfo_wendrill_perfoshift", "-1073741823", "-1073741824"},
    };
    for (const auto& c : cases) {
        const EffectRealValues::Parameter* p = EffectRealValues::begin();
        while (p != EffectRealValues::end() &&
               (p->sampleKey == nullptr || c.key != std::string(p->sampleKey)))
            ++p;
        ASSERT_NE(p, EffectRealValues::end()) << c.key;
        CEffectGroup taken(nullptr);
        const auto within = Sample("[sample3]\n" + kTraditionalSample + c.key + " = " + c.within + "\n");
        EXPECT_EQ(taken.LoadEffectParameters_FromSample(within.get(), "sample3", 2400), 0)
            << c.key << " " << c.within << ": " << taken.GetErrorBuffer();
        CEffectGroup refused(nullptr);
        const auto beyond = Sample("[sample3]\n" + kTraditionalSample + c.key + " = " + c.beyond + "\n");
        EXPECT_NE(refused.LoadEffectParameters_FromSample(beyond.get(), "sample3", 2400), 0) << c.key;
        const std::string text = SampleTooLarge(*p, c.beyond);
        EXPECT_NE(refused.GetErrorBuffer().find(text), std::string::npos) << text << "\n"
                                                                           << refused.GetErrorBuffer();
        EXPECT_FALSE(refused.HasAnEffect()) << c.key;
    }
}

// A dot file: a number that is not finite fails the load with the effect's reader text (the
// reader's status 20), leaves every effect off, and fails the screen-code export of that dot.
TEST(DottavelEffectValues, DotFilesAreRefused)
{
    DemoDots dots;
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
    for (const auto& c : cases) {
        ASSERT_TRUE(dots.Set(c.dot, c.item, "nan")) << c.dot << " " << c.item;
        const DemoDots::Run run = dots.LoadAndExport(c.dot);
        EXPECT_NE(run.loaded, 0) << c.item;
        EXPECT_NE(run.errors.find(c.reader), std::string::npos) << run.errors;
        EXPECT_FALSE(run.effects) << c.item;
        EXPECT_NE(run.exported, 0) << c.item;
        EXPECT_FALSE(run.header) << c.item;
    }
}

// A dot file with a value far beyond every level, pixel and code: where an integer would be made
// of it, the load fails with the group's text, leaves every effect off, and the screen-code
// export of that dot fails; a CellCenter value outside 0 .. 1 loads and the export makes the dot
// without its perforation; a PlateCell threshold, only compared with its pattern's levels, and a
// Concentric space load and export.
TEST(DottavelEffectValues, DotFilesWithValuesTooLargeForTheirIntegersAreRefused)
{
    DemoDots dots;
    const struct {
        const char* dot;
        const char* topic;
        const char* item;
    } cases[] = {
        {"scrtav", "Tavernel", "dist_h"},
        {"scrgroove", "WendrillScreen", "start percentage"},
        {"scrgroove", "WendrillScreen", "protection distance"},
        {"scrcc", "CellCenter", "end_size"},
        {"scrpc", "PlateCell", "pattern_threshold"},
        {"scrcon", "Concentric", "SpaceThickness_pix"},
    };
    for (const auto& c : cases)
        for (const double value : {1e300, -3e9}) {
            char written[32];
            std::snprintf(written, sizeof written, "%g", value);
            ASSERT_TRUE(dots.Set(c.dot, c.item, written)) << c.dot << " " << c.item;
            const DemoDots::Run run = dots.LoadAndExport(c.dot);
            const std::string refusal = TooLarge(c.topic, c.item, value);
            if (FarValueOutcome(c.item, value) == Far::Refused) {
                EXPECT_NE(run.loaded, 0) << refusal;
                EXPECT_NE(run.errors.find(refusal), std::string::npos) << run.errors;
                EXPECT_FALSE(run.effects) << refusal;
                EXPECT_NE(run.exported, 0) << refusal;
                EXPECT_FALSE(run.header) << refusal;
            } else {
                EXPECT_EQ(run.loaded, 0) << c.item << " " << value << ": " << run.errors;
                EXPECT_EQ(run.exported, 0) << c.item << " " << value;
            }
        }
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
