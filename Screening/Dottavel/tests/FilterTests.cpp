// The output filter: angle families, ruling limits, the groove's own exclusions, union, equality
// and the "OutputFilter" topic written through the resource database and read back through the
// screen information reader.
#include <Dottavel/Filter.h>

#include <Rodaven/Rodaven.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <string>

TEST(DottavelFilter, AngleFamilies)
{
    struct Case {
        double angle;
        bool offset;
    };
    const Case cases[] = {{105.0, true}, {359.9, false}, {-15.0, false}, {-90.0, true}, {0.0, true},
                          {7.5, false},  {45.9, true},   {82.5, false}, {180.0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(CFilter::IsOffsetAngle(c.angle), c.offset) << c.angle;
}

TEST(DottavelFilter, FilteredOut)
{
    struct Case {
        const char* name;
        CFilter filter;
        double angle, ruling;
        bool out;
    };
    const Case cases[] = {
        {"default passes all", CFilter(), 7.5, 150, false},
        {"flexo forbidden", CFilter(true, false, -1, -1), 7.5, 150, true},
        {"flexo forbidden, offset angle", CFilter(true, false, -1, -1), 45.0, 150, false},
        {"offset forbidden", CFilter(false, true, -1, -1), 45.0, 150, true},
        {"limits: below", CFilter(true, true, 100, 200), 45.0, 99.9, true},
        {"limits: minimum passes", CFilter(true, true, 100, 200), 45.0, 100, false},
        {"limits: maximum passes", CFilter(true, true, 100, 200), 45.0, 200, false},
        {"limits: above", CFilter(true, true, 100, 200), 45.0, 200.1, true},
        {"limits: ruling 0 passes", CFilter(true, true, 100, 200), 45.0, 0, false},
        {"limit 0 keeps the filter on", CFilter(true, true, 0.0, -1.0), 45.0, 5000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.filter.IsFilteredOut(c.angle, c.ruling), c.out) << c.name;
    EXPECT_TRUE(CFilter().IsFilterOff());
    EXPECT_FALSE(CFilter(true, true, 0.0, -1.0).IsFilterOff());
    EXPECT_FALSE(CFilter(true, true, 0.0, -1.0).HasRulingsFiltered());
    EXPECT_EQ(CFilter(true, true, 100, -1).GetMinRuling(), -1.0);
}

TEST(DottavelFilter, GrooveExclusions)
{
    struct Case {
        double angle, ruling;
        bool excluded;
    };
    const Case cases[] = {{44.6, 400, true},  {45.0, 353.0, false}, {30.0, 50.0, true}, {59.5, 10, true},
                          {14.5, 354, true},  {22.5, 1000, false},  {-0.4, 400, true},  {75.0, 353.1, true}};
    for (const Case& c : cases)
        EXPECT_EQ(CFilter::InternalFilter(c.angle, c.ruling), c.excluded) << c.angle << " " << c.ruling;
}

TEST(DottavelFilter, UnionAndEquality)
{
    CFilter a(true, true, 100, 200);
    a.SetFilterUnion(CFilter(true, true, 150, 300));
    EXPECT_EQ(a.GetMinRuling(), 150);
    EXPECT_EQ(a.GetMaxRuling(), 200);
    CFilter b;
    b.SetFilterUnion(CFilter(true, true, 150, 300));
    EXPECT_EQ(b.GetMinRuling(), 150);
    EXPECT_EQ(b.GetMaxRuling(), 300);
    CFilter c(true, false, -1, -1);
    c.SetFilterUnion(CFilter(false, true, -1, -1));
    EXPECT_FALSE(c.OffsetAngleAllowed());
    EXPECT_FALSE(c.FlexoAngleAllowed());
    CFilter d;
    d.SetFilterUnion(CFilter());
    EXPECT_TRUE(d.IsFilterOff());

    EXPECT_EQ(CFilter(true, true, 100, 200), CFilter(true, true, 100.05, 199.95));
    EXPECT_NE(CFilter(true, true, 100, 200), CFilter(true, true, 100.2, 200));
    EXPECT_NE(CFilter(true, false, 100, 200), CFilter(true, true, 100, 200));
    CFilter e = a;
    EXPECT_EQ(e, a);
    e.SetFilterOff();
    EXPECT_TRUE(e.IsFilterOff());
}

TEST(DottavelFilter, WriteThenReadThroughTheDotFile)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "scrinfo_testdot.dat").string();
    const CFilter filters[] = {CFilter(), CFilter(true, false, 80.5, 180.25), CFilter(false, true, -1, -1)};
    for (const CFilter& f : filters) {
        int file = 0;
        rdb_db* db = rdb_open_create(path.c_str(), &file);
        ASSERT_NE(db, nullptr);
        ASSERT_NE(rdb_add_topic(db, file, "dotname", nullptr), 0);
        ASSERT_NE(rdb_add_item(db, "dotname", "name", "Test dot", nullptr), 0);
        std::string message;
        ASSERT_EQ(f.WriteFilterInfo(db, file, message), 0) << message;
        // The dot file closes the topic the way the screen resource manager does.
        ASSERT_NE(rdb_add_item(db, "OutputFilter", nullptr, nullptr, " "), 0);
        ASSERT_NE(rdb_flush(db), 0);
        rdb_close(db);

        scrinfo_handle* handle = scrinfo_open(dir.str().c_str());
        ASSERT_NE(handle, nullptr);
        CFilter read(false, false, 1, 2);
        EXPECT_EQ(read.ReadFilterInfo(handle, "testdot", message), 0) << message;
        EXPECT_EQ(read, f);
        EXPECT_EQ(read.ReadFilterInfo(handle, "nodot", message), 2);
        EXPECT_EQ(message, "Error in scrinfo_get_outputfilter(nodot)");
        scrinfo_close(handle);
    }
    std::string message;
    CFilter f;
    EXPECT_EQ(f.ReadFilterInfo(nullptr, "x", message), 1);
    EXPECT_EQ(message, "invalid scrinfo handle");
    EXPECT_EQ(f.WriteFilterInfo(nullptr, 1, message), 1);
    EXPECT_EQ(message, "invalid rdb handle");
    rdb_db* db = rdb_open();
    EXPECT_EQ(f.WriteFilterInfo(db, 0, message), 1);
    EXPECT_EQ(message, "invalid datfile");
    rdb_close(db);
}
