// The civil calendar's day count: fixed dates from outside the program, and every day of a
// 20,000-year walk checked against the month lengths.
#include "astro/CivilCalendar.h"

#include <gtest/gtest.h>

namespace {

TEST(CivilCalendar, KnownDaysFromTheUnixEpoch) {
    struct Case {
        int64_t year;
        int32_t month, day;
        int64_t days;
    } const cases[] = {
        {1970, 1, 1, 0},
        {1969, 12, 31, -1},
        {1858, 11, 17, -kMjdOfUnixEpoch},  // MJD 0
        {2000, 1, 1, 10957},
        {2000, 2, 29, 11016},
        {2000, 3, 1, 11017},   // a century year that 400 divides keeps its leap day
        {1900, 3, 1, -25508},  // 1900 has no February 29
        {2038, 1, 19, 24855},  // where a signed 32-bit time_t ends
        {1, 1, 1, -719162},
        {0, 3, 1, -719468},         // the count's own origin
        {-4713, 11, 24, -2440588},  // Julian day 0 (its noon) in the civil calendar
        {9999, 12, 31, 2932896},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysFromCivil(c.year, c.month, c.day), c.days) << c.year << "-" << c.month << "-" << c.day;
        const CivilDate date = CivilFromDays(c.days);
        EXPECT_EQ(date.year, c.year) << c.days;
        EXPECT_EQ(date.month, c.month) << c.days;
        EXPECT_EQ(date.day, c.day) << c.days;
    }
}

TEST(CivilCalendar, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(IsCivilLeapYear(2024));
    EXPECT_TRUE(IsCivilLeapYear(2000));
    EXPECT_TRUE(IsCivilLeapYear(0));
    EXPECT_TRUE(IsCivilLeapYear(-4));
    EXPECT_FALSE(IsCivilLeapYear(1900));
    EXPECT_FALSE(IsCivilLeapYear(2100));
    EXPECT_FALSE(IsCivilLeapYear(-1));
    EXPECT_FALSE(IsCivilLeapYear(-100));
    const int32_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int32_t month = 1; month <= 12; ++month)
        EXPECT_EQ(DaysInCivilMonth(2023, month), lengths[month - 1]);
    EXPECT_EQ(DaysInCivilMonth(2024, 2), 29);
}

// From -10000 March 1 to 10000 March 1, one day at a time: each day is the one after the
// previous day by the month lengths, and both directions agree.
TEST(CivilCalendar, EveryDayFollowsThePreviousOne) {
    CivilDate expected = {-10000, 3, 1};
    const int64_t first = DaysFromCivil(expected.year, expected.month, expected.day);
    for (int64_t days = first; expected.year < 10000 || expected.month < 3; ++days) {
        const CivilDate date = CivilFromDays(days);
        ASSERT_TRUE(date.year == expected.year && date.month == expected.month && date.day == expected.day)
            << days << ": " << date.year << "-" << date.month << "-" << date.day;
        ASSERT_EQ(DaysFromCivil(date.year, date.month, date.day), days);
        if (++expected.day > DaysInCivilMonth(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
}

TEST(CivilCalendar, FloorDivideCountsDownBeforeZero) {
    EXPECT_EQ(FloorDivide(7, 2), 3);
    EXPECT_EQ(FloorDivide(-7, 2), -4);
    EXPECT_EQ(FloorDivide(-8, 2), -4);
    EXPECT_EQ(FloorDivide(0, 86400), 0);
    EXPECT_EQ(FloorDivide(-1, 86400), -1);
}

}  // namespace
