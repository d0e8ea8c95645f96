// Loading files, look-ups, the current topic, listing and the error codes of reading.
#include "Contents.h"

#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace RodavenTest;

TEST(RodavenReading, MissingFileGivesErrorTwo)
{
    TestSupport::TempDir dir;
    rdb_db* db = rdb_open();
    ASSERT_NE(db, nullptr);
    DbCloser closer{db};
    EXPECT_EQ(rdb_push_rfile(db, (dir.str() + "missing.res").c_str()), 0);
    EXPECT_EQ(rdb_err, 2);
    EXPECT_EQ(rdb_push_rfile(db, dir.str().c_str()), 0) << "a folder is no file";
    EXPECT_EQ(rdb_err, RDB_E_OPEN);

    int status = -1;
    EXPECT_EQ(rdb_open_push((dir.str() + "missing.res").c_str(), &status), nullptr);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(rdb_err, 2);
}

// Resource files (inks, processes, screen information, localised texts) are read only from
// regular files: a named pipe or a device of that name is refused at once.
TEST(RodavenReading, WhatIsNotARegularFileIsRefusedAtOnce)
{
    TestSupport::TempDir dir;
    const std::filesystem::path pipe = dir / "inks.res";
    ASSERT_TRUE(TestSupport::makeNamedPipe(pipe));
    for (const std::string path : {pipe.string(), dir.str() + "INKS.RES", std::string("/dev/zero")}) {
        int status = 0;
        rdb_db* db = nullptr;
        EXPECT_TRUE(TestSupport::returnsWithin(pipe, [&] { db = rdb_open_push(path.c_str(), &status); }))
            << path << ": the reader waits";
        EXPECT_EQ(db, nullptr) << path;
        EXPECT_NE(status, 0) << path;
        if (db)
            rdb_close(db);
    }
}

TEST(RodavenReading, SuccessClearsTheErrorCode)
{
    rdb_db* db = rdb_open();
    DbCloser closer{db};
    rdb_search(db, "none", "none", nullptr);
    EXPECT_EQ(rdb_err, RDB_E_NOTFOUND);
    EXPECT_TRUE(rdb_push_rdata(db, "[T]\na = 1\n"));
    EXPECT_EQ(rdb_err, 0);
    EXPECT_TRUE(rdb_search(db, "T", "a", nullptr));
    EXPECT_EQ(rdb_err, 0);
}

TEST(RodavenReading, ErrorCodeIsPerThread)
{
    rdb_db* db = rdb_open();
    DbCloser closer{db};
    EXPECT_EQ(rdb_search(db, "none", "none", nullptr), 0);
    int other = -1;
    std::thread([&] { other = rdb_err; }).join();
    EXPECT_EQ(other, 0);
    EXPECT_EQ(rdb_err, RDB_E_NOTFOUND);
}

TEST(RodavenReading, SeveralFilesAreLoadedTogether)
{
    TestSupport::TempDir dir;
    TestSupport::writeFile(dir / "calib.res", "[calib]\nwidth = 210\n[shared]\nfrom = calib\n");
    TestSupport::writeFile(dir / "table.res", "[table]\nNTAB = 2\n[SHARED]\nalso = table\nfrom = table\n");
    TestSupport::writeFile(dir / "page.res", "[page]\nWIDTH = 297\r\n");
    rdb_db* db = rdb_open();
    DbCloser closer{db};
    for (const char* name : {"calib.res", "table.res", "page.res"})
        ASSERT_TRUE(rdb_push_rfile(db, (dir.str() + name).c_str())) << name;

    const Contents expected = {
        {"calib", {{"width", "210"}}},
        {"shared", {{"from", "calib"}, {"also", "table"}, {"from", "table"}}},
        {"table", {{"NTAB", "2"}}},
        {"page", {{"WIDTH", "297"}}},
    };
    EXPECT_EQ(contentsOf(db), expected);
    char* value = nullptr;
    ASSERT_TRUE(rdb_search(db, "Shared", "FROM", &value));
    EXPECT_STREQ(value, "calib") << "the first of a repeated item is found";
    int number = 0;
    ASSERT_TRUE(rdb_search_int(db, "table", "ntab", &number));
    EXPECT_EQ(number, 2);
}

TEST(RodavenReading, NamesMatchIgnoringAsciiCase)
{
    rdb_db* db = rdb_open();
    DbCloser closer{db};
    ASSERT_TRUE(rdb_push_rdata(db, "[Screen Angles]\nModulo = 90\n\xC3\x84nderung = ja\n"));
    struct Case {
        const char* topic;
        const char* item;
        bool found;
    };
    const Case cases[] = {
        {"Screen Angles", "Modulo", true},           {"SCREEN ANGLES", "modulo", true},
        {"screen angles", "MODULO", true},           {"Screen  Angles", "Modulo", false},
        {"Screen Angles", "Modul", false},           {"Screen Angles", "\xC3\x84nderung", true},
        {"Screen Angles", "\xC3\xA4nderung", false}, // ASCII only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.topic) + "/" + c.item);
        EXPECT_EQ(rdb_search(db, c.topic, c.item, nullptr), c.found ? 1 : 0);
    }
}

TEST(RodavenReading, CurrentTopicFollowsTheLookups)
{
    rdb_db* db = rdb_open();
    DbCloser closer{db};
    ASSERT_TRUE(rdb_push_rdata(db, "[one]\na = 1\n[two]\na = 2\nb = 3\n"));
    char* value = nullptr;
    EXPECT_EQ(rdb_search_item(db, "a", &value, 0), 0) << "no current topic yet";

    EXPECT_EQ(rdb_search(db, "two", "missing", &value), 0);
    ASSERT_TRUE(rdb_search_item(db, "a", &value, 0)) << "a topic found becomes current";
    EXPECT_STREQ(value, "2");

    ASSERT_TRUE(rdb_search_topic(db, "ONE"));
    ASSERT_TRUE(rdb_search_item(db, "A", &value, 0));
    EXPECT_STREQ(value, "1");
    EXPECT_EQ(rdb_search_item(db, "b", &value, 0), 0);
    EXPECT_EQ(rdb_err, RDB_E_NOTFOUND);

    EXPECT_EQ(rdb_search_topic(db, "three"), 0);
    EXPECT_EQ(rdb_err, RDB_E_NOTFOUND);
    ASSERT_TRUE(rdb_search_item(db, "a", &value, 0)) << "a failed look-up keeps the current topic";
    EXPECT_STREQ(value, "1");
}

TEST(RodavenReading, ListsTopicsAndItemsInFileOrder)
{
    rdb_db* db = rdb_open();
    DbCloser closer{db};
    ASSERT_TRUE(rdb_push_rdata(db, "[Tolerances]\nz = 1\nb = 2\na = 3\n[General]\nVersion = 1.0\n"));
    char* topic = nullptr;
    ASSERT_TRUE(rdb_list_topic(db, 0, &topic));
    EXPECT_STREQ(topic, "Tolerances");
    ASSERT_TRUE(rdb_list_topic(db, 1, &topic));
    EXPECT_STREQ(topic, "General");
    EXPECT_EQ(rdb_list_topic(db, 2, &topic), 0);
    EXPECT_EQ(rdb_list_topic(db, -1, &topic), 0);

    ASSERT_TRUE(rdb_search_topic(db, "tolerances"));
    const char* names[] = {"z", "b", "a"};
    char* item = nullptr;
    char* value = nullptr;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rdb_list_item(db, nullptr, i, &item, &value)) << i;
        EXPECT_STREQ(item, names[i]);
        double number = 0;
        EXPECT_TRUE(rdb_search_double(db, "Tolerances", item, &number))
            << "pointers stay valid over look-ups";
        EXPECT_EQ(number, i + 1);
    }
    EXPECT_EQ(rdb_list_item(db, nullptr, 3, &item, &value), 0);
    ASSERT_TRUE(rdb_list_item(db, "general", 0, &item, &value));
    EXPECT_STREQ(value, "1.0");
    EXPECT_EQ(rdb_list_item(db, "missing", 0, &item, &value), 0);
}

TEST(RodavenReading, StringLookupsAreBoundedByTheBuffer)
{
    rdb_db* db = rdb_open();
    DbCloser closer{db};
    ASSERT_TRUE(rdb_push_rdata(db, "[General]\nReference = FOGRA39\n"));
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_TRUE(rdb_search_string(db, "General", "Reference", buffer, 8));
    EXPECT_STREQ(buffer, "FOGRA39");

    char small[7];
    std::memcpy(small, "kept", 5);
    EXPECT_EQ(rdb_search_string(db, "General", "Reference", small, sizeof small), 0);
    EXPECT_EQ(rdb_err, RDB_E_TRUNCATED);
    EXPECT_STREQ(small, "kept");
    EXPECT_EQ(rdb_search_qstring(db, "General", "Missing", small, sizeof small), 0);
    EXPECT_EQ(rdb_err, RDB_E_NOTFOUND);
    EXPECT_STREQ(small, "kept");
    EXPECT_EQ(rdb_search_string(db, "General", "Reference", small, 0), 0);
    EXPECT_EQ(rdb_err, RDB_E_ARGUMENT);
    ASSERT_TRUE(rdb_search_qstring(db, "general", "reference", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "FOGRA39");
}

TEST(RodavenReading, NullArgumentsAreRefused)
{
    rdb_db* db = rdb_open();
    DbCloser closer{db};
    char* value = nullptr;
    int number = 0;
    double real = 0;
    char buffer[4];
    EXPECT_EQ(rdb_push_rfile(nullptr, "x"), 0);
    EXPECT_EQ(rdb_err, RDB_E_ARGUMENT);
    EXPECT_EQ(rdb_push_rfile(db, nullptr), 0);
    EXPECT_EQ(rdb_push_rdata(db, nullptr), 0);
    EXPECT_EQ(rdb_push_rdata_n(db, nullptr, 3), 0);
    EXPECT_TRUE(rdb_push_rdata_n(db, nullptr, 0));
    EXPECT_EQ(rdb_search(nullptr, "a", "b", &value), 0);
    EXPECT_EQ(rdb_search(db, nullptr, "b", &value), 0);
    EXPECT_EQ(rdb_search(db, "a", nullptr, &value), 0);
    EXPECT_EQ(rdb_err, RDB_E_ARGUMENT);
    EXPECT_EQ(rdb_search_item(nullptr, "a", &value, 0), 0);
    EXPECT_EQ(rdb_search_topic(db, nullptr), 0);
    EXPECT_EQ(rdb_search_int(db, "a", "b", nullptr), 0);
    EXPECT_EQ(rdb_search_int(nullptr, "a", "b", &number), 0);
    EXPECT_EQ(rdb_search_double(db, "a", "b", nullptr), 0);
    EXPECT_EQ(rdb_search_double(db, nullptr, "b", &real), 0);
    EXPECT_EQ(rdb_search_string(db, "a", "b", nullptr, 4), 0);
    EXPECT_EQ(rdb_search_string(nullptr, "a", "b", buffer, 4), 0);
    EXPECT_EQ(rdb_list_item(nullptr, "a", 0, &value, &value), 0);
    EXPECT_EQ(rdb_list_topic(nullptr, 0, &value), 0);
    EXPECT_EQ(rdb_open_push(nullptr, nullptr), nullptr);
    rdb_close(nullptr);
}

struct NumberListCase {
    const char* text;
    int count;
    std::vector<double> expected;
};

const NumberListCase kNumberLists[] = {
    {"0 10.5 100", 8, {0, 10.5, 100}},
    {"0,10.5,100", 8, {0, 10.5, 100}},
    {" 1 , 2,,3\t4 ", 8, {1, 2, 3, 4}},
    {"1 2 3 4 5", 3, {1, 2, 3}},
    {"-1.5e2 +2", 8, {-150, 2}},
    {"1 x 3", 8, {1}},
    {"1,5", 8, {1, 5}}, // commas separate, never a decimal comma
    {"", 8, {}},
    {"abc", 8, {}},
    {"1 2", 0, {}},
};

TEST(RodavenReading, NumberListsFromItemText)
{
    for (const NumberListCase& c : kNumberLists) {
        SCOPED_TRACE(c.text);
        std::vector<double> values(8, -999);
        const int read = str_double_from_itemstr(c.text, values.data(), c.count);
        ASSERT_EQ(read, static_cast<int>(c.expected.size()));
        for (int i = 0; i < read; ++i)
            EXPECT_DOUBLE_EQ(values[i], c.expected[i]);
        for (size_t i = c.expected.size(); i < values.size(); ++i)
            EXPECT_EQ(values[i], -999) << "written past the count at " << i;
    }
    double value = 0;
    EXPECT_EQ(str_double_from_itemstr(nullptr, &value, 1), 0);
    EXPECT_EQ(str_double_from_itemstr("1", nullptr, 1), 0);
}

} // namespace
