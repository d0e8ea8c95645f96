// The spectra the simulated table hands out: from a CGATS file of simulated measurements (its
// spectra, or spectra matched to its colours), from the ink process's predictions, from the
// reference Lab, or none.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Colvarin/Cgats.h>
#include <Colvarin/Illuminants.h>
#include <Colvarin/InkDatabase.h>
#include <Colvarin/InkSets.h>
#include <Colvarin/Processes.h>
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TLabSpace.h>
#include <Nucleorin/TOneMeasurement.h>
#include <Ostrivo/MeasureInterfaceFunctions.h>
#include <Ostrivo/MeterFunctions.h>

#include "SequencerFixture.h"

using namespace Ostrivo;
using OstrivoTest::SequencerTest;

namespace {

constexpr int kSamples = 12;

class SimulatedMeasurementsTest : public SequencerTest {
protected:
    void SetUp() override
    {
        SequencerTest::SetUp();
        TCMS_MeterSetDummy("Gretag EyeOne IO");
        ASSERT_EQ(TCMS_MeterDetect(), 0);
        ASSERT_TRUE(AddLayout("cmyk", LayoutText(2, 3, kSamples, false)));
    }
    // The spectra of a walk over the whole layout (the sequencers are manual: no prompts);
    // stops at the first failure.
    static std::vector<std::vector<double>> Walk(const TMIFPtr& mif)
    {
        std::vector<std::vector<double>> spectra;
        mif->SetMeasurementMode(MIFMeasurementModePatch);
        while (mif->MoveToNextSample() >= 0) {
            const auto measurement = TCMS_MIFMeasCurrentNew(mif, false);
            if (!measurement)
                break;
            spectra.push_back(measurement->GetUniformSpectrum(nullptr, nullptr, nullptr));
        }
        return spectra;
    }
    // A chart of count samples of inks channels; spectra at the wavelengths given (or none).
    static TCgats Chart(int count, int inks, const std::vector<double>& waveLengths)
    {
        TCgats::Rows coordinates, spectra;
        for (int s = 0; s < count; ++s) {
            coordinates.push_back(std::vector<double>(inks, 10.0 * (s % 10)));
            std::vector<double> spectrum;
            for (std::size_t w = 0; w < waveLengths.size(); ++w)
                spectrum.push_back(0.05 + 0.9 * ((s * 7 + w * 3) % 17) / 16.0);
            if (!waveLengths.empty())
                spectra.push_back(spectrum);
        }
        return TCgats(100, 0, coordinates, {}, {}, spectra, waveLengths, {}, {}, 0, 0, 0, inks != 4);
    }
    static std::vector<double> Grid(double start, double step, int count)
    {
        std::vector<double> waves;
        for (int i = 0; i < count; ++i)
            waves.push_back(start + step * i);
        return waves;
    }
    // What the ink process of the process inks predicts for device fractions.
    std::vector<double> Predicted(const std::vector<double>& device)
    {
        std::vector<TInkPtr> inks;
        for (const TCMS::InkInfo& info : TIDB_GetInksInInkSet(m_library, 0))
            inks.push_back(TIDB_GetInk(m_library, info.GetBookNamePtr(), info.GetInkNamePtr()));
        char name[256];
        const TProcPtr process =
            TCMS_ProcNew(m_library, inks, 3, nullptr, name, sizeof name, TCMS_GetDefaultIlluminant(m_library), true);
        const auto measurement = TCMS_ProcToMeasurement(process, device.data(), false);
        return measurement ? measurement->GetUniformSpectrum(nullptr, nullptr, nullptr) : std::vector<double>();
    }
};

TEST_F(SimulatedMeasurementsTest, ACgatsWithSpectraGivesThemInLayoutOrder)
{
    const TCgats chart = Chart(kSamples, 4, Grid(380, 10, 36));
    const TMIFPtr mif = TCMS_MIFNew("cmyk", true, &chart);
    ASSERT_TRUE(mif);
    const auto spectra = Walk(mif);
    ASSERT_EQ(spectra.size(), static_cast<std::size_t>(kSamples));
    for (int s = 0; s < kSamples; ++s) {
        std::vector<double> expected(36);
        chart.GetSpectrum(0, s, expected.data());
        EXPECT_EQ(spectra[s], expected) << s;
    }
}

TEST_F(SimulatedMeasurementsTest, SpectraOfAnotherGridAreResampled)
{
    // 400 to 700 nm in 20 nm steps: the grid gets the linear resampling, ends held.
    const std::vector<double> waves = Grid(400, 20, 16);
    const TCgats chart = Chart(kSamples, 4, waves);
    const TMIFPtr mif = TCMS_MIFNew("cmyk", true, &chart);
    ASSERT_TRUE(mif);
    const auto spectra = Walk(mif);
    ASSERT_EQ(spectra.size(), static_cast<std::size_t>(kSamples));
    std::vector<double> values(16);
    chart.GetSpectrum(0, 4, values.data());
    ASSERT_EQ(spectra[4].size(), 36u);
    EXPECT_EQ(spectra[4][0], values[0]);              // 380 nm: the first value held
    EXPECT_EQ(spectra[4][2], values[0]);              // 400 nm
    EXPECT_DOUBLE_EQ(spectra[4][3], (values[0] + values[1]) / 2); // 410 nm
    EXPECT_EQ(spectra[4][32], values[15]);            // 700 nm
    EXPECT_EQ(spectra[4][35], values[15]);            // 730 nm held
}

TEST_F(SimulatedMeasurementsTest, DeviceValuesOnlyArePredictedByTheInkProcess)
{
    const TCgats chart = Chart(kSamples, 4, {});
    const TMIFPtr mif = TCMS_MIFNew("cmyk", true, &chart);
    ASSERT_TRUE(mif);
    const auto spectra = Walk(mif);
    ASSERT_EQ(spectra.size(), static_cast<std::size_t>(kSamples));
    for (int s : {0, 5, 11}) {
        const double v = 1.0 - 0.1 * (s % 10);
        EXPECT_EQ(spectra[s], Predicted({v, v, v, v})) << s;
    }
}

// Press colours from paper to solids and overprints, with the saturated ones no ink process
// prediction meets.
const double kColours[kSamples][3] = {{95.0, 0.0, -2.0},   {48.0, 74.0, -3.0},  {55.0, -37.0, -50.0},
                                      {89.0, -5.0, 93.0},  {16.0, 0.0, 0.0},    {47.0, 68.0, 48.0},
                                      {50.0, -65.0, 27.0}, {24.0, 22.0, -46.0}, {70.0, -20.0, 10.0},
                                      {35.0, 40.0, -30.0}, {80.0, 5.0, 60.0},   {60.0, 0.0, 0.0}};

// A chart of the first count press colours over device values of inks channels, without spectra.
TCgats ColourChart(int count, int inks)
{
    TCgats::Rows coordinates, lab;
    for (int s = 0; s < count; ++s) {
        coordinates.push_back(std::vector<double>(inks, 10.0 * (s % 10)));
        lab.emplace_back(kColours[s], kColours[s] + 3);
    }
    return TCgats(100, 0, coordinates, lab, {}, {}, {}, {}, {}, 0, 0, 0, inks != 4);
}

// Every patch of the walk reads back as the press colour: its XYZ is the CIE inverse of the
// L*a*b*, computed here.
void ExpectPressColours(const TMIFPtr& mif, const TCMSLibraryPtr& library)
{
    mif->SetMeasurementMode(MIFMeasurementModePatch);
    double white[3];
    ASSERT_EQ(TIlluminantAndObserver(TCMS_GetDefaultIlluminant(library), TCMS_GetDefaultObserver(library))
                  .GetXYZWhite(white),
              0);
    const auto inverse = [](double f) { return f > 6.0 / 29.0 ? f * f * f : 3.0 * 36.0 / 841.0 * (f - 4.0 / 29.0); };
    for (int s = 0; s < kSamples; ++s) {
        ASSERT_EQ(mif->MoveToNextSample(), s);
        const auto measurement = TCMS_MIFMeasCurrentNew(mif, false);
        ASSERT_TRUE(measurement);
        double xyz[3];
        ASSERT_EQ(
            measurement->GetXYZ(TCMS_GetDefaultIlluminant(library), TCMS_GetDefaultObserver(library), xyz),
            0);
        const double fy = (kColours[s][0] + 16.0) / 116.0;
        const double expected[3] = {white[0] * inverse(fy + kColours[s][1] / 500.0), white[1] * inverse(fy),
                                    white[2] * inverse(fy - kColours[s][2] / 200.0)};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(xyz[c], expected[c], 1e-4) << s << " " << c;
    }
}

TEST_F(SimulatedMeasurementsTest, ColoursWithoutSpectraAreReadBackExactly)
{
    const TCgats chart = ColourChart(kSamples, 4);
    ASSERT_TRUE(chart.ContainsLab(0));
    const TMIFPtr mif = TCMS_MIFNew("cmyk", true, &chart);
    ASSERT_TRUE(mif);
    ExpectPressColours(mif, m_library);
}

TEST_F(SimulatedMeasurementsTest, WithoutInkSetSimulatedColoursOfEverySampleAreReadBack)
{
    // The layout's reference Lab are the desired values; the simulated print is what the table
    // reads, whatever device values it carries.
    ASSERT_TRUE(AddLayout("lab", LayoutText(2, 3, kSamples, true, false)));
    for (int inks : {2, 1}) {
        SCOPED_TRACE(inks);
        const TCgats chart = ColourChart(kSamples, inks);
        const TMIFPtr mif = TCMS_MIFNew("lab", true, &chart);
        ASSERT_TRUE(mif);
        ExpectPressColours(mif, m_library);
    }
}

TEST_F(SimulatedMeasurementsTest, AChartThatDoesNotFitIsIgnored)
{
    // Too few samples, or three channels against four inks: the layout's own values are predicted.
    for (const TCgats& chart : {Chart(kSamples - 1, 4, Grid(380, 10, 36)), Chart(kSamples, 3, Grid(380, 10, 36))}) {
        const TMIFPtr mif = TCMS_MIFNew("cmyk", true, &chart);
        ASSERT_TRUE(mif);
        const auto spectra = Walk(mif);
        ASSERT_EQ(spectra.size(), static_cast<std::size_t>(kSamples));
        EXPECT_EQ(spectra[3], Predicted(mif->GetDeviceCoord(3)));
    }
}

TEST_F(SimulatedMeasurementsTest, MovingToASampleMeasuresItsSpectrum)
{
    const TCgats chart = Chart(kSamples, 4, Grid(380, 10, 36));
    const TMIFPtr mif = TCMS_MIFNew("cmyk", true, &chart);
    ASSERT_TRUE(mif);
    mif->SetMeasurementMode(MIFMeasurementModePatch);
    ASSERT_EQ(TCMS_MIFMoveToSample(mif, 5, false), 5);
    ASSERT_EQ(TCMS_MIFMoveToNextSample(mif), 5);
    const auto measurement = TCMS_MIFMeasCurrentNew(mif, false);
    ASSERT_TRUE(measurement);
    std::vector<double> sixth(36);
    chart.GetSpectrum(0, 5, sixth.data());
    EXPECT_EQ(measurement->GetUniformSpectrum(nullptr, nullptr, nullptr), sixth);
}

TEST_F(SimulatedMeasurementsTest, WithoutInkSetTheReferenceLabIsMatched)
{
    // No simulated chart, one with too few samples, or one without colours.
    ASSERT_TRUE(AddLayout("lab", LayoutText(2, 3, kSamples, true, false)));
    const TCgats shortChart = ColourChart(kSamples - 1, 2);
    const TCgats spectral = Chart(kSamples, 2, Grid(380, 10, 36));
    for (const TCgats* simulated : {static_cast<const TCgats*>(nullptr), &shortChart, &spectral}) {
        const TMIFPtr mif = TCMS_MIFNew("lab", true, simulated);
        ASSERT_TRUE(mif);
        mif->SetMeasurementMode(MIFMeasurementModePatch);
        for (int s = 0; s < kSamples; ++s) {
            ASSERT_EQ(mif->MoveToNextSample(), s);
            const auto measurement = TCMS_MIFMeasCurrentNew(mif, false);
            ASSERT_TRUE(measurement);
            double expected[3], lab[3];
            ASSERT_EQ(mif->GetCurrentLab(expected), 0);
            ASSERT_EQ(measurement->GetLAB(TCMS_GetDefaultIlluminant(m_library),
                                          TCMS_GetDefaultObserver(m_library), nullptr, lab),
                      0);
            EXPECT_LT(TLabSpace::CalcDeltaE(lab, expected, kDeltaE76), 0.01) << s;
        }
    }
}

TEST_F(SimulatedMeasurementsTest, NothingToSimulateFailsTheFirstMeasurement)
{
    ASSERT_TRUE(AddLayout("bare", LayoutText(2, 3, kSamples, false, false)));
    const TMIFPtr mif = TCMS_MIFNew("bare", true, nullptr);
    ASSERT_TRUE(mif);
    ASSERT_EQ(mif->MoveToNextSample(), 0);
    EXPECT_FALSE(TCMS_MIFMeasCurrentNew(mif, false));
    EXPECT_EQ(mif->GetStatus(), TMeasureInterFace::kStatusNoMeasurement);
    int number = 0;
    TCMS_MeterGetError(&number);
    EXPECT_EQ(number, 51);
}

} // namespace
