// Texts by key and domain and resource files from the resource folder.
#include <Babblor/Texts.h>

#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>

// Run on its own, the program still finds the demo installation's texts and style sheet.
namespace {
const bool kResourceFolderKnown = [] { return setenv("BABBLOR_RESOURCES", HALVORN_SOURCE_DIR "/data/babblor", 0) == 0; }();
}  // namespace

namespace {

class BabblorTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = Babblor::GetResourceFolder();
        Babblor::SetResourceFolder(dir.path().string());
    }
    void TearDown() override { Babblor::SetResourceFolder(previous); }
    TestSupport::TempDir dir;
    std::string previous;
};

}  // namespace

TEST_F(BabblorTexts, KeysOfTheDomainFileAndLanguageFile)
{
    TestSupport::writeFile(dir / "Demo.json", R"({"OK": "Okay", "SIZE": "Gr\u00f6\u00dfe", "N": 3})");
    TestSupport::writeFile(dir / "Demo.de.json", R"({"OK": "Gut"})");
    EXPECT_EQ(Babblor::GetString("OK", "Demo", ""), "Okay");
    EXPECT_EQ(Babblor::GetString("SIZE", "Demo", ""), "Gr\xC3\xB6\xC3\x9F" "e");
    EXPECT_EQ(Babblor::GetString("OK", "Demo", "de"), "Gut");
    EXPECT_EQ(Babblor::GetString("SIZE", "Demo", "de"), "Gr\xC3\xB6\xC3\x9F" "e");
    EXPECT_EQ(Babblor::GetString("N", "Demo", ""), "N");  // not a text
    EXPECT_EQ(Babblor::GetString("MISSING", "Demo", ""), "MISSING");
    EXPECT_EQ(Babblor::GetString("OK", "NoSuchDomain", ""), "OK");
}

TEST_F(BabblorTexts, MalformedTextFileHoldsNoTexts)
{
    TestSupport::writeFile(dir / "Broken.json", "{\"OK\": ");
    EXPECT_EQ(Babblor::GetString("OK", "Broken", ""), "OK");
    TestSupport::writeFile(dir / "List.json", "[1, 2]");
    EXPECT_EQ(Babblor::GetString("OK", "List", ""), "OK");
}

TEST_F(BabblorTexts, FileContentsFromFolderAndSubfolder)
{
    TestSupport::writeFile(dir / "a.qss", "QWidget {}\n");
    std::filesystem::create_directories(dir / "sub");
    TestSupport::writeFile(dir / "sub" / "b.txt", std::string("x\0y", 3));
    EXPECT_EQ(Babblor::GetFileContents("a.qss", ""), "QWidget {}\n");
    EXPECT_EQ(Babblor::GetFileContents("b.txt", "sub"), std::string("x\0y", 3));
    EXPECT_EQ(Babblor::GetFileContents("missing.qss", ""), "");
    EXPECT_EQ(Babblor::GetFileContents("sub", ""), "");  // a folder is no file
    EXPECT_EQ(Babblor::GetFileContents("", ""), "");
    // Names that would leave the folder are refused, also when the file they name exists.
    EXPECT_EQ(Babblor::GetFileContents("b.txt", "sub/../sub"), "");
    EXPECT_EQ(Babblor::GetFileContents("../" + dir.path().filename().string() + "/a.qss", ""), "");
    EXPECT_EQ(Babblor::GetFileContents(dir.str() + "a.qss", ""), "");
    EXPECT_EQ(Babblor::GetFileContents("a.qss", dir.str()), "");
    EXPECT_EQ(Babblor::GetFileContents("sub/b.txt", ""), std::string("x\0y", 3));
    // A named pipe, a device link: empty at once.
    ASSERT_TRUE(TestSupport::makeNamedPipe(dir / "pipe.qss"));
    std::filesystem::create_symlink("/dev/zero", dir / "zero.qss");
    for (const char* name : {"pipe.qss", "zero.qss"}) {
        std::string text = "unset";
        EXPECT_TRUE(TestSupport::returnsWithin(dir / "pipe.qss", [&] { text = Babblor::GetFileContents(name, ""); }))
            << name << ": the reader waits";
        EXPECT_EQ(text, "") << name;
    }
    std::string texts;
    TestSupport::makeNamedPipe(dir / "Piped.json");
    EXPECT_TRUE(TestSupport::returnsWithin(dir / "Piped.json", [&] { texts = Babblor::GetString("OK", "Piped", ""); }))
        << "the text reader waits";
    EXPECT_EQ(texts, "OK");
}

TEST(BabblorResources, FolderFromEnvironmentHoldsTheWidgetTexts)
{
    EXPECT_FALSE(Babblor::GetResourceFolder().empty());
    EXPECT_NE(Babblor::GetFileContents("Tessary.qss", "").find("QLineEdit"), std::string::npos);
    EXPECT_EQ(Babblor::GetString("PREFERENCES_WIN", "Tessary", ""), "Preferences");
}
