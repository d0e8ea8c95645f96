// The flat layout functions and the library start over a temporary installation: the answers
// of a stopped library, nested starts, synchronising, and the layout answers of a running one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/TLayout.h>

#include "StoreFixture.h"

using namespace OstrivoTest;

namespace {

class OstrivoLayoutFunctions : public ::testing::Test {
protected:
    void TearDown() override { TCMS_MeasureEnd(); }
    static TCgats chart(int inks = 4, int samples = 2)
    {
        ChartText t;
        t.inks = inks;
        t.samples = samples;
        const std::string text = t.text();
        return TCgats(text.data(), text.size());
    }
    StoreRoot root;
};

// Every name-taking function with its answer without a store and for an unknown name.
struct Answer {
    const char* function;
    std::function<bool(const char* name)> check;
};

std::vector<Answer> stoppedAnswers()
{
    return {
        {"AddFromCgats", [](const char*) {
             const std::string t = ChartText().text();
             TCgats c(t.data(), t.size());
             return TCMS_LayoutAddFromCgats("N", &c, "Gretag EyeOne", {}, false) == -1;
         }},
        {"Remove", [](const char* n) { return TCMS_LayoutRemove(n) == -1; }},
        {"Copy", [](const char* n) { return TCMS_LayoutCopy(n, "other") == -1; }},
        {"Rename", [](const char* n) { return TCMS_LayoutRename(n, "other") == -1; }},
        {"GetLayoutNrSpa", [](const char* n) { return TCMS_GetLayoutNrSpa(n) == -1; }},
        {"GetDimensions", [](const char* n) {
             int w = 0, h = 0;
             return TCMS_LayoutGetDimensions(n, &w, &h) == -1;
         }},
        {"GetCalibResVersion", [](const char*) { return TCMS_LayoutGetCalibResVersion() == 0; }},
        {"Iterator", [](const char*) {
             auto it = TCMS_LayoutIterator(Ostrivo::LayoutTypeNone, nullptr, 0, TCMS::kInkSetNone,
                                           Ostrivo::AnyResolution, true, true, true, Ostrivo::ReadOnlyAny);
             return it && it->Next() == nullptr;
         }},
        {"ImportFP", [](const char*) { return TCMS_LayoutImportFP("/nonexistent.zip", "N") == -1; }},
        {"ListPatchSets", [](const char*) { return TCMS_ListPatchSets(TCMS::kInkSetFirst).empty(); }},
        {"GetPatchSet", [](const char* n) { return TCMS_GetPatchSet(n) == nullptr; }},
    };
}

// The same answer without a store and for a name the store does not hold.
std::vector<Answer> commonAnswers()
{
    return {
        {"Exists", [](const char* n) { return TCMS_LayoutExists(n) == 0; }},
        {"IsAutomatic", [](const char* n) { return TCMS_IsAutomaticLayout(n) == 0; }},
        {"GetGUIName", [](const char* n) { return std::string(TCMS_LayoutGetGUIName(n)) == n; }},
        {"GetXJName", [](const char* n) { return std::string(TCMS_LayoutGetXJName(n)) == n; }},
        {"GetPdfFileNames",
         [](const char* n) {
             std::string folder = "stale";
             return TCMS_GetPdfFileNames(n, &folder).empty() && folder.empty();
         }},
        {"ContainsReferenceLab", [](const char* n) { return TCMS_LayoutContainsReferenceLab(n) == 0; }},
        {"GetColorModel", [](const char* n) { return TCMS_LayoutGetColorModel(n) == -1; }},
        {"GetIsExternal", [](const char* n) { return TCMS_LayoutGetIsExternal(n) == 0; }},
        {"GetIsReadOnly", [](const char* n) { return !TCMS_LayoutGetIsReadOnly(n); }},
        {"GetIsAutoGenerate", [](const char* n) { return TCMS_LayoutGetIsAutoGenerate(n) == 0; }},
        {"GetIsHighResolution", [](const char* n) { return TCMS_LayoutGetIsHighResolution(n) == 0; }},
        {"GetInkSet", [](const char* n) { return TCMS_LayoutGetInkSet(n) == -1; }},
        {"GetNrInks", [](const char* n) { return TCMS_LayoutGetNrInks(n) == -1; }},
        {"GetIsMirrored", [](const char* n) { return !TCMS_LayoutGetIsMirrored(n); }},
        {"GetSpectrophotometer", [](const char* n) { return TCMS_LayoutGetSpectrophotometer(n) == nullptr; }},
        {"GetMeasurementMode", [](const char* n) { return TCMS_LayoutGetMeasurementMode(n) == nullptr; }},
        {"GetMarkerType", [](const char* n) { return TCMS_LayoutGetMarkerType(n) == Ostrivo::MarkerNone; }},
        {"GetShowGaps", [](const char* n) { return TCMS_LayoutGetShowGaps(n); }},
        {"IsOfType", [](const char* n) { return TCMS_LayoutIsOfType(n, Ostrivo::Overprints1) == 0; }},
        {"GetNrSamples", [](const char* n) { return TCMS_LayoutGetNrSamples(n) == -1; }},
        {"GetCoordinateList",
         [](const char* n) {
             int s = 0, i = 0;
             double* list = nullptr;
             return TCMS_LayoutGetCoordinateList(n, &s, &i, &list) == 1 && list == nullptr;
         }},
        {"HasKeysAndSeries", [](const char* n) { return !TCMS_LayoutHasKeysAndSeries(n); }},
        {"CreateCgats", [](const char* n) { return TCMS_LayoutCreateCgats(n) == nullptr; }},
        {"GetPatternList", [](const char* n) { return TCMS_LayoutGetPatternList(n).empty(); }},
        {"GetNrPages", [](const char* n) { return TCMS_LayoutGetNrPages(n) == -1; }},
        {"Export", [](const char* n) { return TCMS_LayoutExport(n, "/nonexistent/x.it8", 1) == 1; }},
        {"MapForExport",
         [](const char* n) {
             int* map = reinterpret_cast<int*>(1);
             int total = 0, tables = 0, rows = 0;
             return TCMS_LayoutMapForExport(n, &map, &total, &tables, &rows) == -1 && map == nullptr;
         }},
        {"Verification",
         [](const char* n) {
             return TCMS_VerificationLayoutExportForSolvane(n, "/nonexistent/x.it8", 0, "any") == 1;
         }},
        {"ExportFP", [](const char* n) { return TCMS_LayoutExportFP(n, "/nonexistent/x.zip") == -1; }},
        {"GetCgats", [](const char* n) { return TCMS_LayoutGetCgats(n) == nullptr; }},
        {"Find", [](const char* n) { return !TCMS_LayoutFind(n); }},
    };
}

void checkStopped(const char* when)
{
    for (const Answer& a : stoppedAnswers())
        EXPECT_TRUE(a.check("Known")) << a.function << " " << when;
    for (const Answer& a : commonAnswers())
        EXPECT_TRUE(a.check("Known")) << a.function << " " << when;
    const std::vector<std::vector<int>>* keys = reinterpret_cast<const std::vector<std::vector<int>>*>(1);
    EXPECT_EQ(TCMS_LayoutGetKeysAndSeries("Known", &keys, nullptr, nullptr, nullptr, nullptr), -1) << when;
    EXPECT_EQ(keys, nullptr);
}

TEST_F(OstrivoLayoutFunctions, NoStoreAnswersBeforeStartAndAfterEnd)
{
    checkStopped("before the start");
    ASSERT_EQ(TCMS_MeasureInit(root.library()), 0);
    ASSERT_EQ(TCMS_LayoutAddFromCgats("Known", &(const TCgats&)chart(), "Gretag EyeOne", {}, false), 0);
    EXPECT_EQ(TCMS_LayoutExists("known"), 1);
    EXPECT_EQ(TCMS_MeasureEnd(), 0);
    checkStopped("after the end");
}

TEST_F(OstrivoLayoutFunctions, UnknownNameAnswers)
{
    ASSERT_EQ(TCMS_MeasureInit(root.library()), 0);
    for (const Answer& a : commonAnswers())
        EXPECT_TRUE(a.check("Nobody")) << a.function;
    EXPECT_EQ(TCMS_LayoutRemove("Nobody"), 1);
    EXPECT_EQ(TCMS_LayoutCopy("Nobody", "x"), 1);
    EXPECT_EQ(TCMS_LayoutRename("Nobody", "x"), 1);
    EXPECT_EQ(TCMS_GetLayoutNrSpa("Nobody"), -1);
    int w = 3, h = 3;
    EXPECT_EQ(TCMS_LayoutGetDimensions("Nobody", &w, &h), 0);
    EXPECT_EQ(w + h, 0);
    EXPECT_EQ(TCMS_LayoutGetKeysAndSeries("Nobody", nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(TCMS_GetPatchSet("Nobody"), nullptr);
    int s = 0, i = 0;
    double* list = nullptr;
    EXPECT_EQ(TCMS_LayoutGetCoordinateList("", &s, &i, &list), 1);
}

TEST_F(OstrivoLayoutFunctions, NestedStartsAreCounted)
{
    EXPECT_EQ(TCMS_MeasureEnd(), 0); // an end without a start stops nothing
    ASSERT_EQ(TCMS_MeasureInit(root.library()), 0);
    ASSERT_EQ(TCMS_MeasureInit(root.library()), 0);
    EXPECT_EQ(TCMS_MeasureEnd(), 0);
    EXPECT_EQ(TCMS_LayoutExists("Cal"), 1); // still running
    EXPECT_EQ(TCMS_MeasureEnd(), 0);
    EXPECT_EQ(TCMS_LayoutExists("Cal"), 0);
    TCMS_MeasureSynchronize(); // on a stopped library: nothing
    EXPECT_EQ(TCMS_LayoutExists("Cal"), 0);
}

TEST_F(OstrivoLayoutFunctions, AnInstallationWithoutCalibrationLayoutsDoesNotStart)
{
    StoreRoot bare(nullptr);
    EXPECT_EQ(TCMS_MeasureInit(bare.library()), -1);
    EXPECT_EQ(TCMS_LayoutGetCalibResVersion(), 0);
    EXPECT_EQ(TCMS_LayoutAddFromCgats("N", &(const TCgats&)chart(), "", {}, false), -1);
    // Nothing was counted: a good start now opens the store.
    ASSERT_EQ(TCMS_MeasureInit(root.library()), 0);
    EXPECT_EQ(TCMS_LayoutExists("Cal"), 1);
}

TEST_F(OstrivoLayoutFunctions, SynchroniseKeepsPersistedLayoutsOnly)
{
    ASSERT_EQ(TCMS_MeasureInit(root.library()), 0);
    ASSERT_EQ(TCMS_LayoutAddFromCgats("Kept", &(const TCgats&)chart(), "Gretag EyeOne", {}, true), 0);
    ASSERT_EQ(TCMS_LayoutAddFromCgats("Gone", &(const TCgats&)chart(), "Gretag EyeOne", {}, false), 0);
    auto walk = TCMS_LayoutIterator(Ostrivo::LayoutTypeNone, nullptr, 0, TCMS::kInkSetNone, Ostrivo::AnyResolution,
                                    true, true, true, Ostrivo::ReadOnlyAny);
    TCMS_MeasureSynchronize();
    EXPECT_EQ(walk->Next(), nullptr); // the old store finished its walks
    EXPECT_EQ(TCMS_LayoutExists("Kept"), 1);
    EXPECT_EQ(TCMS_LayoutExists("Gone"), 0);
    EXPECT_EQ(TCMS_LayoutGetIsExternal("Kept"), 0);
}

TEST_F(OstrivoLayoutFunctions, LayoutAnswers)
{
    ASSERT_EQ(TCMS_MeasureInit(root.library()), 0);
    ASSERT_EQ(TCMS_LayoutAddFromCgats("Five", &(const TCgats&)chart(5, 3), "Barbieri Swing",
                                      {Ostrivo::Gradation}, false), 0);
    EXPECT_EQ(TCMS_LayoutGetNrInks("five"), 5);
    EXPECT_EQ(TCMS_LayoutGetColorModel("Five"), 14);
    EXPECT_EQ(TCMS_LayoutGetIsExternal("Five"), 1);
    EXPECT_FALSE(TCMS_LayoutGetIsReadOnly("Five"));
    EXPECT_TRUE(TCMS_LayoutGetIsReadOnly("Cal"));
    EXPECT_STREQ(TCMS_LayoutGetSpectrophotometer("Five"), "Barbieri Swing");
    EXPECT_EQ(TCMS_LayoutIsOfType("Five", Ostrivo::Gradation), 1);
    EXPECT_EQ(TCMS_LayoutGetNrSamples("Five"), 3);
    EXPECT_EQ(TCMS_GetLayoutNrSpa("Five"), 3);
    EXPECT_EQ(TCMS_IsAutomaticLayout("Five"), 1);
    EXPECT_STREQ(TCMS_LayoutGetGUIName("FIVE"), "Five");
    EXPECT_STREQ(TCMS_LayoutGetXJName("five"), "Five");
    ASSERT_TRUE(TCMS_LayoutGetCgats("Five"));
    EXPECT_EQ(TCMS_LayoutCreateCgats("Five")->GetNrSamples(0), 3);

    // Percent back from fractions: the chart's sample s, ink i holds (10 s + 5 i) %.
    int samples = 0, inks = 0;
    double* list = nullptr;
    ASSERT_EQ(TCMS_LayoutGetCoordinateList("Five", &samples, &inks, &list), 0);
    ASSERT_EQ(samples, 3);
    ASSERT_EQ(inks, 5);
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(list[s * 5 + i], 10.0 * s + 5.0 * i, 1e-9);
    std::free(list);
    // The calibration layout's paper patch (0 %) gives 0.0.
    ASSERT_EQ(TCMS_LayoutGetCoordinateList("Cal", &samples, &inks, &list), 0);
    EXPECT_EQ(list[0], 0.0);
    std::free(list);

    const std::vector<std::vector<int>>* keys = nullptr;
    const std::vector<int>* nrSteps = reinterpret_cast<const std::vector<int>*>(1);
    EXPECT_EQ(TCMS_LayoutGetKeysAndSeries("Cal", &keys, &nrSteps, nullptr, nullptr, nullptr), 1); // model -1
    EXPECT_EQ(nrSteps, nullptr);
    EXPECT_EQ(TCMS_LayoutGetKeysAndSeries("Five", &keys, &nrSteps, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(keys && keys->empty());
    EXPECT_FALSE(TCMS_LayoutHasKeysAndSeries("Five"));

    EXPECT_EQ(TCMS_LayoutCopy("Five", "Six"), 0);
    EXPECT_EQ(TCMS_LayoutRename("Six", "Seven"), 0);
    EXPECT_EQ(TCMS_LayoutExists("Seven"), 1);
    EXPECT_EQ(TCMS_LayoutRemove("Seven"), 0);
    EXPECT_EQ(TCMS_LayoutExists("Seven"), 0);

    // The layout found is the store's own, by any case of its name; held, it outlives its
    // removal, and a layout added again under the name is another.
    const std::shared_ptr<const Ostrivo::TLayout> five = TCMS_LayoutFind("FIVE");
    ASSERT_TRUE(five);
    EXPECT_EQ(five, TCMS_LayoutFind("Five"));
    EXPECT_EQ(five->GetCgats(), TCMS_LayoutGetCgats("five"));
    EXPECT_EQ(TCMS_LayoutRemove("Five"), 0);
    EXPECT_FALSE(TCMS_LayoutFind("Five"));
    EXPECT_EQ(five->GetName(), "Five");
    EXPECT_EQ(five->GetNrInks(), 5);
    ASSERT_EQ(TCMS_LayoutAddFromCgats("Five", &(const TCgats&)chart(5, 3), "Barbieri Swing", {}, false), 0);
    ASSERT_TRUE(TCMS_LayoutFind("Five"));
    EXPECT_NE(TCMS_LayoutFind("Five"), five);
}

TEST_F(OstrivoLayoutFunctions, AddLayoutInfoCopiesTheChart)
{
    const TCgats source = chart();
    TCgats* out = reinterpret_cast<TCgats*>(1);
    ASSERT_EQ(TCMS_CGATSAddLayoutInfo(&source, &out, 2, 1, 1, 0, 6.0, 7.0, 1.0, 1.5, 0, 0, TCMS::kInkSetFirst), 0);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetNrOfRows(), 2);
    EXPECT_EQ(out->GetNrOfCols(), 1);
    EXPECT_EQ(source.GetNrOfRows(), 0);
    delete out;
    EXPECT_EQ(TCMS_CGATSAddLayoutInfo(nullptr, &out, 2, 1, 1, 0, 6.0, 7.0, 1.0, 1.5, 0, 0, TCMS::kInkSetFirst), -1);
    EXPECT_EQ(out, nullptr);
}

} // namespace
