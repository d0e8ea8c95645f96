// The start of the program's services: the logged order, each failure with its box and exit
// code, and the ink sets of the colour-management database.
#include "TestInstallation.h"

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Clock.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Halvic.h>

#include <Brimtal/CMSWrapper.h>
#include <Pendra/FileSupport.h>
#include <Pendra/ISO8601Support.h>
#include <Quarnibel/HVNScreenSelector.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <Zentrofar/ScreenServerProxy.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using namespace Halvic;

namespace {

class ApplicationContext : public HalvornTest::Installation {
protected:
    // Starts the services in a child after prepare; gives its exit code and the boxes it showed,
    // one "title|text|detail" line each.
    int startInChild(const std::function<void()>& prepare, std::vector<std::string>& boxes)
    {
        auto child = TestSupport::ChildProcess::fork([&prepare](int reportFd) {
            prepare();
            HalvornTest::BoxRecorder recorder;
            int code = 0;
            try {
                HVN_ApplicationContext::initializeApplicationContext();
                if (!HVN_ApplicationContext::getPrintingConditionDatabase() ||
                    !HVN_ApplicationContext::getScreenSelector() || !HVN_ApplicationContext::getScreenServerProxy() ||
                    !HVN_ApplicationContext::getCMSLibrary())
                    code = 3;
            } catch (const HVN_StartupFailure& failure) {
                code = failure.exitCode();
            }
            for (const HalvornTest::ShownBox& box : recorder.boxes())
                TestSupport::ChildProcess::report(reportFd,
                                                  (box.title + "|" + box.text + "|" + box.detail).toStdString());
            return code;
        });
        std::string line;
        while (child.readLine(line))
            boxes.push_back(line);
        const TestSupport::ChildExit exit = child.wait();
        EXPECT_TRUE(exit.exited);
        return exit.code;
    }
};

}  // namespace

TEST_F(ApplicationContext, StartsTheServicesInTheLoggedOrder)
{
    const std::time_t moment = HalvornTest::localMoment(2025, 12, 14, 10, 20, 30);
    std::vector<std::string> boxes;
    const int code = startInChild(
        [moment] {
            unsetenv("XJ_SERVER");
            setClock([moment] { return moment; });
            Pendra::ISO8601Support::SetClock([moment] { return moment; });
        },
        boxes);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const std::string stamp = Pendra::ISO8601Support::Format(moment) + " : ";
    EXPECT_EQ(TestSupport::readFile(root() + "logging/Vasterlin_14-12-2025.log"),
              stamp + "Connect to Printing Condition Database\n" + stamp + "Initialize Connection to XJCMS\n" + stamp +
                  "Initialize Screen Folder\n" + stamp + "Initialize tsv files\n" + stamp +
                  "Initialize Screen Selector\n");
}

TEST_F(ApplicationContext, EachMissingServiceEndsTheStartWithItsBox)
{
    const fs::path badResources = m_dir / "bad";
    fs::create_directories(badResources / "bin");
    fs::create_directories(badResources / "dat/Resources");
    for (const char* table : {"HalvicTable.tsv", "ScreenSetTable.tsv", "CalibrationJobsTable.tsv"})
        fs::copy_file(fs::path(HALVORN_SOURCE_DIR) / "data/resources" / table, badResources / "dat/Resources" / table);
    TestSupport::writeFile(badResources / "dat/Resources/HalvicTable.tsv", "\x01\tno\theader\n");
    const fs::path noResources = m_dir / "none/bin";
    fs::create_directories(noResources);
    const fs::path catalogue = fs::path(root()) / "halvic/fields.json";

    const struct {
        const char* name;
        std::function<void()> prepare;
        std::string box;  // a regular expression over "title|text|detail"
    } cases[] = {
        {"no colour variables",
         [] {
             unsetenv("XJ_CMS");
             unsetenv("XJ_DATA_CMS_V010");
         },
         "Error\\|Colour management is not available\\.\\|Neither XJ_CMS nor XJ_DATA_CMS_V010 is set\\."},
        {"no colour library",
         [this] {
             // The wrapper may hold a library from an earlier test: point it at no data too.
             setenv("XJ_CMS", (m_dir.path() / "no-cms/").c_str(), 1);
             CorvaneCalculator::CMSWrapper::setCMSRoot((m_dir.path() / "no-cms/").string(), true);
         },
         "Error\\|Colour management is not available\\.\\|The colour-management database cannot be initialised\\."},
        {"missing table",
         [noResources] {
             Pendra::FileSupport::SetAppPackageFolderOverride(noResources);
             fs::current_path(noResources);
         },
         "Error\\|A screen table cannot be opened\\.\\|.*HalvicTable\\.tsv.*"},
        {"refused table", [badResources] { Pendra::FileSupport::SetAppPackageFolderOverride(badResources / "bin"); },
         "Error\\|A screen table is malformed\\.\\|.*HalvicTable\\.tsv.*"},
        {"no curve root",
         [] {
             unsetenv("XJ_DATA_DGC");
             unsetenv("XJ_DATA_DGC_V010");
         },
         "Error\\|The curve data cannot be found\\.\\|Neither XJ_DATA_DGC nor XJ_DATA_DGC_V010 is set\\."},
        {"screen server", [] { unsetenv("XJ_DATA_SCREENS"); },
         "Error\\|Screen error\\|The screen server cannot be initialised\\."},
        // Last: the child's removal stays.
        {"no server catalogue", [catalogue] { fs::remove(catalogue); },
         "Error\\|Cannot connect to the printing-condition server\\.\\|.+"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> boxes;
        EXPECT_EQ(startInChild(c.prepare, boxes), 1) << c.name;
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_TRUE(std::regex_match(boxes[0], std::regex(c.box))) << c.name << ": " << boxes[0];
    }
}

TEST(InkSets, NamesAndInksComeFromTheInkDatabase)
{
    HalvornTest::ensureDemoEnvironment();
    ASSERT_TRUE(CorvaneCalculator::CMSWrapper::getCMSWrapper()->GetCMSLib(true));

    // The database file read here on its own: "[n]" topics with "name = " and "inks = book/ink; ...".
    std::istringstream file(TestSupport::readFile(fs::path(HALVORN_SOURCE_DIR) / "data/cms/inkdb/inksets.res"));
    std::map<int, std::string> names;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> inks;
    int topic = -1;
    const std::regex topicLine("\\[(\\d+)\\]\\s*"), nameLine("name\\s*=\\s*(.*?)\\s*"), inksLine("inks\\s*=\\s*(.*?)\\s*");
    for (std::string line; std::getline(file, line);) {
        std::smatch m;
        if (std::regex_match(line, m, topicLine))
            topic = std::stoi(m[1]);
        else if (std::regex_match(line, m, nameLine))
            names[topic] = m[1];
        else if (std::regex_match(line, m, inksLine)) {
            std::istringstream list(m[1].str());
            for (std::string ink; std::getline(list, ink, ';');) {
                ink.erase(0, ink.find_first_not_of(' '));
                const std::size_t slash = ink.find('/');
                inks[names[topic]].emplace_back(ink.substr(0, slash), ink.substr(slash + 1));
            }
        }
    }
    std::vector<std::string> expected;
    // Each name once: the seven-ink sets 15 and 18 share theirs.
    for (int number = 0; number <= 18; ++number)
        if (number != 1 && names.count(number) &&
            std::find(expected.begin(), expected.end(), names[number]) == expected.end())
            expected.push_back(names[number]);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(std::count(expected.begin(), expected.end(), "CMYKOGV"), 1);
    EXPECT_EQ(HVN_ApplicationContext::getInkSetNames(), expected);

    std::vector<std::string> inkNames = {"stale"}, bookNames = {"stale", "stale"};
    HVN_ApplicationContext::getInksAndBooksInInkSet("CMYKO", inkNames, bookNames);
    ASSERT_EQ(inkNames.size(), inks["CMYKO"].size());
    ASSERT_EQ(bookNames.size(), inkNames.size());
    for (std::size_t i = 0; i < inkNames.size(); ++i) {
        EXPECT_EQ(bookNames[i], inks["CMYKO"][i].first);
        EXPECT_EQ(inkNames[i], inks["CMYKO"][i].second);
    }
    EXPECT_EQ(HVN_ApplicationContext::getInksInInkSet("CMYKO"), inkNames);

    EXPECT_TRUE(HVN_ApplicationContext::getInksInInkSet("cmyko").empty());
    HVN_ApplicationContext::getInksAndBooksInInkSet("cmyko", inkNames, bookNames);
    EXPECT_TRUE(inkNames.empty());
    EXPECT_TRUE(bookNames.empty());
}
