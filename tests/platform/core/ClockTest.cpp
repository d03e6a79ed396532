// The stand-in clock that tests and the console set and advance.
#include <gtest/gtest.h>

#include "platform/core/Clock.h"

// Checks the clock's parsing and formatting and how its static time moves when set or advanced.
// The time is shared state, so both tests end with resetToSystem; otherwise later tests would read
// the moved time.
TEST(Clock, SetAdvanceAndIsoParsing) {
    LocalDateTime dt;
    bool hasOffset = false;
    int offset = 0;
    ASSERT_TRUE(Clock::parseIso("2026-12-23T23:30:00+02:00", dt, hasOffset, offset));
    EXPECT_TRUE(hasOffset);
    EXPECT_EQ(offset, 120);
    Clock::setLocal(dt, offset);
    EXPECT_EQ(Clock::utcOffsetMinutes(), 120);
    EXPECT_EQ(Clock::formatIso(Clock::localNow()), "2026-12-23T23:30:00");
    EXPECT_EQ(Clock::formatIso(Clock::toDateTime(Clock::utcMillis())), "2026-12-23T21:30:00");
    Clock::Millis d{};
    ASSERT_TRUE(Clock::parseDuration("90m", d));
    Clock::advance(d);
    // 23:30 plus 90 minutes crosses midnight into the 24th.
    EXPECT_EQ(Clock::formatIso(Clock::localNow()), "2026-12-24T01:00:00");
    ASSERT_TRUE(Clock::parseDuration("2d", d));
    Clock::advance(d);
    EXPECT_EQ(Clock::localNow().day, 26);
    // A 60th of a second is 16.67 ms; cut to 16 at every step, the sum would be 960 ms and second
    // would read 0, so fractions must carry over.
    for (double i = 0; i < 60; ++i) Clock::advanceSeconds(1.0 / 60);
    EXPECT_EQ(Clock::localNow().second, 1);
    EXPECT_TRUE(Clock::parseIso("2024-02-29", dt, hasOffset, offset));
    for (const char* bad : {"2026-13-01", "2026-02-29", "2026-02-30", "2026-04-31", "2026-12-23T25:00", "yesterday",
                            "2026-12-23T10:00+5"})
        EXPECT_FALSE(Clock::parseIso(bad, dt, hasOffset, offset)) << bad;
    for (const char* bad : {"", "5", "5w", "m", "99999999999999999999d"})
        EXPECT_FALSE(Clock::parseDuration(bad, d)) << bad;
    Clock::resetToSystem();
}

TEST(Clock, StaysWithinTheCalendarHoweverFarItIsMoved) {
    Clock::Millis d{};
    ASSERT_TRUE(Clock::parseDuration("3650000d", d));  // ten thousand years, near enough
    for (int i = 0; i < 3; ++i) Clock::advance(d);
    EXPECT_EQ(Clock::formatIso(Clock::toDateTime(Clock::utcMillis())), "9999-12-31T23:59:59");
    // The first step back covers 3,650,000 of the calendar's 3,652,059 days, so the lower limit is
    // reached in the second.
    for (int i = 0; i < 6; ++i) Clock::advance(-d);
    EXPECT_EQ(Clock::formatIso(Clock::toDateTime(Clock::utcMillis())), "0001-01-01T00:00:00");
    Clock::resetToSystem();
}
