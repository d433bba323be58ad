// Julian day and decimal day from a calendar date, and for an instant of the clock.
// Tolerance: exact. Julian days that are whole multiples of a quarter day are compared as
// doubles; the others by their "%.5f" text, and decimal days by their "%.8f" text, as the
// program shows them.
#include "CalendarTestSupport.h"
#include "astro/CalendarText.h"
#include "astro/JulianDay.h"
#include "astro/NumberText.h"
#include "tests/support/SeamRestore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

namespace {

std::string Fixed(double value, int decimals) {
    char text[kMaxFixedTextLength + 1];
    FormatFixed(value, decimals, text, sizeof text);
    return text;
}

struct DateCase {
    int32_t day, month, year, hour, minute, second;
    const char* julianDay;   // "%.5f"
    const char* decimalDay;  // "%.8f"
};

TEST(CalendarToJulianDay, GivesTheWorkedExamples) {
    const DateCase cases[] = {
        {1, 1, 2000, 12, 0, 0, "2451545.00000", "1.50000000"},
        {4, 10, 1957, 19, 26, 24, "2436116.31000", "4.81000000"},
        {4, 10, 1582, 0, 0, 0, "2299159.50000", "4.00000000"},       // last Julian day
        {15, 10, 1582, 0, 0, 0, "2299160.50000", "15.00000000"},     // first Gregorian day
        {14, 10, 1582, 23, 59, 59, "2299170.49999", "14.99998843"},  // before the reform: Julian
        {21, 2, 2000, 0, 0, 0, "2451595.50000", "21.00000000"},
        {29, 2, 2000, 6, 0, 0, "2451603.75000", "29.25000000"},
        {1, 3, 2000, 0, 0, 0, "2451604.50000", "1.00000000"},
        {21, 2, 2000, 21, 36, 0, "2451596.40000", "21.90000000"},
        {31, 12, 1999, 23, 59, 59, "2451544.49999", "31.99998843"},
        {31, 12, 1999, 24, 0, 0, "2451544.50000", "32.00000000"},  // hour 24: next day's 0h
        {1, 1, 1, 0, 0, 0, "1721423.50000", "1.00000000"},
        {0, 0, 0, 0, 0, 0, "1721024.50000", "0.00000000"},     // month 0 is not shifted
        {1, 1, 1583, 0, 0, 0, "2299238.50000", "1.00000000"},  // January of 1583: Gregorian
        {1, 3, 1900, 0, 0, 0, "2415079.50000", "1.00000000"},
        {10, 4, 1987, 19, 21, 0, "2446896.30625", "10.80625000"},
    };
    for (const DateCase& c : cases) {
        double dd = -1;
        const double jj = CalendarToJulianDay(c.day, c.month, c.year, c.hour, c.minute, c.second, &dd);
        EXPECT_EQ(Fixed(jj, 5), c.julianDay) << c.day << "/" << c.month << "/" << c.year;
        EXPECT_EQ(Fixed(dd, 8), c.decimalDay) << c.day << "/" << c.month << "/" << c.year;
    }
    EXPECT_EQ(CalendarToJulianDay(1, 1, 2000, 12, 0, 0, nullptr), 2451545.0);
}

// Before year 0 the year term must be a floor: truncation would put these dates a day late.
TEST(CalendarToJulianDay, CountsNegativeYearsLikeAnIndependentDayCount) {
    struct Case {
        int32_t day, month, year;
        int32_t dayOfYear;  // days since January 1 of that year
    } const cases[] = {
        {20, 12, -1510, 353},  // -1510 is not a leap year
        {1, 3, -1, 59},       {1, 1, -1, 0},    {31, 12, -3, 364},   {29, 2, -4, 59},  // -4 is a leap year
        {1, 1, -4712, 0},     {1, 1, -4713, 0}, {15, 6, -4800, 166},                   // -4800 is a leap year
    };
    for (const Case& c : cases) {
        const double expected = JulianYearStart(c.year) + c.dayOfYear;
        EXPECT_EQ(CalendarToJulianDay(c.day, c.month, c.year, 0, 0, 0, nullptr), expected)
            << c.day << "/" << c.month << "/" << c.year;
    }
    EXPECT_EQ(CalendarToJulianDay(1, 1, -4712, 12, 0, 0, nullptr), 0.0);
}

// Every day from -4800 to 3000, walked one at a time, must get the next Julian day, and must
// come back as the same date and time through the calendar text (checked on every third day,
// which still meets every day of every month at each of the four hours many times).
TEST(CalendarToJulianDay, RoundTripsThroughTheCalendarTextForEveryDay) {
    CalendarDay date = {-4800, 1, 1};
    double expected = JulianYearStart(-4800);
    const int32_t hours[] = {0, 6, 12, 18};
    char julianDayText[kMaxFixedTextLength + 1];
    char calendarText[kCalendarTextSize];
    int64_t index = 0;
    for (; date.year <= 3000; date = NextDay(date), expected += 1, ++index) {
        const int32_t hour = hours[index % 4];
        const double jj = CalendarToJulianDay(date.day, date.month, date.year, hour, 0, 0, nullptr);
        ASSERT_EQ(jj, expected + hour / 24.0) << date.day << "/" << date.month << "/" << date.year;

        if (index % 3 != 0) continue;  // the text on every third day: all hours, all month days
        FormatFixed(jj, 5, julianDayText, sizeof julianDayText);
        JulianDayToCalendarText(julianDayText, calendarText, sizeof calendarText);
        const std::string firstLine = std::to_string(date.day) + "/" + std::to_string(date.month) + "/" +
                                      std::to_string(date.year) + " \xE0 " + std::to_string(hour) +
                                      "h0mn0.000s TU";
        ASSERT_EQ(std::string(calendarText).substr(0, firstLine.size() + 1), firstLine + "\n")
            << julianDayText;
    }
}

// Whatever integers arrive run through the formulas: the year shift of January does not wrap
// at the smallest year, integer terms beyond 32 bits saturate, a huge decimal day or month
// can select the Gregorian term for any year, and the decimal day is summed from the seconds
// up. Tolerance: exact.
TEST(CalendarToJulianDay, RunsExtremeInputsThroughTheFormulas) {
    struct Case {
        int32_t day, month, year, hour, minute, second;
        double julianDay;
        double decimalDay;
    } const cases[] = {
        {1, 1, INT32_MIN, 0, 0, 0, -2145762224.5, 1.0},  // year INT32_MIN - 1, saturated
        {1, 3, INT32_MAX, 0, 0, 0, 2133098639.5, 1.0},   // saturated, then Gregorian term
        {INT32_MIN, 2, -1, 0, 0, 0, -2145762925.5, -2147483648.0},
        {1, INT32_MIN, 2000, 0, 0, 0, -2145032152.5, 1.0},  // month term saturated low
        {0, 0, 0, INT32_MAX, INT32_MIN, INT32_MAX, 89733058.83758101, 88012032.33758101},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX, 6516077842.837582,
         2235495679.337581},
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, -6531724598.057037,
         -2238478296.557037},
    };
    for (const Case& c : cases) {
        double dd = 0;
        const double jj = CalendarToJulianDay(c.day, c.month, c.year, c.hour, c.minute, c.second, &dd);
        EXPECT_EQ(jj, c.julianDay) << c.day << " " << c.month << " " << c.year << " " << c.hour;
        EXPECT_EQ(dd, c.decimalDay) << c.day << " " << c.month << " " << c.year << " " << c.hour;
    }
}

TEST(JulianDayFromUtcTime, BreaksTheTimeDownAsUtc) {
    struct Case {
        int64_t t;
        double julianDay;
        double decimalDay;
    } const cases[] = {
        {0, 2440587.5, 1.0},                        // 1970 January 1, 0h
        {946728000, 2451545.0, 1.5},                // 2000 January 1, 12h
        {951782400 + 6 * 3600, 2451603.75, 29.25},  // 2000 February 29, 6h
        {-86400, 2440586.5, 31.0},                  // 1969 December 31, 0h: before the epoch
        {-12219292800, 2299160.5, 15.0},            // 1582 October 15, 0h
        {253402300799, 5373484.5 - 1.0 / 86400, 31.0 + 86399.0 / 86400},  // 9999 December 31, 23:59:59
    };
    for (const Case& c : cases) {
        double jj = 0, dd = 0;
        ASSERT_TRUE(JulianDayFromUtcTime(time_t(c.t), &jj, &dd)) << c.t;
        EXPECT_EQ(Fixed(jj, 5), Fixed(c.julianDay, 5)) << c.t;
        EXPECT_EQ(Fixed(dd, 8), Fixed(c.decimalDay, 8)) << c.t;
    }
}

TEST(JulianDayFromUtcTime, RefusesTimesWhoseYearDoesNotFit) {
    if (sizeof(time_t) < 8) GTEST_SKIP() << "32-bit time_t cannot hold such times";
    double jj = -7, dd = -7;
    EXPECT_FALSE(JulianDayFromUtcTime(time_t(INT64_MAX), &jj, &dd));
    EXPECT_FALSE(JulianDayFromUtcTime(time_t(INT64_MIN), &jj, &dd));
    EXPECT_EQ(jj, -7);
    EXPECT_EQ(dd, -7);
    EXPECT_TRUE(JulianDayFromUtcTime(time_t(int64_t(60000000) * 365 * 86400), &jj, nullptr));
}

// The breakdown must be gmtime's. Windows' gmtime rejects times before 1970, so there the
// comparison covers 1970 to 3000 only.
TEST(JulianDayFromUtcTime, AgreesWithGmtime) {
    std::mt19937_64 random(1582);
#ifdef _WIN32
    const int64_t first = 0, span = int64_t(32503680000);
#else
    const int64_t first = -int64_t(200000000000), span = int64_t(400000000000);
#endif
    for (int i = 0; i < 20000; ++i) {
        const time_t t = time_t(first + int64_t(random() % uint64_t(span)));
        const std::tm* broken = std::gmtime(&t);
        ASSERT_NE(broken, nullptr) << int64_t(t);
        double expectedDd = 0;
        const double expected =
            CalendarToJulianDay(broken->tm_mday, broken->tm_mon + 1, broken->tm_year + 1900, broken->tm_hour,
                                broken->tm_min, broken->tm_sec, &expectedDd);
        double jj = 0, dd = 0;
        ASSERT_TRUE(JulianDayFromUtcTime(t, &jj, &dd));
        ASSERT_EQ(jj, expected) << int64_t(t);
        ASSERT_EQ(dd, expectedDd) << int64_t(t);
    }
}

TEST(CurrentUtcJulianDay, WritesThePresentJulianDayWithSixDecimals) {
    char text[kJulianDayTextSize];
    const time_t before = time(nullptr);
    const double dd = CurrentUtcJulianDay(text, sizeof text);
    const time_t after = time(nullptr);
    double jjBefore = 0, jjAfter = 0, ddBefore = 0, ddAfter = 0;
    ASSERT_TRUE(JulianDayFromUtcTime(before, &jjBefore, &ddBefore));
    ASSERT_TRUE(JulianDayFromUtcTime(after, &jjAfter, &ddAfter));
    const std::string shown = text;
    EXPECT_TRUE(shown == Fixed(jjBefore, 6) || shown == Fixed(jjAfter, 6)) << shown;
    EXPECT_TRUE(dd == ddBefore || dd == ddAfter);
    EXPECT_EQ(shown.size(), 14u);  // seven digits, the point, six decimals
    char small[5];
    CurrentUtcJulianDay(small, sizeof small);
    EXPECT_EQ(std::string(small), shown.substr(0, 4));
}

// The program's clock is the one CurrentUtcJulianDay reads: a fixed instant gives its exact text,
// and a clock that cannot be read gives the empty text and 0.
static time_t s_fixedNow = 0;
static time_t FixedNow() { return s_fixedNow; }

TEST(CurrentUtcJulianDay, ReadsTheProgramsClock) {
    SeamRestore clock(g_utcClockApi);
    g_utcClockApi.pfnTime = &FixedNow;
    char text[kJulianDayTextSize];

    s_fixedNow = time_t(951169006);  // 2000 February 21, 21:36:46 UT
    double dd = CurrentUtcJulianDay(text, sizeof text);
    EXPECT_STREQ(text, "2451596.400532");
    EXPECT_EQ(Fixed(dd, 8), "21.90053241");

    s_fixedNow = time_t(-1);
    dd = CurrentUtcJulianDay(text, sizeof text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(dd, 0.0);
}

TEST(FormatTrayTooltip, WritesBothNumbersWithFiveDecimals) {
    char text[kTrayTooltipSize];
    FormatTrayTooltip(2451545.0, 1.5, text, sizeof text);
    EXPECT_STREQ(text, "JJ=2451545.00000 JD=1.50000");
    double jj = 0, dd = 0;
    ASSERT_TRUE(JulianDayFromUtcTime(time_t(951169006), &jj, &dd));  // 2000 February 21, 21:36:46
    FormatTrayTooltip(jj, dd, text, sizeof text);
    EXPECT_STREQ(text, "JJ=2451596.40053 JD=21.90053");
    char small[11];
    std::memset(small, 'X', sizeof small);
    FormatTrayTooltip(2451545.0, 1.5, small, 10);
    EXPECT_STREQ(small, "JJ=245154");
    EXPECT_EQ(small[10], 'X');
}

}  // namespace
