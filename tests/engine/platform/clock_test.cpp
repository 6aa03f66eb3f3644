// Clock and DateTime: the device's local time, advanced by the frames' real time.
#include <gtest/gtest.h>

#include "engine/platform/clock.h"
#include "tests/support/world_fixture.h"

namespace lf::test {
namespace {

// Checks the platform clock and the calendar arithmetic beside it. The clock tests set a time,
// drive frames through the world fixture and compare the DateTime the clock then reports; the
// DateTime tests run tables of cases through conversion to seconds, addition, parsing and
// validity. The helper here builds the values for both, with the time of day defaulting to
// midnight. It passes its fields on unchecked, so it can also make the impossible dates the
// validity test needs.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime{y, mo, d, h, mi, s};
}

class ClockTest : public WorldTest {
  protected:
    Clock& clock() { return world.platform().clock; }
};

TEST_F(ClockTest, AdvancesWithTheFramesRealTimeWhateverTheTimeScale) {
    clock().set(at(2024, 2, 28, 23, 59, 30));
    EXPECT_EQ(clock().now(), at(2024, 2, 28, 23, 59, 30));
    world.set_time_scale(0.0f);
    run_frames(120);  // 2 s of 1/60 s frames, whose sum lands just short of 2
    // The frames add up to a hair under 2 s, so plain truncation would read 23:59:31; the clock
    // has to absorb that rounding.
    EXPECT_EQ(clock().now(), at(2024, 2, 28, 23, 59, 32));
    run_for(28.0);
    EXPECT_EQ(clock().now(), at(2024, 2, 29, 0, 0, 0));
    world.set_time_scale(3.0f);
    // A threefold time scale must still gain one minute here, not three.
    run_for(60.0);
    EXPECT_EQ(clock().now(), at(2024, 2, 29, 0, 1, 0));
}

TEST_F(ClockTest, SetStartsOverFromTheGivenTime) {
    run_for(10.0);
    clock().set(at(2030, 1, 1));
    EXPECT_EQ(clock().now(), at(2030, 1, 1));
    // The ten seconds run before the set must not leak in. Half a second still reads as the old
    // second, and the next half completes it, so the fraction is kept between frames.
    world.step(0.5);
    EXPECT_EQ(clock().now(), at(2030, 1, 1));
    world.step(0.5);
    EXPECT_EQ(clock().now(), at(2030, 1, 1, 0, 0, 1));
}

TEST(DateTimeTest, SecondsRoundTripAcrossLeapYears) {
    struct Case {
        DateTime when;
        std::int64_t seconds;  // -1: only the round trip is checked
    };
    // Second 0 is the start of year 1, and 1 January 1970 lies 719162 days of 86400 s after it.
    for (const Case& c :
         {Case{at(1, 1, 1), 0}, Case{at(1, 1, 2), 86400}, Case{at(1970, 1, 1), 62135596800},
          Case{at(2000, 2, 29, 12, 0, 0), -1}, Case{at(1900, 3, 1), -1},
          Case{at(2024, 2, 29, 23, 59, 59), -1}, Case{at(2024, 12, 31, 23, 59, 59), -1},
          Case{at(9999, 12, 31, 23, 59, 59), -1}}) {
        SCOPED_TRACE(c.when.to_iso());
        const std::int64_t s = c.when.to_seconds();
        if (c.seconds >= 0) {
            EXPECT_EQ(s, c.seconds);
        }
        EXPECT_EQ(DateTime::from_seconds(s), c.when);
    }
}

TEST(DateTimeTest, PlusSecondsCountsLeapDays) {
    struct Case {
        DateTime from;
        double seconds;
        DateTime to;
    };
    // 2000 has a 29 February because 400 divides it, 2100 has none. A fraction is cut, not
    // rounded: 0.999 s leaves the time unchanged.
    for (const Case& c : {Case{at(2024, 2, 28, 12), 86400, at(2024, 2, 29, 12)},
                          Case{at(2023, 2, 28, 12), 86400, at(2023, 3, 1, 12)},
                          Case{at(2000, 2, 28), 86400, at(2000, 2, 29)},
                          Case{at(2100, 2, 28), 86400, at(2100, 3, 1)},
                          Case{at(2023, 12, 31, 23, 59, 59), 1, at(2024, 1, 1)},
                          Case{at(2024, 1, 1), 366 * 86400.0, at(2025, 1, 1)},
                          Case{at(2024, 3, 1), -1, at(2024, 2, 29, 23, 59, 59)},
                          Case{at(2024, 3, 1), 0.999, at(2024, 3, 1)}}) {
        SCOPED_TRACE(c.from.to_iso() + " + " + std::to_string(c.seconds));
        EXPECT_EQ(c.from.plus_seconds(c.seconds), c.to);
    }
}

TEST(DateTimeTest, ParseIsoAcceptsOnlyValidDateTimes) {
    const auto parsed = DateTime::parse_iso("2024-02-29 08:05:09");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, at(2024, 2, 29, 8, 5, 9));
    EXPECT_EQ(parsed->to_iso(), "2024-02-29 08:05:09");
    EXPECT_EQ(DateTime::parse_iso(at(1, 1, 1).to_iso()), at(1, 1, 1));

    // Covers days the month lacks, fields just past their range, a date without a time, and a
    // trailing character, which shows that the whole text has to match.
    for (const char* bad : {"2023-02-29 00:00:00", "1900-02-29 00:00:00", "2024-13-01 00:00:00",
                            "2024-00-10 00:00:00", "2024-04-31 00:00:00", "2024-01-01 24:00:00",
                            "2024-01-01 00:60:00", "2024-01-01 00:00:60", "2024-01-01 00:00:00x",
                            "2024-01-01", "", "yesterday"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DateTime::parse_iso(bad).has_value());
    }
}

TEST(DateTimeTest, ValidRejectsOutOfRangeFields) {
    EXPECT_TRUE(at(2024, 2, 29).valid());
    // 257 and -255 both become 1 when narrowed to a byte, so these cases catch a check made after
    // such a narrowing.
    for (const DateTime& bad :
         {at(2023, 2, 29), at(0, 1, 1), at(10000, 1, 1), at(2024, 13, 1), at(2024, 257, 1),
          at(2024, 1, 257), at(2024, -255, 1), at(2024, 1, 1, -1), at(2024, 1, 1, 0, 0, 60)}) {
        SCOPED_TRACE(bad.to_iso());
        EXPECT_FALSE(bad.valid());
    }
}

}  // namespace
}  // namespace lf::test
