#include "ServerFixture.h"

#include <TestSupport/ChildProcess.h>
#include <TestSupport/SqliteWriteLock.h>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Halvic;
using BellimontTest::ServerFixture;
using TestSupport::ChildProcess;

std::string integrityCheck(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

TEST_F(ServerFixture, TwoWritingProcessesKeepEveryRecord)
{
    auto writer = [this](const std::string& prefix) {
        return ChildProcess::fork([this, prefix](int) {
            try {
                HVN_ServerProxy proxy("localhost");
                for (int i = 0; i < 300; ++i)
                    proxy.addPrintingCondition(named(prefix + std::to_string(i)));
                return 0;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "writer %s: %s\n", prefix.c_str(), e.what());
                return 1;
            }
        });
    };
    auto a = writer("A ");
    auto b = writer("B ");
    const auto exitA = a.wait(std::chrono::seconds(60));
    const auto exitB = b.wait(std::chrono::seconds(60));
    EXPECT_TRUE(exitA.exited && exitA.code == 0);
    EXPECT_TRUE(exitB.exited && exitB.code == 0);
    HVN_ServerProxy proxy("localhost");
    EXPECT_EQ(proxy.getRecordCount(), 600);
    EXPECT_EQ(integrityCheck(storeFile()), "ok");
}

TEST_F(ServerFixture, KilledWriterKeepsEveryReportedAdd)
{
    { HVN_ServerProxy create("localhost"); }
    auto writer = ChildProcess::fork([this](int report) -> int {
        HVN_ServerProxy proxy("localhost");
        for (int i = 0;; ++i)
            ChildProcess::report(report, proxy.addPrintingCondition(named("K " + std::to_string(i))));
    });
    std::vector<std::string> keys;
    std::string key;
    while (keys.size() < 40 && writer.readLine(key))
        keys.push_back(key);
    writer.kill(SIGKILL);
    EXPECT_EQ(writer.wait().signal, SIGKILL);
    ASSERT_EQ(keys.size(), 40u);
    HVN_ServerProxy proxy("localhost");
    for (const auto& reported : keys) {
        PrintingConditionRecord record;
        EXPECT_NO_THROW(proxy.getPrintingCondition(reported, record)) << reported;
    }
    EXPECT_GE(proxy.getRecordCount(), 40);
    EXPECT_EQ(integrityCheck(storeFile()), "ok");
}

TEST_F(ServerFixture, OneNameAddedByTwoProcessesOneWins)
{
    { HVN_ServerProxy create("localhost"); }
    auto adder = [this] {
        return ChildProcess::fork([this](int) {
            HVN_ServerProxy proxy("localhost");
            try {
                proxy.addPrintingCondition(named("Shared"));
                return 0;
            } catch (const HVN_ServerProxyException&) {
                return 1;
            }
        });
    };
    auto a = adder();
    auto b = adder();
    const int codes = a.wait().code + b.wait().code;
    EXPECT_EQ(codes, 1);
    HVN_ServerProxy proxy("localhost");
    EXPECT_EQ(proxy.getRecordCount(), 1);
}

} // namespace

// A write that meets another process's lock tells the wait notice once, with the store's file,
// and then waits up to the busy timeout; a write without a lock tells it nothing.
TEST_F(ServerFixture, AWriteThatWaitsForALockTellsTheNoticeOnce)
{
    setenv("BELLIMONT_BUSY_TIMEOUT", "200", 1);
    HVN_ServerProxy proxy("localhost");
    unsetenv("BELLIMONT_BUSY_TIMEOUT");
    std::vector<std::string> notices;
    proxy.setStoreWaitNotice([&notices](const std::string& file) { notices.push_back(file); });
    proxy.addPrintingCondition(named("Free"));
    EXPECT_TRUE(notices.empty());

    const std::string file = storeFile().string();
    bool locked = false;
    ChildProcess holder = TestSupport::holdWriteLock(file, locked);
    ASSERT_TRUE(locked);
    std::string failure;
    try {
        proxy.addPrintingCondition(named("Waiting"));
    } catch (const HVN_ServerProxyException& error) {
        failure = error.what();
    }
    holder.kill(SIGKILL);
    EXPECT_EQ(failure.rfind("database is locked", 0), 0u) << failure;
    EXPECT_EQ(notices, std::vector<std::string>{file});
}
