#include "Session.h"

#include <Colvarin/Colvarin.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace {

using namespace Kastrel;

std::vector<std::string> ReadLines(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(KastrelSession, LogFileLiesInTheTreeOfTheStorageForm)
{
    TestSupport::TempDir writable;
    const TCMSLibraryPtr library =
        TCMS_Init((TestSupport::dataDir() / "cms").string(), writable.path().string(), nullptr, true, false);
    ASSERT_TRUE(library);
    for (int ioMode : {0, 1}) {
        char folder[512];
        ASSERT_EQ(TCMS_GetPath(library, folder, sizeof folder, TreeName(ioMode), "", "", "w", true, nullptr), 0);
        const int key = OpenSession(library, ioMode);
        ASSERT_GE(key, 0);
        LogLine(key, "Device %03d of station %03d.", 4, 12);
        ErrorLine(key, "Cannot save %s", "x");
        CloseSession(key);
        const auto lines = ReadLines(std::filesystem::path(folder) / "devicemanager.log");
        ASSERT_EQ(lines.size(), 4u) << folder;
        EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\d\d:\d\d:\d\d:  LOG  - Device 004 of station 012\.)")));
        EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(\d\d:\d\d:\d\d: ERROR - Cannot save x)")));
    }
    EXPECT_EQ(OpenSession(library, 2), -1);
    EXPECT_EQ(OpenSession(nullptr, 0), -1);
    TCMS_End(library);
}

} // namespace
