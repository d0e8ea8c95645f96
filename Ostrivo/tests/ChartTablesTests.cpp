// The chart tables: grids, places and reference places of CGATS charts, resource descriptions
// with the counter wheel, the search, the walk's current sample, and the error lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Nucleorin/TCgats.h>
#include <Ostrivo/TMTDbCgats.h>
#include <Ostrivo/TMTDbRdb.h>
#include <Rebbelon/Rebbelon.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

namespace {

// A CMYK chart of samples patches with the layout keywords given (0: left out).
TCgats chartOf(int samples, int rows, int columns, int kind = 0, int rowLength = 0)
{
    TCgats::Rows values;
    for (int s = 0; s < samples; ++s)
        values.push_back({double(s % 101), 0.0, 0.0, 0.0});
    TCgats chart(100.0, 0.0, values, {}, {}, {}, {}, {}, {}, 0, 0, 0, false);
    if (rows > 0 || columns > 0)
        chart.AddLayoutInfo(rows, columns, 1, kind, 6.0, 7.5, 1.0, 1.5, 0, -1, -1, 0, nullptr);
    if (rowLength > 0)
        chart.AddCustomTag("LGOROWLENGTH", std::to_string(rowLength).c_str());
    return chart;
}

// The grids of all places, table after table: {nx, ny} per place.
std::vector<std::vector<int>> grids(TMTDb& db)
{
    std::vector<std::vector<int>> out;
    for (const auto& table : db.GetPatternList())
        for (const auto& page : table)
            for (const auto& place : page)
                out.push_back({place.nx, place.ny});
    return out;
}

// Collects the error lines of the utilities' reporter while it lives.
class CapturedErrors {
public:
    CapturedErrors() : m_previous(error_set_handler(&CapturedErrors::handle, this)) {}
    ~CapturedErrors() { error_set_handler(m_previous, nullptr); }
    std::vector<std::string> lines;

private:
    static void handle(const char*, int, const char* message, void* context)
    {
        static_cast<CapturedErrors*>(context)->lines.push_back(message);
    }
    rebbelon_error_handler m_previous;
};

TEST(OstrivoChartTables, CgatsPlacesAndGridsTable)
{
    struct Case {
        const char* what;
        int samples, rows, columns, kind, rowLength;
        const char* instrument;
        std::vector<std::vector<int>> grids;
        int nrSamples;
    } cases[] = {
        {"2 tables of 20 and 5", 25, 4, 5, 0, 0, "Gretag EyeOne", {{5, 4}, {1, 5}}, 25},
        {"a full last table by the row length", 40, 4, 5, 0, 0, "Gretag EyeOne", {{5, 4}, {4, 5}}, 40},
        {"row length 3, remainder 1", 19, 3, 4, 0, 3, "Gretag EyeOne", {{4, 3}, {3, 1}, {2, 2}}, 19},
        {"fewer than a row", 22, 4, 5, 0, 0, "Gretag EyeOne", {{5, 4}, {1, 2}}, 22},
        {"Zandor, full rows and a remainder", 27, 4, 5, 1, 0, "Gretag EyeOne", {{5, 4}, {5, 1}, {2, 1}}, 27},
        {"Zandor, less than a row", 23, 4, 5, 1, 0, "Gretag EyeOne", {{5, 4}, {3, 1}}, 23},
        {"Zandor on the Swing", 27, 4, 5, 1, 0, "Barbieri Swing", {{5, 4}, {5, 2}}, 30},
    };
    for (const Case& c : cases) {
        TMTDbCgats db("L", chartOf(c.samples, c.rows, c.columns, c.kind, c.rowLength), c.instrument);
        ASSERT_EQ(db.GetError(), 0) << c.what;
        EXPECT_EQ(grids(db), c.grids) << c.what;
        EXPECT_EQ(db.GetNrSamples(), c.nrSamples) << c.what;
        EXPECT_EQ(db.GetNrTables(), 2) << c.what;
    }
    // The sequencers' rule: the last table as full rows in one place.
    TMTDbCgats db("L", chartOf(27, 4, 5), "Gretag EyeOne");
    db.SetSingleLastPlace(true);
    ASSERT_EQ(db.InitLists(), 0);
    EXPECT_EQ(grids(db), (std::vector<std::vector<int>>{{5, 4}, {2, 4}}));
}

TEST(OstrivoChartTables, CgatsPositionsNamesAndPageSizes)
{
    // Pattern width 7.5 and height 6 (keywords), places of 5 x 4 and a second place below.
    TMTDbCgats strip("L", chartOf(27, 4, 5, 1), "Gretag EyeOne");
    TMTDbCgats table("L", chartOf(27, 4, 5, 1), "Gretag EyeOne IO");
    struct Case {
        TMTDb* db;
        int table, ref;
        double x, y;
    } refs[] = {
        {&strip, 1, 0, 22.4, 33.1},
        {&strip, 1, 1, 22.4 + 4 * 7.5, 33.1},
        {&strip, 1, 2, 22.4 + 4 * 7.5, 33.1 + 3 * 6.0},
        {&strip, 2, 2, 22.4 + 4 * 7.5, 33.1 + (1 + 1 - 1) * 6.0}, // two places of one row
        {&strip, 1, 7, 22.4, 33.1},
        {&table, 1, 0, 150.0, 125.0},
        {&table, 1, 1, 150.0 - 4 * 7.5, 125.0}, // the table counts columns the other way
    };
    for (const Case& c : refs) {
        double x = 0, y = 0;
        ASSERT_EQ(c.db->GetRefPlace(c.table, 1, c.ref, &x, &y), 0) << c.ref;
        EXPECT_DOUBLE_EQ(x, c.x) << c.table << " " << c.ref;
        EXPECT_DOUBLE_EQ(y, c.y) << c.table << " " << c.ref;
    }
    double x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(strip.GetOnePlace(2, 1, 2, &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, 22.4);
    EXPECT_DOUBLE_EQ(y, 33.1 + 1 * 6.0);
    EXPECT_EQ(strip.GetOnePlace(2, 1, 3, &x, &y), -1);
    ASSERT_EQ(strip.GetPosition("Table 2 - Location 2", &x, &y, &w, &h), 0);
    EXPECT_DOUBLE_EQ(y, 39.1);
    EXPECT_DOUBLE_EQ(w, 7.5);
    double corners[3];
    EXPECT_EQ(strip.GetPlace(1, 1, 1, corners, corners), -1); // none stored

    std::string name;
    ASSERT_EQ(strip.GetRefLocationName(1, 1, 2, name), 0);
    EXPECT_EQ(name, "bottom right");
    EXPECT_EQ(strip.GetRefLocationName(1, 1, 3, name), -1);
    TMTDbCgats oneRow("L", chartOf(5, 1, 5), "Gretag EyeOne");
    ASSERT_EQ(oneRow.GetRefLocationName(1, 1, 1, name), 0);
    EXPECT_EQ(name, "last patch");
    EXPECT_EQ(oneRow.GetRefLocationName(1, 1, 2, name), -1);

    // A lone column (one row numbered column by column, or one column row by row) names and
    // places its first and last patch; one column numbered column by column is one row.
    const struct {
        const char* what;
        int rows, columns, kind;
        const char* names[2];
        double lastX, lastY;
    } lines[] = {
        {"1 x 11 column by column", 1, 11, 0, {"first patch", "last patch"}, 22.4, 33.1 + 10 * 6.0},
        {"11 x 1 row by row", 11, 1, 1, {"first patch", "last patch"}, 22.4, 33.1 + 10 * 6.0},
        {"11 x 1 column by column", 11, 1, 0, {"top left", "top right"}, 22.4 + 10 * 7.5, 33.1},
        {"1 x 11 row by row", 1, 11, 1, {"first patch", "last patch"}, 22.4 + 10 * 7.5, 33.1},
    };
    for (const auto& c : lines) {
        TMTDbCgats db("L", chartOf(11, c.rows, c.columns, c.kind), "Gretag EyeOne");
        ASSERT_EQ(db.GetError(), 0) << c.what;
        for (int r = 0; r < 2; ++r) {
            ASSERT_EQ(db.GetRefLocationName(1, 1, r, name), 0) << c.what;
            EXPECT_EQ(name, c.names[r]) << c.what;
        }
        EXPECT_EQ(db.GetRefLocationName(1, 1, 2, name) == 0, std::string(c.names[0]) == "top left") << c.what;
        ASSERT_EQ(db.GetRefPlace(1, 1, 1, &x, &y), 0) << c.what;
        EXPECT_DOUBLE_EQ(x, c.lastX) << c.what;
        EXPECT_DOUBLE_EQ(y, c.lastY) << c.what;
    }
    // A one-row chart in two places asks three points and gets the corners' names.
    TMTDbCgats twoPlaces("L", chartOf(11, 1, 11, 0, 4), "Gretag EyeOne");
    ASSERT_EQ(twoPlaces.GetNrPlaces(1, 1), 2);
    ASSERT_EQ(twoPlaces.GetRefLocationName(1, 1, 2, name), 0);
    EXPECT_EQ(name, "bottom right");

    ASSERT_EQ(strip.GetPageSize(&w, &h), 0);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(310.0, 240.0));
    ASSERT_EQ(table.GetPageSize(&w, &h), 0);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(320.0, 230.0));

    // Sizes without keywords: patterns 7, gaps 1.
    TCgats noSizes = chartOf(4, 0, 0);
    noSizes.AddCustomTag("NUMBER_OF_ROWS", "2");
    noSizes.AddCustomTag("NUMBER_OF_COLUMNS", "2");
    TMTDbCgats defaults("L", noSizes, "");
    ASSERT_EQ(defaults.GetError(), 0);
    defaults.GetPatternSize(1, 1, 1, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(7.0, 7.0));
    defaults.GetGapSize(1, 1, 1, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(1.0, 1.0));
}

TEST(OstrivoChartTables, RefusedDescriptionsSetTheErrorMarkWithTheirLines)
{
    // The reporter keeps each line without its line end.
    const std::string noRows = " MTDB Error : [TMTDb::InitLists]: error retrieving number of tables ";
    const std::string failed = " MTDB Error : [TMTDb::TMTDb] : MTDB failed to init iTPLXY-list ";
    const std::string above = " MTDB Error : [TMTDb::InitLists]: a table, page, place, column or row number above 255 ";
    struct Case {
        const char* what;
        TCgats chart;
        std::vector<std::string> lines;
    } cases[] = {
        {"no rows or columns", chartOf(4, 0, 0), {noRows, failed}},
        {"256 rows", chartOf(512, 256, 1), {above, failed}},
        {"256 columns", chartOf(256, 1, 256), {above, failed}},
        {"255 rows", chartOf(255, 255, 1), {}},
    };
    for (const Case& c : cases) {
        CapturedErrors errors;
        TMTDbCgats db("L", c.chart, "");
        EXPECT_EQ(db.GetError(), c.lines.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(errors.lines, c.lines) << c.what;
    }
    // Without a layout name no lists are built, but a chart without rows is still marked.
    EXPECT_EQ(TMTDbCgats("", chartOf(4, 0, 0), "").GetError(), 1);
}

class OstrivoResourceChartTables : public ::testing::Test {
protected:
    // A resource description of one place under the topic "R".
    std::vector<std::string> files(const std::string& keys)
    {
        const std::string path = (dir / "chart.res").string();
        TestSupport::writeFile(path, "[R]\n" + keys);
        return {path};
    }
    std::string place(int nx, int ny, const char* start, const char* step, int inks = 2)
    {
        return "NRDEV = " + std::to_string(inks) + "\nNTAB = 1\nTAB1-NPAG = 1\nTAB1-PAG1-NLOC = 1\n" +
               "TAB1-PAG1-LOC1-PAT-NX = " + std::to_string(nx) + "\nTAB1-PAG1-LOC1-PAT-NY = " +
               std::to_string(ny) + "\nTAB1-PAG1-LOC1-PAT-DX = 8\nTAB1-PAG1-LOC1-PAT-DY = 6\n" +
               "TAB1-PAG1-LOC1-X0 = 10\nTAB1-PAG1-LOC1-Y0 = 20\n" + "TAB1-PAG1-LOC1-CMYK = \"" + start +
               "\"\nTAB1-PAG1-LOC1-DCMYK = \"" + step + "\"\n";
    }
    TestSupport::TempDir dir;
};

TEST_F(OstrivoResourceChartTables, CounterWheelAndSearchInAnyLocale)
{
    TMTDbRdb db(files(place(3, 2, "90 0", "20 0")), "R", "Gretag EyeOne");
    ASSERT_EQ(db.GetError(), 0);
    ASSERT_EQ(db.GetNrSamples(), 6);
    // 90 + 20 passes 100: the first ink starts again and carries its step into the second.
    const double expected[6][2] = {{90, 0}, {0, 20}, {20, 20}, {40, 20}, {60, 20}, {80, 20}};
    for (int n = 0; n < 6; ++n) {
        double v[2] = {-1, -1};
        ASSERT_EQ(db.GetSampleDeviceValues(n, v), 0);
        EXPECT_NEAR(v[0], expected[n][0], 1e-9) << n;
        EXPECT_NEAR(v[1], expected[n][1], 1e-9) << n;
    }
    double v[2];
    EXPECT_EQ(db.GetSampleDeviceValues(6, v), -1);
    EXPECT_EQ(db.GetSampleDeviceValues(-1, v), -1);

    struct Search {
        double values[2];
        int found;
    } searches[] = {
        {{40.3, 20.0}, 3},   // 0.3 in sum
        {{40.25, 20.25}, -1}, // 0.5 in sum
        {{90.0, 0.0}, 0},
    };
    for (const Search& s : searches) {
        int sample = -7;
        EXPECT_EQ(db.FindSampleByDeviceValues(s.values, 2, &sample), s.found < 0 ? -1 : 0) << s.values[0];
        if (s.found >= 0) {
            EXPECT_EQ(sample, s.found);
        }
    }
    // Compared on the first value only.
    int sample = -1;
    const double first[2] = {60.0, 99.0};
    ASSERT_EQ(db.FindSampleByDeviceValues(first, 1, &sample), 0);
    EXPECT_EQ(sample, 4);
}

TEST_F(OstrivoResourceChartTables, SearchPassesOverAPlaceWithoutDeviceValues)
{
    // Place 1 (200 x 200 patches) has steps that are no numbers; place 2 follows it.
    std::string keys = place(200, 200, "0 0", "x y");
    keys.replace(keys.find("TAB1-PAG1-NLOC = 1"), 18, "TAB1-PAG1-NLOC = 2");
    keys += "TAB1-PAG1-LOC2-PAT-NX = 3\nTAB1-PAG1-LOC2-PAT-NY = 1\nTAB1-PAG1-LOC2-PAT-DX = 8\n"
            "TAB1-PAG1-LOC2-PAT-DY = 6\nTAB1-PAG1-LOC2-CMYK = \"10 0\"\nTAB1-PAG1-LOC2-DCMYK = \"0 30\"\n";
    TMTDbRdb db(files(keys), "R", "Gretag EyeOne");
    ASSERT_EQ(db.GetError(), 0);
    ASSERT_EQ(db.GetNrSamples(), 40003);
    const struct {
        double values[2];
        int found;
    } searches[] = {{{10.0, 60.0}, 40002}, {{0.0, 0.0}, -1}};
    for (const auto& s : searches) {
        CapturedErrors errors;
        int sample = -7;
        EXPECT_EQ(db.FindSampleByDeviceValues(s.values, 2, &sample), s.found < 0 ? -1 : 0) << s.values[1];
        if (s.found >= 0) {
            EXPECT_EQ(sample, s.found);
        }
        // The unreadable place is reported once, not once per patch.
        EXPECT_EQ(errors.lines.size(), 1u) << s.values[1];
    }
}

TEST_F(OstrivoResourceChartTables, CurrentSampleAndPredicates)
{
    TMTDbRdb db(files(place(3, 2, "0 0", "10 0")), "R", "Gretag EyeOne");
    ASSERT_EQ(db.GetError(), 0);
    std::vector<int> emitted;
    db.signalCurrentSample.connect([&](int n) { emitted.push_back(n); });
    EXPECT_EQ(db.SetCurrentSample(7), -1);
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(db.IsFirstInRow(), -1); // no current sample yet
    ASSERT_EQ(db.SetCurrentSample(6), 0);
    EXPECT_EQ(emitted, std::vector<int>{5});
    EXPECT_EQ(db.IsLastInRow(), 1);
    EXPECT_EQ(db.IsLastInPlace(), 1);
    EXPECT_EQ(db.IsLastInTable(), 1);
    EXPECT_EQ(db.IsFirstInRow(), 0);
    EXPECT_EQ(db.GetRowStartSample(6), 4);
    EXPECT_EQ(db.GetRowStartSample(7), -1);
    EXPECT_EQ(db.GetPlaceStartSample(5), 1);
    EXPECT_EQ(db.GetCurrentSample(), 1);
    EXPECT_EQ(db.IsFirstInPlace(), 1);
    TMTDb::Indices i;
    ASSERT_EQ(db.GetSampleIndices(5, &i), 0);
    EXPECT_EQ(std::vector<int>({i.table, i.page, i.place, i.column, i.row}), std::vector<int>({1, 1, 1, 2, 2}));
    EXPECT_EQ(db.FindSample(1, 1, 1, 2, 2), 5);
    EXPECT_EQ(db.FindSample(1, 1, 1, 4, 1), -1);
    double x = 0, y = 0, rx = 0, ry = 0;
    EXPECT_EQ(db.GetPlaceOrigin(&x, &y), 0);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(10.0, 20.0));
    // The page has no reference place.
    EXPECT_EQ(db.GetPlaceStartAndReference(&x, &y, &rx, &ry), -1);
    int nx = 0, ny = 0;
    double pw = 0, ph = 0, gw = -1, gh = -1;
    ASSERT_EQ(db.GetPlaceGeometry(&nx, &ny, &pw, &ph, &gw, &gh), 0);
    EXPECT_EQ(std::vector<double>({double(nx), double(ny), pw, ph, gw, gh}), std::vector<double>({3, 2, 8, 6, 0, 0}));
}

TEST_F(OstrivoResourceChartTables, ColumnCountKeepsTheRowLength)
{
    TMTDbRdb db(files(place(5, 2, "0 0", "10 0")), "R", "Gretag EyeOne");
    ASSERT_EQ(db.GetNrSamples(), 10);
    for (int c : {1, 0, -3}) {
        EXPECT_EQ(db.SetColumnCount(c), -1) << c;
        EXPECT_EQ(db.GetNrSamples(), 10) << c;
        EXPECT_EQ(db.GetError(), 0);
    }
    ASSERT_EQ(db.SetColumnCount(3), 0);
    EXPECT_EQ(db.GetNrSamples(), 6);
    double w = 0, h = 0;
    ASSERT_EQ(db.GetPatternSize(1, 1, 1, &w, &h), 0);
    EXPECT_DOUBLE_EQ(w, (5 - 1) * 8.0 / (3 - 1)); // the first row keeps its length of 32
    EXPECT_EQ(db.SetColumnCount(256), -1);
    EXPECT_EQ(db.GetError(), 1);
}

TEST_F(OstrivoResourceChartTables, SwingTurnsTheGrid)
{
    TMTDbRdb db(files(place(3, 8, "0 0", "10 0")), "R", "Barbieri Swing");
    int nx = 0, ny = 0;
    ASSERT_EQ(db.GetNrPatterns(1, 1, 1, &nx, &ny), 0);
    EXPECT_EQ(std::make_pair(nx, ny), std::make_pair(8, 3));
}

TEST_F(OstrivoResourceChartTables, ErrorLines)
{
    const std::string prefix = " MTDB Error : ";
    struct Case {
        const char* what;
        std::string keys;
        std::vector<std::string> lines;
    } cases[] = {
        {"no tables", "NRDEV = 4\n",
         {"[TMTDb::GetNrTables]: NTAB", "[TMTDb::InitLists]: error retrieving number of tables",
          "[TMTDb::TMTDb] : MTDB failed to init iTPLXY-list"}},
        {"no pages", "NTAB = 1\n",
         {"[TMTDb::GetNrPages] : NPAG", "[TMTDb::InitLists]: Error retrieving number of pages",
          "[TMTDb::TMTDb] : MTDB failed to init iTPLXY-list"}},
        {"no rows", "NTAB = 1\nTAB1-NPAG = 1\nTAB1-PAG1-NLOC = 1\nTAB1-PAG1-LOC1-PAT-NX = 2\n",
         {"[TMTDb::GetNrPatterns] : R TAB1-PAG1-LOC1-PAT-NY", "[TMTDb::InitLists]: Error retrieving nr of patterns",
          "[TMTDb::TMTDb] : MTDB failed to init iTPLXY-list"}},
        {"256 tables", "NTAB = 256\n",
         {"[TMTDb::InitLists]: a table, page, place, column or row number above 255",
          "[TMTDb::TMTDb] : MTDB failed to init iTPLXY-list"}},
        {"a gap that is no number", place(2, 1, "0", "1", 1) + "TAB1-PAG1-LOC1-PAT-GX = wide\n", {}},
    };
    for (const Case& c : cases) {
        CapturedErrors errors;
        TMTDbRdb db(files(c.keys), "R", "");
        std::vector<std::string> expected;
        for (const std::string& line : c.lines)
            expected.push_back(prefix + line + " "); // the reporter drops the line end
        EXPECT_EQ(errors.lines, expected) << c.what;
        EXPECT_EQ(db.GetError(), c.lines.empty() ? 0 : 1) << c.what;
    }
    {
        CapturedErrors errors;
        TMTDbRdb db(files(place(2, 1, "0", "1", 1)), "R", "");
        double w = 0, h = 0;
        EXPECT_EQ(db.GetColorModel(), -1);
        EXPECT_EQ(db.GetPageSize(&w, &h), -1);
        EXPECT_EQ(errors.lines, (std::vector<std::string>{prefix + "[TMTDb::GetColorModel]: cannot get colmod ",
                                                          prefix + "[TMTDb::GetPageSize]: WIDTH "}));
    }
    {
        CapturedErrors errors;
        TMTDbRdb db(std::vector<std::string>{(dir / "missing.res").string()}, "R", "");
        EXPECT_EQ(db.GetError(), 1);
        EXPECT_EQ(errors.lines,
                  (std::vector<std::string>{prefix + "[TMTDb::OpenResFile] : Cannot open resource file " +
                                                (dir / "missing.res").string() + " ",
                                            prefix + "[TMTDb::TMTDb] : MTDB failed to open all res-files "}));
    }
}

} // namespace
