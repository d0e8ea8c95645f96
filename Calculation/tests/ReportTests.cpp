// The measurement report, the calculation report and the gray table: reference texts at the
// detail levels, balanced tags and the same text under a German locale.
#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <TestSupport/Files.h>

#include "MeasurementTestSupport.h"

using namespace CorvaneCalculator;
using BrimtalTest::labSample;
using BrimtalTest::MeasurementFixture;

namespace {

std::string goldenPath(const std::string& name)
{
    return std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/" + name;
}

// Compares with the reference text; HALVORN_REWRITE_GOLDEN=1 rewrites it instead.
void expectGolden(const std::string& name, const std::string& actual)
{
    if (const char* update = std::getenv("HALVORN_REWRITE_GOLDEN"); update && std::string(update) == "1") {
        TestSupport::writeFile(goldenPath(name), actual);
        return;
    }
    EXPECT_EQ(actual, TestSupport::readFile(goldenPath(name))) << name;
}

// Fragments whose tags must balance: checked together when a test ends.
class TagCheck {
public:
    ~TagCheck() { EXPECT_EQ(BrimtalTest::tagBalanceProblems(m_fragments), "") << m_names; }
    void add(const std::string& name, const std::string& html)
    {
        m_names += "fragment " + std::to_string(m_fragments.size()) + ": " + name + "\n";
        m_fragments.push_back(html);
    }

private:
    std::vector<std::string> m_fragments;
    std::string m_names;
};

// The fragment's tags balance, and a German process locale changes none of its numbers.
void expectSound(TagCheck& tags, const std::function<std::string()>& make, const std::string& name)
{
    const std::string text = make();
    tags.add(name, text);
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        EXPECT_EQ(make(), text) << name << " under de_DE.UTF-8";
        std::setlocale(LC_ALL, previous.c_str());
    }
}

// The measurement's fragment with the setup's own description (reported by the setup's
// tests) replaced by a marker.
std::string withoutSetup(const std::string& report, const CVCALC_CSetup& setup, int level)
{
    const std::string text = setup.toString(level, "Setup:");
    std::string result = report;
    // It follows the paragraph of date, type, user and reason.
    const std::size_t at = result.find("</p>\n") + 5;
    EXPECT_EQ(result.compare(at, text.size(), text), 0);
    result.replace(at, text.size(), "<!-- setup -->\n");
    return result;
}

const std::vector<SarnithPoint> kTones{{0.25, 0.32}, {0.5, 0.61}, {0.75, 0.84}};

TEST(BrimtalReportTagCheck, FindsWhatItShould)
{
    const std::string problems = BrimtalTest::tagBalanceProblems(
        {"<table><tbody><tr><td>a<tr class='odd'><td>b</tbody></table>", "<p><b>x</p>", "<p>x</p></p>"});
    EXPECT_EQ(problems.find("fragment 0"), std::string::npos) << problems;
    EXPECT_NE(problems.find("fragment 1"), std::string::npos) << problems;
    EXPECT_NE(problems.find("fragment 2"), std::string::npos) << problems;
}

class BrimtalMeasurementReport : public ::testing::Test, public MeasurementFixture {
protected:
    BrimtalMeasurementReport()
        : MeasurementFixture({CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), BrimtalTest::spotInk()})
    {
    }

    // Cyan and the spot ink measured, magenta not; the spot ink is measured in DeltaE to paper
    // while its target curve gives dot areas, so that its desired values cannot be had.
    std::unique_ptr<CVCALC_CMeasurement_i> measured(EMeasurementType type)
    {
        setup.GetToneSetupChannel_i(BrimtalTest::spotInk().GetID())->SetMetric(eMetricDeltaE);
        auto m = make(type);
        m->SetUserInfo("Jane Doe", "new anilox");
        const std::string cyan = CVCALC_CInk::CyanInk().GetID();
        const std::string spot = BrimtalTest::spotInk().GetID();
        if (type == eMeasurementTestChart) {
            EXPECT_EQ(m->SetToneMeasuredValues(cyan, kTones), 0);
            EXPECT_EQ(m->SetToneMeasuredValues(spot, kTones), 0);
        } else {
            EXPECT_EQ(m->SetToneMeasuredPaperAndSolidValue(cyan, 0.05, 0.95, 0.0, 1.0), 0);
            EXPECT_EQ(m->SetToneMeasuredValues(cyan, kTones), 0);
            EXPECT_EQ(m->SetToneMeasuredPaperAndSolidValue(spot, 0.0, 60.0, 0.0, 1.0), 0);
            EXPECT_EQ(m->SetToneMeasuredValues(spot, kTones), 0);
        }
        return m;
    }

    // Every desired gray of the type measured (test charts: the desired compositions found).
    void measureGrays(CVCALC_CMeasurement_i& m, EMeasurementType type)
    {
        ASSERT_EQ(m.SetGrayMeasuredPaperAndSolidValue(labSample(93.0, 0.5, -2.5), labSample(23.0, 1.0, 0.5)), 0);
        CVCALC_GrayDesiredValues desired;
        setup.GetGraySetup_i().GetGrayDesiredValues(1.0, type, desired);
        std::vector<double> tints;
        std::vector<CVCALC_CColorComposition> found;
        std::vector<CVCALC_CColorSample> samples;
        for (const auto& entry : desired) {
            tints.push_back(entry.first.getGrayTint());
            CVCALC_CColorComposition c = entry.first.getGrayComposition();
            c[1] += 0.01;
            found.push_back(c);
            const CVCALC_CLab& lab = entry.second.getLab();
            samples.push_back(labSample(lab.L + 0.5, lab.a + 1.0, lab.b - 0.5));
        }
        if (type == eMeasurementTestChart)
            ASSERT_EQ(m.SetGrayMeasuredCompositions(tints, found), 0);
        else
            ASSERT_EQ(m.SetGrayMeasuredValues(tints, samples), 0);
        ASSERT_TRUE(m.IsGrayMeasurementComplete());
    }
};

TEST_F(BrimtalMeasurementReport, Levels)
{
    TagCheck tags;
    auto m = measured(eMeasurementControlStrip);
    EXPECT_EQ(m->toString(0, "Measurement Report"), "");
    for (const int level : {1, 2, 3}) {
        const std::string name = "measurement-strip-level" + std::to_string(level) + ".html";
        const auto report = [&] { return withoutSetup(m->toString(level, "Measurement Report"), setup, level); };
        expectGolden(name, report());
        expectSound(tags, report, name);
    }
    EXPECT_EQ(m->GetMeasurementReport(7), m->toString(2, "Measurement Report"));
    // Failed desired values left no event behind.
    EXPECT_FALSE(handler.hasEvent());

    const std::string level2 = m->toString(2, "Measurement Report");
    EXPECT_EQ(level2.find("<b>Paper: "), std::string::npos);
    EXPECT_NE(level2.find("<td>--</td>"), std::string::npos);
    // Cyan alone in its row, closed before the heading of the other colours.
    EXPECT_NE(level2.find("</td></tr></table><h2>Tone measurements for other colors</h2>"), std::string::npos);
    EXPECT_EQ(level2.substr(level2.find("<h2>Tone measurements for other colors</h2>")).find("</tr></table>") !=
                  std::string::npos,
              true);
}

TEST_F(BrimtalMeasurementReport, ChannelBlocks)
{
    TagCheck tags;
    auto m = measured(eMeasurementTestChart);
    const CVCALC_CToneChannelMeasurement_i* magenta = m->GetToneChannelMeasurement(CVCALC_CInk::MagentaInk().GetID());
    ASSERT_NE(magenta, nullptr);
    EXPECT_EQ(magenta->toString(0, "Channel"), "");
    const std::string block = magenta->toString(3, "Channel");
    const std::string tail = "No tone measurements<br/><br/>\n";
    ASSERT_GE(block.size(), tail.size());
    EXPECT_EQ(block.substr(block.size() - tail.size()), tail);
    EXPECT_EQ(block.find("<table cellspacing=0>"), std::string::npos);

    for (const int level : {1, 3}) {
        const std::string name = "measurement-chart-level" + std::to_string(level) + ".html";
        const auto report = [&] { return withoutSetup(m->toString(level, "Measurement Report"), setup, level); };
        expectGolden(name, report());
        expectSound(tags, report, name);
    }

    // Without complete channels: neither heading nor table.
    auto empty = make(eMeasurementTestChart);
    const std::string none = empty->toString(2, "Measurement Report");
    EXPECT_EQ(none.find("<h2>Tone measurements"), std::string::npos);
    EXPECT_EQ(none.find("class='blocks'><tr"), std::string::npos);
    EXPECT_NE(none.find("<p>Calculation not finnished OK</p>\n"), std::string::npos);
}

TEST_F(BrimtalMeasurementReport, GrayTables)
{
    TagCheck tags;
    for (const EMeasurementType type : {eMeasurementTestChart, eMeasurementControlStrip}) {
        auto m = measured(type);
        measureGrays(*m, type);
        const CVCALC_CGrayMeasurement_i& gray = m->GetGrayMeasurement();
        for (const int level : {1, 3}) {
            const std::string name =
                std::string("gray-") + kMeasurementTypeNames[type] + "-level" + std::to_string(level) + ".html";
            expectGolden(name, gray.toString(level, *m, "Gray Measurement:"));
            expectSound(tags, [&] { return gray.toString(level, *m, "Gray Measurement:"); }, name);
        }
        const std::string report = m->toString(2, "Measurement Report");
        EXPECT_NE(report.find("<h2>Gray balance measurements</h2>"), std::string::npos);
        EXPECT_FALSE(handler.hasEvent()) << handler.GetEventString();
    }
}

// ---- The calculation report, from results set in place of a calculation

class BrimtalCalculationReport : public ::testing::Test, public MeasurementFixture {
protected:
    BrimtalCalculationReport()
        : MeasurementFixture({CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                              CVCALC_CInk::BlackInk(), BrimtalTest::spotInk()}),
          measurement(make(eMeasurementControlStrip)), calculator(&handler)
    {
        calculator.mMeasurement = measurement.get();
        calculator.mOK = true;
        add(CVCALC_CInk::CyanInk(), true, true);
        add(CVCALC_CInk::MagentaInk(), false, true);  // not calculated: left out
        add(CVCALC_CInk::YellowInk(), true, false);   // no gray points
        add(CVCALC_CInk::BlackInk(), true, true);     // never a gray table
        add(BrimtalTest::spotInk(), true, true);      // neither
        CVCALC_CCVCalcResults& cyan = calculator.mResults.at(CVCALC_CInk::CyanInk());
        cyan.metric.transitionPoint[0] = 0.1;
        cyan.metric.transitionPoint[1] = 0.12;
        cyan.metric.transitionPoint[2] = 0.15;
        cyan.metric.transitionPoint[3] = 0.21;
        cyan.metric.transitionPoint[4] = 0.11;
        cyan.metric.minimumDot[0] = 0.02;
        cyan.metric.minimumDot[1] = 0.03;
        cyan.metric.minimumDot[2] = 0.04;
        cyan.metric.minimumDot[3] = 0.06;
        cyan.metric.maximumDot[0] = 0.97;
        cyan.metric.maximumDot[1] = 0.96;
        cyan.metric.maximumDot[2] = 0.98;
        cyan.metric.maximumDot[3] = 1.45;
        cyan.metric.metricName = "%DotArea";
        cyan.metric.paperValue = 0.05;
        cyan.metric.solidValue = 1.4;
        CVCALC_CCVCalcResults& yellow = calculator.mResults.at(CVCALC_CInk::YellowInk());
        yellow.metric.maximumDot[0] = 0.0; // no maximum-dot paragraph
    }

    void add(const CVCALC_CInk& ink, bool calculated, bool grayPoints)
    {
        CVCALC_CCVCalcResults r(&handler, ink);
        r.resultFlag = calculated;
        r.fitDeviation = 0.0123456;
        r.toneCompensationPoints = {{0.25, 0.22}, {0.5, 0.46}, {0.75, 0.73}};
        if (grayPoints)
            r.grayCompensationPoints = {{0.3, 0.28}, {0.6, 0.57}};
        r.newCurve.SetCorvaneParameters('D', 45, 0.0, 1.0);
        calculator.mResults.emplace(ink, r);
    }

    std::unique_ptr<CVCALC_CMeasurement_i> measurement;
    CVCALC_CCalculator_i calculator;
};

TEST_F(BrimtalCalculationReport, Levels)
{
    TagCheck tags;
    calculator.mOptions = CVCALC_CCVCalcOptions(eGreyBalanceAimHalf, 0);
    EXPECT_EQ(calculator.toString(0, "Corvane Calculation Results:"), "");
    for (const int level : {1, 2, 3}) {
        const std::string name = "calculation-level" + std::to_string(level) + ".html";
        expectGolden(name, calculator.toString(level, "Corvane Calculation Results:"));
        expectSound(tags, [&] { return calculator.toString(level, "Corvane Calculation Results:"); }, name);
    }
    const std::string level2 = calculator.toString(2, "Corvane Calculation Results:");
    EXPECT_NE(level2.find("<p>__CHART_RESULT_PROCESS__</p>\n"), std::string::npos);
    EXPECT_NE(level2.find("<p>__CHART_RESULT_SPOTCOLORS__</p>\n"), std::string::npos);
    EXPECT_EQ(level2.find("Tone Compensation Points:"), std::string::npos);
    EXPECT_EQ(level2.find(CVCALC_CInk::MagentaInk().toString()), std::string::npos);

    calculator.mOK = false;
    for (const int level : {1, 3})
        EXPECT_EQ(calculator.toString(level, "x"), "<p>Calculation not finnished OK</p>\n");
}

TEST_F(BrimtalCalculationReport, FitAndAimTexts)
{
    struct Case {
        EGreyBalanceAim aim;
        int extra;
        const char* fit;
        bool advanced;
        const char* basis;
    };
    const Case cases[] = {
        {eGreyBalanceAimNone, 0, "Standard", false, "Tone Measurements Only.<br/>\n"},
        {eGreyBalanceAimHalf, 1, "Robust", false, "Both Tone and Gray Balance Measurements.<br/>\n"},
        {eGreyBalanceAimFull, 3, "Robust", true, "Mainly Gray Balance Measurements.<br/>\n"},
        {eGreyBalanceAimFull, 2, "Standard", true, "Mainly Gray Balance Measurements.<br/>\n"},
    };
    for (const Case& c : cases) {
        calculator.mOptions = CVCALC_CCVCalcOptions(c.aim, c.extra);
        const int mode = calculator.mOptions.GetCurveFitPowerMode();
        ASSERT_EQ(mode % 2 == 0, std::string(c.fit) == "Standard") << mode;
        ASSERT_EQ(mode >= 100, c.advanced) << mode;
        const std::string text = calculator.toString(1, nullptr);
        EXPECT_NE(text.find(std::string("Corvane Curve Fit: ") + c.fit + "<BR/>"), std::string::npos) << text;
        EXPECT_EQ(text.find("Corvane Type: Advanced<br/>") != std::string::npos, c.advanced);
        EXPECT_NE(text.find(std::string("Based On:") + c.basis), std::string::npos);
    }
}

} // namespace
