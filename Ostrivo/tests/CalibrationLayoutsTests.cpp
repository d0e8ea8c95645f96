// Calibration layouts from an authored calib.res and from the demo installation.
#include <gtest/gtest.h>

#include <Colvarin/Library.h>
#include <Nucleorin/TCacheFile.h>
#include <Ostrivo/CalibrationLayouts.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

using Ostrivo::TLayout;
using Rows = std::vector<std::vector<double>>;

namespace {

const char kAuthored[] = R"([NoGui]
NRDEV = 4
NRPATCHES = 2
COORD0 = 100 0 40 0
COORD1 = 0, 0, 0, 0

[AutoOff]
GUINAME = "Automatic off"
AUTOGENERATE = 0
NRROWS = 3
NRCOLS = 4

[AutoOn]
AUTOGENERATE = 1
NRROWS = 3
NRCOLS = 4
NRPAGES = 2
PATCHWIDTH = 6.5
PATCHHEIGHT = 5
PATCHGAPWIDTH = 1.5
SPECTRO = "Gretag EyeOne IO"

[MissingCoord]
NRDEV = 2
NRPATCHES = 3
COORD0 = 0 0
COORD1 = 100 100
NRSPA = 2
GRADSTEPS0 = 50 100
GRADSTEPS1 = 40 0

[Types]
TYPE1 = Gradation
TYPE2 = no such type
PDFFILE1 = a.pdf
PDFFILE2 = b.pdf
PDFFILE4 = d.pdf

[OneSeries]
NRDEV = 3
NRSERIES = 5
KEY1 = 0 0 1
NRSTEPS = 2
NRRESOL = 2 1
STEPSK = 0 50
STEPS0 = 0 100
STEPS1 = 40

[TwoSeries]
NRDEV = 4
NRSERIES = 2
KEY1 = 1 2 -1 0
NRSTEPS1 = 1
NRRESOL1 = 2
STEPSK1 = 20
STEPS0NR1 = 0 100
KEY2 = -2 1 -1 -1
NRSTEPS2 = 1
NRRESOL2 = 1
STEPSK2 = 0
STEPS0NR2 = 50

[Version]
VERSION = 2 1
INKSET = 23
COLMOD = 12
AUTO = 1
HEIGHT = 210
WIDTH = 297
HIRES = 1
MEASMODE = scan

[Bounds]
NRDEV = 99
NRPATCHES = 1
COORD0 = 0

[Huge]
NRDEV = 3
NRSTEPS = 1
NRRESOL = 65536
STEPSK = 0
)";

struct Authored {
    TestSupport::TempDir dir;
    std::vector<std::shared_ptr<TLayout>> layouts;
    int version = 0;
    int status = -2;

    Authored(const char* text = kAuthored)
    {
        const std::string path = (dir / "calib.res").string();
        TestSupport::writeFile(path, text);
        status = Ostrivo::ReadCalibrationLayouts(path.c_str(), "/tim/", layouts, &version);
    }
    const TLayout& operator[](const char* name) const
    {
        for (const auto& l : layouts)
            if (l->GetName() == name)
                return *l;
        throw std::runtime_error(std::string("no layout ") + name);
    }
};

TEST(OstrivoCalibrationLayouts, TopicsInFileOrder)
{
    Authored a;
    ASSERT_EQ(a.status, 0);
    std::vector<std::string> names;
    for (const auto& l : a.layouts) {
        names.push_back(l->GetName());
        EXPECT_TRUE(l->IsReadOnly());
        EXPECT_EQ(l->IsExternal(), 0);
        EXPECT_EQ(l->GetPdfFolder(), "/tim/");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"NoGui", "AutoOff", "AutoOn", "MissingCoord", "Types",
                                               "OneSeries", "TwoSeries", "Version", "Bounds", "Huge"}));
    EXPECT_EQ(a.version, 1);
}

TEST(OstrivoCalibrationLayouts, KeysBecomeLayoutFields)
{
    Authored a;
    EXPECT_EQ(a["NoGui"].GetGUIName(), "NoGui");
    EXPECT_EQ(a["NoGui"].GetPatches(), (Rows{{0.0, 1.0, 0.6, 1.0}, {1.0, 1.0, 1.0, 1.0}}));
    EXPECT_EQ(a["AutoOff"].GetGUIName(), "Automatic off");
    EXPECT_FALSE(a["AutoOff"].GetLayoutInfo());

    const auto& info = a["AutoOn"].GetLayoutInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->rows, 3);
    EXPECT_EQ(info->columns, 4);
    EXPECT_EQ(info->pages, 2);
    EXPECT_EQ(info->patchWidth, 6.5);
    EXPECT_EQ(info->patchHeight, 5.0);
    EXPECT_EQ(info->gapWidth, 1.5);
    EXPECT_EQ(info->gapHeight, -1.0);
    EXPECT_EQ(a["AutoOn"].GetMarkerType(), Ostrivo::MarkerTable);
    EXPECT_STREQ(a["AutoOn"].GetSpectrophotometer(), "Gretag EyeOne IO");
    EXPECT_EQ(a["AutoOn"].GetNrInks(), -1);

    // A missing COORD drops every explicit patch; the gradation steps take their place.
    EXPECT_EQ(a["MissingCoord"].GetPatches(), (Rows{{0.5, 1.0}, {0.0, 1.0}, {1.0, 0.6}, {1.0, 1.0}}));

    EXPECT_EQ(a["Types"].GetTypes(), (std::set<Ostrivo::LayoutType>{Ostrivo::Gradation}));
    EXPECT_EQ(a["Types"].GetPdfFileNames(), (std::vector<std::string>{"a.pdf", "b.pdf"}));
    EXPECT_EQ(a["Types"].GetSpectrophotometer(), nullptr);
    EXPECT_EQ(a["Types"].GetNrSamples(), -1);

    const TLayout& v = a["Version"];
    EXPECT_EQ(v.GetVersion(), std::make_pair(2, 1));
    EXPECT_EQ(v.GetInkSet(), 23);
    EXPECT_EQ(v.GetColorModel(), 12);
    EXPECT_EQ(v.GetAutomatic(), 1);
    EXPECT_EQ(v.GetHeight(), 210);
    EXPECT_EQ(v.GetWidth(), 297);
    EXPECT_EQ(v.GetHighResolution(), 1);
    EXPECT_STREQ(v.GetMeasurementMode(), "scan");
    EXPECT_EQ(a["NoGui"].GetVersion(), std::make_pair(0, -1));
    EXPECT_EQ(a["NoGui"].GetHeight(), -1);
    EXPECT_EQ(a["NoGui"].GetColorModel(), -1);
}

TEST(OstrivoCalibrationLayouts, Series)
{
    Authored a;
    // NRSTEPS makes one series with the last ink as K, whatever NRSERIES and KEY1 say.
    const TLayout& one = a["OneSeries"];
    EXPECT_EQ(one.GetKeys(), (std::vector<std::vector<int>>{{1, 2, 0}}));
    EXPECT_EQ(one.GetPatches(),
              (Rows{{1, 1, 1}, {0.6, 0.6, 0.5}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}));

    const TLayout& two = a["TwoSeries"];
    EXPECT_EQ(two.GetNrSeries(), 2);
    EXPECT_EQ(two.GetPatches(),
              (Rows{{1, 1, 1, 1}, {0, 0, 1, 0.8}, {1, 0, 1, 0.8}, {0, 1, 1, 0.8}, {1, 1, 1, 0.8}, {0, 0.5, 1, 1}}));
}

TEST(OstrivoCalibrationLayouts, BoundsDropParts)
{
    Authored a;
    EXPECT_EQ(a["Bounds"].GetNrInks(), -1);
    EXPECT_EQ(a["Bounds"].GetNrSamples(), -1);
    EXPECT_EQ(a["Huge"].GetNrSeries(), -1);
    EXPECT_EQ(a["Huge"].GetNrSamples(), -1);

    Authored noVersion("[A]\nNRDEV = 1\n");
    EXPECT_EQ(noVersion.version, 0);
    ASSERT_EQ(noVersion.layouts.size(), 1u);

    std::vector<std::shared_ptr<TLayout>> layouts;
    EXPECT_EQ(Ostrivo::ReadCalibrationLayouts("/no/such/calib.res", "", layouts, nullptr), -1);
    EXPECT_EQ(Ostrivo::ReadCalibrationLayouts(static_cast<const char*>(nullptr), "", layouts, nullptr), -1);
    EXPECT_TRUE(layouts.empty());
}

TEST(OstrivoCalibrationLayouts, DemoLoadsEveryTopic)
{
    const TCMSLibraryPtr library = TCMS_Init((TestSupport::dataDir() / "cms").string(), "", nullptr, true, false);
    ASSERT_TRUE(library);
    std::vector<std::shared_ptr<TLayout>> layouts;
    int version = 0;
    ASSERT_EQ(Ostrivo::ReadCalibrationLayouts(library, layouts, &version), 0);

    TCacheFile file((TestSupport::dataDir() / "cms" / "cmn" / "calib.res").string().c_str(), 0, true);
    ASSERT_EQ(file.GetError(), 0);
    std::vector<std::string> topics;
    for (const char* t = file.ScanTopics(nullptr, 1); t; t = file.ScanTopics(nullptr, 0))
        topics.push_back(t);
    ASSERT_EQ(layouts.size(), topics.size());
    ASSERT_GE(layouts.size(), 3u);
    bool series = false, gradation = false, generated = false, resource = false;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const TLayout& l = *layouts[i];
        EXPECT_EQ(l.GetName(), topics[i]);
        // A resource chart has no patches of its own: its chart tables describe them.
        if (l.GetNrSamples() < 0) {
            EXPECT_FALSE(l.GetCgats()) << l.GetName();
            resource = true;
            continue;
        }
        EXPECT_TRUE(l.GetCgats()) << l.GetName();
        EXPECT_GE(l.GetInkSet(), 0) << l.GetName();
        series = series || l.GetNrSeries() > 0;
        gradation = gradation || !l.GetGradSteps().empty();
        generated = generated || l.GetLayoutInfo() != nullptr;
        EXPECT_EQ(l.GetPdfFolder().back(), '/');
    }
    EXPECT_TRUE(series && gradation && generated && resource);
}

} // namespace
