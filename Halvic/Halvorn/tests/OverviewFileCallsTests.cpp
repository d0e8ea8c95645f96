// The overview's file-system calls do not grow with the records: the same program shows stores
// of 200 and of 2,000 records under strace, and the counts of the calls that look at files
// (stat, getdents64, openat, readlink and their kin) are compared.
#include <HalvornCore/HVN_Halvic.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_OverviewTable.h>

#include <Bellimont/ServerProxy.h>
#include <Pendra/FileSupport.h>
#include <Pendra/Packages.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <QImage>
#include <QPainter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace Halvic;

namespace {

const char* const kRootVariable = "HALVORN_OVERVIEW_FILE_CALLS_ROOT";
const char* const kTracedCalls = "stat,lstat,fstat,newfstatat,statx,access,faccessat,faccessat2,getdents64,open,"
                                 "openat,readlink,readlinkat";

// An installation under root: "bin/" as the program's folder, the demo resources as its
// "dat/Resources", and a store of count records in "mondavel/".
void layOut(const fs::path& root, int count)
{
    fs::create_directories(root / "bin");
    fs::create_directories(root / "dat");
    fs::create_directory_symlink(TestSupport::dataDir() / "resources", root / "dat/Resources");
    fs::create_directories(root / "mondavel/halvic");
    fs::copy_file(TestSupport::dataDir() / "mondavel/halvic/fields.json", root / "mondavel/halvic/fields.json");
    std::string document = "{\"records\": [";
    for (int i = 0; i < count; ++i)
        document += std::string(i ? "," : "") + "{\"PrintingConditionName\": \"Record " + std::to_string(i) +
                    "\", \"PrintingConditionCompletenessState\": \"" + std::to_string(i % 20) +
                    "\", \"InkSetName\": \"" + (i % 2 ? "CMYK" : "CMY") + "\"}";
    document += "]}";
    setenv("xj_data_mondavel", (root / "mondavel").string().append("/").c_str(), 1);
    HVN_ServerProxy("localhost").importPrintingConditions(document);
    unsetenv("xj_data_mondavel");
}

// The calls counted by strace -c while this program shows the overview of the store under root.
std::map<std::string, long> tracedCalls(const fs::path& root)
{
    const fs::path summary = root / "strace.txt";
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    // LeakSanitizer cannot run under ptrace: a sanitized child checks no leaks while traced.
    const std::string command = std::string("env ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ") +
                                kRootVariable + "='" + root.string() +
                                "' strace -f -qq -c -U calls,name -e trace=" + kTracedCalls + " -o '" +
                                summary.string() + "' '" + self.string() +
                                "' --gtest_filter=OverviewFileCallsChild.ShowsTheOverview >/dev/null 2>&1; echo $?";
    const std::string status = TestSupport::commandOutput(command);
    EXPECT_EQ(status, "0\n") << command;
    std::map<std::string, long> calls;
    std::istringstream lines(TestSupport::readFile(summary));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        long count = 0;
        std::string name;
        if (fields >> count >> name && name != "total")
            calls[name] = count;
    }
    return calls;
}

std::string listed(const std::map<std::string, long>& calls)
{
    std::string text;
    for (const auto& [name, count] : calls)
        text += name + " " + std::to_string(count) + "; ";
    return text;
}

}  // namespace

TEST(OverviewFileCalls, NoCallThatLooksAtFilesIsMadePerRecord)
{
    if (TestSupport::commandOutput("command -v strace").empty())
        GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
    const TestSupport::TempDir dir;
    layOut(dir / "small", 200);
    layOut(dir / "large", 2000);
    const std::map<std::string, long> small = tracedCalls(dir / "small");
    const std::map<std::string, long> large = tracedCalls(dir / "large");
    ASSERT_FALSE(large.empty());
    std::cout << "with 200 records: " << listed(small) << "with 2,000: " << listed(large) << "\n";
    // 1,800 more records; a call made once per record, even per tenth of them, shows well above
    // this bound, while what the program does once (fonts, plugins, the store) is alike in both.
    const long bound = 60;
    for (const auto& [name, count] : large) {
        const auto found = small.find(name);
        const long before = found == small.end() ? 0 : found->second;
        EXPECT_LE(count - before, bound) << name << " with 200 records: " << listed(small)
                                         << "with 2,000: " << listed(large);
    }
}

// Run by the test above under strace: the overview of the store named by the environment,
// shown, painted, reloaded as F5 does, and every row's badge and texts asked for as scrolling
// through the whole table would.
TEST(OverviewFileCallsChild, ShowsTheOverview)
{
    const char* root = std::getenv(kRootVariable);
    if (!root)
        GTEST_SKIP() << "run by OverviewFileCalls under strace";
    Pendra::FileSupport::SetAppPackageFolderOverride(fs::path(root) / "bin");
    registerApplicationPackage();
    setenv("xj_data_mondavel", (fs::path(root) / "mondavel").string().append("/").c_str(), 1);
    unsetenv("XJ_SERVER");
    {
        HVN_OverviewTable table(std::make_shared<HVN_Halvic>());
        table.resize(900, 600);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        QImage target(table.size(), QImage::Format_ARGB32_Premultiplied);
        for (int pass = 0; pass < 2; ++pass) {
            QPainter painter(&target);
            table.render(&painter);
            painter.end();
            table.reload();
        }
        const QAbstractItemModel* model = table.model();
        ASSERT_GE(model->rowCount(), 200);
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                EXPECT_TRUE(model->index(row, column).data(Qt::DisplayRole).isValid());
                model->index(row, column).data(Qt::DecorationRole);
            }
    }
    Pendra::Packages::GetInstance().PopPackage();
    Pendra::FileSupport::SetAppPackageFolderOverride(fs::path());
}
