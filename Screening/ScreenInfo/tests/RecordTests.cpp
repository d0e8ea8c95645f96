// The parameter and effect records of a dot file. The suite name holds "Locale": it runs again
// under a German locale, where numbers must read the same.
#include "ScreenFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

class NestovarRecordsLocale : public ::testing::Test {
protected:
    void SetUp() override { handle = folder.open(); }

    scrinfo_handle* dot(const std::string& text)
    {
        folder.write("scrinfo_" + std::to_string(++written) + ".dat", text);
        name = std::to_string(written);
        return handle.get();
    }

    ScreenFolder folder;
    Handle handle;
    int written = 0;
    std::string name;
};

const char* kGroove = "[WendrillScreen]\noriginal dot = C\npattern shape = 2\npattern scheme = 3\n"
                      "start percentage = 0.5\nsolid pattern percentage = 0.75\nprotection distance = 1.5\n";

} // namespace

TEST_F(NestovarRecordsLocale, DefaultAdvancedRecordByteForByte)
{
    advanced_parameters_t a;
    advanced_parameters_t b;
    std::memset(&a, 0xAB, sizeof a);
    std::memset(&b, 0x5C, sizeof b);
    ASSERT_EQ(scrinfo_get_default_advanced_parameters(&a), 1);
    ASSERT_EQ(scrinfo_get_default_advanced_parameters(&b), 1);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(a.prevent_close_to_45, 1);
    EXPECT_EQ(a.distance_from_45_deg, 2.0);
    EXPECT_EQ(a.copy_compl_angles_exact, 1);
    EXPECT_EQ(a.max_angle_fault_deg, 1.0);
    EXPECT_EQ(a.max_ruling_fault_lpi, 5.0);
    EXPECT_EQ(a.output_max_level, -1);
    EXPECT_EQ(a.follow_chain + a.copy_compl_angles_approx + a.screen_ends_at_pattern_start, 0);
    for (char c : a.curve)
        EXPECT_EQ(c, '\0');

    advanced_parameters_t read;
    std::memset(&read, 0x77, sizeof read);
    ASSERT_EQ(scrinfo_get_advanced_parameters(dot("[dotname]\nname = x\n"), name.c_str(), &read), 1);
    EXPECT_EQ(std::memcmp(&a, &read, sizeof a), 0);

    ASSERT_EQ(scrinfo_get_advanced_parameters(
                  dot("[AdvancedParameters]\nDistanceFrom45_deg = 3.25\nOutputMaxLevel = 4095\n"
                      "MaxRulingFault_lpi = 4.5\nCurve = D50 C 0-100\n"),
                  name.c_str(), &read),
              1);
    EXPECT_EQ(read.distance_from_45_deg, 3.25);
    EXPECT_EQ(read.output_max_level, 4095);
    EXPECT_EQ(read.max_ruling_fault_lpi, 4.5);
    EXPECT_STREQ(read.curve, "D50 C 0-100");
    ASSERT_EQ(scrinfo_get_advanced_parameters(dot("[AdvancedParameters]\nCurve = " + std::string(70, 'k') + "\n"),
                                              name.c_str(), &read),
              1);
    EXPECT_EQ(std::string(read.curve), std::string(62, 'k'));
    EXPECT_EQ(scrinfo_get_advanced_parameters(handle.get(), "absent", &read), 0);
    EXPECT_EQ(scrinfo_get_error(handle.get()), 3);
    EXPECT_EQ(scrinfo_get_advanced_parameters(handle.get(), "absent", nullptr), 0);

    advanced_parameters_t set;
    ASSERT_EQ(scrinfo_set_advanced_parameters_curve(&set, 0, 1.5, 1, 1, 0, 1, 2, 3, 4, 5, 0.5, 2.5, 255, "X"), 1);
    EXPECT_STREQ(set.curve, "");
    EXPECT_EQ(set.max_super_size_cell_dot, 5);
    ASSERT_EQ(scrinfo_set_advanced_parameters_curve(&set, 0, 1.5, 1, 1, 0, 1, 2, 3, 4, 5, 0.5, 2.5, 255,
                                                    std::string(80, 'c').c_str()),
              1);
    EXPECT_EQ(std::string(set.curve), std::string(63, 'c'));
    ASSERT_EQ(scrinfo_set_advanced_parameters(&set, 0, 1.5, 1, 1, 0, 1, 2, 3, 4, 5, 0.5, 2.5, 255), 1);
    EXPECT_STREQ(set.curve, "");
}

TEST_F(NestovarRecordsLocale, GrooveTransition)
{
    const struct {
        std::string extra;
        int hastransition;
    } cases[] = {
        {"start percentage = 1.0\nstop original screen = 1.0\n", 0},
        {"stop original screen = 1.0\n", 1}, // start percentage 0.5
        {"start percentage = 1.0\n", 0},     // stop original screen defaults to 1.0 in an empty record
        {"start percentage = 1.0\nstop original screen = 0.9\n", 1},
        {"start percentage = 1.0\nstop original screen = 1.0\nhastransition = 1\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        // The first of two items of one name is the one read.
        std::string text = "[WendrillScreen]\n" + c.extra + std::string(kGroove).substr(17);
        wendrill_properties_t* record = scrinfo_create_empty_wendrill_properties();
        ASSERT_EQ(scrinfo_get_wendrill_properties(dot(text), name.c_str(), record), 1);
        EXPECT_EQ(record->hastransition, c.hastransition);
        scrinfo_destroy_wendrill_properties(record);
    }
}

TEST_F(NestovarRecordsLocale, GrooveRecordFields)
{
    wendrill_properties_t* record = scrinfo_create_empty_wendrill_properties();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->resolution, 2540.0);
    EXPECT_EQ(record->perfoexc, -1.0);
    EXPECT_EQ(record->perfoshift, 1.0);
    EXPECT_EQ(record->stop_original_screen, 1.0);
    EXPECT_EQ(record->pattern_shape, -1);
    EXPECT_EQ(record->pattern_scheme, -1);
    EXPECT_EQ(record->hastransition, 0);
    EXPECT_STREQ(record->dot, "");
    EXPECT_STREQ(record->original_dot, "");

    ASSERT_EQ(scrinfo_get_wendrill_properties(dot(std::string(kGroove) + "perfoexc = 2.5\nresolution = 4000\n"),
                                              name.c_str(), record),
              1);
    EXPECT_STREQ(record->dot, name.c_str());
    EXPECT_STREQ(record->original_dot, "C");
    EXPECT_EQ(record->pattern_shape, 2);
    EXPECT_EQ(record->pattern_scheme, 3);
    EXPECT_EQ(record->start_percentage, 0.5);
    EXPECT_EQ(record->solid_pattern_percentage, 0.75);
    EXPECT_EQ(record->protection_distance, 1.5);
    EXPECT_EQ(record->perfoexc, 2.5);
    EXPECT_EQ(record->resolution, 4000.0);
    EXPECT_EQ(record->hastransition, 1);

    // A needed item missing: 15, status 0.
    std::string noScheme = kGroove;
    noScheme.erase(noScheme.find("pattern scheme"), std::strlen("pattern scheme = 3\n"));
    EXPECT_EQ(scrinfo_get_wendrill_properties(dot(noScheme), name.c_str(), record), 15);
    EXPECT_EQ(scrinfo_get_error(handle.get()), 0);
    EXPECT_EQ(scrinfo_get_wendrill_properties(dot("[dotname]\nname = plain\n"), name.c_str(), record), 15);
    EXPECT_EQ(scrinfo_get_wendrill_properties(handle.get(), "absent", record), 0);
    EXPECT_EQ(scrinfo_get_wendrill_properties(handle.get(), name.c_str(), nullptr), 0);

    scrinfo_set_wendrill_properties(record, std::string(70, 'o').c_str(), 7, 8, 0.1, 0.2, 0.3, 0.4, 0.5, 120.0,
                                    45.0, 2400.0, 0.9, 1);
    EXPECT_EQ(std::string(record->original_dot), std::string(63, 'o'));
    EXPECT_STREQ(record->dot, name.c_str()); // unchanged
    EXPECT_EQ(record->approximate_angle, 45.0);
    EXPECT_EQ(record->stop_original_screen, 0.9);
    scrinfo_set_wendrill_properties(nullptr, "x", 7, 8, 0.1, 0.2, 0.3, 0.4, 0.5, 120.0, 45.0, 2400.0, 0.9, 1);
    scrinfo_destroy_wendrill_properties(record);

    wendrill_properties_t* made = scrinfo_create_wendrill_properties("R", 1, 2, 0.1, 0.2, 0.3, 0.4, 0.5, 120.0,
                                                                     45.0, 2400.0, 0.9, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->original_dot, "R");
    EXPECT_STREQ(made->dot, "");
    EXPECT_EQ(made->resolution, 2400.0);
    scrinfo_destroy_wendrill_properties(made);
    scrinfo_destroy_wendrill_properties(nullptr);
}

TEST_F(NestovarRecordsLocale, HighlightRecord)
{
    quillon_properties_t* record = scrinfo_create_empty_quillon_properties();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->sclevel, 1);
    EXPECT_EQ(record->mindot + record->minhole + record->reposition_nb, 0);

    // "Tavernel" without "origdot": every item comes from "QuillonFlex".
    ASSERT_EQ(scrinfo_get_quillon_properties(
                  dot("[Tavernel]\nmindot = 99\ndist_h = 9.5\n"
                      "[QuillonFlex]\norigdot = C\nmindot = 3\nminhole = 0\ndist_h = 1.25\nsclevel = 4\n"),
                  name.c_str(), record),
              1);
    EXPECT_STREQ(record->original_dot, "C");
    EXPECT_EQ(record->mindot, 3);
    EXPECT_EQ(record->dist_h, 1.25);
    EXPECT_EQ(record->sclevel, 4);
    ASSERT_EQ(scrinfo_get_quillon_properties(dot("[Tavernel]\norigdot = T\nminhole = 2\ndist_s = 0.5\n"
                                                 "[QuillonFlex]\norigdot = Q\nmindot = 3\n"),
                                             name.c_str(), record),
              1);
    EXPECT_STREQ(record->original_dot, "T");
    EXPECT_EQ(record->mindot, 0);
    EXPECT_EQ(record->minhole, 2);
    EXPECT_EQ(record->dist_s, 0.5);
    EXPECT_EQ(record->dist_h, 1.25); // left as it was
    EXPECT_EQ(scrinfo_get_quillon_properties(dot("[QuillonFlex]\norigdot = C\n"), name.c_str(), record), 16);
    EXPECT_EQ(scrinfo_get_quillon_properties(dot("[QuillonFlex]\nmindot = 3\n"), name.c_str(), record), 16);
    EXPECT_EQ(scrinfo_get_error(handle.get()), 0);
    EXPECT_EQ(scrinfo_get_quillon_properties(handle.get(), name.c_str(), nullptr), 0);
    EXPECT_EQ(scrinfo_get_quillon_properties(nullptr, name.c_str(), record), 0);

    scrinfo_set_quillon_properties(record, "U", 1, 2, 3, 4, 5, 6, 0.7, 0.8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(record->rulingdep_s, 4);
    EXPECT_EQ(record->dist_s, 0.8);
    EXPECT_EQ(record->reposition_nb, 16);
    EXPECT_STREQ(record->original_dot, "U");
    scrinfo_destroy_quillon_properties(record);
    quillon_properties_t* made =
        scrinfo_create_quillon_properties("M", 1, 2, 3, 4, 5, 6, 0.7, 0.8, 9, 10, 11, 12, 13, 14, 15, 16);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sclevel, 9);
    scrinfo_destroy_quillon_properties(made);
}

TEST_F(NestovarRecordsLocale, EffectRecordsStopAtTheFirstMissingItem)
{
    cellcenter_properties_t cell{};
    ASSERT_EQ(scrinfo_get_cellcenter_properties(
                  dot("[CellCenter]\nruling_multi = 2\nstart_point = 0.25\nstart_size = 0.5\nend_point = 0.75\n"
                      "end_size = 1.5\nquanta_end = 0.125\nperforate_solid = 1\n"),
                  name.c_str(), &cell),
              1);
    EXPECT_EQ(cell.quanta_end, 0.125);
    EXPECT_EQ(cell.perforate_solid, 1);
    cell = {};
    EXPECT_EQ(scrinfo_get_cellcenter_properties(
                  dot("[CellCenter]\nruling_multi = 2\nstart_point = 0.25\nend_point = 0.75\n"), name.c_str(), &cell),
              17);
    EXPECT_EQ(cell.ruling_multi, 2);
    EXPECT_EQ(cell.start_point, 0.25);
    EXPECT_EQ(cell.end_point, 0.0); // after the gap: not read

    platecell_properties_t plate{};
    ASSERT_EQ(scrinfo_get_platecell_properties(
                  dot("[PlateCell]\npattern = " + std::string(5000, 'p') + "\npattern_threshold = 0.5\n"
                      "pattern_shift = 3\n"),
                  name.c_str(), &plate),
              1);
    EXPECT_EQ(std::string(plate.pattern), std::string(4094, 'p'));
    EXPECT_EQ(plate.pattern_shift, 3);
    plate = {};
    EXPECT_EQ(scrinfo_get_platecell_properties(dot("[PlateCell]\npattern = ab\npattern_shift = 3\n"),
                                                name.c_str(), &plate),
              18);
    EXPECT_STREQ(plate.pattern, "ab");
    EXPECT_EQ(plate.pattern_shift, 0);

    concentric_properties_t rings{};
    ASSERT_EQ(scrinfo_get_concentric_properties(
                  dot("[Concentric]\nRulingdep = 1\nPixelAreaLin = 2\nGrade = 3\nSpaceThickness_pix = 1.75\n"
                      "RingThickness_pix = 2.5\n"),
                  name.c_str(), &rings),
              1);
    EXPECT_EQ(rings.ring_thickness_pix, 2.5);
    EXPECT_EQ(rings.space_thickness_pix, 1.75);
    EXPECT_EQ(rings.grade, 3);
    EXPECT_EQ(rings.pixel_area_lin, 2);
    EXPECT_EQ(rings.rulingdep, 1);
    rings = {};
    EXPECT_EQ(scrinfo_get_concentric_properties(
                  dot("[Concentric]\nRingThickness_pix = 2.5\nSpaceThickness_pix = 1.75\nPixelAreaLin = 2\n"),
                  name.c_str(), &rings),
              19);
    EXPECT_EQ(rings.space_thickness_pix, 1.75);
    EXPECT_EQ(rings.pixel_area_lin, 0); // read after "Grade", which is missing
    EXPECT_EQ(scrinfo_get_error(handle.get()), 0);
    EXPECT_EQ(scrinfo_get_concentric_properties(handle.get(), "absent", &rings), 0);
    EXPECT_EQ(scrinfo_get_error(handle.get()), 3);
}

// A number of a record that is not finite is refused with 20 (also the status), never read as a
// missing item (which would switch the effect off quietly) nor as a value; every record and every
// form of such a number.
TEST_F(NestovarRecordsLocale, NumbersThatAreNotFiniteAreRefused)
{
    const std::string cell = "[CellCenter]\nruling_multi = 2\nstart_point = 0.25\nstart_size = 0.5\n"
                             "end_point = 0.75\nend_size = 1.5\nquanta_end = 0.125\nperforate_solid = 1\n";
    const std::string plate = "[PlateCell]\npattern = ab\npattern_threshold = 0.5\npattern_shift = 3\n";
    const std::string rings = "[Concentric]\nRingThickness_pix = 2.5\nSpaceThickness_pix = 1.75\nGrade = 3\n"
                              "PixelAreaLin = 2\nRulingdep = 1\n";
    const std::string highlight = "[Tavernel]\norigdot = C\nmindot = 9\ndist_h = 1.5\ndist_s = 2.5\n";
    const std::string advanced = "[AdvancedParameters]\nDistanceFrom45_deg = 2\nMaxAngleFault_deg = 1\n"
                                 "MaxRulingFault_lpi = 5\n";
    const std::string filter = "[OutputFilter]\nFilter = on\nMin_NomRuling4000 = 80\nMax_NomRuling4000 = 200\n";
    const std::string groove = std::string(kGroove) + "perfoexc = -1\nperfoshift = 1\napproximate ruling = 300\n"
                                                      "approximate angle = 15\nresolution = 2540\n"
                                                      "stop original screen = 0.98\n";
    using Reader = std::function<int(scrinfo_handle*, const char*)>;
    const Reader readCell = [](scrinfo_handle* h, const char* d) {
        cellcenter_properties_t r{};
        return scrinfo_get_cellcenter_properties(h, d, &r);
    };
    const Reader readPlate = [](scrinfo_handle* h, const char* d) {
        platecell_properties_t r{};
        return scrinfo_get_platecell_properties(h, d, &r);
    };
    const Reader readRings = [](scrinfo_handle* h, const char* d) {
        concentric_properties_t r{};
        return scrinfo_get_concentric_properties(h, d, &r);
    };
    const Reader readGroove = [](scrinfo_handle* h, const char* d) {
        wendrill_properties_t r{};
        return scrinfo_get_wendrill_properties(h, d, &r);
    };
    const Reader readHighlight = [](scrinfo_handle* h, const char* d) {
        quillon_properties_t r{};
        return scrinfo_get_quillon_properties(h, d, &r);
    };
    const Reader readAdvanced = [](scrinfo_handle* h, const char* d) {
        advanced_parameters_t r{};
        return scrinfo_get_advanced_parameters(h, d, &r);
    };
    const Reader readFilter = [](scrinfo_handle* h, const char* d) {
        outputfilter_properties_t r{};
        const int result = scrinfo_get_outputfilter(h, d, &r);
        // Refused, the record holds the defaults.
        return result == 1 ? 1 : r.filter_off == 1 && r.min_nom_ruling_4000 == -1.0 ? 0 : -1;
    };
    const struct {
        const std::string& text;
        const char* item;
        Reader read;
        int refused;
    } cases[] = {
        {cell, "start_point", readCell, 20},          {cell, "quanta_end", readCell, 20},
        {plate, "pattern_threshold", readPlate, 20},  {rings, "RingThickness_pix", readRings, 20},
        {rings, "SpaceThickness_pix", readRings, 20}, {groove, "start percentage", readGroove, 20},
        {groove, "perfoexc", readGroove, 20},         {groove, "stop original screen", readGroove, 20},
        {groove, "resolution", readGroove, 20},       {highlight, "dist_h", readHighlight, 20},
        {highlight, "dist_s", readHighlight, 20},     {advanced, "MaxRulingFault_lpi", readAdvanced, 20},
        {advanced, "DistanceFrom45_deg", readAdvanced, 20}, {filter, "Max_NomRuling4000", readFilter, 0},
    };
    for (const auto& c : cases)
        for (const char* value : {"nan", "inf", "-inf", "1e999"}) {
            SCOPED_TRACE(std::string(c.item) + " = " + value);
            EXPECT_EQ(c.read(dot("[dotname]\nname = n\n" + c.text), name.c_str()), 1);
            // The first of two items of one name is the one read.
            const std::size_t at = c.text.find(']') + 2;
            const std::string text = c.text.substr(0, at) + c.item + " = " + value + "\n" + c.text.substr(at);
            EXPECT_EQ(c.read(dot("[dotname]\nname = n\n" + text), name.c_str()), c.refused);
            EXPECT_EQ(scrinfo_get_error(handle.get()), 20);
        }
}

TEST_F(NestovarRecordsLocale, OutputFilter)
{
    const struct {
        std::string topic;
        outputfilter_properties_t expected;
    } cases[] = {
        {"", {1, 1, 1, -1.0, -1.0}},
        {"[OutputFilter]\nFilter = off\nAllowOffsetAngles = 0\nMin_NomRuling4000 = 80\n", {1, 1, 1, -1.0, -1.0}},
        {"[OutputFilter]\nFilter = ON\nAllowOffsetAngles = 0\nMin_NomRuling4000 = 80.5\n", {0, 0, 1, 80.5, -1.0}},
        {"[OutputFilter]\nFilter = on\nAllowFlexoAngles = 0\nMax_NomRuling4000 = 200\n", {0, 1, 0, -1.0, 200.0}},
        {"[OutputFilter]\nFilter = onward\n", {1, 1, 1, -1.0, -1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        outputfilter_properties_t record{7, 7, 7, 7.0, 7.0};
        ASSERT_EQ(scrinfo_get_outputfilter(dot("[dotname]\nname = f\n" + c.topic), name.c_str(), &record), 1);
        EXPECT_EQ(record.filter_off, c.expected.filter_off);
        EXPECT_EQ(record.allow_offset_angles, c.expected.allow_offset_angles);
        EXPECT_EQ(record.allow_flexo_angles, c.expected.allow_flexo_angles);
        EXPECT_EQ(record.min_nom_ruling_4000, c.expected.min_nom_ruling_4000);
        EXPECT_EQ(record.max_nom_ruling_4000, c.expected.max_nom_ruling_4000);
    }
    outputfilter_properties_t record{7, 7, 7, 7.0, 7.0};
    EXPECT_EQ(scrinfo_get_outputfilter(nullptr, "x", &record), 0);
    EXPECT_EQ(record.filter_off, 1); // defaults written for a null handle as well
    EXPECT_EQ(record.min_nom_ruling_4000, -1.0);
}

TEST_F(NestovarRecordsLocale, OriginalDot)
{
    const struct {
        std::string text;
        int result;
        std::string expected;
        int status;
    } cases[] = {
        {"[dotname]\norig = O\nmnem = M\n" + std::string(kGroove), 1, "O", 0},
        {"[dotname]\nmnem = M\n" + std::string(kGroove), 1, "C", 0},
        {"[dotname]\nmnem = M\n[QuillonFlex]\norigdot = Q\nmindot = 2\n", 1, "Q", 0},
        {"[dotname]\nmnem = M\n[QuillonFlex]\norigdot = Q\n", 1, "M", 0},
        {"[dotname]\nname = nothing\n", 0, "", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char buffer[64] = "";
        EXPECT_EQ(scrinfo_get_original_dot(dot(c.text), name.c_str(), buffer, sizeof buffer), c.result);
        EXPECT_EQ(std::string(buffer), c.expected);
        EXPECT_EQ(scrinfo_get_error(handle.get()), c.status);
    }
    char small[3];
    ASSERT_EQ(scrinfo_get_original_dot(dot("[dotname]\norig = Original\n"), name.c_str(), small, sizeof small), 1);
    EXPECT_STREQ(small, "Or");
    EXPECT_EQ(scrinfo_get_original_dot(handle.get(), "absent", small, sizeof small), 0);
    EXPECT_EQ(scrinfo_get_error(handle.get()), 3);
}
