// A colour-management database for the press record and the press factory: a data root with a
// small ink database (ink set 0 with lower-case abbreviations, 1 with the inks' short names,
// 3 with a numeral and punctuation), its work folder, a writable area for the device manager
// and a front-end session; and presses to add.
#pragma once

#include "PressFactory.h"
#include "PressFixture.h"

#include <Colvarin/Colvarin.h>
#include <Kastrel/Kastrel.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <filesystem>
#include <string>

namespace QuentaroTest {

inline const char kInkSets[] = "[0]\n"
                               "name = CMYK\n"
                               "inks = process/cyan; process/magenta; process/yellow; process/black\n"
                               "abbreviations = cmyk\n"
                               "\n"
                               "[1]\n"
                               "name = CMY\n"
                               "inks = process/cyan; process/magenta; process/yellow\n"
                               "\n"
                               "[3]\n"
                               "name = CMYKO\n"
                               "inks = process/cyan; process/magenta; process/yellow; process/black; ClassicColors/Orange\n"
                               "abbreviations = cmyk+o2\n";

inline QNBPressInfo::InkSet ProcessInks(bool black = true)
{
    QNBPressInfo::InkSet inks{{"process", "cyan"}, {"process", "magenta"}, {"process", "yellow"}};
    if (black)
        inks.emplace_back("process", "black");
    return inks;
}

// A press that the record accepts: name, front end, one resolution, ink sets 0 and 1.
inline QNBPressInfo SamplePress(const std::string& name = "Alpha", const std::string& dfe = "FE1")
{
    QNBPressInfo info;
    info.pressName = name;
    info.dfeName = dfe;
    info.pressType = "Digital";
    info.hotFolder = "/spool/" + name;
    info.maxWidth = 330.0;
    info.maxHeight = 1200.5;
    info.resolutions = {{600.0, 600.0}};
    info.inkSets = {ProcessInks(true), ProcessInks(false)};
    info.substrates = {"Gloss", "Matt"};
    info.screens = {"AM", "FM"};
    info.inkTypes = {"UV", "Water"};
    return info;
}

inline QNBConfigSpec Spec(int inkSet, const std::string& substrate = "", const std::string& screen = "",
                          const std::string& inkType = "")
{
    return QNBConfigSpec{inkSet, substrate, screen, inkType};
}

class FactoryRoot {
public:
    FactoryRoot()
    {
        namespace fs = std::filesystem;
        const fs::path data = TestSupport::dataDir() / "cms" / "inkdb";
        fs::create_directories(rootDir.path() / "inkdb");
        fs::create_directories(rootDir.path() / "w");
        for (const char* book : {"process.res", "ClassicColors.res"})
            fs::copy_file(data / book, rootDir.path() / "inkdb" / book);
        TestSupport::writeFile(rootDir.path() / "inkdb" / "inksets.res", kInkSets);
        library = TCMS_Init(rootDir.path().string(), writable.path().string(), nullptr, false, false);
        root = TCMS_GetRoot(library);
        work = Quentic::WorkFolder(root);
        log = Quentic::OpenSession(root);
    }
    ~FactoryRoot()
    {
        Quentic::CloseSession(log);
        TCMS_End(library);
    }
    FactoryRoot(const FactoryRoot&) = delete;
    FactoryRoot& operator=(const FactoryRoot&) = delete;

    std::string Log() const { return TestSupport::readFile(work + "/pressinfo.log"); }
    std::string Database() const { return work + "/pressinfo.dat"; }
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }

    TestSupport::TempDir rootDir;
    TestSupport::TempDir writable;
    TCMSLibraryPtr library;
    std::string root;
    std::string work;
    int log = -1;
};

} // namespace QuentaroTest
