// The layout store over temporary installations: loading, adding, saving, removing, copying
// and renaming layouts, and what a new store finds again.
#include <gtest/gtest.h>

#include <filesystem>

#include <Colvarin/Library.h>
#include <Nucleorin/TCgats.h>
#include <Ostrivo/TLayoutStore.h>
#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>

#include "StoreFixture.h"

using namespace OstrivoTest;
using Ostrivo::LayoutType;
using Ostrivo::TLayoutStore;
namespace fs = std::filesystem;

namespace {

TEST(OstrivoLayoutStore, VersionsDecideWhatLoads)
{
    struct Case {
        const char* version;
        bool loaded;
    } cases[] = {{"2", false}, {"2.0", false}, {"1.9", true}, {nullptr, true}, {"1.000000", true}, {"0", true}};
    StoreRoot root;
    int n = 0;
    for (const Case& c : cases) {
        ChartText t;
        t.guiName = "V" + std::to_string(n++);
        t.version = c.version;
        root.writeLayout("r", t.guiName + ".it8", t.text());
    }
    TLayoutStore store(root.library());
    EXPECT_EQ(store.GetLoadError(), 0);
    n = 0;
    for (const Case& c : cases) {
        const std::string name = "V" + std::to_string(n++);
        EXPECT_EQ(store.Find(name.c_str()) != nullptr, c.loaded) << (c.version ? c.version : "none");
    }
}

TEST(OstrivoLayoutStore, SkippedFilesAndReadOnlyHidesWritable)
{
    StoreRoot root;
    ChartText same;
    same.guiName = "Same";
    same.samples = 3;
    root.writeLayout("r", "same.it8", same.text());
    same.samples = 5;
    root.writeLayout("w", "same.it8", same.text());
    ChartText noInstrument;
    noInstrument.guiName = "NoInstrument";
    noInstrument.instrument = nullptr;
    root.writeLayout("r", "noinstr.it8", noInstrument.text());
    root.writeLayout("r", "garbage.it8", "not a chart at all\n");
    ChartText writable;
    writable.guiName = "Writable";
    root.writeLayout("w", "writable.it8", writable.text());

    TLayoutStore store(root.library());
    ASSERT_TRUE(store.Find("same"));
    EXPECT_TRUE(store.Find("SAME")->IsReadOnly());
    EXPECT_EQ(store.Find("Same")->GetNrSpa(), 3);
    EXPECT_FALSE(store.Find("NoInstrument"));
    ASSERT_TRUE(store.Find("writable"));
    EXPECT_FALSE(store.Find("Writable")->IsReadOnly());
    // Read-only files, writable files, then the calibration layouts.
    ASSERT_EQ(store.GetLayouts().size(), 3u);
    EXPECT_EQ(store.GetLayouts()[0]->GetName(), "Same");
    EXPECT_EQ(store.GetLayouts()[1]->GetName(), "Writable");
    EXPECT_EQ(store.GetLayouts()[2]->GetName(), "Cal");
    EXPECT_EQ(store.Find(""), nullptr);
    EXPECT_EQ(store.Find(nullptr), nullptr);
}

// What in a layout folder cannot be opened as a file is passed over at once: a named pipe
// (which would stop the scan, and with it every measuring start, for good), a device, a
// dangling link and a loop of links; a link to a layout file is a layout.
TEST(OstrivoLayoutStore, EntriesThatAreNoFilesArePassedOverAtOnce)
{
    StoreRoot root;
    ChartText chart;
    chart.guiName = "Linked";
    const fs::path folder = root.writableLayoutFolder();
    fs::create_directories(folder);
    TestSupport::writeFile(folder.parent_path() / "target.txt", chart.text());
    fs::create_symlink(folder.parent_path() / "target.txt", folder / "linked.it8");
    ASSERT_TRUE(TestSupport::makeNamedPipe(folder / "pipe.it8"));
    fs::create_symlink("/dev/zero", folder / "zero.it8");
    fs::create_symlink(folder / "gone.it8", folder / "dangling.it8");
    fs::create_symlink(folder / "loop2.it8", folder / "loop1.it8");
    fs::create_symlink(folder / "loop1.it8", folder / "loop2.it8");
    fs::create_directory(folder / "folder.it8");
    std::size_t layouts = 0;
    bool linked = false;
    EXPECT_TRUE(TestSupport::returnsWithin(folder / "pipe.it8", [&] {
        TLayoutStore store(root.library());
        layouts = store.GetLayouts().size();
        linked = store.Find("Linked") != nullptr;
    })) << "the layout scan waits";
    EXPECT_EQ(layouts, 2u); // "Linked" and the calibration layout
    EXPECT_TRUE(linked);
}

TEST(OstrivoLayoutStore, MissingCalibrationFileIsALoadError)
{
    StoreRoot root(nullptr);
    TLayoutStore store(root.library());
    EXPECT_EQ(store.GetLoadError(), 1);
    EXPECT_EQ(store.GetCalibResVersion(), 0);
    StoreRoot versioned("[A]\nVERSION = 1 0\nNRDEV = 4\nNRPATCHES = 1\nCOORD0 = 0 0 0 0\n");
    EXPECT_EQ(TLayoutStore(versioned.library()).GetCalibResVersion(), 1);
}

TEST(OstrivoLayoutStore, ColourModelsAndInks)
{
    struct Case {
        int inks;
        int colorModel;
    } cases[] = {{5, 14}, {7, 14}, {4, 13}, {3, -1}};
    StoreRoot root;
    TLayoutStore store(root.library());
    for (const Case& c : cases) {
        ChartText t;
        t.guiName = "Inks" + std::to_string(c.inks);
        t.inks = c.inks;
        ASSERT_EQ(store.AddChart(t.chart(), 1, false), 0) << c.inks;
        auto layout = store.Find(t.guiName.c_str());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->GetNrInks(), c.inks);
        EXPECT_EQ(layout->GetColorModel(), c.colorModel);
        EXPECT_EQ(layout->GetAutomatic(), 1);
        EXPECT_EQ(layout->GetVersion(), std::make_pair(0, -1));
    }
    // Percent become fractions: sample 2 of the 4-ink chart is 10 15 20 25 %.
    double v[4];
    ASSERT_EQ(store.Find("Inks4")->GetPatchValues(1, v), 0);
    EXPECT_DOUBLE_EQ(v[0], 0.90);
    EXPECT_DOUBLE_EQ(v[3], 0.75);
}

TEST(OstrivoLayoutStore, AddChartRefusals)
{
    StoreRoot root;
    TLayoutStore store(root.library());
    ChartText t;
    t.guiName = "Twice";
    ASSERT_EQ(store.AddChart(t.chart(), 1, false), 0);
    EXPECT_EQ(store.AddChart(t.chart(), 1, false), 1);
    t.guiName = "twice"; // names are compared without regard to case
    EXPECT_EQ(store.AddChart(t.chart(), 1, false), 1);
    t.guiName = "Empty";
    t.samples = 0;
    EXPECT_EQ(store.AddChart(t.chart(), 1, false), 1);
    const char noDevice[] = "CGATS.17\nKEYWORD \"GUI_NAME\"\nGUI_NAME \"NoDevice\"\nNUMBER_OF_FIELDS 2\n"
                            "BEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\n"
                            "BEGIN_DATA\n1 50\nEND_DATA\n";
    EXPECT_EQ(store.AddChart(TCgats(noDevice, sizeof noDevice - 1), 1, false), 1);
    EXPECT_EQ(store.GetLayouts().size(), 2u); // "Twice" and the calibration layout
}

TEST(OstrivoLayoutStore, TargetTypesWrittenAndParsed)
{
    struct Case {
        std::set<LayoutType> types;
        const char* text;
    } cases[] = {{{}, "overprints1"},
                 {{Ostrivo::Check, Ostrivo::Gradation}, "check,gradation"},
                 {{Ostrivo::Reference}, "reference"}};
    StoreRoot root;
    TLayoutStore store(root.library());
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "T" + std::to_string(n++);
        ASSERT_EQ(store.AddFromCgats(name.c_str(), ChartText().chart(), "Barbieri Swing", c.types, false), 0);
        auto layout = store.Find(name.c_str());
        ASSERT_TRUE(layout && layout->GetCgats());
        EXPECT_STREQ(layout->GetCgats()->GetTargetType(), c.text);
        EXPECT_EQ(layout->GetTypes(), c.types.empty() ? std::set<LayoutType>{Ostrivo::Overprints1} : c.types);
        EXPECT_STREQ(layout->GetSpectrophotometer(), "Barbieri Swing");
        EXPECT_EQ(layout->IsExternal(), 1);
    }
    using Ostrivo::ParseTargetTypes;
    EXPECT_EQ(ParseTargetTypes(nullptr), std::set<LayoutType>{Ostrivo::Overprints1});
    EXPECT_EQ(ParseTargetTypes(""), std::set<LayoutType>{Ostrivo::LayoutTypeNone});
    EXPECT_EQ(ParseTargetTypes("CHECK,nonsense"), (std::set<LayoutType>{Ostrivo::Check, Ostrivo::LayoutTypeNone}));
    EXPECT_EQ(ParseTargetTypes("check, gradation"), (std::set<LayoutType>{Ostrivo::Check, Ostrivo::LayoutTypeNone}));
}

TEST(OstrivoLayoutStore, ReferenceLabFromChart)
{
    StoreRoot root;
    TLayoutStore store(root.library());
    ChartText t;
    t.guiName = "WithLab";
    t.lab = true;
    ASSERT_EQ(store.AddChart(t.chart(), 1, false), 0);
    EXPECT_TRUE(store.ContainsReferenceLab("withlab"));
    double lab[3];
    ASSERT_EQ(store.Find("WithLab")->GetReferenceLab(1, lab), 0);
    EXPECT_DOUBLE_EQ(lab[0], 89.0);
    EXPECT_DOUBLE_EQ(lab[1], 1.5);
    EXPECT_FALSE(store.ContainsReferenceLab("Cal"));
}

TEST(OstrivoLayoutStore, PersistedLayoutsOutliveTheStoreExternalOnesDoNot)
{
    StoreRoot root;
    {
        TLayoutStore store(root.library());
        ASSERT_EQ(store.AddFromCgats("Kept", ChartText().chart(), "Gretag EyeOne", {}, true), 0);
        ASSERT_EQ(store.AddFromCgats("Gone", ChartText().chart(), "Gretag EyeOne", {}, false), 0);
        EXPECT_EQ(store.Find("Kept")->IsExternal(), 0);
        EXPECT_TRUE(fs::exists(root.writableLayoutFolder() + "/Kept.it8"));
        EXPECT_FALSE(fs::exists(root.writableLayoutFolder() + "/Gone.it8"));
    }
    TLayoutStore again(root.library());
    ASSERT_TRUE(again.Find("kept"));
    EXPECT_FALSE(again.Find("Kept")->IsReadOnly());
    EXPECT_STREQ(again.Find("Kept")->GetSpectrophotometer(), "Gretag EyeOne");
    EXPECT_FALSE(again.Find("Gone"));
}

TEST(OstrivoLayoutStore, NamesReachTheDiskOnlyEncoded)
{
    const char* names[] = {"../x", "a/b", "C:\\y", "100% #1 \"q\""};
    StoreRoot root;
    {
        TLayoutStore store(root.library());
        for (const char* name : names)
            ASSERT_EQ(store.AddFromCgats(name, ChartText().chart(), "Gretag EyeOne", {}, true), 0) << name;
    }
    // Every file lies directly in the writable layout folder, nothing beside or below it.
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root.writableLayoutFolder()).parent_path())) {
        if (entry.is_regular_file()) {
            ++files;
            EXPECT_EQ(entry.path().parent_path(), fs::path(root.writableLayoutFolder())) << entry.path();
        }
    }
    EXPECT_EQ(files, 4);
    TLayoutStore again(root.library());
    for (const char* name : names) {
        ASSERT_TRUE(again.Find(name)) << name;
        EXPECT_EQ(again.Find(name)->GetName(), name);
        EXPECT_EQ(again.GetGUIName(name), name);
    }
}

TEST(OstrivoLayoutStore, RemoveCopyRename)
{
    StoreRoot root;
    ChartText ro;
    ro.guiName = "ReadOnly";
    root.writeLayout("r", "ro.it8", ro.text());
    TLayoutStore store(root.library());
    ASSERT_EQ(store.AddFromCgats("Mem", ChartText().chart(), "Gretag EyeOne", {}, false), 0);
    ASSERT_EQ(store.AddFromCgats("Disk", ChartText().chart(), "Gretag EyeOne", {}, true), 0);
    const std::string folder = root.writableLayoutFolder() + "/";

    // Copy of an external layout stays external and writes nothing.
    EXPECT_EQ(store.Copy("Mem", "MemCopy"), 0);
    EXPECT_EQ(store.Find("MemCopy")->IsExternal(), 1);
    EXPECT_FALSE(fs::exists(folder + "MemCopy.it8"));
    EXPECT_EQ(store.Copy("Disk", "DiskCopy"), 0);
    EXPECT_TRUE(fs::exists(folder + "DiskCopy.it8"));
    struct Refusal {
        const char* what;
        int result;
    } refusals[] = {
        {"copy onto existing", store.Copy("Mem", "disk")},
        {"copy of read-only", store.Copy("ReadOnly", "Other")},
        {"copy of missing", store.Copy("Missing", "Other")},
        {"copy to empty", store.Copy("Mem", "")},
        {"copy to null", store.Copy("Mem", nullptr)},
        {"rename read-only", store.Rename("ReadOnly", "Other")},
        {"rename onto other", store.Rename("Mem", "Disk")},
        {"rename missing", store.Rename("Missing", "Other")},
        {"rename to empty", store.Rename("Mem", "")},
        {"remove read-only", store.Remove("ReadOnly")},
        {"remove missing", store.Remove("Missing")},
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(r.result, 1) << r.what;
    EXPECT_TRUE(store.Find("Mem") && store.Find("Disk") && store.Find("ReadOnly"));

    // Rename keeps the place and moves the file.
    const auto before = store.GetLayouts();
    EXPECT_EQ(store.Rename("Disk", "Moved"), 0);
    EXPECT_EQ(store.GetLayouts(), before);
    EXPECT_EQ(store.Find("Moved")->GetName(), "Moved");
    EXPECT_FALSE(store.Find("Disk"));
    EXPECT_FALSE(fs::exists(folder + "Disk.it8"));
    EXPECT_TRUE(fs::exists(folder + "Moved.it8"));

    // An external layout is removed although it has no file; a stored one loses its file.
    EXPECT_EQ(store.Remove("mem"), 0);
    EXPECT_FALSE(store.Find("Mem"));
    EXPECT_EQ(store.Remove("Moved"), 0);
    EXPECT_FALSE(fs::exists(folder + "Moved.it8"));
}

TEST(OstrivoLayoutStore, PlainAnswersForUnknownNames)
{
    StoreRoot root;
    TLayoutStore store(root.library());
    EXPECT_EQ(store.GetGUIName("nobody"), "nobody");
    EXPECT_EQ(store.GetXJName("No GUI"), "No GUI");
    EXPECT_EQ(store.GetXJName("CAL"), "Cal");
    EXPECT_EQ(store.IsAutomatic("nobody"), 0);
    EXPECT_EQ(store.GetNrSpa("nobody"), -1);
    int w = 7, h = 7;
    EXPECT_EQ(store.GetDimensions("nobody", &w, &h), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_FALSE(store.IsOfType("nobody", Ostrivo::Overprints1));
    std::string folder = "stale";
    EXPECT_TRUE(store.GetPdfFileNames("nobody", &folder).empty());
    EXPECT_EQ(folder, "");
    store.SetPdfFileNames("Cal", "/pdf", {"a.pdf", "b.pdf"});
    EXPECT_EQ(store.GetPdfFileNames("cal", &folder), (std::vector<std::string>{"a.pdf", "b.pdf"}));
    EXPECT_EQ(folder, "/pdf");
}

TEST(OstrivoLayoutStoreLocale, VersionWrittenInCLocale)
{
    StoreRoot root;
    TLayoutStore store(root.library());
    ASSERT_EQ(store.AddFromCgats("Versioned", ChartText().chart(), "Gretag EyeOne", {}, true), 0);
    const TCgats saved((root.writableLayoutFolder() + "/Versioned.it8").c_str());
    ASSERT_EQ(saved.GetError(), 0);
    EXPECT_STREQ(saved.GetVersion(), "1.000000");
    EXPECT_EQ(Ostrivo::LayoutFileVersion("1,9"), 1);
    EXPECT_EQ(Ostrivo::LayoutFileVersion("1.9"), 1);
    EXPECT_EQ(Ostrivo::LayoutFileVersion("2.5"), 2);
    EXPECT_EQ(Ostrivo::LayoutFileVersion("1e300"), 2147483647);
    EXPECT_EQ(Ostrivo::LayoutFileVersion(nullptr), 1);
}

} // namespace

namespace {

TEST(OstrivoLayoutStore, DemoInstallationTableLayout)
{
    const TCMSLibraryPtr library = TCMS_Init((TestSupport::dataDir() / "cms").string(), "", nullptr, false, false);
    ASSERT_TRUE(library);
    TLayoutStore store(library);
    EXPECT_EQ(store.GetLoadError(), 0);
    auto layout = store.Find("fogra39l table");
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->IsReadOnly());
    EXPECT_EQ(layout->GetNrSamples(), 1617);
    EXPECT_EQ(layout->GetNrInks(), 4);
    EXPECT_EQ(layout->GetColorModel(), 13);
    EXPECT_STREQ(layout->GetSpectrophotometer(), "Gretag EyeOne IO");
    EXPECT_TRUE(layout->IsOfType(Ostrivo::InkProfiling));
    ASSERT_TRUE(layout->GetLayoutInfo());
    EXPECT_EQ(layout->GetLayoutInfo()->rows, 21);
    EXPECT_EQ(layout->GetLayoutInfo()->columns, 28);
    EXPECT_EQ(layout->GetLayoutInfo()->pages, 3);
    // The last FOGRA39L sample: C 100, M 100, Y 0, K 10 with Lab 22.64 20.48 -42.96.
    double v[4], lab[3];
    ASSERT_EQ(layout->GetPatchValues(1616, v), 0);
    EXPECT_DOUBLE_EQ(v[0], 0.0);
    EXPECT_DOUBLE_EQ(v[2], 1.0);
    EXPECT_DOUBLE_EQ(v[3], 0.9);
    ASSERT_EQ(layout->GetReferenceLab(1616, lab), 0);
    EXPECT_DOUBLE_EQ(lab[0], 22.64);
    EXPECT_DOUBLE_EQ(lab[2], -42.96);
}

} // namespace
