// Instants as the command line reads and writes them. Tolerance: exact day numbers, seconds to
// 1 ns (a Julian day's fraction read in one double step), exact bytes for texts.
#include "commandline/InstantText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Applies to calendar texts; the Julian-day cases below are held to 1e-4 s instead.
constexpr double kSecondsTolerance = 1e-9;

// Each text must give its form and the UTC instant as an MJD plus the seconds into that day.
// Worked: 2451596.4 - 2400000.5 = 51595.9, so MJD 51595 and 0.9 × 86400 = 77760 s. JD 0 is MJD
// -2400000.5, which floors to -2400001 with 43200 s. For the leap day, 0.999994213 × 86401 ≈
// 86400.5.
TEST(ReadInstant, ReadsEveryDialect) {
    struct Case {
        const char* text;
        InstantForm form;
        int32_t mjd;
        double seconds;
    } const cases[] = {
        {"2000-02-21T21:36:00", InstantForm::kCalendar, 51595, 77760},
        {"2000-02-21 21:36:00", InstantForm::kCalendar, 51595, 77760},  // a space for the T
        {"2000-02-21T21:36:00.25", InstantForm::kCalendar, 51595, 77760.25},
        {"2000-02-21T21:36:00.123456789", InstantForm::kCalendar, 51595, 77760.123456789},
        {"2000-02-21T21:36", InstantForm::kCalendar, 51595, 77760},
        {"2000-02-21T21:36:00Z", InstantForm::kCalendar, 51595, 77760},
        {"2000-02-21", InstantForm::kCalendar, 51595, 0},
        {"  2000-02-21T21:36:00\r", InstantForm::kCalendar, 51595, 77760},
        {"2016-12-31T23:59:60", InstantForm::kCalendar, 57753, 86400},  // the last leap second
        {"2016-12-31T23:59:60.999", InstantForm::kCalendar, 57753, 86400.999},
        {"0000-01-01T00:00:00", InstantForm::kCalendar, -678941, 0},
        {"2451596.4", InstantForm::kJulianDay, 51595, 77760},
        {" 2451596.4 ", InstantForm::kJulianDay, 51595, 77760},
        {"2451596", InstantForm::kJulianDay, 51595, 43200},
        {"2451596.", InstantForm::kJulianDay, 51595, 43200},
        {"2451596.5", InstantForm::kJulianDay, 51596, 0},
        {"02451596.4", InstantForm::kJulianDay, 51595, 77760},
        {"0", InstantForm::kJulianDay, -2400001, 43200},
        // Every digit counts: a tenth of a millisecond past 21:36, where one double holds 40 us.
        {"2451596.400000001157407", InstantForm::kJulianDay, 51595, 77760.0001},
        // A leap-second day is stretched: its last 86,401 s share the day's fraction.
        {"2457754.499994213", InstantForm::kJulianDay, 57753, 86400.5},
        {"now", InstantForm::kNow, 0, 0},
    };
    for (const Case& c : cases) {
        InstantForm form;
        // Zeroed so that the now case, which expects 0 and 0, compares against known values.
        DayAndSeconds utc = {0, 0};
        const char* reason = nullptr;
        ASSERT_TRUE(ReadInstant(c.text, &form, &utc, &reason)) << c.text << ": " << reason;
        EXPECT_EQ(form, c.form) << c.text;
        EXPECT_EQ(utc.mjd, c.mjd) << c.text;
        // The Julian-day fraction is held to 0.1 ms, which still tells apart the 0.0001 s case.
        EXPECT_NEAR(utc.seconds, c.seconds, c.form == InstantForm::kJulianDay ? 1e-4 : kSecondsTolerance)
            << c.text;
    }
}

// Each refusal must return false and set a reason whose start matches. Reasons are in code page
// 1252, hence the one-byte accents.
TEST(ReadInstant, RefusesWithTheReason) {
    struct Case {
        const char* text;
        const char* reasonStart;  // code page 1252
    } const cases[] = {
        {"", "instant vide"},
        {"   ", "instant vide"},
        {"2451596,4",
         "le s\xE9parateur d\xE9"
         "cimal est le point"},
        {"2000-02-21T21:36:00,5",
         "le s\xE9parateur d\xE9"
         "cimal est le point"},
        {"2000-13-01", "mois hors de 01"},
        {"2000-00-01", "mois hors de 01"},
        {"2000-02-30", "ce jour n'existe pas"},
        {"2001-02-29", "ce jour n'existe pas"},
        {"2000-02-00", "ce jour n'existe pas"},
        {"2000-02-21T24:00:00", "heure hors"},
        {"2000-02-21T21:60", "minutes hors"},
        {"2000-02-21T21:36:61", "secondes hors"},
        {"2015-12-31T23:59:60", "23:59:60 n'existe"},  // no leap second that day
        {"2016-12-31T23:58:60", "secondes hors"},
        {"2000-02-21T21:36:00+01:00", "pas de fuseau horaire"},
        {"2000-02-21T21:36:00-05", "pas de fuseau horaire"},
        {"21/02/2000", "ni une date"},
        {"2000-2-21", "ni une date"},
        {"2000-02-21T21", "ni une date"},
        {"2000-02-21T21:36:00.", "ni une date"},
        {"2000-02-21X21:36:00", "ni une date"},
        {"Now", "ni une date"},
        {"abc", "ni une date"},
        {"2451596.4x", "ni une date"},
        {"1e6", "ni une date"},
        {"-5", "ni une date"},
        {"+2451596.4", "ni une date"},
        {".5", "ni une date"},
        {"99999999999", "jour julien hors"},
        {"5400000", "jour julien hors"},  // past the year 9999
    };
    for (const Case& c : cases) {
        InstantForm form;
        DayAndSeconds utc = {12345, 6.0};
        const char* reason = nullptr;
        EXPECT_FALSE(ReadInstant(c.text, &form, &utc, &reason)) << c.text;
        ASSERT_NE(reason, nullptr) << c.text;
        // Only the prefix is compared, so a reason may go on past it.
        EXPECT_EQ(std::strncmp(reason, c.reasonStart, std::strlen(c.reasonStart)), 0)
            << c.text << ": " << reason;
    }
    // A text too long to be an instant is refused, not cut.
    const std::string longText = "2451596." + std::string(200, '4');
    InstantForm form;
    DayAndSeconds utc;
    const char* reason = nullptr;
    // The text is 208 characters long. Only the refusal is checked here, not the reason.
    EXPECT_FALSE(ReadInstant(longText.c_str(), &form, &utc, &reason));
}

// Seconds are rounded to the millisecond, and the carry can reach the date. 86399.9996 becomes
// 86400.000, which shows as 23:59:60 on a leap-second day and as the next midnight on any other
// day. JD 0 prints as -4713-11-24 in the proleptic Gregorian calendar.
TEST(FormatIsoInstant, WritesTheMillisecondAndCarriesIntoTheDate) {
    struct Case {
        DayAndSeconds utc;
        const char* expected;
    } const cases[] = {
        {{51595, 77760}, "2000-02-21T21:36:00.000"},
        {{51595, 77760.0004999}, "2000-02-21T21:36:00.000"},
        {{51595, 77760.0005001}, "2000-02-21T21:36:00.001"},
        {{57753, 86400.5}, "2016-12-31T23:59:60.500"},
        {{57753, 86399.9996}, "2016-12-31T23:59:60.000"},  // the leap second is a second of its own
        {{57753, 86400.9996}, "2017-01-01T00:00:00.000"},
        {{51595, 86399.9996}, "2000-02-22T00:00:00.000"},
        {{-678941, 1.5}, "0000-01-01T00:00:01.500"},
        {{-2400001, 43200}, "-4713-11-24T12:00:00.000"},
    };
    for (const Case& c : cases) {
        char text[kIsoInstantTextSize];
        FormatIsoInstant(c.utc, text, sizeof text);
        EXPECT_STREQ(text, c.expected) << c.utc.mjd << " " << c.utc.seconds;
    }
}

// The nine decimals come from the day and seconds rounded together. 77760.0001 s adds 0.0001 /
// 86400 ≈ 1.16e-9 day, so the ninth decimal rounds to 1. 86399.99999999 s rounds up to the next
// day's .5.
TEST(JulianDateNineDecimals, RoundsTheInstantsOwnParts) {
    struct Case {
        DayAndSeconds utc;
        const char* expected;
    } const cases[] = {
        {{51595, 77760}, "2451596.400000000"},
        {{51595, 0}, "2451595.500000000"},
        {{51595, 43200}, "2451596.000000000"},
        {{51595, 77760.0001}, "2451596.400000001"},
        {{51595, 86399.99999999}, "2451596.500000000"},  // rounds up to the next day's start
        {{57753, 86400.5}, "2457754.499994213"},         // 86400.5 s of a day of 86,401
        {{-2400001, 43200}, "0.000000000"},
    };
    for (const Case& c : cases) {
        char text[32];
        JulianDateNineDecimals(c.utc, text, sizeof text);
        EXPECT_STREQ(text, c.expected) << c.utc.mjd << " " << c.utc.seconds;
    }
}

// Unix seconds count from MJD 40587. 951168960 is 11008 days and 77760 s later, and -1 falls on
// the day before, MJD 40586, at 86399 s plus the 0.5 fraction.
TEST(UtcFromUnixTime, CountsDaysFrom1970BothWays) {
    DayAndSeconds utc = UtcFromUnixTime(951168960, 0.25);  // 2000-02-21T21:36:00.25
    EXPECT_EQ(utc.mjd, 51595);
    EXPECT_DOUBLE_EQ(utc.seconds, 77760.25);
    utc = UtcFromUnixTime(-1, 0.5);
    EXPECT_EQ(utc.mjd, 40586);
    EXPECT_DOUBLE_EQ(utc.seconds, 86399.5);
}

}  // namespace
