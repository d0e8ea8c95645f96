// Samples: the coordinate match tolerance, encoded coordinates, storing and looking up
// measurements per type and per name, and copy versus assignment.
#include <gtest/gtest.h>

#include <Ivrolek/Sample.h>
#include <Nucleorin/TOneMeasurement.h>

using Measure::LabValue;
using Measure::Measurement;
using Measure::MeasurementType;
using Measure::RGBValue;
using Measure::Sample;

namespace {

Measurement labMeasurement(double L)
{
    return Measurement(RGBValue(), LabValue(L, 0, 0));
}

TEST(IvrolekSample, InvalidNumber)
{
    EXPECT_EQ(Sample::invalidNr(), 123456u);
}

TEST(IvrolekSample, CoordinateMatch)
{
    struct Case {
        std::vector<double> a, b;
        bool match;
    } cases[] = {{{50, 0}, {50.0625, 0}, true},
                 {{50, 0}, {50.125, 0}, false},
                 {{50, 0}, {49.9375, 0}, true},
                 {{50, 0}, {50, 0, 0}, false},
                 {{}, {}, true},
                 {{0, 100}, {0, 99.875}, false},
                 {{0, 100}, {0.0, 100.0}, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(Sample(c.a).deviceCoordinatesMatch(Sample(c.b)), c.match) << c.b.size() << " " << c.b[0];
        EXPECT_EQ(Sample(c.b).deviceCoordinatesMatch(Sample(c.a)), c.match);
    }
}

TEST(IvrolekSample, EncodedCoordinates)
{
    Sample s({0, 25, 100});
    EXPECT_EQ(s.deviceCoordinatesCMSEncoded(), (std::vector<double>{1.0, 0.75, 0.0}));
    s.setDeviceCoordinates({50});
    EXPECT_EQ(s.deviceCoordinatesCMSEncoded(), (std::vector<double>{0.5}));
    EXPECT_TRUE(Sample().deviceCoordinatesCMSEncoded().empty());
    EXPECT_FALSE(Sample().valid());
    EXPECT_TRUE(s.valid());
}

TEST(IvrolekSample, Refusals)
{
    Sample s({10});
    struct Case {
        int type;
        Measurement m;
        int result;
    } cases[] = {{0, labMeasurement(1), -1},
                 {-1, labMeasurement(1), -1},
                 {4, Measurement(), -1},
                 {4, labMeasurement(1), 0},
                 {1, labMeasurement(2), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(s.addMeasurement(static_cast<MeasurementType>(c.type), c.m), c.result) << c.type;
    EXPECT_EQ(s.addMeasurement(std::string(), labMeasurement(3)), -1);
    EXPECT_EQ(s.addMeasurement(std::string("named"), Measurement()), -1);
    EXPECT_EQ(s.addMeasurement(std::string("named"), labMeasurement(3)), 0);
    // A kernel measurement alone does not make a measurement.
    Measurement kernelOnly;
    EXPECT_EQ(s.addMeasurement(Measure::Measured, kernelOnly), -1);
}

TEST(IvrolekSample, LookupsAndClearing)
{
    Sample s({10, 20});
    EXPECT_TRUE(s.measurement(Measure::AnyMeasurementType).empty());
    ASSERT_EQ(s.addMeasurement(Measure::Measured, labMeasurement(40)), 0);
    ASSERT_EQ(s.addMeasurement(Measure::Measured, labMeasurement(41)), 0);
    EXPECT_EQ(s.measurement(Measure::Measured).lab().L(), 41);
    ASSERT_EQ(s.addMeasurement(Measure::LayoutReference, labMeasurement(20)), 0);
    EXPECT_EQ(s.measurement(Measure::AnyMeasurementType).lab().L(), 20);
    ASSERT_EQ(s.addMeasurement(Measure::ProfileReference, labMeasurement(10)), 0);
    ASSERT_EQ(s.addMeasurement(std::string("kept"), labMeasurement(99)), 0);
    EXPECT_TRUE(s.measurement(std::string("other")).empty());

    const std::set<MeasurementType> referenceOnly{Measure::LayoutReference};
    s.clearMeasurements(&referenceOnly);
    EXPECT_TRUE(s.measurement(Measure::LayoutReference).empty());
    EXPECT_EQ(s.measurement(Measure::Measured).lab().L(), 41);
    s.clearMeasurements(nullptr);
    for (MeasurementType t : {Measure::ProfileReference, Measure::LayoutReference, Measure::Measured})
        EXPECT_TRUE(s.measurement(t).empty());
    EXPECT_EQ(s.measurement(std::string("kept")).lab().L(), 99);
    s.clearMeasurement(std::string("kept"));
    EXPECT_TRUE(s.measurement(std::string("kept")).empty());
}

TEST(IvrolekSample, StoredKernelGetsTheSampleCoordinates)
{
    auto kernel = std::make_shared<TLABMeasurement>(50, 0, 0, nullptr, nullptr, nullptr, nullptr);
    // Without a started library only the CIELAB value is computed.
    Measurement withKernel(kernel, "");
    withKernel.setLab(50, 0, 0);
    Sample s({30, 60});
    ASSERT_EQ(s.addMeasurement(Measure::Measured, withKernel), 0);
    EXPECT_TRUE(kernel->GetCoord().empty());
    EXPECT_EQ(s.measurement(Measure::Measured).measurement()->GetCoord(), (std::vector<double>{30, 60}));
}

TEST(IvrolekSample, CopyVersusAssignment)
{
    Sample source({1});
    source.addMeasurement(Measure::Measured, labMeasurement(5));
    source.addMeasurement(std::string("source name"), labMeasurement(6));
    Sample target({2});
    target.addMeasurement(std::string("target name"), labMeasurement(7));
    target.addMeasurement(Measure::LayoutReference, labMeasurement(8));
    target = source;
    EXPECT_EQ(target.deviceCoordinates(), std::vector<double>{1});
    EXPECT_EQ(target.measurement(Measure::Measured).lab().L(), 5);
    EXPECT_TRUE(target.measurement(Measure::LayoutReference).empty());
    EXPECT_EQ(target.measurement(std::string("target name")).lab().L(), 7);
    EXPECT_TRUE(target.measurement(std::string("source name")).empty());
    const Sample copy(source);
    EXPECT_EQ(copy.measurement(std::string("source name")).lab().L(), 6);
}

} // namespace
