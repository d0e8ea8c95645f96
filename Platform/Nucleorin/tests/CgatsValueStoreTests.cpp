// Value texts of a chart as numbers and as texts: every number as the C library reads its text,
// and every text as written, whether the chart's values take one byte or four to index.
#include <gtest/gtest.h>

#include <Nucleorin/TCgats.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <locale.h>

namespace {

// The text read by the C library in the "C" locale, whatever the process's locale.
double cNumber(const std::string& text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text.c_str(), nullptr, c);
}

std::string chartText(const std::vector<std::vector<std::string>>& rows)
{
    std::string text = "CGATS.17\nNUMBER_OF_FIELDS 6\nBEGIN_DATA_FORMAT\n"
                       "SAMPLE_ID SAMPLE_NAME CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n"
                       "NUMBER_OF_SETS " + std::to_string(rows.size()) + "\nBEGIN_DATA\n";
    for (const auto& row : rows) {
        for (std::size_t f = 0; f < row.size(); ++f)
            text += (f == 1 || row[f].find(' ') != std::string::npos ? "\"" + row[f] + "\"" : row[f]) +
                    (f + 1 < row.size() ? " " : "\n");
    }
    return text + "END_DATA\n";
}

// The chart read from a file and from a buffer gives every text and number as written.
void expectValues(const std::vector<std::vector<std::string>>& rows)
{
    const std::string text = chartText(rows);
    TestSupport::TempDir dir;
    const std::string path = (dir / "values.txt").string();
    TestSupport::writeFile(path, text);
    const TCgats fromFile(path.c_str());
    const TCgats fromBuffer(text.data(), text.size());
    for (const TCgats* chart : {&fromFile, &fromBuffer}) {
        ASSERT_EQ(chart->GetErrorCode(), 0) << chart->GetErrorMsg();
        ASSERT_EQ(chart->GetNrSamples(0), static_cast<int>(rows.size()));
        for (std::size_t s = 0; s < rows.size(); ++s) {
            const int sample = static_cast<int>(s);
            for (int f = 0; f < 6; ++f) {
                std::string value;
                ASSERT_EQ(chart->GetField(0, sample, f, value), 0);
                EXPECT_EQ(value, rows[s][static_cast<std::size_t>(f)]) << s << ' ' << f;
            }
            double cmyk[4];
            ASSERT_EQ(chart->GetCoordinates(0, sample, cmyk), 0) << s;
            for (int c = 0; c < 4; ++c) {
                const std::string& written = rows[s][static_cast<std::size_t>(c) + 2];
                const double expected = cNumber(written);
                // Bit for bit: the sign of a zero too.
                EXPECT_EQ(std::memcmp(&cmyk[c], &expected, sizeof expected), 0)
                    << written << ": " << cmyk[c] << " for " << expected;
            }
        }
    }
}

TEST(NucleorinCgatsValuesLocale, NumbersReadAsTheCLibraryReadsThem)
{
    // Short decimals, and those past an exact integer of digits or an exact power of ten.
    const std::vector<std::string> numbers = {
        "0", "-0", "+0.0", "-0.000", "1", "+1.5", ".5", "-.25", "5.", "007.250", "100", "0.1", "0.3",
        "12.3456", "-59.99", "1.7976931348623157", "2.2250738585072014", "4.9406564584124654",
        "9007199254740992", "9007199254740993", "-9007199254740995", "900719925474099.3",
        "1234567890123456789", "12345678901234567890", "0.0000000000000000000001",
        "0.00000000000000000000001", "1.0000000000000000000001", "123456.7890123456789",
        "0.1000000000000000055511151231257827", "1e3", "-2.5E-3", "0x10", "  7.5", "7.5  ", "99.99999999999999999"};
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        rows.push_back({std::to_string(i + 1), "n", numbers[i], numbers[(i + 7) % numbers.size()],
                        numbers[(i + 13) % numbers.size()], numbers[(i + 21) % numbers.size()]});
    expectValues(rows);
}

TEST(NucleorinCgatsValues, TextsOfAnyLengthReadBackAsWritten)
{
    // Short texts throughout, then from a later row on texts long enough that 16 values take
    // more than 255 bytes, and long texts from the first row.
    std::vector<std::vector<std::string>> laterLong, firstLong, empty;
    for (int s = 0; s < 200; ++s) {
        const std::string id = std::to_string(s + 1);
        const std::string name = s < 150 ? "P" + id : std::string(40 + s % 300, static_cast<char>('a' + s % 26));
        laterLong.push_back({id, name, std::to_string(s % 101), "0.5", "-1.25", id + ".75"});
        firstLong.push_back({id, std::string(300 + s, 'x'), "1", "2", "3", "4"});
        empty.push_back({id, "", "0", "0", "0", "0"});
    }
    expectValues(laterLong);
    expectValues(firstLong);
    expectValues(empty);
}

// Spectral values are percent as soon as one value read as a number exceeds 2.
TEST(NucleorinCgatsValuesLocale, PercentSpectraFromTheFirstValueAboveTwo)
{
    const std::vector<std::vector<std::string>> charts = {
        {"0.5", "1.9999999999999999999", "2", "-300"},
        {"0.25", "2.0000000000000000001", "0002.000", "-2.5"},
        {"0.5", "2.0000000000000005", "1", "0"},
        {"0.5", "0.7", "00003", "1"},
        {"0.5", "1e1", "1", "+1.5"},
        {"-0", ".5", "10.", "1"},
        {"2.5", "0.1", "0.2", "0.3"}};
    for (const auto& values : charts) {
        std::string text = "CGATS.17\nNUMBER_OF_FIELDS 3\nBEGIN_DATA_FORMAT\nSAMPLE_ID nm400 nm410\n"
                           "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 " +
                           values[0] + " " + values[1] + "\n2 " + values[2] + " " + values[3] + "\nEND_DATA\n";
        const TCgats chart(text.data(), text.size());
        ASSERT_EQ(chart.GetErrorCode(), 0) << chart.GetErrorMsg();
        bool percent = false;
        for (const std::string& v : values)
            percent = percent || cNumber(v) > 2.0;
        const double scale = percent ? 100.0 : 1.0;
        for (int sample = 0; sample < 2; ++sample) {
            double spectrum[2];
            ASSERT_EQ(chart.GetSpectrum(0, sample, spectrum), 0);
            for (int band = 0; band < 2; ++band)
                EXPECT_EQ(spectrum[band], cNumber(values[static_cast<std::size_t>(2 * sample + band)]) / scale)
                    << text;
        }
    }
}

} // namespace

// Written back, numbers stand bare and other texts are quoted, value by value, in rows of
// numbers only and in mixed rows alike: a sample identifier that is a word stays bare, a text
// without a digit ("-", ".") and one read in quotes ("007") are quoted, a long number and the
// last value of the chart come whole. A long name makes the chart index its values in four bytes.
TEST(NucleorinCgatsValues, WrittenBackBareOrQuotedValueByValue)
{
    const std::string head = "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME CMYK_C CMYK_K\n"
                             "END_DATA_FORMAT\nNUMBER_OF_SETS 7\nBEGIN_DATA\n";
    const std::string longName(300, 'y');
    for (const bool wide : {false, true}) {
        const std::string name = wide ? longName : "z";
        const std::string text = head + "1 2 0.12345678901234568 -1e-05\nA01 x 1. .5\n7 \"007\" - +\n8 . e5 -.\n" +
                                 "9 \"a b\" 12345678901234567890 5\n10 " + name + " 3 4\n11 12 13 14\nEND_DATA\n";
        const TCgats chart(text.data(), text.size());
        ASSERT_EQ(chart.GetErrorCode(), 0) << chart.GetErrorMsg();
        EXPECT_EQ(chart.WriteToBuffer(),
                  "CGATS.17\n\n\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME CMYK_C CMYK_K\n"
                  "END_DATA_FORMAT\n\nNUMBER_OF_SETS 7\nBEGIN_DATA\n1 2 0.12345678901234568 -1e-05\n"
                  "A01 \"x\" 1. .5\n7 \"007\" \"-\" \"+\"\n8 \".\" e5 \"-.\"\n9 \"a b\" 12345678901234567890 5\n10 \"" +
                      name + "\" 3 4\n11 12 13 14\nEND_DATA\n")
            << wide;
    }
}

namespace {

// What the writer must make of a value read unquoted: a number token as the reader takes it
// (number characters only, one digit at least) and, in the sample identifier column, any word
// are written bare; every other text in double quotes.
std::string plainlyWritten(const std::string& value, bool sampleIdColumn)
{
    bool numberCharacters = true, digit = false;
    for (const char c : value) {
        digit = digit || (c >= '0' && c <= '9');
        numberCharacters = numberCharacters && ((c >= '0' && c <= '9') || std::strchr("+-.eE", c) != nullptr);
    }
    return (numberCharacters && digit) || sampleIdColumn ? value : "\"" + value + "\"";
}

// The lines between BEGIN_DATA and END_DATA.
std::string dataLines(const std::string& written)
{
    const std::size_t begin = written.find("BEGIN_DATA\n");
    const std::size_t end = written.find("END_DATA\n", begin);
    if (begin == std::string::npos || end == std::string::npos)
        return "no data in: " + written;
    return written.substr(begin + 11, end - begin - 11);
}

} // namespace

// Generated charts whose sets hold no quoted value: sets of number characters only (numbers,
// and texts of number characters that are no number, as "-", "." or "e"), and sets that mix in
// texts with letters and digits at their ends; every value written as a plain writer here
// writes it. Rows run over sixteen bytes, so that the writer's test of a whole row meets every
// kind of character in its sixteen-byte steps as in its tail.
TEST(NucleorinCgatsValues, UnquotedSetsWrittenBareOrQuotedValueByValue)
{
    const std::vector<std::string> numbers = {"0.5", "-1e-05", "12",   "1.",       ".5",
                                              "+3",  "100",    "7E+2", "0.0001234"};
    const std::vector<std::string> nonNumbers = {"-", ".", "+", "-.", "e", "E", "+-", ".e", "eE"};
    const std::vector<std::string> letters = {"A01", "a1", "1a",  "x",  "M2", "9z",
                                              "Q",   "b12c", "1y2", "3:", "/4", "5,5"};
    const std::string longNumber(300, '7');
    std::mt19937 random(12345); // its numbers are the same on every platform
    auto next = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const char* const kFields[] = {"SAMPLE_ID", "SAMPLE_NAME", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    for (int chart = 0; chart < 400; ++chart) {
        const bool mixed = chart % 2 == 1;
        const std::size_t fields = 3 + next(4);
        const std::size_t sets = 1 + next(12);
        std::string text = "CGATS.17\nNUMBER_OF_FIELDS " + std::to_string(fields) + "\nBEGIN_DATA_FORMAT\n";
        for (std::size_t f = 0; f < fields; ++f)
            text += std::string(kFields[f]) + (f + 1 < fields ? " " : "\nEND_DATA_FORMAT\n");
        text += "NUMBER_OF_SETS " + std::to_string(sets) + "\nBEGIN_DATA\n";
        std::string want;
        for (std::size_t s = 0; s < sets; ++s) {
            for (std::size_t f = 0; f < fields; ++f) {
                const std::size_t pick = next(10);
                std::string value;
                if (chart % 7 == 3 && s == 0 && f == fields - 1)
                    value = longNumber; // values of four-byte index
                else if (mixed && pick < 3)
                    value = letters[next(letters.size())];
                else if (pick < 6)
                    value = numbers[next(numbers.size())];
                else
                    value = nonNumbers[next(nonNumbers.size())];
                const std::string sep = f + 1 < fields ? " " : "\n";
                text += value + sep;
                want += plainlyWritten(value, f == 0) + sep;
            }
        }
        text += "END_DATA\n";
        const TCgats read(text.data(), text.size());
        ASSERT_EQ(read.GetErrorCode(), 0) << read.GetErrorMsg() << "\n" << text;
        EXPECT_EQ(dataLines(read.WriteToBuffer()), want) << "chart " << chart << (mixed ? " (mixed)" : "");
    }
}

namespace {

// What a plain writer makes of a value read in quotes: the text in double quotes, or in single
// ones when it holds double quotes and no single one; inside, a quote of the kind around it
// becomes a single quote and a line break a blank.
std::string plainlyQuoted(const std::string& value)
{
    const char quote = value.find('"') != std::string::npos && value.find('\'') == std::string::npos ? '\'' : '"';
    std::string out(1, quote);
    for (const char c : value)
        out += c == quote ? '\'' : c == '\n' || c == '\r' ? ' ' : c;
    return out + quote;
}

// A text as a file gives it in quotes: in single ones when it holds a double quote.
std::string inQuotes(const std::string& value)
{
    const char quote = value.find('"') != std::string::npos ? '\'' : '"';
    return quote + value + quote;
}

} // namespace

// Generated charts whose sets hold quoted values, as measurement files do: a name column quoted
// in every row (the program's own files), quoted sample identifiers and names of words beside
// it, or values quoted at random; the sample identifier column anywhere in the row and absent;
// the values read unquoted numbers of many forms, texts of number characters and words, so that
// runs of unquoted values of every length lie between quoted ones, sixteen-byte steps and tails
// alike; and a chart made from tables whose names hold quotes, blanks and line breaks. Every
// value is written as a plain writer here writes it.
TEST(NucleorinCgatsValues, QuotedSetsWrittenBareOrQuotedValueByValue)
{
    const std::vector<std::string> numbers = {"0.5", "-1e-05", "12",  "1.",        ".5",          "+3",
                                              "100", "7E+2",   "-0",  "0.0001234", "89.598202705", "-38.00692099"};
    const std::vector<std::string> nonNumbers = {"-", ".", "+", "-.", "e", "E", "+-", ".e", "-1-", "e5e"};
    const std::vector<std::string> words = {"A01", "a1", "1a", "x", "Prismel_4_2_8_0.25_false", "Solid_false",
                                            "9z", "3:", "/4", "5,5"};
    const std::vector<std::string> texts = {"Cyan 50%", "007", "1.5", "", "it's", "say \"x\"", "A01",
                                            "Solid_false", "- . +", "#3"};
    const std::string longNumber(300, '7');
    std::mt19937 random(2718); // its numbers are the same on every platform
    auto next = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    auto pick = [&next](const std::vector<std::string>& from) { return from[next(from.size())]; };
    const std::vector<std::string> allFields = {"SAMPLE_ID", "SAMPLE_NAME", "CMYK_C", "CMYK_M", "CMYK_Y",
                                                "CMYK_K",    "LAB_L",       "LAB_A",  "LAB_B",  "nm380"};
    for (int chart = 0; chart < 600; ++chart) {
        const int kind = chart % 3; // 0: names quoted; 1: identifiers and names quoted; 2: at random
        std::vector<std::string> fields(allFields.begin(), allFields.begin() + 3 + next(allFields.size() - 2));
        if (chart % 5 == 1)
            std::shuffle(fields.begin(), fields.end(), random);
        if (chart % 11 == 4)
            fields.erase(fields.begin()); // no sample identifier column
        std::size_t id = fields.size(), name = fields.size();
        for (std::size_t f = 0; f < fields.size(); ++f) {
            id = fields[f] == "SAMPLE_ID" ? f : id;
            name = fields[f] == "SAMPLE_NAME" ? f : name;
        }
        const std::size_t sets = 1 + next(12);
        std::string text = "CGATS.17\nNUMBER_OF_FIELDS " + std::to_string(fields.size()) + "\nBEGIN_DATA_FORMAT\n";
        for (std::size_t f = 0; f < fields.size(); ++f)
            text += fields[f] + (f + 1 < fields.size() ? " " : "\nEND_DATA_FORMAT\n");
        text += "NUMBER_OF_SETS " + std::to_string(sets) + "\nBEGIN_DATA\n";
        std::string want;
        for (std::size_t s = 0; s < sets; ++s) {
            for (std::size_t f = 0; f < fields.size(); ++f) {
                const bool quoted = f == name ? kind < 2 || next(2) == 0
                                  : f == id   ? kind == 1 || (kind == 2 && next(4) == 0)
                                              : kind == 2 && next(4) == 0;
                const std::size_t roll = next(10);
                std::string value;
                if (chart % 7 == 3 && s == 0 && f + 1 == fields.size())
                    value = longNumber; // values of four-byte index
                else if (quoted)
                    value = f == id || f == name ? pick(words) : pick(roll < 5 ? texts : numbers);
                else if (f == id)
                    value = roll < 5 ? std::to_string(s + 1) : pick(roll < 8 ? words : nonNumbers);
                else if (roll < 6)
                    value = pick(numbers);
                else
                    value = pick(roll < 8 ? nonNumbers : words);
                const std::string sep = f + 1 < fields.size() ? " " : "\n";
                text += (quoted ? inQuotes(value) : value) + sep;
                want += (quoted ? plainlyQuoted(value) : plainlyWritten(value, f == id)) + sep;
            }
        }
        text += "END_DATA\n";
        const TCgats read(text.data(), text.size());
        ASSERT_EQ(read.GetErrorCode(), 0) << read.GetErrorMsg() << "\n" << text;
        EXPECT_EQ(dataLines(read.WriteToBuffer()), want) << "chart " << chart << "\n" << text;
    }

    // Names of a chart made from tables are texts, whatever they hold.
    const std::vector<std::string> names = {"P1", "007", "two words", "it's", "say \"x\"", "both ' and \"",
                                            "line\nbreak", "cr\rhere", "", "-"};
    TCgats::Rows cmyk, lab;
    for (std::size_t i = 0; i < names.size(); ++i) {
        cmyk.push_back({10.0 * static_cast<double>(i), 0.5, 100.0, 0.0});
        lab.push_back({95.25, -0.125, 1e-7 * static_cast<double>(i)});
    }
    const TCgats made(100.0, 0.0, cmyk, lab, {}, {}, {}, names, {}, 0, 0, 0, false);
    ASSERT_EQ(made.GetErrorCode(), 0) << made.GetErrorMsg();
    std::string want;
    for (int s = 0; s < static_cast<int>(names.size()); ++s) {
        for (int f = 0; f < 9; ++f) {
            std::string value;
            ASSERT_EQ(made.GetField(0, s, f, value), 0);
            want += (f == 1 ? plainlyQuoted(value) : plainlyWritten(value, f == 0)) + (f < 8 ? " " : "\n");
        }
    }
    EXPECT_EQ(dataLines(made.WriteToBuffer()), want);
}
