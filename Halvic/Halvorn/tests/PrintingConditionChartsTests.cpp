// The tone charts of the installed templates and the min-dot chart of a calibration job, read
// back with LittleCMS's IT8 reader; the min-dot patch tint against the screen-cell formula.
#include "PrintingConditionOperations.h"

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>

#include <Brimtal/Brimtal.h>
#include <Pendra/FileSupport.h>
#include <Quarnibel/HVNScreenSelector.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/NamedPipe.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>

namespace fs = std::filesystem;
using namespace Halvic;
using namespace HalvornTest;
using CorvaneCalculator::CVCALC_TCGats;

namespace {

class Charts : public PrintingConditionOperations {
protected:
    void SetUp() override
    {
        PrintingConditionOperations::SetUp();
        fs::create_directories(m_app / "bin");
        fs::create_directories(m_app / "dat");
        Pendra::FileSupport::SetAppPackageFolderOverride(m_app / "bin");
    }
    void TearDown() override
    {
        Pendra::FileSupport::SetAppPackageFolderOverride(fs::path());
        PrintingConditionOperations::TearDown();
    }
    // The installation's resources: the demo ones, or a folder of the test's own.
    void useResources(const fs::path& folder)
    {
        fs::create_directory_symlink(folder, m_app / "dat" / "Resources");
    }
    HVN_PrintingCondition opened(const std::string& description = "Coated")
    {
        HVN_PrintingCondition pc = record("Press", 9, 2);
        pc.description = description;
        pc.curveSet.reset(HVN_CurveSet::create("TQZ_Press", kTemplateName, &handler));
        pc.indexSelectedForLinearizing = 1;
        pc.inkLinearizations.resize(2);
        pc.inkLinearizations[1].setMatchingCondition({"Set150", "MDS_Test", "<D50>"});
        return pc;
    }
    static std::string saved(const CVCALC_TCGats& chart, const fs::path& path)
    {
        EXPECT_EQ(chart.SaveAs(path.c_str()), 0);
        return TestSupport::readFile(path);
    }
    TestSupport::TempDir m_app;
};

} // namespace

TEST_F(Charts, OneToneChartPerDemoTemplateWithItsNamesAndTints)
{
    useResources(TestSupport::dataDir() / "resources");
    HVN_PrintingCondition pc = opened();
    std::vector<std::shared_ptr<CVCALC_TCGats>> charts(3);
    ASSERT_EQ(pc.makeToneChart(charts), 2);
    ASSERT_EQ(charts.size(), 2u);
    const char* const templates[] = {"ToneScale_11.it8", "ToneScale_24.it8"};
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(templates[t]);
        const CVCALC_TCGats& chart = *charts[t];
        EXPECT_EQ(chart.getCgatsFileName(), templates[t]);
        const TestSupport::LcmsIt8 it8(
            (TestSupport::dataDir() / "resources/templates" / templates[t]).string());
        ASSERT_TRUE(it8);
        const int names = it8.findDataFormat("SAMPLE_NAME");
        ASSERT_GE(names, 0);
        // LittleCMS reads the field name "1CLR_1" into the one before it, so the tint column,
        // the third and last field, is taken by position.
        char** fields = nullptr;
        ASSERT_EQ(it8.enumDataFormat(&fields), 3);
        const int tints = 2;
        ASSERT_EQ(chart.GetNrSamples(0), static_cast<int>(it8.propertyDbl("NUMBER_OF_SETS")));
        for (int j = 0; j < chart.GetNrSamples(0); ++j) {
            EXPECT_EQ(chart.GetSampleName(0, j), it8.dataRowCol(j, names));
            double tint = -1.0;
            ASSERT_EQ(chart.GetNrProcessColors(0) + chart.GetNrSpotColors(0), 1);
            chart.GetCoordinates(0, j, &tint);
            EXPECT_NEAR(tint, it8.dataRowColDbl(j, tints), 1e-9);
        }
        EXPECT_EQ(chart.GetNrOfRows(), static_cast<int>(it8.propertyDbl("NUMBER_OF_ROWS")));
        EXPECT_EQ(chart.GetNrOfCols(), static_cast<int>(it8.propertyDbl("NUMBER_OF_COLUMNS")));
        EXPECT_EQ(chart.GetPatchWidth(), it8.propertyDbl("PATCH_WIDTH"));
        EXPECT_EQ(chart.GetInkSetNumber(), 22);
        EXPECT_STREQ(chart.getPrintingConditionDescription(), "Press: Coated");
        int value = 0;
        EXPECT_EQ(chart.getScreenRuling(value), 1);
        EXPECT_EQ(value, 150);
        EXPECT_EQ(chart.getOutputResolution(value), 1);
        EXPECT_EQ(value, 4000);
    }
    HVN_PrintingCondition plain = opened("");
    ASSERT_EQ(plain.makeToneChart(charts), 2);
    EXPECT_STREQ(charts[0]->getPrintingConditionDescription(), "Press");
}

TEST_F(Charts, ToneChartFolderCases)
{
    TestSupport::TempDir resources;
    useResources(resources.path());
    HVN_PrintingCondition pc = opened();
    std::vector<std::shared_ptr<CVCALC_TCGats>> charts(1);
    EXPECT_EQ(pc.makeToneChart(charts), 0); // no templates folder
    EXPECT_TRUE(charts.empty());
    fs::create_directory(resources / "templates");
    EXPECT_EQ(pc.makeToneChart(charts), 0); // an empty one

    // Listed case-blind: "a_one" before "B_two" before "c_bad"; the bad one stops the rest.
    fs::copy_file(TestSupport::dataDir() / "resources/templates/ToneScale_11.it8",
                  resources / "templates/B_two.it8");
    fs::copy_file(TestSupport::dataDir() / "resources/templates/ToneScale_11.it8",
                  resources / "templates/a_one.it8");
    fs::copy_file(TestSupport::dataDir() / "mondavel/P2P25.it8", resources / "templates/c_bad.it8");
    const HVN_Exception e = raised([&] { pc.makeToneChart(charts); });
    EXPECT_EQ(e.getMessage(), "tone_layout_error");
    EXPECT_EQ(e.getDetail(), "layout should be for one single color");
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[0]->getCgatsFileName(), "a_one.it8");
    EXPECT_EQ(charts[1]->getCgatsFileName(), "B_two.it8");

    // What cannot be opened is not listed: a named pipe, a dangling link.
    ASSERT_TRUE(TestSupport::makeNamedPipe(resources / "templates/d_pipe.it8"));
    fs::create_symlink(resources / "gone.it8", resources / "templates/e_gone.it8");
    std::vector<std::string> names{"kept"};
    EXPECT_EQ(listFolderEntries((resources / "templates").string(), names), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "a_one.it8", "B_two.it8", "c_bad.it8"}));
    EXPECT_EQ(listFolderEntries((resources / "templates/a_one.it8").string(), names), 0);
    EXPECT_EQ(names.size(), 4u);
}

TEST(MinDotPatchTint, AgainstTheScreenCellFormula)
{
    // The Part's form with the screen cell, for rulings where it is defined.
    auto cellFormula = [](const std::string& label, unsigned m, double d, double r, double R) {
        const double f = label.find("PrismelC") != std::string::npos ? 1.0 : 8.0;
        const double c = (R / r) * (R / r);
        const double p = std::trunc(f * (m * d));
        return 100.0 * std::min(0.75, ((p / c) * 0.75) / (80.0 / c));
    };
    struct Case {
        const char* label;
        unsigned minDot;
        double population;
        double ruling;
        double resolution;
        double tint;
    };
    for (const Case& c :
         {Case{"Prismel_0_2_1_false", 2, 1.0, 150, 4000, 15},
          Case{"Prismel_0_8_1_false", 8, 1.0, 150, 4000, 60},
          Case{"Prismel_0_12_1_false", 12, 1.0, 150, 4000, 75},
          Case{"PrismelC_0_12_1_true", 12, 1.0, 150, 4000, 11.25},
          Case{"Prismel_0_3_0.25_false", 3, 0.25, 133, 2540, 5.625},
          Case{"Paper_false", 8, 1.0, 150, 4000, 0}, Case{"Paper_Solid", 8, 1.0, 150, 4000, 0},
          Case{"Solid_false", 8, 1.0, 150, 4000, 100}}) {
        SCOPED_TRACE(c.label);
        const double tint = minDotPatchTint(c.label, c.minDot, 80.0, c.population, c.ruling, c.resolution);
        EXPECT_NEAR(tint, c.tint, 1e-9);
        const std::string label = c.label;
        if (label.find("Paper") == std::string::npos && label.find("Solid") == std::string::npos) {
            EXPECT_NEAR(tint, cellFormula(label, c.minDot, c.population, c.ruling, c.resolution), 1e-9);
        }
    }
    EXPECT_NEAR(minDotPatchTint("Prismel_0_8_1_false", 8, 80.0, 1.0, 0.0, 4000), 60.0,
                1e-9); // ruling 0: no NaN
}

TEST_F(Charts, MinDotChartOfTheCalibrationJob)
{
    useResources(TestSupport::dataDir() / "resources");
    HVN_PrintingCondition pc = opened();
    const std::shared_ptr<CVCALC_TCGats> chart = pc.makeMindotChart();
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->getCgatsFileName(), "mindotLayout");
    const std::string text = saved(*chart, m_app / "mindot.it8");
    const TestSupport::LcmsIt8 it8((m_app / "mindot.it8").string());
    ASSERT_TRUE(it8);
    EXPECT_STREQ(it8.property("ORIGINATOR"), "Zandor");
    EXPECT_STREQ(it8.property("FILE_DESCRIPTOR"), "Mindot control strip");
    EXPECT_STREQ(it8.property("TARGET_TYPE"), "MDS_Test");
    EXPECT_STREQ(it8.property("LAYOUT_VERSION"), "v1.0");
    EXPECT_EQ(it8.propertyDbl("INK_SET"), 22);
    EXPECT_EQ(it8.propertyDbl("PATCH_HEIGHT"), 8);
    EXPECT_EQ(it8.propertyDbl("PATCH_WIDTH"), 8);
    EXPECT_EQ(it8.propertyDbl("GAP_HEIGHT"), 1);
    EXPECT_EQ(it8.propertyDbl("GAP_WIDTH"), 1);
    EXPECT_EQ(it8.propertyDbl("NUMBER_OF_ROWS"), 2);
    EXPECT_EQ(it8.propertyDbl("NUMBER_OF_COLUMNS"), 3);
    const std::string created = it8.property("CREATED");
    const std::string parsed = TestSupport::commandOutput(
        "python3 -c \"import datetime,re,sys; s=sys.argv[1]; m=re.fullmatch(r'(.{19})[+-][0-9]+', s); "
        "print(datetime.datetime.strptime(m.group(1), '%Y-%m-%dT%H:%M:%S').year)\" '" +
        created + "'");
    EXPECT_EQ(parsed.substr(0, 2), "20") << created;
    // Positions (2, 1), (1, 3), (1, 2) in the table come out as (1, 2), (1, 3), (2, 1).
    const int names = it8.findDataFormat("SAMPLE_NAME");
    ASSERT_GE(names, 0);
    ASSERT_EQ(chart->GetNrSamples(0), 3);
    const char* const labels[] = {"PrismelC_0_2_0.5_false", "Prismel_0_8_1_false", "Paper_false"};
    const double tints[] = {100.0 * 1 * 0.75 / 80, 60.0, 0.0};
    for (int j = 0; j < 3; ++j) {
        EXPECT_STREQ(it8.dataRowCol(j, names), labels[j]);
        double tint = -1;
        chart->GetCoordinates(0, j, &tint);
        EXPECT_NEAR(tint, tints[j], 1e-6);
    }
    // The same bytes in a German locale, apart from the time.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const std::string german = saved(*pc.makeMindotChart(), m_app / "mindot_de.it8");
    std::setlocale(LC_ALL, "C");
    const std::regex time("CREATED \"[^\"]*\"");
    EXPECT_EQ(std::regex_replace(german, time, "CREATED"), std::regex_replace(text, time, "CREATED"));

    // Without an output resolution: no resolution tag.
    pc.outputResolution = 0;
    int value = -1;
    EXPECT_EQ(pc.makeMindotChart()->getOutputResolution(value), 0);

    pc.inkLinearizations[1].setMatchingCondition({"Set150", "MDS_None", "<D50>"});
    const HVN_Exception e = raised([&] { pc.makeMindotChart(); });
    EXPECT_EQ(e.getMessage(), "calibrationjob_error");
    EXPECT_EQ(e.getDetail(), "MDS_None");
}

TEST_F(Charts, DemoCalibrationJobGivesTheFullStrip)
{
    const fs::path demo = TestSupport::dataDir() / "resources";
    HVN_ApplicationContext::setScreenServices(
        std::make_shared<HVNScreenSelector>((demo / "HalvicTable.tsv").string(),
                                            (demo / "ScreenSetTable.tsv").string(),
                                            (demo / "CalibrationJobsTable.tsv").string()),
        nullptr);
    HVN_PrintingCondition pc = opened();
    pc.inkLinearizations[1].setMatchingCondition({"Optics40_Standard", "MDS_Optics40", "<D50>"});
    const std::shared_ptr<CVCALC_TCGats> chart = pc.makeMindotChart();
    EXPECT_EQ(chart->GetNrOfRows(), 16);
    EXPECT_EQ(chart->GetNrOfCols(), 12);
    ASSERT_EQ(chart->GetNrSamples(0), 16 * 12);
    std::set<std::string> strips;
    int paper = 0, solid = 0, protectedPatches = 0;
    std::set<std::string> populations;
    for (int j = 0; j < chart->GetNrSamples(0); ++j) {
        const std::string label = chart->GetSampleName(0, j);
        double tint = -1;
        chart->GetCoordinates(0, j, &tint);
        EXPECT_TRUE(std::isfinite(tint) && tint >= 0 && tint <= 100) << label;
        paper += label == "Paper_false";
        solid += label == "Solid_false";
        protectedPatches += label.size() > 5 && label.compare(label.size() - 5, 5, "_true") == 0;
        if (label.rfind("Prismel", 0) == 0) {
            const std::size_t last = label.rfind('_');
            const std::size_t pop = label.rfind('_', last - 1);
            const std::size_t dot = label.rfind('_', pop - 1);
            strips.insert(label.substr(0, dot));
            populations.insert(label.substr(pop + 1, last - pop - 1));
        }
    }
    EXPECT_EQ(paper, 16);
    EXPECT_EQ(solid, 16);
    EXPECT_EQ(protectedPatches, 4 * 10);
    EXPECT_EQ(strips, (std::set<std::string>{"PrismelC_0", "PrismelC_4_2", "Prismel_0", "Prismel_4_2"}));
    EXPECT_EQ(populations, (std::set<std::string>{"1", "0.5", "0.25"}));
}
