// A store that cannot be written, a full disk and a store that cannot be opened: every failure
// names SQLite's own reason and the store's file, and changes nothing.
#include "ServerFixture.h"

#include <TestSupport/SqliteConnections.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace Halvic;
using BellimontTest::ServerFixture;

// The message of what the call threw; empty when it threw nothing.
std::string failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const HVN_ServerProxyException& error) {
        return error.what();
    }
    return std::string();
}

class StoreFailure : public ServerFixture {
protected:
    // The proxy's own connection, the latest the process opened.
    sqlite3* storeConnection() const
    {
        return connections.connections().empty() ? nullptr : connections.connections().back();
    }
    void expectNamesReasonAndStore(const std::string& message, const char* reason, const char* what) const
    {
        EXPECT_NE(message.find(reason), std::string::npos) << what << ": " << message;
        EXPECT_NE(message.find(storeFile().string()), std::string::npos) << what << ": " << message;
    }

    TestSupport::SqliteConnections connections;
};

}  // namespace

TEST_F(StoreFailure, WritesToAReadOnlyStoreNameTheReasonAndTheStore)
{
    HVN_ServerProxy proxy("localhost");
    const std::string key = proxy.addPrintingCondition(named("Kept"));
    ASSERT_NE(storeConnection(), nullptr);
    ASSERT_EQ(TestSupport::SqliteConnections::makeReadOnly(storeConnection()), "");

    PrintingConditionRecord kept;
    proxy.getPrintingCondition(key, kept);
    PrintingConditionRecord renamed = kept;
    renamed.name = "Renamed";
    const struct {
        const char* what;
        std::function<void()> call;
    } writes[] = {
        {"add", [&] { proxy.addPrintingCondition(named("Copy of Kept")); }},
        {"update", [&] { proxy.updatePrintingCondition(renamed); }},
        {"remove", [&] { proxy.removePrintingCondition(key); }},
        {"import", [&] { proxy.importPrintingConditions(R"({"records": [{"PrintingConditionName": "Imported"}]})"); }},
    };
    for (const auto& write : writes)
        expectNamesReasonAndStore(failureOf(write.call), "attempt to write a readonly database", write.what);

    // Reading goes on, and the store holds what it held.
    EXPECT_EQ(proxy.getRecordCount(), 1);
    PrintingConditionRecord back;
    proxy.getPrintingCondition(key, back);
    EXPECT_EQ(back.name, "Kept");
    EXPECT_TRUE(proxy.isValidPrintingConditionName("Copy of Kept"));
}

TEST_F(StoreFailure, WritesOnAFullDiskNameTheReasonAndTheStore)
{
    HVN_ServerProxy proxy("localhost");
    const std::string key = proxy.addPrintingCondition(named("Kept"));
    ASSERT_NE(storeConnection(), nullptr);
    ASSERT_EQ(TestSupport::SqliteConnections::makeFull(storeConnection()), "");

    // A body larger than a page needs pages the store may no longer take.
    PrintingConditionRecord large = named("Large");
    large.description = std::string(20000, 'd');
    expectNamesReasonAndStore(failureOf([&] { proxy.addPrintingCondition(large); }), "database or disk is full",
                              "add");
    PrintingConditionRecord grown;
    proxy.getPrintingCondition(key, grown);
    grown.description = large.description;
    expectNamesReasonAndStore(failureOf([&] { proxy.updatePrintingCondition(grown); }), "database or disk is full",
                              "update");

    EXPECT_EQ(proxy.getRecordCount(), 1);
    PrintingConditionRecord back;
    proxy.getPrintingCondition(key, back);
    EXPECT_EQ(back.name, "Kept");
    EXPECT_TRUE(back.description.empty());
}

TEST_F(StoreFailure, AStoreThatCannotBeOpenedNamesTheReasonAndTheStore)
{
    // A folder where the store's file should be.
    std::filesystem::create_directories(storeFile());
    expectNamesReasonAndStore(failureOf([] { HVN_ServerProxy proxy("localhost"); }), "unable to open database file",
                              "open");
}

// The store opens but cannot be prepared (its schema is checked in a write transaction).
TEST_F(ServerFixture, AStoreThatCannotBePreparedAtTheStartNamesTheReasonAndTheStore)
{
    { HVN_ServerProxy created("localhost"); }
    const TestSupport::SqliteConnections readOnly("PRAGMA query_only=1");
    const std::string message = failureOf([] { HVN_ServerProxy proxy("localhost"); });
    EXPECT_NE(message.find("attempt to write a readonly database"), std::string::npos) << message;
    EXPECT_NE(message.find(storeFile().string()), std::string::npos) << message;
}
