// The factory of the current instrument over the test SDK modules: the simulated type, the
// probe order and the driver it creates.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <TestSupport/TempDir.h>

#include "DriverFixture.h"
#include "TestSdkState.h"

using namespace Ostrivo;
using OstrivoTest::DriverTest;
using OstrivoTest::TestSdkModule;

namespace {

class SpectrophotometerFactoryTest : public DriverTest {
protected:
    TestSdkModule i1Sdk{"i1Pro.so"};
    TestSdkModule tableSdk{"i1IO.so"};
    TestSdkModule exactSdk{"eXact.so"};
    TestSdkModule speclibSdk{"Speclib.so"};
    TestSdk::I1State* i1 = nullptr;
    TestSdk::XactState* exact = nullptr;
    TestSdk::SpeclibState* speclib = nullptr;

    void SetUp() override
    {
        DriverTest::SetUp();
        i1 = i1Sdk.State<TestSdk::I1State>("I1Test_State");
        i1->Reset();
        tableSdk.State<TestSdk::I1IOState>("I1IOTest_State")->data.registerResult = 0;
        exact = exactSdk.State<TestSdk::XactState>("XactTest_State");
        exact->Reset();
        speclib = speclibSdk.State<TestSdk::SpeclibState>("SpeclibTest_State");
        speclib->Reset();
        TSpectrophotometer::SetDummy("");
    }
    void TearDown() override
    {
        TSpectrophotometer::SetDummy("");
        DriverTest::TearDown();
    }
    static std::unique_ptr<TSpectrophotometer> Make(const char* preferred,
                                                    TCMS::MeasurementCondition condition = TCMS::MeasurementConditionM0)
    {
        return std::unique_ptr<TSpectrophotometer>(TSpectrophotometer::Create(preferred, condition));
    }
    static std::string Name(const std::unique_ptr<TSpectrophotometer>& meter)
    {
        return meter ? meter->GetName() : "<none>";
    }
};

TEST_F(SpectrophotometerFactoryTest, TheSimulatedTypeDecidesFirst)
{
    EXPECT_EQ(TSpectrophotometer::GetDummy(), "");
    struct Case {
        const char* dummy;
        bool table;
    };
    for (const Case& c : {Case{"Gretag EyeOne IO", true}, Case{"gretag eyeone io", true},
                          Case{"X-Rite eXact", false}, Case{"Gretag EyeOne", false}}) {
        TSpectrophotometer::SetDummy(c.dummy);
        EXPECT_EQ(TSpectrophotometer::GetDummy(), c.dummy);
        std::unique_ptr<TSpectrophotometer> meter = Make("X-Rite eXact", TCMS::MeasurementConditionM2);
        ASSERT_EQ(meter != nullptr, c.table) << c.dummy;
        if (!meter)
            continue;
        EXPECT_TRUE(meter->IsSimulated());
        EXPECT_EQ(meter->GetClass(), MeterClassTable);
        EXPECT_STREQ(meter->GetName(), "Gretag EyeOne IO");
        EXPECT_EQ(meter->GetMeasurementCondition(), TCMS::MeasurementConditionM2);
        EXPECT_EQ(meter->GetErrorNumber(), 0);
    }
}

TEST_F(SpectrophotometerFactoryTest, NothingConnectedGivesNoInstrument)
{
    TestSupport::TempDir empty;
    UseSdkFolder(empty.str());
    for (const char* preferred : {"", "Gretag EyeOne", "Barbieri Swing"})
        EXPECT_EQ(Make(preferred), nullptr) << preferred;
    EXPECT_EQ(Make(nullptr), nullptr);
}

TEST_F(SpectrophotometerFactoryTest, TheProbeOrder)
{
    // Presence of each test SDK's device; the expected driver.
    struct Case {
        bool exactConnected;
        bool i1Connected; // an i1Pro by itself
        bool swing;
        const char* preferred;
        const char* found;
    };
    const Case cases[] = {
        {true, true, true, "Barbieri Swing", "X-Rite eXact"}, // an eXact comes before the preference
        {false, true, true, "barbieri swing", "Barbieri Swing"},
        {false, true, true, "", "Gretag EyeOne"},             // 0 to 5: the i1Pro (1) before the Swing (2)
        {false, true, true, "Unknown", "Gretag EyeOne"},
        {false, false, true, "Gretag EyeOne", "Barbieri Swing"},
        {false, true, false, "Barbieri Swing", "Gretag EyeOne"},
    };
    for (const Case& c : cases) {
        exact->data.connected = c.exactConnected;
        i1->data.deviceStatus = c.i1Connected ? std::vector<int>{1} : std::vector<int>{};
        speclib->data.model = c.swing ? "Barbieri Swing LFP" : "Spectro LFP qb";
        std::unique_ptr<TSpectrophotometer> meter = Make(c.preferred);
        EXPECT_EQ(Name(meter), c.found) << c.preferred;
        if (meter) {
            EXPECT_FALSE(meter->IsSimulated());
        }
    }
    exact->data.connected = false;
    i1->data.deviceStatus = {};
    speclib->data.model = "Spectro LFP qb";
    EXPECT_EQ(Make("Gretag EyeOne"), nullptr);
}

TEST_F(SpectrophotometerFactoryTest, AnI1ProOnItsTableGetsTheTableDriver)
{
    exact->data.connected = false;
    speclib->data.model = "Spectro LFP qb";
    const struct {
        std::vector<int> status;
        const char* preferred;
        const char* found;
        MeterClass meterClass;
    } cases[] = {
        {{5}, "", "Gretag EyeOne IO", MeterClassTable},
        {{1, 5}, "", "Gretag EyeOne IO", MeterClassTable}, // type 0 comes first
        {{1, 5}, "Gretag EyeOne", "Gretag EyeOne", MeterClassStripReader},
        {{1}, "Gretag EyeOne IO", "Gretag EyeOne", MeterClassStripReader},
    };
    for (const auto& c : cases) {
        i1->data.deviceStatus = c.status;
        std::unique_ptr<TSpectrophotometer> meter = Make(c.preferred);
        ASSERT_EQ(Name(meter), c.found) << c.preferred;
        EXPECT_EQ(meter->GetClass(), c.meterClass) << c.preferred;
        EXPECT_EQ(meter->GetErrorNumber(), 0) << c.preferred;
    }
}

TEST_F(SpectrophotometerFactoryTest, TheCreatedInstrumentCarriesTheCombinedErrorText)
{
    exact->data.connected = false;
    std::unique_ptr<TSpectrophotometer> meter = Make("Gretag EyeOne");
    ASSERT_EQ(Name(meter), "Gretag EyeOne");
    char text[kErrorTextSize];
    EXPECT_EQ(meter->GetError(text), 0);
    const std::string none = TSpectrophotometer::GetErrorText(0);
    EXPECT_EQ(std::string(text), none + ": " + none + ".");
}

} // namespace
