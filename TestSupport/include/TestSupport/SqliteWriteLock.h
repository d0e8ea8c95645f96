// Another program that holds the write lock of an SQLite database until it is killed. Header
// only: the including program links SQLite.
#pragma once

#include <TestSupport/ChildProcess.h>

#include <sqlite3.h>
#include <unistd.h>

#include <string>

namespace TestSupport {

// A child process that opens the database file and holds its write lock (BEGIN IMMEDIATE) until
// it is killed; locked tells whether it holds the lock when the call returns.
inline ChildProcess holdWriteLock(const std::string& file, bool& locked)
{
    ChildProcess holder = ChildProcess::fork([file](int reportFd) {
        sqlite3* db = nullptr;
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 2;
        ChildProcess::report(reportFd, "locked");
        pause();
        return 0;
    });
    std::string line;
    locked = holder.readLine(line) && line == "locked";
    return holder;
}

}  // namespace TestSupport
