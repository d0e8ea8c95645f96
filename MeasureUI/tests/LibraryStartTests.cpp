// The library start: failed start, nested starts on the same and on another root, and the kept
// library object. Each case runs in a child process of its own, as the start is process-wide.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <Colvarin/Library.h>
#include <Ivrolek/Library.h>
#include <Ostrivo/LayoutFunctions.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

namespace {

const std::string kDemoRoot = (TestSupport::dataDir() / "cms").string() + "/";

TCMSLibraryPtr startColourLibrary(const std::string& root, const TestSupport::TempDir& writable)
{
    return TCMS_Init(root, writable.str(), nullptr, false, false);
}

// Runs the body in a child; a failed check reports its line and the child exits with 1.
void inOwnProcess(const std::function<std::string()>& body)
{
    TestSupport::ChildProcess child = TestSupport::ChildProcess::fork([&body](int fd) {
        const std::string failure = body();
        if (!failure.empty())
            TestSupport::ChildProcess::report(fd, failure);
        return failure.empty() ? 0 : 1;
    });
    const std::string output = child.readAll();
    const TestSupport::ChildExit exit = child.wait();
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0) << output;
}

#define CHILD_CHECK(condition)                                                                               \
    if (!(condition))                                                                                        \
    return std::string("failed: ") + #condition

TEST(IvrolekLibraryStart, FailedStartKeepsNothing)
{
    inOwnProcess([] {
        // A root without the calibration layouts: the instrument library does not start.
        const TestSupport::TempDir root, writable;
        const TCMSLibraryPtr library = startColourLibrary(root.str(), writable);
        CHILD_CHECK(library);
        CHILD_CHECK(Measure::initialize(library) == -1);
        CHILD_CHECK(!Measure::GetCMSLib());
        CHILD_CHECK(Measure::finalize() == -1);
        return std::string();
    });
}

TEST(IvrolekLibraryStart, SameRootNestsWithoutStartingAgain)
{
    inOwnProcess([] {
        const TestSupport::TempDir writable;
        const TCMSLibraryPtr first = startColourLibrary(kDemoRoot, writable);
        const TCMSLibraryPtr second = startColourLibrary(kDemoRoot, writable);
        CHILD_CHECK(first && second && first != second);
        CHILD_CHECK(Measure::initialize(first) == 0);
        CHILD_CHECK(Measure::initialize(second) == 0);
        CHILD_CHECK(Measure::GetCMSLib() == first);
        CHILD_CHECK(Measure::finalize() == 0);
        CHILD_CHECK(TCMS_LayoutExists("FOGRA39L table") == 1);
        CHILD_CHECK(Measure::finalize() == 0);
        // Had the nested start started the instrument library again, it would still run.
        CHILD_CHECK(TCMS_LayoutExists("FOGRA39L table") == 0);
        CHILD_CHECK(!Measure::GetCMSLib());
        return std::string();
    });
}

TEST(IvrolekLibraryStart, OtherRootIsRefused)
{
    inOwnProcess([] {
        const TestSupport::TempDir writable, otherRoot;
        std::filesystem::copy(kDemoRoot, otherRoot.path(), std::filesystem::copy_options::recursive);
        const TCMSLibraryPtr first = startColourLibrary(kDemoRoot, writable);
        const TCMSLibraryPtr other = startColourLibrary(otherRoot.str(), writable);
        CHILD_CHECK(first && other);
        CHILD_CHECK(Measure::initialize(first) == 0);
        CHILD_CHECK(Measure::initialize(other) == -1);
        CHILD_CHECK(Measure::GetCMSLib() == first);
        CHILD_CHECK(Measure::finalize() == 0);
        CHILD_CHECK(!Measure::GetCMSLib());
        return std::string();
    });
}

TEST(IvrolekLibraryStart, KeepsTheGivenLibraryObject)
{
    inOwnProcess([] {
        const TestSupport::TempDir writable;
        const TCMSLibraryPtr library = startColourLibrary(kDemoRoot, writable);
        CHILD_CHECK(!Measure::GetCMSLib());
        CHILD_CHECK(Measure::initialize(library) == 0);
        CHILD_CHECK(Measure::GetCMSLib().get() == library.get());
        CHILD_CHECK(Measure::finalize() == 0);
        return std::string();
    });
}

} // namespace
