// Measurements: the interface's slot order, tone channel values and their completion, the
// strategies, desired tone values, the gray balance aims and construction.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MeasurementTestSupport.h"
#include "SetupTestSupport.h"

using namespace CorvaneCalculator;
using BrimtalTest::MeasurementFixture;
using BrimtalTest::slotOf;

namespace {

const std::string kCyan = CVCALC_CInk::CyanInk().GetID();

TEST(BrimtalMeasurementInterface, SlotOrder)
{
    using M = CVCALC_CMeasurement;
    using DesiredByTints = int (M::*)(const std::vector<double>&, CVCALC_GrayDesiredValues&) const;
    using DesiredMeasured = int (M::*)(CVCALC_GrayDesiredValues&, bool) const;
    using Calculate = int (M::*)(const CVCALC_CCVCalcOptions&);
    using CalculateFiles =
        int (M::*)(const CVCALC_CCVCalcOptions&, const std::string&, bool, bool, std::vector<std::string>&);
    const std::ptrdiff_t slots[] = {
        slotOf(&M::GetID),
        slotOf(&M::GetSetup),
        slotOf(&M::GetUsedCorvaneStrategy),
        slotOf(&M::ChangeUsedCorvaneStrategy),
        slotOf(&M::GetAdjustmentCorvaneStrategy),
        slotOf(&M::ChangeAdjustmentCorvaneStrategy),
        slotOf(&M::GetMeasurementType),
        slotOf(&M::GetUserInfo),
        slotOf(&M::toString),
        slotOf(&M::SetUserInfo),
        slotOf(&M::ImportMeasuredDataFiles),
        slotOf(&M::GetNumTonePatches),
        slotOf(&M::GetToneDesiredValues),
        slotOf(&M::GetToneDesiredValue),
        slotOf(&M::GetToneMeasurements),
        slotOf(&M::SetToneMeasuredPaperAndSolidValue),
        slotOf(&M::GetMeasuredPaperSolid),
        slotOf(&M::SetToneMeasuredValues),
        slotOf(&M::HasToneChannelMeasurement),
        slotOf(&M::GetNumGrayPatches),
        slotOf(&M::SetMeasuredPaper),
        slotOf(&M::SetGrayMeasuredPaperAndSolidValue),
        slotOf(static_cast<DesiredByTints>(&M::GetGrayDesiredValues)),
        slotOf(static_cast<DesiredMeasured>(&M::GetGrayDesiredValues)),
        slotOf(&M::SetGrayMeasuredCompositions),
        slotOf(&M::SetGrayMeasuredValues),
        slotOf(&M::GetGrayMeasurements),
        slotOf(&M::IsGrayMeasurementComplete),
        slotOf(&M::HasGrayFinderMeasurements),
        slotOf(&M::GetInkSolidsMeasurements),
        slotOf(&M::GetInkToneMeasurements),
        slotOf(&M::CalcSampleCompositionsForGrayTint),
        slotOf(&M::GetSampleMeasurementsForGrayTint),
        slotOf(&M::SetSampleLabMeasurementsForGrayTint),
        slotOf(&M::SearchGrayCompositionFromSamples),
        slotOf(static_cast<Calculate>(&M::CalculateCorvaneCurves)),
        slotOf(static_cast<CalculateFiles>(&M::CalculateCorvaneCurves)),
        slotOf(&M::IsCalculated),
        slotOf(&M::GetCalcOptions),
        slotOf(&M::GetCalculatedCorvaneStrategy),
        slotOf(&M::GetCalculatedResults),
        slotOf(&M::GetMeasurementReport),
        slotOf(&M::GetCalculatedResult),
    };
    for (std::size_t i = 0; i < sizeof slots / sizeof slots[0]; ++i)
        EXPECT_EQ(slots[i], static_cast<std::ptrdiff_t>(i)) << "operation " << i;
    // Behind the destructor's two entries: the implementation's own operation.
    EXPECT_EQ(slotOf(&CVCALC_CMeasurement_i::GetPaperSolidAim), 45);
}

class BrimtalToneChannelMeasurement : public ::testing::Test, public MeasurementFixture {
protected:
    BrimtalToneChannelMeasurement() : MeasurementFixture({CVCALC_CInk::CyanInk(), BrimtalTest::spotInk()}) {}
};

TEST_F(BrimtalToneChannelMeasurement, MeasuredValues)
{
    struct Case {
        const char* name;
        EMeasurementType type;
        std::vector<SarnithPoint> records;
        int result;
        bool complete;
        std::vector<double> stored; // tones kept
    };
    const Case cases[] = {
        {"test chart complete", eMeasurementTestChart, {{0.25, 0.3}, {0.5, 0.6}, {0.75, 0.8}}, 0, true,
         {0.25, 0.5, 0.75}},
        {"paper and solid ignored", eMeasurementTestChart,
         {{0.0, 0.0}, {0.25, 0.3}, {0.5, 0.6}, {0.75, 0.8}, {1.0, 1.0}}, 0, true, {0.25, 0.5, 0.75}},
        {"test chart value out of range", eMeasurementTestChart, {{0.25, 0.3}, {0.5, 1.2}, {0.75, 0.8}}, -805, false,
         {0.25, 0.75}},
        {"tone without patch", eMeasurementTestChart, {{0.25, 0.3}, {0.3, 0.4}, {0.75, 0.8}}, -204, false, {0.25}},
        {"two tones 0.00005 apart", eMeasurementControlStrip, {{0.25, 0.3}, {0.25005, 0.9}, {0.5, 0.6}}, -805, false,
         {0.25, 0.5}},
        {"FromCGATS with one record", eMeasurementFromCGATS, {{0.3, 0.4}}, 0, true, {0.3}},
        {"FromCGATS without records", eMeasurementFromCGATS, {}, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = make(c.type);
        EXPECT_EQ(m->SetToneMeasuredValues(kCyan, c.records), c.result);
        EXPECT_EQ(m->HasToneChannelMeasurement(kCyan), c.complete);
        double paper, solid, maximum, maximumTone;
        CVCALC_ToneRecords records;
        ASSERT_EQ(m->GetToneMeasurements(kCyan, paper, solid, maximum, maximumTone, records), 0);
        std::vector<double> tones;
        for (const SarnithPoint& p : records)
            tones.push_back(p.x);
        EXPECT_EQ(tones, c.stored);
        if (!records.empty()) {
            EXPECT_EQ(records.begin()->y, c.records[c.records.front().x == 0.0 ? 1 : 0].y);
        }
    }
    EXPECT_FALSE(handler.hasEvent());
}

TEST_F(BrimtalToneChannelMeasurement, PaperSolidAndMaximum)
{
    struct Case {
        double maximum, maximumTone;
        double expectedMaximum, expectedTone;
    };
    const Case cases[] = {
        {1.6, 0.9, 1.6, 0.9},  // a higher maximum below full tone
        {1.6, 1.0, 1.4, 1.0},  // at full tone: the solid
        {1.3, 0.9, 1.4, 1.0},  // not above the solid
        {1.6, 0.0, 1.4, 1.0},  // no maximum tone
    };
    auto m = make(eMeasurementControlStrip);
    for (const Case& c : cases) {
        ASSERT_EQ(m->SetToneMeasuredPaperAndSolidValue(kCyan, 0.1, 1.4, c.maximum, c.maximumTone), 0);
        double paper, solid, maximum, maximumTone;
        CVCALC_ToneRecords records;
        ASSERT_EQ(m->GetToneMeasurements(kCyan, paper, solid, maximum, maximumTone, records), 0);
        EXPECT_EQ(paper, 0.1);
        EXPECT_EQ(solid, 1.4);
        EXPECT_EQ(maximum, c.expectedMaximum);
        EXPECT_EQ(maximumTone, c.expectedTone);
    }
}

TEST_F(BrimtalToneChannelMeasurement, UnknownChannel)
{
    auto m = make(eMeasurementControlStrip);
    const std::string black = CVCALC_CInk::BlackInk().GetID();
    double d = 0.0;
    CVCALC_ToneRecords records;
    std::vector<SarnithPoint> list;
    SarnithPoint point;
    EXPECT_EQ(m->GetNumTonePatches(black), -203);
    EXPECT_EQ(m->GetToneDesiredValues(black, list), -203);
    EXPECT_EQ(m->GetToneDesiredValue(black, 0.5, point), -203);
    EXPECT_EQ(m->GetToneMeasurements(black, d, d, d, d, records), -203);
    EXPECT_EQ(m->SetToneMeasuredPaperAndSolidValue(black, 0.0, 1.0, 1.0, 1.0), -203);
    EXPECT_EQ(m->SetToneMeasuredValues(black, {{0.5, 0.5}}), -203);
    EXPECT_FALSE(m->HasToneChannelMeasurement(black));
    EXPECT_EQ(m->GetNumTonePatches(kCyan), 3);
    EXPECT_FALSE(handler.hasEvent());
}

TEST_F(BrimtalToneChannelMeasurement, ChangingStrategies)
{
    auto m = make(eMeasurementControlStrip);
    CVCALC_CCorvaneStrategy other(&handler);
    other.SetInks({CVCALC_CInk::CyanInk()}, {});
    EXPECT_EQ(m->ChangeUsedCorvaneStrategy(other), -503);
    EXPECT_EQ(m->ChangeAdjustmentCorvaneStrategy(other), -503);
    EXPECT_TRUE(m->GetUsedCorvaneStrategy() == strategy);
    EXPECT_TRUE(m->GetAdjustmentCorvaneStrategy() == strategy);

    CVCALC_CCorvaneStrategy changed(strategy);
    changed.GetCorvaneCurve(CVCALC_CInk::CyanInk()).SetCorvaneParameters('D', 50, 0.02, 0.97);
    ASSERT_EQ(m->ChangeAdjustmentCorvaneStrategy(changed), 0);
    EXPECT_TRUE(m->GetAdjustmentCorvaneStrategy() == changed);
    EXPECT_TRUE(m->GetUsedCorvaneStrategy() == strategy);
    EXPECT_TRUE(m->IsMaximumAdjusted(CVCALC_CInk::CyanInk()));
    // A new used strategy resets the adjustment strategy to its curves.
    ASSERT_EQ(m->ChangeUsedCorvaneStrategy(strategy), 0);
    EXPECT_TRUE(m->GetAdjustmentCorvaneStrategy() == strategy);
    EXPECT_FALSE(m->IsMaximumAdjusted(CVCALC_CInk::CyanInk()));
}

// Desired values run from paper to the solid, or to the measured maximum when the adjustment
// strategy moved the maximum of the channel's ink.
TEST_F(BrimtalToneChannelMeasurement, DesiredValuesScaled)
{
    CVCALC_CToneSetupChannel_i& channel = *setup.GetToneSetupChannel_i(kCyan);
    channel.SetMetric(eMetricDensity);
    ASSERT_EQ(channel.SetTargetCurve(0, nullptr, &setup), 0) << handler.GetEventString();
    channel.SetPaperAndSolidValues(0.1, 1.5);
    auto m = make(eMeasurementControlStrip);
    ASSERT_EQ(m->SetToneMeasuredPaperAndSolidValue(kCyan, 0.1, 1.3, 1.45, 0.9), 0);
    ASSERT_EQ(m->SetToneMeasuredValues(kCyan, {{0.25, 0.4}, {0.5, 0.7}, {0.75, 1.0}}), 0);

    CVCALC_CCorvaneStrategy adjusted(strategy);
    adjusted.GetCorvaneCurve(CVCALC_CInk::CyanInk()).SetCorvaneParameters('D', 50, 0.0, 0.95);
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "maximum adjusted" : "same maximum");
        ASSERT_EQ(m->ChangeAdjustmentCorvaneStrategy(moved ? adjusted : strategy), 0);
        const double range = (moved ? 1.45 : 1.3) - 0.1;
        double expected = 0.0;
        ASSERT_EQ(channel.GetToneDesiredValue(0.5, 0.0, range, expected), 0);
        SarnithPoint one;
        ASSERT_EQ(m->GetToneDesiredValue(kCyan, 0.5, one), 0);
        EXPECT_EQ(one.x, 0.5);
        EXPECT_DOUBLE_EQ(one.y, expected);
        std::vector<SarnithPoint> all;
        ASSERT_EQ(m->GetToneDesiredValues(kCyan, all), 0);
        ASSERT_EQ(all.size(), 3u);
        EXPECT_DOUBLE_EQ(all[1].y, expected);
    }
    // The two ranges really give other values.
    double same = 0.0;
    double moved = 0.0;
    channel.GetToneDesiredValue(0.5, 0.0, 1.2, same);
    channel.GetToneDesiredValue(0.5, 0.0, 1.35, moved);
    EXPECT_GT(std::fabs(same - moved), 0.001);
}

class BrimtalMeasurement : public ::testing::Test, public MeasurementFixture {
protected:
    BrimtalMeasurement() : MeasurementFixture({CVCALC_CInk::CyanInk()}) {}
};

TEST_F(BrimtalMeasurement, ConstructionKeepsThePendingEvent)
{
    // No complete channel: the first calculation fails with -412 and takes its event back.
    auto fresh = make(eMeasurementTestChart);
    EXPECT_FALSE(handler.hasEvent());
    EXPECT_FALSE(fresh->IsCalculated());

    handler.SetEvent("caller", -77, CErrorHandler::eError, "earlier trouble");
    const std::string earlier = handler.GetEventString();
    auto second = make(eMeasurementControlStrip);
    EXPECT_EQ(handler.GetEventNr(), -77);
    EXPECT_EQ(handler.GetEventString(), earlier);
    handler.ClearEvent();

    std::string user, info;
    fresh->SetUserInfo("Jane", "new plates");
    fresh->GetUserInfo(user, info);
    EXPECT_EQ(user, "Jane");
    EXPECT_EQ(info, "new plates");
    EXPECT_FALSE(fresh->HasGrayFinderMeasurements());
    EXPECT_EQ(fresh->GetInkToneMeasurements(CVCALC_CInk::CyanInk()), nullptr);
    EXPECT_EQ(fresh->GetNumGrayPatches(), 2);
    EXPECT_EQ(second->GetNumGrayPatches(), 3);
}

TEST_F(BrimtalMeasurement, CopiesAsNewVersion)
{
    auto source = make(eMeasurementControlStrip);
    source->SetUserInfo("Jane", "reason");
    ASSERT_EQ(source->SetToneMeasuredValues(kCyan, {{0.25, 0.3}, {0.5, 0.6}, {0.75, 0.8}}), 0);
    source->GetInkToneSamples()[CVCALC_CInk::CyanInk()][0.5] = BrimtalTest::labSample(60, -30, -40);
    CErrorHandler other;
    const CVCALC_CMeasurement_i keep(*source, &other, CVCALC_TimeStamp(0));
    EXPECT_EQ(keep.GetID(), source->GetID());
    const CVCALC_CMeasurement_i renamed(*source, &other, CVCALC_TimeStamp(42));
    EXPECT_EQ(renamed.GetID().count(), 42);
    std::string user, info;
    renamed.GetUserInfo(user, info);
    EXPECT_EQ(user, "Jane");
    EXPECT_TRUE(renamed.HasToneChannelMeasurement(kCyan));
    EXPECT_EQ(renamed.GetSetup(), &setup);
    EXPECT_EQ(renamed.GetErrorHandler(), &other);
    // The per-ink tone samples are not copied.
    EXPECT_EQ(renamed.GetInkToneMeasurements(CVCALC_CInk::CyanInk()), nullptr);
    EXPECT_NE(source->GetInkToneMeasurements(CVCALC_CInk::CyanInk()), nullptr);
}

TEST_F(BrimtalMeasurement, PaperSolidAimMixesMeasuredLightnessWithDesiredHue)
{
    auto m = make(eMeasurementTestChart);
    const CVCALC_CColorSample paper = BrimtalTest::labSample(93.0, 1.0, -3.0);
    const CVCALC_CColorSample solid = BrimtalTest::labSample(24.0, 2.5, 1.5);
    ASSERT_EQ(m->SetGrayMeasuredPaperAndSolidValue(paper, solid), 0);
    CVCALC_CColorSample desiredPaper, desiredSolid;
    ASSERT_EQ(setup.GetGraySetup().GetPaperSolid(desiredPaper, desiredSolid), 0);
    ASSERT_EQ(m->GetCalcOptions().GetGrayFeatherMode(), eGreyControlLinearToSolid);

    CVCALC_CColorSample paperAim, solidAim;
    double neutral = 0.0;
    ASSERT_EQ(m->GetPaperSolidAim(paperAim, solidAim, neutral), 0);
    EXPECT_EQ(neutral, 1.0);
    EXPECT_TRUE(paperAim.getLab() == paper.getLab());
    EXPECT_DOUBLE_EQ(solidAim.getLab().L, 24.0);
    EXPECT_DOUBLE_EQ(solidAim.getLab().a, desiredSolid.getLab().a);
    EXPECT_DOUBLE_EQ(solidAim.getLab().b, desiredSolid.getLab().b);
    EXPECT_EQ(solidAim.getNumMeasurements(), 1);
    EXPECT_EQ(solidAim.getDensityFilterIndex(), -1);
    EXPECT_FALSE(solidAim.hasSpectralData());
    const double* xyz = solidAim.getLab().toXYZ();
    EXPECT_DOUBLE_EQ(solidAim.getXYZ()[1], xyz[1]);

    CVCALC_CColorSample measuredPaper, measuredSolid;
    ASSERT_EQ(m->GetMeasuredPaperSolid(measuredPaper, measuredSolid), 0);
    EXPECT_TRUE(measuredSolid.getLab() == solid.getLab());
}

TEST_F(BrimtalMeasurement, GrayDesiredValues)
{
    auto m = make(eMeasurementControlStrip);
    ASSERT_EQ(m->SetGrayMeasuredPaperAndSolidValue(BrimtalTest::labSample(93, 0, -2), BrimtalTest::labSample(22, 1, 1)),
              0);
    CVCALC_GrayDesiredValues byTint;
    EXPECT_GE(m->GetGrayDesiredValues({0.25, 0.5}, byTint), 0);
    ASSERT_EQ(byTint.size(), 2u);
    EXPECT_EQ(byTint.begin()->first.getGrayTint(), 0.25);

    // The measured tints, with the flag also paper and solid.
    ASSERT_EQ(m->SetGrayMeasuredValues({0.5}, {BrimtalTest::labSample(55, 1, 0)}), 0);
    CVCALC_GrayDesiredValues measured;
    EXPECT_GE(m->GetGrayDesiredValues(measured, false), 0);
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(measured.begin()->first.getGrayTint(), 0.5);
    EXPECT_GE(m->GetGrayDesiredValues(measured, true), 0);
    ASSERT_EQ(measured.size(), 3u);
    EXPECT_EQ(measured.begin()->first.getGrayTint(), 0.0);
    EXPECT_EQ(measured.rbegin()->first.getGrayTint(), 1.0);
}

TEST_F(BrimtalMeasurement, NotANumberIsRefused)
{
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    auto m = make(eMeasurementFromCGATS);
    EXPECT_EQ(m->SetToneMeasuredPaperAndSolidValue(kCyan, nan, 1.0, 1.0, 1.0), -1);
    EXPECT_EQ(m->SetToneMeasuredPaperAndSolidValue(kCyan, 0.0, inf, 1.0, 1.0), -1);
    EXPECT_EQ(m->SetToneMeasuredValues(kCyan, {{nan, 0.5}, {0.5, nan}, {0.4, inf}}), 0);
    EXPECT_FALSE(m->HasToneChannelMeasurement(kCyan));
    EXPECT_EQ(m->SetGrayMeasuredValues({nan}, {BrimtalTest::labSample(50, 0, 0)}), -301);
    handler.ClearEvent();
    EXPECT_FALSE(m->IsGrayMeasurementComplete());
    auto chart = make(eMeasurementTestChart);
    CVCALC_GrayDesiredValues desired;
    setup.GetGraySetup_i().GetGrayDesiredValues(1.0, eMeasurementTestChart, desired);
    const double tint = desired.begin()->first.getGrayTint();
    std::vector<CVCALC_CLab> labs(9, CVCALC_CLab(50, 0, 0));
    labs[4].a = nan;
    EXPECT_EQ(chart->SetSampleLabMeasurementsForGrayTint(tint, labs), -1);
    CVCALC_CColorComposition found;
    EXPECT_EQ(chart->SearchGrayCompositionFromSamples(tint, found, 1, nan), -1);
}

TEST_F(BrimtalMeasurement, ImportOfAMissingFileStopsAtTheLoader)
{
    auto m = make(eMeasurementFromCGATS);
    std::string report = "old";
    std::vector<std::string> texts{"x", "y"};
    EXPECT_EQ(m->ImportMeasuredDataFiles({"no such file.it8"}, {2}, nullptr, report, texts), -1);
    EXPECT_TRUE(handler.hasError());
    EXPECT_NE(std::string(handler.GetEventString()).find("no such file.it8"), std::string::npos)
        << handler.GetEventString();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("[ERROR]", 0), 0u) << texts[0];
    EXPECT_TRUE(report.empty());
}

} // namespace
