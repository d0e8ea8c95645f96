// Charts we build and write read back identically through our reader and LittleCMS's, with
// custom keywords kept and numbers written with a decimal point whatever the locale.
#include <gtest/gtest.h>

#include <Nucleorin/TCgats.h>

#include <TestSupport/Files.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

TCgats makeChart()
{
    const TCgats::Rows coords = {{0, 0, 0, 0}, {12.5, 40, 0.125, 100}, {100, 100, 100, 100}};
    const TCgats::Rows lab = {{95.5, -0.25, -2.0}, {61.125, 20.5, -33.75}, {12.0, 0.5, 1.5}};
    const TCgats::Rows xyz = {{87.1, 90.2, 74.3}, {30.25, 29.5, 55.0}, {1.5, 1.4, 1.2}};
    std::vector<double> wl;
    TCgats::Rows spectra(3);
    for (int i = 0; i < 36; ++i) {
        wl.push_back(380 + 10 * i);
        for (int s = 0; s < 3; ++s)
            spectra[s].push_back(0.01 + 0.9 * (s + 1) * i / 108.0);
    }
    TCgats chart(100.0, 0.0, coords, lab, xyz, spectra, wl, {"Paper", "Tint 40", "Solid \"all\""},
                 {"PMS/Cyan", "PMS/Magenta", "PMS/Yellow", "PMS/Black"}, 3, 1, 1, false);
    chart.AddCustomTag("PRINTINGCONDITION", "Flexo, film 0,5 mm");
    chart.AddCustomTag("SCREEN_RULING", "150");
    chart.SetOriginator("Halvorn tests");
    chart.AddLayoutInfo(1, 3, 1, 1, 8.0, 8.0, 0.0, 1.5, 0, -1, 22, 0, nullptr);
    return chart;
}

TEST(NucleorinCgatsRoundTripLocale, WriteAndReadBack)
{
    const TCgats chart = makeChart();
    ASSERT_EQ(chart.GetErrorCode(), 0) << chart.GetErrorMsg();
    TestSupport::TempDir dir;
    const std::string path = (dir / "chart.it8").string();
    ASSERT_EQ(chart.SaveAs(path.c_str()), 0) << chart.GetErrorMsg();
    const std::string text = TestSupport::readFile(path);

    // No number of the data is written with a decimal comma.
    const std::string data = text.substr(text.find("BEGIN_DATA\n"));
    EXPECT_EQ(data.find(','), std::string::npos) << data;
    EXPECT_NE(text.find("12.5 40 0.125 100"), std::string::npos) << text;

    const TCgats back(path.c_str());
    ASSERT_EQ(back.GetErrorCode(), 0) << back.GetErrorMsg();
    EXPECT_EQ(back.WriteToBuffer(), chart.WriteToBuffer());
    EXPECT_STREQ(back.GetKeyword("PRINTINGCONDITION"), "Flexo, film 0,5 mm");
    EXPECT_STREQ(back.GetKeyword("SCREEN_RULING"), "150");
    EXPECT_EQ(back.GetInkSetNumber(), 22);
    EXPECT_TRUE(back.IsZandorLayout());
    EXPECT_EQ(back.GetNrOfRows(), 1);
    EXPECT_EQ(back.GetNrOfCols(), 3);
    EXPECT_DOUBLE_EQ(back.GetGapSizeX(), 1.5);
    std::vector<std::string> inks;
    ASSERT_EQ(back.GetCustomProcessColorDescriptions(inks), 0);
    EXPECT_EQ(inks, (std::vector<std::string>{"PMS/Cyan", "PMS/Magenta", "PMS/Yellow", "PMS/Black"}));
    // A text with double quotes is written in single quotes and reads back as it was.
    EXPECT_EQ(back.GetSampleName(0, 2), "Solid \"all\"");

    const TestSupport::LcmsIt8 it8(path);
    ASSERT_TRUE(it8);
    EXPECT_STREQ(it8.property("PRINTINGCONDITION"), "Flexo, film 0,5 mm");
    EXPECT_STREQ(it8.property("GAP_WIDTH"), "1.5");
    ASSERT_EQ(it8.propertyDbl("NUMBER_OF_SETS"), 3.0);
    double v[4], lab[3], s[36];
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(chart.GetCoordinates(0, i, v), 0);
        ASSERT_EQ(chart.GetLab(0, i, lab), 0);
        ASSERT_EQ(chart.GetSpectrum(0, i, s), 0);
        const char* const cmyk[] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(it8.value(i, cmyk[c]), v[c]);
        EXPECT_EQ(it8.value(i, "LAB_L"), lab[0]);
        EXPECT_EQ(it8.value(i, "LAB_B"), lab[2]);
        for (int b = 0; b < 36; ++b) {
            const std::string field = "nm" + std::to_string(380 + 10 * b);
            // LittleCMS keeps values as text of 10 significant digits.
            EXPECT_NEAR(it8.value(i, field.c_str()),
                        s[b], 1e-9 * s[b]);
        }
    }
}

// Device values given on another scale are written as the percent they stand for: fractions
// (1 no ink) as the measure interface gives them, (100 - p) / 100, come back as p, not as the
// 9.999999999999998 of the arithmetic; our reader and LittleCMS's read the value given.
TEST(NucleorinCgatsRoundTripLocale, DeviceValuesOnAnotherScaleAreWrittenAsGiven)
{
    struct Case {
        const char* what;
        double scale, offset;
        std::vector<double> given;
        std::vector<const char*> texts; // hand-worked
        std::vector<double> percent;
    };
    const auto fractions = [](std::vector<double> percent) {
        for (double& p : percent)
            p = (100.0 - p) / 100.0;
        return percent;
    };
    const std::vector<double> tints = {0, 0.1, 2.5, 10, 12.5, 20, 33.3, 55, 70, 85, 97.5, 99.9, 100};
    const Case cases[] = {
        {"fractions", 0.0, 1.0, fractions(tints),
         {"0", "0.1", "2.5", "10", "12.5", "20", "33.3", "55", "70", "85", "97.5", "99.9", "100"}, tints},
        {"fraction of a third", 0.0, 1.0, {2.0 / 3.0}, {"33.33333333"}, {33.33333333}},
        {"8 bit", 255.0, 0.0, {0, 51, 102, 127.5, 255}, {"0", "20", "40", "50", "100"}, {0, 20, 40, 50, 100}},
        {"percent of paper", 0.0, 100.0, {90, 45, 0.5}, {"10", "55", "99.5"}, {10, 55, 99.5}},
    };
    TestSupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCgats::Rows rows;
        for (double v : c.given)
            rows.push_back({v, v, v, v});
        const TCgats chart(c.scale, c.offset, rows, {}, {}, {}, {}, {}, {}, 0, 0, 0, false);
        ASSERT_EQ(chart.GetErrorCode(), 0) << chart.GetErrorMsg();
        const std::string path = (dir / "scaled.it8").string();
        ASSERT_EQ(chart.SaveAs(path.c_str()), 0);
        const std::string text = TestSupport::readFile(path);
        const std::string data = text.substr(text.find("BEGIN_DATA\n") + 11);
        std::string expected;
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            expected += std::to_string(i + 1) + " " + c.texts[i] + " " + c.texts[i] + " " + c.texts[i] + " " +
                        c.texts[i] + "\n";
        EXPECT_EQ(data, expected + "END_DATA\n");
        const TCgats back(path.c_str());
        const TestSupport::LcmsIt8 it8(path);
        ASSERT_TRUE(it8);
        for (std::size_t i = 0; i < c.percent.size(); ++i) {
            double values[4] = {-1, -1, -1, -1};
            ASSERT_EQ(back.GetCoordinates(0, static_cast<int>(i), values), 0);
            EXPECT_EQ(std::vector<double>(values, values + 4), std::vector<double>(4, c.percent[i])) << i;
            for (const char* field : {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"})
                EXPECT_EQ(it8.value(static_cast<int>(i), field), c.percent[i]) << i << " " << field;
        }
    }
}

// Samples numbered by their places in a larger chart: the SAMPLE_ID texts change, nothing else;
// LittleCMS reads the numbers. Wrong counts, sets and sets without SAMPLE_ID are refused.
TEST(NucleorinCgatsRoundTripLocale, SampleIDsNumberTheSamples)
{
    TCgats chart = makeChart();
    const std::string before = chart.WriteToBuffer();
    ASSERT_EQ(chart.SetSampleIDs(0, {7, 12, 1000}), 0) << chart.GetErrorMsg();
    EXPECT_EQ(chart.GetSampleID(0, 0), "7");
    EXPECT_EQ(chart.GetSampleID(0, 2), "1000");
    std::string expected = before;
    for (const auto& [from, to] : {std::pair<const char*, const char*>{"\n1 \"Paper\"", "\n7 \"Paper\""},
                                   {"\n2 \"Tint 40\"", "\n12 \"Tint 40\""},
                                   {"\n3 'Solid", "\n1000 'Solid"}}) {
        const std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, std::strlen(from), to);
    }
    const std::string text = chart.WriteToBuffer();
    EXPECT_EQ(text, expected);
    const TestSupport::LcmsIt8 it8(text.data(), text.size());
    ASSERT_TRUE(it8);
    EXPECT_STREQ(it8.dataRowCol(1, it8.findDataFormat("SAMPLE_ID")), "12");
    EXPECT_EQ(it8.value(1, "CMYK_M"), 40.0);

    // A quoted identifier becomes a number.
    const std::string quoted = "CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L\nEND_DATA_FORMAT\n"
                               "NUMBER_OF_SETS 2\nBEGIN_DATA\n\"A1\" 50\n\"A2\" 60\nEND_DATA\n";
    TCgats named(quoted.data(), quoted.size());
    ASSERT_EQ(named.SetSampleIDs(0, {3, 4}), 0);
    EXPECT_NE(named.WriteToBuffer().find("BEGIN_DATA\n3 50\n4 60\nEND_DATA\n"), std::string::npos)
        << named.WriteToBuffer();

    const std::string noIds = "CGATS.17\nNUMBER_OF_FIELDS 1\nBEGIN_DATA_FORMAT\nLAB_L\nEND_DATA_FORMAT\n"
                              "NUMBER_OF_SETS 1\nBEGIN_DATA\n50\nEND_DATA\n";
    TCgats withoutIds(noIds.data(), noIds.size());
    struct Refusal {
        const char* what;
        TCgats* chart;
        int set;
        std::vector<int> ids;
        int code;
    } refusals[] = {
        {"one number too few", &chart, 0, {1, 2}, kCgatsErrorArgument},
        {"one number too many", &chart, 0, {1, 2, 3, 4}, kCgatsErrorArgument},
        {"no such set", &chart, 1, {1, 2, 3}, kCgatsErrorArgument},
        {"no SAMPLE_ID field", &withoutIds, 0, {1}, kCgatsErrorMissing},
    };
    for (const Refusal& r : refusals) {
        const std::string unchanged = r.chart->WriteToBuffer();
        EXPECT_EQ(r.chart->SetSampleIDs(r.set, r.ids), r.code) << r.what;
        EXPECT_EQ(r.chart->GetErrorCode(), r.code) << r.what;
        EXPECT_EQ(r.chart->WriteToBuffer(), unchanged) << r.what;
    }
}

// A chart saved as a new file takes a free name only: a file, or a link, of that name stays as
// it is and the save answers that it exists; no temporary file is left either way.
TEST(NucleorinCgatsRoundTripLocale, SaveAsNewNeverReplacesAFile)
{
    const TCgats chart = makeChart();
    TestSupport::TempDir dir;
    const std::string path = (dir / "new.it8").string();
    ASSERT_EQ(chart.SaveAsNew(path.c_str()), 0) << chart.GetErrorMsg();
    EXPECT_EQ(TestSupport::readFile(path), chart.WriteToBuffer());
    const TestSupport::LcmsIt8 it8(path);
    ASSERT_TRUE(it8);
    EXPECT_EQ(it8.value(1, "CMYK_M"), 40.0);

    const std::string other = "CGATS.17\nanother program's file\n";
    TestSupport::writeFile(dir / "taken.it8", other);
    ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / "link.it8").c_str()), 0);
    for (const char* name : {"new.it8", "taken.it8", "link.it8"}) {
        SCOPED_TRACE(name);
        const std::string before = std::filesystem::is_symlink(dir / name) ? "" : TestSupport::readFile(dir / name);
        EXPECT_EQ(chart.SaveAsNew((dir / name).c_str()), kCgatsErrorExists);
        EXPECT_EQ(chart.GetErrorCode(), kCgatsErrorExists);
        EXPECT_NE(std::string(chart.GetErrorMsg()).find("exists"), std::string::npos) << chart.GetErrorMsg();
        if (!before.empty()) {
            EXPECT_EQ(TestSupport::readFile(dir / name), before);
        }
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.it8"));
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    EXPECT_EQ(chart.SaveAsNew((dir / "missing" / "x.it8").c_str()), kCgatsErrorWrite);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 3);
}

TEST(NucleorinCgatsRoundTripLocale, TextBufferRoundTrip)
{
    const TCgats chart = makeChart();
    const std::string text = chart.WriteToBuffer();
    const TCgats back(text.data(), text.size());
    ASSERT_EQ(back.GetErrorCode(), 0) << back.GetErrorMsg();
    EXPECT_EQ(back.WriteToBuffer(), text);
    // CR LF line ends read the same.
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    const TCgats fromCrlf(crlf.data(), crlf.size());
    ASSERT_EQ(fromCrlf.GetErrorCode(), 0) << fromCrlf.GetErrorMsg();
    EXPECT_EQ(fromCrlf.WriteToBuffer(), text);
}

// A file is read into a buffer that its first set's values are packed into; what it reads must
// be what the same text reads from a caller's buffer, values, later sets, keywords and errors.
TEST(NucleorinCgatsRoundTripLocale, FileAndBufferReadTheSame)
{
    const std::string text = "CGATS.17\nORIGINATOR \"first\" # a comment\nNUMBER_OF_FIELDS 4\n"
                             "BEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME LAB_L LAB_A\nEND_DATA_FORMAT\n"
                             "NUMBER_OF_SETS 3\nBEGIN_DATA\n"
                             "1 \"Paper white\" 95.5 -0.25 # a data comment\n"
                             "2   ''   61.125\t20.5\r\n"
                             "3 'Solid \"all\"' 12 0.5\n"
                             "END_DATA # after\n"
                             "DESCRIPTOR \"second\"\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L\n"
                             "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\nA1 50.25\nA2 \"49\"\nEND_DATA\n"
                             "CREATED \"2024\"\n";
    TestSupport::TempDir dir;
    const std::filesystem::path path = dir / "two sets.txt";
    TestSupport::writeFile(path, text);
    const TCgats fromFile(path.string().c_str());
    const TCgats fromBuffer(text.data(), text.size());
    ASSERT_EQ(fromFile.GetErrorCode(), 0) << fromFile.GetErrorMsg();
    ASSERT_EQ(fromBuffer.GetErrorCode(), 0) << fromBuffer.GetErrorMsg();
    EXPECT_EQ(fromFile.WriteToBuffer(), fromBuffer.WriteToBuffer());
    const std::vector<std::vector<std::string>> expected[2] = {
        {{"1", "Paper white", "95.5", "-0.25"}, {"2", "", "61.125", "20.5"}, {"3", "Solid \"all\"", "12", "0.5"}},
        {{"A1", "50.25"}, {"A2", "49"}}};
    ASSERT_EQ(fromFile.GetNrSets(), 2);
    for (int set = 0; set < 2; ++set) {
        ASSERT_EQ(fromFile.GetNrSamples(set), static_cast<int>(expected[set].size()));
        for (int sample = 0; sample < fromFile.GetNrSamples(set); ++sample)
            for (int field = 0; field < fromFile.GetNrFields(set); ++field) {
                std::string value;
                ASSERT_EQ(fromFile.GetField(set, sample, field, value), 0);
                EXPECT_EQ(value, expected[set][sample][field]) << set << ' ' << sample << ' ' << field;
            }
    }
    double lab[3];
    EXPECT_EQ(fromFile.GetLab(0, 1, lab), kCgatsErrorMissing); // no LAB_B
    EXPECT_STREQ(fromFile.GetKeyword("ORIGINATOR"), "first");
    EXPECT_STREQ(fromFile.GetKeyword("CREATED"), "2024");

    // An error after the first set: the same code and text.
    const std::string bad = text.substr(0, text.find("A2")) + "A2 49 50\nEND_DATA\n";
    TestSupport::writeFile(path, bad);
    const TCgats badFile(path.string().c_str());
    const TCgats badBuffer(bad.data(), bad.size());
    EXPECT_EQ(badFile.GetErrorCode(), kCgatsErrorSyntax);
    EXPECT_EQ(badFile.GetErrorCode(), badBuffer.GetErrorCode());
    EXPECT_EQ(std::string(badFile.GetErrorMsg()), path.string() + ": " + badBuffer.GetErrorMsg());
    EXPECT_EQ(badFile.GetNrSets(), 0);
}

// The keyword records with their comments.
class ChartWithTags : public TCgats {
public:
    using TCgats::GetTag;
    using TCgats::TCgats;
};

// What the reader accepts, the writer writes so that it reads back the same.
TEST(NucleorinCgatsRoundTripLocale, ReadTextWritesBackTheSame)
{
    const std::string text = "CGATS.17\n"
                             "ORIGINATOR \"me\" # made by hand\n"
                             "KEYWORD \"PLATE\"\n"
                             "PLATE 'the \"best\" one'   # a comment\r\n"
                             "NUMBER_OF_FIELDS 3\n"
                             "BEGIN_DATA_FORMAT\n"
                             "SAMPLE_ID \"LAB L\" 'say \"#\"'\n"
                             "END_DATA_FORMAT\n"
                             "NUMBER_OF_SETS 2\n"
                             "BEGIN_DATA\n"
                             "A1 50.5 '\"q\"'\n"
                             "A2 60 x\n"
                             "END_DATA\n";
    const ChartWithTags read(text.data(), text.size());
    ASSERT_EQ(read.GetErrorCode(), 0) << read.GetErrorMsg();
    ASSERT_NE(read.GetTag("ORIGINATOR"), nullptr);
    EXPECT_EQ(read.GetTag("ORIGINATOR")->text, "made by hand");
    ASSERT_NE(read.GetTag("PLATE"), nullptr);
    EXPECT_EQ(read.GetTag("PLATE")->value, "the \"best\" one");
    EXPECT_EQ(read.GetTag("PLATE")->text, "a comment");
    EXPECT_STREQ(read.GetFieldName(0, 1), "LAB L");
    EXPECT_STREQ(read.GetFieldName(0, 2), "say \"#\"");
    const std::string written = read.WriteToBuffer();
    const ChartWithTags back(written.data(), written.size());
    ASSERT_EQ(back.GetErrorCode(), 0) << back.GetErrorMsg() << "\n" << written;
    EXPECT_EQ(back.WriteToBuffer(), written);
    for (const char* name : {"ORIGINATOR", "PLATE"}) {
        ASSERT_NE(back.GetTag(name), nullptr) << name;
        EXPECT_EQ(back.GetTag(name)->value, read.GetTag(name)->value) << name;
        EXPECT_EQ(back.GetTag(name)->text, read.GetTag(name)->text) << name;
    }
    for (int field = 0; field < 3; ++field)
        EXPECT_STREQ(back.GetFieldName(0, field), read.GetFieldName(0, field)) << field;
    std::string value;
    ASSERT_EQ(back.GetField(0, 0, 2, value), 0);
    EXPECT_EQ(value, "\"q\"");
}

TEST(NucleorinCgatsRoundTripLocale, FieldNamesThatCannotBeWrittenAreRefused)
{
    for (const char* name : {"\"\"", "\"A\rB\""}) {
        const std::string text = std::string("CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID ") + name +
                                 "\nEND_DATA_FORMAT\nBEGIN_DATA\n1 2\nEND_DATA\n";
        const ChartWithTags read(text.data(), text.size());
        EXPECT_NE(read.GetErrorCode(), 0) << name;
    }
}

TEST(NucleorinCgatsRoundTripLocale, AKeywordOnTheFirstLineFollowsTheKeywordRules)
{
    const std::string text = "ORIGINATOR \"me\" 12 # first\n"
                             "BEGIN_DATA_FORMAT\nSAMPLE_ID\nEND_DATA_FORMAT\nBEGIN_DATA\n1\nEND_DATA\n";
    const ChartWithTags read(text.data(), text.size());
    ASSERT_EQ(read.GetErrorCode(), 0) << read.GetErrorMsg();
    ASSERT_NE(read.GetTag("ORIGINATOR"), nullptr);
    // Further words belong to the value, the comment is kept, as on any other line.
    EXPECT_EQ(read.GetTag("ORIGINATOR")->value, "me 12");
    EXPECT_EQ(read.GetTag("ORIGINATOR")->text, "first");
    const std::string second = "KEYWORD \"PLATE\"\nPLATE \"x\"\n"
                               "BEGIN_DATA_FORMAT\nSAMPLE_ID\nEND_DATA_FORMAT\nBEGIN_DATA\n1\nEND_DATA\n";
    const ChartWithTags declared(second.data(), second.size());
    ASSERT_EQ(declared.GetErrorCode(), 0) << declared.GetErrorMsg();
    EXPECT_STREQ(declared.GetKeyword("PLATE"), "x");
    EXPECT_EQ(declared.GetTag("KEYWORD"), nullptr);
}

// A chart the fuzzer made: keywords of made-up names, one of them with a comment, CR LF line
// ends, and a last keyword line whose word runs into a '#'.
TEST(NucleorinCgatsRoundTripLocale, KeywordCommentsOfAFoundChartReadBackTheSame)
{
    const std::string text =
        "IT8RIGINATOR \"seedF\"\n"
        "DESCRIPTORCGATSCREATED.17\r\n"
        "KEYWORD \"X\"\r\n"
        "X \"a\" # 0o4e\r\n"
        "NUMBER_OF_FIELSD 3\r\n"
        "BEGIN_DATA_FORMAT\r\n"
        "SAMPLE_ID SPOT_0 nm830\r\n"
        "END_DATA_FORMAT\r\n"
        "NUMBER_OF_SETS 1\r\n"
        "BEGIN_DATA\r\n"
        "\"A1\" 50 0.5\r\n"
        "END_DATA\r\n"
        "\n"
        "NU#BER_OF_SETW 99999\?9";
    const ChartWithTags read(text.data(), text.size());
    ASSERT_EQ(read.GetErrorCode(), 0) << read.GetErrorMsg();
    ASSERT_NE(read.GetTag("X"), nullptr);
    EXPECT_EQ(read.GetTag("X")->value, "a");
    EXPECT_EQ(read.GetTag("X")->text, "0o4e");
    ASSERT_NE(read.GetTag("NU"), nullptr);
    EXPECT_EQ(read.GetTag("NU")->text, "BER_OF_SETW 99999?9");
    const std::string written = read.WriteToBuffer();
    const ChartWithTags back(written.data(), written.size());
    ASSERT_EQ(back.GetErrorCode(), 0) << back.GetErrorMsg() << "\n" << written;
    EXPECT_EQ(back.WriteToBuffer(), written);
    for (const char* name : {"X", "NU", "NUMBER_OF_FIELSD", "IT8RIGINATOR"}) {
        ASSERT_NE(back.GetTag(name), nullptr) << name;
        EXPECT_EQ(back.GetTag(name)->value, read.GetTag(name)->value) << name;
        EXPECT_EQ(back.GetTag(name)->text, read.GetTag(name)->text) << name;
    }
}

// A carriage return at either end of a comment is blank, as the writer, which writes it as a
// space, needs for the comment to read back the same.
TEST(NucleorinCgatsRoundTripLocale, CarriageReturnsAroundACommentAreBlank)
{
    const struct {
        const char* line;
        const char* comment;
    } cases[] = {{"X \"a\" # \r?9", "?9"}, {"X \"a\" #\r\ra\rb\r\n", "a\rb"}, {"X \"a\" #\t \r", ""}};
    for (const auto& c : cases) {
        const std::string text = std::string("KEYWORD \"X\"\n") + c.line +
                                 "\nBEGIN_DATA_FORMAT\nSAMPLE_ID\nEND_DATA_FORMAT\nBEGIN_DATA\n1\nEND_DATA\n";
        const ChartWithTags read(text.data(), text.size());
        ASSERT_EQ(read.GetErrorCode(), 0) << read.GetErrorMsg();
        ASSERT_NE(read.GetTag("X"), nullptr);
        EXPECT_EQ(read.GetTag("X")->text, c.comment) << c.line;
        const std::string written = read.WriteToBuffer();
        const ChartWithTags back(written.data(), written.size());
        ASSERT_EQ(back.GetErrorCode(), 0) << back.GetErrorMsg();
        EXPECT_EQ(back.WriteToBuffer(), written) << c.line;
    }
}

TEST(NucleorinCgatsRoundTripLocale, SaveIntoMissingFolderFails)
{
    const TCgats chart = makeChart();
    TestSupport::TempDir dir;
    const std::string path = (dir / "missing" / "chart.it8").string();
    EXPECT_EQ(chart.SaveAs(path.c_str()), kCgatsErrorWrite);
    EXPECT_STRNE(chart.GetErrorMsg(), "");
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A save through a link to a device is refused with a text that says the name is a device; the
// device is neither replaced nor opened.
TEST(NucleorinCgatsRoundTripLocale, SaveThroughALinkToADeviceSaysSo)
{
    const TestSupport::NotARegularFile& device = TestSupport::sharedFolderHazard("device");
    if (TestSupport::skippedHere(device))
        GTEST_SKIP() << "no device nodes here";
    const TCgats chart = makeChart();
    TestSupport::TempDir dir;
    std::filesystem::create_directory(dir / "shared");
    const std::string path = (dir / "shared" / "chart.it8").string();
    ASSERT_TRUE(device.make(path));
    const TestSupport::OpenWatch watch(path);
    EXPECT_EQ(chart.SaveAs(path.c_str()), kCgatsErrorWrite);
    EXPECT_EQ(std::string(chart.GetErrorMsg()), "cannot write " + path + ": " + path + " is a device, not a regular file");
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_TRUE(std::filesystem::is_character_file(TestSupport::deviceNodeOf(path)));
    EXPECT_FALSE(watch.opened()) << "the save opened the device";
}

TEST(NucleorinCgatsRoundTripLocale, FailedSaveKeepsTheOldFile)
{
    const TCgats chart = makeChart();
    TestSupport::TempDir dir;
    const std::string existing = (dir / "keep.it8").string();
    TestSupport::writeFile(existing, "old");
    std::filesystem::permissions(dir.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access(dir.path().c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(chart.SaveAs(existing.c_str()), kCgatsErrorWrite);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(TestSupport::readFile(existing), "old");
}

TEST(NucleorinCgatsRoundTripLocale, TableShapesAreChecked)
{
    const TCgats bad(100.0, 0.0, {{1, 2}, {3}}, {}, {}, {}, {}, {}, {}, 0, 0, 0, false);
    EXPECT_EQ(bad.GetErrorCode(), kCgatsErrorArgument);
    const TCgats wrongInks(100.0, 0.0, {{1, 2}}, {}, {}, {}, {}, {}, {"a"}, 0, 0, 0, false);
    EXPECT_EQ(wrongInks.GetErrorCode(), kCgatsErrorArgument);
    const TCgats custom(100.0, 0.0, {{10, 20, 30, 40}}, {}, {}, {}, {}, {}, {"a/b", "c/d", "e/f", "g/h"}, 0,
                        0, 0, true);
    ASSERT_EQ(custom.GetErrorCode(), 0);
    EXPECT_TRUE(custom.IsCustomDefined(0));
    EXPECT_FALSE(custom.IsCMYKDefined(0));
    EXPECT_EQ(custom.GetNrProcessColors(0), 4);
    const TCgats scaled(1.0, 0.0, {{0.25, 1.0}}, {}, {}, {}, {}, {}, {}, 0, 0, 0, false);
    double v[2];
    ASSERT_EQ(scaled.GetCoordinates(0, 0, v), 0);
    EXPECT_DOUBLE_EQ(v[0], 25.0);
    EXPECT_DOUBLE_EQ(v[1], 100.0);
}

} // namespace
