// Positions, screen colours and measurements: the colour arithmetic, kernel ownership on copy and
// assignment, CIELAB and colour from a measured spectrum checked against LittleCMS's transicc.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <thread>
#include <vector>

#include <QColor>
#include <QMetaType>
#include <QVariant>

#include <Colvarin/Illuminants.h>
#include <Colvarin/Library.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Measurement.h>
#include <Ivrolek/Model.h>
#include <Nucleorin/TOneMeasurement.h>
#include <NumberText/NumberText.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>

#include "Installation.h"

using Measure::LabValue;
using Measure::Measurement;
using Measure::Position;
using Measure::RGBValue;

namespace {

struct Rgb {
    int r, g, b;
};

void expectRgb(const RGBValue& value, Rgb expected, const std::string& what)
{
    EXPECT_EQ(value.R(), expected.r) << what;
    EXPECT_EQ(value.G(), expected.g) << what;
    EXPECT_EQ(value.B(), expected.b) << what;
}

TEST(IvrolekValues, DefaultsAndPositions)
{
    const RGBValue none;
    EXPECT_TRUE(none.empty());
    expectRgb(none, {0, 0, 0}, "default");
    const std::shared_ptr<QColor> black = none.color();
    EXPECT_EQ(*black, QColor(0, 0, 0, 255));
    EXPECT_TRUE(LabValue().empty());
    EXPECT_FALSE(LabValue(0, 0, 0).empty());
    EXPECT_FALSE(Position().valid());
    EXPECT_EQ(Position() == Position(0, 0), 0);
    EXPECT_EQ(Position(3, 4) == Position(3, 4), 1);
    EXPECT_EQ(Position(3, 4) == Position(4, 3), 0);
    EXPECT_EQ(Position::invalid() == Position(), 1);
}

TEST(IvrolekValues, ColourFromFractions)
{
    struct Case {
        double r, g, b;
        Rgb expected;
    } cases[] = {
        {1.0, 0.5, 0.0, {255, 128, 0}}, {0.0, 0.0, 0.0, {0, 0, 0}}, {0.2, 0.498, 0.999, {51, 127, 255}}};
    for (const Case& c : cases) {
        RGBValue value;
        value.set(c.r, c.g, c.b);
        EXPECT_FALSE(value.empty());
        expectRgb(value, c.expected, std::to_string(c.r));
    }
}

TEST(IvrolekValues, Percentages)
{
    struct Case {
        Rgb colour;
        double percent;
        Rgb expected;
    } cases[] = {{{10, 20, 30}, 100, {10, 20, 30}},
                 {{10, 20, 30}, 0, {255, 255, 255}},
                 // 255 * 0.01 * 50 lies just above 127.5 in double precision.
                 {{0, 0, 0}, 50, {127, 127, 127}},
                 {{55, 155, 255}, 25, {205, 230, 255}}};
    for (const Case& c : cases) {
        const RGBValue result = RGBValue(c.colour.r, c.colour.g, c.colour.b).percentage(c.percent);
        EXPECT_FALSE(result.empty());
        expectRgb(result, c.expected, std::to_string(c.percent));
    }
    // The empty flag of the source is not consulted.
    expectRgb(RGBValue().percentage(100), {0, 0, 0}, "empty source");
}

TEST(IvrolekValues, Blends)
{
    const RGBValue none;
    struct Case {
        const char* what;
        RGBValue colour, other, background;
        Rgb expected;
    } cases[] = {
        {"empty other", RGBValue(40, 50, 60), none, none, {40, 50, 60}},
        {"multiplicative", RGBValue(255, 255, 255), RGBValue(10, 20, 30), none, {10, 20, 30}},
        {"multiplicative mid", RGBValue(128, 64, 0), RGBValue(128, 255, 200), none, {64, 64, 0}},
        {"neutral background",
         RGBValue(200, 200, 200),
         RGBValue(50, 60, 70),
         RGBValue(200, 200, 200),
         {50, 60, 70}},
        {"white background",
         RGBValue(128, 64, 0),
         RGBValue(128, 255, 200),
         RGBValue(255, 255, 255),
         {64, 64, 0}},
        // k = 55: (100 + 55) * (100 + 55) / 255 - 55 = 39.2; (255 + 55)(0 + 55)/255 - 55 = 11.9
        {"relative", RGBValue(100, 255, 10), RGBValue(100, 0, 10), RGBValue(200, 200, 200), {39, 12, 0}},
    };
    for (Case& c : cases) {
        c.colour.blendWith(c.other, c.background);
        expectRgb(c.colour, c.expected, c.what);
    }
    RGBValue empty;
    empty.blendWith(RGBValue(1, 2, 3), none);
    EXPECT_TRUE(empty.empty());
}

class IvrolekMeasurement : public ::testing::Test {
protected:
    // A smooth reflectance on the kernel grid.
    static std::shared_ptr<TOneMeasurement> spectral(double level, double slope)
    {
        std::vector<double> wavelengths, values;
        for (int i = 0; i < 36; ++i) {
            wavelengths.push_back(380.0 + 10.0 * i);
            values.push_back(std::min(0.95, std::max(0.02, level + slope * (i - 18) / 18.0)));
        }
        return std::make_shared<TReflectionSpectrum>(TSpectrum(wavelengths, values), nullptr);
    }
    IvrolekTest::Installation installation;
};

TEST_F(IvrolekMeasurement, QueuedTypesAreRegistered)
{
    EXPECT_NE(QMetaType::type("std::string"), 0);
    EXPECT_EQ(QMetaType::type("Measure::Measurement"), qMetaTypeId<Measurement>());
    // A measurement handed across a queued signal is copied: it owns a kernel of its own.
    const Measurement measured(spectral(0.5, 0.2), "");
    const QVariant carried = QVariant::fromValue(measured);
    EXPECT_NE(carried.value<Measurement>().measurement().get(), measured.measurement().get());
}

TEST_F(IvrolekMeasurement, EmptinessAndKernelSharing)
{
    EXPECT_TRUE(Measurement().empty());
    Measurement colourOnly;
    colourOnly.setRGB(static_cast<unsigned char>(1), 2, 3);
    EXPECT_FALSE(colourOnly.empty());

    const Measurement measured(spectral(0.5, 0.2), "");
    ASSERT_TRUE(measured.measurement());
    const Measurement copied(measured);
    ASSERT_TRUE(copied.measurement());
    EXPECT_NE(copied.measurement().get(), measured.measurement().get());
    Measurement assigned;
    assigned = measured;
    EXPECT_EQ(assigned.measurement().get(), measured.measurement().get());
}

TEST_F(IvrolekMeasurement, SetMeasurementKeepsStateOnNull)
{
    Measurement m(RGBValue(1, 2, 3), LabValue(10, 20, 30));
    m.setMeasurement(nullptr, "");
    EXPECT_EQ(m.lab().L(), 10);
    EXPECT_EQ(m.rgb().B(), 3);
    // An empty profile name uses the model's monitor profile; a name that does not open leaves
    // the colour empty while the CIELAB value is computed.
    m.setMeasurement(spectral(0.4, 0.0), "no such monitor");
    EXPECT_FALSE(m.lab().empty());
    EXPECT_TRUE(m.rgb().empty());
    m.setMeasurement(spectral(0.4, 0.0), "");
    EXPECT_FALSE(m.rgb().empty());
    EXPECT_EQ(Measure::Model::monitorProfile(), "calibrator");
}

TEST_F(IvrolekMeasurement, ColourMatchesTransiccInAnyLocale)
{
    const std::string profile = (TestSupport::dataDir() / "cms" / "profiles" / "sRGB.icc").string();
    const std::pair<double, double> spectra[] = {{0.5, 0.2}, {0.3, -0.25}, {0.85, 0.05}, {0.1, 0.6}};
    for (const auto& s : spectra) {
        const Measurement m(spectral(s.first, s.second), "");
        ASSERT_FALSE(m.lab().empty());
        ASSERT_FALSE(m.rgb().empty());
        const std::string line = NumberText::format("%.6f %.6f %.6f", m.lab().L(), m.lab().a(), m.lab().b());
        // transicc prints numbers in the "C" locale only when told so.
        const std::string out =
            TestSupport::commandOutput("echo '" + line + "' | LC_ALL=C transicc -n -t 1 -i '*Lab' -o '" +
                                       profile + "' 2>/dev/null | tail -1");
        std::istringstream in(out);
        in.imbue(std::locale::classic());
        double r = -1, g = -1, b = -1;
        in >> r >> g >> b;
        ASSERT_FALSE(in.fail()) << out;
        EXPECT_NEAR(m.rgb().R(), r, 1.0) << line;
        EXPECT_NEAR(m.rgb().G(), g, 1.0) << line;
        EXPECT_NEAR(m.rgb().B(), b, 1.0) << line;
    }
}

// The Lab process's device values are L*/100, (a*+128)/255 and (b*+128)/255: a screen colour
// that can be worked by hand.
RGBValue labProcessColour(const LabValue& lab)
{
    RGBValue rgb;
    rgb.set(lab.L() / 100.0, (lab.a() + 128.0) / 255.0, (lab.b() + 128.0) / 255.0);
    return rgb;
}

bool sameColour(const RGBValue& x, const RGBValue& y)
{
    return x.R() == y.R() && x.G() == y.G() && x.B() == y.B() && x.empty() == y.empty();
}

TEST_F(IvrolekMeasurement, ColourFollowsTheMonitorProfile)
{
    const Measurement before(spectral(0.5, 0.2), "");
    ASSERT_FALSE(before.rgb().empty());
    Measure::Model::setMonitorProfile("Lab");
    ASSERT_EQ(Measure::Model::monitorProfile(), "Lab");
    const Measurement throughLab(spectral(0.5, 0.2), "");
    Measure::Model::setMonitorProfile("calibrator");
    const Measurement after(spectral(0.5, 0.2), "");
    EXPECT_TRUE(sameColour(throughLab.rgb(), labProcessColour(throughLab.lab())));
    EXPECT_FALSE(sameColour(throughLab.rgb(), before.rgb()));
    EXPECT_TRUE(sameColour(after.rgb(), before.rgb()));
    // A profile named by the caller goes before the model's, and leaves the model's as it was.
    const Measurement named(spectral(0.5, 0.2), "Lab");
    EXPECT_TRUE(sameColour(named.rgb(), throughLab.rgb()));
    EXPECT_TRUE(sameColour(Measurement(spectral(0.5, 0.2), "").rgb(), before.rgb()));
}

// The kept monitor processes belong to the colour library they came from: measuring on another
// library whose "calibrator" is a different process shows its colours, and the first library's
// come back when it is started again.
TEST_F(IvrolekMeasurement, KeptMonitorProcessesAreThoseOfTheLibraryStarted)
{
    const Measurement demo(spectral(0.5, 0.2), "");
    ASSERT_FALSE(demo.rgb().empty());
    // A library whose writable area catalogues a Lab process under the name "calibrator".
    TestSupport::TempDir writable;
    std::filesystem::create_directories(writable / "cmn");
    std::filesystem::create_directories(writable / "processes");
    TestSupport::writeFile(writable / "processes" / "calibrator.res",
                           "[Process]\nname = calibrator\nkind = lab\nclass = lab\nsubtype = lab\n");
    const TCMSLibraryPtr second =
        TCMS_Init((TestSupport::dataDir() / "cms").string() + "/", writable.str(), nullptr, false, false);
    ASSERT_TRUE(second);
    ASSERT_EQ(Measure::finalize(), 0);
    ASSERT_EQ(Measure::initialize(second), 0);
    const Measurement other(spectral(0.5, 0.2), "");
    ASSERT_EQ(Measure::finalize(), 0);
    ASSERT_EQ(Measure::initialize(installation.library()), 0);
    const Measurement again(spectral(0.5, 0.2), "");
    EXPECT_TRUE(sameColour(other.rgb(), labProcessColour(other.lab())));
    EXPECT_FALSE(sameColour(other.rgb(), demo.rgb()));
    EXPECT_TRUE(sameColour(again.rgb(), demo.rgb()));
}

TEST_F(IvrolekMeasurement, ColoursMadeOnSeveralThreadsAtOnceAreThoseOfOne)
{
    const int kMeasurements = 120;
    auto colours = [this] {
        std::vector<RGBValue> made;
        for (int i = 0; i < kMeasurements; ++i)
            made.push_back(Measurement(spectral(0.05 + 0.9 * i / kMeasurements, (i % 7 - 3) * 0.1), "").rgb());
        return made;
    };
    const std::vector<RGBValue> alone = colours();
    std::vector<std::vector<RGBValue>> together(4);
    std::vector<std::thread> threads;
    for (auto& made : together)
        threads.emplace_back([&made, &colours] { made = colours(); });
    for (auto& t : threads)
        t.join();
    for (const auto& made : together) {
        ASSERT_EQ(made.size(), alone.size());
        for (std::size_t i = 0; i < made.size(); ++i)
            EXPECT_TRUE(sameColour(made[i], alone[i])) << i;
    }
}

TEST_F(IvrolekMeasurement, SpectralUpgrade)
{
    const Measurement reference(spectral(0.5, 0.1), "");
    Measurement labOnly(RGBValue(), LabValue(60, 10, -10));
    // A reference without spectrum does nothing.
    labOnly.upgradeToSpectralMeasurement(installation.library(), Measurement(RGBValue(), LabValue(50, 0, 0)));
    EXPECT_FALSE(labOnly.measurement());
    labOnly.upgradeToSpectralMeasurement(installation.library(), reference);
    ASSERT_TRUE(labOnly.measurement());
    EXPECT_TRUE(labOnly.measurement()->GetSpectrum());
    EXPECT_EQ(labOnly.lab().L(), 60);
    // A measurement that already has a spectrum stays as it is.
    const TOneMeasurement* before = labOnly.measurement().get();
    labOnly.upgradeToSpectralMeasurement(installation.library(), reference);
    EXPECT_EQ(labOnly.measurement().get(), before);
}

} // namespace
