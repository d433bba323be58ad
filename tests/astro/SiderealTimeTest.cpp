// Day fractions, longitude and local sidereal time. Tolerance: exact bytes for texts; longitudes
// exactly equal to the same sum computed here.
#include "astro/CalendarText.h"
#include "astro/JulianDay.h"
#include "astro/SiderealTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(FractionDigitsToHms, GivesTheWorkedExamples) {
    struct Case {
        const char* digits;
        const char* expected;
    } const cases[] = {
        {"0658", "1h34mn45.120s"},
        {"5", "12h0mn0.000s"},
        {"25", "6h0mn0.000s"},
        {"05", "1h12mn0.000s"},
        {"99999999", "23h59mn59.999s"},
        {"", "0h0mn0.000s"},
        {"abc", "0h0mn0.000s"},
        {" 5", "1h12mn0.000s"},     // every character counts, the blank too
        {"5,5", "0h7mn12.000s"},    // 5 / 10^3 day
        {"1e5", "2400h0mn0.000s"},  // 1e5 / 10^3 day
        // Fractions that round up to a whole minute or day are carried, never 60s or 24h.
        {"49999999999", "12h0mn0.000s"},
        {"9999999999", "0h0mn0.000s"},
        {"9999999999999999999", "0h0mn0.000s"},  // read as 10^19 itself: one whole day
        {"1e3", "24h0mn0.000s"},                 // a day's worth written otherwise still counts
        {"-99999999999", "-2h-24mn0.000s"},
    };
    for (const Case& c : cases) {
        char text[kHmsTextSize];
        FractionDigitsToHms(c.digits, text, sizeof text);
        EXPECT_STREQ(text, c.expected) << '"' << c.digits << '"';
    }
}

TEST(FractionDigitsToHms, StaysDefinedForLongAndOverflowingTexts) {
    char text[kHmsTextSize];
    // 10^400 is beyond the doubles: a finite value over it is a fraction of 0...
    const std::string smallValue = std::string(399, '0') + "5";
    FractionDigitsToHms(smallValue.c_str(), text, sizeof text);
    EXPECT_STREQ(text, "0h0mn0.000s");
    // ...and a value beyond them too gives no number of hours at all.
    const std::string largeValue(400, '9');
    FractionDigitsToHms(largeValue.c_str(), text, sizeof text);
    EXPECT_STREQ(text, "0h0mnnans");
    FractionDigitsToHms("1e999", text, sizeof text);  // infinite value
    EXPECT_STREQ(text, "2147483647h2147483647mninfs");
    FractionDigitsToHms(nullptr, text, sizeof text);
    EXPECT_STREQ(text, "0h0mn0.000s");
}

TEST(LongitudeFromDms, IsWestPositiveAndEastNegative) {
    const double expected = 2.0 + 20.0 / 60.0 + 14.0 / 3600.0;
    EXPECT_EQ(LongitudeFromDms("2", "20", "14", false), expected);
    EXPECT_EQ(LongitudeFromDms("2", "20", "14", true), -expected);
    EXPECT_NEAR(expected, 2.337222222, 1e-9);
    EXPECT_EQ(LongitudeFromDms("", "", "", false), 0.0);
    EXPECT_EQ(LongitudeFromDms("abc", "x", "-", true), 0.0);
    EXPECT_EQ(LongitudeFromDms("-3", "30", "0", false), -2.5);
    EXPECT_EQ(LongitudeFromDms(nullptr, nullptr, nullptr, false), 0.0);
}

TEST(LocalSiderealTimeText, GivesTheWorkedExamples) {
    struct Case {
        int32_t day, month, year, hour, minute, second;
        double longitude;
        const char* expected;
    } const cases[] = {
        {10, 4, 1987, 0, 0, 0, 0.0, "13h10mn46.300s"},
        {10, 4, 1987, 19, 21, 0, 0.0, "8h34mn57.023s"},  // past 24 h, brought back
        {1, 1, 2000, 0, 0, 0, -(2.0 + 20.0 / 60.0 + 14.0 / 3600.0), "6h49mn13.126s"},  // East
        {1, 1, 2000, 0, 0, 0, 75.0, "1h39mn52.193s"},
        {1, 1, 2000, 0, 0, 0, 120.0, "22h39mn52.193s"},  // negative before being brought back
        {1, 1, 1850, 0, 0, 0, 0.0, "6h41mn10.144s"},     // before 1900
        // Just before the sidereal day's end: 24h rounded is its start.
        {1, 1, 2000, 0, 0, 0, 99.967475, "23h59mn59.999s"},
        {1, 1, 2000, 0, 0, 0, 99.9674707, "0h0mn0.000s"},
    };
    for (const Case& c : cases) {
        double dd = 0;
        const double jj = CalendarToJulianDay(c.day, c.month, c.year, c.hour, c.minute, c.second, &dd);
        char text[kSiderealTimeTextSize];
        LocalSiderealTimeText(jj, dd, c.longitude, text, sizeof text);
        EXPECT_STREQ(text, c.expected) << c.day << "/" << c.month << "/" << c.year << " at " << c.longitude;
    }
}

TEST(LocalSiderealTimeText, StaysWithinOneDayForFarLongitudes) {
    double dd = 0;
    const double jj = CalendarToJulianDay(1, 1, 2000, 0, 0, 0, &dd);
    char text[kSiderealTimeTextSize];
    for (double longitude : {360.0 * 1000, -360.0 * 1000, 1e9, -1e9}) {
        LocalSiderealTimeText(jj, dd, longitude, text, sizeof text);
        const int hours = std::atoi(text);
        EXPECT_GE(hours, 0) << text;
        EXPECT_LT(hours, 24) << text;
    }
    // A thousand whole turns of longitude are a thousand whole days of hours: same time of day.
    LocalSiderealTimeText(jj, dd, 360.0 * 1000, text, sizeof text);
    EXPECT_STREQ(text, "6h39mn52.193s");
}

}  // namespace
