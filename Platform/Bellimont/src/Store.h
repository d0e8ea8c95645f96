// The SQLite store of the embedded server: one row per record with its key, its name, the
// file-name form of the name (both unique) and the JSON body. Every statement is prepared
// with bound values; each call is one transaction.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace Halvic {

class Store {
public:
    static constexpr int kSchemaVersion = 1;

    // Opens or creates the store; a newer schema or a file that is no store throws
    // HVN_ServerProxyException.
    explicit Store(const std::filesystem::path& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    struct Row {
        std::string key;
        std::string name;
        std::string fileName;
        std::string body;
    };

    // A taken name or file-name form throws.
    void add(const std::string& key, const std::string& name, const std::string& fileName,
             const std::string& body);
    std::optional<std::string> get(const std::string& key);
    // False when key is unknown; a name taken by another record throws.
    bool update(const std::string& key, const std::string& name, const std::string& fileName,
                const std::string& body);
    bool remove(const std::string& key);
    // Adds every row in one transaction: all or, when one conflicts, none.
    void addAll(const std::vector<Row>& rows);
    // Every stored row in the order of adding.
    std::vector<Row> allRows();
    // The lines of PRAGMA integrity_check: "ok" alone when the file is sound.
    std::vector<std::string> integrityCheck();
    // (key, body) in the order of adding.
    std::vector<std::pair<std::string, std::string>> rows(int first, int count);
    // One row of memberRows: the texts of the asked members, or, when a member of the body is
    // missing or no text, the whole body instead (texts then empty).
    struct MemberRow {
        std::string key;
        std::vector<std::string> texts;
        std::optional<std::string> body;
    };
    // The top-level text members of each body, read by the store's own JSON functions, in the
    // order of adding: reading a few members of many records costs no parse of whole bodies. A
    // body that is no JSON throws HVN_ServerProxyException.
    std::vector<MemberRow> memberRows(const std::vector<std::string>& members, int first, int count);
    int count();
    bool isTaken(const std::string& name, const std::string& fileName);
    // Told the store's file when a statement begins to wait for another connection's lock.
    void setWaitNotice(std::function<void(const std::string&)> notice) { m_waitNotice = std::move(notice); }

private:
    class Statement;
    class Transaction;
    void execute(const char* sql);
    // A failure's text: the reason, then the store's file, so that every message names both.
    std::string withFile(const std::string& reason) const;
    // Throws SQLite's own reason for the last failure ("attempt to write a readonly database",
    // "database or disk is full").
    [[noreturn]] void fail();
    void prepareSchema(const std::filesystem::path& file);
    // SQLite's busy handler: tells the wait notice at the first call of a wait, then sleeps as
    // SQLite's busy timeout does until the timeout has passed.
    static int waitForLock(void* store, int calls);

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    // SQLite's result code of the last failure, kept before a rollback can overwrite it.
    int m_failedCode = 0;
    int m_busyTimeout = 0;
    std::function<void(const std::string&)> m_waitNotice;
};

} // namespace Halvic
