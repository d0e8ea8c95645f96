// The layout functions that answer from the chart tables, over the demo installation: the
// resource chart, the export map and exports, the verification chart and layout packages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <Colvarin/Library.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/MeasureInterfaceFunctions.h>
#include <Ostrivo/MeterFunctions.h>
#include <Ostrivo/TMTDb.h>
#include <Rebbelon/FilePacker.h>
#include <Rebbelon/Rebbelon.h>
#include <TestSupport/CLocale.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/CgatsText.h>
#include <TestSupport/Files.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/TempDir.h>

namespace {

namespace fs = std::filesystem;

const char kResourceChart[] = "IO_Resource_CMYK";
const char kTableLayout[] = "FOGRA39L table";

class OstrivoLayoutTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        library = TCMS_Init((TestSupport::dataDir() / "cms").string() + "/", writable.str(), nullptr, false, false);
        ASSERT_TRUE(library);
        ASSERT_EQ(TCMS_MeasureInit(library), 0);
    }
    void TearDown() override { TCMS_MeasureEnd(); }

    // A CMYK chart of samples patches (C = sample number) with rows x columns.
    static TCgats chart(int samples, int rows, int columns)
    {
        TCgats::Rows values;
        for (int s = 0; s < samples; ++s)
            values.push_back({double(s), 10.0, 20.0, 30.0});
        TCgats c(100.0, 0.0, values, {}, {}, {}, {}, {}, {}, 0, 0, 0, false);
        c.AddLayoutInfo(rows, columns, 1, 0, 6.0, 7.0, 1.0, 1.0, 0, -1, -1, 0, nullptr);
        return c;
    }
    std::vector<double> coordinates(const char* name, int* samples, int* inks)
    {
        double* list = nullptr;
        if (TCMS_LayoutGetCoordinateList(name, samples, inks, &list) != 0)
            return {};
        std::vector<double> out(list, list + *samples * *inks);
        std::free(list);
        return out;
    }

    TestSupport::TempDir writable;
    TestSupport::TempDir work;
    TCMSLibraryPtr library;
};

TEST_F(OstrivoLayoutTables, DemoResourceChartInAnyLocale)
{
    EXPECT_EQ(TCMS_LayoutGetNrSamples(kResourceChart), 136);
    EXPECT_EQ(TCMS_LayoutGetNrPages(kResourceChart), 1);

    const Ostrivo::TLayoutPatternList list = TCMS_LayoutGetPatternList(kResourceChart);
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].size(), 1u);
    ASSERT_EQ(list[0][0].size(), 2u);
    const Ostrivo::TLayoutPattern& grid = list[0][0][0];
    const Ostrivo::TLayoutPattern& ramp = list[0][0][1];
    EXPECT_EQ(std::vector<double>({grid.x, double(grid.nx), grid.patternWidth, grid.gapWidth, grid.y, double(grid.ny),
                                   grid.patternHeight, grid.gapHeight}),
              std::vector<double>({20, 25, 8, 1, 20, 5, 8, 1}));
    EXPECT_EQ(std::vector<double>({ramp.x, double(ramp.nx), ramp.y, double(ramp.ny)}),
              std::vector<double>({20, 11, 70, 1}));

    // Sample i in row i: C, M, Y at 0 to 100 % in steps of 25 (cyan fastest), then the K ramp.
    int samples = 0, inks = 0;
    const std::vector<double> values = coordinates(kResourceChart, &samples, &inks);
    ASSERT_EQ(samples, 136);
    ASSERT_EQ(inks, 4);
    for (int i = 0; i < samples; ++i) {
        const std::vector<double> expected =
            i < 125 ? std::vector<double>{25.0 * (i % 5), 25.0 * (i / 5 % 5), 25.0 * (i / 25), 0.0}
                    : std::vector<double>{0.0, 0.0, 0.0, 10.0 * (i - 125)};
        for (int k = 0; k < 4; ++k)
            ASSERT_NEAR(values[static_cast<std::size_t>(i * 4 + k)], expected[static_cast<std::size_t>(k)], 1e-9)
                << "sample " << i << " ink " << k;
    }

    const std::unique_ptr<TMTDb> tables = Ostrivo::OpenChartTables(kResourceChart);
    ASSERT_TRUE(tables);
    ASSERT_EQ(tables->GetError(), 0);
    EXPECT_EQ(tables->GetColorModel(), 12);
    double w = 0, h = 0, x = 0, y = 0;
    ASSERT_EQ(tables->GetPageSize(&w, &h), 0);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(320.0, 230.0));
    std::string name;
    ASSERT_EQ(tables->GetRefLocationName(1, 1, 2, name), 0);
    EXPECT_EQ(name, "bottom right");
    ASSERT_EQ(tables->GetRefPlace(1, 1, 1, &x, &y), 0);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(212.0, 20.0));
    double cx[3], cy[3];
    ASSERT_EQ(tables->GetPlace(1, 1, 2, cx, cy), 0);
    EXPECT_EQ(cx[1], 100.0);
    // The search finds C 50, M 25, Y 75 at 2 + 5 + 75.
    const double wanted[4] = {50, 25, 75, 0};
    int found = -1;
    ASSERT_EQ(tables->FindSampleByDeviceValues(wanted, 4, &found), 0);
    EXPECT_EQ(found, 82);
}

TEST_F(OstrivoLayoutTables, ExportMap)
{
    const TCgats tenSamples = chart(10, 3, 2);
    ASSERT_EQ(TCMS_LayoutAddFromCgats("Map", &tenSamples, "Gretag EyeOne", {}, false), 0);
    int* map = nullptr;
    int total = 0, tables = 0, rows = 0;
    ASSERT_EQ(TCMS_LayoutMapForExport("Map", &map, &total, &tables, &rows), 0);
    EXPECT_EQ(std::vector<int>(map, map + total), std::vector<int>({0, 2, 4, 1, 3, 5, 6, 8, 10, 7, 9, 11}));
    EXPECT_EQ(std::vector<int>({total, tables, rows}), std::vector<int>({12, 2, 3}));
    std::free(map);

    // On the Swing the last table is one place of 2 x 2 of its 7 patches: the tables hold 4,
    // not the 8 the map would need, so no map is made and nothing is exported.
    const TCgats swing = chart(7, 4, 5);
    ASSERT_EQ(TCMS_LayoutAddFromCgats("Swing", &swing, "Barbieri Swing", {}, false), 0);
    map = reinterpret_cast<int*>(1);
    EXPECT_EQ(TCMS_LayoutMapForExport("Swing", &map, &total, &tables, &rows), -1);
    EXPECT_EQ(map, nullptr);
    const std::string path = (work / "swing.it8").string();
    EXPECT_EQ(TCMS_LayoutExport("Swing", path.c_str(), 1), 1);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(OstrivoLayoutTables, ExportReadByLittleCmsInAnyLocale)
{
    int samples = 0, inks = 0;
    const std::vector<double> patches = coordinates(kTableLayout, &samples, &inks);
    ASSERT_EQ(samples, 1617);
    const char* const fields[] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};

    const std::string mapped = (work / "mapped.it8").string();
    ASSERT_EQ(TCMS_LayoutExport(kTableLayout, mapped.c_str(), 1), 0);
    TestSupport::LcmsIt8 it8(mapped);
    ASSERT_TRUE(it8);
    EXPECT_EQ(it8.propertyDbl("NUMBER_OF_SETS"), 1764.0); // three whole tables
    EXPECT_EQ(it8.propertyDbl("NUMBER_OF_ROWS"), 21.0);
    EXPECT_EQ(it8.propertyDbl("NUMBER_OF_COLUMNS"), 28.0);
    EXPECT_EQ(it8.propertyDbl("NUMBER_OF_PAGES"), 3.0);
    EXPECT_EQ(it8.propertyDbl("PATCH_WIDTH"), 8.0);
    // Column by column: row 1 of the file is the first patch of the second chart row (28);
    // the third table starts at 1176, and its first column turns to paper after 1176 + 15 x 28
    // (the last patch is 1616).
    struct Row {
        int row;
        int patch; // -1: paper
    } rows[] = {{0, 0}, {1, 28}, {21, 1}, {1176, 1176}, {1191, 1176 + 15 * 28}, {1192, -1}, {1763, -1}};
    for (const Row& r : rows)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(it8.value(r.row, fields[k]),
                        r.patch < 0 ? 0.0 : patches[static_cast<std::size_t>(r.patch * 4 + k)], 1e-6)
                << r.row << " " << fields[k];

    const std::string plain = (work / "plain.it8").string();
    ASSERT_EQ(TCMS_LayoutExport(kTableLayout, plain.c_str(), 0), 0);
    TestSupport::LcmsIt8 inOrder(plain);
    ASSERT_TRUE(inOrder);
    EXPECT_EQ(inOrder.propertyDbl("NUMBER_OF_SETS"), 1617.0);
    EXPECT_EQ(inOrder.propertyDbl("NUMBER_OF_ROWS"), 21.0);
    EXPECT_NEAR(inOrder.value(1616, "CMYK_K"), patches[1616 * 4 + 3], 1e-6);
    // The device values as the layout file gives them (10, not 9.999999999999998).
    const std::string shipped =
        TestSupport::readFile(TestSupport::dataDir() / "cms" / "layout" / "FOGRA39L_table.it8");
    for (const char* field : fields)
        EXPECT_EQ(TestSupport::cgatsFieldTexts(TestSupport::readFile(plain), field),
                  TestSupport::cgatsFieldTexts(shipped, field))
            << field;
    for (int i = 0; i < samples * inks; ++i)
        ASSERT_EQ(patches[static_cast<std::size_t>(i)], std::round(patches[static_cast<std::size_t>(i)])) << i;
}

TEST_F(OstrivoLayoutTables, VerificationChartReadByLittleCmsInAnyLocale)
{
    const char transform[] = "CMYKOGV_ClassicColors to FOGRA39L";
    const std::string path = (work / "verification.it8").string();
    ASSERT_EQ(TCMS_VerificationLayoutExportForSolvane("Paper_And_Solids", path.c_str(), 0, transform), 0);
    TestSupport::LcmsIt8 it8(path);
    ASSERT_TRUE(it8);
    // 5 layout samples; 5 tints of O, G and V; 5 of each hue neighbour pair without K (the hue
    // order is O, Y, G, C, V, M, K: five pairs); 5 of O with M for ink set 18.
    ASSERT_EQ(it8.propertyDbl("NUMBER_OF_SETS"), 50.0);
    EXPECT_EQ(it8.propertyDbl("NUMBER_OF_PAGES"), 1.0);
    // Seven channels after SAMPLE_ID, read by column.
    char** names = nullptr;
    ASSERT_EQ(it8.enumDataFormat(&names), 8);
    const auto value = [&](int row, int ink) { return it8.dataRowColDbl(row, ink + 1); };
    EXPECT_EQ(value(1, 0), 100.0); // the layout's cyan solid
    EXPECT_EQ(value(1, 4), 0.0);
    const double tints[] = {10, 20, 40, 70, 100};
    for (int t = 0; t < 5; ++t) {
        EXPECT_EQ(value(5 + t, 4), tints[t]);      // orange alone
        EXPECT_EQ(value(15 + t, 6), tints[t]);     // violet alone
        EXPECT_EQ(value(20 + t, 4), tints[t]);     // orange with yellow
        EXPECT_EQ(value(20 + t, 2), tints[t]);
        EXPECT_EQ(value(45 + t, 4), tints[t]);     // orange with magenta
        EXPECT_EQ(value(45 + t, 1), tints[t]);
        EXPECT_EQ(value(45 + t, 0) + value(45 + t, 2) + value(45 + t, 3), 0.0);
    }

    // The table layout's geometry travels along.
    ASSERT_EQ(TCMS_VerificationLayoutExportForSolvane(kTableLayout, path.c_str(), 0, transform), 0);
    TestSupport::LcmsIt8 table(path);
    ASSERT_TRUE(table);
    EXPECT_EQ(table.propertyDbl("NUMBER_OF_SETS"), 1617.0 + 45.0);
    EXPECT_EQ(table.propertyDbl("NUMBER_OF_ROWS"), 21.0);
    EXPECT_EQ(table.propertyDbl("NUMBER_OF_COLUMNS"), 28.0);

    EXPECT_EQ(TCMS_VerificationLayoutExportForSolvane("Paper_And_Solids", path.c_str(), 0, "no such transform"), 1);
}

// Charts the chart tables cannot number, and device values outside 0 to 100 %, are refused when
// they are added, with the reason on the error channel; what the tables can number is measurable.
TEST_F(OstrivoLayoutTables, AddRefusesWhatTheChartTablesCannotHold)
{
    std::vector<std::string> errors;
    error_set_handler(
        [](const char*, int, const char* message, void* to) {
            static_cast<std::vector<std::string>*>(to)->push_back(message);
        },
        &errors);
    const auto withValue = [](const char* value) {
        const std::string text = std::string("CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\n"
                                             "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n"
                                             "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 0 0 0 0\n2 0 ") +
                                 value + " 0 0\nEND_DATA\n";
        return TCgats(text.data(), text.size());
    };
    // One table of rows x columns patches, cyan 0 to 100 % over and over.
    const auto grid = [](int rows, int columns) {
        TCgats::Rows values;
        for (int s = 0; s < rows * columns; ++s)
            values.push_back({double(s % 101), 0.0, 0.0, 0.0});
        TCgats c(100.0, 0.0, values, {}, {}, {}, {}, {}, {}, 0, 0, 0, false);
        c.AddLayoutInfo(rows, columns, 1, 0, 6.0, 7.0, 1.0, 1.0, 0, -1, -1, 0, nullptr);
        return c;
    };
    struct Case {
        const char* what;
        TCgats chart;
        int result;
        const char* reason; // a text the error line holds; null: no line
    } cases[] = {
        {"255 rows", grid(255, 1), 0, nullptr},
        {"255 columns", grid(1, 255), 0, nullptr},
        {"256 rows", grid(256, 1), 1, "rows 256, columns 1; the chart tables hold at most 255 of each"},
        {"256 columns", grid(1, 256), 1, "rows 1, columns 256; the chart tables hold at most 255 of each"},
        {"0 and 100 %", withValue("100"), 0, nullptr},
        {"-50 %", withValue("-50"), 1, "sample 2 holds the device value -50 %, outside 0 to 100 %"},
        {"150 %", withValue("150"), 1, "sample 2 holds the device value 150 %, outside 0 to 100 %"},
        {"just above 100 %", withValue("100.0000001"), 1, "the device value 100.0000001 %"},
        {"not a number", withValue("nan"), 1, nullptr},
        {"infinite", withValue("1e999"), 1, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        const std::string name = "Limits " + std::to_string(n++);
        EXPECT_EQ(TCMS_LayoutAddFromCgats(name.c_str(), &c.chart, "Gretag EyeOne IO", {}, false), c.result);
        EXPECT_EQ(TCMS_LayoutExists(name.c_str()), c.result == 0 ? 1 : 0);
        if (c.reason) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(name), std::string::npos) << errors[0];
        }
        if (c.result == 0 && c.chart.GetNrOfRows() > 0) {
            EXPECT_EQ(TCMS_LayoutGetNrPages(name.c_str()), 1) << "measurable";
        }
    }
    error_set_handler(nullptr, nullptr);
}

class OstrivoLayoutPackages : public OstrivoLayoutTables {
protected:
    std::string package(const char* description, const std::string& member)
    {
        const std::string path = (work / ("p" + std::to_string(count++) + ".zip")).string();
        FilePacker packer(path.c_str(), FilePacker::ModeCreate, description);
        EXPECT_EQ(packer.AddFileAsBuffer(member.data(), member.size(), "layout"), 0);
        EXPECT_EQ(packer.Close(), 0);
        return path;
    }
    int count = 0;
};

TEST_F(OstrivoLayoutPackages, RoundTripGivesTheSameText)
{
    const TCgats source = chart(10, 3, 2);
    ASSERT_EQ(TCMS_LayoutAddFromCgats("Packed", &source, "Gretag EyeOne", {}, false), 0);
    const std::string before = TCMS_LayoutGetCgats("Packed")->WriteToBuffer();
    const std::string path = (work / "packed.zip").string();
    ASSERT_EQ(TCMS_LayoutExportFP("Packed", path.c_str()), 0);
    EXPECT_EQ(FilePacker(path.c_str(), FilePacker::ModeRead, nullptr).GetDescription(), "Layout v1.0: Packed");
    ASSERT_EQ(TCMS_LayoutRemove("Packed"), 0);
    ASSERT_EQ(TCMS_LayoutImportFP(path.c_str(), "Packed"), 0);
    ASSERT_TRUE(TCMS_LayoutGetCgats("Packed"));
    EXPECT_EQ(TCMS_LayoutGetCgats("Packed")->WriteToBuffer(), before);
    EXPECT_TRUE(fs::exists(writable / "layout" / "Packed.it8"));
    EXPECT_EQ(TCMS_LayoutImportFP(path.c_str(), "Packed"), -1); // the name is taken now
    EXPECT_EQ(TCMS_LayoutExportFP("Nobody", path.c_str()), -1);

    // The next start reads the imported layout from its file: the same text again, with the
    // version the saved file carries.
    TCMS_MeasureSynchronize();
    ASSERT_TRUE(TCMS_LayoutGetCgats("Packed"));
    TCgats versioned(before.data(), before.size());
    versioned.SetVersion("1.000000");
    EXPECT_EQ(TCMS_LayoutGetCgats("Packed")->WriteToBuffer(), versioned.WriteToBuffer());
    EXPECT_STREQ(TCMS_LayoutGetSpectrophotometer("Packed"), "Gretag EyeOne");
}

// The demo's read-only table layout through a package under a new name, then a restart: the
// layout keeps its instrument, name, types, geometry and device values (the texts of the demo
// file, compared byte for byte), and LittleCMS reads the saved file as the demo file.
TEST_F(OstrivoLayoutPackages, ShippedLayoutSurvivesImportAndRestartInAnyLocale)
{
    const std::string path = (work / "demo.zip").string();
    ASSERT_EQ(TCMS_LayoutExportFP(kTableLayout, path.c_str()), 0);
    ASSERT_EQ(TCMS_LayoutImportFP(path.c_str(), "Imported demo"), 0);
    const fs::path saved = writable / "layout" / "Imported demo.it8";
    const fs::path shipped = TestSupport::dataDir() / "cms" / "layout" / "FOGRA39L_table.it8";
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "imported" : "after a restart");
        ASSERT_EQ(TCMS_LayoutExists("Imported demo"), 1);
        EXPECT_STREQ(TCMS_LayoutGetSpectrophotometer("Imported demo"), "Gretag EyeOne IO");
        EXPECT_STREQ(TCMS_LayoutGetGUIName("Imported demo"), "Imported demo");
        EXPECT_EQ(TCMS_LayoutIsOfType("Imported demo", Ostrivo::InkProfiling), 1);
        EXPECT_EQ(TCMS_LayoutGetIsReadOnly("Imported demo"), false);
        // Measurable as the demo layout is: the same table marker, tables and samples.
        EXPECT_EQ(TCMS_LayoutGetMarkerType("Imported demo"), TCMS_LayoutGetMarkerType(kTableLayout));
        EXPECT_EQ(TCMS_LayoutGetNrSamples("Imported demo"), 1617);
        EXPECT_EQ(TCMS_LayoutGetNrPages("Imported demo"), 3);
        EXPECT_EQ(TCMS_LayoutGetPatternList("Imported demo").size(), 3u);
        TCMS_MeasureSynchronize();
    }
    // The simulated table takes it for a run.
    TCMS_MeterSetDummy("Gretag EyeOne IO");
    ASSERT_EQ(TCMS_MeterDetect(), 0);
    EXPECT_TRUE(TCMS_MIFNew("Imported demo", false, nullptr));
    TCMS_MeterDelete();
    TCMS_MeterSetDummy("");

    const TestSupport::LcmsIt8 it8(saved.string());
    const TestSupport::LcmsIt8 demo(shipped.string());
    ASSERT_TRUE(it8);
    ASSERT_TRUE(demo);
    EXPECT_STREQ(it8.property("SPECTROPHOTOMETER"), "Gretag EyeOne IO");
    EXPECT_STREQ(it8.property("GUI_NAME"), "Imported demo");
    EXPECT_STREQ(it8.property("TARGET_TYPE"), "ink profiling");
    EXPECT_EQ(it8.propertyDbl("NUMBER_OF_SETS"), 1617.0);
    for (const char* keyword : {"NUMBER_OF_ROWS", "NUMBER_OF_COLUMNS", "NUMBER_OF_PAGES", "PATCH_WIDTH"})
        EXPECT_EQ(it8.propertyDbl(keyword), demo.propertyDbl(keyword)) << keyword;
    const std::string savedText = TestSupport::readFile(saved);
    const std::string shippedText = TestSupport::readFile(shipped);
    for (const char* field : {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"}) {
        const std::vector<std::string> written = TestSupport::cgatsFieldTexts(savedText, field);
        ASSERT_EQ(written, TestSupport::cgatsFieldTexts(shippedText, field)) << field;
        for (int row = 0; row < 1617; row += 97)
            EXPECT_EQ(it8.value(row, field), demo.value(row, field)) << field << " " << row;
    }
    for (const char* field : {"LAB_L", "LAB_A", "LAB_B"})
        EXPECT_NEAR(it8.value(700, field), demo.value(700, field), 1e-9) << field;
}

// What the installation's next program start finds: the output of the second program on the
// data root and the writable folder of the tests (the program's own exit checked).
std::string nextStart(const TestSupport::TempDir& writable, const std::vector<std::string>& command)
{
    std::vector<std::string> argv{OSTRIVO_LAYOUT_PROGRAM, (TestSupport::dataDir() / "cms").string() + "/",
                                  writable.str()};
    argv.insert(argv.end(), command.begin(), command.end());
    std::string output;
    const TestSupport::ChildExit end = TestSupport::runProgram(argv, &output);
    EXPECT_TRUE(end.exited && end.code == 0) << "exit " << end.code << " signal " << end.signal;
    return output;
}

// A user imports the demo table layout's package, renames the imported layout, copies it and
// starts the program again: the new process finds the renamed layout and its copy in the layout
// folder, writable, and walks both as the shipped layout: the same tables, pages, places, rows
// and columns, sample after sample, with the same device values. (An imported layout held as one
// that lives only in memory would be renamed and copied in memory only.)
TEST_F(OstrivoLayoutPackages, ImportedLayoutWalksAsTheOriginalAtTheNextStart)
{
    const std::string path = (work / "demo.zip").string();
    ASSERT_EQ(TCMS_LayoutExportFP(kTableLayout, path.c_str()), 0);
    ASSERT_EQ(TCMS_LayoutImportFP(path.c_str(), "Imported demo"), 0);
    ASSERT_EQ(TCMS_LayoutRename("Imported demo", "Renamed demo"), 0);
    ASSERT_EQ(TCMS_LayoutCopy("Renamed demo", "Copied demo"), 0);
    TCMS_MeasureEnd();

    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t from = 0;
        for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
            out.push_back(text.substr(from, end - from));
        return out;
    };
    const std::vector<std::string> original = lines(nextStart(writable, {"walk", kTableLayout}));
    ASSERT_EQ(original.size(), 2u + 1617u);
    EXPECT_EQ(original[0], "layout FOGRA39L table: external 0, read-only 1");
    EXPECT_EQ(original[1], "1617 samples of 4 inks, walked in 1617 samples over 3 tables");
    // Hand-read from the shipped file: the second table begins with sample 589 (C 20, M 30, Y 85).
    EXPECT_EQ(original[2 + 588], "589: table 2 page 1 place 1 column 1 row 1: 20 30 85 0");
    for (const char* name : {"Renamed demo", "Copied demo"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> walked = lines(nextStart(writable, {"walk", name}));
        ASSERT_EQ(walked.size(), original.size()) << (walked.empty() ? "" : walked[0]);
        EXPECT_EQ(walked[0], "layout " + std::string(name) + ": external 0, read-only 0");
        for (std::size_t i = 1; i < original.size(); ++i)
            ASSERT_EQ(walked[i], original[i]) << "line " << i;
    }
    EXPECT_EQ(nextStart(writable, {"walk", "Imported demo"}), "no layout Imported demo\n");
    ASSERT_EQ(TCMS_MeasureInit(library), 0);
}

// Names beyond ASCII come back from their package in every locale: the C locale of a service
// or a command-line tool, a German UTF-8 one and a German Latin-1 one.
TEST_F(OstrivoLayoutPackages, NamesBeyondAsciiImportInEveryLocale)
{
    const TCgats source = chart(4, 2, 2);
    const fs::path folder = writable / "layout";
    for (const char* locale : {"C", "de_DE.UTF-8", "de_DE.ISO-8859-1"}) {
        const TestSupport::ProcessLocaleScope scope(locale);
        if (!scope.available())
            continue;
        for (const char* name : {"Gr\xc3\xbcne10", "a\xe2\x80\x93" "b10"}) {
            SCOPED_TRACE(std::string(locale) + " " + name);
            const std::string path = (work / "names.zip").string();
            ASSERT_EQ(TCMS_LayoutAddFromCgats(name, &source, "Gretag EyeOne", {}, false), 0);
            ASSERT_EQ(TCMS_LayoutExportFP(name, path.c_str()), 0);
            // The member's name is stored as UTF-8 bytes.
            EXPECT_NE(TestSupport::readFile(path).find(name), std::string::npos);
            EXPECT_EQ(FilePacker(path.c_str(), FilePacker::ModeRead, nullptr).MemberNames(),
                      std::vector<std::string>{name});
            ASSERT_EQ(TCMS_LayoutRemove(name), 0);
            EXPECT_EQ(TCMS_LayoutImportFP(path.c_str(), name), 0);
            EXPECT_EQ(TCMS_LayoutExists(name), 1);
            EXPECT_TRUE(fs::exists(folder / (std::string(name) + ".it8")));
            EXPECT_EQ(TCMS_LayoutRemove(name), 0);
        }
    }
}

// Every refused package is refused with a line on the error channel that says why.
TEST_F(OstrivoLayoutPackages, AcceptedAndRefusedPackagesTable)
{
    TCgats source = chart(4, 2, 2);
    source.SetSpectrophotometerName("Gretag EyeOne");
    const std::string text = source.WriteToBuffer();
    const std::string noInstrument = chart(4, 2, 2).WriteToBuffer();
    const char notDescribed[] = "is not described as \"Layout v1.0\"";
    struct Case {
        const char* what;
        std::string path;
        int result;
        const char* reason; // what the error line says; null for an accepted package
    } cases[] = {
        {"exact description", package("Layout v1.0", text), 0, nullptr},
        {"anything after it", package("Layout v1.0-beta and more", text), 0, nullptr},
        {"another version", package("Layout v1.1: x", text), -1, notDescribed},
        {"no description", package(nullptr, text), -1, notDescribed},
        {"no CGATS text", package("Layout v1.0: x", "BEGIN_DATA\n1 2\n"), -1, "holds no CGATS layout: "},
        {"no instrument", package("Layout v1.0: x", noInstrument), -1, "names no instrument"},
        {"no archive", (work / "text.zip").string(), -1, "cannot be read: not a zip archive"},
        // Then the system's text, in the locale's language.
        {"missing", (work / "missing.zip").string(), -1, "cannot be read: "},
        {"above 64 MB", (work / "large.zip").string(), -1, "is larger than a layout package may be"},
    };
    TestSupport::writeFile(work / "text.zip", text);
    // Above 64 MB a package is refused unread (a sparse file: nothing is written).
    fs::copy_file(cases[0].path, work / "large.zip");
    fs::resize_file(work / "large.zip", (std::uintmax_t(64) << 20) + 1);
    std::vector<std::string> errors;
    error_set_handler(
        [](const char*, int, const char* message, void* to) {
            static_cast<std::vector<std::string>*>(to)->push_back(message);
        },
        &errors);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        const std::string name = "Imported " + std::to_string(n++);
        EXPECT_EQ(TCMS_LayoutImportFP(c.path.c_str(), name.c_str()), c.result);
        EXPECT_EQ(TCMS_LayoutExists(name.c_str()), c.result == 0 ? 1 : 0);
        if (!c.reason) {
            EXPECT_EQ(errors, std::vector<std::string>());
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("layout package " + c.path + " "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
    error_set_handler(nullptr, nullptr);

    // A name that reads as a path is saved inside the writable layout folder.
    ASSERT_EQ(TCMS_LayoutImportFP(cases[0].path.c_str(), "../x"), 0);
    EXPECT_EQ(TCMS_LayoutExists("../x"), 1);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(writable.path())) {
        if (e.is_regular_file()) {
            EXPECT_EQ(e.path().parent_path(), writable / "layout") << e.path();
        }
    }
}

// Two programs on one installation (two workstations on a shared data folder, or the program
// beside a tool): the first has loaded its layouts when the second saves a new layout. A new
// layout of a name whose file exists by then is refused as a name the store holds is, and the
// other program's file stays as it was; the refusal names the layout.
class OstrivoSharedLayoutFolder : public OstrivoLayoutTables {
protected:
    void SetUp() override
    {
        OstrivoLayoutTables::SetUp();
        error_set_handler(
            [](const char*, int, const char* message, void* to) {
                static_cast<std::vector<std::string>*>(to)->push_back(message);
            },
            &errors);
    }
    void TearDown() override
    {
        error_set_handler(nullptr, nullptr);
        OstrivoLayoutTables::TearDown();
    }
    // A four-sample layout chart of one cyan value.
    static TCgats cyan(double c)
    {
        return TCgats(100.0, 0.0, {{c, 0, 0, 0}, {c, 10, 0, 0}, {c, 20, 0, 0}, {c, 30, 0, 0}}, {}, {}, {}, {}, {},
                      {}, 0, 0, 0, false);
    }
    fs::path layoutFile(const std::string& name) const { return writable / "layout" / (name + ".it8"); }
    // The cyan values of a layout file as LittleCMS reads them; empty when it cannot.
    static std::vector<double> cyanOf(const fs::path& file)
    {
        const TestSupport::LcmsIt8 it8(file.string());
        std::vector<double> values;
        if (it8)
            for (int row = 0; row < static_cast<int>(it8.propertyDbl("NUMBER_OF_SETS")); ++row)
                values.push_back(it8.value(row, "CMYK_C"));
        return values;
    }
    bool refusedAsExisting(const std::string& name) const
    {
        for (const std::string& e : errors)
            if (e.find("layout " + name + ": a layout of that name exists") != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> errors;
};

TEST_F(OstrivoSharedLayoutFolder, ANewLayoutNeverReplacesOneAnotherProgramSaved)
{
    const TCgats mine = cyan(10);
    ASSERT_EQ(TCMS_LayoutAddFromCgats("Mine", &mine, "Gretag EyeOne", {}, true), 0);
    const std::string package = (work / "mine.zip").string();
    ASSERT_EQ(TCMS_LayoutExportFP("Mine", package.c_str()), 0);
    // The other program, started on the same installation, saves four layouts late.
    for (const char* name : {"Late", "Late copy", "Late rename", "Late import"})
        ASSERT_EQ(nextStart(writable, {"add", name, "40"}), "0\n") << name;
    const std::vector<double> theirs(4, 40.0);
    std::vector<std::string> texts;
    for (const char* name : {"Late", "Late copy", "Late rename", "Late import"}) {
        ASSERT_EQ(cyanOf(layoutFile(name)), theirs) << name;
        texts.push_back(TestSupport::readFile(layoutFile(name)));
    }

    // This program, which has not seen them, makes new layouts of those names: each is refused.
    struct Case {
        const char* name;
        std::function<int()> make;
        int refused;
    } cases[] = {
        {"Late", [&] { return TCMS_LayoutAddFromCgats("Late", &mine, "Gretag EyeOne", {}, true); }, 1},
        {"Late copy", [] { return TCMS_LayoutCopy("Mine", "Late copy"); }, 1},
        {"Late rename", [] { return TCMS_LayoutRename("Mine", "Late rename"); }, 1},
        {"Late import", [&] { return TCMS_LayoutImportFP(package.c_str(), "Late import"); }, -1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        errors.clear();
        EXPECT_EQ(c.make(), c.refused);
        EXPECT_EQ(TCMS_LayoutExists(c.name), 0);
        EXPECT_TRUE(refusedAsExisting(c.name)) << (errors.empty() ? "no error line" : errors[0]);
        EXPECT_EQ(TestSupport::readFile(layoutFile(c.name)), texts[i]);
    }
    // The refused rename keeps the layout under its name, with its file.
    EXPECT_EQ(TCMS_LayoutExists("Mine"), 1);
    EXPECT_EQ(cyanOf(layoutFile("Mine")), std::vector<double>(4, 10.0));
    // No temporary file is left behind.
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(writable / "layout"))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Late copy.it8", "Late import.it8", "Late rename.it8", "Late.it8",
                                               "Mine.it8"}));
    // The next start finds the other program's layouts.
    EXPECT_EQ(nextStart(writable, {"walk", "Late"}).substr(0, 37), "layout Late: external 0, read-only 0\n");
}

// Both programs make a layout of one name at the same moment, round after round: one is told
// success and its layout is the file, the other is refused.
TEST_F(OstrivoSharedLayoutFolder, SameMomentCreatesLeaveOneLayout)
{
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const std::string name = "Race " + std::to_string(round);
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        TestSupport::ChildProcess other = TestSupport::ChildProcess::fork([&](int report) {
            ::close(gate[1]);
            char go = 0;
            if (::read(gate[0], &go, 1) != 1)
                return 1;
            const TCgats theirs = cyan(40);
            TestSupport::ChildProcess::report(
                report, std::to_string(TCMS_LayoutAddFromCgats(name.c_str(), &theirs, "Gretag EyeOne", {}, true)));
            return 0;
        });
        ::close(gate[0]);
        const TCgats mine = cyan(10);
        ASSERT_EQ(::write(gate[1], "g", 1), 1);
        const int mineResult = TCMS_LayoutAddFromCgats(name.c_str(), &mine, "Gretag EyeOne", {}, true);
        ::close(gate[1]);
        std::string line;
        ASSERT_TRUE(other.readLine(line));
        const TestSupport::ChildExit end = other.wait();
        ASSERT_TRUE(end.exited && end.code == 0);
        const int theirsResult = std::stoi(line);
        ASSERT_EQ(std::min(mineResult, theirsResult), 0) << mineResult << " " << theirsResult;
        ASSERT_EQ(std::max(mineResult, theirsResult), 1) << mineResult << " " << theirsResult;
        EXPECT_EQ(TCMS_LayoutExists(name.c_str()), mineResult == 0 ? 1 : 0);
        EXPECT_EQ(cyanOf(layoutFile(name)), std::vector<double>(4, mineResult == 0 ? 10.0 : 40.0));
    }
}

} // namespace
