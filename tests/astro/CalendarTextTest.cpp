// Calendar text of a typed Julian day, and the hours-minutes-seconds text. Tolerance: exact
// bytes (code page 1252, "\xE0" is the "a grave" of the text).
#include "astro/CalendarText.h"
#include "astro/JulianDay.h"
#include "astro/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

std::string CalendarText(const char* input) {
    char text[kCalendarTextSize];
    JulianDayToCalendarText(input, text, sizeof text);
    return text;
}

std::string Hms(double hours) {
    char text[kHmsTextSize];
    FormatHms(hours, text, sizeof text);
    return text;
}

TEST(JulianDayToCalendarText, GivesTheWorkedExamples) {
    struct Case {
        const char* input;
        const char* expected;
    } const cases[] = {
        {"2451545", "1/1/2000 \xE0 12h0mn0.000s TU\nou le 1.50000/1/2000"},
        {"2451544.5", "1/1/2000 \xE0 0h0mn0.000s TU\nou le 1.00000/1/2000"},
        {"2436116.31", "4/10/1957 \xE0 19h26mn24.000s TU\nou le 4.81000/10/1957"},
        {"2299160.5", "15/10/1582 \xE0 0h0mn0.000s TU\nou le 15.00000/10/1582"},  // first Gregorian day
        {"2299159.5", "4/10/1582 \xE0 0h0mn0.000s TU\nou le 4.00000/10/1582"},    // last Julian day
        {"2415079.5", "1/3/1900 \xE0 0h0mn0.000s TU\nou le 1.00000/3/1900"},      // 1900 is not leap
        {"2451603.75", "29/2/2000 \xE0 6h0mn0.000s TU\nou le 29.25000/2/2000"},   // 2000 is
        {"1721423.5", "1/1/1 \xE0 0h0mn0.000s TU\nou le 1.00000/1/1"},
        // 0.80625 day is not a binary fraction: the minutes come out just below 21, and the
        // seconds that round to 60 are carried into them.
        {"2446896.30625", "10/4/1987 \xE0 19h21mn0.000s TU\nou le 10.80625/4/1987"},
        {"2451545,75", "1/1/2000 \xE0 12h0mn0.000s TU\nou le 1.50000/1/2000"},  // the comma ends it
        {"  2451545.25xyz", "1/1/2000 \xE0 18h0mn0.000s TU\nou le 1.75000/1/2000"},
        {"", "1/1/-4712 \xE0 12h0mn0.000s TU\nou le 1.50000/1/-4712"},
        {"0", "1/1/-4712 \xE0 12h0mn0.000s TU\nou le 1.50000/1/-4712"},
        {"abc", "1/1/-4712 \xE0 12h0mn0.000s TU\nou le 1.50000/1/-4712"},
        {"inf", "1/1/-4712 \xE0 12h0mn0.000s TU\nou le 1.50000/1/-4712"},
        {"0x2451545", "1/1/-4712 \xE0 12h0mn0.000s TU\nou le 1.50000/1/-4712"},
    };
    for (const Case& c : cases) EXPECT_EQ(CalendarText(c.input), c.expected) << '"' << c.input << '"';
}

// Rounding for print never shows 60 seconds, 60 minutes, 24 hours or a day past the month's end:
// it carries into the minutes, the hours and the date, the calendar reform included. The second
// line rounds the decimal day on its own (to 0.00001 day, against 0.0005 s on the first), so
// the two may name different dates in the last instants of a day.
TEST(JulianDayToCalendarText, CarriesWhatRoundingMakesAWholeMinuteHourOrDay) {
    struct Case {
        const char* input;
        const char* expected;
    } const cases[] = {
        // A hair before 19h24 and 20h on 10/4/1987: the minute's and the hour's end.
        {"2446896.3083333", "10/4/1987 \xE0 19h23mn59.997s TU\nou le 10.80833/4/1987"},  // not rounded up
        {"2446896.333333332", "10/4/1987 \xE0 20h0mn0.000s TU\nou le 10.83333/4/1987"},
        // Within 0.5 ms of midnight, both lines name the next date: a day's, a month's, a year's
        // end, leap and common Februaries, the reform.
        {"2446896.499999999", "11/4/1987 \xE0 0h0mn0.000s TU\nou le 11.00000/4/1987"},
        {"2451575.499999999", "1/2/2000 \xE0 0h0mn0.000s TU\nou le 1.00000/2/2000"},
        {"2451544.499999999", "1/1/2000 \xE0 0h0mn0.000s TU\nou le 1.00000/1/2000"},
        {"2451604.499999999", "1/3/2000 \xE0 0h0mn0.000s TU\nou le 1.00000/3/2000"},
        {"2415079.499999999", "1/3/1900 \xE0 0h0mn0.000s TU\nou le 1.00000/3/1900"},
        {"2299160.499999999", "15/10/1582 \xE0 0h0mn0.000s TU\nou le 15.00000/10/1582"},
        {"-0.500000000001", "1/1/-4712 \xE0 0h0mn0.000s TU\nou le 1.00000/1/-4712"},
        // 86 ms and 9 ms before midnight: only the decimal day rounds up, on its own line.
        {"2451575.4999990", "31/1/2000 \xE0 23h59mn59.914s TU\nou le 1.00000/2/2000"},
        {"2451575.4999999", "31/1/2000 \xE0 23h59mn59.991s TU\nou le 1.00000/2/2000"},
        {"2451544.4999990", "31/12/1999 \xE0 23h59mn59.914s TU\nou le 1.00000/1/2000"},
        {"2451604.4999990", "29/2/2000 \xE0 23h59mn59.914s TU\nou le 1.00000/3/2000"},
        {"2299160.4999990", "4/10/1582 \xE0 23h59mn59.914s TU\nou le 15.00000/10/1582"},
        // Within the month, the rounded-up decimal day stays as it was always written.
        {"2451603.4999990", "28/2/2000 \xE0 23h59mn59.914s TU\nou le 29.00000/2/2000"},
        {"2446896.4999990", "10/4/1987 \xE0 23h59mn59.914s TU\nou le 11.00000/4/1987"},
        // A fraction of the day so close to 1 that the day itself rounds up to the next.
        {"0.4999999999999999", "2/1/-4712 \xE0 0h0mn0.000s TU\nou le 2.00000/1/-4712"},
        {"-0.50000000000000001", "1/1/-4712 \xE0 0h0mn0.000s TU\nou le 1.00000/1/-4712"},
    };
    for (const Case& c : cases) EXPECT_EQ(CalendarText(c.input), c.expected) << '"' << c.input << '"';
}

// Negative Julian days: their dates in the proleptic Julian calendar, in the same two lines.
TEST(JulianDayToCalendarText, GivesNegativeJulianDaysTheirJulianCalendarDate) {
    struct Case {
        const char* input;
        const char* expected;
    } const cases[] = {
        {"-0.5", "1/1/-4712 \xE0 0h0mn0.000s TU\nou le 1.00000/1/-4712"},
        {"-0.25", "1/1/-4712 \xE0 6h0mn0.000s TU\nou le 1.25000/1/-4712"},
        {"-1", "31/12/-4713 \xE0 12h0mn0.000s TU\nou le 31.50000/12/-4713"},
        {"-365.5", "1/1/-4713 \xE0 0h0mn0.000s TU\nou le 1.00000/1/-4713"},   // -4713 has 365 days
        {"-1461.5", "1/1/-4716 \xE0 0h0mn0.000s TU\nou le 1.00000/1/-4716"},  // one whole cycle back
        {"-1462", "31/12/-4717 \xE0 12h0mn0.000s TU\nou le 31.50000/12/-4717"},
    };
    for (const Case& c : cases) EXPECT_EQ(CalendarText(c.input), c.expected) << '"' << c.input << '"';
}

// At both ends of the convertible range the text still names the date that converts back.
TEST(JulianDayToCalendarText, RoundTripsAtTheEndsOfTheRange) {
    for (const char* input : {"2099999998.5", "-2099999999.5", "1999999999.5", "-1000000000.5"}) {
        const std::string text = CalendarText(input);
        int day = 0, month = 0, year = 0;
        ASSERT_EQ(std::sscanf(text.c_str(), "%d/%d/%d", &day, &month, &year), 3) << text;
        EXPECT_EQ(CalendarToJulianDay(day, month, year, 0, 0, 0, nullptr), ReadDecimalNumber(input)) << text;
    }
}

TEST(JulianDayToCalendarText, SaysWhenTheValueIsOutOfRange) {
    struct Case {
        const char* input;
        const char* expected;
    } const cases[] = {
        {"1e999", "Jour julien hors limites\n1e999"},
        {" -1e999", "Jour julien hors limites\n-1e999"},
        {"2100000000", "Jour julien hors limites\n2100000000"},
        {"-2100000001", "Jour julien hors limites\n-2100000001"},
        {"1e300 JJ", "Jour julien hors limites\n1e300"},
        {"123456789012345678901234567890123456789012345678",
         "Jour julien hors limites\n1234567890123456789012345678901234567890..."},
    };
    for (const Case& c : cases) EXPECT_EQ(CalendarText(c.input), c.expected) << '"' << c.input << '"';
}

// Whatever is typed, the text keeps its two lines in the dialog's buffer, and a smaller buffer
// gets a cut prefix of it, NUL-terminated, with nothing written past its capacity.
TEST(JulianDayToCalendarText, StaysWithinTheBufferWhateverTheInput) {
    std::mt19937 random(4712);
    const char alphabet[] = "0123456789.-+eE ,x";
    char full[kCalendarTextSize];
    char cut[kCalendarTextSize + 8];
    for (int i = 0; i < 20000; ++i) {
        std::string input;
        const size_t length = random() % (kJulianDayInputLength + 1);
        for (size_t k = 0; k < length; ++k) input += alphabet[random() % (sizeof alphabet - 1)];
        JulianDayToCalendarText(input.c_str(), full, sizeof full);
        const std::string text = full;
        ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << '"' << input << '"';
        ASSERT_LT(text.size(), kCalendarTextSize);

        const size_t size = random() % (text.size() + 2);
        std::memset(cut, 'X', sizeof cut);
        JulianDayToCalendarText(input.c_str(), cut, size);
        if (size > 0) {
            ASSERT_EQ(std::string(cut), text.substr(0, size - 1));
        }
        ASSERT_EQ(cut[size], 'X');
    }
}

TEST(FormatHms, WritesHoursMinutesAndSecondsCarryingWhatRoundsToAWholeUnit) {
    struct Case {
        double hours;
        const char* expected;
    } const cases[] = {
        {0.0, "0h0mn0.000s"},
        {12.0, "12h0mn0.000s"},
        {13.5, "13h30mn0.000s"},
        {2.2, "2h12mn0.000s"},  // 2.2 - 2 is 0.2000000000000002
        {1.5791666666666666, "1h34mn45.000s"},
        {23.9999998, "23h59mn59.999s"},        // rounds to 59.999: nothing to carry
        {19.349999999999, "19h21mn0.000s"},    // seconds rounding to 60 make a minute
        {5.99999999, "6h0mn0.000s"},           // ... and 60 minutes an hour
        {0.99999999999999989, "1h0mn0.000s"},  // the minutes themselves come out as 60
        {23.99999999, "0h0mn0.000s"},          // a time of day rounding to 24h is the day's start
        {47.9999999999, "48h0mn0.000s"},       // a count of hours past a day keeps counting
        {-0.5, "0h-30mn0.000s"},
        {-0.99999999999, "-1h0mn0.000s"},  // below zero, carried toward -60 alike
        {-0.0166666666666, "0h-1mn0.000s"},
        {std::nan(""), "0h0mnnans"},
        {1e10, "2147483647h2147483647mn28140209851980.000s"},  // saturated: nothing carried
    };
    for (const Case& c : cases) EXPECT_EQ(Hms(c.hours), c.expected) << c.hours;
    char small[6];
    FormatHms(1e300, small, sizeof small);
    EXPECT_STREQ(small, "21474");
}

}  // namespace
