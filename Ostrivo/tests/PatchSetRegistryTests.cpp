// The patch-set registry over a temporary installation.
#include <gtest/gtest.h>

#include <Colvarin/Library.h>
#include <Ostrivo/TPatchSetRegistry.h>
#include <TestSupport/Files.h>

#include "StoreFixture.h"

using namespace OstrivoTest;
using Names = std::vector<std::string>;

namespace {

std::string patchSet(const std::string& gui, int inkSet, int samples)
{
    ChartText t;
    t.guiName = gui;
    t.samples = samples;
    std::string text = t.text();
    // The ink set keyword follows the file identifier.
    text.insert(text.find('\n') + 1, "KEYWORD \"INK_SET\"\nINK_SET " + std::to_string(inkSet) + "\n");
    return text;
}

TEST(OstrivoPatchSetRegistry, NamesInkSetsAndCase)
{
    StoreRoot root;
    root.writeLayout("r", "patchset/a.it8", patchSet("Zebra", 0, 1));
    root.writeLayout("r", "patchset/b.it8", patchSet("alpha", 0, 2));
    root.writeLayout("r", "patchset/c.it8", patchSet("ALPHA", 0, 3)); // same name, found later: dropped
    root.writeLayout("r", "patchset/d.it8", patchSet("Other", 5, 1));
    root.writeLayout("r", "patchset/e.it8", "garbage");
    root.writeLayout("r", "patchset/f.txt", patchSet("NotIt8", 0, 1));
    Ostrivo::TPatchSetRegistry registry(root.library());
    EXPECT_EQ(registry.Size(), 3u);
    EXPECT_EQ(registry.List(0), (Names{"alpha", "Zebra"}));
    EXPECT_EQ(registry.List(5), (Names{"Other"}));
    EXPECT_TRUE(registry.List(7).empty());
    ASSERT_TRUE(registry.Find("Alpha"));
    EXPECT_EQ(registry.Find("Alpha")->GetNrSamples(0), 2);
    EXPECT_EQ(registry.Find("zebra")->GetInkSetNumber(), 0);
    EXPECT_EQ(registry.Find("NotIt8"), nullptr);
    EXPECT_EQ(registry.Find(nullptr), nullptr);
}

TEST(OstrivoPatchSetRegistry, MissingFolderGivesAnEmptyRegistry)
{
    StoreRoot root;
    Ostrivo::TPatchSetRegistry registry(root.library());
    EXPECT_EQ(registry.Size(), 0u);
    EXPECT_TRUE(registry.List(0).empty());
}

} // namespace

namespace {

TEST(OstrivoPatchSetRegistry, DemoInstallation)
{
    Ostrivo::TPatchSetRegistry registry(
        TCMS_Init((TestSupport::dataDir() / "cms").string(), "", nullptr, false, false));
    EXPECT_EQ(registry.List(0), (Names{"CMYK primaries"}));
    ASSERT_TRUE(registry.Find("cmyk PRIMARIES"));
    EXPECT_EQ(registry.Find("CMYK primaries")->GetNrSamples(0), 8);
}

} // namespace
