// Tickets and replies in tests: a colour-management root whose ink sets cover the nine ticket
// names (set 14 with lower-case letters, set 2 with a red ink), a hot folder below a temporary
// folder, and the elements and attributes of XML files as python3's xml.etree reads them.
#pragma once

#include "FileFunctions.h"
#include "Tickets.h"

#include <Colvarin/Colvarin.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace QuentaroTest {

using Attributes = std::map<std::string, std::string>;

// One element below the root: its tag and attributes.
struct Element {
    std::string tag;
    Attributes attributes;
};

// The root tag and the root's children of the file at each path, read by python3; a file that
// python cannot read gives an empty root tag.
inline std::vector<std::pair<std::string, std::vector<Element>>> ReadByPython(const std::vector<std::string>& paths)
{
    static const char kScript[] = "import sys, json, xml.etree.ElementTree as E\n"
                                  "out = []\n"
                                  "for p in sys.argv[1:]:\n"
                                  "    try:\n"
                                  "        r = E.parse(p).getroot()\n"
                                  "        out.append([r.tag, [[c.tag, c.attrib] for c in r]])\n"
                                  "    except Exception:\n"
                                  "        out.append(['', []])\n"
                                  "print(json.dumps(out))\n";
    std::vector<std::string> argv{"python3", "-c", kScript};
    argv.insert(argv.end(), paths.begin(), paths.end());
    std::string output;
    const auto end = TestSupport::runProgram(argv, &output);
    EXPECT_TRUE(end.exited && end.code == 0) << output;
    std::vector<std::pair<std::string, std::vector<Element>>> files;
    const nlohmann::json parsed = nlohmann::json::parse(output, nullptr, false);
    if (!parsed.is_array())
        return files;
    for (const auto& file : parsed) {
        files.emplace_back(file[0].get<std::string>(), std::vector<Element>());
        for (const auto& child : file[1])
            files.back().second.push_back({child[0].get<std::string>(), child[1].get<Attributes>()});
    }
    return files;
}

// All regular files below folder, as paths relative to it.
inline std::vector<std::string> FilesBelow(const std::filesystem::path& folder)
{
    std::vector<std::string> files;
    if (!std::filesystem::exists(folder))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class TicketRoot {
public:
    TicketRoot()
    {
        namespace fs = std::filesystem;
        const fs::path data = TestSupport::dataDir() / "cms" / "inkdb";
        fs::create_directories(root.path() / "inkdb");
        fs::create_directories(root.path() / "w");
        for (const char* book : {"process.res", "ClassicColors.res"})
            fs::copy_file(data / book, root.path() / "inkdb" / book);
        std::string sets = TestSupport::readFile(data / "inksets.res");
        // The colour library may answer in lower case: the ticket compares in upper case.
        const std::size_t set14 = sets.find("[14]\n");
        sets.insert(sets.find("\n\n", set14) + 1, "abbreviations = cmykgv\n");
        TestSupport::writeFile(root.path() / "inkdb" / "inksets.res", sets);
        library = TCMS_Init(root.path().string(), writable.path().string(), nullptr, false, false);
        hot = (spool.path() / "hot").string();
    }
    ~TicketRoot() { TCMS_End(library); }
    TicketRoot(const TicketRoot&) = delete;
    TicketRoot& operator=(const TicketRoot&) = delete;

    TestSupport::TempDir root;
    TestSupport::TempDir writable;
    TestSupport::TempDir spool;
    TCMSLibraryPtr library;
    std::string hot;
};

// A press without capabilities whose hot folder is folder.
inline QNBPressInfo PlainPress(const std::string& folder)
{
    QNBPressInfo press;
    press.pressName = "Alpha";
    press.hotFolder = folder;
    return press;
}

inline Quentic::TicketItems PlainTicket()
{
    Quentic::TicketItems ticket;
    ticket.pressId = "P-1";
    ticket.jobName = "job";
    ticket.name = "Run 1";
    ticket.file = "/out/run 1.pdf";
    ticket.configSpec = QNBConfigSpec{0, "Gloss", "AM", "UV"};
    return ticket;
}

} // namespace QuentaroTest
