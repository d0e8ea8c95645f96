// A writer's file appears only when it is finished: a failed write is reported and leaves the
// old file as it was, and so does a writer that is abandoned.
#include <gtest/gtest.h>

#include "Archives.h"
#include "SampleRecord.h"

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

using namespace Kastrel;

class KastrelFailedWrite : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_EQ(InitializeXmlLibrary(), 0); }
};

// The files of a folder other than the given one.
int otherFiles(const std::filesystem::path& folder, const std::string& keep)
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        n += entry.path().filename() != keep;
    return n;
}

TEST_P(KastrelFailedWrite, FailedWriteIsReportedAndTheOldFileStays)
{
    const int mode = GetParam();
    TestSupport::TempDir dir;
    const auto path = dir / "device.003";
    const std::string old(300, 'o');
    TestSupport::writeFile(path, old);
    // Files may not grow beyond 100 bytes in the child: writing the record fails.
    TestSupport::ChildProcess child = TestSupport::ChildProcess::fork([&](int) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, 100};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        KastrelTest::SampleRecord record = KastrelTest::sample();
        record.comment = std::string(1000, 'c');
        TWriter* writer = OpenWriter(path.string().c_str(), mode);
        if (!writer)
            return 4;
        record.Write(*writer);
        return DeleteWriter(writer) == -1 ? 0 : 1;
    });
    const auto result = child.wait();
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.code, 0) << "the failed write was not reported";
    EXPECT_EQ(TestSupport::readFile(path), old);
    EXPECT_EQ(otherFiles(dir.path(), "device.003"), 0) << "a temporary file was left";
}

TEST_P(KastrelFailedWrite, AbandonedWriterLeavesTheTarget)
{
    const int mode = GetParam();
    TestSupport::TempDir dir;
    const auto path = dir / "device.003";
    TestSupport::writeFile(path, "old");
    TWriter* writer = OpenWriter(path.string().c_str(), mode);
    ASSERT_NE(writer, nullptr);
    ASSERT_EQ(KastrelTest::sample().Write(*writer), 0);
    EXPECT_EQ(TestSupport::readFile(path), "old") << "nothing reaches the disk before the end";
    AbandonWriter(writer);
    EXPECT_EQ(TestSupport::readFile(path), "old");
    EXPECT_EQ(otherFiles(dir.path(), "device.003"), 0);

    // A finished writer replaces the file, and cannot be written any more.
    writer = OpenWriter(path.string().c_str(), mode);
    ASSERT_NE(writer, nullptr);
    ASSERT_EQ(KastrelTest::sample().Write(*writer), 0);
    EXPECT_EQ(writer->Finish(), 0);
    EXPECT_TRUE(writer->IsBad());
    EXPECT_EQ(writer->WriteInt("Late", 1), -1);
    EXPECT_EQ(writer->Finish(), -1);
    EXPECT_EQ(DeleteWriter(writer), -1) << "already finished";
    EXPECT_NE(TestSupport::readFile(path), "old");
}

INSTANTIATE_TEST_SUITE_P(BothForms, KastrelFailedWrite, ::testing::Values(int(TDM::kIOText), int(TDM::kIOXML)));

} // namespace
