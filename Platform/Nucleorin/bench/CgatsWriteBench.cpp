// Writing CGATS charts beside LittleCMS's IT8 writer (cmsIT8SaveToMem into a buffer of the size it
// needs, made once), each writing the chart it read from the same text. One table of cases:
// - numbers/N: CMYK, Lab and 36 spectral bands, numbers only, N rows;
// - words/N: the same with quoted SAMPLE_ID and SAMPLE_NAME words and numbers of mixed forms
//   (integers, decimals, negative numbers, exponents), N rows;
// - mindot_rows/N: the rows of the demo's minimum-dot measurement file copied to N rows (SAMPLE_ID
//   numbered anew), its SAMPLE_NAME quoted as the program writes it;
// - demo/<file>: the demo's measurement files as they are but for their values.
// In all of these every number is cut to the ten significant digits LittleCMS keeps ("%.10g"),
// so that both writers write the same value texts. The cases demo/<file>/own_digits take the files
// with their own 17-digit numbers, which we write as they are and LittleCMS to ten digits: their
// figure is the time per byte written.
// Before it is timed, every case checks that each cell of what we wrote reads back through our
// reader as the chart gave it, and through LittleCMS's as LittleCMS reads it from the chart's text.
// Times are this thread's CPU time; each iteration writes with ours, then with LittleCMS, the same
// number of times (about a megabyte each), and the counters give the medians over iterations
// (the machine may be shared): ratio_to_lcms (our time over theirs), ratio_per_byte (over the
// bytes each wrote) and ours in ns per byte. The time shown is that of our writes of an iteration.
#include <benchmark/benchmark.h>

#include <Nucleorin/TCgats.h>
#include <TestSupport/BenchSmoke.h>
#include <TestSupport/LcmsIt8.h>

#include <lcms2.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* const kDemoMeasurements = HALVORN_SOURCE_DIR "/data/mondavel/measurements/Corrugated_Mark_Andy_CMYKOGV/0";

std::string tenDigits(double v)
{
    char buffer[40];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 10).ptr);
}

// A bare number of the text as a double, false for any other text.
bool numberOf(std::string_view text, double& v)
{
    if (text.empty() || text.front() == '"' || text.front() == '\'')
        return false;
    const std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return r.ec == std::errc() && r.ptr == digits.data() + digits.size();
}

// Each bare number between BEGIN_DATA and END_DATA cut to ten significant digits; rows copied in
// turn to `rows` rows with SAMPLE_ID (the first value) numbered anew, when rows > 0.
std::string cutToTenDigits(const std::string& text, int rows = 0)
{
    const std::size_t begin = text.find("BEGIN_DATA\n") + 11;
    const std::size_t end = text.find("END_DATA\n", begin);
    std::vector<std::string> lines;
    for (std::size_t at = begin; at < end;) {
        const std::size_t stop = text.find('\n', at);
        std::string line;
        for (std::size_t i = at; i < stop;) {
            std::size_t j = i;
            if (text[i] == '"')
                j = text.find('"', i + 1) + 1;
            else
                while (j < stop && text[j] != ' ' && text[j] != '\t')
                    ++j;
            const std::string_view token(text.data() + i, j - i);
            double v = 0;
            if (!line.empty())
                line += ' ';
            line += numberOf(token, v) ? tenDigits(v) : std::string(token);
            i = j;
            while (i < stop && (text[i] == ' ' || text[i] == '\t'))
                ++i;
        }
        lines.push_back(line);
        at = stop + 1;
    }
    std::string data;
    const std::size_t count = rows > 0 ? static_cast<std::size_t>(rows) : lines.size();
    for (std::size_t r = 0; r < count; ++r) {
        const std::string& line = lines[r % lines.size()];
        data += rows > 0 ? std::to_string(r + 1) + line.substr(line.find(' ')) : line;
        data += '\n';
    }
    std::string head = text.substr(0, begin);
    if (rows > 0) {
        const std::size_t sets = head.find("NUMBER_OF_SETS ");
        head.replace(sets, head.find('\n', sets) - sets, "NUMBER_OF_SETS " + std::to_string(rows));
    }
    return head + data + text.substr(end);
}

std::string demoFile(const char* kind)
{
    const std::string folder = std::string(kDemoMeasurements) + "/" + kind;
    const std::string path = folder + "/Corrugated_Mark_Andy_CMYKOGV_12-01-26_09-30-00.it8";
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A chart of CMYK, Lab and 36 spectral bands per row, as text; with quoted SAMPLE_ID and
// SAMPLE_NAME words and numbers of mixed forms when words.
std::string generatedChart(int rows, bool words)
{
    std::string text = "CGATS.17\nORIGINATOR \"benchmark\"\nNUMBER_OF_FIELDS " + std::to_string(words ? 45 : 44) +
                       "\nBEGIN_DATA_FORMAT\nSAMPLE_ID" + (words ? " SAMPLE_NAME" : "") +
                       " CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B";
    for (int i = 0; i < 36; ++i)
        text += " nm" + std::to_string(380 + 10 * i);
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + std::to_string(rows) + "\nBEGIN_DATA\n";
    const char* const inks[] = {"Cyan", "Magenta", "Yellow", "Black"};
    for (int p = 0; p < rows; ++p) {
        if (words) {
            text += "\"" + std::string(1, static_cast<char>('A' + p / 100 % 26)) + std::to_string(p % 100 + 1) + "\" \"";
            text += std::string(inks[p % 4]) + "_" + std::to_string(p % 101) + "_plate" + std::to_string(p / 404) + "\"";
        } else {
            text += std::to_string(p + 1);
        }
        for (int k = 0; k < 4; ++k)
            text += ' ' + tenDigits(words && k % 2 == 1 ? (p * (7 + 3 * k)) % 1001 / 10.0 : (p * (7 + 3 * k)) % 101);
        text += ' ' + tenDigits(20.0 + (p % 7900) / 100.0 + (words ? 1e-6 * (p % 977) : 0.0));
        for (int k = 1; k < 3; ++k)
            text += ' ' + tenDigits(-60.0 + ((p * (k + 5)) % 12000) / (words ? 137.0 : 100.0));
        for (int i = 0; i < 36; ++i) {
            const double v = 0.02 + ((p * 37 + i * 11) % 9000) / 10000.0;
            // Mixed: short decimals, long ones, exponents and zeros. (LittleCMS misreads an
            // exponent after a mantissa without a point, as "1e-06", so there is none.)
            const int form = words ? (p + i) % 5 : 0;
            const double small = (1.25 + (p + i) % 7) * 1e-6;
            text += ' ' + tenDigits(form == 1 ? v / 3.0 : form == 2 ? small : form == 3 ? 0.0 : v);
        }
        text += '\n';
    }
    return text + "END_DATA\n";
}

struct WriteCase {
    std::string name;
    std::string text;
    bool ownDigits = false;
};

std::vector<WriteCase> writeCases()
{
    std::vector<WriteCase> cases;
    for (const int rows : {1617, 10000})
        cases.push_back({"numbers/" + std::to_string(rows), generatedChart(rows, false)});
    for (const int rows : {1617, 10000})
        cases.push_back({"words/" + std::to_string(rows), generatedChart(rows, true)});
    const std::string mindot = demoFile("mindot"), tone = demoFile("tone");
    for (const int rows : {1617, 10000})
        cases.push_back({"mindot_rows/" + std::to_string(rows), cutToTenDigits(mindot, rows)});
    cases.push_back({"demo/mindot", cutToTenDigits(mindot)});
    cases.push_back({"demo/tone", cutToTenDigits(tone)});
    cases.push_back({"demo/mindot/own_digits", mindot, true});
    cases.push_back({"demo/tone/own_digits", tone, true});
    return cases;
}

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Where a cell of what we wrote reads back otherwise than from the chart's own text, through our
// reader or through LittleCMS's: its description; empty when every cell reads the same.
std::string cellsDiffer(const std::string& text, const std::string& written)
{
    const TCgats chart(text.data(), text.size()), ours(written.data(), written.size());
    const TestSupport::LcmsIt8 given(text.data(), text.size()), theirs(written.data(), written.size());
    if (ours.GetErrorCode() != 0 || !theirs)
        return "what we wrote does not read";
    const int rows = chart.GetNrSamples(0), fields = chart.GetNrFields(0);
    if (ours.GetNrSamples(0) != rows || ours.GetNrFields(0) != fields ||
        static_cast<int>(theirs.propertyDbl("NUMBER_OF_SETS")) != rows)
        return "rows or fields differ";
    for (int r = 0; r < rows; ++r) {
        for (int f = 0; f < fields; ++f) {
            std::string cell, back;
            chart.GetField(0, r, f, cell);
            ours.GetField(0, r, f, back);
            const char* const theirCell = given.dataRowCol(r, f);
            const char* const theirBack = theirs.dataRowCol(r, f);
            if (back != cell || theirCell == nullptr || theirBack == nullptr || std::strcmp(theirCell, theirBack) != 0)
                return "row " + std::to_string(r) + " field " + std::to_string(f) + ": " + cell + " read back as " +
                       back + ", by LittleCMS " + (theirCell != nullptr ? theirCell : "nothing") + " as " +
                       (theirBack != nullptr ? theirBack : "nothing");
        }
    }
    return std::string();
}

void WriteBesideLittleCms(benchmark::State& state, const WriteCase& c)
{
    const TCgats chart(c.text.data(), c.text.size());
    cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, c.text.data(), static_cast<cmsUInt32Number>(c.text.size()));
    if (chart.GetErrorCode() != 0 || it8 == nullptr) {
        if (it8 != nullptr)
            cmsIT8Free(it8);
        state.SkipWithError("the chart does not read");
        return;
    }
    const std::string written = chart.WriteToBuffer();
    const std::string differ = cellsDiffer(c.text, written);
    cmsUInt32Number needed = 0;
    cmsIT8SaveToMem(it8, nullptr, &needed);
    std::vector<char> buffer(needed);
    if (!differ.empty()) {
        cmsIT8Free(it8);
        state.SkipWithError(differ.c_str());
        return;
    }
    // Writes of about a megabyte a timing, so that the clock's cost and resolution do not count.
    const int writes = std::max(1, static_cast<int>((1 << 20) / written.size()));
    std::vector<double> ratios, perByte, ours;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        for (int i = 0; i < writes; ++i) {
            std::string out = chart.WriteToBuffer();
            benchmark::DoNotOptimize(out.data());
        }
        const double t1 = threadSeconds();
        for (int i = 0; i < writes; ++i) {
            cmsUInt32Number size = needed;
            cmsIT8SaveToMem(it8, buffer.data(), &size);
            benchmark::DoNotOptimize(buffer.data());
        }
        const double t2 = threadSeconds();
        state.SetIterationTime(t1 - t0);
        ours.push_back((t1 - t0) / writes);
        if (t2 > t1 && t1 > t0) {
            ratios.push_back((t1 - t0) / (t2 - t1));
            perByte.push_back((t1 - t0) / static_cast<double>(written.size()) / ((t2 - t1) / needed));
        }
    }
    cmsIT8Free(it8);
    if (ratios.empty())
        return;
    state.counters["rows"] = chart.GetNrSamples(0);
    state.counters["bytes"] = static_cast<double>(written.size());
    state.counters["lcms_bytes"] = needed - 1.0; // its count holds the closing zero
    state.counters["ns_per_byte"] = 1e9 * median(ours) / static_cast<double>(written.size());
    state.counters["ratio_to_lcms"] = median(ratios);
    state.counters["ratio_per_byte"] = median(perByte);
    state.SetLabel(c.ownDigits ? "own digits: per byte, no goal" : "values of ten digits on both sides");
}

const bool kRegistered = [] {
    static const std::vector<WriteCase> cases = writeCases();
    for (const WriteCase& c : cases) {
        benchmark::internal::Benchmark* b =
            benchmark::RegisterBenchmark(("WriteBesideLittleCms/" + c.name).c_str(),
                                         [&c](benchmark::State& state) { WriteBesideLittleCms(state, c); })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        if (!benchSmokeRun())
            b->MinTime(0.5);
    }
    return true;
}();

} // namespace
