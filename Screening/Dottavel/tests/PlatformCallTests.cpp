// The file access and resource database calls the screening library relies on, one test per call.
#include <Cadrillo/Cadrillo.h>
#include <Rodaven/Rodaven.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name) { ::setenv(name, value.c_str(), 1); }
    ~ScopedVariable() { ::unsetenv(m_name.c_str()); }

private:
    std::string m_name;
};

struct Descriptor {
    explicit Descriptor(const char* kind) : fd(fdbset(0, kind)) {}
    ~Descriptor() { fdbfree(fd); }
    fdbtyp* fd;
};

} // namespace

TEST(DottavelFileCalls, DefaultSpecificationsNameFolderAndType)
{
    TestSupport::TempDir dir;
    ScopedVariable csb("csb_", dir.str());
    ScopedVariable screens("XJ_DATA_SCREENS", dir.str());
    for (const char* kind : {"stream", "Stream", "s"}) {
        SCOPED_TRACE(kind);
        Descriptor out(kind);
        ASSERT_NE(out.fd, nullptr);
        fopenw(out.fd, "tile", "csb_:.csb", 0);
        ASSERT_EQ(cdl_error, CDL_OK);
        EXPECT_EQ(fputm(out.fd, "CSB", 3), 3);
        ASSERT_EQ(fclosx(out.fd), 0);
        EXPECT_EQ(TestSupport::readFile(dir / "tile.csb"), "CSB");
    }
    Descriptor dsf("s");
    fopenw(dsf.fd, "round", "XJ_DATA_SCREENS:.dsf", 0);
    ASSERT_EQ(cdl_error, CDL_OK);
    fclosx(dsf.fd);
    EXPECT_TRUE(std::filesystem::exists(dir / "round.dsf"));
    Descriptor in("stream");
    fopenr(in.fd, "round", "XJ_DATA_SCREENS:.dsf", 0);
    EXPECT_EQ(cdl_error, CDL_OK);
    fclosx(in.fd);
    fopenr(in.fd, "absent", "XJ_DATA_SCREENS:.dsf", 0);
    EXPECT_NE(cdl_error, CDL_OK);
}

TEST(DottavelFileCalls, LittleEndianValuesPositionsAndSize)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "values.bin").string();
    {
        Descriptor out("stream");
        ASSERT_EQ(fopenw(out.fd, path.c_str(), nullptr, 0), 0);
        EXPECT_EQ(fputb(out.fd, 0xAB), 0);
        EXPECT_EQ(fputw(out.fd, 0x3150), 0);
        EXPECT_EQ(fputl(out.fd, 0x7301A5C3), 0);
        EXPECT_EQ(fgetp(out.fd), 7);
        EXPECT_EQ(fputp(out.fd, 1), 7); // the position before the call
        EXPECT_EQ(fputw(out.fd, -2), 0);
        ASSERT_EQ(fclosx(out.fd), 0);
    }
    EXPECT_EQ(TestSupport::readFile(path), std::string("\xAB\xFE\xFF\xC3\xA5\x01\x73", 7));
    Descriptor in("stream");
    ASSERT_EQ(fopenr(in.fd, path.c_str(), nullptr, 0), 0);
    EXPECT_EQ(fgeteof(in.fd), 7);
    uint8_t b = 0;
    int16_t w = 0;
    int32_t l = 0;
    EXPECT_EQ(fgetb(in.fd, &b), 0);
    EXPECT_EQ(fgetw(in.fd, &w), 0);
    EXPECT_EQ(fgetl(in.fd, &l), 0);
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, -2);
    EXPECT_EQ(l, 0x7301A5C3);
    fputp(in.fd, 3);
    char bytes[8] = {};
    EXPECT_EQ(fgetm(in.fd, bytes, 8), 4); // short at the end of the file
    EXPECT_EQ(std::string(bytes, 4), std::string("\xC3\xA5\x01\x73", 4));
    fclosx(in.fd);
}

TEST(DottavelFileCalls, LineRecordsSearchDeleteNamesAndNumbers)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "list.txt").string();
    {
        Descriptor out("var");
        ASSERT_EQ(fopenw(out.fd, path.c_str(), nullptr, 0), 0);
        EXPECT_EQ(fputstr(out.fd, "PlateCell_a"), 0);
        EXPECT_EQ(fputstr(out.fd, "PlateCell_b"), 0);
        fclosx(out.fd);
    }
    Descriptor in("var");
    ASSERT_EQ(fopenr(in.fd, path.c_str(), nullptr, 0), 0);
    char record[CDL_RECORD_MAX];
    EXPECT_GT(fgetstr(in.fd, record), 0);
    EXPECT_STREQ(record, "PlateCell_a");
    EXPECT_GT(fgetstr(in.fd, record), 0);
    EXPECT_LE(fgetstr(in.fd, record), 0); // the end
    fclosx(in.fd);

    char part[CDL_NAME_MAX];
    ASSERT_NE(fparse(part, "screens/round.csb", ".dsf", "TYPE"), 0);
    EXPECT_STREQ(part, ".csb");
    ASSERT_NE(fparse(part, "screens/round", ".dsf", "TYPE"), 0);
    EXPECT_STREQ(part, ".dsf");
    ASSERT_NE(fparse(part, "screens/round.csb", ".dsf", "NAME"), 0);
    EXPECT_STREQ(part, "round");

    TestSupport::writeFile(dir / "PlateCell1.csb", "1");
    TestSupport::writeFile(dir / "PlateCell2.csb", "2");
    TestSupport::writeFile(dir / "Other.csb", "3");
    cdl_search* search = fsinit(0, "PlateCell*.csb", dir.path().string().c_str());
    ASSERT_NE(search, nullptr);
    char hit[CDL_PATH_MAX];
    int hits = 0;
    while (fsearch(search, hit) > 0 && hit[0] != '\0')
        ++hits;
    EXPECT_EQ(hits, 2);
    fsfree(search);
    EXPECT_EQ(fdelete((dir / "Other.csb").string().c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "Other.csb"));

    ScopedVariable set("DOTTAVEL_TEST_LOGICAL", "value");
    char value[CDL_NAME_MAX];
    EXPECT_NE(lognam("DOTTAVEL_TEST_LOGICAL", value), 0);
    EXPECT_STREQ(value, "value");
    EXPECT_EQ(lognam("DOTTAVEL_TEST_UNSET_LOGICAL", value), 0);
    char number[32];
    const double d = 0.5;
    convda(&d, number);
    EXPECT_STREQ(number, "0.5");
}

TEST(DottavelFileCalls, MemoryZones)
{
    cdl_zone* zone = cdl_zcreate(2, 131056);
    ASSERT_NE(zone, nullptr);
    auto* block = static_cast<unsigned char*>(cdl_zalloc(zone, 100));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(block[i], 0);
    EXPECT_EQ(cdl_zfree(zone, block, 100), 0);
    cdl_zdelete(zone);
}

TEST(DottavelResourceCalls, TopicsItemsEndOfTopicAndSearch)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "scrinfo_X.dat").string();
    int file = 0;
    rdb_db* db = rdb_open_create(path.c_str(), &file);
    ASSERT_NE(db, nullptr);
    for (const char* topic : {"AdvancedParameters", "OutputFilter", "Concentric", "Tavernel", "CellCenter",
                              "WendrillScreen", "PlateCell"}) {
        EXPECT_NE(rdb_add_topic(db, file, topic, nullptr), 0) << topic;
        EXPECT_NE(rdb_add_item(db, topic, "value", "%d", nullptr), 0);
        EXPECT_NE(rdb_add_item(db, topic, nullptr, nullptr, " "), 0); // the end of the topic
    }
    EXPECT_NE(rdb_add_item(db, "WendrillScreen", "perfo_shift", "1.500000", nullptr), 0);
    ASSERT_NE(rdb_flush(db), 0);
    rdb_close(db);

    int status = -1;
    rdb_db* read = rdb_open_push(path.c_str(), &status);
    ASSERT_NE(read, nullptr);
    char* value = nullptr;
    ASSERT_NE(rdb_search(read, "WendrillScreen", "perfo_shift", &value), 0);
    EXPECT_STREQ(value, "1.500000");
    EXPECT_EQ(rdb_search(read, "WendrillScreen", "absent", &value), 0);
    char* item = nullptr;
    int items = 0;
    while (rdb_list_item(read, "PlateCell", items, &item, &value))
        ++items;
    EXPECT_EQ(items, 1); // the end-of-topic entry stores nothing
    rdb_close(read);

    EXPECT_EQ(rdb_open_push((dir / "absent.dat").string().c_str(), &status), nullptr);
    EXPECT_EQ(rdb_err, RDB_E_OPEN);
    EXPECT_EQ(status, RDB_E_OPEN);
}
