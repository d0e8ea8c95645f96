// The sequencers over a scripted instrument: the factory, the base answers, the moves of every
// variant, the table's registration and its end and failure codes, and the flat functions.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Ostrivo/MeasureInterfaceFunctions.h>
#include <Ostrivo/MeterFunctions.h>
#include <Ostrivo/TMTDb.h>

#include "SequencerFixture.h"
#include "SequencerVariants.h"

using namespace Ostrivo;
using OstrivoTest::MessageLog;
using OstrivoTest::ScriptedMeter;
using OstrivoTest::SequencerTest;
using Point = TMeasureInterFaceTable::Point;
using Registration = TMeasureInterFaceTable::Registration;

namespace {

// 2 tables of 2 rows x 5 columns.
const char* const kWalk = "walk";

class SequencerWalkTest : public SequencerTest {
protected:
    void SetUp() override
    {
        SequencerTest::SetUp();
        ASSERT_TRUE(AddLayout(kWalk, LayoutText(2, 5, 20, true)));
    }
};

TEST_F(SequencerWalkTest, AnEmptySequencerGivesEveryNeutralAnswer)
{
    UseMeter(MeterClassTable);
    const TMIFPtr none = TCMS_MIFNew("no such layout", false, nullptr);
    ASSERT_FALSE(none);
    TCMS_MeterDelete();
    EXPECT_FALSE(TCMS_MIFNew(kWalk, false, nullptr)); // no instrument

    double values[4] = {1, 1, 1, 1};
    double lab[3];
    const std::vector<std::pair<const char*, std::function<int()>>> answers = {
        {"GetTotalNumberOfMeas", [&] { return TCMS_MIFGetTotalNumberOfMeas(none) - 0; }},
        {"GetNrPages", [&] { return TCMS_MIFGetNrPages(none) - 0; }},
        {"GetNrDeviceCoord", [&] { return TCMS_MIFGetNrDeviceCoord(none) - 0; }},
        {"GetCurrentSample", [&] { return TCMS_MIFGetCurrentSample(none) - 0; }},
        {"GetCurrentLab", [&] { return TCMS_MIFGetCurrentLab(none, lab) + 1; }},
        {"GetCurrentPageNr", [&] { return TCMS_MIFGetCurrentPageNr(none) - 0; }},
        {"GetCurrentPercentConsumed", [&] { return TCMS_MIFGetCurrentPercentConsumed(none) - 0; }},
        {"MeterMeasureStarted", [&] { return TCMS_MIFMeterMeasureStarted(none) - 0; }},
        {"MeterTargetLoaded", [&] { return TCMS_MIFMeterTargetLoaded(none) - 0; }},
        {"MeterPageInserted", [&] { return TCMS_MIFMeterPageInserted(none) - 0; }},
        {"GetSampleNr", [&] { return TCMS_MIFGetSampleNr(none, values, 4) + 1; }},
        {"MoveToNextSample", [&] { return TCMS_MIFMoveToNextSample(none) + 1; }},
        {"MoveToSample", [&] { return TCMS_MIFMoveToSample(none, 0, true) + 1; }},
        {"MoveToTableStart", [&] { return TCMS_MIFMoveToTableStart(none, 0, true) + 1; }},
        {"IsLastPatchOfRow", [&] { return TCMS_MIFIsLastPatchOfRow(none) - 0; }},
        {"IsLastPatchOfPattern", [&] { return TCMS_MIFIsLastPatchOfPattern(none) - 0; }},
        {"IsLastPatchOfTable", [&] { return TCMS_MIFIsLastPatchOfTable(none) - 0; }},
        {"IsFirstPatchOfPattern", [&] { return TCMS_MIFIsFirstPatchOfPattern(none) - 0; }},
        {"GetColorModel", [&] { return TCMS_MIFGetColorModel(none) - 0; }},
        {"SetParam", [&] { return TCMS_MIFSetParam(none, 3) + 1; }},
        {"MeterSetMeasurementMode", [&] { return TCMS_MIFMeterSetMeasurementMode(none, MIFMeasurementModeScan) + 1; }},
        {"MeterSetHomePositionOnErrorPolicy", [&] { return TCMS_MIFMeterSetHomePositionOnErrorPolicy(none, true) + 1; }},
    };
    for (const auto& answer : answers)
        EXPECT_EQ(answer.second(), 0) << answer.first; // each answer shifted by its neutral value
    EXPECT_TRUE(TCMS_MIFGetDeviceCoord(none, 0).empty());
    EXPECT_TRUE(TCMS_MIFGetCurrentCoord(none).empty());
    EXPECT_FALSE(TCMS_MIFMeasCurrentNew(none, false));
    TCMS_MIFStop(none);
    TCMS_MIFContinue(none);
    TCMS_MIFCancel(none);
}

TEST_F(SequencerWalkTest, TheFactoryPicksTheVariantByClass)
{
    EXPECT_EQ(TMeasureInterFace::Create(kWalk, true, nullptr), nullptr); // no instrument
    EXPECT_EQ(TMeasureInterFaceManual(kWalk).GetStatus(), TMeasureInterFace::kStatusNoInstrument);

    enum Kind { None, Manual, Strip, XY, Table };
    const struct {
        MeterClass meterClass;
        bool manual;
        Kind kind;
    } cases[] = {
        {MeterClassSpot, true, Manual},     {MeterClassSpot, false, None},
        {MeterClassNone, false, None},      {MeterClassStripReader, false, Strip},
        {MeterClassXYStripReader, false, XY}, {MeterClassTable, false, Table},
        {MeterClassTable, true, Manual},
    };
    for (const auto& c : cases) {
        UseMeter(c.meterClass);
        std::unique_ptr<TMeasureInterFace> made(TMeasureInterFace::Create(kWalk, c.manual, nullptr));
        Kind kind = None;
        if (dynamic_cast<TMeasureInterFaceManual*>(made.get()))
            kind = Manual;
        else if (dynamic_cast<TMeasureInterFaceStripReader*>(made.get()))
            kind = Strip;
        else if (dynamic_cast<TMeasureInterFaceXYStripReader*>(made.get()))
            kind = XY;
        else if (dynamic_cast<TMeasureInterFaceTable*>(made.get()))
            kind = Table;
        EXPECT_EQ(kind, c.kind) << c.meterClass << " " << c.manual;
        if (made) {
            EXPECT_EQ(made->GetStatus(), 0);
        }
    }
    EXPECT_EQ(TMeasureInterFaceManual("unknown").GetStatus(), TMeasureInterFace::kStatusNoLayout);
}

TEST_F(SequencerWalkTest, TheBaseAnswersWhereTheWalkStands)
{
    UseMeter(MeterClassSpot);
    const TMIFPtr mif = TCMS_MIFNew(kWalk, true, nullptr);
    ASSERT_TRUE(mif);
    EXPECT_EQ(mif->GetTotalNumberOfMeas(), 20);
    EXPECT_EQ(mif->GetNrPages(), 2);
    EXPECT_EQ(mif->GetNrDeviceCoord(), 4);
    EXPECT_EQ(mif->GetCurrentSample(), -1);
    EXPECT_EQ(mif->GetCurrentCoord(), mif->GetDeviceCoord(0));
    EXPECT_EQ(mif->GetDeviceCoord(3), std::vector<double>({0.97, 0.94, 0.91, 1.0})); // 3, 6, 9, 0 percent
    double lab[3];
    EXPECT_EQ(mif->GetCurrentLab(lab), 0);
    EXPECT_EQ(lab[0], 95);

    // Sample lookup: all four values, fewer values than channels, values of no sample.
    const std::vector<double> third = mif->GetDeviceCoord(3);
    std::vector<double> unknown{0.5, 0.5, 0.5, 0.5};
    EXPECT_EQ(mif->GetSampleNr(third.data(), 4), 3);
    EXPECT_EQ(mif->GetSampleNr(third.data(), 2), -1);
    EXPECT_EQ(mif->GetSampleNr(unknown.data(), 4), -1);

    // Table starts: -1 before any move is table 1, 1 is the first patch of table 2.
    EXPECT_EQ(mif->MoveToTableStart(-1, false), 0);
    EXPECT_EQ(mif->MoveToNextSample(), 0);
    EXPECT_EQ(mif->GetCurrentPageNr(), 1);
    EXPECT_EQ(mif->MoveToTableStart(1, false), 0);
    EXPECT_EQ(mif->MoveToNextSample(), 10);
    EXPECT_EQ(mif->GetCurrentPageNr(), 2);
    EXPECT_EQ(mif->MoveToTableStart(-1, false), 0); // the current sample's table
    EXPECT_EQ(mif->MoveToNextSample(), 10);
    EXPECT_EQ(mif->MoveToTableStart(5, false), -1);
}

TEST_F(SequencerWalkTest, ManualMovesOnlyCount)
{
    UseMeter(MeterClassSpot);
    const TMIFPtr mif = TCMS_MIFNew(kWalk, true, nullptr);
    ASSERT_TRUE(mif);
    EXPECT_EQ(mif->MoveToSample(4, false), 4);
    EXPECT_EQ(mif->MoveToNextSample(), 4);
    EXPECT_EQ(mif->MoveToSample(4, true), 4);
    EXPECT_EQ(mif->GetCurrentSample(), 4);
    EXPECT_EQ(mif->MoveToSample(20, true), -1);
    EXPECT_EQ(mif->MoveToSample(19, true), 19);
    EXPECT_EQ(mif->IsLastPatchOfTable(), 1);
    EXPECT_EQ(mif->MoveToNextSample(), TMeasureInterFace::kMoveEnd);
    EXPECT_EQ(mif->MoveToNextSample(), TMeasureInterFace::kMoveEnd);
}

TEST_F(SequencerWalkTest, AStripReaderDefinesEachRow)
{
    const auto meter = UseMeter(MeterClassStripReader);
    const TMIFPtr mif = TCMS_MIFNew(kWalk, false, nullptr);
    ASSERT_TRUE(mif);
    // Sample 7 lies in the row of 5 patches that starts at sample 5.
    EXPECT_EQ(mif->MoveToSample(7, false), 5);
    ASSERT_EQ(meter->targets.size(), 1u);
    EXPECT_EQ(meter->targets[0].count, 5);
    EXPECT_EQ(meter->targets[0].strips, 2);
    EXPECT_EQ(meter->targets[0].lengths, std::vector<double>({8, 6, 1, 0.5, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(mif->MoveToNextSample(), 5);
    EXPECT_EQ(meter->targets.size(), 2u); // the first patch of a row defines it, net of the gaps
    EXPECT_EQ(meter->targets[1].lengths, std::vector<double>({7, 5.5, 1, 0.5, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(mif->MoveToNextSample(), 6);
    EXPECT_EQ(meter->targets.size(), 2u);
    EXPECT_EQ(mif->MoveToSample(0, true), 0); // the first row reads its own place
    EXPECT_EQ(mif->GetCurrentSample(), 0);
}

TEST_F(SequencerWalkTest, AnXYStripReaderDefinesEachPlaceAndCountsRows)
{
    const struct {
        int row, strips, percent;
    } cases[] = {{3, 8, 38}, {199, 200, 100}, {1, 200, 1}, {1, 3, 33}, {5, 0, 0}, {0, 4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TMeasureInterFaceXYStripReader::PercentOfRows(c.row, c.strips), c.percent) << c.row << "/" << c.strips;

    const auto meter = UseMeter(MeterClassXYStripReader);
    meter->strips = 8;
    const TMIFPtr mif = TCMS_MIFNew(kWalk, false, nullptr);
    ASSERT_TRUE(mif);
    EXPECT_EQ(mif->GetCurrentPercentConsumed(), -1); // no current sample yet
    EXPECT_EQ(std::vector<int>({mif->MeterMeasureStarted(), mif->MeterTargetLoaded(), mif->MeterPageInserted()}),
              std::vector<int>({11, 12, 13}));
    EXPECT_EQ(mif->MoveToNextSample(), 0);
    ASSERT_EQ(meter->targets.size(), 1u);
    EXPECT_EQ(meter->targets[0].count, 5);
    EXPECT_EQ(meter->targets[0].lengths[0], 7);
    EXPECT_EQ(meter->targets[0].lengths[4], 150); // origin x of the place
    EXPECT_EQ(meter->targets[0].lengths[6], 320); // page width
    EXPECT_EQ(mif->MoveToSample(7, false), 0); // the place starts at sample 0
    EXPECT_EQ(meter->targets.back().lengths[0], 8);
    EXPECT_EQ(mif->MoveToSample(12, true), 10);
    EXPECT_EQ(mif->GetCurrentSample(), 10);
    meter->strips = 0;
    EXPECT_EQ(mif->GetCurrentPercentConsumed(), 0);
}

// ---- Registration

TEST(TableRegistration, ExpectedPointsAsMeasuredMirrorThePageAboutTheFirst)
{
    // The second point to the right of the first, an instrument that reports no positions.
    const Point e[3] = {{10, 20}, {50, 20}, {50, 60}};
    Registration r;
    ASSERT_TRUE(TMeasureInterFaceTable::Register(e, e, 3, false, r));
    EXPECT_EQ(r.a, 0);
    EXPECT_EQ(std::vector<double>({r.sx, r.sx2, r.sy, r.tx, r.ty}), std::vector<double>({1, 1, 1, 0, 0}));
    EXPECT_DOUBLE_EQ(r.h, 1.0 / 40);
    for (const Point p : {Point{10, 20}, Point{30, 40}, Point{-5, 100}, Point{50, 60}}) {
        const Point t = TMeasureInterFaceTable::Transform(r, p);
        EXPECT_NEAR(t.x, 2 * 10 - p.x, 1e-12);
        EXPECT_NEAR(t.y, 2 * 20 - p.y, 1e-12);
    }
}

TEST(TableRegistration, ATwoPointPageMapsItsRowByRotationScaleAndTranslation)
{
    // The meter found the row twice as long and running the other way.
    const Point e[2] = {{0, 0}, {100, 0}};
    const Point m[2] = {{10, 20}, {-190, 20}};
    Registration r;
    ASSERT_TRUE(TMeasureInterFaceTable::Register(e, m, 2, true, r));
    EXPECT_EQ(std::vector<double>({r.sx2, r.h, r.sy}), std::vector<double>({1, 0, 1}));
    EXPECT_DOUBLE_EQ(r.sx, 2);
    EXPECT_DOUBLE_EQ(r.a, M_PI);
    const Point t = TMeasureInterFaceTable::Transform(r, {30, 0});
    EXPECT_NEAR(t.x, 10 + 2 * 30, 1e-9); // x = M0.x - sx * dx * cos(a)
    EXPECT_NEAR(t.y, 20, 1e-9);
}

TEST(TableRegistration, AMirroredSheetTurnsTheYScale)
{
    // Turning from the first row to the third point the other way than the table's charts.
    const Point e[3] = {{0, 0}, {100, 0}, {100, 50}};
    const Point m[3] = {{0, 0}, {100, 0}, {100, 50}};
    Registration r;
    ASSERT_TRUE(TMeasureInterFaceTable::Register(e, m, 3, true, r));
    EXPECT_DOUBLE_EQ(r.sy, -1);
    ASSERT_TRUE(TMeasureInterFaceTable::Register(e, m, 3, false, r)); // only the table tests it
    EXPECT_DOUBLE_EQ(r.sy, 1);
}

class TableRegistrationRefusal : public OstrivoTest::DriverTest {};

TEST_F(TableRegistrationRefusal, PointsThatCannotRegisterAPage)
{
    const struct {
        const char* what;
        Point e[3];
        Point m[3];
        int count;
        bool message;
    } cases[] = {
        {"rows at different heights", {{0, 0}, {100, 1}, {100, 50}}, {{0, 0}, {100, 1}, {100, 50}}, 3, true},
        {"two points at one x", {{0, 0}, {0, 0}, {0, 50}}, {{0, 0}, {10, 0}, {10, 50}}, 3, true},
        {"third point off the column", {{0, 0}, {100, 0}, {90, 50}}, {{0, 0}, {100, 0}, {90, 50}}, 3, true},
        {"third point on the first row", {{0, 0}, {100, 0}, {100, 0}}, {{0, 0}, {100, 0}, {100, 0}}, 3, true},
        {"two points at one x", {{5, 0}, {5, 0}}, {{0, 0}, {10, 0}}, 2, true},
        {"measured row without direction", {{0, 0}, {100, 0}}, {{3, 4}, {3, 4.0005}}, 2, false},
    };
    for (const auto& c : cases) {
        s_errors.clear();
        Registration r;
        EXPECT_FALSE(TMeasureInterFaceTable::Register(c.e, c.m, c.count, true, r)) << c.what;
        const std::vector<std::string> expected =
            c.message ? std::vector<std::string>{"Ostrivo/Private/Source/tmeasureinterface_table(463): Wrong reference "
                                                 "locations in resource file"}
                      : std::vector<std::string>{};
        EXPECT_EQ(ErrorLines(), expected) << c.what;
    }
    // A measured row straight up or down still has a direction.
    const Point e[2] = {{0, 0}, {100, 0}};
    const Point up[2] = {{3, 4}, {3, -96}};
    Registration r;
    ASSERT_TRUE(TMeasureInterFaceTable::Register(e, up, 2, true, r));
    EXPECT_DOUBLE_EQ(r.a, M_PI / 2);
}

// ---- The table walk

class TableWalkTest : public SequencerWalkTest {
protected:
    void SetUp() override
    {
        SequencerWalkTest::SetUp();
        meter = UseMeter(MeterClassTable, "Gretag EyeOne IO");
        log.Attach(*meter);
        log.react = [this](TSpectrophotometer& driver, const OstrivoTest::Emitted& e) {
            if (e.kind == cancelAt)
                driver.CancelMeasurement();
            else if (e.waiting || e.kind >= MIFMessageFirstReferencePoint)
                driver.Continue();
        };
        mif = TCMS_MIFNew(kWalk, false, nullptr);
        ASSERT_TRUE(mif);
    }
    std::vector<int> Kinds()
    {
        std::vector<int> kinds;
        for (const auto& e : log.All())
            kinds.push_back(e.kind);
        return kinds;
    }

    std::shared_ptr<ScriptedMeter> meter;
    MessageLog log;
    int cancelAt = -1;
    TMIFPtr mif;
};

TEST_F(TableWalkTest, ScansRowByRowOverBothTables)
{
    EXPECT_EQ(mif->SetMeasurementMode(MIFMeasurementModeScan), 0);
    std::vector<int> moves;
    for (int r = mif->MoveToNextSample(); r >= 0; r = mif->MoveToNextSample())
        moves.push_back(r);
    ASSERT_EQ(moves.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(moves[i], i);
    EXPECT_EQ(mif->MoveToNextSample(), TMeasureInterFace::kMoveEnd);
    // Placement, three reference points with their positioning, measuring; twice.
    const std::vector<int> table{3, 1, 4, 1, 5, 1, 6, 2};
    std::vector<int> twice = table;
    twice.insert(twice.end(), table.begin(), table.end());
    EXPECT_EQ(Kinds(), twice);
    EXPECT_EQ(meter->calibrations, 1); // before table 2 only
    EXPECT_EQ(meter->moves, (std::vector<std::pair<double, double>>{{0, 0}})); // home before the last
    ASSERT_EQ(meter->targets.size(), 20u);
    // The first row of table 1: from the place origin to its fifth column, to the left.
    EXPECT_EQ(meter->targets[0].count, 5);
    EXPECT_NEAR(meter->targets[0].lengths[8], 150, 1e-9);
    EXPECT_NEAR(meter->targets[0].lengths[9], 125, 1e-9);
    EXPECT_NEAR(meter->targets[0].lengths[10], 150 - 4 * 8, 1e-9);
    EXPECT_NEAR(meter->targets[0].lengths[11], 125, 1e-9);
    // The third patch of the second row: the rest of the row.
    EXPECT_EQ(meter->targets[7].count, 3);
    EXPECT_NEAR(meter->targets[7].lengths[8], 150 - 2 * 8, 1e-9);
    EXPECT_NEAR(meter->targets[7].lengths[9], 125 + 6, 1e-9);
    EXPECT_EQ(mif->GetChartTables()->GetOption(), 2);
}

TEST_F(TableWalkTest, MeasuredReferencePointsMoveTheTargets)
{
    // The sheet lies 5 mm to the right and 2 mm lower than expected.
    meter->visor = {{155, 127}, {155 - 32, 127}, {155 - 32, 127 + 6}};
    ASSERT_EQ(mif->MoveToNextSample(), 0);
    EXPECT_NEAR(meter->targets[0].lengths[8], 155, 1e-9);
    EXPECT_NEAR(meter->targets[0].lengths[9], 127, 1e-9);
    EXPECT_NEAR(meter->targets[0].lengths[10], 155 - 32, 1e-9);
}

TEST_F(TableWalkTest, PatchModeTargetsOnePatch)
{
    mif->SetMeasurementMode(MIFMeasurementModePatch);
    ASSERT_EQ(mif->MoveToNextSample(), 0);
    ASSERT_EQ(mif->MoveToNextSample(), 1);
    EXPECT_EQ(meter->targets[1].count, 1);
    EXPECT_NEAR(meter->targets[1].lengths[8], 150 - 8, 1e-9);
}

TEST_F(TableWalkTest, EndAndFailureCodesDiffer)
{
    cancelAt = MIFMessagePlacePage;
    EXPECT_EQ(mif->MoveToNextSample(), TMeasureInterFace::kMoveCancelled);
    EXPECT_EQ(mif->GetChartTables()->GetOption(), 0); // the placed table is unchanged

    cancelAt = MIFMessageSecondReferencePoint;
    EXPECT_EQ(mif->MoveToSample(0, true), TMeasureInterFace::kMoveCancelled);
    EXPECT_EQ(mif->GetChartTables()->GetOption(), 0);

    cancelAt = -1;
    EXPECT_EQ(mif->MoveToSample(9, true), 9);
    EXPECT_EQ(mif->GetChartTables()->GetOption(), 1);
    meter->calibrateResult = 16;
    EXPECT_EQ(mif->MoveToNextSample(), TMeasureInterFace::kMoveCalibrationFailed);
    EXPECT_EQ(mif->GetChartTables()->GetOption(), 1);
    meter->calibrateResult = 0;
    EXPECT_EQ(mif->MoveToSample(10, true), 10);
    EXPECT_EQ(mif->GetChartTables()->GetOption(), 2);

    // Asking for the table again registers it anew.
    const std::size_t prompts = Kinds().size();
    EXPECT_EQ(mif->MoveToTableStart(1, true), 0);
    EXPECT_EQ(mif->GetChartTables()->GetOption(), 0);
    EXPECT_EQ(mif->MoveToNextSample(), 10);
    EXPECT_EQ(Kinds().size(), prompts + 8);
    mif->Stop();
    EXPECT_EQ(meter->moves.back(), std::make_pair(0.0, 0.0));
}

TEST_F(SequencerTest, ATableWithOneRowRegistersTwoPointsAndFailsBadReferencePoints)
{
    ASSERT_TRUE(AddLayout("row", LayoutText(1, 5, 10, false)));
    const auto meter = UseMeter(MeterClassTable);
    MessageLog log;
    log.Attach(*meter);
    log.react = [](TSpectrophotometer& driver, const OstrivoTest::Emitted&) { driver.Continue(); };
    const TMIFPtr mif = TCMS_MIFNew("row", false, nullptr);
    ASSERT_TRUE(mif);
    ASSERT_EQ(mif->MoveToNextSample(), 0);
    auto* table = dynamic_cast<TMeasureInterFaceTable*>(mif.get());
    ASSERT_EQ(table->GetRegistrations().size(), 1u);
    const Registration& r = table->GetRegistrations()[0];
    EXPECT_EQ(std::vector<double>({r.sx2, r.h, r.sy}), std::vector<double>({1, 0, 1}));

    // A measured row without direction fails the move as a failure, not as the end.
    meter->visor = {{3, 4}, {3, 4}};
    EXPECT_EQ(mif->MoveToTableStart(0, true), 0);
    EXPECT_EQ(mif->MoveToNextSample(), TMeasureInterFace::kMoveFailed);
    EXPECT_EQ(mif->GetChartTables()->GetOption(), 0);
}

TEST(TableRegistration, TheEndsOfALoneColumnRegisterByItsTurnAndLength)
{
    // Expected straight down, measured twice as long and running along the table's x.
    const Point e[2] = {{0, 0}, {0, 100}};
    const Point m[2] = {{10, 20}, {210, 20}};
    Registration r;
    ASSERT_TRUE(TMeasureInterFaceTable::Register(e, m, 2, true, r));
    EXPECT_DOUBLE_EQ(r.a, M_PI / 2);
    EXPECT_EQ(std::vector<double>({r.sx, r.sx2, r.h}), std::vector<double>({1, 1, 0}));
    EXPECT_DOUBLE_EQ(r.sy, 2);
    // As for rows, a chart point a fraction f down the column lands at M0 - f (M1 - M0).
    const Point t = TMeasureInterFaceTable::Transform(r, {0, 30});
    EXPECT_NEAR(t.x, 10 - 0.3 * 200, 1e-9);
    EXPECT_NEAR(t.y, 20, 1e-9);
    // Untouched outputs: no turn, no scale.
    ASSERT_TRUE(TMeasureInterFaceTable::Register(e, e, 2, false, r));
    EXPECT_EQ(std::vector<double>({r.a, r.sx, r.sy, r.tx, r.ty}), std::vector<double>({0, 1, 1, 0, 0}));
}

// Charts of one row or one column, numbered row by row or column by column, on a table that
// reports no positions: every patch is reached after two reference points.
TEST_F(SequencerTest, ChartsOfOneRowOrOneColumnRegisterOnTheTable)
{
    const struct {
        const char* what;
        int rows, columns;
        bool rowWise;
        bool column; // the place is one column of 11 rows
    } cases[] = {
        {"1 x 11 column by column", 1, 11, false, true},
        {"11 x 1 column by column", 11, 1, false, false},
        {"1 x 11 row by row", 1, 11, true, false},
        {"11 x 1 row by row", 11, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = LayoutText(c.rows, c.columns, 11, false);
        if (c.rowWise)
            text.insert(text.find("KEYWORD"), "KEYWORD \"LAYOUT_KIND\"\nLAYOUT_KIND 1\n");
        ASSERT_TRUE(AddLayout(c.what, text));
        const auto meter = UseMeter(MeterClassTable);
        MessageLog log;
        log.Attach(*meter);
        log.react = [](TSpectrophotometer& driver, const OstrivoTest::Emitted&) { driver.Continue(); };
        const TMIFPtr mif = TCMS_MIFNew(c.what, false, nullptr);
        ASSERT_TRUE(mif);
        ASSERT_EQ(mif->SetMeasurementMode(MIFMeasurementModeScan), 0);
        std::vector<int> moves;
        for (int r = mif->MoveToNextSample(); r >= 0; r = mif->MoveToNextSample())
            moves.push_back(r);
        EXPECT_EQ(moves, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        EXPECT_EQ(mif->MoveToNextSample(), TMeasureInterFace::kMoveEnd);
        // Placement, two reference points with their positioning, measuring.
        std::vector<int> kinds;
        for (const auto& e : log.All())
            kinds.push_back(e.kind);
        EXPECT_EQ(kinds, (std::vector<int>{3, 1, 4, 1, 5, 2}));
        auto* table = dynamic_cast<TMeasureInterFaceTable*>(mif.get());
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->GetRegistrations().size(), 1u);
        const Registration& r = table->GetRegistrations()[0];
        // The layout's table counts columns the other way: its rows run to the left.
        EXPECT_DOUBLE_EQ(r.a, c.column ? 0.0 : M_PI);
        EXPECT_EQ(std::vector<double>({r.sx2, r.h, r.sy, r.tx, r.ty}), std::vector<double>({1, 0, 1, 0, 0}));
        EXPECT_NEAR(r.sx, 1, 1e-12);
    }
}

TEST_F(SequencerWalkTest, AnIndependentCopyOfEachMeasurement)
{
    TCMS_MeterSetDummy("Gretag EyeOne IO");
    ASSERT_EQ(TCMS_MeterDetect(), 0);
    const TMIFPtr mif = TCMS_MIFNew(kWalk, true, nullptr);
    ASSERT_TRUE(mif);
    ASSERT_EQ(mif->MoveToNextSample(), 0);
    auto first = TCMS_MIFMeasCurrentNew(mif, false);
    ASSERT_TRUE(first);
    const std::vector<double> spectrum = first->GetUniformSpectrum(nullptr, nullptr, nullptr);
    first.reset();
    ASSERT_EQ(mif->MoveToSample(0, true), 0);
    auto again = TCMS_MIFMeasCurrentNew(mif, false);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetUniformSpectrum(nullptr, nullptr, nullptr), spectrum);
}

} // namespace
