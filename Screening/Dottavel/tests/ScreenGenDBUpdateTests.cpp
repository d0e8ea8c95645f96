// Updates of the screen catalogue from list files: keys, linked keys, screen families, partial and
// complete lists, the reader's refusals, the history lines and two processes updating at once.
#include <Dottavel/ScreenGenDB_Priv.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Two basic dots, a linked key 100 (plate "PlateA") and one screen family of it.
const char* const kLinkedList = "SCREENGENDBLIST VERSION=5012\n"
                                "basicdotshape;C;Circle\n"
                                "basicdotshape;E;Ellipse\n"
                                "key1;1;res;PlateA;Plate A full;linkA\n"
                                "key2;1;Flexo;%s %s;%s %s %s\n"
                                "key_link;100;1;1;0;Bench | AM_BUMP_150LPI_4.5\n"
                                "rec;100;R150;Info;1;3;2;25;0\n";

class ScreenGenDBUpdate : public ::testing::Test {
protected:
    std::string listPath(const std::string& text, const std::string& name = "list.sdb")
    {
        TestSupport::writeFile(dir / name, text);
        return (dir / name).string();
    }
    int update(CScreenGenDB& db, const std::string& text, int flags = kDBUpdateMode_AllowChange,
               bool allowPartial = true, int* required = nullptr)
    {
        int requiredVersion = -99;
        const int rc = db.UpdateScreenDBFromSDBFile(flags, allowPartial, requiredVersion,
                                                    listPath(text).c_str(), nullptr, nullptr);
        if (required != nullptr)
            *required = requiredVersion;
        return rc;
    }
    std::string catalogue() const { return (dir / kScreenGenDBFile).string(); }
    std::vector<std::string> names(const CScreenGenDB& db) const
    {
        std::vector<std::string> out;
        for (const auto& r : db.Priv().records)
            out.push_back(r.first);
        return out;
    }

    TestSupport::TempDir dir;
};

} // namespace

TEST(ScreenGenDBListTokens, SplitAndTemplates)
{
    using P = CScreenGenDB_Priv;
    EXPECT_EQ(P::SplitTokens("a;;b", ";", " \r"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(P::SplitTokens(" x ;\r y\r; ;", ";", " \r"), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(P::SplitTokens(";;", ";", " ").empty());
    // Only "%s" is a placeholder, and the texts put in are not scanned again.
    EXPECT_EQ(P::FillTemplate("%s-%n-%d-%s", {"A"}), "A-%n-%d-%s");
    EXPECT_EQ(P::FillTemplate("%s %s %s", {"%s", "x%sy", "P"}), "%s x%sy P");
    EXPECT_EQ(P::FillTemplate("none", {"A", "B"}), "none");
}

TEST_F(ScreenGenDBUpdate, RecLineMakesOneRecordPerBasicDot)
{
    CScreenGenDB db(dir.str().c_str());
    ASSERT_EQ(update(db, kLinkedList), 0) << db.GetErrorBuffer();
    EXPECT_TRUE(db.IsLoaded());
    EXPECT_EQ(db.GetScreenGenDBVersion(), 5012);
    ASSERT_EQ(names(db), (std::vector<std::string>{"C R150 PlateA", "E R150 PlateA"}));
    const screengendatarecord& r = db.Priv().records.at("E R150 PlateA");
    EXPECT_STREQ(r.shortName, "E R150");
    EXPECT_STREQ(r.basicDotCode, "E");
    EXPECT_STREQ(r.basicDotName, "Ellipse");
    EXPECT_STREQ(r.screenCode, "QVNONE");
    EXPECT_STREQ(r.info, "Info");
    EXPECT_EQ(r.recordIdent, 0);
    EXPECT_EQ(r.keyIdent, 100);
    EXPECT_EQ(r.versionStamp, 5012);
    EXPECT_EQ(r.parameters[0], 2.0);
    EXPECT_EQ(r.parameters[1], 25.0);
    EXPECT_EQ(r.parameters[2], 0.0);
    const screengendatakey& k = db.Priv().keys.at(100);
    EXPECT_STREQ(k.application, "Flexo");
    EXPECT_STREQ(k.plate, "PlateA");
    EXPECT_STREQ(k.plateInfo, "Plate A full");
    EXPECT_STREQ(k.plateInfoLink, "linkA");
    EXPECT_STREQ(k.reservedText, "res");
    EXPECT_STREQ(k.targetTemplate, "Bench | AM_BUMP_150LPI_4.5");
    EXPECT_EQ(k.dbVersion, 5012);
    EXPECT_TRUE(fs::exists(catalogue() + ".lock"));

    CScreenGenDB loaded(dir.str().c_str());
    ASSERT_EQ(loaded.LoadScreenGenDB(), 0);
    EXPECT_EQ(loaded.Priv().PlainData(), db.Priv().PlainData());

    // Without basic dot shapes the family makes no record; the key is written all the same.
    TestSupport::TempDir other;
    CScreenGenDB bare(other.str().c_str());
    std::string noDots = kLinkedList;
    noDots.erase(noDots.find("basicdotshape"),
                 std::string("basicdotshape;C;Circle\nbasicdotshape;E;Ellipse\n").size());
    int required = 0;
    TestSupport::writeFile(other / "l.sdb", noDots);
    ASSERT_EQ(bare.UpdateScreenDBFromSDBFile(1, true, required, (other / "l.sdb").string().c_str(), nullptr,
                                             nullptr),
              0);
    EXPECT_TRUE(bare.Priv().records.empty());
    EXPECT_EQ(bare.Priv().keys.size(), 1u);
    EXPECT_TRUE(fs::exists(other / kScreenGenDBFile));
}

TEST_F(ScreenGenDBUpdate, PartialAndCompleteLists)
{
    CScreenGenDB db(dir.str().c_str());
    ASSERT_EQ(update(db, "SCREENGENDBLIST VERSION=5010\nbasicdotshape;C;Circle\nkey;1;r;A;P;T;I;L\n"), 0);
    ASSERT_EQ(db.GetScreenGenDBVersion(), 5010);

    const std::string partial = "SCREENGENDBLIST VERSION=5012\nupdatemode;2;5011\nkey;2;r;B;Q;T;I;L\n";
    int required = 0;
    EXPECT_EQ(update(db, partial, 1, false, &required), -1);
    EXPECT_NE(db.GetErrorBuffer(true).find("The Database Update File is NOT a complete screen datatabase"),
              std::string::npos);
    EXPECT_EQ(update(db, partial, 1, true, &required), -1);
    EXPECT_EQ(required, 5011);
    EXPECT_NE(
        db.GetErrorBuffer(true).find(
            "The Partial Update File requires DB Version 5011 or 5012 (Installed Database Version is 5010)"),
        std::string::npos);
    EXPECT_EQ(db.Priv().keys.count(2), 0u);

    // A partial list for the installed version lands and keeps what was there.
    ASSERT_EQ(update(db, "SCREENGENDBLIST VERSION=5012\nupdatemode;2;5010\nkey;2;r;B;Q;T;I;L\n", 1, true,
                     &required),
              0)
        << db.GetErrorBuffer();
    EXPECT_EQ(required, 5010);
    EXPECT_EQ(db.Priv().keys.size(), 2u);
    EXPECT_EQ(db.GetScreenGenDBVersion(), 5012);

    // A complete list with removal allowed replaces the catalogue; without, it merges.
    ASSERT_EQ(update(db, "SCREENGENDBLIST VERSION=5013\nkey;3;r;C;R;T;I;L\n", 1), 0);
    EXPECT_EQ(db.Priv().keys.size(), 3u);
    ASSERT_EQ(update(db, "SCREENGENDBLIST VERSION=5014\nkey;4;r;D;S;T;I;L\n",
                     kDBUpdateMode_AllowChange | kDBUpdateMode_AllowRemoval),
              0);
    EXPECT_EQ(db.Priv().keys.size(), 1u);
    EXPECT_EQ(db.Priv().keys.count(4), 1u);
    EXPECT_EQ(db.Priv().basicDots.count("C"), 1u); // basic dots stay
}

TEST_F(ScreenGenDBUpdate, TheFileIsReadAgainOnlyWhenSomeoneElseWroteIt)
{
    CScreenGenDB first(dir.str().c_str());
    ASSERT_EQ(update(first, "SCREENGENDBLIST VERSION=5012\nkey;1;r;A;P;T;I;L\n"), 0);
    CScreenGenDB second(dir.str().c_str());
    ASSERT_EQ(second.LoadScreenGenDB(), 0);
    ASSERT_EQ(update(first, "SCREENGENDBLIST VERSION=5012\nkey;2;r;B;P;T;I;L\n"), 0);
    // second still holds key 1 only; its update reads the file written since.
    ASSERT_EQ(update(second, "SCREENGENDBLIST VERSION=5012\nkey;3;r;C;P;T;I;L\n"), 0);
    EXPECT_EQ(second.Priv().keys.size(), 3u);
    // A change in memory on an unchanged file stays.
    ASSERT_EQ(second.RemoveScreenDB(nullptr, 1), 0);
    ASSERT_EQ(update(second, "SCREENGENDBLIST VERSION=5012\nkey;4;r;D;P;T;I;L\n"), 0);
    EXPECT_EQ(second.Priv().keys.size(), 1u);
    // An unreadable file stops an update, unless the update replaces the whole catalogue.
    TestSupport::writeFile(catalogue(), "not a catalogue");
    CScreenGenDB third(dir.str().c_str());
    EXPECT_NE(update(third, "SCREENGENDBLIST VERSION=5012\nkey;5;r;E;P;T;I;L\n"), 0);
    EXPECT_EQ(TestSupport::readFile(catalogue()), "not a catalogue");
    CScreenGenDB fourth(dir.str().c_str());
    ASSERT_EQ(update(fourth, "SCREENGENDBLIST VERSION=5012\nkey;5;r;E;P;T;I;L\n",
                     kDBUpdateMode_AllowChange | kDBUpdateMode_AllowRemoval),
              0);
    EXPECT_EQ(fourth.Priv().keys.size(), 1u);
    // A named pipe in place of the catalogue is such a file, refused at once.
    fs::remove(catalogue());
    ASSERT_TRUE(TestSupport::makeNamedPipe(catalogue()));
    int updated = 0;
    EXPECT_TRUE(TestSupport::returnsWithin(catalogue(), [&] {
        CScreenGenDB fifth(dir.str().c_str());
        updated = update(fifth, "SCREENGENDBLIST VERSION=5012\nkey;6;r;F;P;T;I;L\n");
    })) << "an update waits on the catalogue";
    EXPECT_NE(updated, 0);
    EXPECT_EQ(fs::status(catalogue()).type(), fs::file_type::fifo);
}

TEST_F(ScreenGenDBUpdate, PartialListOnAnInstalledCatalogueElsewhere)
{
    fs::create_directory(dir / "installed");
    CScreenGenDB installed((dir / "installed").string().c_str());
    ASSERT_EQ(update(installed, "SCREENGENDBLIST VERSION=5011\nkey;1;r;A;P;T;I;L\n"), 0);

    CScreenGenDB db(dir.str().c_str());
    ASSERT_EQ(db.Init(dir.str().c_str(), "cat.dat"), 0);
    int required = 0;
    ASSERT_EQ(db.UpdateScreenDBFromSDBFile(
                  1, true, required,
                  listPath("SCREENGENDBLIST VERSION=5012\nupdatemode;2;5011\nkey;2;r;B;Q;T;I;L\n").c_str(),
                  (dir / "installed").string().c_str(), kScreenGenDBFile),
              0)
        << db.GetErrorBuffer();
    // Written where this catalogue lies, under its own name, with the installed keys.
    EXPECT_EQ(db.Priv().path, (dir / "cat.dat").string());
    CScreenGenDB loaded(dir.str().c_str());
    ASSERT_EQ(loaded.Init(dir.str().c_str(), "cat.dat"), 0);
    ASSERT_EQ(loaded.LoadScreenGenDB(), 0) << loaded.GetErrorBuffer();
    EXPECT_EQ(loaded.Priv().keys.size(), 2u);
}

TEST_F(ScreenGenDBUpdate, DuplicateKeysInPartialAndCompleteLists)
{
    const std::string keys = "key;7;r;App;Plate1;T;I;L\nkey;7;r;App;Plate2;T;I;L\n";
    CScreenGenDB db(dir.str().c_str());
    EXPECT_EQ(update(db, "SCREENGENDBLIST VERSION=5012\nupdatemode;2;0\n" + keys), -1);
    const std::string errors = db.GetErrorBuffer(true);
    EXPECT_NE(errors.find("Screen key 7 already exists with different parameters"), std::string::npos)
        << errors;
    EXPECT_FALSE(fs::exists(catalogue()));
    EXPECT_NE(TestSupport::readFile(dir / "SCR_GENDB.log").find("[ Screen Database Update Failed]\tERROR: "),
              std::string::npos);

    CScreenGenDB complete(dir.str().c_str());
    ASSERT_EQ(update(complete, "SCREENGENDBLIST VERSION=5012\n" + keys, kDBUpdateMode_AllowChange), 0);
    EXPECT_STREQ(complete.Priv().keys.at(7).plate, "Plate2");
}

TEST_F(ScreenGenDBUpdate, NegativeLinkRemovesTheKeyAndItsScreens)
{
    const std::string head = "SCREENGENDBLIST VERSION=5012\nbasicdotshape;C;Circle\n"
                             "key1;1;r;P;PI;PL\nkey2;1;App;%s %s;%s %s %s\n";
    CScreenGenDB db(dir.str().c_str());
    ASSERT_EQ(
        update(db, head + "key_link;12;1;1;0;T\nkey_link;13;1;1;0;T\nrec;12;A;i;1;1;1\nrec;13;B;i;1;1;1\n"),
        0);
    ASSERT_EQ(names(db), (std::vector<std::string>{"C A P", "C B P"}));

    ASSERT_EQ(update(db, head + "key_link;14;1;1;-12;T\n"), 0) << db.GetErrorBuffer();
    EXPECT_EQ(db.Priv().keys.count(12), 0u);
    EXPECT_EQ(names(db), (std::vector<std::string>{"C B P"}));

    // A positive link copies the records of the linked key's families to the linking key.
    ASSERT_EQ(update(db, head + "key2;2;App;%s X%s;%s X%s %s\nkey_link;13;1;1;0;T\nkey_link;15;1;2;13;T\n"
                                "rec;13;D;i;1;1;2\n"),
              0);
    EXPECT_EQ(names(db), (std::vector<std::string>{"C B P", "C D P", "C XD P"}));
    EXPECT_EQ(db.Priv().records.at("C XD P").keyIdent, 15);
}

TEST_F(ScreenGenDBUpdate, RecordStampsValuesAndNames)
{
    const std::string head = "SCREENGENDBLIST VERSION=5012\nbasicdotshape;C;Circle\nbasicdotshape;E;Ellipse\n"
                             "key1;1;r;Plate;PI;PL\nkey2;1;App;%s-%n;%s %n %s\nkey_link;9;1;1;0;T\n"
                             "key;7;r;App;Plate;T;I;L\n";
    CScreenGenDB db(dir.str().c_str());
    ASSERT_EQ(update(db, head + "rec;9;N;Info;2;3;1.5;2.5;3.5\n"), 0) << db.GetErrorBuffer();
    // "%n" is text; only "%s" is filled.
    const screengendatarecord& r = db.Priv().records.at("C %n N");
    EXPECT_STREQ(r.shortName, "C-%n");
    EXPECT_EQ(r.versionStamp, 5012 + 1000000);
    std::vector<double> expected(64, 0.0);
    expected[0] = 1.5;
    expected[1] = 2.5;
    expected[2] = 3.5;
    EXPECT_EQ(std::vector<double>(r.parameters, r.parameters + 64), expected);

    // Explicit names without a placeholder: every dot variant has the same long name.
    CScreenGenDB changing(dir.str().c_str());
    ASSERT_EQ(update(changing, head + "7;Short;Long;Velbrant Screen;1;1;0.5\n7;S;L;Other text;1;1;0.5\n", 1),
              0);
    EXPECT_STREQ(changing.Priv().records.at("Long").basicDotCode, "E");
    EXPECT_EQ(changing.Priv().records.count("L"), 0u); // not "Velbrant Screen": ignored
    TestSupport::TempDir other;
    CScreenGenDB strict(other.str().c_str());
    int required = 0;
    TestSupport::writeFile(other / "l.sdb", "SCREENGENDBLIST VERSION=5012\nupdatemode;2;0\n" +
                                                head.substr(29) + "7;Short;Long2;Velbrant Screen;1;1;0.5\n");
    EXPECT_EQ(strict.UpdateScreenDBFromSDBFile(0, true, required, (other / "l.sdb").string().c_str(), nullptr,
                                               nullptr),
              -1);
    EXPECT_NE(strict.GetErrorBuffer().find("Screen [Long2] has different parameters in new database"),
              std::string::npos)
        << strict.GetErrorBuffer();
}

TEST_F(ScreenGenDBUpdate, RefusedListFiles)
{
    const std::string v = "SCREENGENDBLIST VERSION=5012\n";
    const struct {
        std::string text, message;
    } cases[] = {
        {"", "Error in reading keys: Could not load 1st line"},
        {"SCREENGENDB VERSION=5012\n", "Error in reading keys: Invalid file IDENT"},
        {"screengendblist version=", "Error in reading keys: Invalid file IDENT length"},
        {"SCREENGENDBLIST VERSION=6000\nkey;1;r;A;P;T;I;L\n",
         "The ScreenDB Update file is not compatible with this version.\nDetected Update version: 6, "
         "Required "
         "version:5\nPlease uninstall the installer first."},
        {v + "basicdotshape;C;" + std::string(1004, 'n') + "\n", "line 2 longer than 1019 characters"},
        {v + "updatemode;2\n", "Error in reading file info: Invalid updatemode"},
        {v + "key1;1;r;P\n", "Error in reading keys: key1 invalid number of topics (line 1)"},
        {v + "key2;1;A;S\n", "Error in reading keys: key2 invalid number of topics (line 1)"},
        {v + "key;1;r;A\n", "Error in reading keys: key invalid number of topics (line 1)"},
        {v + "basicdotshape;C\n", "Error in reading keys: basicdotshape invalid number of topics (line 1)"},
        {v + "key2;1;A;S;L\nkey_link;100;9;1;0;T\n",
         "Error in reading keys: key1 (9) ink key_link (100) not found (line 2)"},
        {v + "key1;1;r;P;I;L\nkey_link;-5;1;3;0\n", "key_link invalid number of topics (line 2)"},
        {v + "key1;1;r;P;I;L\nkey_link;-5;1;3;0;T\n",
         "Error in reading keys: key2 (3) ink key_link (-5) not found"},
        {v + "rec;55;N;I;1;0\n", "Error in reading record: Key 55 for record not found"},
        {v + "basicdotshape;C;R\nkey;1;r;A;P;T;I;L\n1;S;L;Velbrant Screen;1;2;0.5;nan\n",
         "Error in reading record: value 2 is not a finite number"},
        {v + "basicdotshape;C;R\n77;S;L;Velbrant Screen;1;1;0.5\n", "No key (77) found for Record: L"},
        {v + "basicdotshape;C;R\nkey;1;r;A;P;T;I;L\n1;S;L;Velbrant Screen;999999;1;0.5\n",
         "importance 999999 out of range"},
    };
    for (const auto& c : cases) {
        CScreenGenDB db(dir.str().c_str());
        EXPECT_NE(update(db, c.text), 0) << c.message;
        EXPECT_NE(db.GetErrorBuffer().find(c.message), std::string::npos) << db.GetErrorBuffer();
        EXPECT_FALSE(fs::exists(catalogue())) << c.message;
    }
    // 1019 characters are taken, and the fields are cut to their sizes.
    CScreenGenDB db(dir.str().c_str());
    ASSERT_EQ(update(db, v + "basicdotshape;C;" + std::string(1003, 'n') + "\r\n"), 0) << db.GetErrorBuffer();
    EXPECT_EQ(db.Priv().basicDots.at("C"), std::string(255, 'n'));

    CScreenGenDB uninitialised(dir.str().c_str());
    uninitialised.Priv().state = 0;
    EXPECT_EQ(update(uninitialised, v), -1);
    EXPECT_NE(uninitialised.GetErrorBuffer().find("Could not update database: Database not Initialised"),
              std::string::npos);
    uninitialised.Priv().state = CScreenGenDB_Priv::kDirty;
    EXPECT_EQ(update(uninitialised, v), -1);
    EXPECT_NE(uninitialised.GetErrorBuffer().find("Could not update database: Database not proper state"),
              std::string::npos);
    int required = 0;
    EXPECT_EQ(db.UpdateScreenDBFromSDBFile(1, true, required, (dir / "missing.sdb").string().c_str(), nullptr,
                                           nullptr),
              -1);
    EXPECT_NE(db.GetErrorBuffer().find("Could not open " + (dir / "missing.sdb").string()),
              std::string::npos);
}

// What is not a regular file is refused before anything is read: a device that never ends, a
// folder, a pipe without writer (which would block the reader). A first line without line end
// longer than a line may be stops the reading there.
TEST_F(ScreenGenDBUpdate, ListFilesThatAreNotRegularFilesAreRefused)
{
    const fs::path pipe = dir / "pipe.sdb";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(dir / "folder.sdb");
    const std::pair<std::string, const char*> cases[] = {
        {"/dev/zero", " is a device, not a regular file"},
        {(dir / "folder.sdb").string(), " is a folder, not a regular file"},
        {pipe.string(), " is a named pipe, not a regular file"},
    };
    for (const auto& [name, kind] : cases) {
        CScreenGenDB db(dir.str().c_str());
        int required = 0;
        EXPECT_EQ(db.UpdateScreenDBFromSDBFile(1, true, required, name.c_str(), nullptr, nullptr), -1);
        // The refusal's text, then a line that names the path and what it is.
        const std::string errors = db.GetErrorBuffer();
        const std::size_t refused = errors.find("Could not open " + name + ": not a regular file\n");
        EXPECT_NE(refused, std::string::npos) << errors;
        EXPECT_NE(errors.find(name + kind + "\n", refused), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(catalogue()));
    }
    CScreenGenDB db(dir.str().c_str());
    EXPECT_NE(update(db, "SCREENGENDBLIST VERSION=5012" + std::string(5000000, '0')), 0);
    EXPECT_NE(db.GetErrorBuffer().find("line 1 longer than 1019 characters"), std::string::npos)
        << db.GetErrorBuffer();
}

TEST_F(ScreenGenDBUpdate, HistoryLinesOfAnUpdate)
{
    CScreenGenDB db(dir.str().c_str());
    ASSERT_EQ(update(db, kLinkedList), 0);
    const std::string time = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\n";
    const std::regex lines(time + "\t\\[        Screen Database Update\\]\tStarted\n" + time +
                           "\t\\[   Screen Database Keys Loaded\\]\tScreenGenDB Version 5012\n" + time +
                           "\t\\[          Screen Database File\\]\tWritten OK\n" + time +
                           "\t\\[       Screen Database Updated\\]\tScreenGenDB Version 5012\n");
    const std::string history = TestSupport::readFile(dir / "SCR_GENDB.log");
    EXPECT_TRUE(std::regex_match(history, lines)) << history;
}

// What is not a regular file of the folder at the history file's name never makes an update
// wait: each entry fails at once, says why, leaves that name and what a link points to outside
// the folder as they were, and the catalogue is still written.
TEST_F(ScreenGenDBUpdate, HistoryThatIsNotARegularFileIsSkipped)
{
    for (const TestSupport::NotARegularFile& c : TestSupport::sharedFolderHazards()) {
        if (TestSupport::skippedHere(c))
            continue;
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / c.name;
        fs::create_directory(folder);
        const fs::path history = folder / "SCR_GENDB.log";
        ASSERT_TRUE(c.make(history));
        TestSupport::writeFile(folder / "list.sdb", kLinkedList);
        EXPECT_TRUE(TestSupport::returnsWithin(history, [&] {
            CScreenGenDB db(folder.string().c_str());
            int required = 0;
            EXPECT_EQ(db.UpdateScreenDBFromSDBFile(kDBUpdateMode_AllowChange, true, required,
                                                   (folder / "list.sdb").c_str(), nullptr, nullptr),
                      0)
                << db.GetErrorBuffer();
            EXPECT_EQ(db.Priv().historyFailure, history.string() + c.kind);
            EXPECT_EQ(db.Priv().AddHistoryEntry("Screen Database File", "Written OK"), -1);
        })) << "an update waits on its history file";
        EXPECT_TRUE(fs::is_regular_file(folder / kScreenGenDBFile));
        EXPECT_FALSE(fs::exists(history.string() + ".gone")); // no file made through the link
        const fs::path outside = TestSupport::outsideFileOf(history);
        if (std::string(c.name) == "outside")
            EXPECT_EQ(TestSupport::readFile(outside), "outside\n");
        else
            EXPECT_FALSE(fs::exists(outside));
        std::error_code error;
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(history, error)));
    }
    // A history file the caller names is used as given, a link out of the folder too.
    const fs::path folder = dir / "given";
    fs::create_directory(folder);
    TestSupport::writeFile(folder / "list.sdb", kLinkedList);
    const fs::path given = folder / "mine.log";
    fs::create_symlink(dir / "elsewhere.log", given);
    CScreenGenDB db(folder.string().c_str());
    db.SetHistoryFile(given.c_str(), false);
    int required = 0;
    EXPECT_EQ(db.UpdateScreenDBFromSDBFile(kDBUpdateMode_AllowChange, true, required,
                                           (folder / "list.sdb").c_str(), nullptr, nullptr),
              0)
        << db.GetErrorBuffer();
    EXPECT_EQ(db.Priv().historyFailure, given.string() + " is a link that leads nowhere");
    TestSupport::writeFile(dir / "elsewhere.log", "");
    EXPECT_EQ(db.Priv().AddHistoryEntry("Screen Database File", "Written OK"), 0);
    EXPECT_NE(TestSupport::readFile(dir / "elsewhere.log").find("Written OK"), std::string::npos);
}

// A lock file that is no regular file of the catalogue's folder refuses the update and the write
// at once, says why after the refusal, and leaves the catalogue, the lock's name and what a link
// points to outside the folder as they were.
TEST_F(ScreenGenDBUpdate, LockFileThatIsNotARegularFileRefusesTheUpdate)
{
    for (const TestSupport::NotARegularFile& c : TestSupport::sharedFolderHazards()) {
        if (TestSupport::skippedHere(c))
            continue;
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / c.name;
        fs::create_directory(folder);
        TestSupport::writeFile(folder / "list.sdb", kLinkedList);
        const std::string catalogue = (folder / kScreenGenDBFile).string();
        const fs::path lock = catalogue + ".lock";
        {
            CScreenGenDB first(folder.string().c_str());
            int required = 0;
            ASSERT_EQ(first.UpdateScreenDBFromSDBFile(kDBUpdateMode_AllowChange, true, required,
                                                      (folder / "list.sdb").c_str(), nullptr, nullptr),
                      0)
                << first.GetErrorBuffer();
        }
        const std::string before = TestSupport::readFile(catalogue);
        // The refused update would have stamped another version.
        std::string next = kLinkedList;
        next.replace(next.find("VERSION=5012"), 12, "VERSION=5013");
        TestSupport::writeFile(folder / "list.sdb", next);
        fs::remove(lock);
        ASSERT_TRUE(c.make(lock));
        EXPECT_TRUE(TestSupport::returnsWithin(lock, [&] {
            CScreenGenDB db(folder.string().c_str());
            db.SetHistoryFile(nullptr, false);
            int required = 0;
            EXPECT_EQ(db.UpdateScreenDBFromSDBFile(kDBUpdateMode_AllowChange, true, required,
                                                   (folder / "list.sdb").c_str(), nullptr, nullptr),
                      -1);
            db.Priv().keys[7] = screengendatakey{};
            EXPECT_EQ(db.WriteScreenGenDBFile(), -1);
            const std::string errors = db.GetErrorBuffer();
            const std::string refusal = "Could not lock " + lock.string() + "\n";
            const size_t at = errors.find(refusal);
            ASSERT_NE(at, std::string::npos) << errors;
            const std::string cause = "ERROR-APPEND: " + lock.string() + c.kind + "\n";
            EXPECT_EQ(errors.compare(at + refusal.size(), cause.size(), cause), 0) << errors;
        })) << "an update waits on its lock file";
        EXPECT_EQ(TestSupport::readFile(catalogue), before);
        EXPECT_FALSE(fs::exists(lock.string() + ".gone"));
        const fs::path outside = TestSupport::outsideFileOf(lock);
        if (std::string(c.name) == "outside")
            EXPECT_EQ(TestSupport::readFile(outside), "outside\n");
        else
            EXPECT_FALSE(fs::exists(outside));
    }
}

// Two processes update one catalogue at the same time, one with a new object for every update,
// the other with one object throughout: every update lands.
TEST_F(ScreenGenDBUpdate, TwoProcessesUpdatingOneCatalogueBothLand)
{
    constexpr int kRounds = 25;
    std::vector<std::string> lists[2];
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kRounds; ++i) {
            const std::string k = std::to_string(1000 * (c + 1) + i);
            lists[c].push_back(listPath("SCREENGENDBLIST VERSION=5012\nbasicdotshape;C;Circle\nkey;" + k +
                                            ";r;App" + k + ";P;T;I;L\n" + k + ";S%s" + k + ";L%s" + k +
                                            ";Velbrant Screen;1;1;0.5\n",
                                        "list" + k + ".sdb"));
        }
    const std::string folder = dir.str();
    std::fflush(stdout);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            int failures = 0;
            std::unique_ptr<CScreenGenDB> kept;
            for (int i = 0; i < kRounds; ++i) {
                std::unique_ptr<CScreenGenDB> fresh;
                if (c == 0 || !kept)
                    (c == 0 ? fresh : kept).reset(new CScreenGenDB(folder.c_str()));
                CScreenGenDB& db = c == 0 ? *fresh : *kept;
                db.SetHistoryFile(nullptr, false);
                int required = 0;
                if (db.UpdateScreenDBFromSDBFile(1, false, required, lists[c][i].c_str(), nullptr, nullptr) !=
                    0)
                    ++failures;
            }
            std::fflush(stdout);
            _exit(failures);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    CScreenGenDB loaded(folder.c_str());
    ASSERT_EQ(loaded.LoadScreenGenDB(), 0);
    EXPECT_EQ(loaded.Priv().keys.size(), 2u * kRounds);
    EXPECT_EQ(loaded.Priv().records.size(), 2u * kRounds);
    EXPECT_EQ(loaded.Priv().records.count("LC1000"), 1u);
    EXPECT_EQ(loaded.Priv().records.count("LC2024"), 1u);
}

// Two processes that load the catalogue, add a key and write it, beside one that updates it from
// list files, all three started at once for 120 rounds each: every change a process was told had
// landed is in the final catalogue, every other one was told with the reason, and no temporary
// file stays behind.
TEST_F(ScreenGenDBUpdate, ThreeProcessesWritingOneCatalogueLoseNoUpdate)
{
    constexpr int kRounds = 120;
    const std::string folder = dir.str();
    const std::string start = (dir / "start").string();
    TestSupport::writeFile(start, "");
    const int gate = ::open(start.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(gate, 0);
    ASSERT_EQ(::flock(gate, LOCK_EX), 0);
    const struct {
        const char* mode;
        int first;
    } workers[] = {{"write", 10000}, {"write", 20000}, {"update", 30000}};
    std::vector<TestSupport::ChildProcess> children;
    for (const auto& w : workers)
        children.push_back(TestSupport::ChildProcess::exec(
            {DOTTAVEL_CATALOGUE_WORKER, folder, w.mode, std::to_string(w.first), std::to_string(kRounds), start}));
    for (auto& child : children) {
        std::string line;
        ASSERT_TRUE(child.readLine(line));
        ASSERT_EQ(line, "ready");
    }
    ::close(gate); // all three start now
    std::set<int64_t> landed;
    int told = 0;
    for (auto& child : children) {
        // 360 synced writes one after the other: seconds on an idle machine, minutes where the
        // disk and the cores are busy with other work. The deadline only guards a hang.
        std::istringstream out(child.readAll(std::chrono::minutes(5)));
        int lines = 0;
        for (std::string line; std::getline(out, line);) {
            // The library's own information lines go to the same output.
            if (line.rfind("landed ", 0) != 0 && line.rfind("told ", 0) != 0)
                continue;
            ++lines;
            std::istringstream words(line);
            std::string verdict;
            int64_t key = 0;
            words >> verdict >> key;
            if (verdict == "landed") {
                landed.insert(key);
            } else {
                ASSERT_EQ(verdict, "told") << line;
                EXPECT_NE(line.find("changed since it was loaded"), std::string::npos) << line;
                ++told;
            }
        }
        EXPECT_EQ(lines, kRounds);
        const TestSupport::ChildExit exit = child.wait();
        EXPECT_TRUE(exit.exited && exit.code == 0);
    }
    CScreenGenDB final(folder.c_str());
    ASSERT_EQ(final.LoadScreenGenDB(), 0) << final.GetErrorBuffer();
    for (const int64_t key : landed)
        EXPECT_EQ(final.Priv().keys.count(key), 1u) << key;
    // Nothing else came in; the updater, which loads under the lock, always lands.
    EXPECT_EQ(final.Priv().keys.size(), landed.size());
    EXPECT_EQ(landed.size() + told, 3u * kRounds);
    for (int i = 0; i < kRounds; ++i)
        EXPECT_EQ(landed.count(30000 + i), 1u) << i;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}
