// The simulated measuring table: its fixed description, the spectra it hands out strip by strip
// and the prompt of a spot measurement.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "DriverFixture.h"
#include "TDummyTable.h"

using namespace Ostrivo;
using OstrivoTest::DriverTest;
using OstrivoTest::Emitted;
using OstrivoTest::MessageLog;

namespace {

class DummyTableTest : public DriverTest {
protected:
    // n records; record i holds i + 1 at every wavelength.
    static std::vector<TSpectrumRecord> Records(int n)
    {
        std::vector<TSpectrumRecord> records(n);
        for (int i = 0; i < n; ++i)
            for (double& value : records[i].values)
                value = i + 1;
        return records;
    }
    static std::vector<double> Firsts(const TSpectrophotometer& table)
    {
        std::vector<double> firsts;
        for (const TSpectrumRecord& record : table.GetBuffer())
            firsts.push_back(record.values[0]);
        return firsts;
    }
    static void Strip(TDummyTable& table, int patches)
    {
        ASSERT_EQ(table.SetTarget(patches, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    }
};

TEST_F(DummyTableTest, DescribesAnI1ioTable)
{
    TDummyTable table;
    EXPECT_EQ(table.GetClass(), MeterClassTable);
    EXPECT_STREQ(table.GetName(), "Gretag EyeOne IO");
    EXPECT_TRUE(table.IsSimulated());
    EXPECT_TRUE(table.NeedsCalibration());
    EXPECT_TRUE(table.CanDoAutomaticCalibration());
    int count = 0;
    const double* wavelengths = nullptr;
    const int* geometries = nullptr;
    table.GetInfo(nullptr, &geometries, &count, &wavelengths);
    ASSERT_EQ(count, 36);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(wavelengths[i], 380 + 10 * i);
    EXPECT_EQ(geometries[0], 0);
    EXPECT_EQ(geometries[1], -1);
    const std::set<TCMS::MeasurementCondition> conditions{TCMS::MeasurementConditionM0, TCMS::MeasurementConditionM1,
                                                          TCMS::MeasurementConditionM2, TCMS::MeasurementConditionM3};
    EXPECT_EQ(table.GetSupportedMeasurementConditions(), conditions);

    int a = -1, b = -1, c = -1, d = -1, geometry = -1;
    EXPECT_EQ(table.GetCurrGeometry(&a, &b, &c, &d, &geometry), 0);
    EXPECT_EQ(std::vector<int>({a, b, c, d, geometry}), std::vector<int>({0, 41, 10, 20, 0}));
    EXPECT_EQ(table.GetCurrGeometry(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(table.SetGeometry(1, 2, 3, 4, 77), 0);

    EXPECT_FALSE(table.IsCalibrated());
    EXPECT_EQ(table.Calibrate(), 0);
    EXPECT_TRUE(table.IsCalibrated());

    double x = 5, y = 6;
    EXPECT_EQ(table.MoveVisorToPosition(12.5, 40), 0);
    EXPECT_EQ(table.GetVisorPosition(&x, &y), 0);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(5.0, 6.0)); // outputs are left as they are
    EXPECT_EQ(std::make_pair(table.VisorX(), table.VisorY()), std::make_pair(12.5, 40.0));
}

TEST_F(DummyTableTest, HandsOutOneStripOfRecordsPerMeasurement)
{
    TDummyTable table;
    std::vector<TSpectrumRecord> records = Records(5);
    table.SetSimulatedMeasurements(records);
    struct Case {
        int select; // -2: no selection
        int patches;
        std::vector<double> firsts;
    };
    const Case cases[] = {
        {-2, 2, {1, 2}}, {-2, 2, {3, 4}}, {-2, 2, {5}}, {-2, 1, {}}, // fewer remain, then none
        {1, 3, {2, 3, 4}},  {-1, 1, {5}}, {5, 1, {}},               // out of range: nothing changes
        {0, 1, {1}},
    };
    for (const Case& c : cases) {
        if (c.select != -2)
            table.SelectSimulatedMeasurement(c.select);
        Strip(table, c.patches);
        EXPECT_EQ(table.MeasureSpectrum(false, false), 0);
        EXPECT_EQ(Firsts(table), c.firsts) << c.select << " " << c.patches;
    }
    // A new set of spectra starts from its first record again.
    records = Records(2);
    table.SetSimulatedMeasurements(records);
    Strip(table, 2);
    EXPECT_EQ(table.MeasureSpectrum(false, false), 0);
    EXPECT_EQ(Firsts(table), std::vector<double>({1, 2}));
}

TEST_F(DummyTableTest, WithoutSpectraTheReadingIsBad)
{
    TDummyTable table;
    char text[kErrorTextSize];
    EXPECT_EQ(table.MeasureSpectrum(false, false), 51);
    EXPECT_EQ(table.GetError(text), 51);
    EXPECT_STREQ(text, "Bad reading.");
}

TEST_F(DummyTableTest, ASpotMeasurementWaitsForTheUser)
{
    TDummyTable table;
    std::vector<TSpectrumRecord> records = Records(3);
    table.SetSimulatedMeasurements(records);
    MessageLog log;
    log.Attach(table);
    log.react = [](TSpectrophotometer& d, const Emitted&) { d.Continue(); };
    EXPECT_EQ(table.MeasureSpectrum(true, false), 0);
    EXPECT_EQ(Firsts(table), std::vector<double>({1}));
    const std::vector<Emitted> emitted = log.All();
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0].kind, MIFMessageMeasureRow);
    EXPECT_EQ(emitted[0].text, "");

    // Cancelling the prompt is success without a measurement; the record is not used up.
    log.react = [](TSpectrophotometer& d, const Emitted&) { d.CancelMeasurement(); };
    EXPECT_EQ(table.MeasureSpectrum(true, false), 0);
    EXPECT_TRUE(table.GetBuffer().empty());
    EXPECT_EQ(table.GetErrorNumber(), 0);
    log.react = [](TSpectrophotometer& d, const Emitted&) { d.Continue(); };
    EXPECT_EQ(table.MeasureSpectrum(true, false), 0);
    EXPECT_EQ(Firsts(table), std::vector<double>({2}));
}

} // namespace
