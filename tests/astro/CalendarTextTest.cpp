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
        // 0.80625 day is not a binary fraction: the minutes come out just below 21 and the
        // seconds, rounded, read 60; nothing is carried.
        {"2446896.30625", "10/4/1987 \xE0 19h20mn60.000s TU\nou le 10.80625/4/1987"},
        {"2451545,75", "1/1/2000 \xE0 12h0mn0.000s TU\nou le 1.50000/1/2000"},   // the comma ends it
        {"  2451545.25xyz", "1/1/2000 \xE0 18h0mn0.000s TU\nou le 1.75000/1/2000"},
        {"", "1/1/-4712 \xE0 12h0mn0.000s TU\nou le 1.50000/1/-4712"},
        {"0", "1/1/-4712 \xE0 12h0mn0.000s TU\nou le 1.50000/1/-4712"},
        {"abc", "1/1/-4712 \xE0 12h0mn0.000s TU\nou le 1.50000/1/-4712"},
        {"inf", "1/1/-4712 \xE0 12h0mn0.000s TU\nou le 1.50000/1/-4712"},
        {"0x2451545", "1/1/-4712 \xE0 12h0mn0.000s TU\nou le 1.50000/1/-4712"},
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

TEST(FormatHms, WritesHoursMinutesAndSecondsFromTheUnroundedValue) {
    struct Case {
        double hours;
        const char* expected;
    } const cases[] = {
        {0.0, "0h0mn0.000s"},
        {12.0, "12h0mn0.000s"},
        {13.5, "13h30mn0.000s"},
        {2.2, "2h12mn0.000s"},              // 2.2 - 2 is 0.2000000000000002
        {1.5791666666666666, "1h34mn45.000s"},
        {23.99999999, "23h59mn60.000s"},    // nothing carried from the seconds
        {-0.5, "0h-30mn0.000s"},
        {std::nan(""), "0h0mnnans"},
    };
    for (const Case& c : cases) EXPECT_EQ(Hms(c.hours), c.expected) << c.hours;
    char small[6];
    FormatHms(1e300, small, sizeof small);
    EXPECT_STREQ(small, "21474");
}

}  // namespace
