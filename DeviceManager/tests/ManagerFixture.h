// A colour-management library over a fresh writable area, with the paths of the device
// manager's trees and the lines of their session logs.
#pragma once

#include "ReaderWriter.h"
#include "Session.h"

#include <Colvarin/Colvarin.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace KastrelTest {

namespace fs = std::filesystem;

class TestDatabase {
public:
    TestDatabase()
        : library(TCMS_Init((TestSupport::dataDir() / "cms").string(), writable.path().string(), nullptr, true,
                            false))
    {
        Kastrel::InitializeXmlLibrary();
    }
    ~TestDatabase() { TCMS_End(library); }

    fs::path Tree(int ioMode) const { return writable.path() / Kastrel::TreeName(ioMode); }
    fs::path StationFolder(int ioMode, int station) const
    {
        char name[64];
        std::snprintf(name, sizeof name, "%s.%03d", Kastrel::TreeName(ioMode), station);
        return writable.path() / name;
    }
    fs::path DeviceFile(int ioMode, int station, int device) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "%03d.%s", device, ioMode == 1 ? "xml" : "device");
        return StationFolder(ioMode, station) / name;
    }
    fs::path LockFile(int ioMode, int station, int device) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "%03d.lock", device);
        return StationFolder(ioMode, station) / name;
    }
    fs::path Log(int ioMode) const { return Tree(ioMode) / "devicemanager.log"; }
    std::vector<std::string> LogLines(int ioMode) const
    {
        std::ifstream in(Log(ioMode));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Whether a line of the log ends with ": LEVEL - text" (LEVEL "LOG" or "ERROR").
    bool Logged(int ioMode, const std::string& level, const std::string& text) const
    {
        const std::string tail = (level == "LOG" ? ":  LOG  - " : ": ERROR - ") + text;
        for (const std::string& line : LogLines(ioMode))
            if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    }

    TestSupport::TempDir writable;
    TCMSLibraryPtr library;
};

// A session in the tree of ioMode, closed at the end of the scope.
class TestSession {
public:
    TestSession(const TestDatabase& database, int ioMode) : key(OpenKey(database, ioMode)) {}
    ~TestSession() { Kastrel::CloseSession(key); }
    const int key;

private:
    static int OpenKey(const TestDatabase& database, int ioMode)
    {
        fs::create_directories(database.Tree(ioMode));
        return Kastrel::OpenSession(database.library, ioMode);
    }
};

} // namespace KastrelTest
