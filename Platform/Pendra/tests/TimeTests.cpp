// ISO 8601 time texts: offsets on both sides of UTC, summer time, the test clock, buffers.
#include <Pendra/ISO8601Support.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Sets the process time zone for one test and restores the previous one.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            previous = old, hadPrevious = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone()
    {
        if (hadPrevious)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string previous;
    bool hadPrevious = false;
};

constexpr std::time_t kWinter = 1765704030;  // 2025-12-14T09:20:30Z
constexpr std::time_t kSummer = 1751371200;  // 2025-07-01T12:00:00Z

}  // namespace

TEST(PendraTimeLocale, FormatsLocalTimeWithOffset)
{
    struct Case {
        const char* zone;
        std::time_t moment;
        const char* text;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", kWinter, "2025-12-14T10:20:30+01:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", kSummer, "2025-07-01T14:00:00+02:00"},
        {"UTC0", kWinter, "2025-12-14T09:20:30+00:00"},
        {"NST3:30", kWinter, "2025-12-14T05:50:30-03:30"},
        {"IST-5:30", kSummer, "2025-07-01T17:30:00+05:30"},
    };
    for (const Case& c : cases) {
        TimeZone zone(c.zone);
        EXPECT_EQ(Pendra::ISO8601Support::Format(c.moment), c.text) << c.zone;
    }
}

TEST(PendraTime, TestClockAndBuffers)
{
    TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    Pendra::ISO8601Support::SetClock([] { return kWinter; });
    EXPECT_EQ(Pendra::ISO8601Support::CurrentTime(), "2025-12-14T10:20:30+01:00");
    char exact[26];
    EXPECT_TRUE(Pendra::ISO8601Support::CurrentTime(exact, sizeof exact));
    EXPECT_STREQ(exact, "2025-12-14T10:20:30+01:00");
    char small[25] = "untouched";
    EXPECT_FALSE(Pendra::ISO8601Support::CurrentTime(small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(Pendra::ISO8601Support::CurrentTime(nullptr, 10));

    Pendra::ISO8601Support::SetClock({});
    const std::time_t before = std::time(nullptr);
    const std::string now = Pendra::ISO8601Support::CurrentTime();
    EXPECT_TRUE(now == Pendra::ISO8601Support::Format(before) || now == Pendra::ISO8601Support::Format(before + 1))
        << now;
}
