// The layout object: patch generation, derived ink sets and markers, look-ups and export.
#include <gtest/gtest.h>

#include <Colvarin/InkSets.h>
#include <Colvarin/Library.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "LayoutBuilder.h"

using namespace OstrivoTest;
using Ostrivo::TLayout;
using Rows = std::vector<std::vector<double>>;

namespace {

// Three inks: the first two vary, the third is the K ink; two K steps with 2 and 3 values.
LayoutBuilder seriesLayout()
{
    LayoutBuilder b;
    b.nrInks = 3;
    b.nrSeries = 1;
    b.keys = {1, 2, 0};
    b.nrSteps = {2};
    b.nrResol = {2, 3};
    b.values = {0.9, 0.5, /* step 0 */ 0.2, 0.8, /* step 1 */ 0.1, 0.4, 0.7};
    return b;
}

TEST(OstrivoLayout, SeriesGenerationOrder)
{
    auto layout = seriesLayout().build();
    const Rows expected = {
        {1.0, 1.0, 1.0},                                                       // paper
        {0.7, 0.7, 0.5}, {0.4, 0.7, 0.5}, {0.1, 0.7, 0.5}, {0.7, 0.4, 0.5}, {0.4, 0.4, 0.5},
        {0.1, 0.4, 0.5}, {0.7, 0.1, 0.5}, {0.4, 0.1, 0.5}, {0.1, 0.1, 0.5}, // last K step first, 9 patches
        {0.8, 0.8, 0.9}, {0.2, 0.8, 0.9}, {0.8, 0.2, 0.9}, {0.2, 0.2, 0.9},
    };
    EXPECT_EQ(patchesOf(*layout), expected);
    EXPECT_EQ(layout->GetNrSamples(), 14);
    EXPECT_EQ(layout->GetNrSeries(), 1);
    EXPECT_EQ(layout->GetSteps()[0][1], (std::vector<double>{0.1, 0.4, 0.7}));

    // Ink profiling charts have no paper patch.
    LayoutBuilder profiling = seriesLayout();
    profiling.types = {Ostrivo::InkProfiling};
    auto p = profiling.build();
    EXPECT_EQ(p->GetNrSamples(), 13);
    EXPECT_EQ(p->GetPatches()[0], (std::vector<double>{0.7, 0.7, 0.5}));
}

TEST(OstrivoLayout, FixedKeysAndSeriesWithoutKInk)
{
    LayoutBuilder b;
    b.nrInks = 4;
    b.nrSeries = 2;
    // Series 1: ink 0 varies, ink 1 full, ink 2 none, ink 3 K. Series 2: no K ink.
    b.keys = {1, -2, -1, 0, /* series 2 */ 1, -1, -1, -2};
    b.nrSteps = {1, 1};
    b.nrResol = {2, 1};
    b.values = {0.3, 0.0, 1.0, /* series 2 */ 0.25, 0.5};
    auto layout = b.build();
    const Rows expected = {
        {1.0, 1.0, 1.0, 1.0}, {1.0, 0.0, 1.0, 0.3}, {0.0, 0.0, 1.0, 0.3}, {0.5, 1.0, 1.0, 0.0}};
    EXPECT_EQ(patchesOf(*layout), expected);
}

TEST(OstrivoLayout, ShortOrHugeSeriesAreDropped)
{
    struct Case {
        const char* what;
        std::vector<int> keys, nrSteps, nrResol;
        std::vector<double> values;
        int series;
    } cases[] = {
        {"values short", {1, 2, 0}, {2}, {2, 3}, {0.9, 0.5, 0.2, 0.8, 0.1, 0.4}, 0},
        {"counts short", {1, 2, 0}, {2}, {2}, {0.9, 0.5, 0.2, 0.8}, 0},
        {"keys short", {1, 2}, {1}, {1}, {0.5, 0.5}, 0},
        {"negative count", {1, 2, 0}, {1}, {-1}, {0.5}, 0},
        {"huge generation", {1, 2, 0}, {1}, {300}, std::vector<double>(301, 0.5), 0},
        {"second series short", {1, 2, 0, 1, 2, 0}, {1, 1}, {1, 2}, {0.5, 0.5, 0.5, 0.5}, 1},
    };
    for (const auto& c : cases) {
        LayoutBuilder b;
        b.nrInks = 3;
        b.nrSeries = static_cast<int>(c.nrSteps.size());
        b.keys = c.keys;
        b.nrSteps = c.nrSteps;
        b.nrResol = c.nrResol;
        b.values = c.values;
        auto layout = b.build();
        EXPECT_EQ(layout->GetKeys().size(), static_cast<std::size_t>(c.series)) << c.what;
        EXPECT_EQ(layout->GetNrSamples(), c.series ? 2 : -1) << c.what;
    }
}

TEST(OstrivoLayout, GradationStepsWinAndGivenPatchesWin)
{
    LayoutBuilder both = seriesLayout();
    both.nrSpa = 2;
    both.gradSteps = {0.5, 0.0, /* ink 1 */ 0.6, 0.1, /* ink 2 */ 0.7, 0.2};
    const Rows gradation = {{0.5, 1, 1}, {0.0, 1, 1}, {1, 0.6, 1}, {1, 0.1, 1}, {1, 1, 0.7}, {1, 1, 0.2}};
    EXPECT_EQ(patchesOf(*both.build()), gradation);

    LayoutBuilder given = both;
    given.nrPatches = 2;
    given.patches = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    EXPECT_EQ(patchesOf(*given.build()), (Rows{{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}}));

    // Too few values for the count: the given patches are ignored.
    given.patches.pop_back();
    EXPECT_EQ(patchesOf(*given.build()), gradation);
}

TEST(OstrivoLayout, MarkersAndGaps)
{
    const TCMS::TLayoutInfo info(3, 4, 1);
    struct Case {
        const char* spectro;
        bool readOnly;
        bool withInfo;
        Ostrivo::LayoutMarkerType marker;
        bool gaps;
    } cases[] = {
        {nullptr, true, false, Ostrivo::MarkerNone, true},
        {"", true, false, Ostrivo::MarkerNone, true},
        {"X-Rite eXact", true, false, Ostrivo::MarkerStrip, false},
        {"x-rite EXACT", false, true, Ostrivo::MarkerStrip, false},
        {"Gretag EyeOne", true, false, Ostrivo::MarkerStrip, true},
        {"Gretag EyeOne IO", true, false, Ostrivo::MarkerTableFixed, true},
        {"gretag eyeone io", true, true, Ostrivo::MarkerTable, true},
        {"Gretag EyeOne IO", false, false, Ostrivo::MarkerTable, true},
        {"Barbieri Swing", true, false, Ostrivo::MarkerNone, true},
    };
    for (const auto& c : cases) {
        LayoutBuilder b = seriesLayout();
        b.spectro = c.spectro;
        b.readOnly = c.readOnly;
        b.info = c.withInfo ? &info : nullptr;
        auto layout = b.build();
        EXPECT_EQ(layout->GetMarkerType(), c.marker) << (c.spectro ? c.spectro : "none");
        EXPECT_EQ(layout->GetShowGaps(), c.gaps) << (c.spectro ? c.spectro : "none");
    }
}

// Series keys over n inks with the given keys at their places, all other inks at no ink (-1).
std::vector<int> keysOf(int n, std::initializer_list<std::pair<int, int>> set)
{
    std::vector<int> k(static_cast<std::size_t>(n), -1);
    for (const auto& p : set)
        k[static_cast<std::size_t>(p.first)] = p.second;
    return k;
}

TEST(OstrivoLayout, DerivedInkSets)
{
    const TCMSLibraryPtr library =
        TCMS_Init((TestSupport::dataDir() / "cms").string(), "", nullptr, true, false);
    ASSERT_TRUE(library);
    struct Case {
        int inks;
        std::vector<std::vector<int>> series;
        int stored;
        int expected;
    } cases[] = {
        {4, {}, -1, 0},
        {3, {}, -1, 1},
        {7, {}, -1, 15},
        {4, {}, 23, 23}, // a stored set is kept
        {5, {keysOf(5, {{0, 1}, {4, 2}})}, -1, 5},
        {5, {keysOf(5, {{1, 1}, {4, 2}})}, -1, 2},
        {5, {keysOf(5, {{2, 1}, {4, 2}})}, -1, 4},
        {5, {keysOf(5, {{3, 1}})}, -1, -1},
        {6, {keysOf(6, {{1, 1}, {4, 2}}), keysOf(6, {{0, 1}, {5, 2}})}, -1, 8},
        {6, {keysOf(6, {{2, 1}, {4, 2}}), keysOf(6, {{0, 1}, {5, 2}})}, -1, 13},
        {6, {keysOf(6, {{2, 1}, {5, 2}})}, -1, 7},
        {6, {keysOf(6, {{0, 1}, {5, 2}})}, -1, -1},
        {6, {keysOf(6, {{1, 1}})}, -1, -1},
    };
    for (const auto& c : cases) {
        LayoutBuilder b;
        b.nrInks = c.inks;
        b.inkSet = c.stored;
        b.nrSeries = static_cast<int>(c.series.size());
        for (const auto& k : c.series) {
            b.keys.insert(b.keys.end(), k.begin(), k.end());
            b.nrSteps.push_back(1);
            b.nrResol.push_back(1);
            b.values.insert(b.values.end(), {0.5, 0.5});
        }
        auto layout = b.build();
        const int set = layout->GetInkSet();
        EXPECT_EQ(set, c.expected) << c.inks << " inks";
        if (set >= 0) {
            const int standard = TIDB_StandardizeInkSetNumber(library, set);
            EXPECT_EQ(TIDB_GetInksInInkSet(library, standard).size(), static_cast<std::size_t>(c.inks))
                << "set " << set;
        }
    }
    EXPECT_EQ(TIDB_StandardizeInkSetNumber(library, 15), 18);
}

TEST(OstrivoLayout, LookUps)
{
    LayoutBuilder b;
    b.nrInks = 2;
    b.nrPatches = 3;
    b.patches = {1.0, 1.0, 0.5, 0.2, 0.0, 0.0};
    b.referenceLab = {95, 0, -2, 60, 10, 20, 20, 1, 2};
    auto layout = b.build();
    const double near[] = {0.505, 0.2};
    const double far[] = {0.52, 0.2};
    EXPECT_EQ(layout->FindPatch(near), 1);
    EXPECT_EQ(layout->FindPatch(far), -2);
    double v[2];
    EXPECT_EQ(layout->GetPatchValues(2, v), 0);
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(layout->GetPatchValues(3, v), -1);
    EXPECT_EQ(layout->GetPatchValues(-1, v), -1);
    double lab[3];
    ASSERT_TRUE(layout->HasReferenceLab());
    EXPECT_EQ(layout->GetReferenceLab(1, lab), 0);
    EXPECT_EQ(lab[2], 20.0);
    EXPECT_EQ(layout->GetReferenceLab(3, lab), -1);
    // The chart made from the patches carries the reference Lab.
    ASSERT_TRUE(layout->GetCgats());
    EXPECT_TRUE(layout->GetCgats()->ContainsLab(0));

    LayoutBuilder empty;
    auto none = empty.build();
    EXPECT_EQ(none->GetNrSamples(), -1);
    EXPECT_EQ(none->FindPatch(near), -1);
    EXPECT_EQ(none->GetPatchValues(0, v), -1);
    EXPECT_EQ(none->GetCgats(), nullptr);
    EXPECT_EQ(none->CreateCgats(), nullptr);
    EXPECT_FALSE(none->IsMirrored());
}

TEST(OstrivoLayout, ChartsAndNames)
{
    // A chart handed over is copied for external or writable layouts only.
    TCgats source(100.0, 0.0, {{10, 20, 30, 40}}, {}, {}, {}, {}, {}, {}, 0, 0, 0, false);
    source.AddLayoutInfo(1, 1, 1, 0, 5.0, 5.0, 1.0, 1.0, 0, -1, -1, 1, nullptr);
    LayoutBuilder b;
    b.chart = &source;
    b.readOnly = false;
    auto layout = b.build();
    ASSERT_TRUE(layout->GetCgats());
    EXPECT_EQ(layout->GetCgats()->GetNrSamples(0), 1);
    EXPECT_TRUE(layout->IsMirrored());
    b.readOnly = true;
    EXPECT_EQ(b.build()->GetCgats(), nullptr);

    layout->SetName("Chart #1 \"50%\"");
    EXPECT_EQ(layout->GetName(), "Chart #1 \"50%\"");
    EXPECT_EQ(layout->GetGUIName(), "Chart #1 \"50%\"");
    EXPECT_STREQ(layout->GetCgats()->GetGUIName(), "Chart %231 %2250%25%22");
    layout->SetName("");
    EXPECT_EQ(layout->GetName(), "Chart #1 \"50%\"");
}

TEST(OstrivoLayout, ExportPadsAtOrderedPlacesAndRefusesBadOrders)
{
    TestSupport::TempDir dir;
    LayoutBuilder b;
    b.nrInks = 2;
    b.nrPatches = 2;
    b.patches = {0.0, 1.0, 0.5, 0.5};
    auto layout = b.build();
    const std::string path = (dir / "export.it8").string();
    const int order[] = {3, 0, 2, 1};
    ASSERT_EQ(layout->ExportToCgatsFile(path.c_str(), order, 4, 2, 2, 1, 6.0, 5.0, 1.0, 0.5), 0);
    TCgats chart(path.c_str());
    ASSERT_EQ(chart.GetErrorCode(), 0) << chart.GetErrorMsg();
    ASSERT_EQ(chart.GetNrSamples(0), 4);
    const Rows expected = {{0, 0}, {100, 0}, {0, 0}, {50, 50}};
    for (int i = 0; i < 4; ++i) {
        double v[2];
        ASSERT_EQ(chart.GetCoordinates(0, i, v), 0);
        EXPECT_NEAR(v[0], expected[static_cast<std::size_t>(i)][0], 1e-9) << i;
        EXPECT_NEAR(v[1], expected[static_cast<std::size_t>(i)][1], 1e-9) << i;
    }
    EXPECT_EQ(chart.GetNrOfRows(), 2);
    EXPECT_DOUBLE_EQ(chart.GetPatchWidth(), 6.0);
    EXPECT_DOUBLE_EQ(chart.GetGapSizeY(), 0.5);

    const int past[] = {0, 1, 4, 2};
    const int negative[] = {0, -1, 2, 3};
    EXPECT_EQ(layout->ExportToCgatsFile(path.c_str(), past, 4, 2, 2, 1, 6, 5, 1, 1), 1);
    EXPECT_EQ(layout->ExportToCgatsFile(path.c_str(), negative, 4, 2, 2, 1, 6, 5, 1, 1), 1);
    EXPECT_EQ(layout->ExportToCgatsFile(path.c_str(), order, 1, 2, 2, 1, 6, 5, 1, 1), 1);
    EXPECT_EQ(layout->ExportToCgatsFile(path.c_str(), nullptr, 0, 1, 2, 1, 6, 5, 1, 1), 0);
    EXPECT_EQ(layout->ExportToCgatsFile((dir / "none" / "x.it8").string().c_str(), nullptr, 0, 1, 2, 1, 6, 5, 1,
                                        1),
              1);
    EXPECT_EQ(LayoutBuilder().build()->ExportToCgatsFile(path.c_str(), nullptr, 0, 1, 1, 1, 1, 1, 1, 1), 1);
}

} // namespace
