// The SQLite connections that a library opens inside the test process, reached from the test:
// a store made read-only or full where file modes cannot do it (a test run as root writes any
// file) and no small file system can be mounted. Header only: the including program links
// SQLite, the same library the code under test uses.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace TestSupport {

class SqliteConnections {
public:
    // From now on every connection the process opens is noted as it opens, and runs sqlAtOpen
    // there first when it is given ("PRAGMA query_only=1": a store that cannot be written from
    // its first statement on).
    explicit SqliteConnections(const char* sqlAtOpen = nullptr)
    {
        opened().clear();
        atOpen() = sqlAtOpen ? sqlAtOpen : "";
        sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(&note));
    }
    ~SqliteConnections()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)(void)>(&note));
        opened().clear();
        atOpen().clear();
    }
    SqliteConnections(const SqliteConnections&) = delete;
    SqliteConnections& operator=(const SqliteConnections&) = delete;

    // The connections opened since construction, the latest last (a closed one stays listed:
    // use it only while its owner lives).
    const std::vector<sqlite3*>& connections() const { return opened(); }

    // Every later change fails as on a write-protected file: SQLITE_READONLY, "attempt to write
    // a readonly database". Empty text on success, else SQLite's message.
    static std::string makeReadOnly(sqlite3* db) { return run(db, "PRAGMA query_only=1"); }
    // Changes go through again.
    static std::string makeWritable(sqlite3* db) { return run(db, "PRAGMA query_only=0"); }

    // The database keeps its present size: a change that needs one more page fails as on a full
    // disk, SQLITE_FULL, "database or disk is full".
    static std::string makeFull(sqlite3* db)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &statement, nullptr) != SQLITE_OK)
            return sqlite3_errmsg(db);
        const int pages = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
        sqlite3_finalize(statement);
        if (pages <= 0)
            return "no page count";
        return run(db, ("PRAGMA max_page_count=" + std::to_string(pages)).c_str());
    }

private:
    static std::vector<sqlite3*>& opened()
    {
        static std::vector<sqlite3*> list;
        return list;
    }
    static std::string& atOpen()
    {
        static std::string sql;
        return sql;
    }
    static int note(sqlite3* db, char**, const sqlite3_api_routines*)
    {
        opened().push_back(db);
        return atOpen().empty() ? SQLITE_OK : sqlite3_exec(db, atOpen().c_str(), nullptr, nullptr, nullptr);
    }
    static std::string run(sqlite3* db, const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
            return std::string();
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        return message;
    }
};

}  // namespace TestSupport
