// The day's table: UTC days of fixed dates and clocks, dates read and
// written, a clock far off or broken still giving a valid day, and the seeds
// every build gives for a few fixed days (the browser test compares the web
// build's with these).
#include "progress/table_day.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(TableDay, DaysOfDatesAndClocks) {
    struct Case {
        const char* text;
        std::int32_t day;
    };
    for (const Case c : {Case{"1970-01-01", 0}, Case{"1969-12-31", -1}, Case{"2000-02-29", 11016},
                         Case{"2027-01-05", 20823}, Case{"2038-01-19", 24855}, Case{"0001-01-01", table_day::kFirstDay},
                         Case{"9999-12-31", table_day::kLastDay}}) {
        EXPECT_EQ(table_day::parseDay(c.text), c.day) << c.text;
        EXPECT_EQ(table_day::dayText(c.day), c.text);
    }
    EXPECT_EQ(table_day::dayAt(0), 0);
    EXPECT_EQ(table_day::dayAt(86399.9), 0) << "the last second of a UTC day";
    EXPECT_EQ(table_day::dayAt(-0.5), -1);
    EXPECT_EQ(table_day::dayAt(20823.0 * 86400 + 3600), 20823);
    EXPECT_EQ(table_day::dayAt(2147483648.0), 24855) << "past 2038";
}

TEST(TableDay, AClockFarOffOrBrokenStillGivesAValidDay) {
    for (const double seconds : {1e300, 4.0e11, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(table_day::dayAt(seconds), table_day::kLastDay) << seconds;
    for (const double seconds : {-1e300, -7e10, -std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_EQ(table_day::dayAt(seconds), table_day::kFirstDay) << seconds;
    EXPECT_EQ(table_day::dayText(table_day::kLastDay + 1000), "9999-12-31");
    for (const char* bad : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-1-05", "20270105", "0000-01-01",
                            "2027-01-05x", "", "abcd-ef-gh"})
        EXPECT_FALSE(table_day::parseDay(bad)) << bad;
}

TEST(TableDay, SeedsEveryBuildGivesForFixedDays) {
    EXPECT_EQ(table_day::seedOf(*table_day::parseDay("1970-01-01")), table_day::seedOf(0));
    EXPECT_NE(table_day::seedOf(20823), table_day::seedOf(20824)) << "each day its own";
    EXPECT_EQ(table_day::seedOf(20823), 0xba7aa440acd19d99ull) << "2027-01-05";
}

}  // namespace
