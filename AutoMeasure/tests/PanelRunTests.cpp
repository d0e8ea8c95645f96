// The private temporary folder of the measuring frames: one per process, handed between the
// copies of the panel library through the environment and taken over only when it is safe.
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QByteArray>

#include <TestSupport/TempDir.h>

#include "PanelRun.h"

namespace {

namespace fs = std::filesystem;

struct HandedCase {
    const char* what;
    // The handed entry: "dir0700", "dir0755", "link" (to a 0700 folder) or "other-pid".
    std::string kind;
    bool takenOver;
};

class PanelPrivateFolder : public ::testing::TestWithParam<HandedCase> {};

// Each case runs in a fresh process: the folder is made once per process.
TEST_P(PanelPrivateFolder, HandedFolderIsTakenOverOnlyWhenSafe)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const HandedCase& c = GetParam();
    TestSupport::TempDir base;
    const fs::path target = base.path() / "target";
    fs::create_directory(target);
    chmod(target.c_str(), c.kind == "dir0755" ? 0755 : 0700);
    fs::path handed = target;
    if (c.kind == "link") {
        handed = base.path() / "link";
        fs::create_directory_symlink(target, handed);
    }
    const long pid = c.kind == "other-pid" ? 1 : -2; // -2: the child's own id
    const auto run = [&] {
        const std::string tag = std::to_string(pid == -2 ? static_cast<long>(getpid()) : pid) + ":";
        qputenv("HALVORN_MEASURE_PRIVATE_TMPDIR", QByteArray::fromStdString(tag + handed.string()));
        int error = 0;
        const std::string& folder = Measure::Panel::privateTemporaryFolder(error);
        const bool taken = folder == handed.string();
        const bool fresh = !taken && !folder.empty() && folder != target.string();
        if (!taken && fresh)
            fs::remove(folder);
        // A new folder is handed on under this process's id.
        const bool handedOn = qgetenv("HALVORN_MEASURE_PRIVATE_TMPDIR").toStdString() ==
                              std::to_string(getpid()) + ":" + folder;
        std::_Exit(taken == c.takenOver && (taken || (fresh && handedOn)) ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelPrivateFolder,
                         ::testing::Values(HandedCase{"own folder of this process", "dir0700", true},
                                           HandedCase{"open to others", "dir0755", false},
                                           HandedCase{"a symbolic link", "link", false},
                                           HandedCase{"another process's", "other-pid", false}));

TEST(PanelMeasurementFile, NameFromTheLayoutsBaseNameAndTheCount)
{
    EXPECT_EQ(Measure::Panel::autoMeasurementFile("/t/ubrisset-x", "/l/FOGRA 39%1.it8", 12),
              "/t/ubrisset-x/FOGRA 39%1__AutoMeas_12.it8");
    EXPECT_EQ(Measure::Panel::autoMeasurementFile("/t", "From Setup", 0), "/t/From Setup__AutoMeas_0.it8");
}

} // namespace
