// The text export (golden files, decimal point and comma, under any locale) and the pair imports.
#include "FilesTestSupport.h"

#include "dgc/DGC_TDGC.h"
#include "files/DgcFiles.h"

#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithDGC.h>

#include <NumberText/NumberText.h>
#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace Sarnith;

std::string WriteText(DGC_TDGC& curve, char separator)
{
    char* buffer = nullptr;
    const int size = WriteASCII(curve, &buffer, separator);
    std::string text = FilesTest::Bytes(buffer, size);
    std::free(buffer);
    return text;
}

// A record whose export does not depend on the calculation: pairs and an external table.
void Golden(DGC_TDGC& curve, bool optimise)
{
    FilesTest::RecordFields fields;
    fields.pairs = {{0, 0}, {12.345, 17.5}, {50, 61.999}, {100, 100}};
    for (int i = 0; i < 11; ++i)
        fields.table.push_back(i * i);
    FilesTest::Fill(curve, fields);
    curve.MaxDensity = 1.85;
    curve.SmoothingFactor = 0.031;
    if (optimise) {
        curve.Optimize = 1;
        curve.BumpLeft = 1;
        curve.LeftDerivativeValue = 1.0;
        curve.LeftBumpRange = 7.25;
        curve.Reference = "gray";
        curve.Keep0 = 0;
    }
}

struct GoldenCase {
    const char* file;
    bool optimise;
    char separator;
};

TEST(SarnithFilesTextLocale, ExportMatchesGoldenFilesTable)
{
    const GoldenCase cases[] = {
        {"export-point.txt", false, '.'},
        {"export-comma.txt", false, ','},
        {"export-optimised-point.txt", true, '.'},
        {"export-optimised-comma.txt", true, ','},
    };
    for (const GoldenCase& c : cases) {
        DGC_TDGC curve(nullptr);
        Golden(curve, c.optimise);
        const std::string golden = TestSupport::readFile(std::string(FILES_TEST_DATA) + "/" + c.file);
        EXPECT_EQ(WriteText(curve, c.separator), golden) << c.file;
    }
}

TEST(SarnithFilesTextLocale, NewRecordExport)
{
    DGC_TDGC curve;
    const std::string text = WriteText(curve, '.');
    const std::string head = "\n\nMaximum_density\t2.10\nMeasured_values_in_%\n0.00\t0.00\n100.00\t100.00";
    EXPECT_EQ(text.compare(0, head.size(), head), 0) << text.substr(0, 80);
    EXPECT_NE(
        text.find(
            "\n\nMinimum_value%\t0.00\nMaximum_value%\t100.00\nKeep_0%\tYes\n0%_range\t0.00\nKeep_100%\tYes\n"
            "Use_Reference_Curve\tNo\nSmoothening\t0.03\nOptimized_Curve\tNo\n\nCompensation_table_in_%\n0."
            "00\t"),
        std::string::npos);
    EXPECT_NE(text.find("\n0.39\t"), std::string::npos);
    EXPECT_NE(text.find("\n0.78\t"), std::string::npos);
    EXPECT_NE(text.rfind("\n100.00\t"), std::string::npos);
    EXPECT_NE(text.back(), '\n');
    const std::string table = text.substr(text.find("Compensation_table_in_%"));
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 256);
    const std::string comma = WriteText(curve, ',');
    EXPECT_NE(comma.find("Maximum_density\t2,10"), std::string::npos);
    EXPECT_NE(comma.find("\n0,39\t"), std::string::npos);
}

TEST(SarnithFilesTextLocale, ValueLinesTable)
{
    struct Line {
        const char* text;
        char separator;
        bool pair;
        double x, y;
    } cases[] = {
        {"10\t20", '.', true, 10, 20},
        {"  1.5   2.25  ", '.', true, 1.5, 2.25},
        {"1,5\t2,25", ',', true, 1.5, 2.25},
        {"1,5\t2,25", '.', false, 0, 0},
        {"1.5\t2.25", ',', false, 0, 0},
        {"1\t2.25", ',', false, 0, 0},
        {"1 2 3", '.', false, 0, 0},
        {"\xEF\xBB\xBF" "1 2", '.', false, 0, 0},
        {"-3 .5", '.', true, -3, 0.5},
        {"7", '.', false, 0, 0},
        {"1.5e1 20", '.', false, 0, 0},
        {"Maximum_density\t2.10", '.', false, 0, 0},
        {"", '.', false, 0, 0},
        {"12.5\t80.0\r", '.', true, 12.5, 80},
    };
    for (const Line& c : cases) {
        double x = 9, y = 9;
        EXPECT_EQ(ParseValueLine(c.text, x, y, c.separator), c.pair) << c.text;
        EXPECT_EQ(x, c.x) << c.text;
        EXPECT_EQ(y, c.y) << c.text;
    }
}

struct ImportCase {
    const char* what;
    std::string text;
    char separator;
    int pairs; // imported pairs, -1: refused
};

TEST(SarnithFilesTextLocale, MeasuredValueImportTable)
{
    std::string lines1024, lines1025;
    for (int i = 1; i <= 1025; ++i) {
        const std::string line = NumberText::format("%.4f\t%.4f\n", i * 0.09, i * 0.095);
        if (i <= 1024)
            lines1024 += line;
        lines1025 += line;
    }
    const ImportCase cases[] = {
        {"header, pairs, trailer",
         "/root/curve.dgc\n\nMaximum_density\t2.10\nMeasured_values_in_%\n20.00\t25.00\n"
         "60.00\t70.00\n\nMinimum_value%\t0.00\n90.00\t95.00",
         '.', 2},
        {"decimal comma", "20,50\t25,00\r\n60,00\t70,25\r\n", ',', 2},
        {"single number ends the pairs", "20 25\n30\nEnd\n40 45\n", '.', 1},
        {"single number between pairs", "20 25\n30\n40 45\n", '.', -1},
        {"single number before the pairs", "30\n40 45\n", '.', 1},
        {"1024 pairs", lines1024, '.', 1024},
        {"1025 pairs", lines1025, '.', -1},
        {"no pairs", "nothing here\n", '.', -1},
    };
    TestSupport::TempDir dir;
    for (const ImportCase& c : cases) {
        const std::string path = (dir / "import.txt").string();
        TestSupport::writeFile(path, c.text);
        FilesTest::LogLines log;
        std::unique_ptr<DGC_TDGC> curve(ImportMeasuredValuesFromASCII(path.c_str(), 0, c.separator));
        if (c.pairs < 0) {
            EXPECT_EQ(curve, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(curve, nullptr) << c.what;
        EXPECT_GE(curve->NrOfMeasuredValues, 2) << c.what;
        EXPECT_LE(curve->NrOfMeasuredValues, c.pairs + 2) << c.what;
    }
    FilesTest::LogLines log;
    EXPECT_EQ(ImportMeasuredValuesFromASCII((dir / "missing.txt").string().c_str(), 0, '.'), nullptr);
    EXPECT_TRUE(log.contains("for reading measured values"));
    // A named pipe cannot be opened either, at once.
    ASSERT_TRUE(TestSupport::makeNamedPipe(dir / "pipe.txt"));
    std::unique_ptr<DGC_TDGC> piped;
    EXPECT_TRUE(TestSupport::returnsWithin(dir / "pipe.txt", [&] {
        piped.reset(ImportMeasuredValuesFromASCII((dir / "pipe.txt").string().c_str(), 0, '.'));
    })) << "the import waits";
    EXPECT_EQ(piped, nullptr);
    EXPECT_TRUE(log.contains("Could not open \"" + (dir / "pipe.txt").string() + "\" for reading measured values"));
    TestSupport::writeFile((dir / "many.txt").string(), lines1025);
    EXPECT_EQ(ImportMeasuredValuesFromASCII((dir / "many.txt").string().c_str(), 0, '.'), nullptr);
    EXPECT_TRUE(log.contains("contains more than 1024 values. importing aborted."));
}

TEST(SarnithFilesTextLocale, ExportedFileImportsItsPairs)
{
    FilesTest::CurveRoot root;
    for (char separator : {'.', ','}) {
        Sarnith_TResource* res = SarnithDGCNew(root.lib(), "pairs.dgc");
        ASSERT_NE(res, nullptr);
        const double x[] = {20, 40, 70};
        const double y[] = {28.5, 55.25, 82};
        ASSERT_EQ(SarnithDGCAddMeasuredValues(root.lib(), res, 3, x, y, 0), 0);
        const std::string path = root.path("export.txt");
        ASSERT_EQ(SarnithDGCSaveAsASCII(root.lib(), res, path.c_str(), separator), 0);
        const std::string text = TestSupport::readFile(path);
        EXPECT_EQ(text.compare(0, root.path("pairs.dgc").size() + 3, root.path("pairs.dgc") + "\n\nM"), 0);
        Sarnith_TResource* imported = SarnithDGCNewFromASCIIFile(root.lib(), path.c_str(), 0, separator);
        ASSERT_NE(imported, nullptr);
        ASSERT_EQ(SarnithDGCGetNrOfMeasuredValues(root.lib(), imported), 5);
        double xs[5], ys[5];
        ASSERT_EQ(SarnithDGCGetMeasuredValues(root.lib(), imported, xs, ys, 0), 0);
        EXPECT_EQ(xs[1], 20);
        EXPECT_EQ(ys[2], 55.25);
        SarnithResourceClose(root.lib(), imported);
        SarnithResourceClose(root.lib(), res);
    }
}

TEST(SarnithFilesTextLocale, ValuePairTextTable)
{
    struct PairText {
        const char* text;
        bool made;
        bool warning;
    } cases[] = {
        {"0 0 0.5 0.6 1 1", true, false}, {"0 0 50 60 100 100", true, true}, {"", false, false},
        {"0 0 a 1", false, false},        {"0 0 0 0", false, false},         {"0.5", false, false},
    };
    for (const PairText& c : cases) {
        FilesTest::LogLines log;
        std::unique_ptr<DGC_TDGC> curve(CreateFromValuePairText(c.text));
        EXPECT_EQ(curve != nullptr, c.made) << c.text;
        EXPECT_EQ(log.contains("Incorrect range for values (should have been [0.0 -> 1.0] - scaling down)"),
                  c.warning)
            << c.text;
        if (curve) {
            ASSERT_EQ(curve->NrOfMeasuredValues, 3);
            EXPECT_DOUBLE_EQ(curve->MeasuredX[1], 60);
            EXPECT_DOUBLE_EQ(curve->MeasuredY[1], 50);
        }
    }
}

// The measured value files a user imports, read through the exported function: a pair is two
// finite numbers in the separator asked for; a line among the pairs that holds none refuses the
// file (the line after the pairs that holds none ends them, unless a pair follows it directly);
// a byte-order mark is read as a text reader reads it; pairs are clamped to 0..100 as the pair
// setter clamps; files the text export wrote read back their measured pairs with either separator.
TEST(SarnithFilesTextLocale, MeasuredValueFilesTable)
{
    FilesTest::CurveRoot root;
    Sarnith_TResourceMgr* lib = root.lib();
    const std::string huge = "1" + std::string(400, '0');
    using Pairs = std::vector<std::pair<double, double>>;
    const Pairs three = {{0, 0}, {20, 28.5}, {50, 61.35}, {80, 88}, {100, 100}};
    const Pairs two = {{0, 0}, {20, 28.5}, {50, 61.35}, {100, 100}};
    struct Case {
        const char* what;
        std::string text;
        char separator;
        Pairs pairs;         // read: every measured pair, (0, 0) and (100, 100) with them
        const char* refusal; // refused: the log line's text after the file name
    } cases[] = {
        {"plain", "20\t28.5\n50\t61.35\n80\t88\n", '.', three, nullptr},
        {"byte-order mark", "\xEF\xBB\xBF" "20\t28.5\n50\t61.35\n80\t88\n", '.', three, nullptr},
        {"decimal comma", "20\t28,5\r\n50\t61,35\r\n80\t88\r\n", ',', three, nullptr},
        {"NaN among the pairs", "20\t28.5\nnan\t61.35\n80\t88\n", '.', {},
         "\", line 2 \"nan\t61.35\" holds no pair of numbers between the measured values. importing aborted."},
        {"infinity among the pairs", "20\t28.5\n50\tinf\n80\t88\n", '.', {}, "\", line 2 \"50\tinf\" holds no pair"},
        {"minus infinity among the pairs", "20\t28.5\n50\t-INF\n80\t88\n", '.', {}, "\", line 2 \"50\t-INF\""},
        {"1e400 among the pairs", "20\t28.5\n50\t1e400\n80\t88\n", '.', {}, "\", line 2 \"50\t1e400\""},
        {"a number too large", "20\t28.5\n50\t" + huge + "\n80\t88\n", '.', {},
         "\", line 2 \"50\t100000000000000000000000000000000000000000000000000000000..."
         "\": a number is not finite. importing aborted."},
        {"a number too large after the pairs", "20\t28.5\n50\t61.35\n\n90\t" + huge + "\n", '.', {},
         "\", line 4 "},
        {"decimal comma among points", "20\t28.5\n50,5\t61,35\n80\t88\n", '.', {}, "\", line 2 \"50,5\t61,35\""},
        {"point among decimal commas", "20\t28,5\n50.5\t61.35\n80\t88\n", ',', {}, "\", line 2 \"50.5\t61.35\""},
        {"junk after a number", "20\t28.5\n50\t62abc\n80\t88\n", '.', {}, "\", line 2 \"50\t62abc\""},
        {"empty line among the pairs", "20\t28.5\n\n80\t88\n", '.', {}, "\", line 2 \"\" holds no pair"},
        {"empty line ends the pairs", "20\t28.5\n50\t61.35\n\nMinimum_value%\t0.00\n90\t95\n", '.', two, nullptr},
        {"NaN ends the pairs", "20\t28.5\n50\t61.35\nnan\t88\n", '.', two, nullptr},
        {"header before the pairs", "curve\n\nMeasured_values_in_%\n20\t28.5\n50\t61.35\n80\t88", '.', three,
         nullptr},
        {"clamped as the setter clamps", "20\t28.5\n50\t61.35\n80\t88\n150\t-5\n", '.',
         {{0, 0}, {20, 28.5}, {50, 61.35}, {80, 88}, {100, 0}, {100, 100}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = root.path("pairs.txt");
        TestSupport::writeFile(path, c.text);
        FilesTest::LogLines log;
        SarnithRes* res = SarnithDGCNewFromASCIIFile(lib, path.c_str(), 0, c.separator);
        if (c.refusal) {
            EXPECT_EQ(res, nullptr);
            EXPECT_TRUE(log.contains("File \"" + path + c.refusal)) << ::testing::PrintToString(log.lines());
            SarnithResourceClose(lib, res);
            continue;
        }
        ASSERT_NE(res, nullptr) << ::testing::PrintToString(log.lines());
        const int count = SarnithDGCGetNrOfMeasuredValues(lib, res);
        ASSERT_EQ(count, static_cast<int>(c.pairs.size()));
        std::vector<double> xs(count), ys(count);
        ASSERT_EQ(SarnithDGCGetMeasuredValues(lib, res, xs.data(), ys.data(), 0), 0);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(xs[i], c.pairs[i].first) << i;
            EXPECT_EQ(ys[i], c.pairs[i].second) << i;
        }
        SarnithResourceClose(lib, res);
    }

    // A file the text export wrote, with each separator: its measured pairs, not its table.
    SarnithRes* made = SarnithDGCNew(lib, "exported.dgc");
    const double x[] = {20, 50, 80}, y[] = {28.5, 61.35, 88};
    ASSERT_EQ(SarnithDGCAddMeasuredValues(lib, made, 3, x, y, 0), 0);
    for (char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        const std::string path = root.path("exported.txt");
        ASSERT_EQ(SarnithDGCSaveAsASCII(lib, made, path.c_str(), separator), 0);
        SarnithRes* read = SarnithDGCNewFromASCIIFile(lib, path.c_str(), 0, separator);
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(SarnithDGCGetNrOfMeasuredValues(lib, read), 5);
        double xs[5], ys[5];
        ASSERT_EQ(SarnithDGCGetMeasuredValues(lib, read, xs, ys, 0), 0);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(xs[i], three[i].first) << i;
            EXPECT_EQ(ys[i], three[i].second) << i;
        }
        SarnithResourceClose(lib, read);
    }
    SarnithResourceClose(lib, made);
}

} // namespace
