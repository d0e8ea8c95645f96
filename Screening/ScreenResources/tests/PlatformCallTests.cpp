// The resource database and file access calls the screen resource manager relies on, one test
// per call.
#include <Cadrillo/Cadrillo.h>
#include <Rodaven/Rodaven.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string TopicAt(rdb_db* db, int index)
{
    char* name = nullptr;
    return rdb_list_topic(db, index, &name) ? std::string(name) : std::string("<none>");
}

} // namespace

TEST(KovatermResourceCalls, EndOfTopicEntryIsAcceptedAndStoresNothing)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "t.re2").string();
    int file = 0;
    rdb_db* db = rdb_open_create(path.c_str(), &file);
    ASSERT_NE(db, nullptr);
    ASSERT_NE(rdb_add_topic(db, file, "lin_0", nullptr), 0);
    ASSERT_NE(rdb_add_item(db, "lin_0", "num", "1", nullptr), 0);
    EXPECT_NE(rdb_add_item(db, "lin_0", nullptr, nullptr, " "), 0);
    ASSERT_NE(rdb_flush(db), 0);
    rdb_close(db);

    db = rdb_open();
    ASSERT_NE(rdb_push_rfile(db, path.c_str()), 0);
    char* item = nullptr;
    char* value = nullptr;
    ASSERT_EQ(rdb_list_item(db, "lin_0", 0, &item, &value), 1);
    EXPECT_STREQ(item, "num");
    EXPECT_EQ(rdb_list_item(db, "lin_0", 1, &item, &value), 0);
    rdb_close(db);
}

TEST(KovatermResourceCalls, InsertTopicAtPositionZeroComesFirst)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "t.re2").string();
    int file = 0;
    rdb_db* db = rdb_open_create(path.c_str(), &file);
    ASSERT_NE(db, nullptr);
    ASSERT_NE(rdb_add_topic(db, file, "lin_0", nullptr), 0);
    ASSERT_NE(rdb_add_topic(db, file, "lin_45", nullptr), 0);
    ASSERT_NE(rdb_set_insertmode(db, 0), 0);
    ASSERT_NE(rdb_insert_topic(db, file, 0, "angles", nullptr), 0);
    ASSERT_NE(rdb_set_insertmode(db, 1), 0);
    ASSERT_NE(rdb_add_item(db, "angles", "modulo", "90", nullptr), 0);
    ASSERT_NE(rdb_add_topic(db, file, "lin_75", nullptr), 0);
    ASSERT_NE(rdb_flush(db), 0);
    rdb_close(db);

    db = rdb_open();
    ASSERT_NE(rdb_push_rfile(db, path.c_str()), 0);
    EXPECT_EQ(TopicAt(db, 0), "angles");
    EXPECT_EQ(TopicAt(db, 1), "lin_0");
    EXPECT_EQ(TopicAt(db, 2), "lin_45");
    EXPECT_EQ(TopicAt(db, 3), "lin_75");
    rdb_close(db);
}

TEST(KovatermResourceCalls, MissingFileSetsErrorTwo)
{
    TestSupport::TempDir dir;
    rdb_db* db = rdb_open();
    ASSERT_NE(db, nullptr);
    rdb_err = 0;
    EXPECT_EQ(rdb_push_rfile(db, (dir / "absent.re2").string().c_str()), 0);
    EXPECT_EQ(rdb_err, 2);
    TestSupport::writeFile(dir / "bad.re2", "[angles\nmodulo = 90\n");
    rdb_push_rfile(db, (dir / "bad.re2").string().c_str());
    EXPECT_NE(rdb_err, 0);
    EXPECT_NE(rdb_err, 2);
    rdb_close(db);
}

TEST(KovatermFileCalls, FputpReturnsThePreviousPosition)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "p.bin").string();
    fdbtyp* fd = fdbset(0, "s");
    ASSERT_NE(fd, nullptr);
    ASSERT_EQ(fopenw(fd, path.c_str(), nullptr, 0), 0);
    EXPECT_EQ(fputm(fd, "abcdef", 6), 6);
    EXPECT_EQ(fputp(fd, 2), 6);
    EXPECT_EQ(fputm(fd, "XY", 2), 2);
    EXPECT_EQ(fputp(fd, 6), 4);
    EXPECT_EQ(fgetp(fd), 6);
    ASSERT_EQ(fclosx(fd), 0);
    fdbfree(fd);
    EXPECT_EQ(TestSupport::readFile(path), "abXYef");
}

TEST(KovatermFileCalls, MemoryZonesOfBothCallerSizes)
{
    for (const int type : {2, 6}) {
        SCOPED_TRACE(type);
        cdl_zone* zone = cdl_zcreate(type, type == 2 ? 131056 : 1048576);
        ASSERT_NE(zone, nullptr);
        auto* block = static_cast<unsigned char*>(cdl_zalloc(zone, 1000));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(std::vector<unsigned char>(block, block + 1000), std::vector<unsigned char>(1000, 0));
        std::memset(block, 0xAB, 1000);
        EXPECT_EQ(cdl_zfree(zone, block, 1000), 0);
        void* big = cdl_zalloc(zone, 2 * 1048576);
        EXPECT_NE(big, nullptr);
        cdl_zreset(zone);
        EXPECT_NE(cdl_zalloc(zone, 16), nullptr);
        cdl_zdelete(zone);
    }
}

TEST(KovatermFileCalls, SepstrDefaultSplitsRowsAtBlanksTabsAndCommas)
{
    struct Case {
        const char* text;
        int separator;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"150,dot150.csb,0,0,0", 0, {"150", "dot150.csb", "0", "0", "0"}},
        {"0, 15 ,45\t75", 0, {"0", "15", "45", "75"}},
        {"100,def", 0, {"100", "def"}},
        {"a,,b", ',', {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string buffer = c.text;
        char* fields[29] = {};
        const int n = sepstr(buffer.data(), c.separator, fields, 29);
        EXPECT_EQ(std::vector<std::string>(fields, fields + n), c.fields);
    }
}
