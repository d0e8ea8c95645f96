// Device histories in both storage forms: adding items, reading, in-place saves that keep
// what this release does not know, exports that change nothing, and failed saves that leave
// the old file as it was.
#include <gtest/gtest.h>

#include "Archives.h"
#include "DeviceHistory.h"

#include <TestSupport/ChildProcess.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <csignal>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Kastrel;
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::size_t FileCount(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class KastrelDeviceHistory : public testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_EQ(InitializeXmlLibrary(), 0); }
    int Mode() const { return GetParam(); }
    int OtherMode() const { return 1 - GetParam(); }
    fs::path File(const char* name) const { return m_dir / name; }

    // A device file holding a known item, an item of a later version, one without "type"
    // and an unknown top-level field.
    void WriteFileWithUnknowns(const fs::path& path) const
    {
        TWriter* writer = OpenWriter(path.string().c_str(), Mode());
        ASSERT_NE(writer, nullptr);
        writer->OpenBracket("@ENDHISTORYFIELD");
        writer->WriteString("future", "kept", false);
        THistoryItemCreate created(-1, "press 1", "p", nullptr, nullptr, nullptr, "made");
        writer->WriteInt("type", 6);
        writer->WriteInt("version", 1);
        writer->BeginGroup("historyitem");
        created.SaveTo(*writer);
        writer->EndGroup();
        writer->WriteInt("type", 7);
        writer->WriteInt("version", 4);
        writer->BeginGroup("historyitem");
        writer->OpenBracket("@ENDFUTUREITEMFIELD");
        writer->WriteString("what", "later", false);
        writer->CloseBracket();
        writer->EndGroup();
        writer->BeginGroup("historyitem");
        writer->OpenBracket("@ENDFUTUREITEMFIELD");
        writer->WriteString("what", "untyped", false);
        writer->CloseBracket();
        writer->EndGroup();
        writer->CloseBracket();
        ASSERT_EQ(DeleteWriter(writer), 0);
    }

    TestSupport::TempDir m_dir;
};

TEST_P(KastrelDeviceHistory, AddSaveAndReadBack)
{
    TDeviceHistory history(3, -1, Mode());
    const TRefineStatistics stats(2, 1, 2, 0.5, 1, 0.5, "dE2000");
    EXPECT_EQ(history.AddItem("Created", "dev", "prof", "ref", nullptr, nullptr, "new"), 0);
    EXPECT_EQ(history.AddItem("Checked", "dev", nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(history.AddItemRefine("Nonsense", "dev", nullptr, nullptr, nullptr, nullptr, &stats, nullptr, nullptr), 1);
    EXPECT_EQ(history.AddItemRefine("Recalibrated", "dev", nullptr, nullptr, nullptr, nullptr, &stats, nullptr, nullptr), 0);
    EXPECT_EQ(history.AddItem("Set up", std::string(256, 'd').c_str(), nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(history.RestoreItem(0), 0);
    EXPECT_EQ(history.RestoreItem(9), 1);
    ASSERT_EQ(history.GetNrItems(), 4);
    const char* name = nullptr;
    ASSERT_EQ(history.ItemGetActionName(1, &name), 0);
    EXPECT_STREQ(name, "Changed Settings");
    EXPECT_EQ(history.ItemGetActionName(4, &name), 1);

    EXPECT_EQ(history.WriteToFile("", Mode()), 1);
    ASSERT_EQ(history.WriteToFile(File("003.device").string().c_str(), Mode()), 0);
    EXPECT_TRUE(history.Loaded());
    EXPECT_FALSE(history.Changed());

    TDeviceHistory read(3, -1, File("003.device").string().c_str(), Mode());
    ASSERT_FALSE(read.Error(0));
    ASSERT_EQ(read.GetNrItems(), 4);
    for (int i = 0; i < 4; ++i) {
        const char* a = nullptr;
        const char* b = nullptr;
        history.ItemGetActionName(i, &a);
        read.ItemGetActionName(i, &b);
        EXPECT_STREQ(a, b) << i;
    }
    const char* comments = nullptr;
    read.ItemGetComments(0, &comments);
    EXPECT_STREQ(comments, "new");
    const TRefineStatistics* readStats = nullptr;
    ASSERT_EQ(read.ItemGetRefineStatistics(2, &readStats), 0);
    ASSERT_NE(readStats, nullptr);
    EXPECT_TRUE(readStats->Compare(stats));

    // A copy keeps every item with its comments.
    TDeviceHistory copy(4, &read);
    ASSERT_FALSE(copy.Error(0));
    EXPECT_TRUE(copy.Changed());
    copy.ItemGetComments(0, &comments);
    EXPECT_STREQ(comments, "new");
}

TEST_P(KastrelDeviceHistory, UnknownItemsAndFieldsSurviveInPlaceSaveButNotExport)
{
    const fs::path path = File("001.device");
    WriteFileWithUnknowns(path);
    TDeviceHistory history(1, -1, path.string().c_str(), Mode());
    ASSERT_FALSE(history.Error(0));
    ASSERT_EQ(history.GetNrItems(), 1);
    const std::string before = ReadBytes(path);

    // Export: refused, nothing written, nothing changed.
    const fs::path exported = File("001.other");
    testing::internal::CaptureStdout();
    EXPECT_EQ(history.WriteToFile(exported.string().c_str(), OtherMode()), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(fs::exists(exported));
    EXPECT_EQ(ReadBytes(path), before);

    ASSERT_EQ(history.AddItem("Set up", "press 1", nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(history.WriteToFile(path.string().c_str(), Mode()), 0);
    EXPECT_EQ(FileCount(m_dir.path()), 1u);
    const std::string after = ReadBytes(path);
    EXPECT_NE(after.find("kept"), std::string::npos);
    EXPECT_NE(after.find("later"), std::string::npos);
    EXPECT_NE(after.find("untyped"), std::string::npos);
    TDeviceHistory again(1, -1, path.string().c_str(), Mode());
    ASSERT_EQ(again.GetNrItems(), 2);
    const char* name = nullptr;
    again.ItemGetActionName(1, &name);
    EXPECT_STREQ(name, "Set up");
}

TEST_P(KastrelDeviceHistory, ExportAndBackChangeNothing)
{
    const fs::path path = File("002.device");
    TDeviceHistory history(2, -1, Mode());
    history.AddItem("Created", "dev", "prof", nullptr, nullptr, nullptr, "c1");
    history.AddItem("Set Ink Limits", "dev", nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(history.WriteToFile(path.string().c_str(), Mode()), 0);
    history.ItemSetComments(1, "changed");
    const std::string own = ReadBytes(path);

    const fs::path exported = File("002.exported");
    ASSERT_EQ(history.WriteToFile(exported.string().c_str(), OtherMode()), 0);
    EXPECT_TRUE(history.Changed());
    EXPECT_STREQ(history.FileName(), path.string().c_str());
    EXPECT_EQ(ReadBytes(path), own);

    TDeviceHistory other(2, -1, exported.string().c_str(), OtherMode());
    ASSERT_FALSE(other.Error(0));
    const fs::path back = File("002.back");
    ASSERT_EQ(other.WriteToFile(back.string().c_str(), Mode()), 0);
    TDeviceHistory returned(2, -1, back.string().c_str(), Mode());
    ASSERT_EQ(returned.GetNrItems(), 2);
    const char* comments = nullptr;
    returned.ItemGetComments(1, &comments);
    EXPECT_STREQ(comments, "changed");
    const char* profile = nullptr;
    returned.ItemGetDeviceInfo(0, nullptr, &profile, nullptr);
    EXPECT_STREQ(profile, "prof");
    EXPECT_TRUE(fs::exists(exported));
}

TEST_P(KastrelDeviceHistory, ClearThenSaveWritesNoItem)
{
    const fs::path path = File("005.device");
    WriteFileWithUnknowns(path);
    TDeviceHistory history(5, -1, path.string().c_str(), Mode());
    history.Clear();
    ASSERT_EQ(history.WriteToFile(path.string().c_str(), Mode()), 0);
    TDeviceHistory read(5, -1, path.string().c_str(), Mode());
    EXPECT_FALSE(read.Error(0));
    EXPECT_EQ(read.GetNrItems(), 0);
    EXPECT_EQ(ReadBytes(path).find("later"), std::string::npos);
}

TEST_P(KastrelDeviceHistory, CutShortSaveKeepsTheOldFile)
{
    const fs::path path = File("006.device");
    TDeviceHistory history(6, -1, Mode());
    history.AddItem("Created", "dev", nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(history.WriteToFile(path.string().c_str(), Mode()), 0);
    const std::string before = ReadBytes(path);
    // In a child whose files may not grow beyond the old file, a longer save must fail.
    TestSupport::ChildProcess child = TestSupport::ChildProcess::fork([&](int) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t size = static_cast<rlim_t>(before.size());
        rlimit limit{size, size};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        history.AddItem("Set up", "dev", nullptr, nullptr, nullptr, nullptr, std::string(5000, 'c').c_str());
        return history.WriteToFile(path.string().c_str(), Mode()) == 1 ? 0 : 1;
    });
    const auto result = child.wait();
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.code, 0) << "the failed save was not reported";
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(FileCount(m_dir.path()), 1u) << "a temporary or backup file was left";
}

TEST_P(KastrelDeviceHistory, MergeFailingMidwayKeepsTheOldFile)
{
    const fs::path path = File("007.device");
    WriteFileWithUnknowns(path);
    TDeviceHistory history(7, -1, path.string().c_str(), Mode());
    ASSERT_FALSE(history.Error(0));
    // The old file is replaced by one the merge cannot read to its end.
    std::string bytes = ReadBytes(path);
    bytes.resize(bytes.size() * 2 / 3);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    history.AddItem("Set up", "dev", nullptr, nullptr, nullptr, nullptr, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(history.WriteToFile(path.string().c_str(), Mode()), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(FileCount(m_dir.path()), 1u);
    EXPECT_TRUE(history.Changed());
}

TEST_P(KastrelDeviceHistory, BadFilesAreErrors)
{
    EXPECT_TRUE(TDeviceHistory(1, -1, "", Mode()).Error(0));
    EXPECT_TRUE(TDeviceHistory(1, -1, File("missing").string().c_str(), Mode()).Error(0));
    std::ofstream(File("junk")) << "[ type 3 historyitem [ @END";
    EXPECT_TRUE(TDeviceHistory(1, -1, File("junk").string().c_str(), Mode()).Error(0));
    // Whatever stands at the history's name in place of a regular file (a named pipe, a link to a
    // device, a folder, ...) is an error at once, and is not opened.
    fs::create_directory(File("shared"));
    for (const TestSupport::NotARegularFile& c : TestSupport::sharedFolderHazards()) {
        if (TestSupport::skippedHere(c) || std::string(c.name) == "outside")
            continue;
        const std::string path = (File("shared") / c.name).string();
        ASSERT_TRUE(c.make(path)) << path;
        const TestSupport::OpenWatch watch(path);
        bool error = false;
        EXPECT_LE(TestSupport::timedCall(path, [&] { error = TDeviceHistory(1, -1, path.c_str(), Mode()).Error(0); }),
                  TestSupport::kPromptAnswer)
            << path << ": the history reader waits";
        EXPECT_TRUE(error) << path;
        EXPECT_FALSE(watch.opened()) << path << ": the history reader opened it";
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, KastrelDeviceHistory, testing::Values(TDM::kIOText, TDM::kIOXML));

} // namespace
