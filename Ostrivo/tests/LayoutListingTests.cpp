// Layout listings: a layout's own reference Lab, the classic process's ink placement, reference
// processes of another ink set, and layouts without a series layout.
#include <gtest/gtest.h>

#include <cmath>

#include <Colvarin/Illuminants.h>
#include <Colvarin/Processes.h>
#include <Colvarin/ProcessServices.h>
#include <Nucleorin/TCgats.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/MeasurementListing.h>
#include <TestSupport/Files.h>
#include <TestSupport/LcmsIt8.h>

#include "ListingFixture.h"
#include "StoreFixture.h"

using namespace OstrivoTest;

namespace {

class OstrivoLayoutListing : public ::testing::Test {
protected:
    // A CMYK layout of 3 patches without reference Lab, added to the store.
    void addCmykLayout(const char* name)
    {
        ChartText t;
        t.samples = 3;
        const std::string text = t.text();
        const TCgats chart(text.data(), text.size());
        ASSERT_EQ(TCMS_LayoutAddFromCgats(name, &chart, "Gretag EyeOne IO", {}, false), 0);
    }
    DemoInstallation demo;
};

TEST_F(OstrivoLayoutListing, ReferenceLabOfTheTableLayout)
{
    TMeasurementListingOptions o = TCMS_EmptyListingOptions();
    o.lab = o.deviceCoordinates = o.clear = true;
    TMeasurementDataSet data;
    ASSERT_EQ(TCMS_LayoutSampleList("FOGRA39L table", o, &data), 0) << data.errorText;
    ASSERT_EQ(data.nrSamples, 1617);
    const TestSupport::LcmsIt8 it8((TestSupport::dataDir() / "cms" / "layout" / "FOGRA39L_table.it8").string());
    ASSERT_TRUE(it8);
    // The file's D50 Lab, seen by the listing's Lab process (CIE daylight of 5000 K).
    const double T = 5000.0;
    const double x = -4.6070e9 / (T * T * T) + 2.9678e6 / (T * T) + 0.09911e3 / T + 0.244063;
    const double y = -3.0 * x * x + 2.87 * x - 0.275;
    const cmsCIEXYZ daylight{x / y, 1.0, (1.0 - x - y) / y};
    double white[3];
    TCMS_IllumGetXYZ(TCMS_GetDefaultIlluminant(demo.library()), white);
    const cmsCIEXYZ illuminant{white[0] / 100.0, white[1] / 100.0, white[2] / 100.0};
    double worst = 0.0;
    for (int i = 0; i < data.nrSamples; ++i) {
        const cmsCIELab file{it8.value(i, "LAB_L"), it8.value(i, "LAB_A"), it8.value(i, "LAB_B")};
        cmsCIEXYZ xyz;
        cmsLab2XYZ(&illuminant, &xyz, &file);
        cmsCIELab expected;
        cmsXYZ2Lab(&daylight, &expected, &xyz);
        const double dL = data.lab[i][0] - expected.L;
        const double da = data.lab[i][1] - expected.a;
        const double db = data.lab[i][2] - expected.b;
        worst = std::max(worst, std::sqrt(dL * dL + da * da + db * db));
    }
    EXPECT_LT(worst, 0.01);
    EXPECT_DOUBLE_EQ(data.deviceCoordinates[1616][0], it8.value(1616, "CMYK_C"));
}

TEST_F(OstrivoLayoutListing, NoSeriesLayoutHasNoPositions)
{
    TMeasurementListingOptions o = TCMS_EmptyListingOptions();
    o.positions = o.clear = true;
    TMeasurementDataSet data;
    data.nrColumns = data.nrRows = 5;
    EXPECT_EQ(TCMS_LayoutSampleList("FOGRA39L table", o, &data), -1);
    EXPECT_EQ(data.errorText, "Error retrieving position info");
    EXPECT_EQ(data.nrColumns, 0);
    EXPECT_EQ(data.nrRows, 0);
    EXPECT_TRUE(data.positions.empty());
}

TEST_F(OstrivoLayoutListing, ClassicProcessPlacesTheProcessInks)
{
    addCmykLayout("cmyk layout");
    TMeasurementListingOptions o = TCMS_EmptyListingOptions();
    o.lab = o.deviceCoordinates = o.clear = true;
    TMeasurementDataSet data;
    ASSERT_EQ(TCMS_LayoutSampleList("cmyk layout", o, &data), 0) << data.errorText;
    ASSERT_EQ(data.nrSamples, 3);
    const TCMSLibraryPtr library = demo.library();
    const TProcPtr classic = TCMS_ProcDBNew(library, "CMYKOGV_ClassicColors");
    const TProcPtr labProcess = TCMS_ProcLabNew(library, 5000.0);
    ASSERT_TRUE(classic && labProcess);
    for (int s = 0; s < 3; ++s) {
        double device[7] = {1, 1, 1, 1, 1, 1, 1};
        for (int c = 0; c < 4; ++c)
            device[c] = 1.0 - data.deviceCoordinates[s][c] * 0.01;
        double xyz[3];
        ASSERT_EQ(TCMS_ProcToXYZ(classic, device, xyz, nullptr, 1), 0);
        double lab[3];
        ASSERT_EQ(TCMS_ProcFromXYZ(labProcess, xyz, lab, nullptr, nullptr, 0, 1, nullptr), 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(data.lab[s][k], lab[k], 1e-9) << s;
    }
}

TEST_F(OstrivoLayoutListing, ReferenceProcesses)
{
    addCmykLayout("cmyk layout");
    struct Case {
        const char* reference;
        int result;
    } cases[] = {{"CMYKOGV_ClassicColors", -1}, {"no such process", -1}, {"FOGRA39L coated", 0}};
    for (const Case& c : cases) {
        TMeasurementListingOptions o = TCMS_EmptyListingOptions();
        o.lab = o.clear = true;
        o.referenceProcess = c.reference;
        TMeasurementDataSet data;
        EXPECT_EQ(TCMS_LayoutSampleList("cmyk layout", o, &data), c.result) << c.reference << data.errorText;
        if (c.result != 0) {
            EXPECT_EQ(data.errorText, "Error loading layout.");
        }
    }
}

} // namespace
