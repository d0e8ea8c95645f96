// Durations: the split into 360-day years and 30-day months, and the text form.
#include <Pellix/Duration.h>

#include <gtest/gtest.h>

using Tessary::Duration;

TEST(Duration, PartsTotalsAndText)
{
    const struct {
        Duration d;
        long seconds;
        const char* text;
    } cases[] = {
        {Duration(1, 2, 3, 4, 5, 6), 31104000 + 2 * 2592000 + 3 * 86400 + 4 * 3600 + 5 * 60 + 6, "P0001-02-03T04:05:06"},
        {Duration(0, 0, 0, 0, 90, 0), 5400, "P0000-00-00T01:30:00"},
        {Duration(0, 0, 0, 0, 1, -30), 30, "P0000-00-00T00:00:30"},
        {Duration(-5), -1, "P0000-00-00T00:00:-1"},
        {Duration(0, 0, 0, 0, 0, -1), -1, "P0000-00-00T00:00:-1"},
        {Duration(), -1, "P0000-00-00T00:00:-1"},
        {Duration(0), 0, "P0000-00-00T00:00:00"},
        {Duration(2147483647L), 2147483647, "P0069-00-15T03:14:07"},
        {Duration(2147483648L), -1, "P0000-00-00T00:00:-1"},
        {Duration(69, 0, 15, 3, 14, 8), -1, "P0000-00-00T00:00:-1"},
        {Duration(1000000000000L, 0, 0, 0, 0, 0), -1, "P0000-00-00T00:00:-1"},
        {Duration(0x7fffffffffffffffL, 0, 0, 0, 0, 0), -1, "P0000-00-00T00:00:-1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.d.GetNumberOfSeconds(), c.seconds) << c.text;
        EXPECT_EQ(c.d.IsValid(), c.seconds != -1) << c.text;
        EXPECT_EQ(c.d.GetISO8601String(), c.text);
    }
    const Duration d(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(d.GetYears(), 1);
    EXPECT_EQ(d.GetMonths(), 2);
    EXPECT_EQ(d.GetDays(), 3);
    EXPECT_EQ(d.GetHours(), 4);
    EXPECT_EQ(d.GetMinutes(), 5);
    EXPECT_EQ(d.GetSeconds(), 6);
}

TEST(Duration, ReadsItsTextAndRefusesOthers)
{
    const struct {
        const char* text;
        long seconds;
    } cases[] = {
        {"P0001-02-03T04:05:06", Duration(1, 2, 3, 4, 5, 6).GetNumberOfSeconds()},
        {"P0000-00-00T00:00:-1", -1},
        {"P0000-00-00T01:90:00", 3600 + 5400},
        {"P 1-2-3T4:5:6", Duration(1, 2, 3, 4, 5, 6).GetNumberOfSeconds()},
        {"P0001-02-03T04:05:06 and more", Duration(1, 2, 3, 4, 5, 6).GetNumberOfSeconds()},
        {"P0001-02-03T04:05", -1},
        {"P0001-02-03", -1},
        {"P000a-02-03T04:05:06", -1},
        {"Q0001-02-03T04:05:06", -1},
        {"P0001-02-03 04:05:06", -1},
        {"P0001-02-03T04:05:x", -1},
        {"P00001-02-03T04:05:06", -1},
        {"", -1},
        {"P9999-99-99T99:99:99", -1},
        {"P0069-00-15T03:14:07", 2147483647},
        {"P0069-00-15T03:14:08", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Duration(std::string(c.text)).GetNumberOfSeconds(), c.seconds) << c.text;
}

TEST(Duration, Equality)
{
    EXPECT_EQ(Duration(), Duration(-7));
    EXPECT_EQ(Duration(3600), Duration(0, 0, 0, 1, 0, 0));
    EXPECT_NE(Duration(1), Duration(2));
    Duration a(5);
    a = Duration(6);
    EXPECT_EQ(a.GetNumberOfSeconds(), 6);
}
