// The selector over the demo installation's tables gives the answers that an independent
// python3 csv script works out for every query it can form from the tables.
#include <Quarnibel/HVNScreenSelector.h>

#include <NumberText/NumberText.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using Halvic::HVNScreenSelector;
using Halvic::PatchPosition;
using Halvic::ScreenSelectionException;

namespace {

using Fields = std::vector<std::string>;

Fields split(const std::string& text, char separator)
{
    Fields fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

template <class T, class F>
std::string join(const std::vector<T>& values, F text)
{
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? "|" : "") + text(values[i]);
    return out;
}

std::string number(unsigned value) { return std::to_string(value); }
std::string real(float value) { return NumberText::format("%.9g", static_cast<double>(value)); }
std::string same(const std::string& value) { return value; }
unsigned toUnsigned(const std::string& text) { return static_cast<unsigned>(std::stoul(text)); }

// The answer to one query line, in the script's form; args are the query's fields after its kind.
std::string answer(const HVNScreenSelector& s, const std::string& kind, const Fields& a)
{
    try {
        if (kind == "match") {
            std::vector<Halvic::PrintingConditionFilterItem> filters;
            for (const std::string& pair : split(a[0], '|')) {
                const std::size_t equals = pair.find('=');
                filters.push_back({pair.substr(0, equals), pair.substr(equals + 1)});
            }
            const Halvic::PrintingCondition c = s.getMatchingCondition(filters);
            return c.screenSet + "\t" + c.calibrationJob + "\t" + c.defaultCurve;
        }
        if (kind == "all_technologies")
            return join(s.getAllAvailableScreenTechnologies(), same);
        if (kind == "technologies")
            return join(s.getAvailableScreenTechnologies(a[0]), same);
        if (kind == "min_dots")
            return join(s.getAvailableMinDots(a[0], a[1]), number);
        if (kind == "screen_ids")
            return join(s.getScreenIDs(a[0], toUnsigned(a[1]), a[2]), number);
        if (kind == "screen") {
            const Halvic::ScreenGenerationParams p = s.getScreenGenerationParams(a[0], toUnsigned(a[1]));
            return p.longName + "\t" + p.screenTechnology + "\t" + p.originalDot + "\t" + number(p.screenID) + "\t" +
                   number(p.minRuling) + "\t" + number(p.maxRuling) + "\t" + (p.flexoAngles ? "1" : "0") + "\t" +
                   (p.offsetAngles ? "1" : "0") + "\t" + p.parameters;
        }
        if (kind == "has_job")
            return s.hasCalibrationJob(a[0]) ? "1" : "0";
        if (kind == "patch_types")
            return join(s.getPatchTypes(a[0]), same);
        if (kind == "positions")
            return join(s.getPatchPositions(a[0], a[1]), [](const PatchPosition& p) {
                return number(p.row) + "," + number(p.column);
            });
        if (kind == "patch") {
            const PatchPosition p{toUnsigned(a[1]), toUnsigned(a[2])};
            return s.getLabel(a[0], p) + "\t" + number(s.getMindotValue(a[0], p)) + "\t" +
                   real(s.getDotPopulation(a[0], p));
        }
        if (kind == "dot_technology")
            return s.getDotTechnology(a[0], a[1]);
        if (kind == "populations")
            return join(s.getDotPopulationTypes(a[0], a[1]), real);
        if (kind == "chart_min_dots")
            return join(s.getMindotValues(a[0], a[1]), number);
        if (kind == "protection")
            return s.hasProtection(a[0], a[1], static_cast<float>(NumberText::atof(a[2].c_str()))) ? "1" : "0";
    } catch (const ScreenSelectionException&) {
        return "!error";
    }
    return "unknown query " + kind;
}

// Number of argument fields of each query kind.
const std::map<std::string, std::size_t> kArguments = {
    {"match", 1},          {"all_technologies", 0}, {"technologies", 1}, {"min_dots", 2},
    {"screen_ids", 3},     {"screen", 2},           {"has_job", 1},      {"patch_types", 1},
    {"positions", 2},      {"patch", 3},            {"dot_technology", 2}, {"populations", 2},
    {"chart_min_dots", 2}, {"protection", 3}};

}  // namespace

TEST(DemoScreenTablesLocale, AnswersEqualThoseOfAPythonCsvScript)
{
    std::setlocale(LC_ALL, "");
    const std::filesystem::path data = TestSupport::dataDir() / "resources";
    const std::string tables[] = {(data / "HalvicTable.tsv").string(), (data / "ScreenSetTable.tsv").string(),
                                  (data / "CalibrationJobsTable.tsv").string()};
    std::string command = "/usr/bin/python3 '" HALVORN_TEST_SOURCE_DIR "/screen_tables_answers.py'";
    for (const std::string& table : tables)
        command += " '" + table + "'";
    const std::string expected = TestSupport::commandOutput(command);
    ASSERT_FALSE(expected.empty()) << command;

    const HVNScreenSelector selector(tables[0], tables[1], tables[2]);
    std::istringstream lines(expected);
    std::string line;
    std::map<std::string, int> counts;
    while (std::getline(lines, line)) {
        const Fields fields = split(line, '\t');
        const auto arguments = kArguments.find(fields[0]);
        ASSERT_NE(arguments, kArguments.end()) << line;
        ASSERT_GE(fields.size(), arguments->second + 1) << line;
        const Fields args(fields.begin() + 1, fields.begin() + 1 + static_cast<long>(arguments->second));
        std::string query = fields[0];
        for (const std::string& arg : args)
            query += "\t" + arg;
        EXPECT_EQ(query + "\t" + answer(selector, fields[0], args), line);
        ++counts[fields[0]];
    }
    // Every kind of query was asked, and the matching found rows as well as none.
    EXPECT_EQ(counts.size(), kArguments.size());
    EXPECT_NE(expected.find("\tOptics80_Coarse\tMDS_Optics80\t<B50>\n"), std::string::npos);
    EXPECT_NE(expected.find("\t\t\t\n"), std::string::npos);
}

TEST(DemoScreenTables, EveryConditionLeadsToKnownScreensAndJobs)
{
    // What the program relies on across the tables: the set and job of every condition exist,
    // every technology of a set has patches in the set's job, each available minimum dot is
    // one screen, the available minimum dots are the last of the chart's, and the labels are
    // the min-dot identifiers of their patches.
    const std::filesystem::path data = TestSupport::dataDir() / "resources";
    const HVNScreenSelector s((data / "HalvicTable.tsv").string(), (data / "ScreenSetTable.tsv").string(),
                              (data / "CalibrationJobsTable.tsv").string());
    for (const char* optics : {"Optics25", "Optics40", "Optics80"})
        for (const char* ruling : {"100", "120", "133", "150", "175", "200"})
            for (const char* application : {"Label", "Flexible packaging", "Corrugated", "Folding carton"}) {
                const Halvic::PrintingCondition c = s.getMatchingCondition(
                    {{"RWMOpticsType", optics}, {"Exposure", "KVB"}, {"Application", application},
                     {"ScreenRulingLPI", ruling}});
                ASSERT_FALSE(c.screenSet.empty()) << optics << " " << ruling << " " << application;
                ASSERT_FALSE(c.defaultCurve.empty());
                ASSERT_TRUE(s.hasCalibrationJob(c.calibrationJob)) << c.calibrationJob;
                const auto technologies = s.getAvailableScreenTechnologies(c.screenSet);
                ASSERT_FALSE(technologies.empty()) << c.screenSet;
                for (const std::string& technology : technologies) {
                    const std::string dot = s.getDotTechnology(c.calibrationJob, technology);
                    const std::vector<unsigned> chart = s.getMindotValues(c.calibrationJob, dot);
                    const std::vector<unsigned> available = s.getAvailableMinDots(c.screenSet, technology);
                    ASSERT_EQ(chart.size(), 10u);
                    ASSERT_LE(available.size(), chart.size());
                    EXPECT_TRUE(std::equal(available.begin(), available.end(), chart.end() - available.size()))
                        << c.screenSet << " " << technology;
                    for (unsigned minDot : available)
                        EXPECT_EQ(s.getScreenIDs(c.screenSet, minDot, technology).size(), 1u);
                }
                for (const std::string& type : s.getPatchTypes(c.calibrationJob))
                    for (const PatchPosition& p : s.getPatchPositions(c.calibrationJob, type)) {
                        const std::string label = s.getLabel(c.calibrationJob, p);
                        if (type != "Screened") {
                            EXPECT_EQ(label, type + "_false");
                            continue;
                        }
                        const float population = s.getDotPopulation(c.calibrationJob, p);
                        const std::string expected =
                            NumberText::format("_%u_%g_", s.getMindotValue(c.calibrationJob, p),
                                               static_cast<double>(population));
                        EXPECT_NE(label.find(expected), std::string::npos) << label;
                        EXPECT_EQ(label.rfind("Prismel", 0), 0u) << label;
                    }
            }
}
