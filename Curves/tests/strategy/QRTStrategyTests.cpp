// Import of transfer curve set files.
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <Sarnith/Exception.h>
#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>

#include "StrategyTestSupport.h"
#include "dgc/DGC_TDGC.h"
#include "strategy/QRTStrategy.h"

using namespace StrategyTest;
using Sarnith::DGC_TDGC;
using Sarnith::DGC_TQRTStrategy;
using Sarnith::Sarnith_TContext;

namespace {

class SarnithStrategyQRTStrategyTest : public StrategyFixture {};

Sarnith_TContext Context(const char* ink)
{
    return Sarnith_TContext(ink, "", "", 0, 0, SARNITH_CT, ink);
}

// The compensation at 50 % of the curve of the text "0 0 0.5 <output / 100> 1 1": a DGC curve
// measured at (output, 50), since a transfer pair (input, output) is measured as (output, input).
double At50(double output)
{
    const double x[] = {output};
    const double y[] = {50.0};
    DGC_TDGC curve(x, y, 1, 0);
    return curve.GetCompensationValue(50, Sarnith_TContext());
}

// The measured pairs of a resource's DGC curve; empty when it holds no DGC curve.
std::vector<std::pair<double, double>> MeasuredPairs(Sarnith::Sarnith_TResource* resource)
{
    auto* curve = resource ? dynamic_cast<DGC_TDGC*>(resource->GetCurve()) : nullptr;
    if (!curve)
        return {};
    std::vector<double> x(curve->NrOfMeasuredValues);
    std::vector<double> y(curve->NrOfMeasuredValues);
    curve->GetMeasuredValues(x.data(), y.data(), 0);
    std::vector<std::pair<double, double>> pairs;
    // Rounded to 1e-6 %: the scaled texts are not exact in binary.
    auto round = [](double v) { return std::round(v * 1e6) / 1e6; };
    for (size_t i = 0; i < x.size(); ++i)
        pairs.emplace_back(round(x[i]), round(y[i]));
    return pairs;
}

const char kThree[] = "<?xml version=\"1.0\"?><TransferCurveSet>"
                      "<TransferCurve Separation=\"Cyan\" Curve=\"0 0 0.5 0.7 1 1\"/>"
                      "<TransferCurve Separation=\"Magenta\" Curve=\"0 0 0.5 0.6 1 1\"/>"
                      "<TransferCurve Separation=\"All\" Curve=\"0 0 0.5 0.4 1 1\"/></TransferCurveSet>";

TEST_F(SarnithStrategyQRTStrategyTest, SelectsTheInksCurveOrAll)
{
    DGC_TQRTStrategy strategy(kThree, lib);
    ASSERT_EQ(strategy.GetStatus(), 0);
    EXPECT_EQ(strategy.GetSeparationMap().size(), 3u);
    EXPECT_NEAR(strategy.GetCompensationValue(50, Context("Black")), At50(40), 1e-9);
    EXPECT_NEAR(strategy.GetCompensationValue(50, Context("cyan")), At50(70), 1e-9);
    EXPECT_NEAR(strategy.GetCompensationValue(50, Context("CYAN")), At50(70), 1e-9);
    EXPECT_NEAR(strategy.GetCompensationValue(50, Context("Magenta")), At50(60), 1e-9);
    EXPECT_EQ(strategy.SearchForContext(Context("cyan")), strategy.GetSeparationMap().at("Cyan").get());
    EXPECT_EQ(strategy.GetSeparationForContext(strategy.GetStrategyElement(), Context("Yellow")), "All");
    try {
        strategy.SearchForContext(Context(""));
        ADD_FAILURE() << "no exception";
    } catch (const Sarnith::Exception& exception) {
        EXPECT_EQ(exception.code, 3);
        EXPECT_EQ(exception.message, "Invalid ink specified in search context");
    }
    EXPECT_EQ(strategy.GetFileExtension(), ".qrt");
    EXPECT_EQ(strategy.GetCurveType(), 128);
}

TEST_F(SarnithStrategyQRTStrategyTest, WithoutAllAnInkWithoutCurveGetsTheDefault)
{
    DGC_TQRTStrategy strategy(
        "<TransferCurveSet><TransferCurve Separation=\"Cyan\" Curve=\"0 0 0.5 0.7 1 1\"/>"
        "</TransferCurveSet>",
        lib);
    EXPECT_EQ(strategy.SearchForContext(Context("Black")), strategy.GetDefaultResource());
    EXPECT_NEAR(strategy.GetCompensationValue(30, Context("Black")), DGC_TDGC().GetCompensationValue(30, Context("")),
                1e-9);
    EXPECT_NEAR(strategy.GetCompensationValue(30, Context("Black")), 30.0, 1e-4);
}

TEST_F(SarnithStrategyQRTStrategyTest, FirstOfTwoSameSeparationsWins)
{
    DGC_TQRTStrategy strategy(
        "<TransferCurveSet><TransferCurve Separation=\"Cyan\" Curve=\"0 0 0.5 0.7 1 1\"/>"
        "<TransferCurve Separation=\"Cyan\" Curve=\"0 0 0.5 0.2 1 1\"/></TransferCurveSet>",
        lib);
    EXPECT_EQ(CountLines("Several nodes for same Separation. ", SARNITH_SEVERITY_ERROR), 1);
    EXPECT_NEAR(strategy.GetCompensationValue(50, Context("Cyan")), At50(70), 1e-9);
}

TEST_F(SarnithStrategyQRTStrategyTest, SeparationsAreDgcCurvesOfTheExchangedPairs)
{
    DGC_TQRTStrategy strategy(kThree, lib);
    Sarnith::Sarnith_TResource* cyan = strategy.GetSeparationMap().at("Cyan").get();
    ASSERT_NE(cyan, nullptr);
    EXPECT_EQ(cyan->GetCurve()->GetCurveType(), SARNITH_TYPE_DGC);
    using Pairs = std::vector<std::pair<double, double>>;
    EXPECT_EQ(MeasuredPairs(cyan), (Pairs{{0, 0}, {70, 50}, {100, 100}}));
    // The fitted compensation stays near the transfer pair; exchanged the wrong way it would
    // fall below 50.
    EXPECT_NEAR(strategy.GetCompensationValue(50, Context("Cyan")), 70.0, 2.0);
    EXPECT_EQ(strategy.GetDefaultResource()->GetCurve()->GetCurveType(), SARNITH_TYPE_DGC);
    EXPECT_EQ(MeasuredPairs(strategy.GetDefaultResource()), (Pairs{{0, 0}, {100, 100}}));
}

struct ScaleCase {
    const char* curve;
    std::vector<std::pair<double, double>> pairs; // measured (x, y) in percent
    bool warning;
};

class SarnithStrategyQRTScaleTest : public SarnithStrategyQRTStrategyTest,
                                    public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(SarnithStrategyQRTScaleTest, ScalesByTheLargestValue)
{
    std::string file = std::string("<TransferCurveSet><TransferCurve Separation=\"All\" Curve=\"") +
                       GetParam().curve + "\"/></TransferCurveSet>";
    DGC_TQRTStrategy strategy(file.c_str(), lib);
    EXPECT_EQ(MeasuredPairs(strategy.GetSeparationMap().at("All").get()), GetParam().pairs);
    EXPECT_EQ(HasLine("Incorrect range for values", SARNITH_SEVERITY_WARNING), GetParam().warning);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, SarnithStrategyQRTScaleTest,
    ::testing::Values(ScaleCase{"0 0 0.5 0.6 1 1", {{0, 0}, {60, 50}, {100, 100}}, false},
                      ScaleCase{"0 0 50 60 100 100", {{0, 0}, {60, 50}, {100, 100}}, true},
                      // Tabs and line feeds separate too; a number without partner is dropped.
                      ScaleCase{"0.25\t0.2\n0.5 0.4 0.3", {{0, 0}, {40, 50}, {80, 100}, {100, 100}}, false},
                      ScaleCase{"0.1 0.2 0.3 0.4 0.5 0.5", {{0, 0}, {40, 20}, {80, 60}, {100, 100}}, false}));

struct BadCurveCase {
    const char* curve;
};

class SarnithStrategyQRTBadCurveTest : public SarnithStrategyQRTStrategyTest,
                                       public ::testing::WithParamInterface<BadCurveCase> {};

TEST_P(SarnithStrategyQRTBadCurveTest, LeavesTheSeparationEmptyAndStillOpens)
{
    std::string file = std::string("<TransferCurveSet><TransferCurve Separation=\"Cyan\" Curve=\"") +
                       GetParam().curve + "\"/></TransferCurveSet>";
    Write("bad.qrt", file);
    Sarnith::Sarnith_TResource* res = SarnithResourceOpenOld(lib, "bad.qrt", 0);
    ASSERT_NE(res, nullptr);
    ASSERT_NE(res->GetCurve(), nullptr);
    EXPECT_EQ(res->GetCurve()->GetStatus(), -52);
    EXPECT_TRUE(HasLine("No values found for Curve. ", SARNITH_SEVERITY_ERROR));
    EXPECT_TRUE(HasLine("Not all resources for the strategy could be loaded", SARNITH_SEVERITY_ERROR));
    auto* strategy = static_cast<DGC_TQRTStrategy*>(res->GetCurve());
    EXPECT_EQ(strategy->GetSeparationMap().at("Cyan"), nullptr);
    EXPECT_EQ(strategy->SearchForContext(Context("Cyan")), strategy->GetDefaultResource());
    SarnithResourceClose(lib, res);
}

INSTANTIATE_TEST_SUITE_P(Curves, SarnithStrategyQRTBadCurveTest,
                         ::testing::Values(BadCurveCase{"0 0 0.5 x 1 1"}, BadCurveCase{"0.5"},
                                           BadCurveCase{""}, BadCurveCase{"abc"}, BadCurveCase{"0 0 0 0"}));

TEST_F(SarnithStrategyQRTStrategyTest, NestedCurvesAreLoadedButNeverSelected)
{
    DGC_TQRTStrategy strategy(
        "<TransferCurveSet><Group><TransferCurve Separation=\"Cyan\" Curve=\"0 0 0.5 0.7 1 1\"/>"
        "</Group></TransferCurveSet>",
        lib);
    ASSERT_EQ(strategy.GetSeparationMap().count("Cyan"), 1u);
    EXPECT_NE(strategy.GetSeparationMap().at("Cyan"), nullptr);
    EXPECT_EQ(strategy.SearchForContext(Context("Cyan")), strategy.GetDefaultResource());
}

struct QrtVersionCase {
    const char* attribute;
    int status;
};

class SarnithStrategyQRTVersionTest : public SarnithStrategyQRTStrategyTest,
                                      public ::testing::WithParamInterface<QrtVersionCase> {};

TEST_P(SarnithStrategyQRTVersionTest, ChecksTheVersion)
{
    std::string file = std::string("<TransferCurveSet ") + GetParam().attribute + "/>";
    DGC_TQRTStrategy strategy(file.c_str(), lib);
    EXPECT_EQ(strategy.GetStatus(), GetParam().status);
    if (GetParam().status == -54) {
        EXPECT_EQ(CountLines("", SARNITH_SEVERITY_INFO), 2);
    }
    if (GetParam().status == -55) {
        EXPECT_EQ(CountLines("higher than the version", SARNITH_SEVERITY_ERROR), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, SarnithStrategyQRTVersionTest,
                         ::testing::Values(QrtVersionCase{"version=\"1.5\"", -54},
                                           QrtVersionCase{"version=\"3.0\"", -55},
                                           QrtVersionCase{"version=\"2.0\"", 0}, QrtVersionCase{"", 0},
                                           // What follows the two numbers is not read; a text
                                           // that starts with no number is no version.
                                           QrtVersionCase{"version=\"2.0.1\"", 0},
                                           QrtVersionCase{"version=\"two\"", 0}));

TEST_F(SarnithStrategyQRTStrategyTest, VersionTooHighIsNotOpened)
{
    Write("high.qrt", "<TransferCurveSet version=\"3.0\"/>");
    Sarnith::Sarnith_TResource* res = SarnithResourceOpenOld(lib, "high.qrt", 0);
    if (res) {
        EXPECT_EQ(res->GetCurve(), nullptr);
    }
    SarnithResourceClose(lib, res);
}

TEST_F(SarnithStrategyQRTStrategyTest, AnotherRootIsAnInvalidFormatButUsable)
{
    DGC_TQRTStrategy strategy(
        "<SomethingElse><TransferCurve Separation=\"Cyan\" Curve=\"0 0 1 1\"/></SomethingElse>", lib);
    EXPECT_EQ(strategy.GetStatus(), 0);
    EXPECT_TRUE(HasLine("Invalid QRT format", SARNITH_SEVERITY_ERROR));
    EXPECT_EQ(SarnithGetLastError(lib), -53);
    EXPECT_EQ(strategy.SearchForContext(Context("Cyan")), strategy.GetDefaultResource());
}

TEST_F(SarnithStrategyQRTStrategyTest, SettingAndRemovingSeparationCurves)
{
    DGC_TQRTStrategy strategy(kThree, lib);
    ASSERT_EQ(strategy.SetSeparationCurve("Yellow", "0 0 0.5 0.55 1 1"), 0);
    auto* last = Sarnith::TXMLStrategyBase::GetLastChildElement(strategy.GetStrategyElement());
    EXPECT_EQ(DGC_TQRTStrategy::GetSeparationName(last), "Yellow");
    EXPECT_NEAR(strategy.GetCompensationValue(50, Context("Yellow")), At50(55), 1e-9);
    ASSERT_EQ(strategy.SetSeparationCurve("yellow", "0 0 0.5 0.65 1 1"), 0);
    EXPECT_EQ(StrategyTest::ChildElementCount(strategy.GetStrategyElement()), 4);
    EXPECT_NEAR(strategy.GetCompensationValue(50, Context("Yellow")), At50(65), 1e-9);
    EXPECT_EQ(strategy.IsChanged(), 1);
    EXPECT_EQ(strategy.RemoveSeparation("CYAN"), 0);
    EXPECT_NEAR(strategy.GetCompensationValue(50, Context("Cyan")), At50(40), 1e-9);
    EXPECT_EQ(strategy.RemoveSeparation("Cyan"), -1);
}

TEST_F(SarnithStrategyQRTStrategyTest, ValuesAboveOneAreScaledWithAWarning)
{
    DGC_TQRTStrategy strategy(
        "<TransferCurveSet><TransferCurve Separation=\"All\" Curve=\"0 0 50 70 100 100\"/>"
        "</TransferCurveSet>",
        lib);
    EXPECT_TRUE(HasLine("Incorrect range for values (should have been [0.0 -> 1.0] - scaling down)",
                        SARNITH_SEVERITY_WARNING));
    EXPECT_NEAR(strategy.GetCompensationValue(50, Context("Cyan")), At50(70), 1e-9);
}

TEST_F(SarnithStrategyQRTStrategyTest, CopyKeepsTheSeparations)
{
    DGC_TQRTStrategy source(
        "<TransferCurveSet version=\"1.5\"><TransferCurve Separation=\"Cyan\" Curve=\"0 0 0.5 0.7 1 1\"/>"
        "<TransferCurve Separation=\"Bad\" Curve=\"x\"/></TransferCurveSet>",
        lib);
    DGC_TQRTStrategy copy(source);
    int major = 0;
    int minor = 0;
    copy.GetVersion(&major, &minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(copy.IsChanged(), 1);
    ASSERT_EQ(copy.GetSeparationMap().size(), 2u);
    EXPECT_EQ(copy.GetSeparationMap().at("Bad"), nullptr);
    ASSERT_NE(copy.GetSeparationMap().at("Cyan"), nullptr);
    EXPECT_NE(copy.GetSeparationMap().at("Cyan").get(), source.GetSeparationMap().at("Cyan").get());
    EXPECT_NEAR(copy.GetCompensationValue(50, Context("Cyan")), At50(70), 1e-9);
}

TEST_F(SarnithStrategyQRTStrategyTest, EmptySeparationTextIsNotProperlyLoaded)
{
    DGC_TQRTStrategy strategy("<TransferCurveSet><TransferCurve Separation=\"\" Curve=\"0 0 1 1\"/>"
                              "<TransferCurve Separation=\"All\" Curve=\"0 0 1 1\"/></TransferCurveSet>",
                              lib);
    auto* empty = Sarnith::TXMLStrategyBase::GetFirstChildElement(strategy.GetStrategyElement());
    EXPECT_EQ(strategy.GetResourceOfNode(empty, Context("x")), nullptr);
    EXPECT_TRUE(HasLine("The curve resource \"\" was not properly loaded!", SARNITH_SEVERITY_ERROR));
    EXPECT_EQ(SarnithGetLastError(lib), -52);
}

std::string WrittenQrt(DGC_TQRTStrategy& strategy)
{
    char* buffer = nullptr;
    const int size = strategy.WriteByteStream(&buffer);
    std::string bytes = buffer && size > 0 ? std::string(buffer, static_cast<size_t>(size)) : std::string();
    std::free(buffer);
    return bytes;
}

// Text beside the elements of a transfer curve set is no part of the format and would move on
// every save (the pretty printer lays it out anew): such a file is refused. Blank layout between
// the elements is kept, and that file writes what it reads back.
TEST_F(SarnithStrategyQRTStrategyTest, TextBetweenTheElementsIsRefused)
{
    const std::string laidOut = "<?xml version=\"1.0\"?>\n<TransferCurveSet version=\"1.0\">\n"
                                "  <TransferCurve Separation=\"Cyan\" Curve=\"0 0 0.5 0.7 1 1\"/>\n%s"
                                "  <Group><TransferCurve Separation=\"Black\" Curve=\"0 0 1 1\"/>%s</Group>\n"
                                "</TransferCurveSet>\n";
    auto with = [&laidOut](const std::string& between, const std::string& inGroup) {
        std::string text = laidOut;
        text.replace(text.find("%s"), 2, between);
        text.replace(text.find("%s"), 2, inGroup);
        return text;
    };
    for (const auto& [between, inGroup] : std::vector<std::pair<std::string, std::string>>{
             {")  ", ""}, {"", " x "}, {"<![CDATA[y]]>", ""}}) {
        lib->ClearLastError();
        DGC_TQRTStrategy strategy(with(between, inGroup).c_str(), lib);
        EXPECT_EQ(strategy.GetStatus(), -53) << between << inGroup;
        EXPECT_EQ(SarnithGetLastError(lib), -53);
        EXPECT_TRUE(HasLine("Invalid QRT format: text between the elements", SARNITH_SEVERITY_ERROR));
    }

    lib->ClearLastError();
    DGC_TQRTStrategy strategy(with("\n\t \n", " ").c_str(), lib);
    ASSERT_EQ(strategy.GetStatus(), 0);
    EXPECT_NEAR(strategy.GetCompensationValue(50, Context("Cyan")), At50(70), 1e-9);
    const std::string first = WrittenQrt(strategy);
    ASSERT_FALSE(first.empty());
    DGC_TQRTStrategy again(first.c_str(), lib);
    ASSERT_EQ(again.GetStatus(), 0);
    EXPECT_EQ(WrittenQrt(again), first);
}

} // namespace
